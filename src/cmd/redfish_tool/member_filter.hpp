#pragma once
// The filter of a get: the member id, else one property and value from --Match.
#include <optional>
#include <string>
#include <utility>

#include "cmd/redfish_tool/redfish_fault.hpp"
#include "error/result.hpp"

namespace keldra::redfish {

struct PropertyMatch {
    std::string property;
    std::string value;
};

// Splits a --Match value at its colons: the first piece is the property, the second the
// value, further pieces are dropped. No colon at all gives no match.
std::optional<PropertyMatch> split_match(const std::string& match_kv);

// The find request of a get, or why there is none: an id wins and the --Match value is then
// not looked at; else the --Match value gives one string_eq entry.
template <class FindRequest>
Result<FindRequest, RedfishFault> get_request(std::optional<std::string> id,
                                              std::optional<std::string> match_kv) {
    FindRequest request;
    if (id) {
        request.set_id(std::move(*id));
        return request;
    }
    if (!match_kv) return err(RedfishFault::NoFilter);
    std::optional<PropertyMatch> match = split_match(*match_kv);
    if (!match) return err(RedfishFault::NoKeyValuePair);
    (*request.mutable_query()->mutable_string_eq())[std::move(match->property)] =
        std::move(match->value);
    return request;
}

}  // namespace keldra::redfish
