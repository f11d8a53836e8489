#pragma once
// One import run per kind of definition file; each reads everything under `path` before it
// connects, then sends one Import request.
#include <string>

#include "apiclient/settings.hpp"
#include "error/any_error.hpp"

namespace keldra::importer {

Outcome import_chassis_types(const std::string& path, bool dry_run,
                             const apiclient::Settings& settings);
Outcome import_device_types(const std::string& path, bool dry_run,
                            const apiclient::Settings& settings);
Outcome import_hat_types(const std::string& path, bool dry_run,
                         const apiclient::Settings& settings);
Outcome import_lambda_trigger_types(const std::string& path, bool dry_run,
                                    const apiclient::Settings& settings);
Outcome import_services_and_plans(const std::string& path, bool dry_run,
                                  const apiclient::Settings& settings);

}  // namespace keldra::importer
