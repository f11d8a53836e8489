#pragma once
// The pieces the write operations (setAssetTag, reset, setIndicatorLed) share.
#include <optional>
#include <string>

#include "apiclient/settings.hpp"
#include "cmd/redfish_tool/redfish_fault.hpp"
#include "cmd/redfish_tool/service_call.hpp"
#include "os/std_streams.hpp"

namespace keldra::redfish {

// The member id a write operation needs; without one the run ends with "An id arg is
// required". Checked before anything else.
Result<std::string> require_id(std::optional<std::string> id);

// setAssetTag of either collection: the tag goes out exactly as typed, empty included.
template <class Kind>
Outcome set_member_asset_tag(std::optional<std::string> id, std::string asset_tag,
                             const apiclient::Settings& settings) {
    typename Kind::SetAssetTagRequest request;
    KELDRA_TRY(*request.mutable_id(), require_id(std::move(id)));
    request.set_asset_tag(std::move(asset_tag));
    KELDRA_TRY_VOID(call_service<typename Kind::SetAssetTagResponse>(
        settings, [&](auto& client) { return Kind::set_asset_tag(client, request); }));
    os::write_stderr("Asset tag has been set\n");
    return ok();
}

}  // namespace keldra::redfish
