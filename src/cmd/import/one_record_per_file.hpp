#pragma once
// The kinds whose every definition file is one record of the request: chassis, device, HAT and
// lambda trigger types differ only in their reader, their request list and their report list.
#include <string>
#include <string_view>
#include <utility>

#include "cmd/import/import_run.hpp"
#include "cmd/import/response_report.hpp"

namespace keldra::importer {

// `reader`: (bytes, run, file) -> Result<Record>; `add`: the request's adder of the kind's list.
template <class Reader, class Record>
ImportKindRun one_record_per_file(Reader reader, Record* (user::v1::ImportRequest::*add)(),
                                  ReportedIds ids) {
    ImportKindRun kind;
    kind.read = [reader, add](const WalkEntry& entry, std::string_view shown,
                              yaml::RepetitionAllowance& run,
                              user::v1::ImportRequest& request) -> Outcome {
        KELDRA_TRY(auto record, read_definition(entry.path, shown, run, reader));
        *(request.*add)() = std::move(record);
        return ok();
    };
    kind.report = [ids](const user::v1::ImportResponse& response) {
        return kind_report(response, ids);
    };
    return kind;
}

// The run of a kind whose reader is `parse` ((bytes, run, file) -> Result<Record>), as a row of the
// kinds table makes it; the import's root plays no part.
template <auto parse, auto add, ReportedIds ids>
ImportKindRun one_record_kind(const std::string&) {
    const auto read = [](std::string_view bytes, yaml::RepetitionAllowance& run,
                         std::string_view file) { return parse(bytes, run, file); };
    return one_record_per_file(read, add, ids);
}

}  // namespace keldra::importer
