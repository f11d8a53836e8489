/*
 * Defines the Systems level and parses it back into a SystemsCommand. The five-row kOperations
 * table pairs each operation name with a lambda that builds its level from the shared builders and
 * a lambda that reads its action. systems_subcommands puts --Id on the Systems level itself, so
 * one id option serves every operation. parse_systems_args joins that id with the parsed action.
 */
#include "cmd/redfish_tool/systems/systems_args.hpp"

#include <array>

#include "cmd/redfish_tool/operation_args.hpp"
#include "cmd/shared/subcommand_rows.hpp"
#include "keldra/version.hpp"

namespace keldra {
namespace {

using Row = SubcommandRow<SystemsAction>;

constexpr std::array<Row, 5> kOperations{{
    {"get",
     [](cli::Level op) {
         // Builders nest: operation sets the about text and version first, then match_kv_arg adds
         // --Match.
         return match_kv_arg(operation(std::move(op), "Get the ComputerSystem object"));
     },
     [](const cli::Matches& op) { return std::optional<SystemsAction>(get_action(op)); }},
    {"list",
     [](cli::Level op) {
         // list adds no option or positional, so its reader ignores the matches.
         return operation(
             std::move(op),
             "List information about the Systems collection members (Id, URI, and AssetTag)");
     },
     [](const cli::Matches&) { return std::optional<SystemsAction>(action::List{}); }},
    {"reset",
     [](cli::Level op) {
         // The reset types listed here are help text only; reset_system checks the value against
         // the enum names.
         return reset_type_arg(operation(
             std::move(op),
             "Reset a system. <resetType>= On, GracefulShutdown, GracefulRestart, ForceRestart, "
             "ForceOff, ForceOn, Nmi, PushPowerButton, PowerCycle"));
     },
     [](const cli::Matches& op) { return std::optional<SystemsAction>(reset_action(op)); }},
    {"setAssetTag",
     [](cli::Level op) {
         return asset_tag_arg(operation(std::move(op), "Set the system's asset tag"));
     },
     [](const cli::Matches& op) { return std::optional<SystemsAction>(set_asset_tag_action(op)); }},
    {"setIndicatorLed",
     [](cli::Level op) {
         return state_arg(operation(std::move(op),
                                    "Set a system's indicator LED. <state> = Off, Lit, Blinking"));
     },
     [](const cli::Matches& op) {
         return std::optional<SystemsAction>(set_indicator_led_action(op));
     }},
}};

}  // namespace

cli::Level systems_subcommands(cli::Level systems) {
    systems = id_arg(std::move(systems));
    systems.subcommands = define_rows<SystemsAction>(kOperations);
    systems.subcommand_required_else_help = true;
    systems.version = kVersion;
    return systems;
}

std::optional<SystemsCommand> parse_systems_args(const cli::Matches& systems) {
    std::optional<SystemsAction> action = parse_chosen<SystemsAction>(kOperations, systems);
    // Without a parsed action there is no command, and --Id is not read.
    if (!action) return std::nullopt;
    return SystemsCommand{id_of(systems), std::move(*action)};
}

}  // namespace keldra
