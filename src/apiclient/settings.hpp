#pragma once
// Where the API key and URL come from: the command line first, then the configuration file.
#include <string>
#include <string_view>

#include "cli/args.hpp"
#include "error/any_error.hpp"

namespace keldra::apiclient {

// The service's public endpoint, used when neither the command line nor the file names one.
// The reserved .test domain can never resolve to a stranger who would receive the key.
inline constexpr std::string_view DEFAULT_API_URL = "https://api.keldra.test";

// The --api-key value, else the file's api_key (empty when none). Parses `args` and reads the
// file afresh every time; a file that cannot be read fails even when --api-key was given.
Result<std::string> get_api_key(const Args& args);

// The --api-url value, else the file's api_url, else DEFAULT_API_URL. Reads the file first.
Result<std::string> get_api_url(const Args& args);

}  // namespace keldra::apiclient
