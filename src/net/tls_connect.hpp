#pragma once
// TLS over a connected socket, for HTTP/2: the peer's chain and name are verified and ALPN
// must select "h2".
#include <memory>
#include <string>

#include "error/any_error.hpp"
#include "net/byte_stream.hpp"
#include "net/trusted_roots.hpp"
#include "net/unique_fd.hpp"

namespace keldra::net {

// Performs the handshake with `host` as the name to verify (and, unless it is an IP address,
// to send as SNI), trusting only `roots`.
Result<std::unique_ptr<ByteStream>, TransportError> tls_connect(UniqueFd socket,
                                                                const std::string& host,
                                                                const TrustedRoots& roots);

}  // namespace keldra::net
