#pragma once
// The kinds whose every definition file is one record of the request: chassis, device, HAT and
// lambda trigger types differ only in their reader, their request list and their report list.
#include <string>
#include <string_view>
#include <utility>

#include "cmd/import/import_run.hpp"
#include "cmd/import/response_report.hpp"

namespace keldra::importer {

// `reader`: bytes -> Result<Record>; `add`: the request's adder of the kind's list.
template <class Reader, class Record>
ImportKindRun one_record_per_file(Reader reader, Record* (user::v1::ImportRequest::*add)(),
                                  ReportedIds ids) {
    ImportKindRun kind;
    kind.read = [reader, add](const WalkEntry& entry, std::string_view shown,
                              user::v1::ImportRequest& request) -> Outcome {
        KELDRA_TRY(auto record, read_definition(entry.path, shown, reader));
        *(request.*add)() = std::move(record);
        return ok();
    };
    kind.report = [ids](const user::v1::ImportResponse& response) {
        return kind_report(response, ids);
    };
    return kind;
}

}  // namespace keldra::importer
