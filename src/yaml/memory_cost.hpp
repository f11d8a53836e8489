#pragma once
// What each part of a document costs in memory once it is built as a JSON value, in bytes.
// The figures are those of x86-64 with glibc; the assertions below keep them at least as large
// as the sizes of the platform that compiles them (32-bit ARM's are about half), so a document
// costs the same everywhere and is never charged less than it takes.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace keldra::yaml::cost {

// One heap block beyond its size: the allocator's header and its rounding.
inline constexpr std::uint64_t kBlock = 16;
// One JSON value (its type and the word that holds a number or points to the rest).
inline constexpr std::uint64_t kValue = 16;
// A sequence's vector, a mapping's tree and a text's string, each a heap block of its own.
inline constexpr std::uint64_t kVector = 24;
inline constexpr std::uint64_t kTree = 48;
inline constexpr std::uint64_t kString = 32;
// A mapping member's tree node: its colour and three links, then the key and the value.
inline constexpr std::uint64_t kTreeLinks = 32;
// Texts up to this length live inside their string; longer ones have a heap block of their own.
inline constexpr std::uint64_t kShortText = 15;

using json = nlohmann::json;
static_assert(sizeof(json) <= kValue);
static_assert(sizeof(json::array_t) <= kVector);
static_assert(sizeof(json::object_t) <= kTree);
static_assert(sizeof(json::string_t) <= kString);
static_assert(4 * sizeof(void*) <= kTreeLinks);
// kShortText is libstdc++'s in-place capacity on every target; it cannot be asserted here, as
// clang 14 (the fuzz build) does not evaluate a std::string in a constant expression.

// The characters of a text, beyond the string that holds it.
constexpr std::uint64_t text(std::uint64_t length) {
    return length <= kShortText ? 0 : length + 1 + kBlock;
}

// A value's own blocks, beyond its slot in its parent (nothing for null, booleans and numbers).
constexpr std::uint64_t sequence() {
    return kVector + kBlock;
}
constexpr std::uint64_t mapping() {
    return kTree + kBlock;
}
constexpr std::uint64_t text_value(std::uint64_t length) {
    return kString + kBlock + text(length);
}
// Bytes (the configuration's reader keeps the text of a scalar that reads as null so): the
// vector with its subtype, and a block of their own when there are any.
inline constexpr std::uint64_t kBytes = 48;
static_assert(sizeof(json::binary_t) <= kBytes);
inline std::uint64_t scalar_value(const json& value) {
    if (value.is_string()) return text_value(value.get_ref<const json::string_t&>().size());
    if (!value.is_binary()) return 0;
    const std::uint64_t length = value.get_binary().size();
    return kBytes + kBlock + (length == 0 ? 0 : length + kBlock);
}

// A value's slot in its parent: a sequence's vector doubles as it grows, so an item may hold
// twice its room; a mapping member is a tree node of its own, with its key's text.
constexpr std::uint64_t sequence_item() {
    return 2 * kValue;
}
constexpr std::uint64_t mapping_member(std::uint64_t key_length) {
    return kTreeLinks + kString + kValue + kBlock + text(key_length);
}

}  // namespace keldra::yaml::cost
