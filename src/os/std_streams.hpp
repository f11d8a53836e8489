#pragma once
// The one way the program writes to its standard streams: results on standard output, messages
// on standard error.
#include <string_view>

#include "error/any_error.hpp"

namespace keldra::os {

// Writes `text` whole to standard output and flushes it; a failed write is an OS error.
Outcome write_stdout(std::string_view text);

// Writes `text` to standard error and flushes it; nothing is left to do when that fails.
void write_stderr(std::string_view text);

}  // namespace keldra::os
