#include "config/private_path.hpp"

#include <unistd.h>

#include "config/link_target.hpp"

namespace keldra::config {
namespace {

bool owned_by_user_or_root(const struct stat& st) {
    return st.st_uid == ::geteuid() || st.st_uid == 0;
}

std::string must_belong(const struct stat& st) {
    return std::to_string(st.st_uid) + ", but it must belong to you or root";
}

// The owners of the links that `path` leads through. A link that cannot be followed is left to
// the open or write that follows, which reports it.
Outcome check_link_owners(const std::string& path) {
    Outcome refused = ok();
    (void)final_link_target(path, [&refused](const std::string& link, const struct stat& st) {
        refused = check_link_owner(link, st);
        return refused;
    });
    return refused;
}

}  // namespace

Outcome check_private(const std::string& path, const struct stat& st) {
    if (!owned_by_user_or_root(st)) {
        return err(AnyError::message("Refusing to use " + path + ": it is owned by user id " +
                                     must_belong(st)));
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
    KELDRA_TRY_VOID(check_link_owners(path));
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ok();
    return check_private(path, st);
}

Outcome check_private_if_present(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return ok();
    return check_private(path, st);
}

Outcome check_link_owner(const std::string& link, const struct stat& st) {
    if (owned_by_user_or_root(st)) return ok();
    return err(AnyError::message("Refusing to use " + link +
                                 ": it is a symbolic link owned by user id " + must_belong(st)));
}

Outcome check_leads_to_file(const std::string& link, const std::string& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return ok();
    return err(AnyError::message("Refusing to use " + link + ": it leads to " + target +
                                 ", which is not a regular file"));
}

}  // namespace keldra::config
