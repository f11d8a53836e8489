#pragma once
// Where a file reached through symbolic links really is, so that it can be replaced in place
// without turning the link into a file.
#include <sys/stat.h>

#include <functional>
#include <string>

#include "error/any_error.hpp"

namespace keldra::config {

// Looks at one link on the way, given its own status (not its target's); an error stops the way.
using LinkCheck = std::function<Outcome(const std::string& link, const struct stat& st)>;

// Follows `path` while its last component is a symbolic link and returns the path it ends at,
// which need not exist (a dangling link names the file to create; a path below something that is
// not a directory is returned too, for the caller to refuse by name). A link target that is
// relative counts from the link's directory. Too many links (a loop) is the OS error ELOOP;
// other failures to look at a path are their OS errors. Each link passes `check` (when given)
// before it is followed, and the first error it returns is the result.
Result<std::string> final_link_target(const std::string& path, const LinkCheck& check = {});

// The directory part of `path`: "." for a bare name, "/" for a name directly under the root.
std::string directory_of(const std::string& path);
// The last component of `path`.
std::string name_of(const std::string& path);

}  // namespace keldra::config
