#pragma once
// Runs the command that the command line chose.
#include "apiclient/settings.hpp"
#include "cmd/command_line.hpp"
#include "error/any_error.hpp"

namespace keldra {

// The options the command line gave, with `load_config` to read the file at each resolution.
apiclient::Settings settings_of(const CommandLine& line, apiclient::ConfigLoader load_config);

// Hands the command to its runner; success or the error that ends the run.
Outcome run_command(Command command, const apiclient::Settings& settings);

}  // namespace keldra
