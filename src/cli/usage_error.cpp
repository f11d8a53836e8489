/*
 * Builds the texts of command-line usage errors. Most functions return only a message body;
 * usage_error and help_subcommand_unknown pass one through finish, which adds the "error: "
 * prefix, the usage section and the pointer to --help. Words taken from the command line go
 * through quoted or utf8_lossy, so invalid UTF-8 is replaced before it is shown.
 */
#include "cli/usage_error.hpp"

#include "text/utf8_text.hpp"

namespace keldra::cli {
namespace {

// Appended piece by piece: GCC 12 at -O3 reports a false overlap (-Wrestrict) for the
// `"literal" + std::string&&` form, which inserts at the front.
std::string quoted(std::string_view word) {
    std::string text = "'";
    text += utf8_lossy(word);
    text += '\'';
    return text;
}

// The section passed in carries its own "USAGE:" heading; the two "\n\n" pairs make the blank
// lines around it.
std::string finish(std::string_view message, std::string_view usage_section) {
    return "error: " + std::string(message) + "\n\n" + std::string(usage_section) +
           "\n\nFor more information try --help\n";
}

}  // namespace

std::string usage_error(std::string_view message, std::string_view usage) {
    // The usage line is indented four spaces under "USAGE:", whereas help_subcommand_unknown
    // indents it with a tab.
    return finish(message, "USAGE:\n    " + std::string(usage));
}

std::string found_unexpected(std::string_view word, std::string_view hint) {
    // `hint` is appended as given, so it is either empty or one of the hint texts below, each of
    // which starts its own line.
    return "Found argument " + quoted(word) +
           " which wasn't expected, or isn't valid in this context" + std::string(hint);
}

std::string did_you_mean_option_hint(std::string_view long_name) {
    return "\n\tDid you mean --" + std::string(long_name) + "?";
}

std::string put_after_subcommand_hint(std::string_view long_name, std::string_view subcommand) {
    return "\n\tDid you mean to put '--" + std::string(long_name) + "' after the subcommand '" +
           std::string(subcommand) + "'?";
}

std::string shown_option(const Option& option) {
    // An option without a long name shows its short one: short name 'k' with name "key" gives "-k
    // <key>"; otherwise the result looks like "--api-key <api-key>".
    const std::string switch_text =
        option.long_name.empty() ? std::string{'-', option.short_name} : "--" + option.long_name;
    return switch_text + " <" + option.name + ">";
}

std::string requires_value(const Option& option) {
    return "The argument '" + shown_option(option) + "' requires a value but none was supplied";
}

std::string provided_more_than_once(std::string_view shown) {
    return "The argument '" + std::string(shown) +
           "' was provided more than once, but cannot be used multiple times";
}

std::string unexpected_value(std::string_view value, std::string_view flag) {
    return "The value " + quoted(value) + " was provided to '" + std::string(flag) +
           "' but it wasn't expecting any more values";
}

std::string missing_required(std::string_view placeholders) {
    return "The following required arguments were not provided:" + std::string(placeholders);
}

std::string invalid_utf8() {
    return "Invalid UTF-8 was detected in one or more arguments";
}

std::string subcommand_not_recognized(std::string_view word, std::string_view candidate,
                                      std::string_view path) {
    // Converted once and used twice: in the "wasn't recognized" line and in the suggested rerun,
    // where the word follows " -- ".
    const std::string text = utf8_lossy(word);
    return "The subcommand '" + text + "' wasn't recognized\n\tDid you mean '" +
           std::string(candidate) +
           "'?\n\nIf you believe you received this message in error, try re-running with '" +
           std::string(path) + " -- " + text + "'";
}

std::string help_subcommand_unknown(std::string_view word, std::string_view path) {
    // Unlike the other message builders, this one returns the finished text, with the usage line
    // "<path> help <subcommands>...".
    return finish("The subcommand " + quoted(word) + " wasn't recognized",
                  "USAGE:\n\t" + std::string(path) + " help <subcommands>...");
}

}  // namespace keldra::cli
