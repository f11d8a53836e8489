/*
 * Writes text through C stdio and flushes after each write, so it is out before the call returns.
 * A failure on standard output is reported; one on standard error is dropped.
 */
#include "os/std_streams.hpp"

#include <cerrno>
#include <cstdio>

namespace keldra::os {
namespace {

bool write_all(std::FILE* stream, std::string_view text) {
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    // The flush runs even after a short fwrite.
    return std::fflush(stream) == 0 && written;
}

}  // namespace

Outcome write_stdout(std::string_view text) {
    if (!write_all(stdout, text)) return err(AnyError::last_os_error());
    return ok();
}

void write_stderr(std::string_view text) {
    (void)write_all(stderr, text);
}

}  // namespace keldra::os
