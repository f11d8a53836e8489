#pragma once
// The `import` level of the command line: five kinds, each taking --dry-run and a path.
#include <optional>
#include <string>

#include "cli/grammar.hpp"
#include "cli/matches.hpp"
#include "cmd/import/import_command.hpp"

namespace keldra {

// Fills the `import` level: the five kinds, its version, and help when no kind is given.
cli::Level import_subcommands(cli::Level import);
// Fills one kind: the flag --dry-run and the required positional `path` with `path_help`.
cli::Level import_kind_args(cli::Level kind, std::string path_help);
// The record for the kind chosen under `import` (whose matches are given); none for a word
// without a row.
std::optional<ImportCommand> parse_import_args(const cli::Matches& import);

}  // namespace keldra
