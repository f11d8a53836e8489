/*
 * Defines the keldra-cli grammar and reads the chosen subcommand back into a Command, both from
 * the single kCommands table. define_subcommands turns each row into a nested level that carries
 * the version. parse_command finds the row by its word and runs that row's parser, which reads the
 * record and widens it into the Command variant.
 */
#include <array>

#include "cmd/command_line.hpp"
#include "cmd/import/import_args.hpp"
#include "cmd/redfish_tool/redfish_tool_args.hpp"
#include "cmd/shared/subcommand_rows.hpp"
#include "keldra/version.hpp"

namespace keldra {
namespace {

// Reads a subcommand's record and widens it to a Command.
template <class Record, std::optional<Record> (*parse)(const cli::Matches&)>
std::optional<Command> parse_as_command(const cli::Matches& chosen) {
    std::optional<Record> record = parse(chosen);
    // A failed record read stays a failure instead of becoming some Command.
    if (!record) return std::nullopt;
    // Built in place: GCC 12 with sanitizers misreads a moved-in temporary as uninitialised.
    std::optional<Command> command;
    command.emplace(std::in_place_type<Record>, std::move(*record));
    return command;
}

template <class Record>
std::optional<Record> without_arguments(const cli::Matches&) {
    // Login and logout read no options, so any match yields a default-constructed record.
    return Record{};
}

cli::Level with_version(cli::Level level) {
    level.version = kVersion;
    return level;
}

// In the order the help lists them.
constexpr std::array<SubcommandRow<Command>, 4> kCommands{{
    {"import",
     [](cli::Level import) { return import_subcommands(with_version(std::move(import))); },
     parse_as_command<ImportCommand, parse_import_args>},
    {"login", with_version, parse_as_command<LoginCommand, without_arguments<LoginCommand>>},
    {"logout", with_version, parse_as_command<LogoutCommand, without_arguments<LogoutCommand>>},
    {"redfishtool",
     [](cli::Level tool) { return redfish_tool_subcommands(with_version(std::move(tool))); },
     parse_as_command<RedfishToolCommand, parse_redfish_tool_args>},
}};

}  // namespace

cli::Level define_subcommands(cli::Level top) {
    for (cli::Level& level : define_rows<Command>(kCommands)) {
        top.subcommands.push_back(std::move(level));
    }
    return top;
}

cli::Level top_level_grammar() {
    cli::Level top{.name = "keldra-cli"};
    top.options.push_back({"api-key", "api-key", 0, "API Key used to authorize requests"});
    top.options.push_back({"api-url", "api-url", 0, "Customize the API URL"});
    // Subcommands follow the global api-key and api-url options, in table order: import, login,
    // logout, redfishtool.
    top = define_subcommands(std::move(top));
    top.subcommand_required_else_help = true;
    top.version = kVersion;
    return top;
}

std::optional<Command> parse_command(std::string_view name, const cli::Matches& matches) {
    for (const auto& row : kCommands) {
        // Words must match exactly, and the first matching row wins; a word with no row gives no
        // Command.
        if (row.word == name) return row.parse(matches);
    }
    return std::nullopt;
}

}  // namespace keldra
