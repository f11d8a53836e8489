#pragma once
// An API URL turned into what a connection needs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "error/any_error.hpp"

namespace keldra::apiclient {

struct Endpoint {
    std::optional<std::string> scheme;  // absent for "host:port", which cannot be connected
    std::string host;
    std::uint16_t port = 0;       // from the URL, else 443 for https and 80 otherwise
    std::string authority;        // host[:port] as the URL wrote it
    bool tls_configured = false;  // the URL's first five bytes are "https"
    bool secure = false;          // the scheme is https in any letter case
};

// Only scheme, host and port count; a path in the URL is ignored. A text that is not a URI,
// the empty one included, is an invalid-URI error.
Result<Endpoint> endpoint_from_url(std::string_view url);

}  // namespace keldra::apiclient
