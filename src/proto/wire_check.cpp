/*
 * Validates response bytes against a record's descriptor before libprotobuf parses them, so that a
 * fault comes back as a message saying what it is and where. Checker walks the bytes with a single
 * WireCursor. top_level reads keys; field looks up the declared field or skips an unknown one;
 * declared_field checks the wire type and reads the value. nested and delimited descend into
 * length-delimited records, with a nesting budget that starts at kRecursionLimit. As an error
 * returns, each enclosing record adds its record and field name to the error path, and check_wire
 * returns the error's message.
 */
#include "proto/wire_check.hpp"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include "proto/wire_format.hpp"
#include "text/utf8_text.hpp"

namespace keldra::proto {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using Checked = Decoded<Unit>;

// The wire type of one unpacked value of the field's type; integers, bool, enumerations and zigzag
// types all fall to Varint.
WireType expected_wire_type(const FieldDescriptor& field) {
    switch (field.type()) {
        case FieldDescriptor::TYPE_DOUBLE:
        case FieldDescriptor::TYPE_FIXED64:
        case FieldDescriptor::TYPE_SFIXED64:
            return WireType::SixtyFourBit;
        case FieldDescriptor::TYPE_FLOAT:
        case FieldDescriptor::TYPE_FIXED32:
        case FieldDescriptor::TYPE_SFIXED32:
            return WireType::ThirtyTwoBit;
        case FieldDescriptor::TYPE_STRING:
        case FieldDescriptor::TYPE_BYTES:
        case FieldDescriptor::TYPE_MESSAGE:
            return WireType::LengthDelimited;
        case FieldDescriptor::TYPE_GROUP:
            return WireType::StartGroup;
        default:
            return WireType::Varint;
    }
}

// The name a field goes by in an error path: a oneof member answers for its oneof.
const std::string& path_name(const FieldDescriptor& field) {
    // real_containing_oneof leaves out the synthetic oneof of a proto3 optional field, so such a
    // field keeps its own name.
    const auto* oneof = field.real_containing_oneof();
    return oneof != nullptr ? oneof->name() : field.name();
}

// `budget` counts the nesting levels still allowed: a nested record or a skipped field needs
// at least one left.
class Checker {
  public:
    explicit Checker(std::string_view bytes) : cursor_(bytes) {}

    Checked top_level(const Descriptor& record) {
        while (!cursor_.at_end()) {
            KELDRA_TRY(const Key key, cursor_.key());
            KELDRA_TRY_VOID(field(record, key, kRecursionLimit));
        }
        return ok();
    }

  private:
    Checked field(const Descriptor& record, Key key, int budget) {
        const FieldDescriptor* declared = record.FindFieldByNumber(static_cast<int>(key.number));
        // Unknown numbers are passed over by the cursor, under the same budget, so nesting within
        // them is bounded as well.
        if (declared == nullptr) return skip(key, budget);
        auto checked = declared_field(*declared, key.wire_type, budget);
        // Map entries are not records of their own to a reader: their faults belong to the map.
        if (!checked.ok() && !record.options().map_entry()) {
            checked.error().path.emplace_back(record.name(), path_name(*declared));
        }
        return checked;
    }

    Checked declared_field(const FieldDescriptor& field, WireType wire_type, int budget) {
        const WireType expected = expected_wire_type(field);
        // A packable field may arrive packed: one length, then values of the element's own wire
        // type back to back; scalars do not nest, so the budget goes unused.
        if (field.is_packable() && wire_type == WireType::LengthDelimited) {
            return delimited(budget, [&](int) { return scalar(expected); });
        }
        if (wire_type != expected) {
            return decode_error("invalid wire type: " + std::string(wire_type_name(wire_type)) +
                                " (expected " + std::string(wire_type_name(expected)) + ")");
        }
        switch (field.type()) {
            case FieldDescriptor::TYPE_STRING: {
                KELDRA_TRY(const auto text, cursor_.length_delimited());
                // Only string fields must be UTF-8; bytes reach scalar, where only their length is
                // read.
                if (!is_valid_utf8(text)) {
                    return decode_error("invalid string value: data is not UTF-8 encoded");
                }
                return ok();
            }
            case FieldDescriptor::TYPE_MESSAGE:
                return nested(*field.message_type(), budget);
            case FieldDescriptor::TYPE_GROUP:
                // Group fields are passed over by the cursor as a whole, not checked field by
                // field.
                return skip(Key{static_cast<std::uint32_t>(field.number()), wire_type}, budget);
            default:
                return scalar(expected);
        }
    }

    Checked scalar(WireType type) {
        switch (type) {
            case WireType::Varint:
                return discard(cursor_.varint());
            case WireType::SixtyFourBit:
                return discard(cursor_.take(8));
            case WireType::ThirtyTwoBit:
                return discard(cursor_.take(4));
            default:
                return discard(cursor_.length_delimited());
        }
    }

    Checked nested(const Descriptor& record, int budget) {
        // Each nested record spends one level, and at zero the bytes are refused instead of
        // descending further.
        if (budget == 0) return decode_error("recursion limit reached");
        return delimited(budget - 1, [&](int inner_budget) -> Checked {
            KELDRA_TRY(const Key key, cursor_.key());
            return field(record, key, inner_budget);
        });
    }

    // A length, then items until the cursor has consumed exactly that many bytes.
    template <class ReadItem>
    Checked delimited(int budget, ReadItem read_item) {
        KELDRA_TRY(const std::uint64_t length, cursor_.varint());
        // The length is compared while still 64 bits wide, so a huge length cannot wrap when cast.
        if (length > cursor_.remaining()) return decode_error("buffer underflow");
        // limit is the remaining count at which the body ends; e.g. 10 bytes left and a length of
        // 4 give 6.
        const std::size_t limit = cursor_.remaining() - static_cast<std::size_t>(length);
        while (cursor_.remaining() > limit) KELDRA_TRY_VOID(read_item(budget));
        // An item that reads past the end of the body leaves fewer bytes than limit, which gives
        // this error.
        if (cursor_.remaining() != limit) return decode_error("delimited length exceeded");
        return ok();
    }

    Checked skip(Key key, int budget) { return cursor_.skip(key, budget); }

    template <class T>
    static Checked discard(const Decoded<T>& read) {
        // Only the read's error is passed on; the value itself is dropped.
        if (!read.ok()) return err(read.error());
        return ok();
    }

    WireCursor cursor_;
};

}  // namespace

std::optional<std::string> check_wire(const Descriptor& record, std::string_view bytes) {
    auto checked = Checker(bytes).top_level(record);
    if (checked.ok()) return std::nullopt;
    return checked.error().message();
}

}  // namespace keldra::proto
