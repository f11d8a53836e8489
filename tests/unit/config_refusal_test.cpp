#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "config/private_path.hpp"

namespace keldra::config {
namespace {

struct stat status(uid_t uid, mode_t mode) {
    struct stat st {};
    st.st_uid = uid;
    st.st_mode = mode;
    return st;
}

std::string refusal(const NamedPath& path, const struct stat& st) {
    Outcome checked = check_private(path, st);
    return checked.ok() ? "accepted" : checked.error().display();
}

// A chmod is told only where it changes nothing but the program's own folder or file: never
// given a link's name (it would follow the link), nor for a shared folder or one the user
// cannot change.
TEST(ConfigRefusal, TheFixIsToldOnlyForTheProgramsOwnPaths) {
    const uid_t me = ::geteuid();
    const std::string open_dir = "Refusing to use /h/.keldra: it is writable by group or others";
    const std::string dir_fix = open_dir + "; fix it with: chmod 700 /h/.keldra";
    struct Case {
        const char* name;
        NamedPath path;
        struct stat st;
        std::string expected;
    } cases[] = {
        {"own private folder", NamedPath::own("/h/.keldra"), status(me, S_IFDIR | 0700),
         "accepted"},
        {"own open folder", NamedPath::own("/h/.keldra"), status(me, S_IFDIR | 0777), dir_fix},
        {"own open file", NamedPath::own("/h/.keldra/config"), status(me, S_IFREG | 0620),
         "Refusing to use /h/.keldra/config: it is writable by group or others; fix it with: "
         "chmod 600 /h/.keldra/config"},
        {"sticky folder", NamedPath::own("/h/.keldra"), status(me, S_IFDIR | 01777), open_dir},
        {"root's open folder", NamedPath::own("/h/.keldra"), status(0, S_IFDIR | 0777),
         me == 0 ? dir_fix : open_dir},
        {"file in a linked folder", NamedPath::plain("/h/.keldra/config"),
         status(me, S_IFREG | 0666),
         "Refusing to use /h/.keldra/config: it is writable by group or others"},
        {"folder a link leads to", NamedPath::to("/h/.keldra", "/tmp"), status(me, S_IFDIR | 0777),
         "Refusing to use /h/.keldra: it leads to /tmp, which is writable by group or others"},
        {"folder a link leads into", NamedPath::into("/h/.keldra/config", "/dev/shm"),
         status(0, S_IFDIR | 01777),
         "Refusing to use /h/.keldra/config: it leads into /dev/shm, which is writable by group "
         "or others"},
        {"folder of another user a link leads to", NamedPath::to("/h/.keldra", "/srv/x"),
         status(me + 1, S_IFDIR | 0700),
         "Refusing to use /h/.keldra: it leads to /srv/x, which is owned by user id " +
             std::to_string(me + 1) + ", but it must belong to you or root"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.path, c.st), c.expected) << c.name;
}

}  // namespace
}  // namespace keldra::config
