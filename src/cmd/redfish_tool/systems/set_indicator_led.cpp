/*
 * Sets one system's indicator LED: it checks the id, maps the typed state to its enum value, makes
 * the one call, and confirms on standard error only after the call has succeeded.
 */
#include "apiclient/user_calls.hpp"
#include "cmd/redfish_tool/systems/systems_operations.hpp"
#include "cmd/redfish_tool/write_operations.hpp"
#include "os/std_streams.hpp"
#include "proto/enum_names.hpp"

namespace keldra::redfish {

Outcome set_system_indicator_led(std::optional<std::string> id, std::string state,
                                 const apiclient::Settings& settings) {
    user::v1::RedfishSetSystemIndicatorLEDRequest request;
    KELDRA_TRY(*request.mutable_id(), require_id(std::move(id)));
    // The state is looked up as ILED_ plus the typed text, so Lit becomes ILED_Lit; a name with no
    // value refuses with InvalidIndicatorLed.
    const auto value = proto::indicator_led_from_name("ILED_" + state);
    if (!value) return err(fault_error(RedfishFault::InvalidIndicatorLed));
    request.set_indicator_led(*value);
    KELDRA_TRY_VOID(call_service<user::v1::RedfishSetSystemIndicatorLEDResponse>(
        settings,
        [&](auto& client) { return proto::redfish_set_system_indicator_led(client, request); }));
    // Echoes the state exactly as the user typed it, not the enum name.
    os::write_stderr("Indicator LED has been set to " + state + "\n");
    return ok();
}

}  // namespace keldra::redfish
