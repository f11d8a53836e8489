#pragma once
// Builds the JSON value of one YAML document from its parser events. It is the one keeper of the
// document's state (the nodes still open, the anchors) and of the bounds that keep a hostile
// document cheap: nesting at most kMaxDepth deep, aliases only to finished nodes, and the memory
// that aliases build (see memory_cost.hpp) charged to the run's RepetitionAllowance.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <yaml.h>
#include <nlohmann/json.hpp>

#include "error/any_error.hpp"
#include "json/json_release.hpp"
#include "yaml/repetition_allowance.hpp"

namespace keldra::yaml {

// Deepest nesting of sequences and mappings a document may have.
inline constexpr std::size_t kMaxDepth = 128;

// What a reader makes of a document's nodes beyond its structure. The definition files and the
// configuration file each have their own, within the same bounds: past the bounds both readers
// refuse a document, but they do not refuse the same documents otherwise.
struct DocumentForm {
    // A scalar event into its value (the core schema for definition files).
    Result<nlohmann::json> (*scalar)(const yaml_event_t& event);
    // A member whose key is a sequence or mapping: left out when set, else the document is
    // refused (a JSON key is a text).
    bool collection_keys_left_out = false;
    // Asked before a key given again in one mapping replaces its value (the later value counts
    // unless this refuses); `depth` is the mapping's, 1 at the top level.
    Result<Unit> (*repeated_key)(std::size_t depth, std::string_view key) = nullptr;
};

// The core schema's form: scalars typed, collection keys refused, a repeated key's later value
// counts.
const DocumentForm& core_form();

class DocumentBuilder {
  public:
    DocumentBuilder(RepetitionAllowance& allowance, const DocumentForm& form)
        : allowance_(allowance), form_(form) {}

    // Takes one event of the document's content (between document start and end), in order.
    Result<Unit> add(const yaml_event_t& event);
    // The finished value; only once the document's top node is complete.
    bool complete() const { return root_.has_value(); }
    json::ReleasedJson take() { return std::move(*root_); }

  private:
    // Every value held here is freed without allocating, so that running out of memory part way
    // ends in an error instead of in a destructor that needs memory.
    //
    // A sequence or mapping still being read.
    struct Open {
        json::ReleasedJson value;
        std::optional<std::string> key;  // mapping: the key whose value comes next
        bool member_left_out = false;    // mapping: that key was a collection
        bool is_key = false;             // this node is its mapping's key
        std::string anchor;
        std::size_t definition = 0;    // which definition of `anchor` this node is
        std::uint64_t first_cost = 0;  // what had been built when it started
        std::size_t height = 1;
    };
    // The latest node defined under an anchor name. No copy is kept: an alias copies the node
    // itself, found through the block that holds its items, members or text, which stays where
    // it is while the value that owns it moves (into its parent, through the parent's growing
    // vector, to the root). A node without such a block is kept here, being small; so is one
    // that leaves the document (a key, a value a repeated key replaces).
    struct Anchored {
        std::size_t definition = 0;
        bool open = false;  // still being read: an alias to it would be a cycle
        nlohmann::json::value_t type = nlohmann::json::value_t::null;
        const void* block = nullptr;
        json::ReleasedJson kept;
        bool scalar = false;
        std::string key_text;      // a scalar that is not a string: its text, as a key
        std::uint64_t length = 0;  // a scalar's text: what it costs as a key
        std::uint64_t cost = 0;    // of a copy, its slot aside
        std::size_t height = 0;
    };

    Result<Unit> open(const yaml_event_t& event, nlohmann::json value, const yaml_char_t* anchor);
    Result<Unit> close();
    Result<Unit> scalar(const yaml_event_t& event);
    Result<Unit> alias(const yaml_event_t& event);
    Result<Unit> alias_as_key(const Anchored& target, const yaml_mark_t& mark);
    json::ReleasedJson copy_of(const Anchored& target) const;
    void name(const std::string& anchor, Anchored node);
    void drop(nlohmann::json& value);
    void keep_named(nlohmann::json& value);
    Result<Unit> place(json::ReleasedJson value, std::size_t height);
    bool expects_key() const;
    std::uint64_t slot_cost() const;

    std::vector<Open> open_;
    std::unordered_map<std::string, Anchored> anchors_;
    std::unordered_map<const void*, std::string> named_blocks_;  // block -> the anchor naming it
    std::optional<json::ReleasedJson> root_;
    std::size_t definitions_ = 0;
    std::uint64_t cost_ = 0;  // of everything built so far
    RepetitionAllowance& allowance_;
    const DocumentForm& form_;
};

}  // namespace keldra::yaml
