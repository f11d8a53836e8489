#include "cmd/import/read_file.hpp"

#include <sys/stat.h>

#include "os/read_file.hpp"
#include "text/utf8_text.hpp"

namespace keldra::importer {

Result<std::string> read_file_bytes(const std::string& path) {
    auto opened = os::open_regular_file(path);
    if (!opened.ok()) {
        const os::OpenFailure& failure = opened.error();
        if (failure.type == 0) return err(AnyError(OsError{failure.code}));
        // A directory fails as reading it would; FIFOs, sockets and devices are never read, since
        // they could block forever or never end.
        if (failure.type == S_IFDIR) return err(AnyError(OsError{EISDIR}));
        return err(AnyError::message("Cannot read " + path + ": not a regular file"));
    }
    auto bytes = os::read_to_end(opened.value());
    if (!bytes.ok()) return err(AnyError(OsError{bytes.error()}));
    return std::move(bytes).value();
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
