#pragma once
// Inside the markdown layer: rendering with memory the caller owns, so that a test can hand cmark
// an allocator that fails and then see that everything cmark got is freed. Commands use to_html
// (markdown.hpp).
#include <string>
#include <string_view>

#include "markdown/cmark_memory.hpp"

namespace keldra::markdown {

// to_html, with cmark's memory taken from `memory`, which holds the parsed tree until it is
// destroyed.
std::string render_html(CmarkMemory& memory, std::string_view markdown);

}  // namespace keldra::markdown
