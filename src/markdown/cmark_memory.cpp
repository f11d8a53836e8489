#include "markdown/cmark_memory.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

// The same requirement as the build's configuration, for a build whose cmark.h is not the one
// pkg-config described: older getters allocate outside a guarded call.
#if CMARK_VERSION < 0x001e00
#error "libcmark 0.30 or newer is needed"
#endif

namespace keldra::markdown {
namespace {

// The memory whose guarded call runs on this thread, or null outside one.
thread_local CmarkMemory* running = nullptr;

void* system_calloc(std::size_t count, std::size_t size) {
    return std::calloc(count, size);
}
void* system_realloc(void* block, std::size_t size) {
    return std::realloc(block, size);
}
void system_free(void* block) {
    std::free(block);
}

}  // namespace

// The allocator cmark calls. A failure jumps back to the guarded call that entered cmark; it
// never returns null, which cmark would take for memory.
struct CmarkCallbacks {
    using Block = CmarkMemory::Block;

    // An allocation outside a guarded call cannot be unwound: it ends the process, as cmark's
    // own allocator would.
    [[noreturn]] static void unguarded() {
        std::fputs("cmark allocated outside a guarded call\n", stderr);
        std::abort();
    }

    // The memory of the running guarded call.
    static CmarkMemory& current() {
        if (running == nullptr) unguarded();
        return *running;
    }

    [[noreturn]] static void fail(CmarkMemory& memory) {
        if (&memory != running) unguarded();
        std::longjmp(memory.on_failure_, 1);
    }

    // The header in front of `size` bytes, or a failure when that overflows.
    static std::size_t with_header(CmarkMemory& memory, std::size_t size) {
        if (size > SIZE_MAX - sizeof(Block)) fail(memory);
        return sizeof(Block) + size;
    }

    static void* adopt(CmarkMemory& memory, void* raw) {
        if (raw == nullptr) fail(memory);
        Block& first = memory.blocks_;
        auto* block = new (raw) Block{&first, first.next, &memory};
        first.next->prev = block;
        first.next = block;
        return block + 1;
    }

    static void* calloc(std::size_t count, std::size_t size) {
        CmarkMemory& memory = current();
        if (size != 0 && count > SIZE_MAX / size) fail(memory);
        return adopt(memory, memory.backing_.calloc(1, with_header(memory, count * size)));
    }

    static void* realloc(void* payload, std::size_t size) {
        if (payload == nullptr) {
            CmarkMemory& memory = current();
            return adopt(memory, memory.backing_.realloc(nullptr, with_header(memory, size)));
        }
        Block* block = static_cast<Block*>(payload) - 1;
        CmarkMemory& memory = *block->owner;
        auto* moved =
            static_cast<Block*>(memory.backing_.realloc(block, with_header(memory, size)));
        if (moved == nullptr) fail(memory);  // the old block is still whole and linked
        moved->prev->next = moved;
        moved->next->prev = moved;
        return moved + 1;
    }

    static void free(void* payload) {
        if (payload == nullptr) return;
        Block* block = static_cast<Block*>(payload) - 1;
        block->prev->next = block->next;
        block->next->prev = block->prev;
        block->owner->backing_.free(block);
    }
};

CmarkMemory::CmarkMemory() : CmarkMemory(cmark_mem{system_calloc, system_realloc, system_free}) {}

CmarkMemory::CmarkMemory(const cmark_mem& backing)
    : mem_{CmarkCallbacks::calloc, CmarkCallbacks::realloc, CmarkCallbacks::free},
      backing_(backing),
      blocks_{&blocks_, &blocks_, this} {}

CmarkMemory::~CmarkMemory() {
    for (Block* block = blocks_.next; block != &blocks_;) {
        Block* next = block->next;
        backing_.free(block);
        block = next;
    }
}

// Sets the thread's running memory and puts back the outer one on every way out of a guarded
// call: its end, a failure's longjmp (which lands in the frame that holds this object, so it is
// destroyed as usual) and an exception from the body.
class CmarkMemory::Running {
  public:
    explicit Running(CmarkMemory& memory) : memory_(memory), outer_(running) {
        memory_.in_call_ = true;
        running = &memory_;
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    ~Running() {
        running = outer_;
        memory_.in_call_ = false;
    }

  private:
    CmarkMemory& memory_;
    CmarkMemory* const outer_;
};

bool CmarkMemory::guarded(void (*body)(void*), void* context) {
    if (in_call_) {
        std::fputs("cmark memory entered again inside its own guarded call\n", stderr);
        std::abort();
    }
    // Made before setjmp, so that the jump back neither skips nor repeats it.
    const Running scope(*this);
    if (setjmp(on_failure_) != 0) return false;
    body(context);
    return true;
}

}  // namespace keldra::markdown
