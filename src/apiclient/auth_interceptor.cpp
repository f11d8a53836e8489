/*
 * Resolves the API key through the settings on every call and builds the "Bearer " header value.
 * It refuses a value holding a byte a header cannot carry, then replaces any earlier authorization
 * entries with it.
 */
#include "apiclient/auth_interceptor.hpp"

#include <algorithm>
#include <string>

#include "apiclient/settings.hpp"

namespace keldra::apiclient {
namespace {

// Tab and visible bytes, and every byte from 128 up (so any UTF-8 text passes).
bool allowed_in_header(unsigned char c) {
    // Only control bytes other than tab, and DEL, are refused; a key holding a newline, for
    // example, fails with InvalidArgument.
    return c == '\t' || (c >= 32 && c != 127);
}

}  // namespace

Result<Unit, grpc::Status> auth_interceptor(const Settings& settings, grpc::Metadata& metadata) {
    KELDRA_TRY(const std::string key, get_api_key(settings), [](const AnyError& e) {
        return grpc::Status::make(grpc::Code::Internal, e.display());
    });
    std::string bearer = "Bearer " + key;
    if (!std::all_of(bearer.begin(), bearer.end(),
                     [](char c) { return allowed_in_header(static_cast<unsigned char>(c)); })) {
        return err(
            grpc::Status::make(grpc::Code::InvalidArgument, "failed to parse metadata value"));
    }
    // Erasing first leaves exactly one authorization entry even when the metadata already carried
    // one.
    std::erase_if(metadata, [](const auto& entry) { return entry.first == "authorization"; });
    metadata.emplace_back("authorization", std::move(bearer));
    return ok();
}

}  // namespace keldra::apiclient
