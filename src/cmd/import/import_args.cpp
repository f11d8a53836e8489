#include "cmd/import/import_args.hpp"

#include <array>

#include "cli/version.hpp"

namespace keldra {
namespace {

struct KindWord {
    const char* word;
    ImportKind kind;
    const char* path_help;
};

constexpr std::array<KindWord, 5> kKinds{{
    {"chassis-types", ImportKind::ChassisTypes,
     "Path to the directory containing chassis type definition files"},
    {"device-types", ImportKind::DeviceTypes,
     "Path to the directory containing device type definition files"},
    {"hat-types", ImportKind::HatTypes,
     "Path to the directory containing HAT type definition files"},
    {"lambda-trigger-types", ImportKind::LambdaTriggerTypes,
     "Path to the directory containing lambda trigger type definition files"},
    {"services-and-plans", ImportKind::ServicesAndPlans,
     "Path to the directory containing service definition files"},
}};

}  // namespace

cli::Level import_kind_args(cli::Level kind, std::string path_help) {
    kind.flags.push_back(
        {"dry-run", 0, "Indicate what will get imported without performing any changes"});
    // The path is kept byte for byte: directory names need not be UTF-8.
    kind.positionals.push_back(
        {.name = "path", .help = std::move(path_help), .required = true, .raw_bytes = true});
    kind.version = kVersion;
    return kind;
}

cli::Level import_subcommands(cli::Level import) {
    for (const auto& k : kKinds) {
        import.subcommands.push_back(import_kind_args(cli::Level{.name = k.word}, k.path_help));
    }
    import.version = kVersion;
    import.subcommand_required_else_help = true;
    return import;
}

ImportCommand parse_import_args(const cli::Matches& import) {
    ImportCommand command;
    for (const auto& k : kKinds) {
        if (import.subcommand_name == k.word) command.kind = k.kind;
    }
    const cli::Matches& kind = import.sub();
    command.dry_run = kind.is_present("dry-run");
    command.path = kind.value_of("path").value_or("");
    return command;
}

}  // namespace keldra
