#pragma once
// A channel: one connected HTTP/2 connection to the API endpoint.
#include <memory>
#include <string>
#include <string_view>

#include "apiclient/endpoint.hpp"
#include "apiclient/settings.hpp"
#include "error/any_error.hpp"
#include "error/status.hpp"
#include "http2/http2_connection.hpp"

namespace keldra::apiclient {

class Channel {
  public:
    Channel(Endpoint endpoint, std::unique_ptr<grpc::Http2Connection> connection);

    // False when the connection has gone since it was made, so no call can be sent.
    bool ready();

    // One unary call on `path` with `metadata`, sending `message` (taken, not copied); the
    // response message or the status.
    Result<std::string, grpc::Status> unary(std::string path, grpc::Metadata metadata,
                                            std::string message);

  private:
    Endpoint endpoint_;
    std::unique_ptr<grpc::Http2Connection> connection_;
};

// Reads the configuration with `load_config`, then connects at once to the file's api_url when
// it holds one, else to `url`. TLS for https URLs, HTTP/2 with prior knowledge otherwise.
Result<std::unique_ptr<Channel>> new_channel(std::string_view url, const ConfigLoader& load_config);

}  // namespace keldra::apiclient
