/*
 * Splits path texts on "/" and compares them component by component, so the import can name each
 * found file relative to the directory it was given. strip_path_prefix builds component lists of
 * both texts with components() and keeps what follows the root's components. parent_path and
 * file_name first drop trailing separators, so "defs/a/" is treated as "defs/a". Every step works
 * on bytes and never touches the file system.
 */
#include "cmd/import/import_paths.hpp"

#include <vector>

namespace keldra::importer {
namespace {

// The components of a path: a leading "/" is one component, repeated separators and "."
// inside the path vanish, and a leading "." stays (as the current directory).
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> out;
    // The root of an absolute path is its own component, so an absolute path never matches a
    // relative root.
    if (!path.empty() && path.front() == '/') out.push_back("/");
    std::size_t pos = 0;
    while (pos < path.size()) {
        std::size_t end = path.find('/', pos);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(pos, end - pos);
        // Only a "." at the very start is kept, so a root that starts with "./" matches only paths
        // that also start with it.
        const bool leading_dot = part == "." && pos == 0;
        if (!part.empty() && (part != "." || leading_dot)) out.push_back(part);
        // When no separator is left, end is the size, and pos passes the end and stops the loop.
        pos = end + 1;
    }
    return out;
}

std::string_view trim_trailing_separators(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

Result<std::string> strip_path_prefix(std::string_view path, std::string_view root) {
    const auto full = components(path);
    const auto prefix = components(root);
    if (prefix.size() > full.size()) return err(AnyError(PathPrefixError{}));
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Whole components are compared, so the root "def" does not match "defs/a.json".
        if (full[i] != prefix[i]) return err(AnyError(PathPrefixError{}));
    }
    // The rest is joined with single separators; a path equal to its root gives "".
    std::string rest;
    for (std::size_t i = prefix.size(); i < full.size(); ++i) {
        if (!rest.empty()) rest += '/';
        rest += full[i];
    }
    return rest;
}

std::string_view parent_path(std::string_view path) {
    path = trim_trailing_separators(path);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    // "/x" has the root as its parent, not "".
    if (slash == 0) return path.substr(0, 1);
    // "defs//a" finds its last slash at index 5, and trimming "defs/" gives "defs".
    return trim_trailing_separators(path.substr(0, slash));
}

std::string_view file_name(std::string_view path) {
    path = trim_trailing_separators(path);
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view file_stem(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return name;
    return name.substr(0, dot);
}

}  // namespace keldra::importer
