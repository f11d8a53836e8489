#pragma once
// Every Redfish operation talks to the service the same way: after its local checks it makes
// its own client, makes exactly one call, and hands up any failure unchanged.
#include <utility>

#include "apiclient/settings.hpp"
#include "apiclient/user_service_client.hpp"
#include "error/any_error.hpp"

namespace keldra::redfish {

// Makes the client, then `call(client)`; a status that ends the call becomes the error.
template <class Response, class Call>
Result<Response> call_service(const apiclient::Settings& settings, Call&& call) {
    KELDRA_TRY(apiclient::UserServiceClient client, apiclient::new_user_service_client(settings));
    Result<Response, grpc::Status> reply = std::forward<Call>(call)(client);
    if (!reply.ok()) return err(AnyError(std::move(reply).error()));
    return std::move(reply).value();
}

}  // namespace keldra::redfish
