/*
 * Scores how alike two words are with the Jaro-Winkler measure over code points, and picks the
 * closest candidate for a "did you mean" hint. jaro_winkler turns both texts into code points,
 * takes the Jaro score from jaro, and raises it by up to four shared leading code points.
 */
#include "cli/similarity.hpp"

#include <algorithm>
#include <cstddef>

#include "text/utf8.hpp"
#include "text/utf8_text.hpp"

namespace keldra::cli {
namespace {

// Code points of valid UTF-8; anything else is compared byte by byte, which is good enough
// for a hint.
std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> out;
    // One invalid sequence makes the whole word fall back to bytes, so each byte then counts as
    // one unit.
    if (!is_valid_utf8(text)) {
        for (unsigned char c : text) out.push_back(c);
        return out;
    }
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = next_utf8_char(text, i);
        out.push_back(c.code_point);
        i += c.length;
    }
    return out;
}

double jaro(const std::vector<char32_t>& a, const std::vector<char32_t>& b) {
    if (a.empty() && b.empty()) return 1.0;
    if (a.empty() || b.empty()) return 0.0;
    // Matching window: for lengths 4 and 5, 5 / 2 - 1 gives 1, so a[i] may pair with b[i-1]
    // through b[i+1]; it is clamped at 0 for very short words.
    const std::ptrdiff_t range =
        std::max<std::ptrdiff_t>(0, std::ptrdiff_t(std::max(a.size(), b.size()) / 2) - 1);
    std::vector<bool> a_matched(a.size()), b_matched(b.size());
    std::size_t matches = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::size_t lo = std::size_t(std::max<std::ptrdiff_t>(0, std::ptrdiff_t(i) - range));
        const std::size_t hi = std::min(b.size(), i + std::size_t(range) + 1);
        for (std::size_t j = lo; j < hi; ++j) {
            if (!b_matched[j] && a[i] == b[j]) {
                a_matched[i] = b_matched[j] = true;
                ++matches;
                break;
            }
        }
    }
    if (matches == 0) return 0.0;
    std::size_t half_transpositions = 0;
    // Walks the matched letters of both words in order; each mismatched pair is half a
    // transposition, and the integer division below rounds an odd count down.
    for (std::size_t i = 0, j = 0; i < a.size(); ++i) {
        if (!a_matched[i]) continue;
        while (!b_matched[j]) ++j;
        if (a[i] != b[j]) ++half_transpositions;
        ++j;
    }
    const double m = double(matches);
    const double t = double(half_transpositions / 2);
    return (m / double(a.size()) + m / double(b.size()) + (m - t) / m) / 3.0;
}

}  // namespace

double jaro_winkler(std::string_view a, std::string_view b) {
    const auto ca = code_points(a), cb = code_points(b);
    const double j = jaro(ca, cb);
    std::size_t prefix = 0;
    while (prefix < 4 && prefix < ca.size() && prefix < cb.size() && ca[prefix] == cb[prefix]) {
        ++prefix;
    }
    // Worked: "logn" against "login" matches all 4 letters in order, so Jaro is (4/4 + 4/5 + 4/4)
    // / 3 ≈ 0.933; three shared leading letters give 0.933 + 0.3 × 0.067 ≈ 0.953.
    return j + 0.1 * double(prefix) * (1.0 - j);
}

std::optional<std::string> did_you_mean(std::string_view word,
                                        const std::vector<std::string>& candidates) {
    std::optional<std::string> best;
    // The comparison is strict: a score of exactly 0.8 gives no hint, and a later tie does not
    // replace the earlier candidate.
    double best_score = 0.8;
    for (const auto& candidate : candidates) {
        const double score = jaro_winkler(word, candidate);
        if (score > best_score) {
            best_score = score;
            best = candidate;
        }
    }
    return best;
}

}  // namespace keldra::cli
