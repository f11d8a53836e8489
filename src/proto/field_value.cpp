/*
 * FieldValue reads one value of one field through libprotobuf reflection, choosing the singular or
 * the repeated getter by index_. Its accessors give the value in the form the encoding needs: text
 * through a caller's scratch string, nested records, floats, and integer_bits, which folds every
 * integer-like type into the 64 bits the wire carries. is_default compares against the type's
 * default by way of those same accessors. A FieldValue holds references only, so the record must
 * outlive it.
 */
#include "proto/field_value.hpp"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

namespace keldra::proto {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

FieldValue::FieldValue(const Message& record, const FieldDescriptor& field, int index)
    : record_(record), field_(field), reflection_(*record.GetReflection()), index_(index) {}

// Picks Get<Kind> for a singular field or GetRepeated<Kind> at index_ for an element; undefined
// again after integer_bits.
#define KELDRA_FIELD_GET(Kind)                                     \
    (index_ == kSingular ? reflection_.Get##Kind(record_, &field_) \
                         : reflection_.GetRepeated##Kind(record_, &field_, index_))

const std::string& FieldValue::text(std::string& scratch) const {
    // The returned reference may point into scratch rather than the record, so scratch must live
    // as long as the reference is used.
    return index_ == kSingular
               ? reflection_.GetStringReference(record_, &field_, &scratch)
               : reflection_.GetRepeatedStringReference(record_, &field_, index_, &scratch);
}

const Message& FieldValue::record() const {
    return KELDRA_FIELD_GET(Message);
}

float FieldValue::float32() const {
    return KELDRA_FIELD_GET(Float);
}

double FieldValue::float64() const {
    return KELDRA_FIELD_GET(Double);
}

std::uint64_t FieldValue::integer_bits() const {
    switch (field_.type()) {
        case FieldDescriptor::TYPE_BOOL:
            return KELDRA_FIELD_GET(Bool) ? 1 : 0;
        case FieldDescriptor::TYPE_ENUM:
            // Enumeration numbers are sign-extended like int32, so -1 becomes all 64 bits set,
            // which is the ten-byte varint form of a negative value.
            return static_cast<std::uint64_t>(std::int64_t{KELDRA_FIELD_GET(EnumValue)});
        case FieldDescriptor::TYPE_INT32:
        case FieldDescriptor::TYPE_SFIXED32:
            return static_cast<std::uint64_t>(std::int64_t{KELDRA_FIELD_GET(Int32)});
        case FieldDescriptor::TYPE_SINT32: {
            // Zigzag in 32 bits: -1 gives (0xfffffffe) ^ 0xffffffff = 1, and 1 gives 2, so small
            // magnitudes of either sign stay short.
            const auto v = static_cast<std::uint32_t>(KELDRA_FIELD_GET(Int32));
            return (v << 1) ^ (0u - (v >> 31));
        }
        case FieldDescriptor::TYPE_INT64:
        case FieldDescriptor::TYPE_SFIXED64:
            return static_cast<std::uint64_t>(KELDRA_FIELD_GET(Int64));
        case FieldDescriptor::TYPE_SINT64: {
            const auto v = static_cast<std::uint64_t>(KELDRA_FIELD_GET(Int64));
            // The same zigzag in 64 bits; the mask is the sign bit spread over all 64 bits.
            return (v << 1) ^ (0u - (v >> 63));
        }
        case FieldDescriptor::TYPE_UINT32:
        case FieldDescriptor::TYPE_FIXED32:
            return KELDRA_FIELD_GET(UInt32);
        case FieldDescriptor::TYPE_UINT64:
        case FieldDescriptor::TYPE_FIXED64:
            return KELDRA_FIELD_GET(UInt64);
        // Strings, bytes, records and floats are not integer-like and give 0.
        default:
            return 0;
    }
}

#undef KELDRA_FIELD_GET

bool FieldValue::is_default() const {
    switch (field_.type()) {
        case FieldDescriptor::TYPE_STRING:
        case FieldDescriptor::TYPE_BYTES: {
            std::string scratch;
            // scratch is local, which is enough because the text is only tested for emptiness
            // inside this scope.
            return text(scratch).empty();
        }
        case FieldDescriptor::TYPE_MESSAGE:
        case FieldDescriptor::TYPE_GROUP:
            // A record value counts as present whenever it is set, even when all its own fields
            // are default.
            return false;
        case FieldDescriptor::TYPE_FLOAT:
            // -0.0 == 0 holds, so a negative zero counts as default.
            return float32() == 0;
        case FieldDescriptor::TYPE_DOUBLE:
            return float64() == 0;
        default:
            return integer_bits() == 0;
    }
}

}  // namespace keldra::proto
