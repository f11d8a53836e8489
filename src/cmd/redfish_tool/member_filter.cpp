/*
 * Splits a --Match value into a property and a value at its first two colons.
 */
#include "cmd/redfish_tool/member_filter.hpp"

namespace keldra::redfish {

std::optional<PropertyMatch> split_match(const std::string& match_kv) {
    const std::size_t first = match_kv.find(':');
    if (first == std::string::npos) return std::nullopt;
    const std::size_t second = match_kv.find(':', first + 1);
    const std::size_t value_end = second == std::string::npos ? match_kv.size() : second;
    // "AssetTag:rack1:x" gives the property AssetTag and the value rack1; ":v" gives an empty
    // property and the value v.
    return PropertyMatch{match_kv.substr(0, first),
                         match_kv.substr(first + 1, value_end - first - 1)};
}

}  // namespace keldra::redfish
