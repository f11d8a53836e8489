#pragma once
// The configuration holds a secret and names the server it is sent to, so the files and
// directories it lives in must be beyond the reach of other local users.
#include <sys/stat.h>

#include <string>

#include "config/named_path.hpp"
#include "error/any_error.hpp"

namespace keldra::config {

// A refusal of `path` unless its status `st` shows it owned by the effective user or root and
// not writable by group or others. The fix (chmod 700 for a directory, 600 for a file) is told
// only for the program's own folder and file, and only when the user owns them and they are not
// a shared folder (sticky, as /tmp is): anything else would change what others rely on. It is
// told as a command only when the command, as the error shows it, does exactly that when pasted
// from any folder; otherwise in words.
Outcome check_private(const NamedPath& path, const struct stat& st);

// The same for whatever `path` names, links followed, when it exists.
Outcome check_private_if_present(const NamedPath& path);

// ~/.keldra at `dir`: check_link_owner for each link that leads there, then check_private for
// the directory it ends at; a link must lead to a directory (or to nothing yet). A missing `dir`,
// or one that is itself not a directory, is left to the open or write that follows, which
// reports it. True when `dir` is a link, so that nothing in it is the program's own to fix.
Result<bool> check_config_dir(const std::string& dir);

// The directory `folder` that the link `link` leads into: check_link_owner for each link that
// leads there, then check_private, naming `link`; it must be a directory. A missing one is left
// to the write.
Outcome check_folder_of_link(const std::string& link, const std::string& folder);

// An error naming the symbolic link `link` unless its own status `st` shows it owned by the
// effective user or root: whoever owns a link can point it elsewhere. (A link has no mode of its
// own that counts.)
Outcome check_link_owner(const std::string& link, const struct stat& st);

// An error unless `target`, where the link `link` ends, is a regular file or does not exist yet:
// a device, a FIFO or a directory behind a link is neither read nor replaced.
Outcome check_leads_to_file(const std::string& link, const std::string& target);

}  // namespace keldra::config
