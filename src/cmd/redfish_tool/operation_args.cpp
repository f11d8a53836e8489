/*
 * Builds the grammar pieces shared by the Chassis and Systems levels and reads their values back
 * out of parsed matches. Each builder takes a level by value, adds an option, a required
 * positional or the about text, and returns the level, so calls nest as in
 * match_kv_arg(operation(op, about)). Each reader looks up the same name its builder registered,
 * such as "match-kv" or "state", so the two sides must keep their names in step.
 */
#include "cmd/redfish_tool/operation_args.hpp"

#include <utility>

#include "keldra/version.hpp"

namespace keldra {
namespace {

// Adds one required positional and sets the version; the three write operations share it, so their
// positionals differ only by name.
cli::Level with_positional(cli::Level level, std::string name) {
    level.positionals.push_back({.name = std::move(name), .required = true});
    level.version = kVersion;
    return level;
}

}  // namespace

cli::Level operation(cli::Level named, std::string about) {
    named.version = kVersion;
    named.about = std::move(about);
    return named;
}

cli::Level id_arg(cli::Level resource) {
    resource.options.push_back({"id", "Id", 'I', "Use <Id> to specify the collection member"});
    return resource;
}

cli::Level match_kv_arg(cli::Level get) {
    get.options.push_back(
        {"match-kv", "Match", 'M', "Use <prop>:<val> search to find the collection member"});
    get.version = kVersion;
    return get;
}

cli::Level asset_tag_arg(cli::Level set_asset_tag) {
    return with_positional(std::move(set_asset_tag), "asset-tag");
}
cli::Level reset_type_arg(cli::Level reset) {
    return with_positional(std::move(reset), "reset-type");
}
cli::Level state_arg(cli::Level set_indicator_led) {
    return with_positional(std::move(set_indicator_led), "state");
}

std::optional<std::string> id_of(const cli::Matches& resource) {
    return resource.value_of("id");
}

action::Get get_action(const cli::Matches& get) {
    return {get.value_of("match-kv")};
}

// The empty fallback applies only when the matches hold no value under this name.
action::SetAssetTag set_asset_tag_action(const cli::Matches& set_asset_tag) {
    return {set_asset_tag.value_of("asset-tag").value_or("")};
}

action::Reset reset_action(const cli::Matches& reset) {
    return {reset.value_of("reset-type").value_or("")};
}

action::SetIndicatorLed set_indicator_led_action(const cli::Matches& set_indicator_led) {
    return {set_indicator_led.value_of("state").value_or("")};
}

}  // namespace keldra
