#pragma once
// The file-system steps of loading and saving the configuration.
#include <sys/types.h>

#include <optional>
#include <string>

#include "config/named_path.hpp"
#include "error/any_error.hpp"

namespace keldra::config {

// The whole file at `file`'s path, which must not be a link. An error when it cannot be opened or
// is not private to the user (a refusal that names it as `file` says); none when it is not a
// regular file (a directory, a FIFO, a device) or could not be read.
Result<std::optional<std::string>> read_private_file(const NamedPath& file);

// Creates `dir` with mode `mode` and any missing directory above it with 0777 (both reduced by
// the file-creation mask). An existing directory is fine; anything else in the way is the error.
Outcome create_dir_all(const std::string& dir, mode_t mode);

// Replaces `dir`/`name` with `contents` so that either the old or the new file is there at any
// moment: a temporary file (mode 0600) in `dir` is written, flushed to disk and renamed over it,
// and the directory is flushed. The temporary file is removed again on failure, and is unnamed
// while it is written where the file system allows it.
Outcome replace_file(const std::string& dir, const std::string& name, const std::string& contents);

}  // namespace keldra::config
