#include "cmd/redfish_tool/member_summaries.hpp"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include <cstdint>

#include "proto/wire_check.hpp"

namespace keldra::redfish {
namespace {

using google::protobuf::internal::WireFormatLite;
using google::protobuf::io::CodedInputStream;

// Walks the fields of one record body, handing each length-delimited field to
// `take(number, value)` and skipping the rest. False when the body does not read.
template <class Take>
bool for_each_delimited(std::string_view body, Take&& take) {
    CodedInputStream in(reinterpret_cast<const std::uint8_t*>(body.data()),
                        static_cast<int>(body.size()));
    while (const std::uint32_t tag = in.ReadTag()) {
        if (WireFormatLite::GetTagWireType(tag) != WireFormatLite::WIRETYPE_LENGTH_DELIMITED) {
            if (!WireFormatLite::SkipField(&in, tag)) return false;
            continue;
        }
        std::uint32_t length = 0;
        if (!in.ReadVarint32(&length)) return false;
        const auto start = static_cast<std::size_t>(in.CurrentPosition());
        if (length > body.size() - start || !in.Skip(static_cast<int>(length))) return false;
        if (!take(WireFormatLite::GetTagFieldNumber(tag), body.substr(start, length))) {
            return true;  // the taker has stopped the walk
        }
    }
    return in.ConsumedEntireMessage();
}

}  // namespace

Result<Unit, grpc::Status> check_find_reply(const SummaryLayout& layout,
                                            std::string_view reply_bytes) {
    if (auto fault = proto::check_wire(*layout.reply, reply_bytes)) {
        return err(grpc::Status::make(grpc::Code::Internal, std::move(*fault)));
    }
    return ok();
}

Outcome for_each_member(const SummaryLayout& layout, std::string_view reply_bytes,
                        const std::function<Outcome(const MemberSummary&)>& visit) {
    Outcome visited = ok();
    bool records_read = true;
    const bool reply_read = for_each_delimited(reply_bytes, [&](int number, std::string_view body) {
        if (number != layout.records_field) return true;
        MemberSummary member;
        records_read = for_each_delimited(body, [&](int field, std::string_view value) {
            if (field == layout.id_field) member.id = value;
            if (field == layout.asset_tag_field) member.asset_tag = value;
            return true;
        });
        if (records_read) visited = visit(member);
        return records_read && visited.ok();
    });
    if (!visited.ok()) return visited;
    // The reply has passed its check, so this only guards against the two readers disagreeing.
    if (!reply_read || !records_read) {
        return err(AnyError(grpc::Status::make(
            grpc::Code::Internal, "failed to decode Protobuf message: invalid message")));
    }
    return ok();
}

}  // namespace keldra::redfish
