// The guarded call of CmarkMemory: it marks its memory as running only while it runs, however it
// ends, and a second guarded call on the same memory from inside the first is refused (it would
// take over the first one's way back from a failure).
#include <cmark.h>

#include <stdexcept>

#include <gtest/gtest.h>

#include "markdown/cmark_memory.hpp"

namespace keldra::markdown {
namespace {

cmark_node* new_document(CmarkMemory& memory) {
    return cmark_node_new_with_mem(CMARK_NODE_DOCUMENT, memory.mem());
}

TEST(CmarkMemoryGuardedCall, AThrowFromTheBodyLeavesNothingRunning) {
    CmarkMemory memory;
    EXPECT_THROW(memory.run([] { throw std::runtime_error("body"); }), std::runtime_error);
    EXPECT_THROW(memory.run([]() -> cmark_node* { throw std::runtime_error("body"); }),
                 std::runtime_error);
    // Were the memory still marked as running, cmark could allocate from it outside any guarded
    // call, where a failure would jump into a frame long gone.
    EXPECT_DEATH(new_document(memory), "outside a guarded call");
    // The memory serves the next guarded call as before.
    EXPECT_NE(memory.run([&memory] { return new_document(memory); }), nullptr);
}

TEST(CmarkMemoryGuardedCall, AGuardedCallInsideAnotherOnTheSameMemoryIsRefused) {
    CmarkMemory memory;
    EXPECT_DEATH(memory.run([&memory] { memory.run([&memory] { new_document(memory); }); }),
                 "entered again inside its own guarded call");
    // Another memory inside it is fine: each call has its own way back.
    CmarkMemory other;
    const cmark_node* inner =
        memory.run([&other] { return other.run([&other] { return new_document(other); }); });
    EXPECT_NE(inner, nullptr);
}

}  // namespace
}  // namespace keldra::markdown
