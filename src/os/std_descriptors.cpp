#include "os/std_descriptors.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace keldra::os {
namespace {

bool is_closed(int fd) {
    return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

// Puts /dev/null on `fd`. Going up from 0, every lower descriptor is open by now, so the lowest
// free number open(2) picks is `fd` itself; dup2 only guards that assumption.
Outcome open_dev_null_on(int fd) {
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened < 0) return err(AnyError::last_os_error());
    if (opened == fd) return ok();
    const bool moved = ::dup2(opened, fd) == fd;
    const int code = errno;
    ::close(opened);
    if (!moved) return err(AnyError(OsError{code}));
    return ok();
}

}  // namespace

Outcome open_closed_std_descriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (is_closed(fd)) KELDRA_TRY_VOID(open_dev_null_on(fd));
    }
    return ok();
}

}  // namespace keldra::os
