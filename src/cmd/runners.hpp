#pragma once
// The command bodies that main dispatches to; each returns success or the error to report.
#include "apiclient/settings.hpp"
#include "cmd/command_line.hpp"
#include "error/any_error.hpp"

namespace keldra {

Outcome run_login(const apiclient::Settings& settings);
Outcome run_logout();
Outcome run_import(ImportCommand command, const apiclient::Settings& settings);
Outcome run_chassis_command(ChassisCommand command, const apiclient::Settings& settings);
Outcome run_systems_command(SystemsCommand command, const apiclient::Settings& settings);

}  // namespace keldra
