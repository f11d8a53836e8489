// The reply side of a unary call: whatever a server sends on the connection, after a valid
// connection preface, must end the call in a response message or a Status; never a crash, a
// hang or unbounded memory. The connection runs on an in-memory byte stream instead of a
// socket (ScriptedServer). The first input byte sets the size of the pieces the server's bytes
// arrive in, the rest are the server's bytes after its SETTINGS frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "check.hpp"
#include "grpc/message_reader.hpp"
#include "grpc/unary_call.hpp"
#include "http2/http2_connection.hpp"
#include "support/scripted_server.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Piece sizes 1 to 255, or (0) everything at once.
    const std::size_t piece = data[0] == 0 ? size : data[0];
    const std::string_view reply(reinterpret_cast<const char*>(data) + 1, size - 1);

    auto connection = keldra::grpc::Http2Connection::start(
        std::make_unique<keldra::test_support::ScriptedServer>(reply, piece));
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
                     outcome.ok()
                         ? ("message of " + std::to_string(outcome->size()) + " bytes").c_str()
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
