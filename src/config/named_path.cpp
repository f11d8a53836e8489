/*
 * Builds the four kinds of NamedPath and turns a reason into a refusal message. Each factory sets
 * whether a link is shown, the verb that joins the link to its path, and whether the path is the
 * program's own.
 */
#include "config/named_path.hpp"

namespace keldra::config {

NamedPath::NamedPath(std::string path, std::string link, std::string_view leads, bool ours)
    : path_(std::move(path)), link_(std::move(link)), leads_(leads), ours_(ours) {}

NamedPath NamedPath::ours(std::string path) {
    return NamedPath(std::move(path), "", "", true);
}

NamedPath NamedPath::plain(std::string path) {
    return NamedPath(std::move(path), "", "", false);
}

NamedPath NamedPath::to(std::string link, std::string path) {
    return NamedPath(std::move(path), std::move(link), "to", false);
}

NamedPath NamedPath::into(std::string link, std::string path) {
    return NamedPath(std::move(path), std::move(link), "into", false);
}

AnyError NamedPath::refusal(std::string_view what) const {
    std::string text = "Refusing to use ";
    // ours() and plain() pass an empty link, so the path itself is named; to() and into() supply
    // the link and its verb.
    if (link_.empty()) {
        text += path_ + ": it is ";
    } else {
        text += link_ + ": it leads ";
        text += leads_;
        text += " " + path_ + ", which is ";
    }
    text += what;
    return AnyError::message(std::move(text));
}

}  // namespace keldra::config
