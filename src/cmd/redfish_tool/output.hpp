#pragma once
// The Redfish tool's output: documents on standard output, confirmations on standard error.
#include <string_view>

#include "error/any_error.hpp"

namespace keldra::redfish {

// Writes `text` whole to standard output and flushes it; a failed write is an OS error.
Outcome write_stdout(std::string_view text);

// Writes `text` to standard error; nothing is left to do when that fails.
void write_stderr(std::string_view text);

}  // namespace keldra::redfish
