#pragma once
// redfishtool: the Chassis and Systems operations, each printing its own result.
#include "apiclient/settings.hpp"
#include "cmd/redfish_tool/redfish_tool_command.hpp"
#include "error/any_error.hpp"

namespace keldra {

Outcome run_chassis_command(ChassisCommand command, const apiclient::Settings& settings);
Outcome run_systems_command(SystemsCommand command, const apiclient::Settings& settings);

}  // namespace keldra
