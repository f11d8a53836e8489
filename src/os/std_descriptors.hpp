#pragma once
// Descriptors 0, 1 and 2 are the standard streams whatever the process is started with.
#include "error/any_error.hpp"

namespace keldra::os {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Called first thing at
// start-up: otherwise the next file or socket opened would take the free number, and a message
// for standard error would be written into it. An error when /dev/null cannot be opened.
Outcome open_closed_std_descriptors();

}  // namespace keldra::os
