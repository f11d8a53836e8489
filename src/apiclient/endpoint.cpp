/*
 * Parses the URL and keeps its scheme, host and authority, the two TLS flags and the port. The
 * port defaults to 443 or 80 when the URL gives none.
 */
#include "apiclient/endpoint.hpp"

#include "apiclient/uri.hpp"

namespace keldra::apiclient {

Result<Endpoint> endpoint_from_url(std::string_view url) {
    KELDRA_TRY(grpc::Uri uri, grpc::parse_uri(url));
    Endpoint endpoint;
    endpoint.secure = uri.is_https();
    endpoint.tls_configured = url.starts_with("https");
    endpoint.port = uri.port.value_or(endpoint.secure ? 443 : 80);
    endpoint.scheme = std::move(uri.scheme);
    endpoint.host = std::move(uri.host);
    endpoint.authority = std::move(uri.authority);
    return endpoint;
}

}  // namespace keldra::apiclient
