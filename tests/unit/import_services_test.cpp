/*
 * Tests which walked files count as service definitions and where each service's long description
 * is looked for.
 */
#include <gtest/gtest.h>

#include "cmd/import/services_and_plans.hpp"

namespace keldra::importer {
namespace {

// A file is excluded only when "/plans/" appears in its path byte for byte. So a path that starts
// with "plans/" has no separator before the name and still counts. "Plans", "myplans", "plans2"
// and "plans.json" do not match either.
TEST(ServiceFiles, OnlyAFolderNamedPlansOnTheWayExcludes) {
    auto service = [](const char* path) { return is_service_file(WalkEntry{path, 1, false}); };
    EXPECT_TRUE(service("defs/svc/a.yaml"));
    EXPECT_TRUE(service("plans/x.json")) << "the path typed as plans";
    EXPECT_TRUE(service("defs/Plans/x.json"));
    EXPECT_TRUE(service("defs/myplans/x.json"));
    EXPECT_TRUE(service("defs/plans2/x.json"));
    EXPECT_TRUE(service("defs/plans.json"));
    EXPECT_FALSE(service("defs/svc/plans/p.json"));
    EXPECT_FALSE(service("plans/plans/y.json"));
    EXPECT_FALSE(service("srv/plans/catalog/a.json")) << "the path itself holds /plans/";
    EXPECT_FALSE(service("caf\xE9/plans/p.json")) << "names that are not UTF-8 around it";
}

// The description sits beside the file, named by its stem plus "-longDescription.md". A dot-only
// name like ".json" keeps its whole name. The parent and the stem are joined with "/" even when
// the parent is "/", which gives "//".
TEST(ServiceFiles, LongDescriptionBesideTheServiceByStem) {
    EXPECT_EQ(long_description_path("defs/svc/x.json"), "defs/svc/x-longDescription.md");
    EXPECT_EQ(long_description_path("defs/a.b.yaml"), "defs/a.b-longDescription.md");
    EXPECT_EQ(long_description_path("defs/.json"), "defs/.json-longDescription.md");
    EXPECT_EQ(long_description_path("./x.json"), "./x-longDescription.md");
    EXPECT_EQ(long_description_path("/x.json"), "//x-longDescription.md");
}

}  // namespace
}  // namespace keldra::importer
