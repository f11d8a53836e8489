/*
 * Imports hat types with one record per file through the shared import run. The reader sees only
 * each file's bytes, append moves every parsed record into a fresh slot from add_hat_types, and
 * the ids are reported under HatTypes.
 */
#include <utility>

#include "cmd/import/import_kinds.hpp"
#include "cmd/import/one_record_per_file.hpp"
#include "cmd/import/readers/definition_readers.hpp"

namespace keldra::importer {

Outcome import_hat_types(const std::string& path, bool dry_run, const Args& args) {
    const auto read = [](std::string_view bytes) { return definitions::parse_hat_type(bytes); };
    const auto append = [](user::v1::ImportRequest& request, user::v1::HatType&& record) {
        *request.add_hat_types() = std::move(record);
    };
    return run_import_kind(path, dry_run, args,
                           one_record_per_file(read, append, ReportedIds::HatTypes));
}

}  // namespace keldra::importer
