#pragma once
// Quoting in the structure-dump style of our diagnostics.
#include <string>
#include <string_view>

namespace keldra {

// Text in double quotes; quote, backslash and control characters escaped by a backslash, and each
// byte sequence that is not UTF-8 written as U+FFFD, so that no raw byte reaches the terminal.
std::string debug_quote(std::string_view text);
// Bytes as b"..." with \xNN for anything but printable ASCII.
std::string debug_bytes(std::string_view bytes);

// Text from outside (a file name, a path, an id the server sent) as it may be printed on a line
// of its own: each control character (C0, DEL, C1) escaped as debug_quote escapes it, so that it
// can neither start a line of its own nor drive the terminal, and what is not UTF-8 written as
// U+FFFD, as debug_quote writes it; everything else unchanged.
std::string escape_controls(std::string_view text);

}  // namespace keldra
