#pragma once
// One unary gRPC call over an HTTP/2 connection: request headers and the length-prefixed
// message out, the reply's message or its status back.
#include <string>
#include <string_view>

#include "error/result.hpp"
#include "error/status.hpp"
#include "http2/http2_connection.hpp"

namespace keldra::grpc {

struct CallHead {
    std::string scheme;     // "http" or "https"
    std::string authority;  // host[:port]
    std::string path;       // "/package.Service/Method"
    std::string user_agent;
    Metadata metadata;  // entries the interceptor added, e.g. authorization
};

// The request headers in the order they are sent: pseudo-headers, then the gRPC ones, then
// the call's metadata. No timeout and no compression entries: calls have neither.
HeaderList request_headers(const CallHead& head);

// Sends one call and waits, without limit, for its end: the response message's bytes, or the
// status that ended the call.
Result<std::string, Status> unary_call(Http2Connection& connection, const CallHead& head,
                                       std::string_view message);

}  // namespace keldra::grpc
