/*
 * Tests the path helpers the importer relies on. strip_path_prefix takes a root off a walked path
 * one whole component at a time, and must undo join_path for every root form the command line may
 * bring. When the root is no component prefix, it fails with an error whose diagnostic is
 * "StripPrefixError(())". parent_path, file_name and file_stem split a path into its directory,
 * its last name and that name without its final extension.
 */
#include <gtest/gtest.h>
#include <string>

#include "cmd/import/definition_walk.hpp"
#include "cmd/import/import_paths.hpp"

namespace keldra::importer {
namespace {

// One root and path pair; relative is what must remain after the root is taken off.
struct StripCase {
    const char* root;
    const char* path;
    const char* relative;  // nullptr: root is no prefix
};

class StripPrefix : public ::testing::TestWithParam<StripCase> {};

// Matching goes by components, not by text: "defsx/a.json" is refused under "defs" although "defs"
// is a prefix of its text, and "./defs" does not strip "defs/a.json".
TEST_P(StripPrefix, TakesRootOffComponentWise) {
    const StripCase& c = GetParam();
    auto rest = strip_path_prefix(c.path, c.root);
    if (c.relative == nullptr) {
        ASSERT_FALSE(rest.ok());
        EXPECT_EQ(rest.error().diagnostic(), "StripPrefixError(())");
    } else {
        ASSERT_TRUE(rest.ok()) << c.root << " " << c.path;
        EXPECT_EQ(*rest, c.relative);
    }
}

INSTANTIATE_TEST_SUITE_P(Roots, StripPrefix,
                         ::testing::Values(StripCase{"defs", "defs/a/x.json", "a/x.json"},
                                           StripCase{"defs/", "defs/a/x.json", "a/x.json"},
                                           StripCase{"./defs", "./defs/a/x.json", "a/x.json"},
                                           StripCase{".", "./x.json", "x.json"},
                                           StripCase{"./", "./sub/x.json", "sub/x.json"},
                                           StripCase{"/", "/x.json", "x.json"},
                                           StripCase{"/tmp/d", "/tmp/d/x.json", "x.json"},
                                           StripCase{"a//b/", "a//b/x.json", "x.json"},
                                           StripCase{"a/./b", "a/./b/x.json", "x.json"},
                                           StripCase{"defs", "other/x.json", nullptr},
                                           StripCase{"defs", "defsx/a.json", nullptr},
                                           StripCase{"./defs", "defs/a.json", nullptr}));

// Every root form the command line may bring strips the entries the walk joins to it.
TEST(StripPrefix, InvertsJoin) {
    // Each root gets "a" and then "x.json" joined on, for example "defs/" to "defs/a/x.json" and
    // "/abs/dir" to "/abs/dir/a/x.json". Stripping the same root must give back "a/x.json" for
    // every form.
    for (const char* root : {"defs", "defs/", "./defs", ".", "./", "/abs/dir", "a//b"}) {
        const std::string full = join_path(join_path(root, "a"), "x.json");
        auto rest = strip_path_prefix(full, root);
        ASSERT_TRUE(rest.ok()) << root;
        EXPECT_EQ(*rest, "a/x.json") << root;
    }
}

// A bare name has an empty parent, while "/a.json" keeps "/" and "./a.json" keeps ".". file_stem
// drops only the last extension, so "a.b.yaml" becomes "a.b". A name that is only a leading dot
// and a suffix, such as ".json", is kept whole, while "..json" gives ".".
TEST(PathParts, ParentNameAndStem) {
    EXPECT_EQ(parent_path("defs/svc/a.json"), "defs/svc");
    EXPECT_EQ(parent_path("./a.json"), ".");
    EXPECT_EQ(parent_path("/a.json"), "/");
    EXPECT_EQ(parent_path("a.json"), "");
    EXPECT_EQ(file_name("defs/svc/a.json"), "a.json");
    EXPECT_EQ(file_name("a.json"), "a.json");
    EXPECT_EQ(file_stem("x.json"), "x");
    EXPECT_EQ(file_stem("a.b.yaml"), "a.b");
    EXPECT_EQ(file_stem(".json"), ".json");
    EXPECT_EQ(file_stem("..json"), ".");
}

}  // namespace
}  // namespace keldra::importer
