/*
 * Renders a Status as text in two forms: diagnostic always names the code and the source, and adds
 * message, details and metadata only when they are non-empty, while display always writes the
 * message, the details as a list of decimal byte values and the metadata map. Both take the code's
 * name from code_name and pass message and metadata through debug_quote.
 */
#include "error/status.hpp"

#include "error/debug_text.hpp"

namespace keldra::grpc {
namespace {

// Entries keep their stored order, name and value each quoted and joined by commas; an empty map
// gives MetadataMap { headers: {} }.
std::string metadata_dump(const Metadata& md) {
    std::string out = "MetadataMap { headers: {";
    bool first = true;
    for (const auto& [name, value] : md) {
        if (!first) out += ", ";
        first = false;
        out += debug_quote(name) + ": " + debug_quote(value);
    }
    return out + "} }";
}

}  // namespace

std::string_view code_name(Code code) {
    static constexpr std::string_view names[] = {
        "Ok",       "Cancelled",      "Unknown",          "InvalidArgument",   "DeadlineExceeded",
        "NotFound", "AlreadyExists",  "PermissionDenied", "ResourceExhausted", "FailedPrecondition",
        "Aborted",  "OutOfRange",     "Unimplemented",    "Internal",          "Unavailable",
        "DataLoss", "Unauthenticated"};
    auto i = static_cast<int>(code);
    // A value outside 0..16, which a cast into Code can produce, falls back to Unknown rather than
    // indexing past the table.
    return i >= 0 && i <= 16 ? names[i] : "Unknown";
}

std::string Status::diagnostic() const {
    std::string out = "Status { code: ";
    out += code_name(code);
    if (!message.empty()) out += ", message: " + debug_quote(message);
    if (!details.empty()) out += ", details: " + debug_bytes(details);
    if (!metadata.empty()) out += ", metadata: " + metadata_dump(metadata);
    out += ", source: ";
    out += source ? "Some(" + *source + ")" : std::string("None");
    return out + " }";
}

std::string Status::display() const {
    std::string out = "status: ";
    out += code_name(code);
    out += ", message: " + debug_quote(message);
    out += ", details: [";
    for (std::size_t i = 0; i < details.size(); ++i) {
        if (i) out += ", ";
        // The cast makes each byte print as 0..255, so byte 0xff prints 255, never a negative
        // number.
        out += std::to_string(static_cast<unsigned char>(details[i]));
    }
    out += "], metadata: " + metadata_dump(metadata);
    return out;
}

}  // namespace keldra::grpc
