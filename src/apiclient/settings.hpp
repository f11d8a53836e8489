#pragma once
// Where the API key and URL come from: the command line first, then the configuration file.
// The rules are pure functions of the two; the resolvers read the file afresh each time, so a
// file that changes between two resolutions is taken as it is at each read.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/config.hpp"
#include "error/any_error.hpp"

namespace keldra::apiclient {

// The service's public endpoint, used when neither the command line nor the file names one.
// The reserved .test domain can never resolve to a stranger who would receive the key.
inline constexpr std::string_view DEFAULT_API_URL = "https://api.keldra.test";

// The top-level options as given on the command line; absent when not given.
struct TopLevelOptions {
    std::optional<std::string> api_key;
    std::optional<std::string> api_url;
    bool operator==(const TopLevelOptions&) const = default;
};

// Reads the configuration file; called once for every resolution.
using ConfigLoader = std::function<Result<config::Config>()>;

// Everything a client resolves its key and URL from.
struct Settings {
    TopLevelOptions options;
    ConfigLoader load_config;
};

// The --api-key value (an empty one included), else the stored key (empty when none).
std::string api_key_from(const TopLevelOptions& options, const config::Config& stored);
// The --api-url value, else the stored URL, else DEFAULT_API_URL: what login stores.
std::string api_url_from(const TopLevelOptions& options, const config::Config& stored);
// The URL a connection goes to: the stored URL wins over the `resolved` one.
std::string connection_url(const config::Config& stored, std::string_view resolved);

// api_key_from over a fresh read of the file; a file that cannot be read fails even when
// --api-key was given.
Result<std::string> get_api_key(const Settings& settings);
// api_url_from over a fresh read of the file, with the same failure.
Result<std::string> get_api_url(const Settings& settings);

}  // namespace keldra::apiclient
