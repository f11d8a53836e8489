/*
 * Tests DefinitionWalk over a scratch tree made fresh for each test. It checks which entries the
 * walk yields: names ending in ".json" or ".yaml", directories included, down to depth four, in
 * listing order, depth first. It also checks how the walk follows links. next() yields only
 * entries, while step() also yields each failure, such as a loop or a broken link, and the walk
 * goes on after it. Both end with an empty optional.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "cmd/import/definition_walk.hpp"

namespace keldra::importer {
namespace {

namespace fs = std::filesystem;

// A scratch directory tree, removed afterwards (links are removed, never followed).
class WalkTree : public ::testing::Test {
  protected:
    // mkdtemp fills in the XXXXXX of the pattern in place, so it is handed the string's own
    // writable buffer.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "keldra-walk-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    // Creates any missing parent directories first, then writes "{}" as the file's body.
    void file(const std::string& rel) {
        fs::create_directories((fs::path(root_) / rel).parent_path());
        std::ofstream(fs::path(root_) / rel) << "{}";
    }
    void dir(const std::string& rel) { fs::create_directories(fs::path(root_) / rel); }
    // The target is stored as given, so a relative target resolves from the link's own directory.
    void link(const std::string& rel, const std::string& target) {
        fs::create_directories((fs::path(root_) / rel).parent_path());
        fs::create_symlink(target, fs::path(root_) / rel);
    }

    // The relative paths of every entry, in walk order.
    std::vector<std::string> walk(const std::string& root) {
        std::vector<std::string> out;
        DefinitionWalk w(root);
        while (auto entry = w.next()) out.push_back(entry->path.substr(root_.size() + 1));
        return out;
    }
    std::vector<std::string> walk() { return walk(root_); }
    // Walks again through step() and keeps only the error codes, which the tests compare with
    // errno values.
    std::vector<int> errors() {
        std::vector<int> out;
        DefinitionWalk w(root_);
        while (auto step = w.step()) {
            if (!step->ok()) out.push_back(step->error().code);
        }
        return out;
    }
    static std::set<std::string> as_set(const std::vector<std::string>& v) {
        return {v.begin(), v.end()};
    }

    std::string root_;
};

// The suffix match is exact and lowercase, so ".yml", ".JSON", ".Yaml" and "x.json.bak" are left
// out. A name that is only the suffix, such as ".json", counts, but "json" with no dot does not.
TEST_F(WalkTree, NamesMatchOnlyJsonAndYamlSuffixesByteForByte) {
    for (const char* name : {"a.json", "b.yaml", ".json", ".hidden.yaml", "a.b.json", "a.yml",
                             "b.JSON", "c.Yaml", "x.json.bak", "c.txt", "json", "yaml"}) {
        file(name);
    }
    EXPECT_EQ(as_set(walk()),
              (std::set<std::string>{"a.json", "b.yaml", ".json", ".hidden.yaml", "a.b.json"}));
}

// "x.json" is at depth 1 and "a/b/c/x.json" at depth 4, so both are found. "a/b/c/d/y.json" is at
// depth 5 and is not. The directory "deep.json" is itself an entry at depth 4, but nothing inside
// it is.
TEST_F(WalkTree, DepthFourIsTheDeepestEntry) {
    file("x.json");
    file("a/b/c/x.json");
    file("a/b/c/d/y.json");
    dir("a/b/c/deep.json/z");
    file("a/b/c/deep.json/z.json");
    EXPECT_EQ(as_set(walk()), (std::set<std::string>{"x.json", "a/b/c/x.json", "a/b/c/deep.json"}));
}

// "old.json" is yielded and also entered. ".hidden" is no entry, since it has no suffix, yet it is
// still entered, so hidden directories are not skipped.
TEST_F(WalkTree, MatchingDirectoriesAreEntriesAndAreEntered) {
    file("old.json/inner.yaml");
    file(".hidden/h.json");
    const auto found = walk();
    EXPECT_EQ(as_set(found),
              (std::set<std::string>{"old.json", "old.json/inner.yaml", ".hidden/h.json"}));
    const auto dir_at = std::find(found.begin(), found.end(), "old.json");
    const auto inner_at = std::find(found.begin(), found.end(), "old.json/inner.yaml");
    EXPECT_EQ(inner_at, dir_at + 1) << "a directory comes right before its contents";
}

TEST_F(WalkTree, OrderIsTheListingOrderDepthFirst) {
    for (const char* name : {"q.json", "b.json", "m.yaml", "z.json", "a.yaml"}) file(name);
    for (const char* name : {"sub1/x.json", "sub1/y.json", "sub2/x.json"}) file(name);
    // The same listing the walker sees, recursively, without sorting.
    std::vector<std::string> expected;
    // The lambda receives itself as self because a lambda cannot name itself to recurse.
    auto list = [&](auto& self, const std::string& rel) -> void {
        DIR* d = opendir((root_ + (rel.empty() ? "" : "/" + rel)).c_str());
        // In this void lambda, a failed ASSERT returns only from the lambda, not from the test.
        ASSERT_NE(d, nullptr);
        std::vector<std::string> names;
        while (dirent* e = readdir(d)) names.push_back(e->d_name);
        closedir(d);
        for (const auto& name : names) {
            if (name == "." || name == "..") continue;
            const std::string child = rel.empty() ? name : rel + "/" + name;
            // The same name rule decides here as in the walk, so the only thing the test compares
            // is the order.
            if (is_definition_name(name)) expected.push_back(child);
            if (fs::is_directory(root_ + "/" + child)) self(self, child);
        }
    };
    list(list, "");
    EXPECT_EQ(walk(), expected);
}

// Through "twin", the files of "real" are found a second time under the link's path. A link to a
// file counts by the link's own name: "alias.yaml" points at "f.txt". None of this is an error.
TEST_F(WalkTree, LinksAreFollowed) {
    file("real/a.json");
    file("data/f.txt");
    link("twin", "real");              // a sibling directory: its files are found twice
    link("alias.yaml", "data/f.txt");  // a link to a file is that file
    EXPECT_EQ(as_set(walk()), (std::set<std::string>{"real/a.json", "twin/a.json", "alias.yaml"}));
    EXPECT_TRUE(errors().empty());
}

// "back.json" leads to an ancestor and "self" to its own directory, and both give ELOOP. The
// dangling "gone.json" gives ENOENT. None of the three is yielded, though two of them match the
// name rule. The codes are sorted because their order follows the listing.
TEST_F(WalkTree, LoopsAndBrokenLinksAreErrorsAndTheWalkGoesOn) {
    file("a/x.json");
    link("a/back.json", "..");  // back to the root: an ancestor
    link("a/self", ".");        // the directory itself
    link("gone.json", "missing");
    file("z.json");
    EXPECT_EQ(as_set(walk()), (std::set<std::string>{"a/x.json", "z.json"}));
    auto codes = errors();
    std::sort(codes.begin(), codes.end());
    std::vector<int> expected{ELOOP, ELOOP, ENOENT};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(codes, expected);
}

// A root that is a matching file yields nothing. A missing root gives exactly one failed step,
// after which the walk is over.
TEST_F(WalkTree, RootIsNeverAnEntry) {
    file("inside.json");
    EXPECT_EQ(walk(root_ + "/inside.json"), std::vector<std::string>{}) << "a file as root";
    EXPECT_EQ(walk(root_ + "/missing"), std::vector<std::string>{});
    DefinitionWalk missing(root_ + "/missing");
    auto step = missing.step();
    ASSERT_TRUE(step.has_value());
    EXPECT_FALSE(step->ok());
    EXPECT_FALSE(missing.step().has_value());
}

// Paths found through a linked root keep the link's name. A trailing separator on the root is not
// repeated in entry paths. Depth counts from the root, so "a/x.json" is at depth 2.
TEST_F(WalkTree, RootLinkIsFollowedAndTrailingSeparatorNotDoubled) {
    file("defs/a/x.json");
    link("via", "defs");
    EXPECT_EQ(walk(root_ + "/via"), std::vector<std::string>{"via/a/x.json"});
    DefinitionWalk w(root_ + "/defs/");
    auto entry = w.next();
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->path, root_ + "/defs/a/x.json");
    EXPECT_EQ(entry->depth, 2u);
}

// A separator is added only when the left side does not already end with one, and a "." on the
// left is kept.
TEST(JoinPath, AddsOneSeparator) {
    EXPECT_EQ(join_path("defs", "a.json"), "defs/a.json");
    EXPECT_EQ(join_path("defs/", "a.json"), "defs/a.json");
    EXPECT_EQ(join_path("/", "a.json"), "/a.json");
    EXPECT_EQ(join_path(".", "a.json"), "./a.json");
}

}  // namespace
}  // namespace keldra::importer
