#pragma once
// How the C library's allocator serves large blocks.

namespace keldra::os {

// Fixes the threshold above which the allocator maps a block of its own, returned to the system
// when freed, at 128 KiB. By default glibc raises that threshold each time such a block is freed,
// after which large blocks come from the heap, and what a finished stage freed there (a definition
// file's tree, say) stays resident beside what the next stage maps: the request's encoding after
// its records. Fixed, most large blocks are mapped, but not all: glibc maps one only when the heap
// cannot serve it already, so a free heap chunk (or the heap's free top) large enough still does.
// Best effort, where the allocator has the setting.
void map_large_blocks();

}  // namespace keldra::os
