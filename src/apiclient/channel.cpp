/*
 * new_channel loads the stored configuration, picks the URL and turns it into an Endpoint. connect
 * then loads trusted roots, opens TCP, wraps the socket in TLS for secure endpoints and starts
 * HTTP/2 on the stream. A Channel sends each unary call on that connection, with a head built from
 * the endpoint's scheme and authority.
 */
#include "apiclient/channel.hpp"

#include "grpc/unary_call.hpp"
#include "keldra/version.hpp"
#include "log/log.hpp"
#include "net/tcp_connect.hpp"
#include "net/tls_connect.hpp"
#include "net/trusted_roots.hpp"

namespace keldra::apiclient {
namespace {

constexpr std::string_view kLogTarget = "keldra::apiclient::channel";

// The roots are read before any connection: a bad bundle fails whatever the server.
Result<std::optional<net::TrustedRoots>, TransportError> roots_for(const Endpoint& endpoint) {
    // Plain http with no "https" prefix needs no roots, so an empty optional is passed on.
    if (!endpoint.tls_configured && !endpoint.secure) return std::optional<net::TrustedRoots>{};
    auto roots = net::load_trusted_roots();
    if (roots.ok()) return std::optional<net::TrustedRoots>(std::move(roots).value());
    if (endpoint.tls_configured) return err(std::move(roots).error());
    // An HTTPS URL written in capitals is secured all the same, and says so when it cannot be.
    return err(
        TransportError::wrapping(TransportError::Kind::TlsUnavailable, std::move(roots).error()));
}

Result<std::unique_ptr<grpc::Http2Connection>, TransportError> connect(const Endpoint& endpoint) {
    // Roots are checked before the scheme, so a bad bundle is reported even for a URL without a
    // scheme.
    KELDRA_TRY(auto roots, roots_for(endpoint));
    if (!endpoint.scheme) {
        return err(TransportError::of(TransportError::Kind::MissingScheme));
    }
    KELDRA_TRY(os::UniqueFd socket, net::tcp_connect(endpoint.host, endpoint.port));
    std::unique_ptr<net::ByteStream> stream;
    // roots holds a value here, because a secure endpoint makes roots_for either load them or
    // fail.
    if (endpoint.secure) {
        KELDRA_TRY(stream, net::tls_connect(std::move(socket), endpoint.host, *roots));
    } else {
        stream = net::tcp_stream(std::move(socket));
    }
    return grpc::Http2Connection::start(std::move(stream));
}

}  // namespace

Channel::Channel(Endpoint endpoint, std::unique_ptr<grpc::Http2Connection> connection)
    : endpoint_(std::move(endpoint)), connection_(std::move(connection)) {}

bool Channel::ready() {
    return connection_->accepts_streams();
}

Result<std::string, grpc::Status> Channel::unary(std::string path, grpc::Metadata metadata,
                                                 std::string message) {
    // The scheme is always lower-case "https" or "http", whatever case the URL used.
    grpc::CallHead head{endpoint_.secure ? "https" : "http", endpoint_.authority, std::move(path),
                        "keldra-cli/" + std::string(kVersion), std::move(metadata)};
    return grpc::unary_call(*connection_, head, std::move(message));
}

Result<std::unique_ptr<Channel>> new_channel(std::string_view url,
                                             const ConfigLoader& load_config) {
    log::trace(kLogTarget, "new_channel()");
    KELDRA_TRY(config::Config stored, load_config());
    // A stored api_url wins over `url`.
    const std::string chosen = connection_url(stored, url);
    KELDRA_TRY(Endpoint endpoint, endpoint_from_url(chosen));
    KELDRA_TRY(std::unique_ptr<grpc::Http2Connection> connection, connect(endpoint));
    log::emit_with(log::Level::Info, kLogTarget, [&] { return "Connected to " + chosen; });
    return std::make_unique<Channel>(std::move(endpoint), std::move(connection));
}

}  // namespace keldra::apiclient
