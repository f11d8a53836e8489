#pragma once
// Builds the JSON value of one YAML document from its parser events. It is the one keeper of the
// document's state (the nodes still open, the anchors) and of the bounds that keep a hostile
// document cheap: nesting at most kMaxDepth deep, aliases only to finished nodes, and the memory
// that aliases build (see memory_cost.hpp) charged to the run's RepetitionAllowance. An anchor
// changes nothing about its node, and an alias is charged the node it repeats as it stands when
// its anchor closes.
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
    // What a value adds to the node it is placed in, its slot aside: its memory (see
    // memory_cost.hpp) and its height (1 for an empty sequence or mapping, 0 for a scalar).
    struct Extent {
        std::uint64_t cost = 0;
        std::size_t height = 0;
    };
    // A sequence or mapping still being read. Its cost and heights count only what it holds:
    // a member left out or a value a repeated key replaced is no part of it.
    struct Open {
        json::ReleasedJson value;
        std::optional<std::string> key;  // mapping: the key whose value comes next
        bool member_left_out = false;    // mapping: that key was a collection
        bool is_key = false;             // this node is its mapping's key
        std::string anchor;
        std::size_t generation = 0;        // which of the nodes named `anchor` this is
        std::uint64_t cost = 0;            // of `value` as it stands
        std::vector<std::size_t> heights;  // [h]: how many of its items or members are h high

        std::size_t height() const;
    };
    // The latest node named by an anchor. An alias copies the node itself, found through the
    // block that holds its items, members or text (see block_of in document_builder.cpp), which
    // stays where it is while the value that owns it moves. `kept` holds, and so owns, exactly
    // one of: a copy of a scalar that has no such block (null, a boolean, a number, bytes); the
    // value of an anchored key, which the document holds only as the key's text; or the node
    // itself once it has left the document, alone or inside a value a repeated key replaced or
    // a member left out. Otherwise it is null.
    struct Anchored {
        std::size_t generation = 0;
        bool open = false;  // still being read: an alias to it would be a cycle
        nlohmann::json::value_t type = nlohmann::json::value_t::null;
        const void* block = nullptr;
        json::ReleasedJson kept;
        bool scalar = false;
        std::string key_text;      // a scalar that is not a string: its text, as a key
        std::uint64_t length = 0;  // a scalar's text: what it costs as a key
        // An anchored key whose text is no value of its tag: why, for an alias that repeats it
        // as a value.
        std::optional<std::string> refusal;
        std::uint64_t cost = 0;  // of a copy, its slot aside
        std::size_t height = 0;
    };

    Result<Unit> open(const yaml_event_t& event, nlohmann::json value, const yaml_char_t* anchor);
    Result<Unit> close();
    Result<Unit> scalar(const yaml_event_t& event);
    Anchored named_scalar(std::string_view text, const nlohmann::json& value);
    Result<Unit> name_key(const yaml_event_t& event, const std::string& anchor);
    void name_value(const yaml_event_t& event, const std::string& anchor,
                    const nlohmann::json& value);
    Result<Unit> alias(const yaml_event_t& event);
    Result<Unit> alias_as_key(const Anchored& target, const yaml_mark_t& mark);
    json::ReleasedJson copy_of(const std::string& anchor, const Anchored& target) const;
    bool reaches(const std::string& anchor, const Anchored& target) const;
    void name(const std::string& anchor, Anchored node);
    void drop(nlohmann::json& value);
    void keep_named(nlohmann::json& value);
    Result<Unit> place(json::ReleasedJson value, Extent extent);
    Result<Unit> replace(nlohmann::json& earlier, json::ReleasedJson value, Extent extent);
    bool expects_key() const;
    std::uint64_t slot_cost() const;
    // The extent of a value built here, as it was counted while it was built.
    static Extent extent_of(const nlohmann::json& value);

    std::vector<Open> open_;
    std::unordered_map<std::string, Anchored> anchors_;
    std::unordered_map<const void*, std::string> named_blocks_;  // block -> the anchor naming it
    std::optional<json::ReleasedJson> root_;
    std::size_t generations_ = 0;  // nodes named so far: the last one's generation
    RepetitionAllowance& allowance_;
    const DocumentForm& form_;
};

}  // namespace keldra::yaml
