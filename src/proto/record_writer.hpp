#pragma once
// Writes request records ourselves where libprotobuf's form differs from the service's: inside
// a map entry, a key or value equal to its default is left out (libprotobuf writes both).
#include <string>

namespace google::protobuf {
class Message;
}

namespace keldra::proto {

// Appends the encoding of `record`: its fields in ascending order of number, plain fields only
// when not default, optional ones whenever set, one length-delimited entry per map pair.
void append_record(const google::protobuf::Message& record, std::string& out);

}  // namespace keldra::proto
