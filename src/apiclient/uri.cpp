#include "apiclient/uri.hpp"

#include <array>
#include <charconv>
#include <cstddef>

namespace keldra::grpc {
namespace {

// Longest text parse_uri accepts; longer input is refused with TooLong before any scanning.
constexpr std::size_t kMaxLength = 65534;
// The colon ending a scheme may stand at index 64 at most, so a 64-character scheme passes and a
// 65-character one fails with SchemeTooLong.
constexpr std::size_t kMaxSchemeLength = 64;
// Colons allowed in the authority before it is refused; ']' and '@' reset the count, so this
// bounds the colons inside brackets or inside user information.
constexpr int kMaxColons = 8;

// Every refusal is built here, so each carries both a kind string and a readable description.
InvalidUriError fault(const char* kind, const char* description) {
    return InvalidUriError{kind, description};
}
InvalidUriError invalid_char() {
    return fault("InvalidUriChar", "invalid uri character");
}
InvalidUriError invalid_authority() {
    return fault("InvalidAuthority", "invalid authority");
}
InvalidUriError invalid_format() {
    return fault("InvalidFormat", "invalid format");
}

// A locale-free ASCII test: bytes above 0x7f are never letters or digits here.
bool ascii_alnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool scheme_char(unsigned char c) {
    return ascii_alnum(c) || c == '+' || c == '-' || c == '.';
}

// Characters that may stand in an authority unescaped (besides the delimiters handled apart).
bool authority_char(unsigned char c) {
    if (ascii_alnum(c)) return true;
    switch (c) {
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case '-':
        case '.':
        case ';':
        case '=':
        case '_':
        case '~':
            return true;
        default:
            return false;
    }
}

// Bytes a path or query may hold as they are; '"', '{' and '}' pass because real clients send
// them unescaped.
bool path_char(unsigned char c, bool in_query) {
    if (c < 0x21 || c > 0x7e) return false;
    if (c == '<' || c == '>') return false;
    // A backtick is refused in the path but allowed once the query has begun.
    if (c == '`') return in_query;
    return true;
}

// Folds only ASCII letters; every other byte must match exactly, so "HTTPS" equals "https".
bool equals_ignore_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Length of a leading "scheme://", 0 when there is none.
Result<std::size_t, InvalidUriError> scheme_length(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == ':') {
            // A colon not followed by "//", or one at the very start, means there is no scheme:
            // "localhost:50051" gives 0, and so does ":x". substr clamps, so a colon at the end
            // also gives 0.
            if (s.substr(i + 1, 2) != "//" || i == 0) return std::size_t{0};
            if (i > kMaxSchemeLength) return err(fault("SchemeTooLong", "scheme too long"));
            return i;
        }
        // A non-scheme byte before any colon also means no scheme; "[::1]:443" stops at '['.
        if (!scheme_char(c)) return std::size_t{0};
    }
    return std::size_t{0};
}

// The authority's end: the first '/', '?' or '#', or the end of the text.
Result<std::size_t, InvalidUriError> authority_end(std::string_view s) {
    // The scan stops at the first delimiter and tracks the colon count, one bracket pair, a '%'
    // not yet settled and the last '@'.
    int colons = 0;
    bool open_bracket = false, close_bracket = false, percent = false;
    std::optional<std::size_t> at_sign;
    std::size_t end = s.size();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '/' || c == '?' || c == '#') {
            end = i;
            break;
        }
        if (c == ':') {
            if (colons >= kMaxColons) return err(invalid_authority());
            ++colons;
        } else if (c == '[') {
            // '[' may appear only once, and not after a '%'.
            if (percent || open_bracket) return err(invalid_authority());
            open_bracket = true;
        } else if (c == ']') {
            if (!open_bracket || close_bracket) return err(invalid_authority());
            close_bracket = true;
            // After ']' only a port colon may follow, so the count starts over, and a '%' inside
            // the brackets counts as settled.
            colons = 0;
            percent = false;
        } else if (c == '@') {
            at_sign = i;
            // Colons and '%' in user information do not count against the host part.
            colons = 0;
            percent = false;
        } else if (c == '%') {
            percent = true;
        } else if (!authority_char(c)) {
            return err(invalid_char());
        }
    }
    // Refuses an unclosed bracket, more than one colon outside brackets (as in "a:1:2"), and a '%'
    // that no later ']' or '@' settled.
    if (open_bracket != close_bracket || colons > 1 || percent) return err(invalid_authority());
    // An authority ending in '@' has user information but no host.
    if (end > 0 && at_sign == end - 1) return err(invalid_authority());
    return end;
}

