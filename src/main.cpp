#include <csignal>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "cmd/command_line.hpp"
#include "cmd/run_command.hpp"
#include "config/config.hpp"
#include "os/large_blocks.hpp"
#include "os/std_descriptors.hpp"
#include "os/std_streams.hpp"

namespace {

using namespace keldra;

// Memory runs out early on a small device, and a file or a request that does not fit must end
// the command like any other failure instead of aborting the process. The configuration file is
// only ever replaced whole, so an allocation failing on the way cannot leave it half written.
Outcome run_guarded(Command command, const apiclient::Settings& settings) {
    try {
        return run_command(std::move(command), settings);
    } catch (const std::bad_alloc&) {
        return err(AnyError::message("out of memory"));
    } catch (const std::length_error&) {  // more than a string or vector can ever hold
        return err(AnyError::message("out of memory"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything opens a file or a socket: a closed standard stream would hand its number
    // to the next one, and messages meant for the stream would go into it.
    if (auto opened = os::open_closed_std_descriptors(); !opened.ok()) {
        os::write_stderr(opened.error().final_report());
        return 1;
    }
    // A write to a closed pipe or socket must fail with EPIPE, not kill the process.
    std::signal(SIGPIPE, SIG_IGN);
    // Memory freed by one stage of a command must not stay resident through the next.
    os::map_large_blocks();

    const Args args(argv, argv + argc);
    auto parsed = parse_command_line(args);
    if (!parsed.ok()) {
        const ParseExit& exit = parsed.error();
        if (exit.stream == ParseExit::Stream::Stdout) {
            (void)os::write_stdout(exit.text);
        } else {
            os::write_stderr(exit.text);
        }
        return exit.status;
    }

    // Parsed once: the options travel as values; the file is read again at each resolution.
    CommandLine& line = parsed.value();
    const apiclient::Settings settings = settings_of(line, config::load);
    Outcome result = run_guarded(std::move(line.command), settings);
    std::fflush(stdout);
    if (!result.ok()) {
        // A failed write of the report changes nothing: the status is still 1.
        os::write_stderr(result.error().final_report());
        return 1;
    }
    return 0;
}
