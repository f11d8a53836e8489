#pragma once
// The change report of an import response: which ids each section shows, per kind.
#include <string>

#include "keldra/user/v1/user.pb.h"

namespace keldra::importer {

// The id list of a section that a one-record-per-file kind reports.
enum class ReportedIds { ChassisTypes, DeviceTypes, HatTypes, LambdaTriggerTypes };

// "Adds", "Deletes" and "Updates" lines with the kind's ids.
std::string kind_report(const user::v1::ImportResponse& response, ReportedIds ids);

// "Service adds"/"Plan adds" and so on; "Adds: 0" and so on for an absent section.
std::string services_and_plans_report(const user::v1::ImportResponse& response);

}  // namespace keldra::importer
