#pragma once
// The readable text under a node, for heading ids and image alt texts.
#include <string>

#include <cmark.h>

#include "markdown/cmark_memory.hpp"

namespace keldra::markdown {

// Concatenates the text and inline code below `node`; line breaks count as one space and markup
// (inline HTML included) adds nothing. `memory` is the node's.
std::string plain_text(CmarkMemory& memory, cmark_node* node);

}  // namespace keldra::markdown
