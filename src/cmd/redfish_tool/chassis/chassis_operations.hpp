#pragma once
// The operations of `redfishtool Chassis`; each checks its own input before connecting.
#include <optional>
#include <string>

#include "cli/args.hpp"
#include "error/any_error.hpp"

namespace keldra::redfish {

Outcome get_chassis(std::optional<std::string> id, std::optional<std::string> match_kv,
                    const Args& args);
Outcome list_chassis(const Args& args);
Outcome set_chassis_asset_tag(std::optional<std::string> id, std::string asset_tag,
                              const Args& args);

}  // namespace keldra::redfish
