/*
 * Implements the wire-format reader. WireCursor reads varints, keys and length-delimited pieces
 * from a position that only moves forward, and each read returns a Decoded result whose error has
 * a description and an empty path. skip passes over a value by its wire type and hands groups to
 * skip_group, and the two recurse into each other for nested groups. DecodeError::message puts the
 * path pairs ahead of the description.
 */
#include "proto/wire_format.hpp"

namespace keldra::proto {
namespace {

// Keeps only whether a read succeeded, so every skip branch returns the same Decoded<Unit> type.
template <class T>
Decoded<Unit> discard(const Decoded<T>& read) {
    if (!read.ok()) return err(read.error());
    return ok();
}

}  // namespace

std::string_view wire_type_name(WireType type) {
    switch (type) {
        case WireType::Varint:
            return "Varint";
        case WireType::SixtyFourBit:
            return "SixtyFourBit";
        case WireType::LengthDelimited:
            return "LengthDelimited";
        case WireType::StartGroup:
            return "StartGroup";
        case WireType::EndGroup:
            return "EndGroup";
        case WireType::ThirtyTwoBit:
            return "ThirtyTwoBit";
    }
    return "Unknown";
}

std::string DecodeError::message() const {
    std::string text = "failed to decode Protobuf message: ";
    for (const auto& [record, field] : path) text += record + "." + field + ": ";
    return text + description;
}

Decoded<std::uint64_t> WireCursor::varint() {
    std::uint64_t value = 0;
    // Reads at most ten bytes of seven value bits each, low group first. For example, 0xAC 0x02
    // gives 0x2C | 2<<7 = 300. Running out of bytes, or ten bytes that all have the high bit set,
    // reaches the error below.
    for (int i = 0; i < 10 && pos_ < bytes_.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes_[pos_++]);
        value |= std::uint64_t{byte & 0x7fu} << (7 * i);
        if (byte < 0x80) {
            // The tenth byte carries only bit 63; anything more overflows 64 bits.
            if (i == 9 && byte > 1) return decode_error("invalid varint");
            return value;
        }
    }
    return decode_error("invalid varint");
}

Decoded<Key> WireCursor::key() {
    KELDRA_TRY(const std::uint64_t raw, varint());
    // The low three bits hold the wire type and the rest hold the field number, so raw 0x0A reads
    // as field 1, LengthDelimited.
    if (raw > 0xffffffffu) return decode_error("invalid key value: " + std::to_string(raw));
    const auto type = raw & 7u;
    if (type > 5) return decode_error("invalid wire type value: " + std::to_string(type));
    const auto number = static_cast<std::uint32_t>(raw >> 3);
    if (number == 0) return decode_error("invalid tag value: 0");
    return Key{number, static_cast<WireType>(type)};
}

Decoded<std::string_view> WireCursor::take(std::uint64_t n) {
    // The check comes before the cast, so a length beyond size_t's range fails here and does not
    // wrap.
    if (n > remaining()) return decode_error("buffer underflow");
    const auto piece = bytes_.substr(pos_, static_cast<std::size_t>(n));
    pos_ += piece.size();
    return piece;
}

Decoded<std::string_view> WireCursor::length_delimited() {
    KELDRA_TRY(const std::uint64_t length, varint());
    return take(length);
}

Decoded<Unit> WireCursor::skip(Key key, int budget) {
    // This is checked before the wire type, so with no budget left even a varint is refused.
    if (budget == 0) return decode_error("recursion limit reached");
    switch (key.wire_type) {
        case WireType::Varint:
            return discard(varint());
        case WireType::SixtyFourBit:
            return discard(take(8));
        case WireType::ThirtyTwoBit:
            return discard(take(4));
        case WireType::LengthDelimited:
            return discard(length_delimited());
        case WireType::StartGroup:
            return skip_group(key.number, budget - 1);
        case WireType::EndGroup:
            // An end-group key where a value should be has no group to close, so it falls through
            // to the error below.
            break;
    }
    return decode_error("unexpected end group tag");
}

Decoded<Unit> WireCursor::skip_group(std::uint32_t number, int budget) {
    for (;;) {
        KELDRA_TRY(const Key key, this->key());
        if (key.wire_type == WireType::EndGroup) {
            // If the bytes run out before the end-group key, key() fails with "invalid varint".
            if (key.number != number) return decode_error("unexpected end group tag");
            return ok();
        }
        KELDRA_TRY_VOID(skip(key, budget));
    }
}

}  // namespace keldra::proto
