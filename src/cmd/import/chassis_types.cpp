/*
 * Imports chassis types with one record per file through the shared import run. Each file's bytes
 * and name go to the chassis-type reader, each record is added through add_chassis_types, and the
 * ids are reported under ChassisTypes.
 */
#include "cmd/import/import_kinds.hpp"
#include "cmd/import/one_record_per_file.hpp"
#include "cmd/import/readers/definition_readers.hpp"

namespace keldra::importer {

Outcome import_chassis_types(const std::string& path, bool dry_run,
                             const apiclient::Settings& settings) {
    const auto read = [](std::string_view bytes, std::string_view file) {
        return definitions::parse_chassis_type(bytes, file);
    };
    return run_import_kind(path, dry_run, settings,
                           one_record_per_file(read, &user::v1::ImportRequest::add_chassis_types,
                                               ReportedIds::ChassisTypes));
}

}  // namespace keldra::importer
