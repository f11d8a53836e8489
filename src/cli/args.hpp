#pragma once
#include <string>
#include <vector>

namespace keldra {

// The process arguments as the operating system passed them (the first is the program path).
// main parses them once; only the parser reads them.
using Args = std::vector<std::string>;

}  // namespace keldra
