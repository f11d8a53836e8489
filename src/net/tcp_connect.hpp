#pragma once
// Name resolution and TCP connection.
#include <cstdint>
#include <memory>
#include <string>

#include "error/any_error.hpp"
#include "net/byte_stream.hpp"
#include "net/unique_fd.hpp"

namespace keldra::net {

// Resolves `host` and connects to each of its addresses in turn until one answers. The
// connected socket is non-blocking, with Nagle's delay off (a call is a few small writes).
Result<UniqueFd, TransportError> tcp_connect(const std::string& host, std::uint16_t port);

// A plain TCP byte stream over a connected socket.
std::unique_ptr<ByteStream> tcp_stream(UniqueFd socket);

}  // namespace keldra::net
