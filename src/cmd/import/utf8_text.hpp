#pragma once
// UTF-8 checks for paths and files, which the operating system hands over as plain bytes.
#include <string>
#include <string_view>

namespace keldra::importer {

bool is_valid_utf8(std::string_view bytes);

// The bytes as UTF-8 text, each maximal invalid sequence shown as one U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace keldra::importer
