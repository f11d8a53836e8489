#include "cmd/redfish_tool/redfish_tool_args.hpp"

#include "cli/version.hpp"
#include "cmd/redfish_tool/chassis/chassis_args.hpp"
#include "cmd/redfish_tool/systems/systems_args.hpp"

namespace keldra {

cli::Level redfish_tool_subcommands(cli::Level redfish_tool) {
    cli::Level chassis = chassis_subcommands(cli::Level{.name = "Chassis"});
    chassis.version = kVersion;
    cli::Level systems = systems_subcommands(cli::Level{.name = "Systems"});
    systems.version = kVersion;
    redfish_tool.subcommands = {std::move(chassis), std::move(systems)};
    redfish_tool.subcommand_required_else_help = true;
    redfish_tool.version = kVersion;
    return redfish_tool;
}

RedfishToolCommand parse_redfish_tool_args(const cli::Matches& redfish_tool) {
    if (redfish_tool.subcommand_name == "Systems") return parse_systems_args(redfish_tool.sub());
    return parse_chassis_args(redfish_tool.sub());
}

}  // namespace keldra
