#pragma once
// Puts the bearer token on every outgoing call.
#include "apiclient/settings.hpp"
#include "error/result.hpp"
#include "error/status.hpp"

namespace keldra::apiclient {

// Resolves the API key afresh and sets `authorization` to "Bearer " and the key. Fails with
// status 13 (the resolution error's display text) or status 3 when the value holds a byte a
// header may not carry; the call is then not sent.
Result<Unit, grpc::Status> auth_interceptor(const Settings& settings, grpc::Metadata& metadata);

}  // namespace keldra::apiclient
