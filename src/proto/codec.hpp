#pragma once
// Encoding of request records and decoding of response records, with the gRPC status a
// response that does not read turns into.
#include <string>
#include <string_view>

#include "error/result.hpp"
#include "error/status.hpp"

namespace google::protobuf {
class Message;
}

namespace keldra::proto {

std::string encode(const google::protobuf::Message& record);

// Reads `bytes` into the empty `record`; a body that does not read gives status Internal with
// the decode message, and nothing of it is kept.
Result<Unit, grpc::Status> decode_into(google::protobuf::Message& record, std::string_view bytes);

template <class Record>
Result<Record, grpc::Status> decode(std::string_view bytes) {
    Record record;
    KELDRA_TRY_VOID(decode_into(record, bytes));
    return record;
}

}  // namespace keldra::proto
