#pragma once
// get: find one member by id or by --Match and print its resource document after two header
// lines. The first record of the reply is the one shown.
#include <optional>
#include <string>

#include "apiclient/settings.hpp"
#include "cmd/redfish_tool/member_filter.hpp"
#include "cmd/redfish_tool/service_call.hpp"
#include "json/json_printer.hpp"
#include "json/json_release.hpp"
#include "os/std_streams.hpp"

namespace keldra::redfish {

// "#", the kind's header line, then the document and a newline.
template <class Kind>
std::string resource_text(const nlohmann::json& document) {
    std::string out = "#\n";
    out += Kind::resource_header;
    json::append_pretty(out, document);
    out += '\n';
    return out;
}

template <class Kind>
Outcome get_member(std::optional<std::string> id, std::optional<std::string> match_kv,
                   const apiclient::Settings& settings) {
    auto request = get_request<typename Kind::FindRequest>(std::move(id), std::move(match_kv));
    if (!request.ok()) return err(fault_error(request.error()));
    KELDRA_TRY(auto reply, call_service<typename Kind::FindResponse>(settings, [&](auto& client) {
                   return Kind::find(client, *request);
               }));
    auto& records = Kind::records(reply);
    if (records.empty()) return err(fault_error(RedfishFault::NoMatch));
    // The document may be large; printing it may run out of memory, which must not leave it to
    // be freed the allocating way.
    KELDRA_TRY(json::ReleasedJson document, Kind::document(std::move(*records.Mutable(0))));
    return os::write_stdout(resource_text<Kind>(*document));
}

}  // namespace keldra::redfish
