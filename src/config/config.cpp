#include "config/config.hpp"

#include <cerrno>

#include "text/utf8_text.hpp"
#include "config/config_file.hpp"
#include "config/config_reader.hpp"
#include "config/file_ops.hpp"
#include "config/home_dir.hpp"
#include "config/yaml_scalar_writer.hpp"

namespace keldra::config {

std::string config_dir_path(std::string_view home) {
    std::string dir(home);
    if (!dir.ends_with('/')) dir += '/';
    return dir + ".keldra";
}

std::string config_file_path(std::string_view home) {
    return config_dir_path(home) + "/config";
}

Result<Config> load_from(std::string_view home) {
    auto contents = read_whole_file(config_file_path(home));
    if (!contents.ok()) {
        const OsError* os = contents.error().get<OsError>();
        if (os && os->code == ENOENT) return Config{};
        return err(std::move(contents).error());
    }
    // Contents that cannot be read or do not read as a Config count as nothing stored.
    if (!contents.value()) return Config{};
    return read_config(*contents.value()).value_or(Config{});
}

Result<std::string> save_to(std::string_view home, const Config& config) {
    const std::string dir = config_dir_path(home);
    // The file holds a secret: the directory is private to the user, and the file is written
    // whole under a temporary name and renamed, so a full disk or a crash never loses the old one.
    KELDRA_TRY_VOID(create_dir_all(dir, 0700));
    KELDRA_TRY(std::string yaml, config_yaml(config));
    KELDRA_TRY_VOID(replace_file(dir, "config", yaml + "\n"));
    return utf8_lossy(config_file_path(home));
}

Result<Config> load() {
    KELDRA_TRY(std::string home, home_dir());
    return load_from(home);
}

Result<std::string> save(const Config& config) {
    KELDRA_TRY(std::string home, home_dir());
    return save_to(home, config);
}

}  // namespace keldra::config
