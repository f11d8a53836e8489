#pragma once
// The operations that only `redfishtool Systems` has; each checks its own input before
// connecting. get, list and setAssetTag are written once for both collections.
#include <optional>
#include <string>

#include "apiclient/settings.hpp"
#include "error/any_error.hpp"

namespace keldra::redfish {

Outcome reset_system(std::optional<std::string> id, std::string reset_type,
                     const apiclient::Settings& settings);
Outcome set_system_indicator_led(std::optional<std::string> id, std::string state,
                                 const apiclient::Settings& settings);

}  // namespace keldra::redfish
