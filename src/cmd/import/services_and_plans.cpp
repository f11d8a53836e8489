/*
 * Reads service definitions into one ImportRequest, and with each service its optional Markdown
 * long description and the plan files in the plans folder beside it. services_and_plans_kind
 * packages this as an ImportKindRun: accepts keeps plan files out of the service walk, read
 * handles one service and its plans, and report formats the response. A service and its plans are
 * appended to the request only after all of its plans have been read. Error messages show paths
 * relative to the import root.
 */
#include "cmd/import/services_and_plans.hpp"

#include <utility>

#include "cmd/import/import_paths.hpp"
#include "cmd/import/import_run.hpp"
#include "cmd/import/read_file.hpp"
#include "cmd/import/readers/definition_readers.hpp"
#include "cmd/import/response_report.hpp"
#include "markdown/markdown.hpp"
#include "os/std_streams.hpp"
#include "text/utf8_text.hpp"

namespace keldra::importer {
namespace {

using user::v1::ImportRequest;
using user::v1::Plan;
using user::v1::Service;

// How a file is named in errors: relative to the import's path, as in the file list.
std::string shown_path(const std::string& path, const std::string& root) {
    auto relative = strip_path_prefix(path, root);
    // Falls back to the full path when it does not lie under root; utf8_lossy keeps names that are
    // not UTF-8 printable.
    return utf8_lossy(relative.ok() ? *relative : path);
}

// A Markdown file beside the service replaces whatever long description the service file gave.
Outcome apply_long_description(const std::string& service_path, Service& service) {
    const std::string markdown_path = long_description_path(service_path);
    // The Markdown file is optional; without it the service keeps the long description from its
    // own file.
    if (!path_exists(markdown_path)) return ok();
    KELDRA_TRY(std::string text, read_file_text(markdown_path, kLongDescriptionLimit));
    service.set_long_description(markdown::to_html(text));
    return ok();
}

Outcome read_service(const WalkEntry& entry, std::string_view shown, const std::string& root,
                     yaml::RepetitionAllowance& run, ImportRequest& request) {
    KELDRA_TRY(Service service,
               read_definition(entry.path, shown, run, definitions::parse_service));
    KELDRA_TRY_VOID(apply_long_description(entry.path, service));
    // The plans folder sits next to the service file, so a/b/service.yaml reads its plans from
    // a/b/plans.
    const std::string plans_dir = join_path(parent_path(entry.path), "plans");
    KELDRA_TRY(std::vector<Plan> plans, read_plans(plans_dir, service, root, run));
    *request.add_services() = std::move(service);
    // Plans follow their service in the request, in the order the walk returned them.
    for (Plan& plan : plans) *request.add_plans() = std::move(plan);
    return ok();
}

}  // namespace

// '/' is a separator byte in every Linux path, whatever encoding the names around it have,
// so a byte search finds exactly the folders named "plans", UTF-8 or not.
bool is_service_file(const WalkEntry& entry) {
    return entry.path.find("/plans/") == std::string::npos;
}

std::string long_description_path(const std::string& service_path) {
    std::string out(parent_path(service_path));
    out += '/';
    out += file_stem(file_name(service_path));
    out += "-longDescription.md";
    return out;
}

Result<std::vector<Plan>> read_plans(const std::string& plans_dir, const Service& service,
                                     const std::string& root, yaml::RepetitionAllowance& run) {
    DefinitionWalk walk(plans_dir);
    std::vector<Plan> plans;
    // Wraps parse_plan so that read_definition can call it with the same three arguments as
    // parse_service, with the owning service bound by reference.
    const auto parse = [&service](std::string_view bytes, yaml::RepetitionAllowance& run,
                                  std::string_view file) {
        return definitions::parse_plan(bytes, service, run, file);
    };
    while (auto entry = walk.next()) {
        const std::string shown = shown_path(entry->path, root);
        KELDRA_TRY(Plan plan, read_definition(entry->path, shown, run, parse));
        plans.push_back(std::move(plan));
    }
    // Finding no plan files is not an error: a note goes to standard error and an empty list is
    // returned.
    if (plans.empty()) os::write_stderr("No json or yaml files found\n");
    return plans;
}

ImportKindRun services_and_plans_kind(const std::string& root) {
    ImportKindRun kind;
    kind.accepts = is_service_file;
    // root is captured by value, so the returned run does not depend on the caller's string
    // staying alive.
    kind.read = [root](const WalkEntry& entry, std::string_view shown,
                       yaml::RepetitionAllowance& run, ImportRequest& request) {
        return read_service(entry, shown, root, run, request);
    };
    kind.report = services_and_plans_report;
    return kind;
}

}  // namespace keldra::importer
