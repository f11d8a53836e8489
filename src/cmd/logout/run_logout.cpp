#include "cmd/logout/run_logout.hpp"

#include <cstdio>
#include <string>

#include "config/config.hpp"

namespace keldra {

Outcome run_logout() {
    KELDRA_TRY(config::Config stored, config::load());
    if (stored.api_key.empty()) {
        // Nothing to clear: the file, and any URL in it, stays as it is.
        std::fputs("You are already logged out\n", stderr);
        return ok();
    }
    KELDRA_TRY(std::string path, config::save(config::Config{}));
    const std::string line = "API Key removed from " + path + "\n";
    std::fputs(line.c_str(), stderr);
    return ok();
}

}  // namespace keldra
