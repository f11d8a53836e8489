/*
 * Gives callers an empty Matches to read when no subcommand was chosen.
 */
#include "cli/matches.hpp"

namespace keldra::cli {

const Matches& Matches::sub() const {
    static const Matches none;
    return subcommand ? *subcommand : none;
}

}  // namespace keldra::cli
