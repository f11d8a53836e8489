#pragma once
// The kinds of definition that `import` takes, one row each: the word on the command line, the
// help of its path, and how its files are read and its response reported.
#include <span>
#include <string>
#include <string_view>

#include "cmd/import/import_command.hpp"
#include "cmd/import/import_run.hpp"

namespace keldra::importer {

struct ImportKindRow {
    ImportKind kind;
    std::string_view word;
    std::string_view path_help;
    ImportKindRun (*run)(const std::string& root);  // the run over the import's path
};

// Every row, in the order of ImportKind and of the help.
std::span<const ImportKindRow> import_kind_rows();

// The row of `kind`.
const ImportKindRow& import_kind_row(ImportKind kind);

}  // namespace keldra::importer
