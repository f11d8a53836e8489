#pragma once
// The memory of one cmark document, so that running out of it inside cmark ends in
// std::bad_alloc like any other allocation of the program instead of aborting the process.
//
// cmark takes an allocator (cmark_mem) but uses whatever it returns without a check: a null
// pointer is not an option (cmark's own allocator aborts there). Nor may the allocator throw:
// cmark is C, built without unwind tables on some targets, and an exception crossing its frames
// is undefined (at best the process terminates, at worst cmark's state is left half-changed while
// its callers go on). So a failing allocation leaves cmark by longjmp back to the guarded call
// that entered it (`run`), and that call then throws std::bad_alloc from plain C++ code.
//
// longjmp is sound here because the frames it skips are cmark's own C frames, the allocator's and
// one trampoline's, none holding an object with a destructor. What cmark had allocated in the
// interrupted call is unreachable for cmark afterwards, and its structures may be half-built, so
// nothing is handed back to cmark: every block it gets is linked into this object, and the
// destructor frees whatever is still linked. cmark functions that only free (cmark_iter_free,
// cmark_node_free) remain usable on objects completed before the failure.
//
// cmark's allocator functions get no context pointer, so the object whose call is running is
// found through a thread-local pointer, set only for the length of one guarded call (a block
// already given out names its owner in its header, so freeing needs no guard). Every allocation
// must come from inside a guarded call; cmark's tree walk and node getters allocate nothing (from
// cmark 0.30 on, which the build requires). An allocation outside one could not be unwound and
// aborts, as cmark's own would.
#include <csetjmp>
#include <cstddef>
#include <new>
#include <type_traits>

#include <cmark.h>

namespace keldra::markdown {

class CmarkMemory {
  public:
    // Blocks come from `backing` (which may return null, as std::malloc does); by default
    // from the C library.
    CmarkMemory();
    explicit CmarkMemory(const cmark_mem& backing);
    CmarkMemory(const CmarkMemory&) = delete;
    CmarkMemory& operator=(const CmarkMemory&) = delete;
    ~CmarkMemory();

    // The allocator to hand to cmark (cmark_parser_new_with_mem).
    cmark_mem* mem() { return &mem_; }

    // Runs `call`, which calls into cmark with this memory, and returns its result (a pointer
    // or nothing). Throws std::bad_alloc when an allocation inside it failed; what `call` itself
    // throws passes through. A failed allocation jumps out of `call` without unwinding it, so
    // `call` must hold no object with a destructor (no std::string, no handle, no lock): only
    // cmark calls on pointers and plain values, capturing by reference what outlives it. A `run`
    // inside another on the same memory would take the outer call's way back, so it ends the
    // process as an allocation outside a guarded call does.
    template <class Call>
    auto run(Call call) -> decltype(call()) {
        using Value = decltype(call());
        if constexpr (std::is_void_v<Value>) {
            if (!guarded([](void* c) { (*static_cast<Call*>(c))(); }, &call)) {
                throw std::bad_alloc();
            }
        } else {
            // Held in the trampoline's frame, which a failure skips.
            static_assert(std::is_trivially_destructible_v<Value>);
            struct Frame {
                Call* call;
                Value value;
            } frame{&call, Value{}};
            const auto trampoline = [](void* f) {
                auto* frame = static_cast<Frame*>(f);
                frame->value = (*frame->call)();
            };
            if (!guarded(trampoline, &frame)) throw std::bad_alloc();
            return frame.value;
        }
    }

  private:
    friend struct CmarkCallbacks;

    // A block's header, which links it into the list of its CmarkMemory; aligned so that what
    // follows it is aligned as malloc's result is.
    struct alignas(std::max_align_t) Block {
        Block* prev;
        Block* next;
        CmarkMemory* owner;
    };

    // Marks this memory's guarded call as running for as long as it lives.
    class Running;

    // Calls `body(context)`; false when an allocation inside it failed.
    bool guarded(void (*body)(void*), void* context);

    cmark_mem mem_;
    cmark_mem backing_;
    Block blocks_;  // the list's sentinel: blocks_.next is the first block
    std::jmp_buf on_failure_;
    bool in_call_ = false;  // a guarded call on this memory is running; on_failure_ is its own
};

}  // namespace keldra::markdown
