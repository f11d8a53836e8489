// The reply side of a unary call: whatever a server sends on the connection, after a valid
// connection preface, must end the call in a response message or a Status; never a crash, a
// hang or unbounded memory. The connection runs on an in-memory byte stream instead of a
// socket. The first input byte sets the size of the pieces the server's bytes arrive in (the
// client sees nothing more between two pieces), the rest are the server's bytes after its
// SETTINGS frame; when they run out, the server closes the connection.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "grpc/http2_connection.hpp"
#include "grpc/message_reader.hpp"
#include "grpc/unary_call.hpp"
#include "support/check.hpp"

namespace {

using keldra::net::Io;

// An empty SETTINGS frame: the server's connection preface.
constexpr std::string_view server_preface{"\0\0\0\x04\0\0\0\0\0", 9};

class ScriptedServer final : public keldra::net::ByteStream {
public:
    ScriptedServer(std::string_view reply, std::size_t piece) : reply_(reply), piece_(piece) {}

    int fd() const override { return -1; }  // never polled: input always counts as buffered
    bool has_buffered_input() const override { return true; }

    keldra::Result<Io, keldra::TransportError> read(std::span<char> buffer) override {
        // The preface arrives alone, so the request goes out before any reply frame.
        if (!preface_sent_) {
            preface_sent_ = true;
            pause_ = true;
            return give(server_preface, buffer);
        }
        if (pause_) {
            pause_ = false;
            return Io::would_block();
        }
        if (reply_.empty()) return Io::closed();
        pause_ = true;
        const auto n = give(reply_.substr(0, std::min(piece_, reply_.size())), buffer);
        reply_.remove_prefix(n.bytes);
        return n;
    }

    keldra::Result<Io, keldra::TransportError> write(std::string_view bytes) override {
        return Io::done(bytes.size());  // the client's frames are not looked at
    }

private:
    static Io give(std::string_view bytes, std::span<char> buffer) {
        const std::size_t n = std::min(bytes.size(), buffer.size());
        std::memcpy(buffer.data(), bytes.data(), n);
        return Io::done(n);
    }

    std::string_view reply_;
    std::size_t piece_;
    bool preface_sent_ = false;
    bool pause_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Piece sizes 1 to 255, or (0) everything at once.
    const std::size_t piece = data[0] == 0 ? size : data[0];
    const std::string_view reply(reinterpret_cast<const char*>(data) + 1, size - 1);

    auto connection = keldra::grpc::Http2Connection::start(
        std::make_unique<ScriptedServer>(reply, piece));
    FUZZ_CHECK(connection.ok());  // the preface is valid and arrives first

    keldra::grpc::CallHead head;
    head.scheme = "http";
    head.authority = "127.0.0.1:50051";
    head.path = "/keldra.user.v1.User/Noop";
    head.user_agent = "keldra-fuzz";
    head.metadata = {{"authorization", "Bearer key"}};
    const auto outcome = keldra::grpc::unary_call(**connection, head, "");
    // FUZZ_VERBOSE=1 shows how each input ended, when replaying reproducers or seeds.
    if (std::getenv("FUZZ_VERBOSE")) {
        std::fprintf(stderr, "outcome: %s\n",
                     outcome.ok() ? ("message of " + std::to_string(outcome->size()) + " bytes").c_str()
                                  : outcome.error().diagnostic().c_str());
    }
    if (outcome.ok()) {
        FUZZ_CHECK(outcome->size() <= keldra::grpc::kReceiveLimit);
    } else {
        const auto code = static_cast<int>(outcome.error().code);
        FUZZ_CHECK(code > 0 && code <= 16);
        (void)outcome.error().diagnostic();
    }
    return 0;
}
