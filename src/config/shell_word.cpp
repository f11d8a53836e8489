#include "config/shell_word.hpp"

#include <algorithm>

namespace keldra::config {
namespace {

// ASCII letters and digits and punctuation that no shell expands or splits on, by value rather
// than by locale; ~ is left out, as it expands at the start of a word.
bool bare_is_safe(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("/._-+,:@%=").find(c) != std::string_view::npos;
}

}  // namespace

std::string shell_word(std::string_view text) {
    if (!text.empty() && std::all_of(text.begin(), text.end(), bare_is_safe)) {
        return std::string(text);
    }
    std::string out = "'";
    for (char c : text) {
        // Nothing ends single quotes but a single quote: close them, write the quote escaped, and
        // open them again.
        out += c == '\'' ? std::string_view("'\\''") : std::string_view(&c, 1);
    }
    out += '\'';
    return out;
}

}  // namespace keldra::config
