#pragma once
// The `redfishtool` level: the resources Chassis and Systems.
#include <optional>

#include "cli/grammar.hpp"
#include "cli/matches.hpp"
#include "cmd/redfish_tool/redfish_tool_command.hpp"

namespace keldra {

cli::Level redfish_tool_subcommands(cli::Level redfish_tool);
std::optional<RedfishToolCommand> parse_redfish_tool_args(const cli::Matches& redfish_tool);

}  // namespace keldra
