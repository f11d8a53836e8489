/*
 * Defines the top redfishtool level and turns its matches into a command. The two-row kResources
 * table pairs each resource name with the function that defines its level and the function that
 * parses it. define_rows builds the subcommands from that table and parse_chosen reads matches
 * back through the same table, so a resource is added with one new row.
 */
#include "cmd/redfish_tool/redfish_tool_args.hpp"

#include <array>

#include "cmd/redfish_tool/chassis/chassis_args.hpp"
#include "cmd/redfish_tool/systems/systems_args.hpp"
#include "cmd/shared/subcommand_rows.hpp"
#include "keldra/version.hpp"

namespace keldra {
namespace {

using Row = SubcommandRow<RedfishToolCommand>;

// Reads a resource's record and widens it to the tool's.
template <class Resource, std::optional<Resource> (*parse)(const cli::Matches&)>
std::optional<RedfishToolCommand> parse_resource(const cli::Matches& resource) {
    // An empty result from the resource's parser passes up as empty instead of being widened.
    std::optional<Resource> command = parse(resource);
    if (!command) return std::nullopt;
    return RedfishToolCommand(std::move(*command));
}

constexpr std::array<Row, 2> kResources{{
    {"Chassis", chassis_subcommands, parse_resource<ChassisCommand, parse_chassis_args>},
    {"Systems", systems_subcommands, parse_resource<SystemsCommand, parse_systems_args>},
}};

}  // namespace

cli::Level redfish_tool_subcommands(cli::Level redfish_tool) {
    redfish_tool.subcommands = define_rows<RedfishToolCommand>(kResources);
    redfish_tool.subcommand_required_else_help = true;
    redfish_tool.version = kVersion;
    return redfish_tool;
}

std::optional<RedfishToolCommand> parse_redfish_tool_args(const cli::Matches& redfish_tool) {
    return parse_chosen<RedfishToolCommand>(kResources, redfish_tool);
}

}  // namespace keldra
