#pragma once
// A server on an in-memory byte stream, for driving the HTTP/2 client session without a
// socket: it sends an empty SETTINGS frame (a valid connection preface) on its own, then the
// scripted reply in pieces of the given size, with nothing more for the client to read between
// two pieces; when the reply runs out it closes the connection, in a read of its own or, with
// `close_with_last_piece`, right after the last piece, as when both arrive in one read. What the
// client writes is kept in `written`, when given, and not looked at.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "net/byte_stream.hpp"

namespace keldra::test_support {

class ScriptedServer final : public net::ByteStream {
  public:
    ScriptedServer(std::string_view reply, std::size_t piece, bool close_with_last_piece = false,
                   std::string* written = nullptr)
        : reply_(reply),
          piece_(piece),
          close_with_last_piece_(close_with_last_piece),
          written_(written) {}

    int fd() const override { return -1; }  // never polled: input always counts as buffered
    bool has_buffered_input() const override { return true; }

    Result<net::Io, TransportError> read(std::span<char> buffer) override {
        // The preface arrives alone, so the request goes out before any reply frame.
        if (!preface_sent_) {
            preface_sent_ = true;
            pause_ = true;
            return give(std::string_view("\0\0\0\x04\0\0\0\0\0", 9), buffer);
        }
        if (reply_.empty() && (close_with_last_piece_ || !pause_)) return net::Io::closed();
        if (pause_) {
            pause_ = false;
            return net::Io::would_block();
        }
        pause_ = true;
        const net::Io given = give(reply_.substr(0, std::min(piece_, reply_.size())), buffer);
        reply_.remove_prefix(given.bytes);
        return given;
    }

    Result<net::Io, TransportError> write(std::string_view bytes) override {
        if (written_) written_->append(bytes);
        return net::Io::done(bytes.size());
    }

  private:
    static net::Io give(std::string_view bytes, std::span<char> buffer) {
        const std::size_t n = std::min(bytes.size(), buffer.size());
        std::memcpy(buffer.data(), bytes.data(), n);
        return net::Io::done(n);
    }

    std::string_view reply_;
    std::size_t piece_;
    bool close_with_last_piece_;
    std::string* written_;
    bool preface_sent_ = false;
    bool pause_ = false;
};

}  // namespace keldra::test_support
