#pragma once
// Opening and reading whole files without ever waiting on one that is not a regular file: a FIFO
// with no writer, a device or a socket must end in an error, not a hang or an endless read.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "error/result.hpp"
#include "os/unique_fd.hpp"

namespace keldra::os {

struct RegularFile {
    UniqueFd fd;
    struct stat status {};
};

// Why a file could not be opened for reading: `type` is the file type bits (S_IFDIR, S_IFIFO,
// ...) of something that is there but not a regular file, else 0 and `code` is the errno.
struct OpenFailure {
    int code = 0;
    mode_t type = 0;
};

// Opens `path` for reading with O_NONBLOCK, so that opening a FIFO or a device cannot block,
// and checks the opened file's status. `extra_flags` are added to the open (e.g. O_NOFOLLOW).
Result<RegularFile, OpenFailure> open_regular_file(const std::string& path, int extra_flags = 0);

// Reads the opened file to its end (which may lie past the size it had when opened); an errno
// when a read fails, and EFBIG as soon as it holds more than `limit` bytes (the rest is not read).
// A size beyond what memory can hold throws std::bad_alloc or std::length_error, which the command
// boundary reports.
Result<std::string, int> read_to_end(const RegularFile& file, std::size_t limit = SIZE_MAX);

}  // namespace keldra::os
