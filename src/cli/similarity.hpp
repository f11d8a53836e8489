#pragma once
// "Did you mean" candidates: Jaro-Winkler similarity over Unicode code points.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keldra::cli {

// 1.0 for equal texts, 0.0 for nothing in common.
double jaro_winkler(std::string_view a, std::string_view b);

// The most similar candidate scoring above 0.8 (the first one on a tie), or none. The threshold
// catches typos (`logn`, `api-ky`) and a wrong letter case while unrelated words get no hint.
std::optional<std::string> did_you_mean(std::string_view word,
                                        const std::vector<std::string>& candidates);

}  // namespace keldra::cli
