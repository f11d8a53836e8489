#pragma once
// Arguments shared by the Chassis and Systems levels and their operations: how each is defined
// and how its value is read back from the matches.
#include <optional>
#include <string>

#include "cli/grammar.hpp"
#include "cli/matches.hpp"
#include "cmd/redfish_tool/redfish_tool_command.hpp"

namespace keldra {

// An operation subcommand with its about text and version.
cli::Level operation(cli::Level named, std::string about);

// --Id/-I on a resource level.
cli::Level id_arg(cli::Level resource);
// --Match/-M on `get`.
cli::Level match_kv_arg(cli::Level get);
// The required positionals of the write operations.
cli::Level asset_tag_arg(cli::Level set_asset_tag);
cli::Level reset_type_arg(cli::Level reset);
cli::Level state_arg(cli::Level set_indicator_led);

std::optional<std::string> id_of(const cli::Matches& resource);
action::Get get_action(const cli::Matches& get);
action::SetAssetTag set_asset_tag_action(const cli::Matches& set_asset_tag);
action::Reset reset_action(const cli::Matches& reset);
action::SetIndicatorLed set_indicator_led_action(const cli::Matches& set_indicator_led);

}  // namespace keldra
