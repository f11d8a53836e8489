#pragma once
// Builds the JSON value of one document from its parser events, with the nesting depth and the
// growth through aliases both bounded, so hostile input fails fast and small.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <yaml.h>
#include <nlohmann/json.hpp>

#include "error/any_error.hpp"
#include "json/json_release.hpp"

namespace keldra::yaml {

// Deepest nesting of sequences and mappings a document may have.
inline constexpr std::size_t kMaxDepth = 128;
// Aliases may add at most this many nodes, plus kRepeatPerEvent per event read so far.
inline constexpr std::size_t kRepeatAllowance = 1 << 16;
inline constexpr std::size_t kRepeatPerEvent = 16;
// ... and at most this many bytes of scalars and keys, plus kRepeatBytesPerInputByte per byte
// of the document's text: a few aliases of one large scalar must not multiply memory either.
inline constexpr std::uint64_t kRepeatBytesAllowance = 64 * 1024;
inline constexpr std::uint64_t kRepeatBytesPerInputByte = 16;

class DocumentBuilder {
  public:
    // `input_size`: the length of the document's text, which sets how far aliases may repeat.
    explicit DocumentBuilder(std::size_t input_size)
        : repeat_bytes_limit_(kRepeatBytesAllowance + kRepeatBytesPerInputByte * input_size) {}

    // Takes one event of the document's content (between document start and end).
    Result<Unit> add(const yaml_event_t& event);
    // The finished value; only once the document's top node is complete.
    bool complete() const { return root_.has_value(); }
    nlohmann::json take() { return root_->take(); }

  private:
    // Every value held here is freed without allocating, so that running out of memory part way
    // ends in an error instead of in a destructor that needs memory.
    //
    // A sequence or mapping still being read.
    struct Open {
        json::ReleasedJson value;
        std::optional<std::string> key;  // mapping: the key whose value comes next
        std::string anchor;
        std::size_t definition = 0;  // which definition of `anchor` this node is
        std::size_t first_node = 0;
        std::uint64_t first_byte = 0;
        std::size_t height = 1;
    };
    // The latest node defined under an anchor name; aliases repeat it once it is finished.
    struct Anchored {
        json::ReleasedJson value;
        std::optional<std::string> scalar_text;  // its text when it was a scalar
        std::size_t nodes = 1;
        std::uint64_t bytes = 0;  // of its scalars and keys
        std::size_t height = 0;
        std::size_t definition = 0;
        bool open = false;  // still being read: an alias to it would be a cycle
    };

    Result<Unit> open(const yaml_event_t& event, nlohmann::json value, const char* what);
    Result<Unit> close();
    Result<Unit> scalar(const yaml_event_t& event);
    Result<Unit> alias(const yaml_event_t& event);
    Result<Unit> remember(const std::string& anchor, Anchored node);
    Result<Unit> charge_repetition(std::size_t nodes, std::uint64_t bytes);
    void place(json::ReleasedJson value, std::size_t height);
    bool expects_key() const;

    std::vector<Open> open_;
    std::unordered_map<std::string, Anchored> anchors_;
    std::optional<json::ReleasedJson> root_;
    std::size_t nodes_ = 0;
    std::uint64_t bytes_ = 0;
    std::size_t events_ = 0;
    std::size_t definitions_ = 0;
    std::size_t repeated_ = 0;
    std::uint64_t repeated_bytes_ = 0;
    std::uint64_t repeat_bytes_limit_;
};

}  // namespace keldra::yaml
