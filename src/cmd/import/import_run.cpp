/*
 * Runs one import in two phases: first everything local, then the single network exchange.
 * run_import_kind walks the given directory, keeps the entries the kind accepts, and reads each
 * file into one ImportRequest with a shared repetition allowance. Each file is listed by its path
 * relative to the root. Only once every file has been read does it connect, send the request and
 * print the kind's report. check_record_size turns a failed size check into a message that names
 * the file.
 */
#include "cmd/import/import_run.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "apiclient/user_calls.hpp"
#include "apiclient/user_service_client.hpp"
#include "cmd/import/change_report.hpp"
#include "cmd/import/import_paths.hpp"
#include "os/std_streams.hpp"
#include "text/utf8_text.hpp"

namespace keldra::importer {
namespace {

using user::v1::ImportRequest;
using user::v1::ImportResponse;

// Returns the next entry that the filter accepts, or nullopt when the walk ends; an unset filter
// accepts every entry.
std::optional<WalkEntry> next_accepted(DefinitionWalk& walk, const ImportKindRun& kind) {
    while (auto entry = walk.next()) {
        if (!kind.accepts || kind.accepts(*entry)) return entry;
    }
    return std::nullopt;
}

}  // namespace

Outcome check_record_size(const google::protobuf::Message& record, std::string_view shown,
                          std::size_t limit) {
    // On failure the error carries both the record's size and the limit it exceeded.
    auto size = proto::encoded_size(record, limit);
    if (size.ok()) return ok();
    const proto::UnwritableRecord& part = size.error();
    return err(AnyError::message(
        "Cannot import " + std::string(shown) + ": its record is " + std::to_string(part.size) +
        " bytes, more than a Protobuf record can hold (" + std::to_string(part.limit) + " bytes)"));
}

Outcome run_import_kind(const std::string& path, bool dry_run, const apiclient::Settings& settings,
                        const ImportKindRun& kind) {
    // Everything local comes first, so a bad file ends the run before anything is sent.
    DefinitionWalk walk(path);
    ImportRequest request;
    request.set_dry_run(dry_run);
    std::vector<std::string> files;
    // One allowance for the whole run: each file's share is granted only as it is read.
    yaml::RepetitionAllowance allowance;
    while (auto entry = next_accepted(walk, kind)) {
        // An entry whose path does not start with the root's components ends the run with
        // PathPrefixError.
        KELDRA_TRY(std::string relative, strip_path_prefix(entry->path, path));
        // Stripping works on the raw bytes; only the listed name is made valid UTF-8 for printing.
        std::string shown = utf8_lossy(relative);
        // A read failure returns here, before any client exists, so nothing is sent.
        KELDRA_TRY_VOID(kind.read(*entry, shown, allowance, request));
        files.push_back(std::move(shown));
    }
    // No accepted files is not an error: the run reports it and returns without connecting.
    if (files.empty()) {
        os::write_stderr("No json or yaml files found\n");
        return ok();
    }
    os::write_stderr(found_files_lines(files));

    KELDRA_TRY(auto client, apiclient::new_user_service_client(settings));
    os::write_stderr("Uploading import request...\n");
    KELDRA_TRY(ImportResponse response, proto::import(client, request));
    os::write_stderr("Import complete\n");
    // The dry-run line follows the response's flag, not the request's.
    os::write_stderr(dry_run_line(response.dry_run()) + kind.report(response));
    return ok();
}

}  // namespace keldra::importer
