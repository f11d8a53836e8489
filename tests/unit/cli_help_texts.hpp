#pragma once
// Pieces of help text that every level shares, for the tests that compare whole help texts.
#include <string>

namespace keldra {

// The FLAGS section of a level with no flags of its own, followed by the blank line.
inline const std::string kOnlyHelpAndVersionFlags =
    "FLAGS:\n"
    "    -h, --help       Prints help information\n"
    "    -V, --version    Prints version information\n";

}  // namespace keldra
