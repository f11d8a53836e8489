/*
 * Pulls the DER bytes of certificate sections out of PEM text. The text is scanned line by line,
 * and base64 lines are collected between a BEGIN marker and the END marker with the same label.
 * Each section is decoded when it closes, and only "CERTIFICATE" sections are kept.
 */
#include "net/pem.hpp"

#include "codec/base64.hpp"

namespace keldra::net {
namespace {

constexpr std::string_view kBegin = "-----BEGIN ";
constexpr std::string_view kEnd = "-----END ";
constexpr std::string_view kDashes = "-----";

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The label of a "-----BEGIN X-----" or "-----END X-----" line, if the line is one.
std::optional<std::string_view> marker(std::string_view line, std::string_view opening) {
    if (!line.starts_with(opening) || !line.ends_with(kDashes)) return std::nullopt;
    // Ensures the length arithmetic below cannot wrap on a line too short to hold both markers.
    if (line.size() < opening.size() + kDashes.size()) return std::nullopt;
    return line.substr(opening.size(), line.size() - opening.size() - kDashes.size());
}

}  // namespace

std::optional<std::vector<std::string>> pem_certificates(std::string_view text) {
    std::vector<std::string> certificates;
    bool in_section = false;
    std::string_view label;  // of the open section
    std::string base64;
    while (!text.empty()) {
        const auto eol = text.find('\n');
        // With no newline left, substr takes the rest as the last line; trimming also drops the
        // '\r' of CRLF endings.
        const std::string_view line = trim(text.substr(0, eol));
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!in_section) {
            if (auto begin = marker(line, kBegin)) {
                in_section = true;
                label = *begin;
                base64.clear();
            }
            continue;
        }
        if (auto end = marker(line, kEnd)) {
            if (*end != label) return std::nullopt;
            auto der = codec::base64_decode(base64);
            if (!der) return std::nullopt;
            // Other labels are still decoded, so bad base64 in any section fails the whole text.
            if (label == "CERTIFICATE") certificates.push_back(std::move(*der));
            in_section = false;
            continue;
        }
        // A BEGIN inside an open section is treated as malformed rather than nested.
        if (marker(line, kBegin)) return std::nullopt;
        base64 += line;
    }
    if (in_section) return std::nullopt;
    return certificates;
}

}  // namespace keldra::net
