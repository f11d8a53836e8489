/*
 * Builds the change-report text of an import response by taking the id lists out of its Adds,
 * Deletes and Updates sections and passing them to the line formatters from change_report. An
 * absent section is passed on as nullopt, so the formatter can tell it apart from a section that
 * is present but empty. The three sections always come in the order Adds, Deletes, Updates.
 */
#include "cmd/import/response_report.hpp"

#include <optional>

#include "cmd/import/change_report.hpp"

namespace keldra::importer {
namespace {

template <class Ids>
IdList to_list(const Ids& ids) {
    return IdList(ids.begin(), ids.end());
}

// Adds, Deletes and Updates have the same fields, so one template reads all three.
template <class Section>
IdList ids_of(const Section& section, ReportedIds ids) {
    switch (ids) {
        case ReportedIds::ChassisTypes:
            return to_list(section.chassis_type_ids());
        case ReportedIds::DeviceTypes:
            return to_list(section.device_type_ids());
        case ReportedIds::HatTypes:
            return to_list(section.hat_type_ids());
        case ReportedIds::LambdaTriggerTypes:
            return to_list(section.lambda_trigger_type_ids());
    }
    // Reached only if `ids` holds a value other than the enum's four named ones, and then gives an
    // empty list.
    return {};
}

template <class Section>
std::string kind_lines(const char* name, bool present, const Section& section, ReportedIds ids) {
    // has_* is checked first because the protobuf accessor of an unset section still returns a
    // default object, and its empty lists would look like a present section with no ids.
    return kind_section_lines(name, present ? std::optional(ids_of(section, ids)) : std::nullopt);
}

template <class Section>
std::string service_lines(const char* name, bool present, const Section& section) {
    std::optional<ServicePlanIds> ids;
    if (present) ids = ServicePlanIds{to_list(section.service_ids()), to_list(section.plan_ids())};
    return service_section_lines(name, ids);
}

}  // namespace

std::string kind_report(const user::v1::ImportResponse& response, ReportedIds ids) {
    return kind_lines("Adds", response.has_adds(), response.adds(), ids) +
           kind_lines("Deletes", response.has_deletes(), response.deletes(), ids) +
           kind_lines("Updates", response.has_updates(), response.updates(), ids);
}

std::string services_and_plans_report(const user::v1::ImportResponse& response) {
    return service_lines("Adds", response.has_adds(), response.adds()) +
           service_lines("Deletes", response.has_deletes(), response.deletes()) +
           service_lines("Updates", response.has_updates(), response.updates());
}

}  // namespace keldra::importer
