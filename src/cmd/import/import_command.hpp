#pragma once
#include <string>

namespace keldra {

enum class ImportKind { ChassisTypes, DeviceTypes, HatTypes, LambdaTriggerTypes, ServicesAndPlans };

struct ImportCommand {
    ImportKind kind = ImportKind::ChassisTypes;
    std::string path;  // the directory exactly as typed, bytes, not necessarily UTF-8
    bool dry_run = false;
    bool operator==(const ImportCommand&) const = default;
};

}  // namespace keldra
