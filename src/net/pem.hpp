#pragma once
// Reading certificates out of PEM text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keldra::net {

// The DER bytes of every "CERTIFICATE" section, in order; other sections are passed over, as
// is text outside any section. Nothing when the text is not well-formed PEM: a section that
// is never closed, closed under another label, or whose base64 does not decode.
std::optional<std::vector<std::string>> pem_certificates(std::string_view text);

}  // namespace keldra::net
