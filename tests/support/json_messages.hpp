/*
 * Tells whether a text exactly matches one of the JSON reader's fixed error messages, or belongs
 * to its one family of "invalid type" messages.
 */
#pragma once
// Whether a text is one of the JSON reader's messages.
#include <array>
#include <string_view>

namespace keldra::test_support {

// The match is exact and case-sensitive; a message with extra text before or after fails.
inline bool is_json_message(std::string_view message) {
    static constexpr std::array<std::string_view, 20> fixed = {
        "EOF while parsing a value",
        "EOF while parsing a string",
        "EOF while parsing an object",
        "EOF while parsing a list",
        "expected value",
        "expected ident",
        "expected `,` or `}`",
        "expected `,` or `]`",
        "expected `:`",
        "key must be a string",
        "trailing comma",
        "trailing characters",
        "invalid number",
        "number out of range",
        "invalid escape",
        "unexpected end of hex escape",
        "invalid unicode code point",
        "lone leading surrogate in hex escape",
        "control character (\\u0000-\\u001F) found while parsing a string",
        "recursion limit exceeded",
    };
    for (auto text : fixed) {
        if (message == text) return true;
    }
    // This family's middle part varies, so only its two ends are checked.
    return message.starts_with("invalid type: ") && message.ends_with(", expected a map");
}

}  // namespace keldra::test_support
