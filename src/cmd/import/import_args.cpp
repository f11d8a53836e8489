/*
 * Builds the import level of the grammar from the rows of import_kind_rows, and maps its matches
 * back to an ImportCommand.
 */
#include "cmd/import/import_args.hpp"

#include "cmd/import/import_kinds.hpp"
#include "keldra/version.hpp"

namespace keldra {

cli::Level import_kind_args(cli::Level kind, std::string path_help) {
    // dry-run takes no value; parse_import_args reads back only whether it is present.
    kind.flags.push_back(
        {"dry-run", 0, "Indicate what will get imported without performing any changes"});
    // The path is kept byte for byte: directory names need not be UTF-8.
    kind.positionals.push_back(
        {.name = "path", .help = std::move(path_help), .required = true, .raw_bytes = true});
    kind.version = kVersion;
    return kind;
}

cli::Level import_subcommands(cli::Level import) {
    for (const auto& row : importer::import_kind_rows()) {
        import.subcommands.push_back(import_kind_args(cli::Level{.name = std::string(row.word)},
                                                      std::string(row.path_help)));
    }
    import.version = kVersion;
    import.subcommand_required_else_help = true;
    return import;
}

std::optional<ImportCommand> parse_import_args(const cli::Matches& import) {
    for (const auto& row : importer::import_kind_rows()) {
        // The first row whose word equals the chosen subcommand decides the kind.
        if (row.word != import.subcommand_name) continue;
        const cli::Matches& kind = import.sub();
        // path is a required positional, so the empty default is reached only if the match lacks a
        // path.
        return ImportCommand{row.kind, kind.value_of("path").value_or(""),
                             kind.is_present("dry-run")};
    }
    return std::nullopt;  // the grammar offers only the rows' words
}

}  // namespace keldra
