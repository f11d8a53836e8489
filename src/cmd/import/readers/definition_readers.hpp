#pragma once
// The readers of definition files: the bytes of one file (YAML or JSON alike) into the record
// of its kind for the Import request.
//
// Every reader returns the record, or an error:
// - the YAML reader's error, unchanged (syntax, encoding, no or several documents, bounds);
// - a file of the wrong shape (top level not a mapping, a key with a value of the wrong type):
//   a YamlError naming the key and what was expected. When `file` is given, that message starts
//   with it and ": ", so the error names the file as well.
// What the file's aliases build is charged to `run`, the allowance of the whole import.
#include <string_view>

#include "error/any_error.hpp"
#include "keldra/user/v1/user.pb.h"
#include "yaml/repetition_allowance.hpp"

namespace keldra::definitions {

namespace v1 = keldra::user::v1;

Result<v1::ChassisType> parse_chassis_type(std::string_view bytes, yaml::RepetitionAllowance& run,
                                           std::string_view file = {});
Result<v1::DeviceType> parse_device_type(std::string_view bytes, yaml::RepetitionAllowance& run,
                                         std::string_view file = {});
Result<v1::HatType> parse_hat_type(std::string_view bytes, yaml::RepetitionAllowance& run,
                                   std::string_view file = {});
Result<v1::LambdaTriggerType> parse_lambda_trigger_type(std::string_view bytes,
                                                        yaml::RepetitionAllowance& run,
                                                        std::string_view file = {});
Result<v1::Service> parse_service(std::string_view bytes, yaml::RepetitionAllowance& run,
                                  std::string_view file = {});
// `owner` is the service whose plans folder holds the file; the plan's `service` is its id.
Result<v1::Plan> parse_plan(std::string_view bytes, const v1::Service& owner,
                            yaml::RepetitionAllowance& run, std::string_view file = {});

}  // namespace keldra::definitions
