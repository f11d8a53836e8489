#pragma once
// Frees JSON values without allocating. nlohmann::json destroys an array or object by first
// moving its children into a new vector as long as the container, so destroying a large value
// needs memory; when memory has run out that allocation throws inside a destructor and ends the
// process. Values that may be large are released through these instead.
#include <utility>

#include <nlohmann/json.hpp>

namespace keldra::json {

// Takes `value` apart from its leaves up, so that no container is destroyed while it still has
// children; leaves it null.
void release(nlohmann::json& value) noexcept;

// Owns a JSON value and releases it that way when it is destroyed or replaced.
class ReleasedJson {
  public:
    ReleasedJson() = default;
    // Explicit, so that a value is handed over by a visible move and never copied in unnoticed.
    explicit ReleasedJson(nlohmann::json value) noexcept : value_(std::move(value)) {}
    ReleasedJson(ReleasedJson&& other) noexcept = default;
    ReleasedJson& operator=(ReleasedJson&& other) noexcept {
        release(value_);
        value_ = std::move(other.value_);
        return *this;
    }
    ~ReleasedJson() { release(value_); }

    nlohmann::json& operator*() noexcept { return value_; }
    const nlohmann::json& operator*() const noexcept { return value_; }
    nlohmann::json* operator->() noexcept { return &value_; }
    const nlohmann::json* operator->() const noexcept { return &value_; }
    nlohmann::json take() noexcept { return std::move(value_); }

  private:
    nlohmann::json value_;
};

// Moves `value` into `slot`, an element of a larger value, releasing what the slot held first
// (a repeated key may replace a large value). Allocates nothing; `value` is left null.
void move_into(nlohmann::json& slot, ReleasedJson& value) noexcept;

// A copy of `value`, built child by child: when memory runs out part way, what was copied so far
// is released as above. (A plain copy would destroy its partial copies the allocating way.)
// Recurses once per level of nesting.
ReleasedJson released_copy(const nlohmann::json& value);
// The same for a sequence's items or a mapping's members, which then make the copy.
ReleasedJson released_copy(const nlohmann::json::array_t& items);
ReleasedJson released_copy(const nlohmann::json::object_t& members);

}  // namespace keldra::json
