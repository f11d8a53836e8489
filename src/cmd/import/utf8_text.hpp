#pragma once
// Paths as text: the operating system hands them over as plain bytes.
#include <string>
#include <string_view>

namespace keldra::importer {

// The bytes as UTF-8 text, each maximal invalid sequence shown as one U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace keldra::importer
