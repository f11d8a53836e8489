/*
 * Renders a Level's help, version and usage texts from the grammar tables. help_text stacks the
 * version line, the about text, the usage line and one section each for flags, options, arguments
 * and subcommands. Each section turns the level's entries into Entry rows, sorts them when asked,
 * and aligns every help text in a column four spaces past the widest left part, wrapping long help
 * onto lines indented to that column.
 */
#include "cli/help_text.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace keldra::cli {
namespace {

constexpr std::size_t kIndent = 4;  // before every entry
constexpr std::size_t kGap = 4;     // between the widest entry and its help
// Help is wrapped to fit this width, but keeps at least 20 columns however wide the left parts
// are.
constexpr std::size_t kTextWidth = 120;

// One row of a section. sort_key lets rows sort by long name or by name rather than by their
// rendered left part, whose leading spaces and dashes would otherwise decide the order.
struct Entry {
    std::string left;  // switches, placeholder or name, already indented
    std::string help;
    std::string sort_key;
};

std::string indent(std::size_t n) {
    return std::string(n, ' ');
}

std::string switches(char short_name, const std::string& long_name) {
    std::string out = indent(kIndent);
    // A flag with only a short name shows as "    -x".
    if (long_name.empty()) return out + '-' + short_name;
    // Without a short name, four spaces stand in for "-x, " so that long names line up: "    -h,
    // --help" and "        --dry-run".
    out += short_name ? std::string{'-', short_name, ',', ' '} : indent(4);
    return out + "--" + long_name;
}

// Help texts that would run past the text width continue on lines aligned with the help column.
std::string wrap(const std::string& text, std::size_t column) {
    // For column 18 the help gets 102 characters; once column plus 20 reaches 120, the width stays
    // at 20.
    const std::size_t width = kTextWidth > column + 20 ? kTextWidth - column : 20;
    std::string out, line;
    std::size_t start = 0;
    // The "<=" lets the word after the last space, possibly empty, through once; start then moves
    // past the end and the loop stops.
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // A word longer than the width still goes unbroken on a line of its own; only a line that
        // is not empty is ever flushed.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + '\n' + indent(column);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return out + line;
}

// One section: a heading and its entries, the help texts aligned in one column.
std::string section(const char* heading, std::vector<Entry> entries, bool sorted) {
    if (sorted) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.sort_key < b.sort_key; });
    }
    std::size_t widest = 0;
    for (const auto& e : entries) widest = std::max(widest, e.left.size());
    // A widest left part of 14 ("    -h, --help") puts every help text at column 18.
    const std::size_t column = widest + kGap;
    std::string out = std::string(heading) + ":";
    for (const auto& e : entries) {
        out += '\n' + e.left;
        // An entry without help ends at its left part, with no padding.
        if (!e.help.empty()) out += indent(column - e.left.size()) + wrap(e.help, column);
    }
    return out;
}

std::vector<Entry> flag_entries(const Level& level) {
    std::vector<Entry> out;
    for (const auto& f : all_flags(level)) {
        // Flags sort by long name; a flag without one has key "" and sorts first.
        out.push_back({switches(f.short_name, f.long_name), f.help, f.long_name});
    }
    return out;
}

std::vector<Entry> option_entries(const Level& level) {
    std::vector<Entry> out;
    for (const auto& o : level.options) {
        // Options sort by their value name, which can differ from their long name.
        out.push_back({switches(o.short_name, o.long_name) + " <" + o.name + ">", o.help, o.name});
    }
    return out;
}

std::vector<Entry> positional_entries(const Level& level) {
    std::vector<Entry> out;
    for (const auto& p : level.positionals) {
        // A positional marked multiple shows "..." after its placeholder.
        out.push_back(
            {indent(kIndent) + "<" + p.name + ">" + (p.multiple ? "..." : ""), p.help, p.name});
    }
    return out;
}

std::vector<Entry> subcommand_entries(const Level& level) {
    std::vector<Entry> out;
    // The help subcommand is included whenever the level has other subcommands.
    for (const auto& s : all_subcommands(level))
        out.push_back({indent(kIndent) + s.name, s.about, s.name});
    return out;
}

}  // namespace

std::string display_name(const Level& level, std::string_view path) {
    // At the top the path has no space, so the level's own name is shown whatever the program file
    // is called; "keldra-cli import" becomes "keldra-cli-import".
    if (path.find(' ') == std::string_view::npos) return level.name;
    std::string name(path);
    std::replace(name.begin(), name.end(), ' ', '-');
    return name;
}

std::string version_line(const Level& level, std::string_view path) {
    const std::string name = display_name(level, path);
    return level.version.empty() ? name : name + " " + level.version;
}

std::string usage_line(const Level& level, std::string_view path) {
    std::string out(path);
    // [FLAGS] reflects only the level's own flags, not the added -h and -V, while the FLAGS
    // section is always written.
    if (!level.flags.empty()) out += " [FLAGS]";
    if (!level.options.empty()) out += " [OPTIONS]";
    // Required positionals come before optional ones, whatever their declared order.
    for (const auto& p : level.positionals) {
        if (p.required) out += " <" + p.name + ">" + (p.multiple ? "..." : "");
    }
    for (const auto& p : level.positionals) {
        if (!p.required) out += " [" + p.name + "]" + (p.multiple ? "..." : "");
    }
    if (!level.subcommands.empty()) {
        out += level.subcommand_required_else_help ? " <SUBCOMMAND>" : " [SUBCOMMAND]";
    }
    return out;
}

// Appended piece by piece: `"literal" + std::string&&` inserts at the front, and GCC 12 at -O3
// (armhf) reports a false overlap (-Wrestrict) for it.
std::string help_text(const Level& level, std::string_view path) {
    std::string out = version_line(level, path);
    if (!level.about.empty()) out.append("\n").append(level.about);
    out.append("\n\nUSAGE:\n").append(indent(kIndent)).append(usage_line(level, path));
    // Every level has at least --help, so the FLAGS section is never empty.
    out.append("\n\n").append(section("FLAGS", flag_entries(level), true));
    if (!level.options.empty()) {
        out.append("\n\n").append(section("OPTIONS", option_entries(level), true));
    }
    if (!level.positionals.empty()) {
        // Arguments keep their declared order; every other section is sorted.
        out.append("\n\n").append(section("ARGS", positional_entries(level), false));
    }
    if (!level.subcommands.empty()) {
        out.append("\n\n").append(section("SUBCOMMANDS", subcommand_entries(level), true));
    }
    return out;
}

}  // namespace keldra::cli
