#pragma once
// logout: clears the stored key.
#include "error/any_error.hpp"

namespace keldra {

Outcome run_logout();

}  // namespace keldra
