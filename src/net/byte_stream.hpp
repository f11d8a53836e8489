#pragma once
// A connected, non-blocking byte stream (plain TCP or TLS over it) that the HTTP/2 session
// drives with poll(2).
#include <cstddef>
#include <span>
#include <string_view>

#include "error/any_error.hpp"

namespace keldra::net {

struct Io {
    enum class State { Done, WouldBlock, Closed };
    State state = State::Done;
    std::size_t bytes = 0;  // transferred, when Done

    static Io done(std::size_t n) { return {State::Done, n}; }
    static Io would_block() { return {State::WouldBlock, 0}; }
    static Io closed() { return {State::Closed, 0}; }
};

class ByteStream {
  public:
    virtual ~ByteStream() = default;

    // The socket to poll.
    virtual int fd() const = 0;
    // Reads what is there without blocking; Closed at the peer's orderly end.
    virtual Result<Io, TransportError> read(std::span<char> buffer) = 0;
    // Writes what the socket takes without blocking.
    virtual Result<Io, TransportError> write(std::string_view bytes) = 0;
    // Input already decrypted and waiting, which poll(2) cannot see.
    virtual bool has_buffered_input() const { return false; }
};

// A failed system call on a connection, e.g. ECONNRESET.
inline TransportError os_transport_error(int error_number) {
    return TransportError::os(error_number);
}

}  // namespace keldra::net
