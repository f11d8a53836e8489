#pragma once
// The lines that tell what the service changed, as the import prints them on standard error.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keldra::importer {

using IdList = std::vector<std::string>;

// The ids of one kind in one section ("Adds", "Deletes" or "Updates"); nullopt when the
// response has no such section. An absent section and an empty list print alike.
std::string kind_section_lines(std::string_view section, const std::optional<IdList>& ids);

struct ServicePlanIds {
    IdList service_ids;
    IdList plan_ids;
};

// The service and plan ids of one section: "Service adds: ..." and "Plan adds: ...", or the
// bare "Adds: 0" of the other kinds when the section is absent.
std::string service_section_lines(std::string_view section,
                                  const std::optional<ServicePlanIds>& ids);

// "Dry run: true" when the service says the import was a dry run, else nothing.
std::string dry_run_line(bool response_dry_run);

// "Found files: N" and one "  * " line per file.
std::string found_files_lines(const std::vector<std::string>& files);

}  // namespace keldra::importer
