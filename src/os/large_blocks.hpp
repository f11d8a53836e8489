#pragma once
// How the C library's allocator serves large blocks.

namespace keldra::os {

// Serves every block of 128 KiB or more by a mapping of its own, returned to the system when
// freed. By default glibc raises that threshold each time such a block is freed, after which
// large blocks come from the heap, and what a finished stage freed there (a definition file's
// tree, say) stays resident beside what the next stage maps: the request's encoding after its
// records. Best effort, where the allocator has the setting.
void map_large_blocks();

}  // namespace keldra::os
