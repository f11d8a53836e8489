/*
 * Pins the texts that AnyError renders for plain messages, OS errors, gRPC statuses and YAML
 * errors, and the final report each one makes.
 */
#include "error/any_error.hpp"

#include <gtest/gtest.h>

namespace keldra {
namespace {

TEST(AnyError, PlainMessageIsQuotedWithEscapes) {
    EXPECT_EQ(AnyError::message("Could not locate home dir").diagnostic(),
              "\"Could not locate home dir\"");
    EXPECT_EQ(AnyError::message("a\"b\\c\nd\x01").diagnostic(), "\"a\\\"b\\\\c\\nd\\u{1}\"");
}

TEST(AnyError, OsErrorRenderings) {
    AnyError e = OsError{13};
    EXPECT_EQ(e.display(), "Permission denied (os error 13)");
    EXPECT_EQ(e.diagnostic(),
              "Os { code: 13, kind: PermissionDenied, message: \"Permission denied\" }");
}

TEST(AnyError, StatusDiagnosticOmitsEmptyFields) {
    auto s = grpc::Status::make(grpc::Code::Unknown, "Service was not ready: transport error");
    EXPECT_EQ(AnyError(s).diagnostic(),
              "Status { code: Unknown, message: \"Service was not ready: transport error\", "
              "source: None }");
    // An empty message drops the message field entirely, rather than printing it as "".
    EXPECT_EQ(AnyError(grpc::Status::make(grpc::Code::Internal, "")).diagnostic(),
              "Status { code: Internal, source: None }");
}

TEST(AnyError, YamlErrorWithAndWithoutPlace) {
    EXPECT_EQ(AnyError(YamlError{"EOF while parsing a value", {}, {}}).diagnostic(),
              "Error(\"EOF while parsing a value\")");
    // A line and column are printed only when the error carries them.
    EXPECT_EQ(AnyError(YamlError{"bad", 2, 5}).diagnostic(), "Error(\"bad\", line: 2, column: 5)");
}

TEST(AnyError, FinalReportPrefixesAllButAVerbatimLine) {
    struct Case {
        AnyError error;
        std::string report;
    };
    const Case cases[] = {
        {AnyError::message("Could not locate home dir"), "Error: \"Could not locate home dir\"\n"},
        {OsError{2},
         "Error: Os { code: 2, kind: NotFound, message: \"No such file or directory\" }\n"},
        {VerbatimError{"Invalid reset type\n"}, "Invalid reset type\n"},
        {VerbatimError{"Error: no filter supplied\n"}, "Error: no filter supplied\n"},
    };
    // Every report ends in a newline. Each error is shown after "Error: " except a verbatim one,
    // which appears as it is, even when it already begins with "Error: ".
    for (const Case& c : cases) EXPECT_EQ(c.error.final_report(), c.report);
}

}  // namespace
}  // namespace keldra
