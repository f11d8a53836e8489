#pragma once
// Loading and saving below a given home directory; `load` and `save` find the home first.
#include <string>
#include <string_view>

#include "config/config.hpp"

namespace keldra::config {

// <home>/.keldra, without doubling a "/" that ends the home directory.
std::string config_dir_path(std::string_view home);
// <home>/.keldra/config
std::string config_file_path(std::string_view home);

Result<Config> load_from(std::string_view home);
Result<std::string> save_to(std::string_view home, const Config& config);

}  // namespace keldra::config
