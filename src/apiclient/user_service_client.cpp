/*
 * Sends authorized unary calls of keldra.user.v1.User over one Channel. new_user_service_client
 * resolves the API URL from the settings, opens the channel and stores it together with a copy of
 * the settings. Each call then checks that the channel is ready, lets auth_interceptor fill the
 * metadata, and sends the bytes to the service path followed by the method name.
 */
#include "apiclient/user_service_client.hpp"

#include "apiclient/auth_interceptor.hpp"
#include "apiclient/channel.hpp"
#include "log/log.hpp"

namespace keldra::apiclient {
namespace {

constexpr std::string_view kLogTarget = "keldra::apiclient::user_service_client";
constexpr std::string_view kServicePath = "/keldra.user.v1.User/";

}  // namespace

UserServiceClient::UserServiceClient(std::unique_ptr<Channel> channel, Settings settings)
    : channel_(std::move(channel)), settings_(std::move(settings)) {}
UserServiceClient::~UserServiceClient() = default;
UserServiceClient::UserServiceClient(UserServiceClient&&) noexcept = default;
UserServiceClient& UserServiceClient::operator=(UserServiceClient&&) noexcept = default;

CallResult UserServiceClient::call(std::string_view method, std::string request_bytes) {
    // A channel that is not ready fails the call with status Unknown before any metadata is built.
    if (!channel_->ready()) {
        return err(grpc::Status::make(
            grpc::Code::Unknown, "Service was not ready: " + AnyError(TransportError{}).display()));
    }
    grpc::Metadata metadata;
    // If authorization fails, the call ends before anything is sent.
    KELDRA_TRY_VOID(auth_interceptor(settings_, metadata));
    std::string path(kServicePath);
    path += method;
    return channel_->unary(std::move(path), std::move(metadata), std::move(request_bytes));
}

Result<UserServiceClient> new_user_service_client(const Settings& settings) {
    log::trace(kLogTarget, "new_user_service_client()");
    // The URL comes from a fresh read of the configuration file, and new_channel gets the same
    // loader.
    KELDRA_TRY(std::string url, get_api_url(settings));
    KELDRA_TRY(std::unique_ptr<Channel> channel, new_channel(url, settings.load_config));
    return UserServiceClient(std::move(channel), settings);
}

}  // namespace keldra::apiclient
