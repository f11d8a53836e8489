// Every definition reader on a table of small files: the record it gives (in protobuf text
// form, so that set-but-empty optional fields show) or the rejection's message.
#include <string>

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include "cmd/import/readers/definition_readers.hpp"

namespace keldra::definitions {
namespace {

// Picks both the reader a file goes to in read_as and the record type its expectation is parsed as
// in expected_as; the two switches must stay in step.
enum class Kind { Chassis, Device, Hat, Lambda, Service, Plan };

// One row of the tables; name becomes the test name, so it must be unique within its suite and
// hold only letters, digits and underscores.
struct Case {
    std::string name;
    Kind kind;
    std::string file;
    // The record in text form, or "error: " and the rejection's message.
    std::string expected;
};

// Prints the name only, so a failure names the row instead of dumping its file.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The Service each plan is read under; the Plans table shows its id svc-1 as the service of every
// accepted plan, whatever the file says.
v1::Service owner() {
    v1::Service s;
    s.set_id("svc-1");
    return s;
}

// Success and failure map to one string: ShortDebugString of the record, or "error: " and the
// display text, the same prefix expected_as passes through as it stands.
template <class Record>
std::string outcome(const Result<Record>& r) {
    return r.ok() ? r->ShortDebugString() : "error: " + r.error().display();
}

std::string read_as(Kind kind, const std::string& file) {
    // Each call makes its own allowance, so no two cases share one.
    yaml::RepetitionAllowance run;
    switch (kind) {
        case Kind::Chassis:
            return outcome(parse_chassis_type(file, run));
        case Kind::Device:
            return outcome(parse_device_type(file, run));
        case Kind::Hat:
            return outcome(parse_hat_type(file, run));
        case Kind::Lambda:
            return outcome(parse_lambda_trigger_type(file, run));
        case Kind::Service:
            return outcome(parse_service(file, run));
        case Kind::Plan:
            return outcome(parse_plan(file, owner(), run));
    }
    // Reached only for a value outside the enumerators; it keeps a return on every path.
    return {};
}

// Parses the expectation as text format into the record, then prints it back with
// ShortDebugString, so line breaks and spacing in the raw strings do not count and both sides
// share one form. An empty expectation parses to the empty record, which prints as ""; a malformed
// one fails the EXPECT here.
template <class Record>
std::string normalized(const std::string& text) {
    Record r;
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &r)) << text;
    return r.ShortDebugString();
}

// The expectation in the form `read_as` gives.
std::string expected_as(Kind kind, const std::string& expected) {
    // Rejections are compared word for word, without parsing.
    if (expected.starts_with("error: ")) return expected;
    switch (kind) {
        case Kind::Chassis:
            return normalized<v1::ChassisType>(expected);
        case Kind::Device:
            return normalized<v1::DeviceType>(expected);
        case Kind::Hat:
            return normalized<v1::HatType>(expected);
        case Kind::Lambda:
            return normalized<v1::LambdaTriggerType>(expected);
        case Kind::Service:
            return normalized<v1::Service>(expected);
        case Kind::Plan:
            return normalized<v1::Plan>(expected);
    }
    return {};
}

class DefinitionReader : public testing::TestWithParam<Case> {};

TEST_P(DefinitionReader, RecordOrRejection) {
    const Case& c = GetParam();
    // Both sides reach the comparison as ShortDebugString output or as the same error text, and
    // the file is printed on a mismatch.
    EXPECT_EQ(read_as(c.kind, c.file), expected_as(c.kind, c.expected)) << c.file;
}

