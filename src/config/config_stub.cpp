// Placeholder until the configuration file lands.
#include "config/config.hpp"

namespace keldra::config {

Result<Config> load() { return Config{}; }
Result<std::string> save(const Config&) { return err(AnyError::message("not available yet")); }

}  // namespace keldra::config
