#pragma once
// The parsed command line and the top-level grammar.
#include <optional>
#include <string>
#include <variant>

#include "cli/args.hpp"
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

// Help, version, a usage error or a missing subcommand: what to write, where, and the exit status.
// The parser never writes itself; main does, so a second parse writes nothing.
struct ParseExit {
    enum class Stream { Stdout, Stderr };
    Stream stream = Stream::Stderr;
    std::string text;  // complete, including the final "\n"
    int status = 1;
};

Result<CommandLine, ParseExit> parse_command_line(const Args& args);

}  // namespace keldra
