#include "cmd/redfish_tool/systems/systems_args.hpp"

#include "cli/version.hpp"
#include "cmd/redfish_tool/operation_args.hpp"

namespace keldra {

cli::Level systems_subcommands(cli::Level systems) {
    systems = id_arg(std::move(systems));
    systems.subcommands = {
        match_kv_arg(operation("get", "Get the ComputerSystem object")),
        operation("list",
                  "List information about the Systems collection members (Id, URI, and AssetTag)"),
        reset_type_arg(operation(
            "reset",
            "Reset a system. <resetType>= On, GracefulShutdown, GracefulRestart, ForceRestart, "
            "ForceOff, ForceOn, Nmi, PushPowerButton, PowerCycle")),
        asset_tag_arg(operation("setAssetTag", "Set the system's asset tag")),
        state_arg(operation("setIndicatorLed",
                            "Set a system's indicator LED. <state> = Off, Lit, Blinking")),
    };
    systems.subcommand_required_else_help = true;
    systems.version = kVersion;
    return systems;
}

SystemsCommand parse_systems_args(const cli::Matches& systems) {
    SystemsCommand command{id_of(systems), action::List{}};
    const std::string& name = systems.subcommand_name;
    const cli::Matches& op = systems.sub();
    if (name == "get") command.action = get_action(op);
    if (name == "reset") command.action = reset_action(op);
    if (name == "setAssetTag") command.action = set_asset_tag_action(op);
    if (name == "setIndicatorLed") command.action = set_indicator_led_action(op);
    return command;
}

}  // namespace keldra
