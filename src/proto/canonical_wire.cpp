/*
 * Re-encodes a protobuf message so that every key, every length and every varint value is written
 * as its shortest varint, while fixed-width values and other bodies are copied byte for byte.
 * canonical_wire runs rewrite over the whole input. rewrite reads each key from a WireCursor,
 * writes it back at once, then copies the value by its wire type. It recurses into
 * length-delimited fields that the descriptor declares as messages, and into groups, which it
 * reads with no descriptor until their end-group key. A failed read or an unbalanced group gives
 * nothing.
 */
#include "proto/canonical_wire.hpp"

#include <google/protobuf/descriptor.h>

#include "proto/wire_format.hpp"

namespace keldra::proto {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

// Seven bits per byte, low group first, with the high bit set on every byte but the last; e.g. 300
// gives 0xac 0x02.
void put_varint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

void put_key(std::string& out, std::uint32_t number, WireType type) {
    // A key is the field number shifted left three bits, or-ed with the wire type; e.g. field 2
    // with type LengthDelimited (2) gives 0x12.
    put_varint(out, (std::uint64_t{number} << 3) | static_cast<std::uint64_t>(type));
}

void put_delimited(std::string& out, std::string_view body) {
    put_varint(out, body.size());
    out += body;
}

// Rewrites fields until the cursor ends, or until the end-group key of `group` when set.
bool rewrite(const Descriptor* record, WireCursor& in, std::string& out,
             std::optional<std::uint32_t> group) {
    while (!in.at_end()) {
        auto key = in.key();
        if (!key.ok()) return false;
        put_key(out, key->number, key->wire_type);
        // The end-group key is already written; it counts only when it closes the group this call
        // was opened for, so a stray end-group at the top level fails.
        if (key->wire_type == WireType::EndGroup) return group == key->number;
        // Unknown numbers, and any field inside a group, have no descriptor, so their bodies are
        // copied without looking inside.
        const FieldDescriptor* field =
            record ? record->FindFieldByNumber(static_cast<int>(key->number)) : nullptr;
        switch (key->wire_type) {
            case WireType::Varint: {
                auto value = in.varint();
                if (!value.ok()) return false;
                put_varint(out, *value);
                break;
            }
            case WireType::SixtyFourBit:
            case WireType::ThirtyTwoBit: {
                auto value = in.take(key->wire_type == WireType::SixtyFourBit ? 8 : 4);
                if (!value.ok()) return false;
                out += *value;
                break;
            }
            case WireType::LengthDelimited: {
                auto body = in.length_delimited();
                if (!body.ok()) return false;
                // Only declared message bodies are rewritten; strings, bytes, packed arrays and
                // unknown bodies keep their bytes and get only a shortest length.
                if (field && field->type() == FieldDescriptor::TYPE_MESSAGE) {
                    WireCursor inner(*body);
                    std::string rewritten;
                    // The body goes to its own buffer first, because its new length is known only
                    // after rewriting and must come before it.
                    if (!rewrite(field->message_type(), inner, rewritten, std::nullopt)) {
                        return false;
                    }
                    put_delimited(out, rewritten);
                } else {
                    put_delimited(out, *body);
                }
                break;
            }
            case WireType::StartGroup:
                // A group is rewritten in place with no descriptor; the call returns once it meets
                // the matching end-group key.
                if (!rewrite(nullptr, in, out, key->number)) return false;
                break;
            // Already handled before the switch.
            case WireType::EndGroup:
                break;
        }
    }
    // Input that ends inside a group never met its end-group key, so it fails.
    return !group.has_value();
}

}  // namespace

std::optional<std::string> canonical_wire(const Descriptor& record, std::string_view bytes) {
    WireCursor in(bytes);
    std::string out;
    if (!rewrite(&record, in, out, std::nullopt)) return std::nullopt;
    return out;
}

}  // namespace keldra::proto
