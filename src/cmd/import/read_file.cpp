#include "cmd/import/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "text/utf8_text.hpp"

namespace keldra::importer {
namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

Result<std::string> read_file_bytes(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return err(AnyError::last_os_error());
    // Sized from the status so a whole file usually takes one read; the +1 sees the end.
    struct stat st {};
    std::size_t capacity = 16384;
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode)) {
        capacity = static_cast<std::size_t>(st.st_size) + 1;
    }
    std::string bytes(capacity, '\0');
    std::size_t length = 0;
    for (;;) {
        if (length == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd.get(), bytes.data() + length, bytes.size() - length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return err(AnyError::last_os_error());
        }
        if (n == 0) break;
        length += static_cast<std::size_t>(n);
    }
    bytes.resize(length);
    return bytes;
}

Result<std::string> read_file_text(const std::string& path) {
    KELDRA_TRY(std::string bytes, read_file_bytes(path));
    if (!is_valid_utf8(bytes)) return err(AnyError(OsError{EILSEQ}));
    return bytes;
}

bool path_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace keldra::importer
