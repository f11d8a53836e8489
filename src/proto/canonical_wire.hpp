#pragma once
// The same message with every key and length written as its shortest varint. libprotobuf
// refuses keys and lengths of more than five varint bytes, which the protobuf wire format (and
// our wire check) allows, so a message that passed the check is parsed in this form when
// libprotobuf refuses it as sent. Nothing when `bytes` is not well-formed.
#include <optional>
#include <string>
#include <string_view>

namespace google::protobuf {
class Descriptor;
}

namespace keldra::proto {

std::optional<std::string> canonical_wire(const google::protobuf::Descriptor& record,
                                          std::string_view bytes);

}  // namespace keldra::proto
