#include "config/home_dir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace keldra::config {

std::optional<std::string> user_database_home() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 512);
    passwd entry{};
    passwd* found = nullptr;
    // A failed lookup, a too small buffer included, counts as no entry; it is not retried.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
        return std::nullopt;
    }
    if (!entry.pw_dir || entry.pw_dir[0] == '\0') return std::nullopt;
    return std::string(entry.pw_dir);
}

Result<std::string> home_dir() {
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') return std::string(home);
    if (auto home = user_database_home()) return std::move(*home);
    return err(AnyError::message("Could not locate home dir"));
}

}  // namespace keldra::config
