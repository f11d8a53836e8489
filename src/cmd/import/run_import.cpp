#include "cmd/runners.hpp"

namespace keldra {

Outcome run_import(ImportCommand, const Args&) {
    return err(AnyError::message("import is not available yet"));
}

}  // namespace keldra
