// Placeholder until the table-driven parser lands: recognises only `login` and `logout`.
#include "cli/command_line.hpp"

namespace keldra {

Result<CommandLine, ParseExit> parse_command_line(const Args& args) {
    if (args.size() == 2 && args[1] == "login") return CommandLine{LoginCommand{}, {}, {}};
    if (args.size() == 2 && args[1] == "logout") return CommandLine{LogoutCommand{}, {}, {}};
    return err(ParseExit{ParseExit::Stream::Stderr, "error: not parsed yet\n", 1});
}

}  // namespace keldra
