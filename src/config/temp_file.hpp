#pragma once
// Temporary files that hold a copy of the key only while it is being written.
#include <ctime>
#include <string>

#include "error/any_error.hpp"
#include "os/unique_fd.hpp"

namespace keldra::config {

// A new file (mode 0600) in `dir`, to be renamed over `dir`/`name` once written. Where the file
// system allows it the file has no name until `name_it` gives it one just before the rename, so
// a crash while writing leaves nothing behind; elsewhere it is named ".<name>.XXXXXX" from the
// start. A named file is removed again unless `release`d.
class TempFile {
  public:
    static Result<TempFile> create(const std::string& dir, const std::string& name);
    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&&) = delete;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();

    int fd() const { return fd_.get(); }
    // Gives an unnamed file its temporary name (a no-op for a named one).
    Outcome name_it();
    // Closes the file, reporting a late write error.
    Outcome close();
    const std::string& path() const { return path_; }
    // The file has been renamed into place: nothing to remove any more.
    void release() { path_.clear(); }

  private:
    TempFile(std::string dir, std::string name, os::UniqueFd fd, std::string path);

    std::string dir_;
    std::string name_;
    os::UniqueFd fd_;
    std::string path_;  // empty while unnamed, and after release
};

// Removes the temporary files of our own pattern ".<name>.XXXXXX" in `dir` that belong to the
// effective user and were last changed before `older_than`: what a crashed save left, with an
// earlier key in it. Younger ones may be a concurrent save's. Best effort: failures are ignored.
void remove_stale_temp_files(const std::string& dir, const std::string& name,
                             std::time_t older_than);

// Whether `entry` is a name of that pattern for `name`.
bool is_temp_name(const std::string& entry, const std::string& name);

}  // namespace keldra::config
