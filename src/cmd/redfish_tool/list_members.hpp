#pragma once
// list: every member of a collection, reduced to id and asset tag, as a Redfish collection
// document.
#include <string>
#include <utility>

#include "apiclient/settings.hpp"
#include "cmd/redfish_tool/collection_document.hpp"
#include "cmd/redfish_tool/member_summaries.hpp"
#include "cmd/redfish_tool/service_call.hpp"
#include "os/std_streams.hpp"
#include "proto/codec.hpp"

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

template <class Kind>
Outcome list_members(const apiclient::Settings& settings) {
    const auto request = list_request<typename Kind::FindRequest>();
    KELDRA_TRY(const std::string reply,
               call_service<std::string>(settings, [&](auto& client) -> apiclient::CallResult {
                   KELDRA_TRY(std::string body, proto::encode(request));
                   auto bytes = client.call(Kind::find_method, std::move(body));
                   if (!bytes.ok()) return bytes;
                   KELDRA_TRY_VOID(check_find_reply(Kind::summary_layout(), *bytes));
                   return bytes;
               }));
    CollectionWriter writer(Kind::collection, os::write_stdout);
    KELDRA_TRY_VOID(for_each_member(Kind::summary_layout(), reply,
                                    [&](const MemberSummary& m) { return writer.add(m); }));
    return writer.finish();
}

}  // namespace keldra::redfish
