#pragma once
// The escapes of the HTML writer, one per kind of content.
#include <string>
#include <string_view>

namespace keldra::markdown {

// Prose (text, alt texts, titles): & < > " escaped, and the apostrophe typeset as a right
// single quotation mark.
void append_text(std::string& out, std::string_view text);

// Code and plain attribute values: & < > " escaped, the apostrophe kept as written so that code
// reads the same once rendered.
void append_code(std::string& out, std::string_view code);

// A URL in a double-quoted attribute: bytes outside the URL-safe set are percent-encoded and the
// ampersand becomes "&amp;"; existing %XX escapes are kept.
void append_href(std::string& out, std::string_view url);

}  // namespace keldra::markdown
