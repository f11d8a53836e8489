#pragma once
// The file-system steps of loading and saving the configuration.
#include <sys/types.h>

#include <optional>
#include <string>

#include "error/any_error.hpp"

namespace keldra::config {

// The whole file. An error when it cannot be opened; none when it opened but could not be read
// (for example because it is a directory).
Result<std::optional<std::string>> read_whole_file(const std::string& path);

// Creates `dir` with mode `mode` and any missing directory above it with 0777 (both reduced by
// the file-creation mask). An existing directory is fine; anything else in the way is the error.
Outcome create_dir_all(const std::string& dir, mode_t mode);

// Replaces `dir`/`name` with `contents` so that either the old or the new file is there at any
// moment: a temporary file (mode 0600) in `dir` is written, flushed to disk and renamed over it.
// The temporary file is removed again on failure.
Outcome replace_file(const std::string& dir, const std::string& name, const std::string& contents);

}  // namespace keldra::config
