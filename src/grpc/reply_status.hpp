#pragma once
// What the header blocks of a finished gRPC reply say about the call's outcome.
#include <optional>

#include "error/result.hpp"
#include "error/status.hpp"

namespace keldra::grpc {

struct ReplyHead {
    int http_status = 0;
    Metadata headers;                  // the response headers, pseudo-headers left out
    std::optional<Metadata> trailers;  // absent for a trailers-only reply
};

// OK, or the status that ends the call: the grpc-status of the trailers or of a trailers-only
// head; without one, Internal for a 200 reply and a status mapped from any other HTTP status.
// A carried message is percent-decoded (each invalid UTF-8 sequence then shown as U+FFFD), its
// details come from grpc-status-details-bin, and the other entries of headers and trailers are
// its metadata.
Result<Unit, Status> reply_status(const ReplyHead& reply);

}  // namespace keldra::grpc
