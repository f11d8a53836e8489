#pragma once
#include <string>
#include <vector>

namespace keldra {

// The process arguments as the operating system passed them (the first is the program path).
// Passed down explicitly so every resolution can parse them afresh without global state.
using Args = std::vector<std::string>;

}  // namespace keldra
