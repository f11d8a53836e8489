#pragma once
// An owning handle for cmark's iterators. (Documents live in their CmarkMemory.)
#include <memory>

#include <cmark.h>

namespace keldra::markdown {

struct IterFree {
    void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
};

using IterHandle = std::unique_ptr<cmark_iter, IterFree>;

}  // namespace keldra::markdown
