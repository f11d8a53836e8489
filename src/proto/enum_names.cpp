/*
 * Maps an enumerator's exact name to its value with the generated _Parse functions; an unknown
 * name gives nothing rather than a default value.
 */
#include "proto/enum_names.hpp"

#include <string>

namespace keldra::proto {

std::optional<user::v1::ResetType> reset_type_from_name(std::string_view name) {
    user::v1::ResetType value{};
    // _Parse takes a std::string, so the view is copied into one.
    if (!user::v1::ResetType_Parse(std::string(name), &value)) return std::nullopt;
    return value;
}

std::optional<user::v1::IndicatorLed> indicator_led_from_name(std::string_view name) {
    user::v1::IndicatorLed value{};
    if (!user::v1::IndicatorLed_Parse(std::string(name), &value)) return std::nullopt;
    return value;
}

}  // namespace keldra::proto
