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
        {"own private folder", NamedPath::ours("/h/.keldra"), status(me, S_IFDIR | 0700),
         "accepted"},
        {"own open folder", NamedPath::ours("/h/.keldra"), status(me, S_IFDIR | 0777), dir_fix},
        {"own open file", NamedPath::ours("/h/.keldra/config"), status(me, S_IFREG | 0620),
         "Refusing to use /h/.keldra/config: it is writable by group or others; fix it with: "
         "chmod 600 /h/.keldra/config"},
        {"sticky folder", NamedPath::ours("/h/.keldra"), status(me, S_IFDIR | 01777), open_dir},
        {"root's open folder", NamedPath::ours("/h/.keldra"), status(0, S_IFDIR | 0777),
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

// The fix is a command only where the error shows one that does exactly that when pasted from any
// folder: the path quoted for the shell where it must be, and said in words where the error's
// quoting would change the command (quote, backslash, control characters, what is not UTF-8) or
// where the path depends on the folder it is run from.
TEST(ConfigRefusal, TheFixIsACommandOnlyWhereOneCanBePasted) {
    struct Case {
        std::string path;
        std::string fix;
    } cases[] = {
        {"/h/x/.keldra", "; fix it with: chmod 700 /h/x/.keldra"},
        {"/h/sp ace/.keldra", "; fix it with: chmod 700 '/h/sp ace/.keldra'"},
        {"/h/$(touch PWNED)/.keldra", "; fix it with: chmod 700 '/h/$(touch PWNED)/.keldra'"},
        {"/h/a;`b`&/.keldra", "; fix it with: chmod 700 '/h/a;`b`&/.keldra'"},
        {"/h/caf\xc3\xa9/.keldra", "; fix it with: chmod 700 '/h/caf\xc3\xa9/.keldra'"},
        // The shell's own escape for a single quote is a backslash, which the error escapes.
        {"/h/it's/.keldra", "; make it private to you (mode 700)"},
        {"/h/a\"b/.keldra", "; make it private to you (mode 700)"},
        {"/h/a\\b/.keldra", "; make it private to you (mode 700)"},
        {"/h/a\nb/.keldra", "; make it private to you (mode 700)"},
        {"/h/a\tb/.keldra", "; make it private to you (mode 700)"},
        {"/h/a\x7f"
         "b/.keldra",
         "; make it private to you (mode 700)"},
        {"/h/a\xc2\x9b"
         "b/.keldra",
         "; make it private to you (mode 700)"},
        {"/h/a\xff"
         "b/.keldra",
         "; make it private to you (mode 700)"},
        {"h/.keldra", "; make it private to you (mode 700)"},
        {"./.keldra", "; make it private to you (mode 700)"},
    };
    const uid_t me = ::geteuid();
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(NamedPath::ours(c.path), status(me, S_IFDIR | 0777)),
                  "Refusing to use " + c.path + ": it is writable by group or others" + c.fix)
            << c.path;
    }
    EXPECT_EQ(refusal(NamedPath::ours("/h/sp ace/config"), status(me, S_IFREG | 0666)),
              "Refusing to use /h/sp ace/config: it is writable by group or others; fix it with: "
              "chmod 600 '/h/sp ace/config'");
    EXPECT_EQ(refusal(NamedPath::ours("/h/a\nb/config"), status(me, S_IFREG | 0666)),
              "Refusing to use /h/a\nb/config: it is writable by group or others; make it private "
              "to you (mode 600)");
}

}  // namespace
}  // namespace keldra::config
