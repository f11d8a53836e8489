#pragma once
// The command bodies that main dispatches to; each returns success or the error to report.
#include "cli/args.hpp"
#include "cli/command_line.hpp"
#include "error/any_error.hpp"

namespace keldra {

Outcome run_login(const Args& args);
Outcome run_logout();
Outcome run_import(ImportCommand command, const Args& args);
Outcome run_chassis_command(ChassisCommand command, const Args& args);
Outcome run_systems_command(SystemsCommand command, const Args& args);

}  // namespace keldra
