#pragma once
// The run that every kind of import follows: walk, read and parse every file, list them,
// connect, send one Import request, print the change report.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "apiclient/settings.hpp"
#include "cmd/import/definition_walk.hpp"
#include "cmd/import/read_file.hpp"
#include "error/any_error.hpp"
#include "keldra/user/v1/user.pb.h"
#include "proto/record_writer.hpp"
#include "yaml/repetition_allowance.hpp"

namespace keldra::importer {

struct ImportKindRun {
    // Which walk entries are files of this kind (all of them unless set).
    std::function<bool(const WalkEntry&)> accepts;
    // Reads one accepted file into the request; `shown` is its relative path as listed. Every
    // file of the run spends the one allowance `run` on what its aliases build.
    std::function<Outcome(const WalkEntry& entry, std::string_view shown,
                          yaml::RepetitionAllowance& run, user::v1::ImportRequest& request)>
        read;
    // The report lines that follow the dry-run line.
    std::function<std::string(const user::v1::ImportResponse&)> report;
};

Outcome run_import_kind(const std::string& path, bool dry_run, const apiclient::Settings& settings,
                        const ImportKindRun& kind);

// Refuses, naming its file as `shown`, a record that could not be encoded: one whose part
// written by libprotobuf (the record itself, unless it holds a map) is more than `limit` bytes.
// Without this, the import would stop only once it had connected, on its encoding.
Outcome check_record_size(const google::protobuf::Message& record, std::string_view shown,
                          std::size_t limit = proto::kRecordLimit);

// The file at `path` read whole and turned into a record by `reader` ((bytes, run, file) ->
// Result<Record>). A file of the wrong shape, or whose record is too large to encode, is reported
// naming the file as `shown`; the YAML reader's own errors pass up unchanged.
template <class Reader>
auto read_definition(const std::string& path, std::string_view shown,
                     yaml::RepetitionAllowance& run, Reader reader)
    -> decltype(reader(std::string_view(), run, std::string_view())) {
    KELDRA_TRY(std::string bytes, read_file_bytes(path));
    KELDRA_TRY(auto record, reader(std::string_view(bytes), run, shown));
    KELDRA_TRY_VOID(check_record_size(record, shown));
    return record;
}

}  // namespace keldra::importer
