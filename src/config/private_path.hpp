#pragma once
// The configuration holds a secret and names the server it is sent to, so the files and
// directories it lives in must be beyond the reach of other local users.
#include <sys/stat.h>

#include <string>

#include "error/any_error.hpp"

namespace keldra::config {

// An error naming `path` and the fix unless its status `st` shows it owned by the effective user
// or root and not writable by group or others. Directories are told to be 0700, files 0600.
Outcome check_private(const std::string& path, const struct stat& st);

// The same for the directory at `path`, when there is one, and check_link_owner for each link
// that leads there; a missing path or one that is not a directory is left to the open or write
// that follows, which reports it.
Outcome check_private_dir(const std::string& path);

// The same for whatever `path` names, links followed, when it exists.
Outcome check_private_if_present(const std::string& path);

// An error naming the symbolic link `link` unless its own status `st` shows it owned by the
// effective user or root: whoever owns a link can point it elsewhere. (A link has no mode of its
// own that counts.)
Outcome check_link_owner(const std::string& link, const struct stat& st);

// An error unless `target`, where the link `link` ends, is a regular file or does not exist yet:
// a device, a FIFO or a directory behind a link is neither read nor replaced.
Outcome check_leads_to_file(const std::string& link, const std::string& target);

}  // namespace keldra::config
