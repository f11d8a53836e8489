#include <csignal>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "cli/command_line.hpp"
#include "cmd/runners.hpp"

namespace {

using namespace keldra;

void write_all(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

Outcome dispatch(Command command, const Args& args) {
    struct Visitor {
        const Args& args;
        Outcome operator()(RedfishToolCommand&& c) const {
            if (auto* chassis = std::get_if<ChassisCommand>(&c)) {
                return run_chassis_command(std::move(*chassis), args);
            }
            return run_systems_command(std::get<SystemsCommand>(std::move(c)), args);
        }
        Outcome operator()(ImportCommand&& c) const { return run_import(std::move(c), args); }
        Outcome operator()(LoginCommand&&) const { return run_login(args); }
        Outcome operator()(LogoutCommand&&) const { return run_logout(); }
    };
    return std::visit(Visitor{args}, std::move(command));
}

// Memory runs out early on a small device, and a file or a request that does not fit must end
// the command like any other failure instead of aborting the process. The configuration file is
// only ever replaced whole, so an allocation failing on the way cannot leave it half written.
Outcome run_command(Command command, const Args& args) {
    try {
        return dispatch(std::move(command), args);
    } catch (const std::bad_alloc&) {
        return err(AnyError::message("out of memory"));
    } catch (const std::length_error&) {  // more than a string or vector can ever hold
        return err(AnyError::message("out of memory"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A write to a closed pipe or socket must fail with EPIPE, not kill the process.
    std::signal(SIGPIPE, SIG_IGN);

    const Args args(argv, argv + argc);
    auto parsed = parse_command_line(args);
    if (!parsed.ok()) {
        const ParseExit& exit = parsed.error();
        write_all(exit.stream == ParseExit::Stream::Stdout ? stdout : stderr, exit.text);
        return exit.status;
    }

    Outcome result = run_command(std::move(parsed.value().command), args);
    std::fflush(stdout);
    if (!result.ok()) {
        // A failed write of the report changes nothing: the status is still 1.
        write_all(stderr, "Error: " + result.error().diagnostic() + "\n");
        return 1;
    }
    return 0;
}
