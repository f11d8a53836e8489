#include "proto/record_writer.hpp"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "proto/field_value.hpp"
#include "proto/wire_format.hpp"

namespace keldra::proto {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Records without a map anywhere inside are libprotobuf's to write: their form is the same.
bool holds_map(const Descriptor& record, std::unordered_set<const Descriptor*>& seen) {
    if (!seen.insert(&record).second) return false;
    for (int i = 0; i < record.field_count(); ++i) {
        const FieldDescriptor& field = *record.field(i);
        if (field.is_map()) return true;
        if (field.message_type() && holds_map(*field.message_type(), seen)) return true;
    }
    return false;
}

bool holds_map(const Descriptor& record) {
    std::unordered_set<const Descriptor*> seen;
    return holds_map(record, seen);
}

UnwritableRecord unwritable(const Message& record, std::size_t size, std::size_t limit) {
    return UnwritableRecord{record.GetDescriptor()->full_name(), size, limit};
}

// Counts the bytes a record takes, so that its length can precede it. Given the limit, it also
// finds the first part that libprotobuf would refuse as too large, before anything is written;
// the lengths counted again while writing need no limit, the first count has checked them.
struct Counter {
    std::size_t limit = SIZE_MAX;
    std::size_t size = 0;
    std::optional<UnwritableRecord> failure = std::nullopt;

    void put(char) { ++size; }
    void put(std::string_view bytes) { size += bytes.size(); }
    void put_libprotobuf(const Message& record) {
        const std::size_t bytes = record.ByteSizeLong();
        if (bytes > limit && !failure) failure = unwritable(record, bytes, limit);
        size += bytes;
    }
};

// Writes what a Counter with the same limit has passed; libprotobuf may still refuse a part,
// and then the key and length already written for it must not go out without it.
struct Appender {
    std::string& out;
    const LibprotobufWriter& writer;
    std::optional<UnwritableRecord> failure = std::nullopt;

