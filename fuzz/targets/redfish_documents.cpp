// A find reply, as the service sends it, all the way to what the Redfish tool prints, for the
// chassis and the systems alike:
// - get: the full decode, each member's resource document, printed; the printed document must
//   read back as the same JSON value;
// - list: the reply checked whole and read one member summary at a time, without a full
//   decode; it must accept exactly what the full decode accepts (with the same message when it
//   refuses), yield the same ids and asset tags in the same order, and its collection
//   document must read as JSON with one member per record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.hpp"
#include "cmd/redfish_tool/resource_kinds.hpp"
#include "json/json_printer.hpp"
#include "json/json_reader.hpp"
#include "proto/codec.hpp"
#include "support/json_messages.hpp"
#include "support/strict_equal.hpp"

namespace {

namespace redfish = keldra::redfish;

void print_and_reread(const keldra::Result<keldra::json::ReleasedJson>& document) {
    if (!document.ok()) {
        // Only an `oem_json` that is not one JSON object stops a document.
        const auto* json_error = document.error().get<keldra::JsonError>();
        FUZZ_CHECK(json_error != nullptr);
        FUZZ_CHECK(keldra::test_support::is_json_message(json_error->message));
        return;
    }
    const std::string printed = keldra::json::to_pretty_text(**document);
    const auto again = keldra::json::read_json_object(printed);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(keldra::test_support::strictly_equal(**document, **again));
}

template <class Kind>
void list_like_get(const redfish::SummaryLayout& layout, std::string_view bytes,
                   typename Kind::FindResponse& full) {
    const auto& records = Kind::records(full);
    int next = 0;
    std::string text;
    redfish::CollectionWriter writer(Kind::collection, [&](std::string_view piece) {
        text += piece;
        return keldra::Outcome(keldra::ok());
    });
    const auto visited =
        redfish::for_each_member(layout, bytes, [&](const redfish::MemberSummary& member) {
            FUZZ_CHECK(next < records.size());
            const auto& record = records[next++];
            FUZZ_CHECK(member.id == record.id());
            FUZZ_CHECK(member.asset_tag.has_value() == record.has_asset_tag());
            if (member.asset_tag) FUZZ_CHECK(*member.asset_tag == record.asset_tag());
            return writer.add(member);
        });
    FUZZ_CHECK(visited.ok());
    FUZZ_CHECK(next == records.size());
    FUZZ_CHECK(writer.finish().ok());
    const auto collection = keldra::json::read_json_object(text);
    FUZZ_CHECK(collection.ok());
    FUZZ_CHECK((*collection)->contains("Members"));
    FUZZ_CHECK((**collection)["Members"].size() == static_cast<std::size_t>(records.size()));
}

template <class Kind>
void reply_as(std::string_view bytes) {
    auto full = keldra::proto::decode<typename Kind::FindResponse>(bytes);
    const redfish::SummaryLayout layout = Kind::summary_layout();
    const auto checked = redfish::check_find_reply(layout, bytes);
    FUZZ_CHECK(full.ok() == checked.ok());
    if (!full.ok()) {
        FUZZ_CHECK(full.error().message == checked.error().message);
        return;
    }
    list_like_get<Kind>(layout, bytes, *full);
    for (const auto& record : Kind::records(*full)) print_and_reread(Kind::document(record));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    reply_as<redfish::ChassisKind>(bytes);
    reply_as<redfish::SystemsKind>(bytes);
    return 0;
}
