#pragma once
// A path that is checked before the configuration is read or written, and how a refusal names it.
#include <string>
#include <string_view>

#include "error/any_error.hpp"

namespace keldra::config {

// The folder and the file the program makes (~/.keldra and its config, when they are not links)
// are named themselves, and a refusal may tell their fix. Whatever is reached through a link is
// named by the link and where it leads, and is told no fix: a chmod given the link's name would
// follow it and change what the link leads to (a link to /tmp would make /tmp private).
class NamedPath {
  public:
    // ~/.keldra or ~/.keldra/config itself: the program's own, whose fix may be told.
    static NamedPath ours(std::string path);
    // Named directly, but not the program's own to fix (a file in a folder reached by a link).
    static NamedPath plain(std::string path);
    // `path`, which the link `link` leads to, or leads into when `path` is a folder the file it
    // leads to lies in.
    static NamedPath to(std::string link, std::string path);
    static NamedPath into(std::string link, std::string path);

    const std::string& path() const { return path_; }
    // The program's own folder or file (made by ours()), whose fix may be told.
    bool is_ours() const { return ours_; }

    // "Refusing to use P: it is WHAT", or "Refusing to use L: it leads to P, which is WHAT".
    AnyError refusal(std::string_view what) const;

  private:
    NamedPath(std::string path, std::string link, std::string_view leads, bool ours);

    std::string path_;
    std::string link_;        // empty when named directly
    std::string_view leads_;  // "to" or "into"
    bool ours_ = false;
};

}  // namespace keldra::config