    void put(char c) { out += c; }
    void put(std::string_view bytes) { out += bytes; }
    void put_libprotobuf(const Message& record) {
        if (!writer.append(record, out) && !failure) {
            failure = unwritable(record, record.ByteSizeLong(), writer.limit);
        }
    }
};

template <class Sink>
void put_varint(Sink& sink, std::uint64_t value) {
    while (value >= 0x80) {
        sink.put(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    sink.put(static_cast<char>(value));
}

template <class Sink>
void put_key(Sink& sink, int number, WireType type) {
    put_varint(sink, (static_cast<std::uint64_t>(number) << 3) | static_cast<std::uint64_t>(type));
}

template <class Sink>
void put_little_endian(Sink& sink, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) sink.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

template <class Sink>
void put_record(Sink& sink, const Message& record);

template <class Sink>
void put_delimited_record(Sink& sink, const Message& record) {
    if (!holds_map(*record.GetDescriptor())) {
        put_varint(sink, record.ByteSizeLong());
        sink.put_libprotobuf(record);
        return;
    }
    Counter counter;
    put_record(counter, record);
    put_varint(sink, counter.size);
    put_record(sink, record);
}

WireType wire_type_of(const FieldDescriptor& field) {
    switch (field.type()) {
        case FieldDescriptor::TYPE_FIXED32:
        case FieldDescriptor::TYPE_SFIXED32:
        case FieldDescriptor::TYPE_FLOAT:
            return WireType::ThirtyTwoBit;
        case FieldDescriptor::TYPE_FIXED64:
        case FieldDescriptor::TYPE_SFIXED64:
        case FieldDescriptor::TYPE_DOUBLE:
            return WireType::SixtyFourBit;
        case FieldDescriptor::TYPE_STRING:
        case FieldDescriptor::TYPE_BYTES:
        case FieldDescriptor::TYPE_MESSAGE:
            return WireType::LengthDelimited;
        default:
            return WireType::Varint;
    }
}

// One value without its key.
template <class Sink>
void put_value(Sink& sink, const FieldValue& value) {
    switch (value.field().type()) {
        case FieldDescriptor::TYPE_STRING:
        case FieldDescriptor::TYPE_BYTES: {
            std::string scratch;
            const std::string& text = value.text(scratch);
            put_varint(sink, text.size());
            sink.put(text);
            return;
        }
        case FieldDescriptor::TYPE_MESSAGE:
            put_delimited_record(sink, value.record());
            return;
        case FieldDescriptor::TYPE_FLOAT:
            put_little_endian(sink, std::bit_cast<std::uint32_t>(value.float32()), 4);
            return;
        case FieldDescriptor::TYPE_DOUBLE:
            put_little_endian(sink, std::bit_cast<std::uint64_t>(value.float64()), 8);
            return;
        default:
            break;
    }
    const auto bits = value.integer_bits();
    switch (wire_type_of(value.field())) {
        case WireType::ThirtyTwoBit:
            put_little_endian(sink, bits, 4);
            return;
        case WireType::SixtyFourBit:
            put_little_endian(sink, bits, 8);
            return;
        default:
            put_varint(sink, bits);
    }
}

template <class Sink>
void put_keyed(Sink& sink, const FieldValue& value) {
    put_key(sink, value.field().number(), wire_type_of(value.field()));
    put_value(sink, value);
}

// An entry leaves out a key or value that equals its default.
template <class Sink>
void put_entry_fields(Sink& sink, const Message& entry) {
    const Descriptor& d = *entry.GetDescriptor();
    for (const FieldDescriptor* part : {d.map_key(), d.map_value()}) {
        const FieldValue value(entry, *part, FieldValue::kSingular);
        if (!value.is_default()) put_keyed(sink, value);
    }
}

template <class Sink>
void put_map(Sink& sink, const Message& record, const FieldDescriptor& field) {
    const int count = record.GetReflection()->FieldSize(record, &field);
    for (int i = 0; i < count; ++i) {
        const Message& entry = record.GetReflection()->GetRepeatedMessage(record, &field, i);
        Counter counter;
        put_entry_fields(counter, entry);
        put_key(sink, field.number(), WireType::LengthDelimited);
        put_varint(sink, counter.size);
        put_entry_fields(sink, entry);
    }
}

template <class Sink>
void put_packed(Sink& sink, const Message& record, const FieldDescriptor& field, int count) {
    Counter counter;
    for (int i = 0; i < count; ++i) put_value(counter, FieldValue(record, field, i));
    put_key(sink, field.number(), WireType::LengthDelimited);
    put_varint(sink, counter.size);
    for (int i = 0; i < count; ++i) put_value(sink, FieldValue(record, field, i));
}

template <class Sink>
void put_field(Sink& sink, const Message& record, const FieldDescriptor& field) {
    if (field.is_map()) return put_map(sink, record, field);
    if (!field.is_repeated())
        return put_keyed(sink, FieldValue(record, field, FieldValue::kSingular));
    const int count = record.GetReflection()->FieldSize(record, &field);
    if (field.is_packed()) return put_packed(sink, record, field, count);
    for (int i = 0; i < count; ++i) put_keyed(sink, FieldValue(record, field, i));
}

template <class Sink>
void put_record(Sink& sink, const Message& record) {
    // The fields that are set (plain ones when not default), in ascending order of number.
    std::vector<const FieldDescriptor*> fields;
    record.GetReflection()->ListFields(record, &fields);
    for (const FieldDescriptor* field : fields) put_field(sink, record, *field);
}

// The record itself when libprotobuf writes it whole, or else its fields.
template <class Sink>
void put_top_record(Sink& sink, const Message& record) {
    if (holds_map(*record.GetDescriptor())) return put_record(sink, record);
    sink.put_libprotobuf(record);
}

}  // namespace

bool append_with_libprotobuf(const Message& record, std::string& out) {
    return record.AppendToString(&out);
}

Result<std::size_t, UnwritableRecord> encoded_size(const Message& record, std::size_t limit) {
    Counter counter{.limit = limit};
    put_top_record(counter, record);
    if (counter.failure) return err(std::move(*counter.failure));
    return counter.size;
}

Result<Unit, UnwritableRecord> append_record(const Message& record, std::string& out,
                                             const LibprotobufWriter& writer) {
    KELDRA_TRY(const std::size_t size, encoded_size(record, writer.limit));
    // Sized once, to the byte: grown by doubling, a large request would need its old buffer and
    // one twice as large at once, more than the encoding itself.
    const std::size_t start = out.size();
    out.reserve(start + size);
    Appender appender{.out = out, .writer = writer};
    put_top_record(appender, record);
    if (!appender.failure) return ok();
    out.resize(start);
    return err(std::move(*appender.failure));
}

}  // namespace keldra::proto
