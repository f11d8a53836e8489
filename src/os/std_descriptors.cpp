#include "os/std_descriptors.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace keldra::os {
namespace {

bool is_closed(int fd) {
    return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

// Opens /dev/null on the lowest free descriptor, as open(2) always picks. Called going up from 0
// for a closed one, when every lower descriptor is open by now: so that number is the closed one
// itself. (No other thread runs yet to take it first.)
Outcome open_dev_null_on_lowest_free() {
    if (::open("/dev/null", O_RDWR) < 0) return err(AnyError::last_os_error());
    return ok();
}

}  // namespace

Outcome open_closed_std_descriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (is_closed(fd)) KELDRA_TRY_VOID(open_dev_null_on_lowest_free());
    }
    return ok();
}

}  // namespace keldra::os
