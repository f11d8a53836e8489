#include "cmd/import/change_report.hpp"

#include <cctype>

#include "error/debug_text.hpp"

namespace keldra::importer {
namespace {

std::string count_and_ids(std::string_view label, const IdList& ids) {
    std::string out(label);
    out += ": " + std::to_string(ids.size()) + "\n";
    // The ids come from the server: none may start a line of its own or drive the terminal.
    for (const std::string& id : ids) out += "  - " + escape_controls(id) + "\n";
    return out;
}

// "Adds" -> "adds", for the "Service adds" and "Plan adds" labels.
std::string lower_first(std::string_view section) {
    std::string out(section);
    if (!out.empty()) out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
    return out;
}

}  // namespace

std::string kind_section_lines(std::string_view section, const std::optional<IdList>& ids) {
    return count_and_ids(section, ids ? *ids : IdList{});
}

std::string service_section_lines(std::string_view section,
                                  const std::optional<ServicePlanIds>& ids) {
    if (!ids) return count_and_ids(section, {});
    const std::string word = lower_first(section);
    return count_and_ids("Service " + word, ids->service_ids) +
           count_and_ids("Plan " + word, ids->plan_ids);
}

std::string dry_run_line(bool response_dry_run) {
    return response_dry_run ? "Dry run: true\n" : "";
}

std::string found_files_lines(const std::vector<std::string>& files) {
    std::string out = "Found files: " + std::to_string(files.size()) + "\n";
    // A file's name is anyone's choice: none may start a line of its own or drive the terminal.
    for (const std::string& file : files) out += "  * " + escape_controls(file) + "\n";
    return out;
}

}  // namespace keldra::importer
