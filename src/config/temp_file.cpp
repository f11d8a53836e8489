/*
 * Creates the temporary file a save writes before renaming it into place, and removes ones left
 * behind by earlier runs. `create` tries an unnamed O_TMPFILE file first and falls back to a
 * mkostemp name. The caller writes through `fd`, calls `name_it` so there is a path to rename,
 * then `close`, then `release`. Whatever `path_` still holds is unlinked by the destructor.
 */
#include "config/temp_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <memory>
#include <utility>

#include "os/unique_dir.hpp"

namespace keldra::config {
namespace {

constexpr std::size_t kSuffixLength = 6;  // as mkstemp's XXXXXX
constexpr std::string_view kSuffixChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Tries at a free name before giving up; a clash is already unlikely once.
constexpr int kNameAttempts = 100;

std::string join(const std::string& dir, const std::string& entry) {
    // A slash is added only when `dir` lacks one, so "a/b" and "a/b/" both give "a/b/x".
    return dir + (dir.ends_with('/') ? "" : "/") + entry;
}

std::string temp_prefix(const std::string& name) {
    // For name "config.yaml" this gives ".config.yaml.", a hidden name beside the file it
    // replaces.
    return "." + name + ".";
}

// Six characters of the pattern. Without getrandom (a very old kernel) the clock and the process
// id have to do: the name only has to be free, the link fails on a clash and is tried again.
std::string random_suffix() {
    std::array<unsigned char, kSuffixLength> bytes{};
    // GRND_NONBLOCK keeps the call from waiting for entropy; a short read or a failure falls back
    // to the clock and pid.
    if (::getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) !=
        static_cast<ssize_t>(bytes.size())) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        auto mix = static_cast<unsigned long long>(now.tv_nsec) ^
                   (static_cast<unsigned long long>(::getpid()) << 32);
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
        }
    }
    std::string suffix;
    // Each byte picks a character by its value modulo 62, e.g. byte 200 gives index 14, 'O', so
    // every suffix passes is_temp_name.
    for (unsigned char b : bytes) suffix += kSuffixChars[b % kSuffixChars.size()];
    return suffix;
}

std::string proc_fd_path(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// An unnamed file in `dir`, when both the file system (O_TMPFILE) and /proc, through which it
// is later linked, allow it.
os::UniqueFd unnamed_file(const std::string& dir) {
#ifdef O_TMPFILE
    os::UniqueFd fd(::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    struct stat st {};
    // The stat shows /proc/self/fd is usable, since name_it links through it; fchmod sets exactly
    // 0600 whatever the umask removed from the open's mode.
    if (fd.valid() && ::stat(proc_fd_path(fd.get()).c_str(), &st) == 0 &&
        ::fchmod(fd.get(), 0600) == 0) {
        return fd;
    }
#endif
    return os::UniqueFd{};
}

}  // namespace

TempFile::TempFile(std::string dir, std::string name, os::UniqueFd fd, std::string path)
    : dir_(std::move(dir)), name_(std::move(name)), fd_(std::move(fd)), path_(std::move(path)) {}

// Exchanging path_ leaves the moved-from object empty, so its destructor does not unlink the file
// now owned here.
TempFile::TempFile(TempFile&& other) noexcept
    : dir_(std::move(other.dir_)),
      name_(std::move(other.name_)),
      fd_(std::move(other.fd_)),
      path_(std::exchange(other.path_, std::string{})) {}

TempFile::~TempFile() {
    // An unnamed O_TMPFILE file has no path; it vanishes once its last descriptor is closed.
    if (!path_.empty()) ::unlink(path_.c_str());
}

Result<TempFile> TempFile::create(const std::string& dir, const std::string& name) {
    if (os::UniqueFd fd = unnamed_file(dir); fd.valid()) {
        return TempFile(dir, name, std::move(fd), "");
    }
    std::string pattern = join(dir, temp_prefix(name) + "XXXXXX");
    // mkostemp fills in the XXXXXX of `pattern` in place, so `pattern` then holds the real name
    // the destructor unlinks.
    os::UniqueFd fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!fd.valid()) return err(AnyError::last_os_error());
    return TempFile(dir, name, std::move(fd), std::move(pattern));
}

Outcome TempFile::name_it() {
    if (!path_.empty()) return ok();
    const std::string source = proc_fd_path(fd_.get());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = join(dir_, temp_prefix(name_) + random_suffix());
        // AT_SYMLINK_FOLLOW links the file the /proc entry refers to rather than the entry; linkat
        // never replaces an existing name.
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            path_ = std::move(candidate);
            return ok();
        }
        // Only a name clash is retried with a new suffix; any other failure ends the attempt at
        // once.
        if (errno != EEXIST) return err(AnyError::last_os_error());
    }
    return err(AnyError(OsError{EEXIST}));
}

Outcome TempFile::close() {
    if (!fd_.close()) return err(AnyError::last_os_error());
    return ok();
}

bool is_temp_name(const std::string& entry, const std::string& name) {
    const std::string prefix = temp_prefix(name);
    // For name "config.yaml" an entry must be 19 characters: the 13 of ".config.yaml." and six
    // suffix characters.
    if (entry.size() != prefix.size() + kSuffixLength || !entry.starts_with(prefix)) return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
        if (kSuffixChars.find(entry[i]) == std::string_view::npos) return false;
    }
    return true;
}

void remove_stale_temp_files(const std::string& dir, const std::string& name,
                             std::time_t older_than) {
    os::UniqueDir listing(::opendir(dir.c_str()));
    if (!listing) return;
    const int dir_fd = ::dirfd(listing.get());
    while (const dirent* entry = ::readdir(listing.get())) {
        if (!is_temp_name(entry->d_name, name)) continue;
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW stats a link itself, so a link of a matching name is skipped by the
        // S_ISREG test.
        if (::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_mtime >= older_than) {
            continue;
        }
        ::unlinkat(dir_fd, entry->d_name, 0);
    }
}

}  // namespace keldra::config
