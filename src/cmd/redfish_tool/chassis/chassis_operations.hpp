#pragma once
// The operations of `redfishtool Chassis`; each checks its own input before connecting.
#include <optional>
#include <string>

#include "apiclient/settings.hpp"
#include "error/any_error.hpp"

namespace keldra::redfish {

Outcome get_chassis(std::optional<std::string> id, std::optional<std::string> match_kv,
                    const apiclient::Settings& settings);
Outcome list_chassis(const apiclient::Settings& settings);
Outcome set_chassis_asset_tag(std::optional<std::string> id, std::string asset_tag,
                              const apiclient::Settings& settings);

}  // namespace keldra::redfish
