#pragma once
// The parsed command line and the top-level grammar.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cli/args.hpp"
#include "cli/grammar.hpp"
#include "cli/matches.hpp"
#include "cli/parse_exit.hpp"
#include "cmd/import/import_command.hpp"
#include "cmd/redfish_tool/redfish_tool_command.hpp"
#include "error/result.hpp"

namespace keldra {

struct LoginCommand {
    bool operator==(const LoginCommand&) const = default;
};
struct LogoutCommand {
    bool operator==(const LogoutCommand&) const = default;
};

using Command = std::variant<RedfishToolCommand, ImportCommand, LoginCommand, LogoutCommand>;

struct CommandLine {
    Command command;
    std::optional<std::string> api_key;
    std::optional<std::string> api_url;
    bool operator==(const CommandLine&) const = default;
};

// Builds the grammar and parses `args` (the first is the program path); main calls it once.
// Returns an equal CommandLine every time and writes nothing: help, version, usage errors and a
// missing subcommand come back as the ParseExit for main to write.
Result<CommandLine, ParseExit> parse_command_line(const Args& args);

// The top level: --api-key, --api-url and the four subcommands.
cli::Level top_level_grammar();
// Adds import, login, logout and redfishtool to the top level, each with its version.
cli::Level define_subcommands(cli::Level top);
// The Command for the subcommand `name` chosen at the top level; none for any other name.
std::optional<Command> parse_command(std::string_view name, const cli::Matches& matches);

}  // namespace keldra
