/*
 * Walks a directory tree without recursion, using a stack with one frame per level; each frame is
 * listed in full when first reached and then consumed child by child. step returns at most one
 * matching entry or one error per call, and next repeats step while skipping errors. A directory
 * is pushed before its own entry is returned, so a matching directory is reported ahead of its
 * contents. Each frame records its directory's device and inode, which lets the walk refuse a link
 * back to an ancestor.
 */
#include "cmd/import/definition_walk.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "os/unique_dir.hpp"

namespace keldra::importer {
namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool is_dot_or_dot_dot(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

}  // namespace

bool is_definition_name(std::string_view name) {
    // The comparison is case sensitive: "a.JSON" does not match.
    return ends_with(name, ".json") || ends_with(name, ".yaml");
}

std::string join_path(std::string_view root, std::string_view name) {
    std::string out(root);
    // "defs" and "defs/" both give "defs/a.json"; an empty root gives the bare name.
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

DefinitionWalk::DefinitionWalk(std::string root) : root_(std::move(root)) {}

std::optional<WalkEntry> DefinitionWalk::next() {
    while (auto step = this->step()) {
        if (step->ok()) return std::move(*step).value();
    }
    return std::nullopt;
}

std::optional<WalkStep> DefinitionWalk::step() {
    if (!started_) {
        // Set first so a failing root is reported only once; with nothing pushed, the next call
        // ends the walk.
        started_ = true;
        if (auto error = start()) return WalkStep(err(std::move(*error)));
    }
    while (!stack_.empty()) {
        if (!stack_.back().listed) {
            if (auto error = list_top()) {
                // The unreadable directory is dropped, and the walk goes on with its parent's
                // remaining children.
                stack_.pop_back();
                return WalkStep(err(std::move(*error)));
            }
        }
        Frame& top = stack_.back();
        if (top.next == top.children.size()) {
            stack_.pop_back();
            continue;
        }
        const Child& child = top.children[top.next++];
        std::string path = join_path(top.path, child.name);
        const std::size_t depth = top.depth + 1;
        const bool matches = is_definition_name(child.name);

        auto kind = classify(path, child);
        // A child that cannot be classified, such as a broken link, is neither entered nor
        // reported.
        if (!kind.ok()) return WalkStep(err(std::move(kind).error()));
        // A directory at depth 3 is pushed, and its children reach depth 4; a directory at depth 4
        // is reported if its name matches but is never entered.
        if (kind->is_dir && depth < max_depth) {
            stack_.push_back(Frame(path, depth));
        }
        if (matches) return WalkStep(WalkEntry{std::move(path), depth, kind->is_dir});
    }
    return std::nullopt;
}

// The root is followed like any link; a root that is not a directory has no entries.
std::optional<WalkError> DefinitionWalk::start() {
    struct stat st {};
    if (::stat(root_.c_str(), &st) != 0) return WalkError{root_, errno};
    if (S_ISDIR(st.st_mode)) stack_.push_back(Frame(root_, 0));
    return std::nullopt;
}

// Reads the whole listing at once, so no directory stays open while its subtree is walked.
std::optional<WalkError> DefinitionWalk::list_top() {
    Frame& frame = stack_.back();
    frame.listed = true;
    os::UniqueDir dir(opendir(frame.path.c_str()));
    if (!dir) return WalkError{frame.path, errno};
    struct stat st {};
    // These identify the directory as opened, and is_ancestor compares against them; every frame
    // on the stack has been listed by the time classify runs.
    if (fstat(dirfd(dir.get()), &st) != 0) return WalkError{frame.path, errno};
    frame.dev = st.st_dev;
    frame.ino = st.st_ino;
    while (const dirent* entry = readdir(dir.get())) {
        if (is_dot_or_dot_dot(entry->d_name)) continue;
        frame.children.push_back(Child{entry->d_name, entry->d_type});
    }
    return std::nullopt;
}

// Only links and entries of unknown type cost a status lookup; the listing's type is enough
// for plain files and directories.
Result<DefinitionWalk::Classified, WalkError> DefinitionWalk::classify(const std::string& path,
                                                                       const Child& child) const {
    // A plain directory skips the ancestor check; only links and unknown types get a device and
    // inode from here.
    if (child.type == DT_DIR) return Classified{true, 0, 0};
    if (child.type != DT_LNK && child.type != DT_UNKNOWN) return Classified{false, 0, 0};

    struct stat st {};
    // An unknown type needs lstat to tell a link from anything else before the link is followed.
    if (child.type == DT_UNKNOWN) {
        if (::lstat(path.c_str(), &st) != 0) return err(WalkError{path, errno});
        if (!S_ISLNK(st.st_mode)) return Classified{S_ISDIR(st.st_mode), st.st_dev, st.st_ino};
    }
    if (::stat(path.c_str(), &st) != 0) return err(WalkError{path, errno});
    const bool is_dir = S_ISDIR(st.st_mode);
    // A link back to a directory that contains it would be walked again and again.
    if (is_dir && is_ancestor(st.st_dev, st.st_ino)) return err(WalkError{path, ELOOP});
    return Classified{is_dir, st.st_dev, st.st_ino};
}

bool DefinitionWalk::is_ancestor(dev_t dev, ino_t ino) const {
    for (const Frame& frame : stack_) {
        if (frame.dev == dev && frame.ino == ino) return true;
    }
    return false;
}

}  // namespace keldra::importer
