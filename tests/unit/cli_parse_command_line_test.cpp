/*
 * Tests parse_command_line end to end. Each case puts a program path before the user's words and
 * checks either the CommandLine built or the ParseExit returned in its place. ParsesTo compares
 * whole parsed results for the top-level options and subcommands. EndsWith checks the stream, the
 * exit status and the opening of the text for help, version and error exits. The remaining tests
 * pin the exact top-level help, the trailing help pointer that errors share, how the program's
 * file name shapes the names shown, and that parsing the same words twice gives equal results.
 */
#include "cmd/command_line.hpp"

#include <gtest/gtest.h>

#include "cli_help_texts.hpp"

#include <string>
#include <vector>

namespace keldra {
namespace {

// Inserts a fixed program path as the first word, so each case lists only what the user typed.
// That path has no space in its name, so the top-level name shown stays keldra-cli.
Args argv(std::vector<std::string> words) {
    words.insert(words.begin(), "/usr/local/bin/keldra-cli");
    return words;
}

// One success case: the words after the program path, and the CommandLine they must give. The
// CommandLine is written as subcommand, then API key, then API URL, as the cases below show with
// --api-key and --api-url.
struct ParsedCase {
    std::vector<std::string> words;
    CommandLine expected;
};

class ParsesTo : public testing::TestWithParam<ParsedCase> {};

// ASSERT rather than EXPECT on ok(), so value() is never read from a failed parse. The parser's
// error text is printed to show why the parse failed.
TEST_P(ParsesTo, TheExpectedCommandLine) {
    const auto& c = GetParam();
    auto parsed = parse_command_line(argv(c.words));
    ASSERT_TRUE(parsed.ok()) << parsed.error().text;
    EXPECT_EQ(parsed.value(), c.expected);
}

// Covers options given before the subcommand: the separate and "=" forms, empty values, values
// that look like flags or subcommand words, and both orders of the two options. In every case the
// word right after a bare option is taken as its value.
INSTANTIATE_TEST_SUITE_P(
    TopLevel, ParsesTo,
    testing::Values(
        ParsedCase{{"login"}, {LoginCommand{}, std::nullopt, std::nullopt}},
        ParsedCase{{"logout"}, {LogoutCommand{}, std::nullopt, std::nullopt}},
        ParsedCase{{"--api-key", "k1", "login"}, {LoginCommand{}, "k1", std::nullopt}},
        ParsedCase{{"--api-key=", "logout"}, {LogoutCommand{}, "", std::nullopt}},
        ParsedCase{{"--api-key", "", "logout"}, {LogoutCommand{}, "", std::nullopt}},
        // Everything after the first "=" is the value.
        ParsedCase{{"--api-key=a=b", "logout"}, {LogoutCommand{}, "a=b", std::nullopt}},
        // A value that looks like a subcommand word or like "-" is still the value.
        ParsedCase{{"--api-url", "logout", "login"}, {LoginCommand{}, std::nullopt, "logout"}},
        ParsedCase{{"--api-key", "-", "login"}, {LoginCommand{}, "-", std::nullopt}},
        // The next word is the value whatever it looks like: a key may begin with "-".
        ParsedCase{{"--api-key", "-k1", "logout"}, {LogoutCommand{}, "-k1", std::nullopt}},
        ParsedCase{{"--api-url", "-x", "login"}, {LoginCommand{}, std::nullopt, "-x"}},
        ParsedCase{{"--api-key", "--api-url", "login"},
                   {LoginCommand{}, "--api-url", std::nullopt}},
        ParsedCase{{"--api-key", "-h", "logout"}, {LogoutCommand{}, "-h", std::nullopt}},
        ParsedCase{{"--api-key", "--", "logout"}, {LogoutCommand{}, "--", std::nullopt}},
        ParsedCase{{"--api-url", "http://u", "--api-key", "k", "import", "hat-types", "d"},
                   {ImportCommand{ImportKind::HatTypes, "d", false}, "k", "http://u"}},
        ParsedCase{{"--api-key", "k", "--api-url", "http://u", "import", "hat-types", "d"},
                   {ImportCommand{ImportKind::HatTypes, "d", false}, "k", "http://u"}}));

// One exit case. Only the start of the text is compared, so long help bodies need not be spelled
// out in full.
struct ExitCase {
    std::vector<std::string> words;
    ParseExit::Stream stream;
    int status;
    std::string starts_with;  // the beginning of the text written
};

class EndsWith : public testing::TestWithParam<ExitCase> {};

// Beyond the expected start, every exit text must be non-empty and must end in a newline.
TEST_P(EndsWith, TheExpectedOutput) {
    const auto& c = GetParam();
    auto parsed = parse_command_line(argv(c.words));
    ASSERT_FALSE(parsed.ok());
    const ParseExit& exit = parsed.error();
    EXPECT_EQ(exit.stream, c.stream);
    EXPECT_EQ(exit.status, c.status);
    // substr(0, n) returns the whole text when n is past its end. A text shorter than the expected
    // start therefore fails the comparison rather than throwing.
    EXPECT_EQ(exit.text.substr(0, c.starts_with.size()), c.starts_with) << exit.text;
    ASSERT_FALSE(exit.text.empty());
    EXPECT_EQ(exit.text.back(), '\n');
}

// As the cases below show, help and version are written to stdout with status 0. Errors, and a
// missing subcommand, are written to stderr with status 1.
constexpr auto Out = ParseExit::Stream::Stdout;
constexpr auto Err = ParseExit::Stream::Stderr;
// The opening of the top-level help. It is the same whether the help was asked for or printed
// because no subcommand was given.
const std::string kTopHelp = "keldra-cli 1.5.0\n\nUSAGE:\n    keldra-cli [OPTIONS] <SUBCOMMAND>\n";

// Worked cases: in {"--api-key", "login"}, "login" becomes the key, so no subcommand is left and
// the help goes to stderr. "-V" is acted on before the unknown "--bogus" after it is reported.
// "help login" and "login --version" name the level keldra-cli-login. "--api-ky" earns a
// suggestion, while "Login" is not matched to login but only suggested, because subcommand words
// compare exactly. The second --api-key is refused even though both have values.
INSTANTIATE_TEST_SUITE_P(
    TopLevel, EndsWith,
    testing::Values(
        ExitCase{{}, Err, 1, kTopHelp}, ExitCase{{"--api-key", "k"}, Err, 1, kTopHelp},
        ExitCase{{"--api-key", "login"}, Err, 1, kTopHelp}, ExitCase{{"--help"}, Out, 0, kTopHelp},
        ExitCase{{"-h"}, Out, 0, kTopHelp}, ExitCase{{"help"}, Out, 0, kTopHelp},
        ExitCase{{"--version"}, Out, 0, "keldra-cli 1.5.0\n"},
        ExitCase{{"-V", "--bogus"}, Out, 0, "keldra-cli 1.5.0\n"},
        ExitCase{
            {"help", "login"}, Out, 0, "keldra-cli-login 1.5.0\n\nUSAGE:\n    keldra-cli login\n"},
        ExitCase{{"login", "--version"}, Out, 0, "keldra-cli-login 1.5.0\n"},
        ExitCase{{"help", "nosuch"},
                 Err,
                 1,
                 "error: The subcommand 'nosuch' wasn't recognized\n\nUSAGE:\n"
                 "\tkeldra-cli help <subcommands>...\n\nFor more information try --help\n"},
        ExitCase{
            {"--api-key"},
            Err,
            1,
            "error: The argument '--api-key <api-key>' requires a value but none was supplied"},
        // "--api-url" is the key's value, so "u" is a stray word.
        ExitCase{{"--api-key", "--api-url", "u", "login"},
                 Err,
                 1,
                 "error: Found argument 'u' which wasn't expected"},
        ExitCase{
            {"--api-url", "u", "--api-key"},
            Err,
            1,
            "error: The argument '--api-key <api-key>' requires a value but none was supplied"},
        ExitCase{
            {"--api-key", "a", "--api-key", "b", "logout"},
            Err,
            1,
            "error: The argument '--api-key <api-key>' was provided more than once, but "
            "cannot be used multiple times\n\nUSAGE:\n    keldra-cli [OPTIONS] <SUBCOMMAND>\n"},
        ExitCase{{"login", "--api-key", "k"},
                 Err,
                 1,
                 "error: Found argument '--api-key' which wasn't expected, or isn't valid in this "
                 "context\n\nUSAGE:\n    keldra-cli login\n\nFor more information try --help\n"},
        ExitCase{{"--api-ky", "k", "login"},
                 Err,
                 1,
                 "error: Found argument '--api-ky' which wasn't expected, or isn't valid in this "
                 "context\n\tDid you mean --api-key?\n\nUSAGE:\n"},
        ExitCase{{"--api-ky=k", "login"}, Err, 1, "error: Found argument '--api-ky' which"},
        ExitCase{{"Login"},
                 Err,
                 1,
                 "error: The subcommand 'Login' wasn't recognized\n\tDid you mean 'login'?\n\n"
                 "If you believe you received this message in error, try re-running with "
                 "'keldra-cli -- Login'\n\nUSAGE:\n    keldra-cli [OPTIONS] <SUBCOMMAND>\n\n"
                 "For more information try --help\n"},
        ExitCase{{"nosuch"}, Err, 1, "error: Found argument 'nosuch' which wasn't expected"},
        ExitCase{{"login", "extra"}, Err, 1, "error: Found argument 'extra' which wasn't expected"},
        ExitCase{{"--help=yes"},
                 Err,
                 1,
                 "error: The value 'yes' was provided to '--help' but it wasn't expecting"},
        ExitCase{{"-x"}, Err, 1, "error: Found argument '-x' which wasn't expected"},
        ExitCase{{"--api-key", "\xFF", "login"},
                 Err,
                 1,
                 "error: Invalid UTF-8 was detected in one or more arguments\n\nUSAGE:\n"}));

// Five kinds of error must all end with the same blank line and pointer to --help: an unknown long
// flag, a flag without its value, an unknown subcommand, an import with too few words, and an
// unknown help topic.
TEST(ParseCommandLine, ErrorsEndWithTheHelpPointer) {
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"--foo"}, {"--api-key"}, {"logn"}, {"import", "hat-types"}, {"help", "x"}}) {
        auto parsed = parse_command_line(argv(words));
        ASSERT_FALSE(parsed.ok());
        const std::string& text = parsed.error().text;
        const std::string tail = "\n\nFor more information try --help\n";
        // Checked first because a text shorter than the tail would make the start position wrap
        // around. substr would then throw out_of_range instead of failing the test.
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    }
}

