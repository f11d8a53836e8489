#pragma once
// The bounds that keep a hostile document cheap to read, kept event by event without building
// anything, so that the reader of definition files and the reader of the configuration file
// refuse the same documents: nesting at most kMaxDepth deep, aliases only to finished nodes,
// and the memory that aliases build (see memory_cost.hpp) within an allowance that grows with
// the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <yaml.h>

#include "error/any_error.hpp"

namespace keldra::yaml {

// Deepest nesting of sequences and mappings a document may have.
inline constexpr std::size_t kMaxDepth = 128;
// What aliases may build, in bytes of memory: this much, plus kRepeatPerInputByte for each byte
// of the document's text. Keeping a node for later aliases counts as a copy like theirs.
inline constexpr std::uint64_t kRepeatAllowance = std::uint64_t{4} << 20;
inline constexpr std::uint64_t kRepeatPerInputByte = 16;

class DocumentLimits {
  public:
    // `input_size`: the length of the document's text.
    explicit DocumentLimits(std::size_t input_size)
        : allowance_(kRepeatAllowance + kRepeatPerInputByte * input_size) {}

    // Takes one event of the document's content (between document start and end), in order.
    // `scalar_cost`, for a scalar: what the value read from it costs beyond its slot.
    Result<Unit> add(const yaml_event_t& event, std::uint64_t scalar_cost);

  private:
    // A sequence or mapping still being read.
    struct Open {
        bool mapping = false;
        bool has_key = false;          // mapping: its value comes next
        std::uint64_t key_length = 0;  // mapping: of that key's text
        std::string anchor;
        std::size_t definition = 0;  // which definition of `anchor` this node is
        std::uint64_t first_cost = 0;
        std::size_t height = 1;
    };
    // The latest node defined under an anchor name.
    struct Anchored {
        std::uint64_t cost = 0;  // of a copy, its slot aside
        bool scalar = false;
        std::uint64_t length = 0;  // a scalar's text: what it costs as a key
        std::size_t height = 0;
        std::size_t definition = 0;
        bool open = false;  // still being read: an alias to it would be a cycle
    };

    Result<Unit> open(const yaml_event_t& event, const yaml_char_t* anchor, bool mapping);
    Result<Unit> close();
    Result<Unit> scalar(const yaml_event_t& event, std::uint64_t cost);
    Result<Unit> alias(const yaml_event_t& event);
    Result<Unit> remember(const std::string& anchor, Anchored node);
    Result<Unit> charge(std::uint64_t cost);
    bool expects_key() const;
    std::uint64_t slot_cost() const;
    void place(std::size_t height);

    std::vector<Open> open_;
    std::unordered_map<std::string, Anchored> anchors_;
    std::uint64_t cost_ = 0;  // of everything built so far
    std::size_t definitions_ = 0;
    std::uint64_t repeated_ = 0;
    std::uint64_t allowance_;
};

}  // namespace keldra::yaml
