#include "apiclient/settings.hpp"

#include "cli/command_line.hpp"
#include "config/config.hpp"

namespace keldra::apiclient {
namespace {

// The arguments were parsed once at start-up, so parsing them again cannot fail.
CommandLine reparse(const Args& args) { return std::move(parse_command_line(args)).value(); }

}  // namespace

Result<std::string> get_api_key(const Args& args) {
    CommandLine line = reparse(args);
    KELDRA_TRY(config::Config stored, config::load());
    if (line.api_key) return std::move(*line.api_key);
    return std::move(stored.api_key);
}

Result<std::string> get_api_url(const Args& args) {
    KELDRA_TRY(config::Config stored, config::load());
    CommandLine line = reparse(args);
    if (line.api_url) return std::move(*line.api_url);
    if (stored.api_url) return std::move(*stored.api_url);
    return std::string(DEFAULT_API_URL);
}

}  // namespace keldra::apiclient