// Names each instantiated test after its row, giving names such as
// ChassisTypes/DefinitionReader.RecordOrRejection/AllKeys.
std::string case_name(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ChassisTypes, DefinitionReader, testing::Values(
    Case{"AllKeys", Kind::Chassis,
         "id: ct-1\nmanufacturer: Acme\nmodel: M1\npartNumber: P-9\ntype: Rack\nurl: http://x\n"
         "capabilities:\n  deviceCapacity: 300\n  hasNodeIdentLED: false\n",
         R"(id: "ct-1" manufacturer: "Acme" model: "M1" part_number: "P-9" type: "Rack"
            url: "http://x" capabilities { device_capacity: 300 has_node_ident_led: false })"},
    Case{"EmptyMapping", Kind::Chassis, "{}", ""},
    Case{"OnlyUnknownKeys", Kind::Chassis, "foo: 1\nbar: [x, {y: z}]\npart_number: P\n", ""},
    Case{"JsonText", Kind::Chassis, R"({"id": "j", "partNumber": "p"})",
         R"(id: "j" part_number: "p")"},
    Case{"BareNumberId", Kind::Chassis, "id: 5\n",
         "error: invalid type: integer `5` for key `id`, expected a string"},
    Case{"QuotedNumberId", Kind::Chassis, "id: '5'\n", R"(id: "5")"},
    Case{"HexLooksLikeNumber", Kind::Chassis, "id: 0x1F\n",
         "error: invalid type: integer `31` for key `id`, expected a string"},
    Case{"BooleanModel", Kind::Chassis, "model: TRUE\n",
         "error: invalid type: boolean `true` for key `model`, expected a string"},
    Case{"EmptyQuotedManufacturerIsSet", Kind::Chassis, "manufacturer: ''\n",
         R"(manufacturer: "")"},
    Case{"ManufacturerWithoutValue", Kind::Chassis, "manufacturer:\nid: x\n",
         "error: invalid type: null for key `manufacturer`, expected a string"},
    Case{"SequenceUrl", Kind::Chassis, "url: [a]\n",
         "error: invalid type: sequence for key `url`, expected a string"},
    Case{"LaterKeyWins", Kind::Chassis, "id: a\nid: b\n", R"(id: "b")"},
    Case{"TextsKeptAsWritten", Kind::Chassis, "id: \" A b \"\nmodel: |\n  x\n",
         R"(id: " A b " model: "x\n")"},
    Case{"CapacityWrapsAt32Bits", Kind::Chassis, "capabilities: {deviceCapacity: 4294967296}",
         "capabilities { device_capacity: 0 }"},
    Case{"CapacityWrapsToOne", Kind::Chassis, "capabilities: {deviceCapacity: 4294967297}",
         "capabilities { device_capacity: 1 }"},
    Case{"CapacityLargest32Bit", Kind::Chassis, "capabilities: {deviceCapacity: 4294967295}",
         "capabilities { device_capacity: 4294967295 }"},
    Case{"CapacityHex", Kind::Chassis, "capabilities: {deviceCapacity: 0x10}",
         "capabilities { device_capacity: 16 }"},
    Case{"CapacityLargest64Bit", Kind::Chassis,
         "capabilities: {deviceCapacity: 18446744073709551615}",
         "capabilities { device_capacity: 4294967295 }"},
    Case{"CapacityNegative", Kind::Chassis, "capabilities: {deviceCapacity: -1}",
         "error: invalid type: integer `-1` for key `capabilities.deviceCapacity`, expected a "
         "non-negative integer"},
    Case{"CapacityFloat", Kind::Chassis, "capabilities: {deviceCapacity: 8.0}",
         "error: invalid type: floating point `8.0` for key `capabilities.deviceCapacity`, "
         "expected a non-negative integer"},
    Case{"CapacityBeyond64Bits", Kind::Chassis,
         "capabilities: {deviceCapacity: 18446744073709551616}",
         "error: invalid type: floating point `1.8446744073709552e+19` for key "
         "`capabilities.deviceCapacity`, expected a non-negative integer"},
    Case{"CapacityQuoted", Kind::Chassis, "capabilities: {deviceCapacity: '8'}",
         "error: invalid type: string \"8\" for key `capabilities.deviceCapacity`, expected a "
         "non-negative integer"},
    Case{"CapacityNull", Kind::Chassis, "capabilities: {deviceCapacity: }",
         "error: invalid type: null for key `capabilities.deviceCapacity`, expected a "
         "non-negative integer"},
    Case{"LedTrue", Kind::Chassis, "capabilities: {hasNodeIdentLED: True}",
         "capabilities { has_node_ident_led: true }"},
    Case{"LedStringIgnored", Kind::Chassis, "capabilities: {hasNodeIdentLED: 'true'}",
         "capabilities { }"},
    Case{"LedNullIgnored", Kind::Chassis, "capabilities: {hasNodeIdentLED: null, x: 1}",
         "capabilities { }"},
    Case{"LedYesIgnored", Kind::Chassis, "capabilities: {hasNodeIdentLED: yes}",
         "capabilities { }"},
    Case{"CapabilitiesNull", Kind::Chassis, "capabilities:\n", "capabilities { }"},
    Case{"CapabilitiesEmptySequence", Kind::Chassis, "capabilities: []\n", "capabilities { }"},
    Case{"CapabilitiesScalarWithBadInside", Kind::Chassis,
         "capabilities: [{deviceCapacity: -1}]\n", "capabilities { }"},
    Case{"TopLevelSequence", Kind::Chassis, "- id: x\n",
         "error: invalid type: sequence, expected a mapping at the top level"},
    Case{"TopLevelScalar", Kind::Chassis, "just text\n",
         "error: invalid type: string \"just text\", expected a mapping at the top level"},
    Case{"OnlyDocumentMarker", Kind::Chassis, "---\n",
         "error: invalid type: null, expected a mapping at the top level"},
    Case{"EmptyFile", Kind::Chassis, "", "error: EOF while parsing a value"}),
    case_name);

