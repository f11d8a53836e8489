/*
 * Runs a parsed Systems command by visiting its action with SystemsDispatch, which holds the
 * level's id and the settings and sends each action type to its operation. The operations Systems
 * shares with Chassis go through the templates instantiated with SystemsKind; reset and
 * setIndicatorLed go to the Systems-only functions.
 */
#include "cmd/redfish_tool/run_redfish_tool.hpp"

#include "cmd/redfish_tool/get_member.hpp"
#include "cmd/redfish_tool/list_members.hpp"
#include "cmd/redfish_tool/resource_kinds.hpp"
#include "cmd/redfish_tool/systems/systems_operations.hpp"
#include "cmd/redfish_tool/write_operations.hpp"

namespace keldra {
namespace {

// Hands the action's fields to its operation; the operation checks and prints everything.
struct SystemsDispatch {
    // Overloads that use the id move it out; std::visit calls one overload per dispatch, so it is
    // moved at most once.
    std::optional<std::string> id;
    const apiclient::Settings& settings;

    Outcome operator()(action::Get& get) {
        return redfish::get_member<redfish::SystemsKind>(std::move(id), std::move(get.match_kv),
                                                         settings);
    }
    // list has no use for the id, so any --Id given is dropped.
    Outcome operator()(action::List&) {
        return redfish::list_members<redfish::SystemsKind>(settings);
    }
    Outcome operator()(action::Reset& reset) {
        return redfish::reset_system(std::move(id), std::move(reset.reset_type), settings);
    }
    Outcome operator()(action::SetAssetTag& set) {
        return redfish::set_member_asset_tag<redfish::SystemsKind>(
            std::move(id), std::move(set.asset_tag), settings);
    }
    Outcome operator()(action::SetIndicatorLed& led) {
        return redfish::set_system_indicator_led(std::move(id), std::move(led.state), settings);
    }
};

}  // namespace

Outcome run_systems_command(SystemsCommand command, const apiclient::Settings& settings) {
    return std::visit(SystemsDispatch{std::move(command.id), settings}, command.action);
}

}  // namespace keldra
