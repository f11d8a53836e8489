#include "cmd/import/import_kinds.hpp"
#include "cmd/runners.hpp"

namespace keldra {

Outcome run_import(ImportCommand command, const apiclient::Settings& settings) {
    using namespace importer;
    const std::string& path = command.path;
    const bool dry_run = command.dry_run;
    switch (command.kind) {
        case ImportKind::ChassisTypes:
            return import_chassis_types(path, dry_run, settings);
        case ImportKind::DeviceTypes:
            return import_device_types(path, dry_run, settings);
        case ImportKind::HatTypes:
            return import_hat_types(path, dry_run, settings);
        case ImportKind::LambdaTriggerTypes:
            return import_lambda_trigger_types(path, dry_run, settings);
        case ImportKind::ServicesAndPlans:
            return import_services_and_plans(path, dry_run, settings);
    }
    return ok();
}

}  // namespace keldra
