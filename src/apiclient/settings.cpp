/*
 * Resolves the key and URL from the command-line option first, then the stored configuration,
 * then, for the URL only, DEFAULT_API_URL. The get_ functions load the configuration afresh on
 * each call.
 */
#include "apiclient/settings.hpp"

namespace keldra::apiclient {

std::string api_key_from(const TopLevelOptions& options, const config::Config& stored) {
    return options.api_key ? *options.api_key : stored.api_key;
}

std::string api_url_from(const TopLevelOptions& options, const config::Config& stored) {
    if (options.api_url) return *options.api_url;
    if (stored.api_url) return *stored.api_url;
    return std::string(DEFAULT_API_URL);
}

// The options are ignored here: a stored api_url overrides even a URL given on the command line.
std::string connection_url(const config::Config& stored, std::string_view resolved) {
    return stored.api_url ? *stored.api_url : std::string(resolved);
}

Result<std::string> get_api_key(const Settings& settings) {
    KELDRA_TRY(config::Config stored, settings.load_config());
    return api_key_from(settings.options, stored);
}

Result<std::string> get_api_url(const Settings& settings) {
    KELDRA_TRY(config::Config stored, settings.load_config());
    return api_url_from(settings.options, stored);
}

}  // namespace keldra::apiclient
