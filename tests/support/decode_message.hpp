#pragma once
// Whether a text is a decode message the program may show: the prefix, a path of
// (record, field) pairs from the innermost field out to `response`, each pair naming a declared
// field whose record type is the pair before it, and one description of the protobuf reader.
#include <string_view>

namespace google::protobuf {
class Descriptor;
}

namespace keldra::test_support {

bool is_decode_message(const google::protobuf::Descriptor& response, std::string_view message);

}  // namespace keldra::test_support
