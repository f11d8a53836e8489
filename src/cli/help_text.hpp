#pragma once
// The texts a level shows about itself: version line, usage line and help.
#include <string>
#include <string_view>

#include "cli/grammar.hpp"

namespace keldra::cli {

// `path` is the invocation path: the program's file name and the subcommand words down to the
// level, joined by spaces. Below the top it names the level with its spaces turned into "-"
// (keldra-cli-import); at the top the application's own name is used whatever the file is called.
std::string display_name(const Level& level, std::string_view path);
// "<name> <version>", without a line break.
std::string version_line(const Level& level, std::string_view path);
// e.g. "keldra-cli [OPTIONS] <SUBCOMMAND>".
std::string usage_line(const Level& level, std::string_view path);
// The whole help, without a final line break.
std::string help_text(const Level& level, std::string_view path);

}  // namespace keldra::cli
