#include "cmd/import/read_file.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "os/read_file.hpp"
#include "text/utf8_text.hpp"

namespace keldra::importer {

namespace {

// "64 MiB (67108864 bytes)", or the bytes alone when they are no whole number of MiB.
std::string size_text(std::size_t bytes) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    std::string text = std::to_string(bytes) + " bytes";
    if (bytes == 0 || bytes % kMiB != 0) return text;
    return std::to_string(bytes / kMiB) + " MiB (" + text + ")";
}

AnyError too_large(const std::string& path, std::size_t limit) {
    return AnyError::message("Cannot read " + path + ": it is larger than the limit of " +
                             size_text(limit));
}

}  // namespace

Result<std::string> read_file_bytes(const std::string& path, std::size_t limit) {
    auto opened = os::open_regular_file(path);
    if (!opened.ok()) {
        const os::OpenFailure& failure = opened.error();
        if (failure.type == 0) return err(AnyError(OsError{failure.code}));
        // A directory fails as reading it would; FIFOs, sockets and devices are never read, since
        // they could block forever or never end.
        if (failure.type == S_IFDIR) return err(AnyError(OsError{EISDIR}));
        return err(AnyError::message("Cannot read " + path + ": not a regular file"));
    }
    // Checked on the opened file, and again while reading, since it may grow in between.
    if (static_cast<std::uintmax_t>(opened.value().status.st_size) > limit) {
        return err(too_large(path, limit));
    }
    auto bytes = os::read_to_end(opened.value(), limit);
    if (!bytes.ok() && bytes.error() == EFBIG) return err(too_large(path, limit));
    if (!bytes.ok()) return err(AnyError(OsError{bytes.error()}));
    return std::move(bytes).value();
}

Result<std::string> read_file_text(const std::string& path, std::size_t limit) {
    KELDRA_TRY(std::string bytes, read_file_bytes(path, limit));
    if (!is_valid_utf8(bytes)) return err(AnyError(OsError{EILSEQ}));
    return bytes;
}

bool path_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace keldra::importer
