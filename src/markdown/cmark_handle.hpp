#pragma once
// Owning handles for cmark's heap objects.
#include <memory>

#include <cmark.h>

namespace keldra::markdown {

struct NodeFree {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct IterFree {
    void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
};

using NodeHandle = std::unique_ptr<cmark_node, NodeFree>;
using IterHandle = std::unique_ptr<cmark_iter, IterFree>;

}  // namespace keldra::markdown
