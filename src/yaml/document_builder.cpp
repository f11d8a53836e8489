#include "yaml/document_builder.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string_view>

#include "yaml/core_schema.hpp"
#include "yaml/memory_cost.hpp"

namespace keldra::yaml {
namespace {

using json = nlohmann::json;
using keldra::json::release;
using keldra::json::released_copy;
using keldra::json::ReleasedJson;
using Type = json::value_t;

YamlError error_at(std::string message, const yaml_mark_t& mark) {
    return YamlError{std::move(message), mark.line + 1, mark.column + 1};
}

std::string_view scalar_text(const yaml_event_t& e) {
    return {reinterpret_cast<const char*>(e.data.scalar.value), e.data.scalar.length};
}

std::string anchor_of(const yaml_char_t* anchor) {
    return anchor == nullptr ? std::string() : reinterpret_cast<const char*>(anchor);
}

std::optional<CoreTag> core_tag(std::string_view tag) {
    if (tag == "!" || tag == YAML_STR_TAG) return CoreTag::Str;  // "!" marks a plain string
    if (tag == YAML_NULL_TAG) return CoreTag::Null;
    if (tag == YAML_BOOL_TAG) return CoreTag::Bool;
    if (tag == YAML_INT_TAG) return CoreTag::Int;
    if (tag == YAML_FLOAT_TAG) return CoreTag::Float;
    return std::nullopt;
}

// "tag:yaml.org,2002:int" as it is written, "!!int".
std::string short_tag(std::string_view tag) {
    constexpr std::string_view kCore = "tag:yaml.org,2002:";
    return tag.starts_with(kCore) ? "!!" + std::string(tag.substr(kCore.size())) : std::string(tag);
}

// Untagged (or unknown-tagged) scalars: plain ones by the core schema, quoted and block ones
// always as strings; a core tag decides by itself.
Result<json> core_scalar(const yaml_event_t& e) {
    const std::string_view text = scalar_text(e);
    const auto* tag = reinterpret_cast<const char*>(e.data.scalar.tag);
    if (tag != nullptr) {
        if (auto core = core_tag(tag)) {
            if (auto value = resolve_tagged_scalar(*core, text)) return std::move(*value);
            return err(
                error_at("invalid value `" + std::string(text) + "` for tag " + short_tag(tag),
                         e.start_mark));
        }
    }
    if (e.data.scalar.style == YAML_PLAIN_SCALAR_STYLE) return resolve_plain_scalar(text);
    return json(std::string(text));
}

YamlError not_a_key(const char* what, const yaml_mark_t& mark) {
    return error_at(std::string("a ") + what + " cannot be a mapping key", mark);
}

// The block that holds a value's items, members or text; null for other values.
//
// Aliases copy their nodes through these blocks, and the builder's memory safety rests on two
// facts. First, every block in `named_blocks_` is alive, owned either by the tree being built
// (an open node, or a finished one inside it, up to the root) or by exactly one
// `Anchored::kept`: a node whose value leaves the document is moved into its anchor's keeping
// (keep_named) before the rest is freed, and a block leaves `named_blocks_` only when its name
// passes to another node. Second, nlohmann::json keeps an array, an object or a string behind a
// pointer that a move of the value hands over, so a block stays where it is as its value moves
// into its parent, through the parent's growing vector, to the root or into `kept`. Both hold
// between calls of add() that succeed; after a failure the builder is only destroyed, which
// reads no block.
const void* block_of(const json& value) {
    switch (value.type()) {
        case Type::array:
            return value.get_ptr<const json::array_t*>();
        case Type::object:
            return value.get_ptr<const json::object_t*>();
        case Type::string:
            return value.get_ptr<const json::string_t*>();
        default:
            return nullptr;
    }
}

}  // namespace

const DocumentForm& core_form() {
    static const DocumentForm form{core_scalar};
    return form;
}

Result<Unit> DocumentBuilder::add(const yaml_event_t& event) {
    switch (event.type) {
        case YAML_SEQUENCE_START_EVENT:
            return open(event, json::array(), event.data.sequence_start.anchor);
        case YAML_MAPPING_START_EVENT:
            return open(event, json::object(), event.data.mapping_start.anchor);
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT:
            return close();
        case YAML_SCALAR_EVENT:
            return scalar(event);
        case YAML_ALIAS_EVENT:
            return alias(event);
        default:
            return ok();
    }
}

bool DocumentBuilder::expects_key() const {
    if (open_.empty()) return false;
    const Open& top = open_.back();
    return top.value->is_object() && !top.key && !top.member_left_out;
}

// Refused where the level past the limit starts, before the parser reads further: libyaml
// spends time in proportion to the depth on every token.
Result<Unit> DocumentBuilder::open(const yaml_event_t& event, json value,
                                   const yaml_char_t* anchor) {
    const bool is_key = expects_key();
    if (is_key && !form_.collection_keys_left_out) {
        return err(not_a_key(value.is_object() ? "mapping" : "sequence", event.start_mark));
    }
    if (open_.size() >= kMaxDepth) {
        return err(error_at("recursion limit exceeded", event.start_mark));
    }
    Open node;
    node.value = ReleasedJson(std::move(value));
    node.is_key = is_key;
    node.anchor = anchor_of(anchor);
    node.cost = node.value->is_object() ? cost::mapping() : cost::sequence();
    if (!node.anchor.empty()) {
        // The name means this node from here on, but aliases may repeat it only once it ends.
        node.generation = ++generations_;
        Anchored pending;
        pending.generation = node.generation;
        pending.open = true;
        name(node.anchor, std::move(pending));
    }
    open_.push_back(std::move(node));
    return ok();
}

std::size_t DocumentBuilder::Open::height() const {
    for (std::size_t h = heights.size(); h > 0; --h) {
        if (heights[h - 1] > 0) return h;
    }
    return 1;
}

Result<Unit> DocumentBuilder::close() {
    Open node = std::move(open_.back());
    open_.pop_back();
    const Extent extent{node.cost, node.height()};
    // A node inside may have taken the name since; then that later node keeps it.
    const auto latest = node.anchor.empty() ? anchors_.end() : anchors_.find(node.anchor);
    if (latest != anchors_.end() && latest->second.generation == node.generation) {
        Anchored& named = latest->second;
        named.open = false;
        named.type = node.value->type();
        named.block = block_of(*node.value);
        named.cost = extent.cost;
        named.height = extent.height;
        named_blocks_[named.block] = node.anchor;
    }
    if (!node.is_key) return place(std::move(node.value), extent);
    // A collection as a key: the member is left out, and the key with it.
    open_.back().member_left_out = true;
    drop(*node.value);
    return ok();
}

Result<Unit> DocumentBuilder::scalar(const yaml_event_t& event) {
    const std::string anchor = anchor_of(event.data.scalar.anchor);
    if (expects_key()) {
        // A key is its text, whatever its tag: the anchor changes nothing about that.
        if (!anchor.empty()) KELDRA_TRY_VOID(name_key(event, anchor));
        open_.back().key = std::string(scalar_text(event));
        return ok();
    }
    KELDRA_TRY(json read, form_.scalar(event));
    ReleasedJson value(std::move(read));
    if (!anchor.empty()) name_value(event, anchor, *value);
    const Extent extent{cost::scalar_value(*value), 0};
    return place(std::move(value), extent);
}

// An anchored scalar read as `value` from `text`: what its aliases copy and are charged.
DocumentBuilder::Anchored DocumentBuilder::named_scalar(std::string_view text, const json& value) {
    Anchored named;
    named.generation = ++generations_;
    named.scalar = true;
    named.length = text.size();
    named.type = value.type();
    named.block = block_of(value);
    named.cost = cost::scalar_value(value);
    if (!value.is_string()) named.key_text = std::string(text);
    return named;
}

// The key's text names keys its aliases make. An alias may also repeat it as a value, which
// the document does not hold: that value is read here and kept, or, when the text is no value
// of its tag, why not, for such an alias to give.
Result<Unit> DocumentBuilder::name_key(const yaml_event_t& event, const std::string& anchor) {
    const std::string_view text = scalar_text(event);
    auto read = form_.scalar(event);
    if (!read.ok()) {
        const YamlError* refused = read.error().get<YamlError>();
        if (refused == nullptr) return err(std::move(read).error());
        Anchored named = named_scalar(text, json());
        named.refusal = refused->message;
        name(anchor, std::move(named));
        return ok();
    }
    // Its block, if any, moves with the value into `kept`.
    ReleasedJson value(std::move(*read));
    Anchored named = named_scalar(text, *value);
    named.kept = std::move(value);
    name(anchor, std::move(named));
    return ok();
}

// A value's aliases copy it where it is built; one without a block is copied once, here.
void DocumentBuilder::name_value(const yaml_event_t& event, const std::string& anchor,
                                 const json& value) {
    Anchored named = named_scalar(scalar_text(event), value);
    if (named.block == nullptr) named.kept = ReleasedJson(json(value));
    name(anchor, std::move(named));
}

Result<Unit> DocumentBuilder::alias(const yaml_event_t& event) {
    const yaml_mark_t& mark = event.start_mark;
    // The alias means the latest node of its name.
    const auto found = anchors_.find(anchor_of(event.data.alias.anchor));
    if (found == anchors_.end()) return err(error_at("unknown anchor", mark));
    const Anchored& target = found->second;
    // An alias inside the node it names would repeat without end.
    if (target.open) return err(error_at("recursion limit exceeded", mark));
    if (expects_key()) return alias_as_key(target, mark);
    if (target.refusal) return err(error_at(*target.refusal, mark));
    if (open_.size() + target.height > kMaxDepth) {
        return err(error_at("recursion limit exceeded", mark));
    }
    // Only the copies that aliases make are charged: a node read once costs what its text pays.
    KELDRA_TRY_VOID(allowance_.charge(target.cost + slot_cost()));
    return place(copy_of(found->first, target), Extent{target.cost, target.height});
}

// Only a scalar makes a key, and only its text is copied.
Result<Unit> DocumentBuilder::alias_as_key(const Anchored& target, const yaml_mark_t& mark) {
    Open& parent = open_.back();
    if (!target.scalar) {
        if (!form_.collection_keys_left_out) {
            return err(not_a_key(target.type == Type::object ? "mapping" : "sequence", mark));
        }
        parent.member_left_out = true;
        return ok();
    }
    KELDRA_TRY_VOID(allowance_.charge(cost::text(target.length)));
    parent.key = target.type == Type::string ? *static_cast<const json::string_t*>(target.block)
                                             : target.key_text;
    return ok();
}

ReleasedJson DocumentBuilder::copy_of([[maybe_unused]] const std::string& anchor,
                                      const Anchored& target) const {
    assert(reaches(anchor, target));
    switch (target.type) {
        case Type::array:
            return released_copy(*static_cast<const json::array_t*>(target.block));
        case Type::object:
            return released_copy(*static_cast<const json::object_t*>(target.block));
        case Type::string:
            return ReleasedJson(json(*static_cast<const json::string_t*>(target.block)));
        default:
            return released_copy(*target.kept);
    }
}

// What can be checked of the rule beside block_of: the target's block is one that its name
// still names, or one that its own `kept` holds; without a block, `kept` holds its copy.
bool DocumentBuilder::reaches(const std::string& anchor, const Anchored& target) const {
    if (target.block == nullptr) return target.kept->type() == target.type;
    const auto named = named_blocks_.find(target.block);
    const bool named_here = named != named_blocks_.end() && named->second == anchor;
    return named_here || block_of(*target.kept) == target.block;
}

// The earlier node of a name stays where it is, but no alias can reach it any more.
void DocumentBuilder::name(const std::string& anchor, Anchored node) {
    const auto found = anchors_.find(anchor);
    if (found == anchors_.end()) {
        if (node.block != nullptr) named_blocks_[node.block] = anchor;
        anchors_.emplace(anchor, std::move(node));
        return;
    }
    Anchored& earlier = found->second;
    if (earlier.block != nullptr) named_blocks_.erase(earlier.block);
    drop(*earlier.kept);
    earlier = std::move(node);
    if (earlier.block != nullptr) named_blocks_[earlier.block] = anchor;
}

// Frees a value that leaves the document, except the nodes in it that anchors still name.
void DocumentBuilder::drop(json& value) {
    keep_named(value);
    release(value);
}

// Moves each node of `value` that an anchor names into that anchor's keeping (its block, and
// the blocks of the nodes inside it, stay where they are). Recurses once per level of nesting.
void DocumentBuilder::keep_named(json& value) {
    if (named_blocks_.empty()) return;
    if (const void* block = block_of(value)) {
        const auto named = named_blocks_.find(block);
        if (named != named_blocks_.end()) {
            anchors_.at(named->second).kept = ReleasedJson(std::move(value));
            return;
        }
    }
    if (value.is_array()) {
        for (json& item : value.get_ref<json::array_t&>()) keep_named(item);
    } else if (value.is_object()) {
        for (auto& member : value.get_ref<json::object_t&>()) keep_named(member.second);
    }
}

// A finished node takes its slot in the node around it. The value moves in only once the room
// for it is there, so a failure leaves it with its owner.
Result<Unit> DocumentBuilder::place(ReleasedJson value, Extent extent) {
    if (open_.empty()) {
        root_ = std::move(value);
        return ok();
    }
    Open& parent = open_.back();
    if (parent.member_left_out) {
        parent.member_left_out = false;
        drop(*value);
        return ok();
    }
    if (parent.value->is_object()) {
        auto& members = parent.value->get_ref<json::object_t&>();
        const auto same = members.find(*parent.key);
        if (same != members.end()) return replace(same->second, std::move(value), extent);
    }
    if (parent.heights.size() <= extent.height) parent.heights.resize(extent.height + 1);
    parent.cost += slot_cost() + extent.cost;
    if (parent.value->is_array()) {
        parent.value->push_back(std::move(*value));
    } else {
        parent.value->get_ref<json::object_t&>().emplace(std::move(*parent.key), std::move(*value));
        parent.key.reset();
    }
    ++parent.heights[extent.height];
    return ok();
}

// A key given twice keeps the later value. The earlier one is no part of the mapping any more:
// what it cost and how high it was are found again and taken off, and it is dropped, not
// destroyed (anchors may name nodes in it).
Result<Unit> DocumentBuilder::replace(json& earlier, ReleasedJson value, Extent extent) {
    Open& parent = open_.back();
    if (form_.repeated_key != nullptr) {
        KELDRA_TRY_VOID(form_.repeated_key(open_.size(), *parent.key));
    }
    if (parent.heights.size() <= extent.height) parent.heights.resize(extent.height + 1);
    const Extent gone = extent_of(earlier);
    assert(gone.height < parent.heights.size() && parent.heights[gone.height] > 0);
    --parent.heights[gone.height];
    ++parent.heights[extent.height];
    parent.cost = parent.cost - gone.cost + extent.cost;
    drop(earlier);
    earlier = std::move(*value);
    parent.key.reset();
    return ok();
}

// Walked again only for a value that a repeated key replaces, so each node built is walked at
// most once. Recurses once per level of nesting.
DocumentBuilder::Extent DocumentBuilder::extent_of(const json& value) {
    Extent extent{cost::scalar_value(value), 0};
    const auto add = [&extent](std::uint64_t slot, const json& item) {
        const Extent inner = extent_of(item);
        extent.cost += slot + inner.cost;
        extent.height = std::max(extent.height, inner.height + 1);
    };
    if (value.is_array()) {
        extent = Extent{cost::sequence(), 1};
        for (const json& item : value.get_ref<const json::array_t&>()) {
            add(cost::sequence_item(), item);
        }
    } else if (value.is_object()) {
        extent = Extent{cost::mapping(), 1};
        for (const auto& [key, member] : value.get_ref<const json::object_t&>()) {
            add(cost::mapping_member(key.size()), member);
        }
    }
    return extent;
}

std::uint64_t DocumentBuilder::slot_cost() const {
    if (open_.empty()) return 0;
    const Open& parent = open_.back();
    if (parent.value->is_array()) return cost::sequence_item();
    return cost::mapping_member(parent.key ? parent.key->size() : 0);
}

}  // namespace keldra::yaml
