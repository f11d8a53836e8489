/*
 * Counts each charge into the run's spending and refuses it once spending exceeds what was
 * granted.
 */
#include "yaml/repetition_allowance.hpp"

namespace keldra::yaml {

Result<Unit> RepetitionAllowance::charge(std::uint64_t cost) {
    spent_ += cost;
    if (spent_ > granted_) return err(YamlError{"repetition limit exceeded", {}, {}});
    return ok();
}

}  // namespace keldra::yaml
