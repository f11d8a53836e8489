#pragma once
// The configuration file ~/.keldra/config: the stored API key and URL.
#include <optional>
#include <string>

#include "error/any_error.hpp"

namespace keldra::config {

struct Config {
    std::string api_key;                 // empty: logged out
    std::optional<std::string> api_url;  // absent: none stored
    bool operator==(const Config&) const = default;
};

// Missing file -> empty Config; present but not openable -> the OS error; contents that do not
// read as a Config -> empty Config, silently.
Result<Config> load();
// Writes the whole file; returns its path as text.
Result<std::string> save(const Config& config);

}  // namespace keldra::config
