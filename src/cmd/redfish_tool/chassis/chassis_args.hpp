#pragma once
// The `Chassis` level: --Id, then get, list or setAssetTag.
#include <optional>

#include "cli/grammar.hpp"
#include "cli/matches.hpp"
#include "cmd/redfish_tool/redfish_tool_command.hpp"

namespace keldra {

cli::Level chassis_subcommands(cli::Level chassis);
std::optional<ChassisCommand> parse_chassis_args(const cli::Matches& chassis);

}  // namespace keldra
