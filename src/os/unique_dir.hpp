#pragma once
// Owns one open directory listing and closes it when dropped.
#include <dirent.h>

#include <memory>

namespace keldra::os {

struct DirCloser {
    void operator()(DIR* dir) const { (void)::closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirCloser>;

}  // namespace keldra::os
