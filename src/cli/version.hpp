#pragma once

namespace keldra {

// Shown by --version and at the top of every level's help.
inline constexpr const char* kVersion = "1.5.0";

}  // namespace keldra
