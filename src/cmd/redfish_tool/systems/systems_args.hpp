#pragma once
// The `Systems` level: --Id, then get, list, reset, setAssetTag or setIndicatorLed.
#include <optional>

#include "cli/grammar.hpp"
#include "cli/matches.hpp"
#include "cmd/redfish_tool/redfish_tool_command.hpp"

namespace keldra {

cli::Level systems_subcommands(cli::Level systems);
std::optional<SystemsCommand> parse_systems_args(const cli::Matches& systems);

}  // namespace keldra
