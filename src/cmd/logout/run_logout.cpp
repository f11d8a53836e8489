#include "cmd/logout/run_logout.hpp"

#include <string>

#include "config/config.hpp"
#include "error/debug_text.hpp"
#include "os/std_streams.hpp"

namespace keldra {

Outcome run_logout() {
    KELDRA_TRY(config::Config stored, config::load());
    if (stored.api_key.empty()) {
        // Nothing to clear: the file, and any URL in it, stays as it is.
        os::write_stderr("You are already logged out\n");
        return ok();
    }
    KELDRA_TRY(std::string path, config::save(config::Config{}));
    os::write_stderr("API Key removed from " + escape_controls(path) + "\n");
    return ok();
}

}  // namespace keldra
