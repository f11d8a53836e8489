// Words for commands the user is told to paste: the shell must read each back as the very text.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "config/shell_word.hpp"

namespace keldra::config {
namespace {

TEST(ShellWord, QuotesAllButSafeCharacters) {
    struct Case {
        std::string text;
        std::string word;
    } cases[] = {
        {"/home/al-x_1/.keldra", "/home/al-x_1/.keldra"},
        {"/a+b,c:d@e%f=g", "/a+b,c:d@e%f=g"},
        {"", "''"},
        {"/sp ace", "'/sp ace'"},
        {"/a;b", "'/a;b'"},
        {"/$(touch PWNED)", "'/$(touch PWNED)'"},
        {"/`id`", "'/`id`'"},
        {"/a&b", "'/a&b'"},
        {"/it's", "'/it'\\''s'"},
        {"''", "''\\'''\\'''"},
        {"/a\"b\\c", "'/a\"b\\c'"},
        {"/a\nb\tc", "'/a\nb\tc'"},
        {"~/x", "'~/x'"},
        {"/*?[a]", "'/*?[a]'"},
        {"/caf\xc3\xa9", "'/caf\xc3\xa9'"},
    };
    for (const Case& c : cases) EXPECT_EQ(shell_word(c.text), c.word) << c.text;
}

// What `sh -c "printf %s WORD"` prints: the text the shell read the word as.
std::string as_shell_reads_it(const std::string& word) {
    const std::string command = "printf %s " + word;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return "(popen failed)";
    std::string out;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
    return out;
}

TEST(ShellWord, TheShellReadsBackTheSameText) {
    const std::string texts[] = {
        "/plain/path",
        "/sp ace",
        "a;b|c&d",
        "$(touch PWNED)",
        "`touch PWNED`",
        "it's",
        "'",
        "a\"b\\c$HOME",
        "new\nline\ttab",
        "~",
        "*",
        "#x",
        "!x",
        "{a,b}",
        "\xff\x9b"
        "bytes",
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(as_shell_reads_it(shell_word(text)), text) << text;
    }
}

}  // namespace
}  // namespace keldra::config
