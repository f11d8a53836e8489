#pragma once
// The operations of `redfishtool Systems`; each checks its own input before connecting.
#include <optional>
#include <string>

#include "apiclient/settings.hpp"
#include "error/any_error.hpp"

namespace keldra::redfish {

Outcome get_system(std::optional<std::string> id, std::optional<std::string> match_kv,
                   const apiclient::Settings& settings);
Outcome list_systems(const apiclient::Settings& settings);
Outcome reset_system(std::optional<std::string> id, std::string reset_type,
                     const apiclient::Settings& settings);
Outcome set_system_asset_tag(std::optional<std::string> id, std::string asset_tag,
                             const apiclient::Settings& settings);
Outcome set_system_indicator_led(std::optional<std::string> id, std::string state,
                                 const apiclient::Settings& settings);

}  // namespace keldra::redfish
