#pragma once
// The run that every kind of import follows: walk, read and parse every file, list them,
// connect, send one Import request, print the change report.
#include <functional>
#include <string>
#include <string_view>

#include "cli/args.hpp"
#include "cmd/import/definition_walk.hpp"
#include "error/any_error.hpp"
#include "keldra/user/v1/user.pb.h"

namespace keldra::importer {

struct ImportKindRun {
    // Which walk entries are files of this kind (all of them unless set).
    std::function<bool(const WalkEntry&)> accepts;
    // Reads one accepted file into the request; `shown` is its relative path as listed.
    std::function<Outcome(const WalkEntry& entry, std::string_view shown,
                          user::v1::ImportRequest& request)>
        read;
    // The report lines that follow the dry-run line.
    std::function<std::string(const user::v1::ImportResponse&)> report;
};

Outcome run_import_kind(const std::string& path, bool dry_run, const Args& args,
                        const ImportKindRun& kind);

// The error of a reader, with the file it came from named in its message.
AnyError name_file(AnyError error, std::string_view shown);

}  // namespace keldra::importer
