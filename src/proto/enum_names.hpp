#pragma once
// The enumerations looked up by their full names ("RT_ForceOff", "ILED_Lit"): exact and
// case-sensitive, nothing trimmed.
#include <optional>
#include <string_view>

#include "keldra/user/v1/user.pb.h"

namespace keldra::proto {

std::optional<user::v1::ResetType> reset_type_from_name(std::string_view name);
std::optional<user::v1::IndicatorLed> indicator_led_from_name(std::string_view name);

}  // namespace keldra::proto
