#include "cmd/redfish_tool/member_summaries.hpp"

#include "proto/wire_check.hpp"
#include "proto/wire_format.hpp"

namespace keldra::redfish {
namespace {

// Walks the fields of one record body, handing each length-delimited field to
// `take(number, value)` and skipping the rest. False when the body does not read.
template <class Take>
bool for_each_delimited(std::string_view body, Take&& take) {
    proto::WireCursor in(body);
    while (!in.at_end()) {
        const auto key = in.key();
        if (!key.ok()) return false;
        if (key->wire_type != proto::WireType::LengthDelimited) {
            if (!in.skip(*key, proto::kRecursionLimit).ok()) return false;
            continue;
        }
        const auto value = in.length_delimited();
        if (!value.ok()) return false;
        if (!take(static_cast<int>(key->number), *value)) {
            return true;  // the taker has stopped the walk
        }
    }
    return true;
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
