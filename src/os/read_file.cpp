#include "os/read_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace keldra::os {

Result<RegularFile, OpenFailure> open_regular_file(const std::string& path, int extra_flags) {
    RegularFile file;
    file.fd = UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | extra_flags));
    if (!file.fd.valid()) {
        const int code = errno;
        // A socket cannot be opened at all (ENXIO); it is still "there but not a file".
        struct stat st {};
        if (code == ENXIO && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            return err(OpenFailure{code, static_cast<mode_t>(st.st_mode & S_IFMT)});
        }
        return err(OpenFailure{code, 0});
    }
    if (::fstat(file.fd.get(), &file.status) != 0) return err(OpenFailure{errno, 0});
    if (!S_ISREG(file.status.st_mode)) {
        return err(OpenFailure{0, static_cast<mode_t>(file.status.st_mode & S_IFMT)});
    }
    return file;
}

namespace {

// The next size of the buffer once `size` bytes are filled: twice as large, but no more than
// `limit` + 1, which is enough to see that a file holds more than `limit`. Both saturate rather
// than wrap (the default limit is SIZE_MAX), so a size past max_size() throws std::length_error
// from the resize instead of shrinking the buffer.
std::size_t grown(std::size_t size, std::size_t limit) {
    constexpr std::size_t kMost = SIZE_MAX;
    const std::size_t doubled = size <= kMost / 2 ? size * 2 : kMost;
    const std::size_t enough = limit < kMost ? limit + 1 : kMost;
    return std::min(doubled, enough);
}

}  // namespace

Result<std::string, int> read_to_end(const RegularFile& file, std::size_t limit) {
    // Sized from the status so a whole file usually takes one read; the +1 sees the end.
    std::string bytes;
    const auto size = static_cast<std::uintmax_t>(file.status.st_size);
    const std::size_t most = std::min(limit, bytes.max_size() - 1);
    bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(size, most)) + 1);
    const int fd = file.fd.get();
    std::size_t length = 0;
    for (;;) {
        if (length == bytes.size()) bytes.resize(grown(bytes.size(), limit));
        const ssize_t n = ::read(fd, bytes.data() + length, bytes.size() - length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return err(errno);
        }
        if (n == 0) break;
        length += static_cast<std::size_t>(n);
        if (length > limit) return err(EFBIG);
    }
    bytes.resize(length);
    return bytes;
}

}  // namespace keldra::os
