/*
 * Both entry points ignore their arguments and end the run with the same message error.
 */
#include "cmd/runners.hpp"

namespace keldra {

Outcome run_chassis_command(ChassisCommand, const Args&) {
    return err(AnyError::message("redfishtool is not available yet"));
}

Outcome run_systems_command(SystemsCommand, const Args&) {
    return err(AnyError::message("redfishtool is not available yet"));
}

}  // namespace keldra
