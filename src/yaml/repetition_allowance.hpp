#pragma once
// What aliases may build over one run of reading, in bytes of memory (see memory_cost.hpp): a
// fixed part once, plus a part for each byte of text the run reads. One allowance serves every
// document of the run, so that many files, each within its own share, cannot add up to more
// than the text of them all pays for.
#include <cstddef>
#include <cstdint>

#include "error/any_error.hpp"

namespace keldra::yaml {

inline constexpr std::uint64_t kRepeatAllowance = std::uint64_t{4} << 20;
inline constexpr std::uint64_t kRepeatPerInputByte = 16;

class RepetitionAllowance {
  public:
    // Grows by the share of a document's text, before the document is read.
    void grant_for_text(std::size_t length) { granted_ += kRepeatPerInputByte * length; }
    // Spends `cost`; "repetition limit exceeded" once the run has spent more than it was granted.
    Result<Unit> charge(std::uint64_t cost);

  private:
    std::uint64_t granted_ = kRepeatAllowance;
    std::uint64_t spent_ = 0;
};

}  // namespace keldra::yaml
