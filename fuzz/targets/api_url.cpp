// The API URL comes from --api-url or the configuration file and is parsed into the endpoint
// the client connects to. Any text must give a URI or an InvalidUriError with a kind; a URI's
// host lies within its authority, and its port, when there is one, ends the authority.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "apiclient/uri.hpp"
#include "check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto uri = keldra::grpc::parse_uri(text);
    if (!uri.ok()) {
        FUZZ_CHECK(!uri.error().kind.empty());
        return 0;
    }
    FUZZ_CHECK(uri->authority.find(uri->host) != std::string::npos);
    if (uri->port) {
        const auto colon = uri->authority.rfind(':');
        FUZZ_CHECK(colon != std::string::npos);
        unsigned long value = 0;
        for (char c : uri->authority.substr(colon + 1)) {
            FUZZ_CHECK(c >= '0' && c <= '9');
            value = std::min(value * 10 + static_cast<unsigned long>(c - '0'), 1000000UL);
        }
        FUZZ_CHECK(value == *uri->port);
    }
    (void)uri->is_https();
    return 0;
}
