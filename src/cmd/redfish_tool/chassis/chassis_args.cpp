#include "cmd/redfish_tool/chassis/chassis_args.hpp"

#include "cli/version.hpp"
#include "cmd/redfish_tool/operation_args.hpp"

namespace keldra {

cli::Level chassis_subcommands(cli::Level chassis) {
    chassis = id_arg(std::move(chassis));
    chassis.subcommands = {
        match_kv_arg(operation("get", "Get the Chassis object")),
        operation("list",
                  "List information about the Chassis collection members (Id, URI, and AssetTag)"),
        asset_tag_arg(operation("setAssetTag", "Set the chassis asset tag")),
    };
    chassis.subcommand_required_else_help = true;
    chassis.version = kVersion;
    return chassis;
}

ChassisCommand parse_chassis_args(const cli::Matches& chassis) {
    ChassisCommand command{id_of(chassis), action::List{}};
    const std::string& name = chassis.subcommand_name;
    if (name == "get") command.action = get_action(chassis.sub());
    if (name == "setAssetTag") command.action = set_asset_tag_action(chassis.sub());
    return command;
}

}  // namespace keldra
