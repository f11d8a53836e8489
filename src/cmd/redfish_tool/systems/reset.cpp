/*
 * Resets one system: it requires the id, turns the typed reset name into its enum value, then
 * makes the one service call.
 */
#include "apiclient/user_calls.hpp"
#include "cmd/redfish_tool/systems/systems_operations.hpp"
#include "cmd/redfish_tool/write_operations.hpp"
#include "proto/enum_names.hpp"

namespace keldra::redfish {

Outcome reset_system(std::optional<std::string> id, std::string reset_type,
                     const apiclient::Settings& settings) {
    user::v1::RedfishResetSystemRequest request;
    KELDRA_TRY(*request.mutable_id(), require_id(std::move(id)));
    // The typed name gets the enum prefix before lookup, so GracefulRestart is looked up as
    // RT_GracefulRestart; an unknown name refuses before any client is made.
    const auto value = proto::reset_type_from_name("RT_" + reset_type);
    if (!value) return err(fault_error(RedfishFault::InvalidResetType));
    request.set_reset_type(*value);
    KELDRA_TRY_VOID(call_service<user::v1::RedfishResetSystemResponse>(
        settings, [&](auto& client) { return proto::redfish_reset_system(client, request); }));
    return ok();
}

}  // namespace keldra::redfish
