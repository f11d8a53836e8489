#pragma once
// Markdown to HTML for the long descriptions of services.
#include <string>
#include <string_view>

namespace keldra::markdown {

// Renders CommonMark text as HTML. Never fails: every input, malformed or not, has a rendering.
std::string to_html(std::string_view markdown);

}  // namespace keldra::markdown
