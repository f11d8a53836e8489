#include "cmd/runners.hpp"

namespace keldra {

Outcome run_login(const Args&) { return err(AnyError::message("login is not available yet")); }

}  // namespace keldra
