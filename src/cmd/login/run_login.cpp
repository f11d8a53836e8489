/*
 * Logs in by making one no-op call with the configured key, and only when that call succeeds
 * stores the key and the API URL in the saved config, then reports where the config was written.
 */
#include "cmd/login/run_login.hpp"

#include <string>

#include "apiclient/user_calls.hpp"
#include "apiclient/user_service_client.hpp"
#include "config/config.hpp"
#include "error/debug_text.hpp"
#include "os/std_streams.hpp"

namespace keldra {

Outcome run_login(const apiclient::Settings& settings) {
    KELDRA_TRY(apiclient::UserServiceClient client, apiclient::new_user_service_client(settings));
    // Proves the key against the endpoint; what the reply holds does not matter.
    KELDRA_TRY_VOID(proto::noop(client, user::v1::NoopRequest{}));
    // The stored config is loaded first so that any fields other than the key and the URL are kept
    // when it is saved again.
    KELDRA_TRY(config::Config config, settings.load_config());
    KELDRA_TRY(config.api_key, apiclient::get_api_key(settings));
    KELDRA_TRY(std::string url, apiclient::get_api_url(settings));
    config.api_url = std::move(url);
    KELDRA_TRY(std::string path, config::save(config));
    os::write_stderr("API Key written to " + escape_controls(path) + "\n");
    return ok();
}

}  // namespace keldra
