/*
 * Collects the readable text under a node by walking its subtree with cmark's iterator: on each
 * enter event, text and inline-code literals are appended, and each soft or hard break adds one
 * space.
 */
#include "markdown/plain_text.hpp"

#include "markdown/cmark_handle.hpp"

namespace keldra::markdown {

std::string plain_text(CmarkMemory& memory, cmark_node* node) {
    std::string out;
    // Only creating the iterator allocates, so only it runs inside memory.run; a failure throws
    // std::bad_alloc before the handle exists, and the handle frees the iterator on every later
    // way out.
    IterHandle iter(memory.run([node] { return cmark_iter_new(node); }));
    if (!iter) return out;
    for (auto ev = cmark_iter_next(iter.get()); ev != CMARK_EVENT_DONE;
         ev = cmark_iter_next(iter.get())) {
        if (ev != CMARK_EVENT_ENTER) continue;
        cmark_node* cur = cmark_iter_get_node(iter.get());
        switch (cmark_node_get_type(cur)) {
            case CMARK_NODE_TEXT:
            case CMARK_NODE_CODE:
                if (const char* literal = cmark_node_get_literal(cur)) out += literal;
                break;
            case CMARK_NODE_SOFTBREAK:
            case CMARK_NODE_LINEBREAK:
                out += ' ';
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace keldra::markdown
