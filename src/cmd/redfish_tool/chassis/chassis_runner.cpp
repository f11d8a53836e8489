/*
 * Runs a parsed Chassis command by visiting its action variant with ChassisDispatch, which passes
 * the shared id and the action's own fields to the generic member operations for ChassisKind.
 */
#include "cmd/redfish_tool/run_redfish_tool.hpp"

#include "cmd/redfish_tool/get_member.hpp"
#include "cmd/redfish_tool/list_members.hpp"
#include "cmd/redfish_tool/resource_kinds.hpp"
#include "cmd/redfish_tool/write_operations.hpp"

namespace keldra {
namespace {

// Hands the action's fields to its operation; the operation checks and prints everything.
struct ChassisDispatch {
    // The get and set handlers move the id out, so each dispatch object serves a single call.
    std::optional<std::string> id;
    // Borrowed from the caller; the dispatch object lives only as long as the visit.
    const apiclient::Settings& settings;

    Outcome operator()(action::Get& get) {
        return redfish::get_member<redfish::ChassisKind>(std::move(id), std::move(get.match_kv),
                                                         settings);
    }
    Outcome operator()(action::List&) {
        return redfish::list_members<redfish::ChassisKind>(settings);
    }
    Outcome operator()(action::SetAssetTag& set) {
        return redfish::set_member_asset_tag<redfish::ChassisKind>(
            std::move(id), std::move(set.asset_tag), settings);
    }
};

}  // namespace

Outcome run_chassis_command(ChassisCommand command, const apiclient::Settings& settings) {
    return std::visit(ChassisDispatch{std::move(command.id), settings}, command.action);
}

}  // namespace keldra
