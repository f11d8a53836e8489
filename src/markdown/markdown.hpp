#pragma once
// Markdown to HTML for the long descriptions of services.
#include <string>
#include <string_view>

namespace keldra::markdown {

// Renders CommonMark text as HTML: every input, malformed or not, has a rendering. Running out
// of memory, inside cmark as anywhere else, throws std::bad_alloc, which the command boundary
// reports.
std::string to_html(std::string_view markdown);

}  // namespace keldra::markdown
