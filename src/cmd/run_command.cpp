/*
 * Builds settings from the command line and sends the parsed Command to its runner. Dispatch
 * visits the Command variant with one overload per alternative. A RedfishToolCommand is itself a
 * variant and is visited again with the same Dispatch, so its chassis and systems alternatives
 * reach their own runners.
 */
#include "cmd/run_command.hpp"

#include <utility>
#include <variant>

#include "cmd/import/run_import.hpp"
#include "cmd/login/run_login.hpp"
#include "cmd/logout/run_logout.hpp"
#include "cmd/redfish_tool/run_redfish_tool.hpp"

namespace keldra {
namespace {

// One overload per command: a command without a runner does not compile.
struct Dispatch {
    const apiclient::Settings& settings;

    Outcome operator()(RedfishToolCommand&& command) const {
        // Visiting again with *this lets the nested alternative pick its overload below, and the
        // settings reference travels along unchanged.
        return std::visit(*this, std::move(command));
    }
    Outcome operator()(ChassisCommand&& command) const {
        return run_chassis_command(std::move(command), settings);
    }
    Outcome operator()(SystemsCommand&& command) const {
        return run_systems_command(std::move(command), settings);
    }
    Outcome operator()(ImportCommand&& command) const {
        return run_import(std::move(command), settings);
    }
    Outcome operator()(LoginCommand&&) const { return run_login(settings); }
    Outcome operator()(LogoutCommand&&) const { return run_logout(); }
};

}  // namespace

apiclient::Settings settings_of(const CommandLine& line, apiclient::ConfigLoader load_config) {
    // The key and URL from the command line fill the first member; the loader is moved in second.
    return {{line.api_key, line.api_url}, std::move(load_config)};
}

Outcome run_command(Command command, const apiclient::Settings& settings) {
    return std::visit(Dispatch{settings}, std::move(command));
}

}  // namespace keldra
