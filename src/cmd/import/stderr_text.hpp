#pragma once
#include <string_view>

namespace keldra::importer {

// Writes the text to standard error as it stands; the import prints nothing on standard output.
void write_stderr(std::string_view text);

}  // namespace keldra::importer
