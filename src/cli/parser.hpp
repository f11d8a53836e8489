#pragma once
// The parser engine: walks the words of a command line through a grammar of nested levels.
#include <span>
#include <string>
#include <string_view>

#include "cli/args.hpp"
#include "cli/grammar.hpp"
#include "cli/matches.hpp"
#include "cli/parse_exit.hpp"
#include "error/result.hpp"

namespace keldra::cli {

// The file name of the program as invoked (last component of the first argument), which starts
// every invocation path; "keldra-cli" when there is none or it is not text.
std::string program_name(const Args& args);

// Parses `words` (the arguments after the program path) against `root`. Help, version, usage
// errors and a missing subcommand come back as the ParseExit to write; nothing is written here.
Result<Matches, ParseExit> parse(const Level& root, std::string_view program,
                                 std::span<const std::string> words);

}  // namespace keldra::cli
