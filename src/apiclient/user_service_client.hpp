#pragma once
// The authorizing client of keldra.user.v1.User: every call passes through auth_interceptor.
#include <memory>
#include <string>
#include <string_view>

#include "apiclient/settings.hpp"
#include "error/any_error.hpp"
#include "error/status.hpp"

namespace keldra::apiclient {

class Channel;  // one connected HTTP/2 connection (src/apiclient/channel.hpp)

// Reply bytes of one successful unary call, before decoding.
using CallResult = Result<std::string, grpc::Status>;

class UserServiceClient {
  public:
    UserServiceClient(std::unique_ptr<Channel> channel, Settings settings);
    ~UserServiceClient();
    UserServiceClient(UserServiceClient&&) noexcept;
    UserServiceClient& operator=(UserServiceClient&&) noexcept;

    // One unary call on "/keldra.user.v1.User/" + method: runs auth_interceptor, sends the
    // encoded request, returns the response message bytes or the status that ended the call.
    // The request's bytes are taken, so the call holds no second copy of them.
    CallResult call(std::string_view method, std::string request_bytes);

  private:
    std::unique_ptr<Channel> channel_;
    Settings settings_;
};

// Resolves the URL, connects the channel and wraps it with auth_interceptor.
Result<UserServiceClient> new_user_service_client(const Settings& settings);

}  // namespace keldra::apiclient
