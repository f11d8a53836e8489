#include <csignal>
#include <cstdio>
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

    Outcome result = dispatch(std::move(parsed.value().command), args);
    std::fflush(stdout);
    if (!result.ok()) {
        // A failed write of the report changes nothing: the status is still 1.
        write_all(stderr, result.error().final_report());
        return 1;
    }
    return 0;
}
