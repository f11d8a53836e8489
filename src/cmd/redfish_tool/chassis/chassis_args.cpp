/*
 * Defines the Chassis command level and turns its matches back into a ChassisCommand. The
 * kOperations table pairs each subcommand name with a function that adds its options and help text
 * and a function that builds its action from the matches, so the grammar and the parsing are kept
 * in step by one table.
 */
#include "cmd/redfish_tool/chassis/chassis_args.hpp"

#include <array>

#include "cmd/redfish_tool/operation_args.hpp"
#include "cmd/shared/subcommand_rows.hpp"
#include "keldra/version.hpp"

namespace keldra {
namespace {

using Row = SubcommandRow<ChassisAction>;

constexpr std::array<Row, 3> kOperations{{
    {"get",
     [](cli::Level op) { return match_kv_arg(operation(std::move(op), "Get the Chassis object")); },
     [](const cli::Matches& op) { return std::optional<ChassisAction>(get_action(op)); }},
    {"list",
     [](cli::Level op) {
         return operation(
             std::move(op),
             "List information about the Chassis collection members (Id, URI, and AssetTag)");
     },
     [](const cli::Matches&) { return std::optional<ChassisAction>(action::List{}); }},
    {"setAssetTag",
     [](cli::Level op) {
         return asset_tag_arg(operation(std::move(op), "Set the chassis asset tag"));
     },
     [](const cli::Matches& op) { return std::optional<ChassisAction>(set_asset_tag_action(op)); }},
}};

}  // namespace

cli::Level chassis_subcommands(cli::Level chassis) {
    chassis = id_arg(std::move(chassis));
    chassis.subcommands = define_rows<ChassisAction>(kOperations);
    chassis.subcommand_required_else_help = true;
    chassis.version = kVersion;
    return chassis;
}

std::optional<ChassisCommand> parse_chassis_args(const cli::Matches& chassis) {
    std::optional<ChassisAction> action = parse_chosen<ChassisAction>(kOperations, chassis);
    // No action means none of the table's names was chosen, and the caller then gets no command.
    if (!action) return std::nullopt;
    // --Id belongs to the Chassis level, so every operation receives it, even list, whose dispatch
    // ignores it.
    return ChassisCommand{id_of(chassis), std::move(*action)};
}

}  // namespace keldra