// Device types read id, manufacturer, model and partNumber and ignore url and capabilities
// whatever their values; hat types read url as well, so a mapping there is rejected, yet ignore
// capabilities.
INSTANTIATE_TEST_SUITE_P(DeviceAndHatTypes, DefinitionReader, testing::Values(
    Case{"DeviceAllKeys", Kind::Device,
         "id: d\nmanufacturer: m\nmodel: o\npartNumber: p\nurl: 5\ncapabilities: 1\n",
         R"(id: "d" manufacturer: "m" model: "o" part_number: "p")"},
    Case{"DeviceEmpty", Kind::Device, "{}", ""},
    Case{"DeviceBadPartNumber", Kind::Device, "partNumber: 12\n",
         "error: invalid type: integer `12` for key `partNumber`, expected a string"},
    Case{"HatAllKeys", Kind::Hat,
         "id: h\nmanufacturer: m\nmodel: o\npartNumber: p\nurl: u\n"
         "capabilities: {anything: [1, 2]}\n",
         R"(id: "h" manufacturer: "m" model: "o" part_number: "p" url: "u")"},
    Case{"HatBadUrl", Kind::Hat, "url: {a: b}\n",
         "error: invalid type: mapping for key `url`, expected a string"}),
    case_name);

INSTANTIATE_TEST_SUITE_P(LambdaTriggerTypes, DefinitionReader, testing::Values(
    Case{"AllKeys", Kind::Lambda, "id: l\nname: n\ndescription: d\n",
         R"(id: "l" name: "n" description: "d")"},
    Case{"LiteralBlockLosesFinalBreak", Kind::Lambda, "description: |\n  one\n  two\n\n",
         R"(description: "one\ntwo")"},
    Case{"AllTrailingWhiteSpace", Kind::Lambda,
         "description: \" a b\\t\\r\\n\\v\\f\\x85\\xA0\\u1680\\u2000\\u200A\\u2028\\u2029"
         "\\u202F\\u205F\\u3000 \"\n",
         R"(description: " a b")"},
    Case{"NotWhiteSpaceStays", Kind::Lambda, "description: \"x\\u200B\\u180E\"\n",
         R"(description: "x\342\200\213\341\240\216")"},
    Case{"OnlyWhiteSpace", Kind::Lambda, "description: \"\\u3000 \\t\"\n", ""},
    Case{"IdAndNameNotTrimmed", Kind::Lambda, "id: \"a \"\nname: \"b\\n\"\n",
         R"(id: "a " name: "b\n")"},
    Case{"NullDescription", Kind::Lambda, "description: ~\n",
         "error: invalid type: null for key `description`, expected a string"}),
    case_name);

// compatibleImages keeps only the string items of a sequence, in order and with repeats, and any
// other value gives no images. visible takes only a boolean, so yes, which the chassis LED flag
// drops without error, is read as a string and rejected here. metadata is ignored, and
// description, longDescription and imageUrl show as set even when empty.
INSTANTIATE_TEST_SUITE_P(Services, DefinitionReader, testing::Values(
    Case{"AllKeys", Kind::Service,
         "id: s\nname: n\ndisplayName: D\ndescription: |\n  text\nlongDescription: L\n"
         "imageUrl: i\ncompatibleImages: [a, b, a]\nvisible: true\nmetadata: {k: v}\n",
         R"(id: "s" name: "n" display_name: "D" description: "text\n" long_description: "L"
            image_url: "i" compatible_images: ["a", "b", "a"] visible: true)"},
    Case{"Empty", Kind::Service, "{}", ""},
    Case{"ImagesKeepOnlyStrings", Kind::Service,
         "compatibleImages: [one, 2, null, [x], {y: z}, true, two]\n",
         R"(compatible_images: ["one", "two"])"},
    Case{"ImagesAsMapping", Kind::Service, "compatibleImages: {a: b}\n", ""},
    Case{"ImagesAsString", Kind::Service, "compatibleImages: a\n", ""},
    Case{"ImagesNull", Kind::Service, "compatibleImages:\n", ""},
    Case{"VisibleTrueCapital", Kind::Service, "visible: True\n", "visible: true"},
    Case{"VisibleYes", Kind::Service, "visible: yes\n",
         "error: invalid type: string \"yes\" for key `visible`, expected a boolean"},
    Case{"VisibleNull", Kind::Service, "visible:\n",
         "error: invalid type: null for key `visible`, expected a boolean"},
    Case{"EmptyOptionalTextsAreSet", Kind::Service,
         "description: ''\nlongDescription: \"\"\nimageUrl: ''\n",
         R"(description: "" long_description: "" image_url: "")"}),
    case_name);

