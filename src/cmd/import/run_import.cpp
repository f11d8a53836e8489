/*
 * Runs an import by looking up the table row for the command's kind and passing the result of that
 * row's run over the command's path to the shared import driver.
 */
#include "cmd/import/run_import.hpp"

#include "cmd/import/import_kinds.hpp"

namespace keldra {

Outcome run_import(ImportCommand command, const apiclient::Settings& settings) {
    const importer::ImportKindRow& row = importer::import_kind_row(command.kind);
    return importer::run_import_kind(command.path, command.dry_run, settings,
                                     row.run(command.path));
}

}  // namespace keldra
