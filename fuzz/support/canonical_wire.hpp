#pragma once
// The same message with every key and length written as its shortest varint. libprotobuf
// refuses keys and lengths of more than five varint bytes, which the protobuf wire format (and
// the program's wire check) allows; the proto_decode target uses this to tell that known
// difference from any other. Nothing when `bytes` is not well-formed.
#include <optional>
#include <string>
#include <string_view>

namespace google::protobuf {
class Descriptor;
}

namespace keldra::fuzz {

std::optional<std::string> canonical_wire(const google::protobuf::Descriptor& record,
                                          std::string_view bytes);

}  // namespace keldra::fuzz
