#pragma once
// Writes request records ourselves where libprotobuf's form differs from the service's: inside
// a map entry, a key or value equal to its default is left out (libprotobuf writes both).
#include <climits>
#include <cstddef>
#include <string>

#include "error/result.hpp"

namespace google::protobuf {
class Message;
}

namespace keldra::proto {

// libprotobuf refuses to write a record of more bytes than an int counts (2 GiB - 1).
inline constexpr std::size_t kRecordLimit = INT_MAX;

// libprotobuf's own append of a record without maps; false when it refuses the record.
bool append_with_libprotobuf(const google::protobuf::Message& record, std::string& out);

// What the records without maps, or the parts without maps of the others, are handed to, and
// the most bytes it takes as one of them. The defaults are libprotobuf's; tests pass others.
struct LibprotobufWriter {
    std::size_t limit = kRecordLimit;
    bool (*append)(const google::protobuf::Message&, std::string&) = append_with_libprotobuf;
};

// A record, or a part of one, that libprotobuf was to write but cannot: more than `limit`
// bytes, or refused by libprotobuf all the same.
struct UnwritableRecord {
    std::string type;  // the full name of the record's type
    std::size_t size = 0;
    std::size_t limit = 0;

    bool too_large() const { return size > limit; }
};

// The bytes the encoding of `record` takes, or the first part of it that is more than `limit`
// bytes where libprotobuf would write it.
Result<std::size_t, UnwritableRecord> encoded_size(const google::protobuf::Message& record,
                                                   std::size_t limit = kRecordLimit);

// Appends the encoding of `record`: its fields in ascending order of number, plain fields only
// when not default, optional ones whenever set, one length-delimited entry per map pair. A
// record that cannot be written leaves `out` as it was.
Result<Unit, UnwritableRecord> append_record(const google::protobuf::Message& record,
                                             std::string& out,
                                             const LibprotobufWriter& writer = {});

}  // namespace keldra::proto
