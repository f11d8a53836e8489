#include "cmd/import/import_kinds.hpp"

#include <array>
#include <cstddef>
#include <cstdlib>

#include "cmd/import/one_record_per_file.hpp"
#include "cmd/import/readers/definition_readers.hpp"
#include "cmd/import/services_and_plans.hpp"

namespace keldra::importer {
namespace {

using user::v1::ImportRequest;
namespace defs = definitions;

constexpr std::array<ImportKindRow, 5> kRows{{
    {ImportKind::ChassisTypes, "chassis-types",
     "Path to the directory containing chassis type definition files",
     one_record_kind<&defs::parse_chassis_type, &ImportRequest::add_chassis_types,
                     ReportedIds::ChassisTypes>},
    {ImportKind::DeviceTypes, "device-types",
     "Path to the directory containing device type definition files",
     one_record_kind<&defs::parse_device_type, &ImportRequest::add_device_types,
                     ReportedIds::DeviceTypes>},
    {ImportKind::HatTypes, "hat-types",
     "Path to the directory containing HAT type definition files",
     one_record_kind<&defs::parse_hat_type, &ImportRequest::add_hat_types, ReportedIds::HatTypes>},
    {ImportKind::LambdaTriggerTypes, "lambda-trigger-types",
     "Path to the directory containing lambda trigger type definition files",
     one_record_kind<&defs::parse_lambda_trigger_type, &ImportRequest::add_lambda_trigger_types,
                     ReportedIds::LambdaTriggerTypes>},
    {ImportKind::ServicesAndPlans, "services-and-plans",
     "Path to the directory containing service definition files", services_and_plans_kind},
}};

// Each kind finds its row by its value, so the rows must stand in the enum's order.
constexpr bool rows_in_kind_order() {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (static_cast<std::size_t>(kRows[i].kind) != i) return false;
    }
    return true;
}
static_assert(rows_in_kind_order());

}  // namespace

std::span<const ImportKindRow> import_kind_rows() {
    return kRows;
}

const ImportKindRow& import_kind_row(ImportKind kind) {
    // One case per kind and no default: a kind added without its row fails to build (-Wswitch
    // with warnings as errors) instead of reading past the table.
    switch (kind) {
        case ImportKind::ChassisTypes:
        case ImportKind::DeviceTypes:
        case ImportKind::HatTypes:
        case ImportKind::LambdaTriggerTypes:
        case ImportKind::ServicesAndPlans:
            return kRows[static_cast<std::size_t>(kind)];
    }
    std::abort();  // not an ImportKind: the parser makes only the values above
}

}  // namespace keldra::importer
