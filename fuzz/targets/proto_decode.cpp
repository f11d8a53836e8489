// Every response record of the User service, read from arbitrary bytes as a reply would carry
// them. The program's own wire check runs before libprotobuf: whatever it accepts must parse in
// libprotobuf, and whatever it refuses must end in status Internal with a message of the
// decode table. Keys and lengths written with more than five varint bytes are valid on the wire
// but refused by libprotobuf; the decoder parses those in their shortest form, so an accepted
// body must parse in libprotobuf as sent or in that form.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.hpp"
#include "keldra/user/v1/user.pb.h"
#include "proto/canonical_wire.hpp"
#include "proto/codec.hpp"
#include "support/decode_message.hpp"

namespace {

namespace v1 = keldra::user::v1;

template <class Response>
void decode_as(std::string_view bytes) {
    Response record;
    const auto decoded = keldra::proto::decode_into(record, bytes);
    if (decoded.ok()) {
        Response reference;
        if (reference.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) return;
        const auto canonical = keldra::proto::canonical_wire(*Response::descriptor(), bytes);
        FUZZ_CHECK(canonical.has_value());
        FUZZ_CHECK(reference.ParseFromString(*canonical));
        return;
    }
    const keldra::grpc::Status& status = decoded.error();
    FUZZ_CHECK(status.code == keldra::grpc::Code::Internal);
    if (!keldra::test_support::is_decode_message(*Response::descriptor(), status.message)) {
        std::fprintf(stderr, "not a decode message: %s\n", status.message.c_str());
        FUZZ_CHECK(false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    decode_as<v1::ImportResponse>(bytes);
    decode_as<v1::NoopResponse>(bytes);
    decode_as<v1::RedfishFindChassesResponse>(bytes);
    decode_as<v1::RedfishFindSystemsResponse>(bytes);
    decode_as<v1::RedfishResetSystemResponse>(bytes);
    decode_as<v1::RedfishSetChassisAssetTagResponse>(bytes);
    decode_as<v1::RedfishSetSystemAssetTagResponse>(bytes);
    decode_as<v1::RedfishSetSystemIndicatorLEDResponse>(bytes);
    return 0;
}
