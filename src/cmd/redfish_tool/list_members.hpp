#pragma once
// list: every member of a collection, reduced to id and asset tag, as a Redfish collection
// document.
#include <cstdint>
#include <string>

#include "cli/args.hpp"
#include "cmd/redfish_tool/output.hpp"
#include "cmd/redfish_tool/service_call.hpp"
#include "json/pretty_writer.hpp"

namespace keldra::redfish {

// Asks for every member, projected to its id and asset tag.
template <class FindRequest>
FindRequest list_request() {
    FindRequest request;
    (*request.mutable_projection())["_id"] = true;
    (*request.mutable_projection())["AssetTag"] = true;
    request.set_all(true);
    return request;
}

// The collection document, without a final newline. It is written straight into the text
// rather than built as a JSON value first: a reply of tens of thousands of members would
// otherwise take many times its own size in memory. The members come in the order of the
// reply; keys are written in their sorted order ("Members" < "Members@odata.count" < "Name" <
// "_Path"; "@odata.id" < "AssetTag" < "Id"), exactly as a sorted object prints them.
template <class Kind, class Records>
std::string collection_text(const Records& records) {
    std::string out;
    json::PrettyWriter w(out);
    std::string path;
    w.begin_object();
    w.key("Members");
    w.begin_array();
    for (const auto& record : records) {
        w.begin_object();
        path.assign(Kind::member_prefix);
        path += record.id();
        w.key("@odata.id");
        w.string(path);
        if (record.has_asset_tag()) {
            w.key("AssetTag");
            w.string(record.asset_tag());
        }
        w.key("Id");
        w.string(record.id());
        w.end_object();
    }
    w.end_array();
    w.key("Members@odata.count");
    w.number(static_cast<std::uint64_t>(records.size()));
    w.key("Name");
    w.string(Kind::collection_name);
    w.key("_Path");
    w.string(Kind::collection_path);
    w.end_object();
    return out;
}

template <class Kind>
Outcome list_members(const Args& args) {
    const auto request = list_request<typename Kind::FindRequest>();
    KELDRA_TRY(auto reply, call_service<typename Kind::FindResponse>(
                               args, [&](auto& client) { return Kind::find(client, request); }));
    std::string text = collection_text<Kind>(Kind::records(reply));
    text += '\n';
    return write_stdout(text);
}

}  // namespace keldra::redfish
