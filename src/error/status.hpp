#pragma once
// A gRPC status: the error of a call, made by the client or sent by the service.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace keldra::grpc {

enum class Code : int {
    Ok = 0,
    Cancelled = 1,
    Unknown = 2,
    InvalidArgument = 3,
    DeadlineExceeded = 4,
    NotFound = 5,
    AlreadyExists = 6,
    PermissionDenied = 7,
    ResourceExhausted = 8,
    FailedPrecondition = 9,
    Aborted = 10,
    OutOfRange = 11,
    Unimplemented = 12,
    Internal = 13,
    Unavailable = 14,
    DataLoss = 15,
    Unauthenticated = 16,
};

std::string_view code_name(Code code);

// Header and trailer entries, in the order received; names are lower case.
using Metadata = std::vector<std::pair<std::string, std::string>>;

struct Status {
    Code code = Code::Ok;
    std::string message;
    std::string details;  // raw bytes of grpc-status-details-bin
    Metadata metadata;
    std::optional<std::string> source;  // diagnostic text of the transport failure behind it

    static Status make(Code code, std::string message) {
        Status s;
        s.code = code;
        s.message = std::move(message);
        return s;
    }

    // "Status { code: Internal, message: \"...\", source: None }"
    std::string diagnostic() const;
    // "status: Internal, message: \"...\", details: [], metadata: MetadataMap { headers: {} }"
    std::string display() const;
};

}  // namespace keldra::grpc
