/*
 * Each kind has only static members and type aliases, so it is passed as a template argument. The
 * shared templates reach the service through find and set_asset_tag, the reply's repeated records
 * through records, and the lightweight summary reader through summary_layout.
 */
#pragma once
// What tells the chassis and the systems collection apart; every operation that both have is
// written once over these traits.
#include <string_view>

#include "apiclient/user_calls.hpp"
#include "cmd/redfish_tool/collection_document.hpp"
#include "cmd/redfish_tool/member_summaries.hpp"
#include "cmd/redfish_tool/redfish_resources.hpp"
#include "keldra/user/v1/user.pb.h"

namespace keldra::redfish {

struct ChassisKind {
    using Record = user::v1::Chassis;
    using FindRequest = user::v1::RedfishFindChassesRequest;
    using FindResponse = user::v1::RedfishFindChassesResponse;
    using SetAssetTagRequest = user::v1::RedfishSetChassisAssetTagRequest;
    using SetAssetTagResponse = user::v1::RedfishSetChassisAssetTagResponse;

    static constexpr std::string_view resource_header = "# Chassis Resource:\n";
    // The middle text is the collection's display name; the other two are its path with and
    // without the trailing slash.
    static constexpr CollectionNames collection{"/redfish/v1/Chassis/", "Chassis Collection",
                                                "/redfish/v1/Chassis"};
    static constexpr std::string_view find_method = "RedfishFindChasses";

    // Templated on the client, so it takes any client the generated call accepts and returns
    // whatever that call returns.
    template <class Client>
    static auto find(Client& client, const FindRequest& request) {
        return proto::redfish_find_chasses(client, request);
    }
    template <class Client>
    static auto set_asset_tag(Client& client, const SetAssetTagRequest& request) {
        return proto::redfish_set_chassis_asset_tag(client, request);
    }
    // Returns a mutable reference to the reply's repeated records, so callers can work on the
    // records in place instead of copying them.
    static auto& records(FindResponse& reply) { return *reply.mutable_chasses(); }
    // The field numbers come from the generated messages, so the summary reader follows the
    // schema: the chasses field of the find reply, then the id and asset_tag fields of a Chassis.
    static SummaryLayout summary_layout() {
        return {FindResponse::descriptor(), FindResponse::kChassesFieldNumber,
                Record::kIdFieldNumber, Record::kAssetTagFieldNumber};
    }
    // Takes the record by value so that the document builder can consume it.
    static Result<json::ReleasedJson> document(Record record) {
        return json::chassis_resource(std::move(record));
    }
};

struct SystemsKind {
    using Record = user::v1::ComputerSystem;
    using FindRequest = user::v1::RedfishFindSystemsRequest;
    using FindResponse = user::v1::RedfishFindSystemsResponse;
    using SetAssetTagRequest = user::v1::RedfishSetSystemAssetTagRequest;
    using SetAssetTagResponse = user::v1::RedfishSetSystemAssetTagResponse;

    static constexpr std::string_view resource_header = "# Systems Resource:\n";
    static constexpr CollectionNames collection{
        "/redfish/v1/Systems/", "Computer System Collection", "/redfish/v1/Systems"};
    static constexpr std::string_view find_method = "RedfishFindSystems";

    template <class Client>
    static auto find(Client& client, const FindRequest& request) {
        return proto::redfish_find_systems(client, request);
    }
    template <class Client>
    static auto set_asset_tag(Client& client, const SetAssetTagRequest& request) {
        return proto::redfish_set_system_asset_tag(client, request);
    }
    // Plays the same role as ChassisKind::records; the Systems reply names its repeated field
    // computer_systems.
    static auto& records(FindResponse& reply) { return *reply.mutable_computer_systems(); }
    static SummaryLayout summary_layout() {
        return {FindResponse::descriptor(), FindResponse::kComputerSystemsFieldNumber,
                Record::kIdFieldNumber, Record::kAssetTagFieldNumber};
    }
    static Result<json::ReleasedJson> document(Record record) {
        return json::system_resource(std::move(record));
    }
};

}  // namespace keldra::redfish
