#pragma once
// One typed call per RPC of keldra.user.v1.User: encode the request, make the unary call on
// "/keldra.user.v1.User/<Method>", decode the reply. A status from the call comes back
// unchanged; a reply that does not decode gives status Internal with the decode message; a
// request that cannot be encoded fails with the status of its encoding before any call.
//
// The program passes its apiclient::UserServiceClient; any type with the same `call` works,
// which lets the tests record the method each call uses.
#include <concepts>
#include <string>
#include <string_view>
#include <utility>

#include "apiclient/user_service_client.hpp"
#include "keldra/user/v1/user.pb.h"
#include "proto/codec.hpp"

namespace keldra::proto {

template <class C>
concept UnaryCaller = requires(C& client, std::string_view method, std::string body) {
    { client.call(method, std::move(body)) } -> std::same_as<apiclient::CallResult>;
};

template <class Response, UnaryCaller Client, class Request>
Result<Response, grpc::Status> unary_call(Client& client, std::string_view method,
                                          const Request& request) {
    KELDRA_TRY(std::string body, encode(request));
    auto reply = client.call(method, std::move(body));
    if (!reply.ok()) return err(std::move(reply).error());
    return decode<Response>(*reply);
}

template <UnaryCaller Client = apiclient::UserServiceClient>
Result<user::v1::ImportResponse, grpc::Status> import(Client& client,
                                                      const user::v1::ImportRequest& request) {
    return unary_call<user::v1::ImportResponse>(client, "Import", request);
}

template <UnaryCaller Client = apiclient::UserServiceClient>
Result<user::v1::NoopResponse, grpc::Status> noop(Client& client,
                                                  const user::v1::NoopRequest& request) {
    return unary_call<user::v1::NoopResponse>(client, "Noop", request);
}

template <UnaryCaller Client = apiclient::UserServiceClient>
Result<user::v1::RedfishFindChassesResponse, grpc::Status> redfish_find_chasses(
    Client& client, const user::v1::RedfishFindChassesRequest& request) {
    return unary_call<user::v1::RedfishFindChassesResponse>(client, "RedfishFindChasses", request);
}

template <UnaryCaller Client = apiclient::UserServiceClient>
Result<user::v1::RedfishFindSystemsResponse, grpc::Status> redfish_find_systems(
    Client& client, const user::v1::RedfishFindSystemsRequest& request) {
    return unary_call<user::v1::RedfishFindSystemsResponse>(client, "RedfishFindSystems", request);
}

template <UnaryCaller Client = apiclient::UserServiceClient>
Result<user::v1::RedfishResetSystemResponse, grpc::Status> redfish_reset_system(
    Client& client, const user::v1::RedfishResetSystemRequest& request) {
    return unary_call<user::v1::RedfishResetSystemResponse>(client, "RedfishResetSystem", request);
}

template <UnaryCaller Client = apiclient::UserServiceClient>
Result<user::v1::RedfishSetChassisAssetTagResponse, grpc::Status> redfish_set_chassis_asset_tag(
    Client& client, const user::v1::RedfishSetChassisAssetTagRequest& request) {
    return unary_call<user::v1::RedfishSetChassisAssetTagResponse>(
        client, "RedfishSetChassisAssetTag", request);
}

template <UnaryCaller Client = apiclient::UserServiceClient>
Result<user::v1::RedfishSetSystemAssetTagResponse, grpc::Status> redfish_set_system_asset_tag(
    Client& client, const user::v1::RedfishSetSystemAssetTagRequest& request) {
    return unary_call<user::v1::RedfishSetSystemAssetTagResponse>(
        client, "RedfishSetSystemAssetTag", request);
}

template <UnaryCaller Client = apiclient::UserServiceClient>
Result<user::v1::RedfishSetSystemIndicatorLEDResponse, grpc::Status>
redfish_set_system_indicator_led(Client& client,
                                 const user::v1::RedfishSetSystemIndicatorLEDRequest& request) {
    return unary_call<user::v1::RedfishSetSystemIndicatorLEDResponse>(
        client, "RedfishSetSystemIndicatorLED", request);
}

}  // namespace keldra::proto
