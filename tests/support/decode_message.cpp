/*
 * Checks whether a text has the shape of a protobuf decode error that the program may show for a
 * given response type. is_decode_message strips the fixed prefix, then repeatedly peels
 * "Record.field: " pairs that take_pair resolves against the message types of the response's file.
 * Whatever is left must be one description that is_description accepts. The peeled fields must
 * then form a chain: each field lies in the message type of the next field, and the last field
 * lies in the response itself. A wrong wire type or a bad string also needs at least one pair.
 */
#include "support/decode_message.hpp"

#include <google/protobuf/descriptor.h>

#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace keldra::test_support {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

constexpr std::string_view prefix = "failed to decode Protobuf message: ";

constexpr std::array<std::string_view, 7> fixed_descriptions = {
    "invalid varint",
    "buffer underflow",
    "delimited length exceeded",
    "invalid tag value: 0",
    "invalid string value: data is not UTF-8 encoded",
    "recursion limit reached",
    "unexpected end group tag",
};

constexpr std::array<std::string_view, 6> wire_type_names = {
    "Varint", "SixtyFourBit", "LengthDelimited", "StartGroup", "EndGroup", "ThirtyTwoBit",
};

bool consume(std::string_view& text, std::string_view head) {
    if (!text.starts_with(head)) return false;
    text.remove_prefix(head.size());
    return true;
}

bool is_decimal(std::string_view text) {
    // Rejects an empty text and leading zeros, though "0" alone passes.
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool is_wire_type_name(std::string_view text) {
    for (auto name : wire_type_names) {
        if (text == name) return true;
    }
    return false;
}

bool is_description(std::string_view text) {
    for (auto fixed : fixed_descriptions) {
        if (text == fixed) return true;
    }
    if (consume(text, "invalid key value: ")) {
        // Only a key wider than 32 bits counts. More than ten digits always is, and checking the
        // length first keeps stoull from throwing out_of_range on a long run of digits. For
        // example, "4294967296" passes and "4294967295" fails.
        return is_decimal(text) &&
               (text.size() > 10 || std::stoull(std::string(text)) > 0xffffffffULL);
    }
    // Only the two values past the six names in wire_type_names are accepted.
    if (consume(text, "invalid wire type value: ")) return text == "6" || text == "7";
    if (consume(text, "invalid wire type: ")) {
        // For "invalid wire type: Varint (expected LengthDelimited)", found is "Varint", and the
        // rest " (expected LengthDelimited)" leaves "LengthDelimited" once the closing parenthesis
        // is cut.
        const auto space = text.find(' ');
        if (space == std::string_view::npos) return false;
        const auto found = text.substr(0, space);
        text.remove_prefix(space);
        if (!consume(text, " (expected ") || !text.ends_with(")")) return false;
        const auto expected = text.substr(0, text.size() - 1);
        return found != expected && is_wire_type_name(found) && is_wire_type_name(expected);
    }
    return false;
}

// Takes "Record.field: " off the front when it names a field of a record of the file.
const FieldDescriptor* take_pair(const Descriptor& response, std::string_view& text) {
    const auto dot = text.find('.');
    const auto colon = text.find(": ");
    // A first ": " that comes before the first dot means the front is not a pair. This also keeps
    // colon - dot - 1 from wrapping.
    if (dot == std::string_view::npos || colon == std::string_view::npos || colon < dot) {
        return nullptr;
    }
    const std::string record(text.substr(0, dot));
    const std::string field(text.substr(dot + 1, colon - dot - 1));
    // The record is looked up only among the message types of the response's file, by the text
    // before the first dot.
    const Descriptor* type = response.file()->FindMessageTypeByName(record);
    const FieldDescriptor* declared = type ? type->FindFieldByName(field) : nullptr;
    // Text is consumed only on a match, so an unknown pair stays in place and is judged as a
    // description.
    if (declared) text.remove_prefix(colon + 2);
    return declared;
}

}  // namespace

bool is_decode_message(const Descriptor& response, std::string_view message) {
    if (!consume(message, prefix)) return false;
    // Pairs are peeled until take_pair returns null, collecting each field in order from the
    // innermost out.
    std::vector<const FieldDescriptor*> path;
    while (const FieldDescriptor* field = take_pair(response, message)) path.push_back(field);
    if (!is_description(message)) return false;
    // Innermost first: each field lies in the record that the next pair's field holds.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        // With path = [x in B, b in A], the field b must have message type B, which is where x
        // lies.
        if (path[i + 1]->message_type() != path[i]->containing_type()) return false;
    }
    // An empty path is allowed here, for descriptions that need no field.
    if (!path.empty() && path.back()->containing_type() != &response) return false;
    // A wrong wire type or a bad text is always a fault in a declared field.
    const bool needs_path =
        message.starts_with("invalid wire type: ") || message.starts_with("invalid string value");
    // Both starts_with checks look at the description alone, since every pair has been stripped by
    // now.
    return !needs_path || !path.empty();
}

}  // namespace keldra::test_support
