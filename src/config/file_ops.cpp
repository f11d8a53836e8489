#include "config/file_ops.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "config/private_path.hpp"
#include "config/temp_file.hpp"
#include "os/read_file.hpp"
#include "os/unique_fd.hpp"

namespace keldra::config {
namespace {

AnyError os_error(int code) {
    return OsError{code};
}

bool is_directory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string parent_of(const std::string& path) {
    std::size_t end = path.size();
    while (end > 1 && path[end - 1] == '/') --end;
    const std::size_t slash = path.rfind('/', end - 1);
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

Outcome write_all(int fd, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return err(AnyError::last_os_error());
        }
        done += static_cast<std::size_t>(n);
    }
    return ok();
}

// Makes the rename itself durable. Best effort: the new file is already in place, and a
// file system that cannot sync a directory has nothing more to lose.
void sync_directory(const std::string& dir) {
    os::UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

}  // namespace

Result<std::optional<std::string>> read_private_file(const NamedPath& file) {
    // Never through a link here: the caller has resolved it and checked where it leads.
    auto opened = os::open_regular_file(file.path(), O_NOFOLLOW);
    if (!opened.ok()) {
        // Something that is not a regular file (a FIFO, a device, a directory) is never read:
        // it counts as a file that could not be read.
        if (opened.error().type != 0) return std::optional<std::string>{};
        return err(AnyError(OsError{opened.error().code}));
    }
    KELDRA_TRY_VOID(check_private(file, opened.value().status));
    auto contents = os::read_to_end(opened.value());
    if (!contents.ok()) return std::optional<std::string>{};
    return std::optional<std::string>{std::move(contents).value()};
}

Outcome create_dir_all(const std::string& dir, mode_t mode) {
    if (dir.empty()) return err(os_error(ENOENT));
    if (::mkdir(dir.c_str(), mode) == 0) return ok();
    int code = errno;
    if (code == ENOENT) {
        const std::string parent = parent_of(dir);
        if (parent.empty() || parent == dir) return err(os_error(code));
        KELDRA_TRY_VOID(create_dir_all(parent, 0777));
        if (::mkdir(dir.c_str(), mode) == 0) return ok();
        code = errno;
    }
    // Someone else may have made it meanwhile; only a directory counts as done.
    if (is_directory(dir)) return ok();
    return err(os_error(code));
}

Outcome replace_file(const std::string& dir, const std::string& name, const std::string& contents) {
    KELDRA_TRY(TempFile temp, TempFile::create(dir, name));
    KELDRA_TRY_VOID(write_all(temp.fd(), contents));
    if (::fsync(temp.fd()) != 0) return err(AnyError::last_os_error());
    KELDRA_TRY_VOID(temp.name_it());
    KELDRA_TRY_VOID(temp.close());
    const std::string target = dir + (dir.ends_with('/') ? "" : "/") + name;
    if (::rename(temp.path().c_str(), target.c_str()) != 0) return err(AnyError::last_os_error());
    temp.release();
    sync_directory(dir);
    return ok();
}

}  // namespace keldra::config