// A plan's service always comes from the owner passed in; the file's service key is still
// type-checked, so 7 is rejected while other text is dropped. free must be a boolean, and metadata
// and privateMetadata are ignored.
INSTANTIATE_TEST_SUITE_P(Plans, DefinitionReader, testing::Values(
    Case{"AllKeys", Kind::Plan,
         "id: p\nname: n\ndisplayName: D\ndescription: |\n  text\nfree: true\nvisible: TRUE\n"
         "metadata: {a: 1}\nprivateMetadata: x\n",
         R"(id: "p" name: "n" display_name: "D" description: "text\n" free: true visible: true
            service: "svc-1")"},
    Case{"EmptyStillBelongsToOwner", Kind::Plan, "{}", R"(service: "svc-1")"},
    Case{"OtherServiceIgnored", Kind::Plan, "service: other\n", R"(service: "svc-1")"},
    Case{"ServiceNotText", Kind::Plan, "service: 7\n",
         "error: invalid type: integer `7` for key `service`, expected a string"},
    Case{"FreeNotBoolean", Kind::Plan, "free: 1\n",
         "error: invalid type: integer `1` for key `free`, expected a boolean"}),
    case_name);
// clang-format on

TEST(DefinitionReaders, PlanOfServiceWithoutIdHasEmptyService) {
    yaml::RepetitionAllowance run;
    // A default Service has an empty id, and the plan takes it as "" rather than the file's x,
    // while its own fields still read.
    auto plan = parse_plan("service: x\nid: p\n", v1::Service(), run);
    ASSERT_TRUE(plan.ok());
    EXPECT_EQ(plan->service(), "");
    EXPECT_EQ(plan->id(), "p");
}

TEST(DefinitionReaders, RejectionNamesTheFileWhenGiven) {
    yaml::RepetitionAllowance run;
    // The optional third argument, a file name, becomes a prefix of the message; diagnostic()
    // wraps the display text as Error("...").
    auto r = parse_device_type("id: 5\n", run, "defs/a.yaml");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().diagnostic(),
              "Error(\"defs/a.yaml: invalid type: integer `5` for key `id`, expected a string\")");
    // A rejection at the top level carries the prefix too.
    auto top = parse_hat_type("[]", run, "defs/b.json");
    ASSERT_FALSE(top.ok());
    EXPECT_EQ(top.error().display(),
              "defs/b.json: invalid type: sequence, expected a mapping at the top level");
}

TEST(DefinitionReaders, YamlErrorsPassUnchangedEvenWithAFileName) {
    for (const auto& [bytes, diagnostic] :
         std::initializer_list<std::pair<const char*, const char*>>{
             {"", "Error(\"EOF while parsing a value\")"},
             {"a: 1\n---\n",
              "Error(\"deserializing from YAML containing more than one document "
              "is not supported\")"},
             {"a: [\n",
              "Error(\"did not find expected node content, while parsing a flow node\", "
              "line: 2, column: 1)"}}) {
        yaml::RepetitionAllowance run;
        auto r = parse_service(bytes, run, "svc.yaml");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().diagnostic(), diagnostic);
    }
}

// The same UTF-16 little-endian form as in the configuration tests: byte order mark FF FE, then
// each ASCII byte and a zero byte.
TEST(DefinitionReaders, Utf16FileReadsLikeUtf8) {
    const std::string text = "id: x\nname: y\n";
    std::string le = "\xFF\xFE";
    for (char c : text) le += std::string{c, '\0'};
    yaml::RepetitionAllowance run;
    auto r = parse_lambda_trigger_type(le, run);
    // Asserting first keeps r->id() from being read on a failed result and prints the diagnostic
    // when it fails.
    ASSERT_TRUE(r.ok()) << r.error().diagnostic();
    EXPECT_EQ(r->id(), "x");
    EXPECT_EQ(r->name(), "y");
}

}  // namespace
}  // namespace keldra::definitions
