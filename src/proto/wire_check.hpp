#pragma once
// Checks a response body against its record's declaration before libprotobuf parses it.
// libprotobuf silently skips a declared field of the wrong wire type and has no words for what
// went wrong; this check reports the first fault with the record and field path, so a broken
// reply ends its call with a message that says where it broke.
#include <optional>
#include <string>
#include <string_view>

namespace google::protobuf {
class Descriptor;
}

namespace keldra::proto {

// Records and groups may nest this many levels below the response record.
inline constexpr int kRecursionLimit = 100;

// No value when `bytes` reads as `record`; else the full decode message,
// "failed to decode Protobuf message: Record.field: ...: description".
std::optional<std::string> check_wire(const google::protobuf::Descriptor& record,
                                      std::string_view bytes);

}  // namespace keldra::proto
