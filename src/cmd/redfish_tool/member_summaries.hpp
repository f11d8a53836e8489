#pragma once
// The list operations use only the id and asset tag of each record. A find reply can hold
// tens of thousands of records, and decoding all of them into full records would take several
// times the reply's own size in memory; so the reply is checked whole exactly as a full
// decode checks it, and then only those two fields are read, one record at a time, as views
// into the reply bytes.
#include <functional>
#include <optional>
#include <string_view>

#include "error/any_error.hpp"
#include "error/status.hpp"

namespace google::protobuf {
class Descriptor;
}

namespace keldra::redfish {

struct MemberSummary {
    std::string_view id;
    std::optional<std::string_view> asset_tag;  // present also when empty
};

// Where the two fields sit: the reply record, its repeated record field, and the id and
// asset-tag fields of that record. The same for chassis and systems.
struct SummaryLayout {
    const google::protobuf::Descriptor* reply;
    int records_field;
    int id_field;
    int asset_tag_field;
};

// A reply that does not read ends as a full decode would: status Internal with its message.
Result<Unit, grpc::Status> check_find_reply(const SummaryLayout& layout,
                                            std::string_view reply_bytes);

// Hands each record of a checked reply to `visit`, in wire order, and stops at the first
// error it returns. A field given twice keeps its last value, as in a full decode.
Outcome for_each_member(const SummaryLayout& layout, std::string_view reply_bytes,
                        const std::function<Outcome(const MemberSummary&)>& visit);

}  // namespace keldra::redfish
