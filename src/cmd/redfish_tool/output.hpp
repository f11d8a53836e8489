#pragma once
// The Redfish tool's output: documents on standard output, confirmations on standard error,
// and its own input and lookup messages, which end the process at once.
#include <string_view>

#include "error/any_error.hpp"

namespace keldra::redfish {

// Writes `text` whole to standard output and flushes it; a failed write is an OS error.
Outcome write_stdout(std::string_view text);

// Writes `text` to standard error; nothing is left to do when that fails.
void write_stderr(std::string_view text);

// Writes `line` to standard error and ends the process with status 1, without returning
// through main, so no second error line follows. Nothing is torn down: the process holds
// nothing that needs it, and a client's worker threads must not race static destructors.
[[noreturn]] void exit_with_message(std::string_view line);

}  // namespace keldra::redfish
