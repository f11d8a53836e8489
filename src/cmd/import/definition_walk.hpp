#pragma once
// The walk that finds definition files: depth first, pre-order, in the directory listing order
// of the operating system, following symbolic links, down to four levels below the root.
#include <sys/types.h>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error/result.hpp"

namespace keldra::importer {

struct WalkEntry {
    std::string path;       // the root as given, joined with the entry's path below it
    std::size_t depth = 0;  // 1 for entries directly inside the root
    bool is_dir = false;    // after following links
};

// A place the walk could not go: a missing or unreadable directory, a broken link, a loop.
struct WalkError {
    std::string path;
    int code = 0;  // errno, ELOOP for a link back to an ancestor
};

using WalkStep = Result<WalkEntry, WalkError>;

// True when a name ends in ".json" or ".yaml", compared byte for byte.
bool is_definition_name(std::string_view name);

// `root` joined with one more component, without doubling a trailing separator.
std::string join_path(std::string_view root, std::string_view name);

class DefinitionWalk {
  public:
    static constexpr std::size_t max_depth = 4;

    explicit DefinitionWalk(std::string root);

    // The next matching entry or walk error; nullopt once the walk is over.
    std::optional<WalkStep> step();
    // The next matching entry, skipping walk errors.
    std::optional<WalkEntry> next();

  private:
    struct Child {
        std::string name;
        unsigned char type = 0;  // d_type from the listing
    };
    struct Frame {
        Frame(std::string dir, std::size_t at) : path(std::move(dir)), depth(at) {}
        std::string path;
        std::size_t depth = 0;
        dev_t dev = 0;
        ino_t ino = 0;
        bool listed = false;
        std::vector<Child> children;
        std::size_t next = 0;
    };
    struct Classified {
        bool is_dir = false;
        dev_t dev = 0;
        ino_t ino = 0;
    };

    std::optional<WalkError> start();
    std::optional<WalkError> list_top();
    Result<Classified, WalkError> classify(const std::string& path, const Child& child) const;
    bool is_ancestor(dev_t dev, ino_t ino) const;

    std::string root_;
    bool started_ = false;
    std::vector<Frame> stack_;
};

}  // namespace keldra::importer
