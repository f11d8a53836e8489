#pragma once
// Just enough of a URI parser to turn an API URL into an endpoint: scheme, authority, host,
// port. Texts that are not URIs are refused with the fault's kind and description.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "error/any_error.hpp"

namespace keldra::grpc {

struct Uri {
    std::optional<std::string> scheme;  // as written, e.g. "HTTPS"; absent for "host:port"
    std::string authority;              // host[:port] without user information
    std::string host;                   // without brackets for IPv6 literals
    std::optional<std::uint16_t> port;
    std::string path_and_query;  // may be empty

    // The scheme is https in any letter case.
    bool is_https() const;
};

Result<Uri, InvalidUriError> parse_uri(std::string_view text);

}  // namespace keldra::grpc
