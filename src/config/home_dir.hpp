#pragma once
#include <optional>
#include <string>

#include "error/any_error.hpp"

namespace keldra::config {

// HOME when set and not empty (unchecked), else the home directory of the real user's entry in
// the user database; otherwise the error "Could not locate home dir".
Result<std::string> home_dir();
// The user database part alone: none when the lookup fails or the entry's home is empty.
std::optional<std::string> user_database_home();

}  // namespace keldra::config
