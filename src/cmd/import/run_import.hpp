#pragma once
// import: reads the definitions of one kind below a directory and sends them.
#include "apiclient/settings.hpp"
#include "cmd/import/import_command.hpp"
#include "error/any_error.hpp"

namespace keldra {

Outcome run_import(ImportCommand command, const apiclient::Settings& settings);

}  // namespace keldra
