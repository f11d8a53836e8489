#pragma once
// Services and their plans: service files anywhere outside a plans folder, each with an
// optional Markdown long description beside it and a plans folder beside it.
#include <cstddef>
#include <string>
#include <vector>

#include "cmd/import/definition_walk.hpp"
#include "cmd/import/import_run.hpp"
#include "error/any_error.hpp"
#include "keldra/user/v1/user.pb.h"

namespace keldra::importer {

// True unless the entry's full path has a folder named exactly "plans" on the way.
bool is_service_file(const WalkEntry& entry);

// The Markdown file beside a service file: its directory, "/", its stem, "-longDescription.md".
std::string long_description_path(const std::string& service_path);

// The largest Markdown file taken as a long description; a larger one ends the import before
// anything is sent. cmark aborts the process when one of its buffers would pass 1 GiB, and its
// buffers hold a paragraph's text whole, with each NUL byte grown to the three bytes of U+FFFD: so
// a limit of 64 MiB keeps them under 192 MiB, far from the abort, while a real description of a
// service, a few pages of text, is a few KiB.
inline constexpr std::size_t kLongDescriptionLimit = std::size_t{64} << 20;

// The run of the services-and-plans kind over the import's path `root`.
ImportKindRun services_and_plans_kind(const std::string& root);

// The plans in `plans_dir`, each naming `service` as its owner. `root` is the import's path,
// which error messages name files relative to; `run` is the import's repetition allowance.
Result<std::vector<user::v1::Plan>> read_plans(const std::string& plans_dir,
                                               const user::v1::Service& service,
                                               const std::string& root,
                                               yaml::RepetitionAllowance& run);

}  // namespace keldra::importer
