/*
 * Adds the switches and the subcommand that the parser supplies to every level, so that parsing
 * and help rendering build them the same way.
 */
#include "cli/grammar.hpp"

namespace keldra::cli {

std::vector<Flag> all_flags(const Level& level) {
    std::vector<Flag> flags = level.flags;
    flags.push_back(Flag{"help", 'h', "Prints help information"});
    // A level with no version gets no -V, so --version there is not a known switch.
    if (!level.version.empty()) flags.push_back(Flag{"version", 'V', "Prints version information"});
    return flags;
}

Level help_subcommand(const Level& parent) {
    // The help subcommand takes its parent's version, so it offers -V too.
    Level help{.name = "help", .version = parent.version, .about = kHelpAbout};
    help.positionals.push_back(Positional{.name = "subcommand",
                                          .help = "The subcommand whose help message to display",
                                          .multiple = true});
    return help;
}

std::vector<Level> all_subcommands(const Level& level) {
    std::vector<Level> subs = level.subcommands;
    // A level without subcommands gets no help subcommand, so "help" there is an ordinary word.
    if (!subs.empty()) subs.push_back(help_subcommand(level));
    return subs;
}

}  // namespace keldra::cli