Result<std::optional<std::uint16_t>, InvalidUriError> parse_port(std::string_view digits) {
    // An empty port text, as in "host" or "host:", gives no port rather than an error.
    if (digits.empty()) return std::optional<std::uint16_t>{};
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars refuses a sign and overflow, trailing bytes leave ptr short of the end, and
    // "70000" parses but is above 65535.
    if (ec != std::errc{} || ptr != digits.data() + digits.size() || value > 65535) {
        return err(fault("InvalidPort", "invalid port"));
    }
    return std::optional<std::uint16_t>{static_cast<std::uint16_t>(value)};
}

// Splits "user@host:port" into the parts an endpoint needs.
Result<Uri, InvalidUriError> split_authority(std::string_view authority) {
    // Everything through the last '@' is dropped, so user information reaches neither authority
    // nor host.
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }
    Uri uri;
    uri.authority = authority;
    std::string_view host = authority;
    std::string_view port;
    // A leading '[' has its ']' later, as authority_end checked: "[::1]:8443" gives host "::1" and
    // port text "8443", and anything but ':' right after ']' is refused.
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        std::string_view rest = host.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return err(invalid_authority());
        if (!rest.empty()) port = rest.substr(1);
        host = host.substr(1, close - 1);
    } else if (auto colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    uri.host = host;
    KELDRA_TRY(uri.port, parse_port(port));
    return uri;
}

Result<std::string, InvalidUriError> parse_path(std::string_view s) {
    bool in_query = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // A fragment is dropped without being checked; only the bytes before '#' are validated and
        // kept.
        if (c == '#') return std::string(s.substr(0, i));
        // The '?' is itself a valid byte, and from here on backticks pass too.
        if (c == '?') in_query = true;
        if (!path_char(c, in_query)) return err(invalid_char());
    }
    return std::string(s);
}

}  // namespace

bool Uri::is_https() const {
    // An absent scheme is never https.
    return scheme && equals_ignore_case(*scheme, "https");
}

Result<Uri, InvalidUriError> parse_uri(std::string_view text) {
    if (text.empty()) return err(fault("Empty", "empty string"));
    if (text.size() > kMaxLength) return err(fault("TooLong", "uri too long"));
    if (text.front() == '/' || text == "*") {
        // A path alone names no endpoint.
        return err(fault("AuthorityMissing", "authority missing"));
    }
    KELDRA_TRY(std::size_t scheme_len, scheme_length(text));
    std::optional<std::string> scheme;
    if (scheme_len > 0) {
        scheme = std::string(text.substr(0, scheme_len));
        // The scheme and "://" are dropped so the later stages see the authority first.
        text.remove_prefix(scheme_len + 3);
    }
    KELDRA_TRY(std::size_t end, authority_end(text));
    // A text without a scheme must be an authority alone; "localhost:50051/v1" is refused as
    // InvalidFormat.
    if (!scheme && end != text.size()) return err(invalid_format());
    if (scheme && end == 0) return err(invalid_format());
    KELDRA_TRY(Uri uri, split_authority(text.substr(0, end)));
    // The scheme is kept as written; is_https compares it without regard to case.
    uri.scheme = std::move(scheme);
    KELDRA_TRY(uri.path_and_query, parse_path(text.substr(end)));
    return uri;
}

}  // namespace keldra::grpc
