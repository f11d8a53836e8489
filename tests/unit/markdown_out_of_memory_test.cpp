// cmark running out of memory: each of its allocations fails in turn, and each time rendering
// ends in std::bad_alloc, nothing more is asked of the allocator, and every block cmark got is
// freed. (cmark itself would abort the process; a leak or a block freed twice shows under
// the sanitizers.)
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "markdown/cmark_memory.hpp"
#include "markdown/markdown.hpp"
#include "markdown/render_html.hpp"

namespace keldra::markdown {
namespace {

// What the backing allocator does while a case watches it. cmark's allocator takes no context,
// so the test's lives here.
struct BackingWatch {
    long allowed = -1;  // allocations that succeed before one fails; -1: none fails
    long made = 0;
    long after_failure = 0;  // attempts once one has failed
    long live = 0;           // blocks handed out and not yet freed
};
BackingWatch watch;

// False when this allocation is the one that fails.
bool admit() {
    if (watch.allowed >= 0 && watch.made > watch.allowed) {
        ++watch.after_failure;
        return false;
    }
    return watch.made++ != watch.allowed;
}

void* watched_calloc(std::size_t count, std::size_t size) {
    if (!admit()) return nullptr;
    void* block = std::calloc(count, size);
    if (block != nullptr) ++watch.live;
    return block;
}

void* watched_realloc(void* block, std::size_t size) {
    if (!admit()) return nullptr;
    void* moved = std::realloc(block, size);
    if (moved != nullptr && block == nullptr) ++watch.live;
    return moved;
}

void watched_free(void* block) {
    if (block != nullptr) --watch.live;
    std::free(block);
}

constexpr cmark_mem kWatched{watched_calloc, watched_realloc, watched_free};

// Renders `markdown` with the allocation after `allowed` failing; the watch as it ended, with
// every block of the memory freed.
BackingWatch render(const std::string& markdown, long allowed, std::string& html, bool& threw) {
    watch = BackingWatch{allowed, 0, 0, 0};
    threw = false;
    {
        CmarkMemory memory(kWatched);
        try {
            html = render_html(memory, markdown);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
    }
    return watch;
}

struct Case {
    const char* name;
    std::string markdown;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

// Blocks, inlines, references, headings and images (whose plain text takes an iterator of its
// own), entities, and inputs that grow cmark's buffers by reallocation.
std::string varied() {
    return "# Title *one*\n\nSome *emph*, **strong**, `code`, <span>html</span> &amp; &copy;\n"
           "[link](http://x \"t\") and ![alt *text*](img.png) and [ref][r]\n\n"
           "> quote\n> > nested\n\n- a\n- b\n  1. c\n\n```rust x\nlet a = 1;\n```\n\n"
           "<div>\nblock\n</div>\n\n---\n\nSetext\n======\n\n[r]: http://ref\n" +
           std::string(300, 'x') + "\n";
}

class CmarkOutOfMemory : public testing::TestWithParam<Case> {};

TEST_P(CmarkOutOfMemory, EveryAllocationFailingEndsInBadAllocAndFreesAll) {
    const std::string& markdown = GetParam().markdown;
    std::string html;
    bool threw = false;
    const BackingWatch full = render(markdown, -1, html, threw);
    ASSERT_FALSE(threw);
    EXPECT_EQ(html, to_html(markdown));
    EXPECT_EQ(full.live, 0);  // the tree, never handed back to cmark, is freed with its memory
    ASSERT_GT(full.made, 10);
    for (long allowed = 0; allowed < full.made; ++allowed) {
        const BackingWatch seen = render(markdown, allowed, html, threw);
        ASSERT_TRUE(threw) << "allocation " << allowed;
        ASSERT_EQ(seen.after_failure, 0) << "allocation " << allowed;
        ASSERT_EQ(seen.live, 0) << "allocation " << allowed;
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, CmarkOutOfMemory,
                         testing::Values(Case{"varied", varied()},
                                         Case{"unclosed_links",
                                              [] {
                                                  std::string s;
                                                  for (int i = 0; i < 200; ++i) s += "[a](";
                                                  return s;
                                              }()},
                                         Case{"deep_quotes", std::string(200, '>') + " deep\n"},
                                         Case{"many_headings",
                                              [] {
                                                  std::string s;
                                                  for (int i = 0; i < 50; ++i)
                                                      s += "## Same\n\n![i](u)\n\n";
                                                  return s;
                                              }()}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace keldra::markdown
