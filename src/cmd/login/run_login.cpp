#include <cstdio>
#include <string>

#include "apiclient/user_service_client.hpp"
#include "cmd/runners.hpp"
#include "config/config.hpp"

namespace keldra {
namespace {

// Proves the key: the reply's content does not matter, only that the call succeeded.
Outcome noop(apiclient::UserServiceClient& client) {
    auto reply = client.call("Noop", "");
    if (!reply.ok()) return err(std::move(reply).error());
    return ok();
}

}  // namespace

Outcome run_login(const Args& args) {
    KELDRA_TRY(apiclient::UserServiceClient client, apiclient::new_user_service_client(args));
    KELDRA_TRY_VOID(noop(client));
    KELDRA_TRY(config::Config config, config::load());
    KELDRA_TRY(config.api_key, apiclient::get_api_key(args));
    KELDRA_TRY(std::string url, apiclient::get_api_url(args));
    config.api_url = std::move(url);
    KELDRA_TRY(std::string path, config::save(config));
    const std::string line = "API Key written to " + path + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return ok();
}

}  // namespace keldra
