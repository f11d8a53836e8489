/*
 * Tests the text of the import change report. A kind section is its heading and count, then one "
 * - " line per id in the order given; an absent list and an empty list both read 0. A service
 * section splits into separate service and plan counts. The dry-run line appears only when true.
 */
#include <gtest/gtest.h>

#include "cmd/import/change_report.hpp"

namespace keldra::importer {
namespace {

TEST(ChangeReport, KindSectionAbsentEmptyAndPresent) {
    EXPECT_EQ(kind_section_lines("Adds", std::nullopt), "Adds: 0\n");
    EXPECT_EQ(kind_section_lines("Deletes", IdList{}), "Deletes: 0\n");
    EXPECT_EQ(kind_section_lines("Updates", IdList{"z", "a", ""}),
              "Updates: 3\n  - z\n  - a\n  - \n");
}

// An absent service section prints a single line, but an empty one prints both the service line
// and the plan line with 0.
TEST(ChangeReport, ServiceSectionSplitsServicesAndPlans) {
    EXPECT_EQ(service_section_lines("Adds", std::nullopt), "Adds: 0\n");
    EXPECT_EQ(service_section_lines("Deletes", ServicePlanIds{}),
              "Service deletes: 0\nPlan deletes: 0\n");
    EXPECT_EQ(service_section_lines("Updates", ServicePlanIds{{"svc"}, {"p2", "p1"}}),
              "Service updates: 1\n  - svc\nPlan updates: 2\n  - p2\n  - p1\n");
}

TEST(ChangeReport, DryRunAndFileList) {
    EXPECT_EQ(dry_run_line(true), "Dry run: true\n");
    EXPECT_EQ(dry_run_line(false), "");
    EXPECT_EQ(found_files_lines({"a/x.json", ".json"}),
              "Found files: 2\n  * a/x.json\n  * .json\n");
}

}  // namespace
}  // namespace keldra::importer
