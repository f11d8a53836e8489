#include "proto/codec.hpp"

#include <google/protobuf/message.h>

#include <cstddef>
#include <limits>

#include "proto/quiet_protobuf.hpp"
#include "proto/wire_check.hpp"

namespace keldra::proto {

std::string encode(const google::protobuf::Message& record) {
    quiet_protobuf();  // a text that is not UTF-8 would otherwise be reported on stderr
    return record.SerializeAsString();
}

Result<Unit, grpc::Status> decode_into(google::protobuf::Message& record, std::string_view bytes) {
    quiet_protobuf();
    if (auto fault = check_wire(*record.GetDescriptor(), bytes)) {
        return err(grpc::Status::make(grpc::Code::Internal, std::move(*fault)));
    }
    // The check accepts nothing that libprotobuf refuses; this guards against that changing.
    const bool fits = bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max());
    if (!fits || !record.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        record.Clear();
        return err(grpc::Status::make(grpc::Code::Internal,
                                      "failed to decode Protobuf message: invalid message"));
    }
    return ok();
}

}  // namespace keldra::proto
