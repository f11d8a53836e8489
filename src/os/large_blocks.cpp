#include "os/large_blocks.hpp"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace keldra::os {

void map_large_blocks() {
#if defined(__GLIBC__)
    constexpr int kThreshold = 128 * 1024;  // glibc's own starting value
    (void)mallopt(M_MMAP_THRESHOLD, kThreshold);
#endif
}

}  // namespace keldra::os
