/*
 * Tests loading and saving the configuration under a home directory made fresh for each test.
 * save_to writes .keldra/config with private modes and returns the file's path. load_from reads it
 * back, and a missing file or contents it cannot use load as an empty Config. Other tests check
 * how paths are joined, the exact saved text, that no temporary files remain, and which OS error
 * is returned when .keldra or config has the wrong file type.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/config_file.hpp"

namespace keldra::config {
namespace {

namespace fs = std::filesystem;

class ConfigFile : public testing::Test {
  protected:
    void SetUp() override {
        // Directories made below must not be group-writable, which the configuration refuses.
        ::umask(022);
        // mkdtemp replaces the XXXXXX in place. The buffer then holds the new directory's name,
        // which is kept as home_.
        std::string pattern = (fs::temp_directory_path() / "keldra-config-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
    }
    void TearDown() override { fs::remove_all(home_); }

    std::string file() const { return home_ + "/.keldra/config"; }
    std::string contents() const {
        std::ifstream in(file(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const std::string& text) const {
        fs::create_directories(home_ + "/.keldra");
        // Writes the file directly, without save_to, to set up contents and modes that save_to
        // would not produce.
        std::ofstream(file(), std::ios::binary) << text;
    }
    static mode_t mode_of(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        // Keeps only the permission, setuid, setgid and sticky bits, and drops the file type, so
        // results compare with plain modes such as 0600.
        return st.st_mode & 07777;
    }
    static const OsError* os_error(const AnyError& e) { return e.get<OsError>(); }

    std::string home_;
};

TEST_F(ConfigFile, PathsDoNotDoubleTheSeparator) {
    EXPECT_EQ(config_file_path("/home/u"), "/home/u/.keldra/config");
    EXPECT_EQ(config_file_path("/home/u/"), "/home/u/.keldra/config");
    EXPECT_EQ(config_file_path("/"), "/.keldra/config");
}

TEST_F(ConfigFile, MissingFileLoadsEmptyAndCreatesNothing) {
    auto loaded = load_from(home_);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.value(), Config{});
    EXPECT_FALSE(fs::exists(home_ + "/.keldra"));
}

TEST_F(ConfigFile, SaveWritesTheExactFilePrivately) {
    auto saved = save_to(home_, Config{"key1", "https://api.example.com"});
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.value(), file());
    // Keys are written in a fixed order, api_key then api_url, one per line, followed by a blank
    // line.
    EXPECT_EQ(contents(), "api_key: key1\napi_url: https://api.example.com\n\n");
    EXPECT_EQ(mode_of(home_ + "/.keldra"), 0700u);
    EXPECT_EQ(mode_of(file()), 0600u);
    EXPECT_EQ(load_from(home_).value(), (Config{"key1", "https://api.example.com"}));

    ASSERT_TRUE(save_to(home_, Config{}).ok());
    // An empty key is written as '' and a missing URL as null.
    EXPECT_EQ(contents(), "api_key: ''\napi_url: null\n\n");
    // Only the file itself is left in the directory: no temporary files.
    EXPECT_EQ(std::distance(fs::directory_iterator(home_ + "/.keldra"), fs::directory_iterator{}),
              1);
}

TEST_F(ConfigFile, SaveMakesAWorldReadableFilePrivate) {
    write("api_key: old\n");
    ::chmod(file().c_str(), 0644);
    ASSERT_TRUE(save_to(home_, Config{"new", std::nullopt}).ok());
    EXPECT_EQ(mode_of(file()), 0600u);
}

TEST_F(ConfigFile, SaveCreatesAMissingHomeWithItsParents) {
    const std::string home = home_ + "/a/b/";
    auto saved = save_to(home, Config{"k", std::nullopt});
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.value(), home_ + "/a/b/.keldra/config");
    EXPECT_EQ(load_from(home).value(), (Config{"k", std::nullopt}));
}

TEST_F(ConfigFile, BadContentsLoadEmpty) {
    // Malformed YAML, an empty file and a file that holds only api_url all load as an empty Config
    // rather than an error. So does the last entry.
    for (const char* text : {"api_key: [\n", "", "api_url: u\n", "\xFF\xFE\xFD"}) {
        write(text);
        auto loaded = load_from(home_);
        ASSERT_TRUE(loaded.ok()) << text;
        EXPECT_EQ(loaded.value(), Config{}) << text;
    }
}

// With .keldra as a regular file, loading fails with ENOTDIR and saving fails with EEXIST.
TEST_F(ConfigFile, KeldraBeingAFile) {
    std::ofstream(home_ + "/.keldra") << "x";
    auto loaded = load_from(home_);
    ASSERT_FALSE(loaded.ok());
    ASSERT_NE(os_error(loaded.error()), nullptr);
    EXPECT_EQ(os_error(loaded.error())->code, ENOTDIR);

    auto saved = save_to(home_, Config{"k", std::nullopt});
    ASSERT_FALSE(saved.ok());
    ASSERT_NE(os_error(saved.error()), nullptr);
    EXPECT_EQ(os_error(saved.error())->code, EEXIST);
}

// A directory named config loads as empty, unlike a file named .keldra. Saving fails with EISDIR
// and leaves only that directory behind.
TEST_F(ConfigFile, ConfigBeingADirectory) {
    fs::create_directories(file());
    auto loaded = load_from(home_);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.value(), Config{});

    auto saved = save_to(home_, Config{"k", std::nullopt});
    ASSERT_FALSE(saved.ok());
    ASSERT_NE(os_error(saved.error()), nullptr);
    EXPECT_EQ(os_error(saved.error())->code, EISDIR);
    EXPECT_EQ(std::distance(fs::directory_iterator(home_ + "/.keldra"), fs::directory_iterator{}),
              1);
}

}  // namespace
}  // namespace keldra::config
