#include "markdown/heading_ids.hpp"

namespace keldra::markdown {
namespace {

// A heading with no letters or digits (say "?!") still needs a usable id.
constexpr std::string_view kFallbackSlug = "section";

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string slug(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                   byte >= 0x80) {
            out += c;
        } else if (is_space(c)) {
            out += '-';
        }
    }
    return out;
}

std::string HeadingIds::next(std::string_view heading_text) {
    std::string base = slug(heading_text);
    if (base.empty()) base = kFallbackSlug;
    if (used_.insert(base).second) return base;
    // Suffixes below the remembered one are all taken: ids are never given back.
    unsigned& suffix = next_suffix_.try_emplace(base, 1).first->second;
    std::string id;
    do {
        id = base + "-" + std::to_string(suffix++);
    } while (!used_.insert(id).second);
    return id;
}

}  // namespace keldra::markdown
