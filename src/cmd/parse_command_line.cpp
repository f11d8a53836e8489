/*
 * Parses the program's arguments against the top-level grammar into a CommandLine that holds the
 * chosen command and the global --api-key and --api-url values. A parse failure comes back as a
 * ParseExit.
 */
#include <span>

#include "cli/help_text.hpp"
#include "cli/parser.hpp"
#include "cmd/command_line.hpp"

namespace keldra {

Result<CommandLine, ParseExit> parse_command_line(const Args& args) {
    const cli::Level top = top_level_grammar();
    const std::string program = cli::program_name(args);
    const std::span<const std::string> words =
        args.empty() ? std::span<const std::string>{} : std::span(args).subspan(1);
    auto parsed = cli::parse(top, program, words);
    if (!parsed.ok()) return err(std::move(parsed).error());
    const cli::Matches& matches = parsed.value();
    std::optional<Command> command = parse_command(matches.subcommand_name, matches.sub());
    if (!command) {
        // The grammar requires a subcommand, so this is only reached if the two disagree.
        return err(ParseExit{ParseExit::Stream::Stderr, cli::help_text(top, program) + "\n", 1});
    }
    return CommandLine{std::move(*command), matches.value_of("api-key"),
                       matches.value_of("api-url")};
}

}  // namespace keldra
