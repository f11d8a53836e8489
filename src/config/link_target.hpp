#pragma once
// Where a file reached through symbolic links really is, so that it can be replaced in place
// without turning the link into a file.
#include <string>

#include "error/any_error.hpp"

namespace keldra::config {

// Follows `path` while its last component is a symbolic link and returns the path it ends at,
// which need not exist (a dangling link names the file to create). A link target that is
// relative counts from the link's directory. Too many links (a loop) is the OS error ELOOP;
// other failures to look at a path are their OS errors.
Result<std::string> final_link_target(const std::string& path);

// The directory part of `path`: "." for a bare name, "/" for a name directly under the root.
std::string directory_of(const std::string& path);
// The last component of `path`.
std::string name_of(const std::string& path);

}  // namespace keldra::config
