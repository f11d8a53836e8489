#pragma once
// The command-line grammar as plain data: one `Level` per command word, nested for subcommands.
// The parser, the help renderer and the usage errors all read the same tables.
#include <string>
#include <vector>

namespace keldra::cli {

// A switch without a value, e.g. --dry-run. Matched by `long_name`, recorded under it.
struct Flag {
    std::string long_name{};  // without the leading "--"
    char short_name = 0;      // 0: none
    std::string help{};
};

// A switch that takes exactly one value, e.g. --api-key <api-key>.
struct Option {
    std::string name{};       // key in the matches and the placeholder shown as <name>
    std::string long_name{};  // without the leading "--"
    char short_name = 0;
    std::string help{};
};

struct Positional {
    std::string name{};
    std::string help{};
    bool required = false;
    bool multiple = false;   // takes every remaining word (only the help subcommand does)
    bool raw_bytes = false;  // kept byte for byte; every other value must be UTF-8 text
};

struct Level {
    std::string name{};
    std::string version{};
    std::string about{};
    std::vector<Flag> flags{};
    std::vector<Option> options{};
    std::vector<Positional> positionals{};
    std::vector<Level> subcommands{};
    // Without a subcommand word the level's help is written as an error.
    bool subcommand_required_else_help = false;
};

// The parser's own additions, shared by parsing and help so both see the same switches.
inline constexpr const char* kHelpAbout =
    "Prints this message or the help of the given subcommand(s)";

// -h/--help and, for a level with a version, -V/--version, after the level's own flags.
std::vector<Flag> all_flags(const Level& level);
// The level's subcommands plus the `help` subcommand (when it has any).
std::vector<Level> all_subcommands(const Level& level);
// The `help` subcommand as it appears under `parent`.
Level help_subcommand(const Level& parent);

}  // namespace keldra::cli
