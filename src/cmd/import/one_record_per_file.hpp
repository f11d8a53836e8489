#pragma once
// The kinds whose every definition file is one record of the request: chassis, device, HAT and
// lambda trigger types differ only in their reader, their request list and their report list.
#include <string>
#include <string_view>
#include <utility>

#include "cmd/import/import_run.hpp"
#include "cmd/import/read_file.hpp"
#include "cmd/import/response_report.hpp"

namespace keldra::importer {

// `reader`: bytes -> Result<Record>; `append`: (ImportRequest&, Record&&) -> void.
template <class Reader, class Append>
ImportKindRun one_record_per_file(Reader reader, Append append, ReportedIds ids) {
    ImportKindRun kind;
    kind.read = [reader, append](const WalkEntry& entry, std::string_view shown,
                                 user::v1::ImportRequest& request) -> Outcome {
        KELDRA_TRY(std::string bytes, read_file_bytes(entry.path));
        auto record = reader(bytes);
        if (!record.ok()) return err(name_file(std::move(record).error(), shown));
        append(request, std::move(record).value());
        return ok();
    };
    kind.report = [ids](const user::v1::ImportResponse& response) {
        return kind_report(response, ids);
    };
    return kind;
}

}  // namespace keldra::importer
