#pragma once
// The operations of `redfishtool Systems`; each checks its own input before connecting.
#include <optional>
#include <string>

#include "cli/args.hpp"
#include "error/any_error.hpp"

namespace keldra::redfish {

Outcome get_system(std::optional<std::string> id, std::optional<std::string> match_kv,
                   const Args& args);
Outcome list_systems(const Args& args);
Outcome reset_system(std::optional<std::string> id, std::string reset_type, const Args& args);
Outcome set_system_asset_tag(std::optional<std::string> id, std::string asset_tag,
                             const Args& args);
Outcome set_system_indicator_led(std::optional<std::string> id, std::string state,
                                 const Args& args);

}  // namespace keldra::redfish
