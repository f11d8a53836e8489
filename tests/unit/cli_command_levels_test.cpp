// The import and redfishtool levels, parsed through the whole command line.
#include <gtest/gtest.h>

#include "cli_help_texts.hpp"

#include <string>
#include <vector>

#include "cmd/command_line.hpp"

namespace keldra {
namespace {

// The words stand for what follows the program name, which is put first because parse_command_line
// takes the whole command line, program name included.
Result<CommandLine, ParseExit> parse(std::vector<std::string> words) {
    words.insert(words.begin(), "keldra-cli");
    return parse_command_line(words);
}

// One command line, and the Command record it must parse to, compared with ==.
struct CommandCase {
    std::vector<std::string> words;
    Command expected;
};

class CommandLevels : public testing::TestWithParam<CommandCase> {};

// Each case must parse, and its command must equal the expected record.
TEST_P(CommandLevels, ParseToTheirRecords) {
    auto parsed = parse(GetParam().words);
    // On failure, the parser's own text is printed to show why.
    ASSERT_TRUE(parsed.ok()) << parsed.error().text;
    EXPECT_EQ(parsed.value().command, GetParam().expected);
}

// std::nullopt stands for no --Id at all, which differs from an empty id such as "--Id" "".
ChassisCommand chassis(std::optional<std::string> id, ChassisAction a) {
    return {std::move(id), std::move(a)};
}
// The same as chassis, for the Systems resource.
SystemsCommand systems(std::optional<std::string> id, SystemsAction a) {
    return {std::move(id), std::move(a)};
}

// In these cases --dry-run may come before or after the path, each kind's word maps to its own
// ImportKind, and an empty path is still a path.
INSTANTIATE_TEST_SUITE_P(
    Import, CommandLevels,
    testing::Values(CommandCase{{"import", "chassis-types", "--dry-run", "defs"},
                                ImportCommand{ImportKind::ChassisTypes, "defs", true}},
                    CommandCase{{"import", "chassis-types", "defs", "--dry-run"},
                                ImportCommand{ImportKind::ChassisTypes, "defs", true}},
                    CommandCase{{"import", "device-types", "./d/"},
                                ImportCommand{ImportKind::DeviceTypes, "./d/", false}},
                    CommandCase{{"import", "hat-types", ""},
                                ImportCommand{ImportKind::HatTypes, "", false}},
                    CommandCase{{"import", "lambda-trigger-types", "l"},
                                ImportCommand{ImportKind::LambdaTriggerTypes, "l", false}},
                    CommandCase{{"import", "services-and-plans", "s"},
                                ImportCommand{ImportKind::ServicesAndPlans, "s", false}},
                    // The path is taken byte for byte, even when it is not UTF-8.
                    CommandCase{{"import", "hat-types", "dir\xFF\xFE"},
                                ImportCommand{ImportKind::HatTypes, "dir\xFF\xFE", false}},
                    // After "--" a path may begin with "-".
                    CommandCase{{"import", "hat-types", "--", "-dir"},
                                ImportCommand{ImportKind::HatTypes, "-dir", false}}));

// Here --Id sits between the resource and the action, and --Match comes after get. The short forms
// accept a glued value (-Ic1) and an equals sign (-M=k:v). The reset and setIndicatorLed values
// are taken as given, so "Anything" parses too.
INSTANTIATE_TEST_SUITE_P(
    RedfishTool, CommandLevels,
    testing::Values(
        CommandCase{{"redfishtool", "Chassis", "--Id", "c1", "get"},
                    RedfishToolCommand{chassis("c1", action::Get{})}},
        CommandCase{{"redfishtool", "Chassis", "get", "--Match", "AssetTag:x"},
                    RedfishToolCommand{chassis(std::nullopt, action::Get{"AssetTag:x"})}},
        CommandCase{{"redfishtool", "Chassis", "-Ic1", "get", "-M=k:v"},
                    RedfishToolCommand{chassis("c1", action::Get{"k:v"})}},
        CommandCase{{"redfishtool", "Chassis", "--Id=x", "list"},
                    RedfishToolCommand{chassis("x", action::List{})}},
        CommandCase{{"redfishtool", "Chassis", "-I", "c", "setAssetTag", "tag one"},
                    RedfishToolCommand{chassis("c", action::SetAssetTag{"tag one"})}},
        CommandCase{{"redfishtool", "Systems", "-I", "s1", "reset", "ForceOff"},
                    RedfishToolCommand{systems("s1", action::Reset{"ForceOff"})}},
        CommandCase{{"redfishtool", "Systems", "reset", "Anything"},
                    RedfishToolCommand{systems(std::nullopt, action::Reset{"Anything"})}},
        CommandCase{{"redfishtool", "Systems", "setIndicatorLed", "Lit"},
                    RedfishToolCommand{systems(std::nullopt, action::SetIndicatorLed{"Lit"})}},
        CommandCase{{"redfishtool", "Systems", "--Id", "", "get"},
                    RedfishToolCommand{systems("", action::Get{})}},
        CommandCase{{"redfishtool", "Systems", "--Id", "s", "setAssetTag", "a b"},
                    RedfishToolCommand{systems("s", action::SetAssetTag{"a b"})}},
        CommandCase{{"redfishtool", "Systems", "list"},
                    RedfishToolCommand{systems(std::nullopt, action::List{})}},
        // A value is the next word even when it begins with "-", in either form of the switch.
        CommandCase{{"redfishtool", "Systems", "--Id", "-5", "get"},
                    RedfishToolCommand{systems("-5", action::Get{})}},
        CommandCase{{"redfishtool", "Chassis", "-I", "--Id", "get", "-M", "-a:b"},
                    RedfishToolCommand{chassis("--Id", action::Get{"-a:b"})}},
        CommandCase{{"redfishtool", "Chassis", "get", "--Match", "-a:b"},
                    RedfishToolCommand{chassis(std::nullopt, action::Get{"-a:b"})}}));

// One rejected command line, with its exit status and a piece of its text.
struct RejectCase {
    std::vector<std::string> words;
    int status;
    // Only a fragment is matched, so one case need not spell out a whole usage and help text.
    std::string fragment;  // must appear in the text
};

// Command lines the parser must refuse, each with its own message.
class RejectedAtLevel : public testing::TestWithParam<RejectCase> {};

TEST_P(RejectedAtLevel, WithItsMessage) {
    auto parsed = parse(GetParam().words);
    ASSERT_FALSE(parsed.ok());
    // Every case in the table below expects status 1.
    EXPECT_EQ(parsed.error().status, GetParam().status);
    // The full text is printed when the fragment is missing.
    EXPECT_NE(parsed.error().text.find(GetParam().fragment), std::string::npos)
        << parsed.error().text;
}

// These cases cover a level reached without its subcommand (which prints that level's help), a
// repeated flag, an extra argument, an unknown name with a close suggestion, and a flag given at
// the wrong level. Resource names are case-sensitive. --Id belongs before the action, list takes
// no --Match, Chassis has no reset, and an asset tag must be UTF-8, unlike an import path.
INSTANTIATE_TEST_SUITE_P(
    Levels, RejectedAtLevel,
    testing::Values(
        RejectCase{{"import"},
                   1,
                   "keldra-cli-import 1.5.0\n\nUSAGE:\n    keldra-cli import <SUBCOMMAND>\n"},
        RejectCase{{"import", "hat-types"},
                   1,
                   "error: The following required arguments were not provided:\n    <path>\n\n"
                   "USAGE:\n    keldra-cli import hat-types [FLAGS] <path>\n\nFor more information "
                   "try --help\n"},
        RejectCase{
            {"import", "hat-types", "--dry-run", "--dry-run", "p"},
            1,
            "error: The argument '--dry-run' was provided more than once, but cannot be used "
            "multiple times"},
        RejectCase{{"import", "hat-types", "a", "b"},
                   1,
                   "error: Found argument 'b' which wasn't expected"},
        RejectCase{{"import", "hat-types", "--force", "a"}, 1, "error: Found argument '--force'"},
        RejectCase{
            {"import", "hat-type", "a"},
            1,
            "error: The subcommand 'hat-type' wasn't recognized\n\tDid you mean 'hat-types'?\n\n"
            "If you believe you received this message in error, try re-running with "
            "'keldra-cli import -- hat-type'"},
        RejectCase{
            {"import", "help", "nosuch"}, 1, "USAGE:\n\tkeldra-cli import help <subcommands>...\n"},
        RejectCase{
            {"import", "--dry-run", "hat-types", "p"},
            1,
            "error: Found argument '--dry-run' which wasn't expected, or isn't valid in this "
            "context\n\tDid you mean to put '--dry-run' after the subcommand 'chassis-types'?"},
        RejectCase{{"redfishtool"}, 1, "keldra-cli-redfishtool 1.5.0\n"},
        RejectCase{{"redfishtool", "Chassis"}, 1, "keldra-cli-redfishtool-Chassis 1.5.0\n"},
        RejectCase{{"redfishtool", "Systems"}, 1, "keldra-cli-redfishtool-Systems 1.5.0\n"},
        RejectCase{{"redfishtool", "chassis"}, 1, "Did you mean 'Chassis'?"},
        RejectCase{{"redfishtool", "Chassis", "get", "--Id", "c"},
                   1,
                   "error: Found argument '--Id' which wasn't expected, or isn't valid in this "
                   "context\n\nUSAGE:\n    keldra-cli redfishtool Chassis get [OPTIONS]\n"},
        RejectCase{{"redfishtool", "--Id", "c", "Chassis", "get"},
                   1,
                   "\n\tDid you mean to put '--Id' after the subcommand 'Chassis'?\n\nUSAGE:\n"
                   "    keldra-cli redfishtool <SUBCOMMAND>\n"},
        RejectCase{
            {"redfishtool", "Chassis", "list", "--Match", "k:v"}, 1, "Found argument '--Match'"},
        RejectCase{{"redfishtool", "Chassis", "reset", "On"}, 1, "error: Found argument 'reset'"},
        RejectCase{{"redfishtool", "Chassis", "-I", "a", "-I", "b", "get"},
                   1,
                   "error: The argument '--Id <id>' was provided more than once"},
        RejectCase{
            {"redfishtool", "Chassis", "get", "-M"},
            1,
            "error: The argument '--Match <match-kv>' requires a value but none was supplied"},
        RejectCase{{"redfishtool", "Systems", "--Id"},
                   1,
                   "error: The argument '--Id <id>' requires a value but none was supplied"},
        RejectCase{{"redfishtool", "Systems", "setAssetTag"},
                   1,
                   "required arguments were not provided:\n    <asset-tag>\n\nUSAGE:\n"
                   "    keldra-cli redfishtool Systems setAssetTag <asset-tag>\n"},
        RejectCase{{"redfishtool", "Systems", "reset", "On", "Off"}, 1, "Found argument 'Off'"},
        RejectCase{{"redfishtool", "Systems", "setIndicatorLed"}, 1, "<state>"},
        RejectCase{{"redfishtool", "Systems", "setAssetTag", "\xFF"}, 1, "Invalid UTF-8"}));

// Help is also returned as a ParseExit, but with status 0 and on standard output. The whole text
// is compared byte for byte.
TEST(CommandLevels, HelpOfAnImportKindIsExact) {
    auto parsed = parse({"help", "import", "services-and-plans"});
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().status, 0);
    // Help goes to standard output, unlike the rejections above, whose stream is not checked.
    EXPECT_EQ(parsed.error().stream, ParseExit::Stream::Stdout);
    EXPECT_EQ(
        parsed.error().text,
        "keldra-cli-import-services-and-plans 1.5.0\n"
        "\n"
        "USAGE:\n"
        "    keldra-cli import services-and-plans [FLAGS] <path>\n"
        "\n"
        "FLAGS:\n"
        "        --dry-run    Indicate what will get imported without performing any changes\n"
        "    -h, --help       Prints help information\n"
        "    -V, --version    Prints version information\n"
        "\n"
        "ARGS:\n"
        "    <path>    Path to the directory containing service definition files\n");
}

// --help at the resource level lists its options and operations. The shared FLAGS section comes
// from kOnlyHelpAndVersionFlags.
TEST(CommandLevels, HelpOfSystemsIsExact) {
    auto parsed = parse({"redfishtool", "Systems", "--help"});
    ASSERT_FALSE(parsed.ok());
    // The reset line wraps onto a second line, indented to the about column. The literals are
    // split only to keep the source lines short.
    EXPECT_EQ(
        parsed.error().text,
        "keldra-cli-redfishtool-Systems 1.5.0\n"
        "\n"
        "USAGE:\n"
        "    keldra-cli redfishtool Systems [OPTIONS] <SUBCOMMAND>\n"
        "\n" +
            kOnlyHelpAndVersionFlags +
            "\n"
            "OPTIONS:\n"
            "    -I, --Id <id>    Use <Id> to specify the collection member\n"
            "\n"
            "SUBCOMMANDS:\n"
            "    get                Get the ComputerSystem object\n"
            "    help               Prints this message or the help of the given subcommand(s)\n"
            "    list               List information about the Systems collection members (Id, "
            "URI, "
            "and AssetTag)\n"
            "    reset              Reset a system. <resetType>= On, GracefulShutdown, "
            "GracefulRestart, "
            "ForceRestart, ForceOff,\n"
            "                       ForceOn, Nmi, PushPowerButton, PowerCycle\n"
            "    setAssetTag        Set the system's asset tag\n"
            "    setIndicatorLed    Set a system's indicator LED. <state> = Off, Lit, Blinking\n");
}

// The help subcommand under redfishtool reaches two levels down. An operation's about line sits
// right under its title, while the Systems help above has none.
TEST(CommandLevels, HelpOfAnOperationShowsItsAboutAndArgument) {
    auto parsed = parse({"redfishtool", "help", "Chassis", "setAssetTag"});
    ASSERT_FALSE(parsed.ok());
    // setAssetTag shows its argument under ARGS with no description after it.
    EXPECT_EQ(parsed.error().text,
              "keldra-cli-redfishtool-Chassis-setAssetTag 1.5.0\n"
              "Set the chassis asset tag\n"
              "\n"
              "USAGE:\n"
              "    keldra-cli redfishtool Chassis setAssetTag <asset-tag>\n"
              "\n" +
                  kOnlyHelpAndVersionFlags +
                  "\n"
                  "ARGS:\n"
                  "    <asset-tag>\n");
}

}  // namespace
}  // namespace keldra
