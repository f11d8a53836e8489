#include "config/config.hpp"

#include <cerrno>
#include <ctime>

#include "config/config_file.hpp"
#include "config/config_reader.hpp"
#include "config/file_ops.hpp"
#include "config/home_dir.hpp"
#include "config/link_target.hpp"
#include "config/private_path.hpp"
#include "config/temp_file.hpp"
#include "config/yaml_scalar_writer.hpp"
#include "text/utf8_text.hpp"

namespace keldra::config {
namespace {

constexpr std::time_t kStaleTempSeconds = 60;

// Where the configuration file really is, and how a refusal names it.
struct Located {
    std::string target;
    NamedPath named;
};

// Where the configuration `file` really is. Each link on the way and the directory of the file it
// ends at must be beyond others' reach like the file itself, and it must end in a regular file
// (or in nothing yet): what a link leads to is neither read nor replaced otherwise. `dir_linked`:
// ~/.keldra is a link, so the file is not the program's own to fix either.
Result<Located> locate(const std::string& file, bool dir_linked) {
    KELDRA_TRY(std::string target, final_link_target(file, check_link_owner));
    if (target == file) {
        return Located{target, dir_linked ? NamedPath::plain(file) : NamedPath::ours(file)};
    }
    KELDRA_TRY_VOID(check_folder_of_link(file, directory_of(target)));
    KELDRA_TRY_VOID(check_leads_to_file(file, target));
    return Located{target, NamedPath::to(file, target)};
}

}  // namespace

std::string config_dir_path(std::string_view home) {
    std::string dir(home);
    if (!dir.ends_with('/')) dir += '/';
    return dir + ".keldra";
}

std::string config_file_path(std::string_view home) {
    return config_dir_path(home) + "/config";
}

Result<Config> load_from(std::string_view home) {
    // Whoever can change the file or its directory can choose the server the key is sent to.
    KELDRA_TRY(bool dir_linked, check_config_dir(config_dir_path(home)));
    KELDRA_TRY(Located at, locate(config_file_path(home), dir_linked));
    auto contents = read_private_file(at.named);
    if (!contents.ok()) {
        const OsError* os = contents.error().get<OsError>();
        if (os && os->code == ENOENT) return Config{};
        return err(std::move(contents).error());
    }
    // Contents that cannot be read or do not read as a Config count as nothing stored.
    if (!contents.value()) return Config{};
    KELDRA_TRY(std::optional<Config> config, read_config(*contents.value()));
    return config.value_or(Config{});
}

Result<std::string> save_to(std::string_view home, const Config& config) {
    const std::string dir = config_dir_path(home);
    const std::string file = config_file_path(home);
    // The file holds a secret: the directory is private to the user, and the file is written
    // whole under a temporary name and renamed, so a full disk or a crash never loses the old one.
    // Checked before it is made too: a link to something else is refused by name, not left to
    // the mkdir's "File exists".
    KELDRA_TRY_VOID(check_config_dir(dir));
    KELDRA_TRY_VOID(create_dir_all(dir, 0700));
    KELDRA_TRY(bool dir_linked, check_config_dir(dir));
    // A link (dotfiles kept elsewhere) stays a link: the file it leads to is replaced.
    KELDRA_TRY(Located at, locate(file, dir_linked));
    const std::string target_dir = directory_of(at.target);
    const std::string target_name = name_of(at.target);
    KELDRA_TRY_VOID(check_private_if_present(at.named));
    KELDRA_TRY(std::string yaml, config_yaml(config));
    KELDRA_TRY_VOID(replace_file(target_dir, target_name, yaml + "\n"));
    // What a crashed save left holds an earlier key; one younger than this may be a concurrent
    // save's own.
    remove_stale_temp_files(target_dir, target_name, std::time(nullptr) - kStaleTempSeconds);
    return utf8_lossy(file);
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
