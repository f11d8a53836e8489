#include "cli/version.hpp"
#include "cmd/command_line.hpp"
#include "cmd/import/import_args.hpp"
#include "cmd/redfish_tool/redfish_tool_args.hpp"

namespace keldra {

cli::Level define_subcommands(cli::Level top) {
    top.subcommands.push_back(
        import_subcommands(cli::Level{.name = "import", .version = kVersion}));
    top.subcommands.push_back(cli::Level{.name = "login", .version = kVersion});
    top.subcommands.push_back(cli::Level{.name = "logout", .version = kVersion});
    top.subcommands.push_back(
        redfish_tool_subcommands(cli::Level{.name = "redfishtool", .version = kVersion}));
    return top;
}

cli::Level top_level_grammar() {
    cli::Level top{.name = "keldra-cli"};
    top.options.push_back({"api-key", "api-key", 0, "API Key used to authorize requests"});
    top.options.push_back({"api-url", "api-url", 0, "Customize the API URL"});
    top = define_subcommands(std::move(top));
    top.subcommand_required_else_help = true;
    top.version = kVersion;
    return top;
}

std::optional<Command> parse_command(std::string_view name, const cli::Matches& matches) {
    // Built in place: GCC 12 with sanitizers misreads a moved-in temporary as uninitialised.
    std::optional<Command> command;
    if (name == "redfishtool")
        command.emplace(std::in_place_index<0>, parse_redfish_tool_args(matches));
    if (name == "import") command.emplace(std::in_place_index<1>, parse_import_args(matches));
    if (name == "login") command.emplace(std::in_place_index<2>);
    if (name == "logout") command.emplace(std::in_place_index<3>);
    return command;
}

}  // namespace keldra
