/*
 * Tests the helpers the configuration writer relies on. final_link_target follows symbolic links
 * to the path they finally name; it can pass each link's own status to a check that stops the
 * walk. check_leads_to_file decides what a link may end at. TempFile, is_temp_name and
 * remove_stale_temp_files cover the temporary file written beside the target: its life, its
 * naming, and the clearing of old ones.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/link_target.hpp"
#include "config/private_path.hpp"
#include "config/temp_file.hpp"

namespace keldra::config {
namespace {

namespace fs = std::filesystem;

class ConfigLinks : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "keldra-links-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}));
    }

    std::string dir_;
};

// The chain runs from a through d/b to an absolute target that does not exist; a dangling end is
// still returned as the target. A missing path, or one that is not a link, is its own target.
TEST_F(ConfigLinks, FinalTargetFollowsEveryLinkAndKeepsADanglingEnd) {
    fs::create_directory(dir_ + "/d");
    fs::create_symlink("d/b", dir_ + "/a");            // relative to the link's directory
    fs::create_symlink(dir_ + "/end", dir_ + "/d/b");  // absolute, dangling
    struct Case {
        std::string path;
        std::string target;
    } cases[] = {
        {dir_ + "/a", dir_ + "/end"},
        {dir_ + "/d/b", dir_ + "/end"},
        {dir_ + "/missing", dir_ + "/missing"},
        {dir_ + "/d", dir_ + "/d"},
    };
    for (const Case& c : cases) {
        auto target = final_link_target(c.path);
        ASSERT_TRUE(target.ok()) << c.path;
        EXPECT_EQ(target.value(), c.target) << c.path;
    }
}

TEST_F(ConfigLinks, ALoopIsTheOsErrorLoop) {
    fs::create_symlink("b", dir_ + "/a");
    fs::create_symlink("a", dir_ + "/b");
    auto target = final_link_target(dir_ + "/a");
    ASSERT_FALSE(target.ok());
    ASSERT_NE(target.error().get<OsError>(), nullptr);
    EXPECT_EQ(target.error().get<OsError>()->code, ELOOP);
}

TEST_F(ConfigLinks, EachLinkIsCheckedByItsOwnStatusBeforeItIsFollowed) {
    fs::create_directory(dir_ + "/d");
    fs::create_symlink("d/b", dir_ + "/a");
    fs::create_symlink("../end", dir_ + "/d/b");
    std::vector<std::string> seen;
    // Every link visited is passed with a status that describes the link itself, not what it
    // points to.
    const auto record = [&seen](const std::string& link, const struct stat& st) -> Outcome {
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
        seen.push_back(link);
        return ok();
    };
    auto target = final_link_target(dir_ + "/a", record);
    ASSERT_TRUE(target.ok());
    // The relative target ../end is joined to its link's directory without being resolved, which
    // gives d/../end.
    EXPECT_EQ(target.value(), dir_ + "/d/../end");
    EXPECT_EQ(seen, (std::vector<std::string>{dir_ + "/a", dir_ + "/d/b"}));

    // The first refusal is the result, and the way stops there.
    seen.clear();
    const auto refuse_second = [&seen](const std::string& link, const struct stat&) -> Outcome {
        seen.push_back(link);
        // Refusing at the second link ends the walk there, so seen holds exactly two links.
        if (seen.size() == 2) return err(AnyError::message("refused " + link));
        return ok();
    };
    target = final_link_target(dir_ + "/a", refuse_second);
    ASSERT_FALSE(target.ok());
    EXPECT_EQ(target.error().display(), "refused " + dir_ + "/d/b");
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ConfigLinks, OnlyARegularFileOrNothingMayEndALink) {
    fs::create_directory(dir_ + "/folder");
    ASSERT_EQ(::mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    std::ofstream(dir_ + "/file") << "api_key: k\n";
    struct Case {
        std::string target;
        bool accepted;
    } cases[] = {
        {dir_ + "/file", true},  {dir_ + "/missing", true}, {dir_ + "/folder", false},
        {dir_ + "/fifo", false}, {"/dev/null", false},
    };
    for (const Case& c : cases) {
        // Accepted: a regular file or a missing path. Refused: a directory, a FIFO and the
        // /dev/null device.
        EXPECT_EQ(check_leads_to_file(dir_ + "/config", c.target).ok(), c.accepted) << c.target;
    }
}

TEST(ConfigTempNames, OnlyOurOwnPattern) {
    struct Case {
        const char* entry;
        bool ours;
    } cases[] = {
        {".config.aZ09xy", true},  {".config.aZ09x", false},  {".config.aZ09xyz", false},
        {".config.aZ-9xy", false}, {"config.aZ09xyz", false}, {".other.aZ09xy", false},
    };
    // Ours is a leading dot, the base name, a dot, then exactly six letters or digits. Five or
    // seven characters, a hyphen, a missing leading dot or another base name do not match.
    for (const Case& c : cases) EXPECT_EQ(is_temp_name(c.entry, "config"), c.ours) << c.entry;
}

TEST_F(ConfigLinks, AKeyBeingWrittenIsNeverLeftBehind) {
    {
        auto temp = TempFile::create(dir_, "config");
        ASSERT_TRUE(temp.ok());
        // Writing data makes the count below concern a file that holds a key, not an empty one.
        ASSERT_EQ(::write(temp.value().fd(), "secret", 6), 6);
        // Unnamed where the file system allows it: a crash now would leave nothing.
        EXPECT_EQ(entries(), temp.value().path().empty() ? 0u : 1u);
        // name_it gives the file a visible name in the directory. Leaving the scope without
        // renaming it into place must still delete it.
        ASSERT_TRUE(temp.value().name_it().ok());
        EXPECT_EQ(entries(), 1u);
    }
    // Dropped before it was renamed into place: removed.
    EXPECT_EQ(entries(), 0u);
}

TEST_F(ConfigLinks, StaleTemporaryFilesOfOursAreRemoved) {
    for (const char* name : {".config.old123", ".config.new123", ".config.notours"}) {
        std::ofstream(dir_ + "/" + name) << "api_key: k\n";
    }
    const std::time_t now = std::time(nullptr);
    // Both access and modification times are set two minutes back, so the two files fall before
    // the cutoff of one minute ago passed below.
    const timespec old_times[2] = {{now - 120, 0}, {now - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ + "/.config.old123").c_str(), old_times, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ + "/.config.notours").c_str(), old_times, 0), 0);
    // Only .config.old123 is both old and of our naming. .config.new123 matches but is recent, and
    // .config.notours is old but its suffix does not match.
    remove_stale_temp_files(dir_, "config", now - 60);
    EXPECT_FALSE(fs::exists(dir_ + "/.config.old123"));
    EXPECT_TRUE(fs::exists(dir_ + "/.config.new123"));
    EXPECT_TRUE(fs::exists(dir_ + "/.config.notours"));
}

}  // namespace
}  // namespace keldra::config
