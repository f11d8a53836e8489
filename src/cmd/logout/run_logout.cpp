#include "cmd/runners.hpp"

namespace keldra {

Outcome run_logout() { return err(AnyError::message("logout is not available yet")); }

}  // namespace keldra
