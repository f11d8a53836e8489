#pragma once
// Encoding of request records and decoding of response records, with the gRPC status a
// response that does not read turns into.
#include <string>
#include <string_view>

#include "error/result.hpp"
#include "error/status.hpp"
#include "proto/record_writer.hpp"

namespace google::protobuf {
class Message;
}

namespace keldra::proto {

// The encoding of `record`. A record, or a part of one, that libprotobuf cannot write gives
// status ResourceExhausted naming its size and the limit when it is too large, Internal when
// libprotobuf refused it all the same; either way nothing is sent.
Result<std::string, grpc::Status> encode(const google::protobuf::Message& record,
                                         const LibprotobufWriter& writer = {});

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
