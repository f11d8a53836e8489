#pragma once
// login: proves the key against the service, then stores the key and the URL.
#include "apiclient/settings.hpp"
#include "error/any_error.hpp"

namespace keldra {

Outcome run_login(const apiclient::Settings& settings);

}  // namespace keldra
