#include "config/private_path.hpp"

#include <unistd.h>

namespace keldra::config {

Outcome check_private(const std::string& path, const struct stat& st) {
    if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        return err(AnyError::message("Refusing to use " + path + ": it is owned by user id " +
                                     std::to_string(st.st_uid) +
                                     ", but it must belong to you or root"));
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        const char* fix = S_ISDIR(st.st_mode) ? "chmod 700 " : "chmod 600 ";
        return err(AnyError::message("Refusing to use " + path +
                                     ": it is writable by group or others; fix it with: " + fix +
                                     path));
    }
    return ok();
}

Outcome check_private_dir(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ok();
    return check_private(path, st);
}

Outcome check_private_if_present(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return ok();
    return check_private(path, st);
}

}  // namespace keldra::config
