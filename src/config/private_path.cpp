#include "config/private_path.hpp"

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "config/link_target.hpp"
#include "config/shell_word.hpp"
#include "error/debug_text.hpp"

namespace keldra::config {
namespace {

bool owned_by_user_or_root(const struct stat& st) {
    return st.st_uid == ::geteuid() || st.st_uid == 0;
}

std::string must_belong(const struct stat& st) {
    return std::to_string(st.st_uid) + ", but it must belong to you or root";
}

// Whether the user may be told to chmod `path`: only what the program made, what the user owns
// (root's folder is not theirs to change) and what is not shared by design (a sticky folder).
bool fix_is_ours(const NamedPath& path, const struct stat& st) {
    return path.is_ours() && st.st_uid == ::geteuid() && (st.st_mode & S_ISVTX) == 0;
}

// Where `path` ends once the links that lead there are followed, each checked by
// check_link_owner. None when a link cannot be followed: that is left to the open or write that
// follows, which reports it.
Result<std::optional<std::string>> end_of_links(const std::string& path) {
    Outcome refused = ok();
    auto end = final_link_target(path, [&refused](const std::string& link, const struct stat& st) {
        refused = check_link_owner(link, st);
        return refused;
    });
    KELDRA_TRY_VOID(std::move(refused));
    if (!end.ok()) return std::optional<std::string>{};
    return std::optional<std::string>{std::move(end).value()};
}

// Whether `command` reads the same inside the error as printed: the error is shown through
// debug_quote, which escapes quotes, backslashes and control characters and replaces what is not
// UTF-8, and a pasted escape would run something else.
bool shown_as_is(const std::string& command) {
    return debug_quote(command) == '"' + command + '"';
}

// How to make `path` private (`mode` 700 or 600): a chmod to paste when one can be shown that does
// exactly that from any folder, else the same in words. A relative path (HOME may be one) would
// name another file from another folder.
std::string private_fix(const std::string& path, std::string_view mode) {
    const std::string command = "chmod " + std::string(mode) + " " + shell_word(path);
    if (path.starts_with('/') && shown_as_is(command)) return "; fix it with: " + command;
    return "; make it private to you (mode " + std::string(mode) + ")";
}

enum class Folder { missing, not_a_directory, directory };

// What is at `path`, links followed, with its status in `st`. A path below something that is not
// a directory (/dev/null/x) is not a directory either.
Folder folder_at(const std::string& path, struct stat& st) {
    if (::stat(path.c_str(), &st) == 0) {
        return S_ISDIR(st.st_mode) ? Folder::directory : Folder::not_a_directory;
    }
    return errno == ENOTDIR ? Folder::not_a_directory : Folder::missing;
}

}  // namespace

Outcome check_private(const NamedPath& path, const struct stat& st) {
    if (!owned_by_user_or_root(st)) return err(path.refusal("owned by user id " + must_belong(st)));
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        std::string what = "writable by group or others";
        const std::string_view mode = S_ISDIR(st.st_mode) ? "700" : "600";
        if (fix_is_ours(path, st)) what += private_fix(path.path(), mode);
        return err(path.refusal(what));
    }
    return ok();
}

Outcome check_private_if_present(const NamedPath& path) {
    struct stat st {};
    if (::stat(path.path().c_str(), &st) != 0) return ok();
    return check_private(path, st);
}

Result<bool> check_config_dir(const std::string& dir) {
    KELDRA_TRY(std::optional<std::string> end, end_of_links(dir));
    // One that cannot be followed is left to the open, which fails the same way; told no fix.
    if (!end) return true;
    const bool linked = *end != dir;
    struct stat st {};
    switch (folder_at(*end, st)) {
        case Folder::missing:
            return linked;
        case Folder::not_a_directory:
            // Through a link, the open would fail with "Not a directory" and no path at all.
            if (linked) return err(NamedPath::to(dir, *end).refusal("not a directory"));
            return false;
        case Folder::directory:
            break;
    }
    KELDRA_TRY_VOID(check_private(linked ? NamedPath::to(dir, *end) : NamedPath::ours(dir), st));
    return linked;
}

Outcome check_folder_of_link(const std::string& link, const std::string& folder) {
    KELDRA_TRY(std::optional<std::string> end, end_of_links(folder));
    if (!end) return ok();
    struct stat st {};
    switch (folder_at(*end, st)) {
        case Folder::missing:
            return ok();
        case Folder::not_a_directory:
            return err(NamedPath::into(link, *end).refusal("not a directory"));
        case Folder::directory:
            break;
    }
    return check_private(NamedPath::into(link, *end), st);
}

Outcome check_link_owner(const std::string& link, const struct stat& st) {
    if (owned_by_user_or_root(st)) return ok();
    return err(
        NamedPath::plain(link).refusal("a symbolic link owned by user id " + must_belong(st)));
}

Outcome check_leads_to_file(const std::string& link, const std::string& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return ok();
    return err(NamedPath::to(link, target).refusal("not a regular file"));
}

}  // namespace keldra::config
