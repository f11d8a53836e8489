#include "config/link_target.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace keldra::config {
namespace {

// As many links as the kernel follows in one path lookup before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

Result<std::string> read_link(const std::string& path, std::size_t size) {
    std::vector<char> buffer(size + 1);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return err(AnyError::last_os_error());
    // A link that grew since lstat: read again with room for it.
    if (static_cast<std::size_t>(n) == buffer.size()) return read_link(path, buffer.size() * 2);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Result<std::string> final_link_target(const std::string& path, const LinkCheck& check) {
    std::string current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) return current;  // missing, or the end of a dangling link
            // Below something that is not a directory (a link to /dev/null/x): the caller looks at
            // what is there and names it, where the OS error would be a bare "Not a directory".
            if (errno == ENOTDIR) return current;
            return err(AnyError::last_os_error());
        }
        if (!S_ISLNK(st.st_mode)) return current;
        if (check) KELDRA_TRY_VOID(check(current, st));
        auto target =
            read_link(current, static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255));
        if (!target.ok()) return err(std::move(target).error());
        const std::string& to = target.value();
        if (to.empty()) return err(AnyError(OsError{ENOENT}));
        current = to[0] == '/' ? to : directory_of(current) + "/" + to;
    }
    return err(AnyError(OsError{ELOOP}));
}

}  // namespace keldra::config
