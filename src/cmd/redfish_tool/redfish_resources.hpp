#pragma once
// The Redfish resource documents of one chassis and one computer system, in the resource
// types and member names of the DMTF Redfish standard. Every object is kept in key order, the
// chassis document's top level included, so the same record always prints the same text.
#include <nlohmann/json.hpp>

#include "error/any_error.hpp"
#include "json/json_release.hpp"
#include "keldra/user/v1/user.pb.h"

namespace keldra::json {

// A present `oem_json` that is not the text of one JSON object gives its JsonError. A document
// may be large (its "Oem"), so it comes as a ReleasedJson.
Result<ReleasedJson> chassis_resource(user::v1::Chassis chassis);
Result<ReleasedJson> system_resource(user::v1::ComputerSystem system);

}  // namespace keldra::json
