#pragma once
// The protobuf wire format as the response reader sees it: wire types, varints and keys, with
// the reader's own error descriptions.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error/result.hpp"

namespace keldra::proto {

enum class WireType : std::uint8_t {
    Varint = 0,
    SixtyFourBit = 1,
    LengthDelimited = 2,
    StartGroup = 3,
    EndGroup = 4,
    ThirtyTwoBit = 5,
};

std::string_view wire_type_name(WireType type);

// Why a message does not read, and where: (record, field) pairs, innermost first.
struct DecodeError {
    std::string description;
    std::vector<std::pair<std::string, std::string>> path;

    // "failed to decode Protobuf message: Record.field: ...: description"
    std::string message() const;
};

template <class T>
using Decoded = Result<T, DecodeError>;

inline Err<DecodeError> decode_error(std::string description) {
    return err(DecodeError{std::move(description), {}});
}

struct Key {
    std::uint32_t number = 0;
    WireType wire_type = WireType::Varint;
};

// A read position over a whole message body. Nested records are not cut to their length: their
// fields read on into the enclosing bytes and the overrun shows only when the record ends, so
// a fault inside a record is reported before its overrun.
class WireCursor {
  public:
    explicit WireCursor(std::string_view bytes) : bytes_(bytes) {}

    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool at_end() const { return pos_ == bytes_.size(); }

    Decoded<std::uint64_t> varint();
    Decoded<Key> key();
    // Takes `n` bytes, or fails with "buffer underflow".
    Decoded<std::string_view> take(std::uint64_t n);
    // A length varint and that many bytes.
    Decoded<std::string_view> length_delimited();
    // Passes over the value of a field whose key has just been read, a group to its end-group
    // key. `budget` counts the nesting levels still allowed; a skip needs at least one.
    Decoded<Unit> skip(Key key, int budget);

  private:
    Decoded<Unit> skip_group(std::uint32_t number, int budget);

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace keldra::proto
