/*
 * Turns records into request bytes and response bytes into records. encode silences libprotobuf
 * logging, hands the record to append_record, and turns a failure into a status through
 * unwritable_status. decode_into first runs check_wire against the record's descriptor, so that
 * malformed input gets a message naming the fault. It then parses, and when libprotobuf refuses,
 * it retries once with the canonical_wire form of the same bytes. A record that still does not
 * read is cleared.
 */
#include "proto/codec.hpp"

#include <google/protobuf/message.h>

#include <cstddef>
#include <limits>
#include <string>

#include "proto/canonical_wire.hpp"
#include "proto/quiet_protobuf.hpp"
#include "proto/record_writer.hpp"
#include "proto/wire_check.hpp"

namespace keldra::proto {

namespace {

grpc::Status unwritable_status(const UnwritableRecord& record) {
    const std::string size = std::to_string(record.size) + " bytes";
    // Within the limit, yet unwritable, means libprotobuf refused it for some other reason, so
    // Internal rather than ResourceExhausted.
    if (!record.too_large()) {
        return grpc::Status::make(grpc::Code::Internal,
                                  "Could not encode the " + record.type + " record of " + size);
    }
    return grpc::Status::make(grpc::Code::ResourceExhausted,
                              "The " + record.type + " record is " + size +
                                  ", more than a Protobuf record can hold (" +
                                  std::to_string(record.limit) + " bytes)");
}

bool parse(google::protobuf::Message& record, std::string_view bytes) {
    // ParseFromArray takes an int size; larger inputs are refused before the cast, which would not
    // keep their size.
    const bool fits = bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max());
    return fits && record.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

Result<std::string, grpc::Status> encode(const google::protobuf::Message& record,
                                         const LibprotobufWriter& writer) {
    quiet_protobuf();  // a text that is not UTF-8 would otherwise be reported on stderr
    std::string out;
    KELDRA_TRY_VOID(append_record(record, out, writer), unwritable_status);
    return out;
}

Result<Unit, grpc::Status> decode_into(google::protobuf::Message& record, std::string_view bytes) {
    quiet_protobuf();
    // check_wire yields the fault's message, or nothing when the bytes are well-formed.
    if (auto fault = check_wire(*record.GetDescriptor(), bytes)) {
        return err(grpc::Status::make(grpc::Code::Internal, std::move(*fault)));
    }
    if (parse(record, bytes)) return ok();
    // Keys and lengths longer than five varint bytes are valid on the wire, but libprotobuf
    // refuses them; the same message in shortest form reads alike.
    const auto canonical = canonical_wire(*record.GetDescriptor(), bytes);
    if (!canonical || !parse(record, *canonical)) {
        // Clear drops whatever fields a failed parse may have left in the record.
        record.Clear();
        return err(grpc::Status::make(grpc::Code::Internal,
                                      "failed to decode Protobuf message: invalid message"));
    }
    return ok();
}

}  // namespace keldra::proto