// Pins the whole top-level help, byte for byte. The FLAGS block comes from
// kOnlyHelpAndVersionFlags, so a change there changes this expected text too.
TEST(ParseCommandLine, TopLevelHelpIsExact) {
    auto parsed = parse_command_line(argv({"--help"}));
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().text,
              "keldra-cli 1.5.0\n"
              "\n"
              "USAGE:\n"
              "    keldra-cli [OPTIONS] <SUBCOMMAND>\n"
              "\n" +
                  kOnlyHelpAndVersionFlags +
                  "\n"
                  "OPTIONS:\n"
                  "        --api-key <api-key>    API Key used to authorize requests\n"
                  "        --api-url <api-url>    Customize the API URL\n"
                  "\n"
                  "SUBCOMMANDS:\n"
                  "    help           Prints this message or the help of the given subcommand(s)\n"
                  "    import\n"
                  "    login\n"
                  "    logout\n"
                  "    redfishtool\n");
}

// The name in the version line and help comes from the program's file name only below the top,
// or when that name holds a space.
TEST(ParseCommandLine, NamesFollowTheProgramFileName) {
    // program is the file path placed first, ahead of words; text is the whole exit text expected.
    struct Case {
        std::string program;
        std::vector<std::string> words;
        std::string text;
    };
    // With /opt/kc the top level still says keldra-cli, but import becomes kc-import. The name "my
    // prog" holds a space and turns into my-prog at the top. An empty program path gives
    // keldra-cli. Nested redfishtool levels join every word with hyphens.
    for (const auto& c : std::vector<Case>{
             {"/opt/kc", {"--version"}, "keldra-cli 1.5.0\n"},
             {"/opt/kc", {"import", "--version"}, "kc-import 1.5.0\n"},
             {"/opt/my prog", {"--version"}, "my-prog 1.5.0\n"},
             {"", {"--version"}, "keldra-cli 1.5.0\n"},
             {"/opt/kc",
              {"redfishtool", "Chassis", "get", "-V"},
              "kc-redfishtool-Chassis-get 1.5.0\n"},
         }) {
        // Built by hand instead of with argv() so that each case sets its own program path, the
        // empty one included.
        Args args = c.words;
        args.insert(args.begin(), c.program);
        auto parsed = parse_command_line(args);
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error().text, c.text);
    }
    // Unlike the version line, the USAGE line in an error uses the file name kc even at the top
    // level.
    auto parsed = parse_command_line({"/opt/kc", "--foo"});
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error().text.find("\n    kc [OPTIONS] <SUBCOMMAND>\n"), std::string::npos);
}

// Each set of words is parsed twice, and the two results must compare equal. This holds for a
// plain success, a nested redfishtool command and an error alike, so no call leaves state that
// changes the next one.
TEST(ParseCommandLine, SecondCallReturnsAnEqualResult) {
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"--api-key", "k", "--api-url", "u", "login"},
             {"redfishtool", "Systems", "-I", "s1", "reset", "ForceOff"},
             {"--bad"}}) {
        auto first = parse_command_line(argv(words));
        auto second = parse_command_line(argv(words));
        // Both calls must agree on success before their values or errors are compared.
        ASSERT_EQ(first.ok(), second.ok());
        if (first.ok()) {
            EXPECT_EQ(first.value(), second.value());
        } else {
            EXPECT_EQ(first.error(), second.error());
        }
    }
}

}  // namespace
}  // namespace keldra
