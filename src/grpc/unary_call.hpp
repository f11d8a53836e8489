#pragma once
// One unary gRPC call over an HTTP/2 connection: request headers and the length-prefixed
// message out, the reply's message or its status back.
#include <cstddef>
#include <string>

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

// The largest request message the four-byte length prefix can state.
inline constexpr std::size_t kSendLimit = 0xffffffff;

// Sends one call and waits, without limit, for its end: the response message's bytes, or the
// status that ended the call. The message is taken, not copied: it goes out after its prefix,
// and is freed once sent. A message over `send_limit` is refused before anything is sent.
Result<std::string, Status> unary_call(Http2Connection& connection, const CallHead& head,
                                       std::string message, std::size_t send_limit = kSendLimit);

}  // namespace keldra::grpc
