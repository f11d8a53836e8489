#include "yaml/document_builder.hpp"

#include <algorithm>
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
    node.first_cost = cost_;
    cost_ += node.value->is_object() ? cost::mapping() : cost::sequence();
    if (!node.anchor.empty()) {
        // The name means this node from here on, but aliases may repeat it only once it ends.
        node.definition = ++definitions_;
        Anchored pending;
        pending.definition = node.definition;
        pending.open = true;
        name(node.anchor, std::move(pending));
    }
    open_.push_back(std::move(node));
    return ok();
}

Result<Unit> DocumentBuilder::close() {
    Open node = std::move(open_.back());
    open_.pop_back();
    // A node inside may have taken the name since; then that later node keeps it.
    const auto latest = node.anchor.empty() ? anchors_.end() : anchors_.find(node.anchor);
    if (latest != anchors_.end() && latest->second.definition == node.definition) {
        Anchored& named = latest->second;
        named.open = false;
        named.type = node.value->type();
        named.block = block_of(*node.value);
        named.cost = cost_ - node.first_cost;
        named.height = node.height;
        named_blocks_[named.block] = node.anchor;
    }
    if (!node.is_key) return place(std::move(node.value), node.height);
    // A collection as a key: the member is left out, and the key with it.
    Open& parent = open_.back();
    parent.height = std::max(parent.height, node.height + 1);
    parent.member_left_out = true;
    drop(*node.value);
    return ok();
}

Result<Unit> DocumentBuilder::scalar(const yaml_event_t& event) {
    const std::string_view text = scalar_text(event);
    const std::string anchor = anchor_of(event.data.scalar.anchor);
    const bool is_key = expects_key();
    if (is_key && anchor.empty()) {
        open_.back().key = std::string(text);
        return ok();
    }
    KELDRA_TRY(json read, form_.scalar(event));
    ReleasedJson value(std::move(read));
    const std::uint64_t value_cost = cost::scalar_value(*value);
    if (!anchor.empty()) {
        Anchored named;
        named.definition = ++definitions_;
        named.type = value->type();
        named.scalar = true;
        named.length = text.size();
        named.cost = value_cost;
        if (!value->is_string()) named.key_text = std::string(text);
        // A key leaves the document as text, so its value is kept here; so is a small one.
        if (is_key) {
            named.kept = std::move(value);
        } else if (block_of(*value) == nullptr) {
            named.kept = ReleasedJson(json(*value));
        }
        named.block = block_of(is_key ? *named.kept : *value);
        name(anchor, std::move(named));
    }
    if (is_key) {
        open_.back().key = std::string(text);
        return ok();
    }
    cost_ += value_cost;
    return place(std::move(value), 0);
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
    if (open_.size() + target.height > kMaxDepth) {
        return err(error_at("recursion limit exceeded", mark));
    }
    // Only the copies that aliases make are charged: a node read once costs what its text pays.
    KELDRA_TRY_VOID(allowance_.charge(target.cost + slot_cost()));
    cost_ += target.cost;
    return place(copy_of(target), target.height);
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

ReleasedJson DocumentBuilder::copy_of(const Anchored& target) const {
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
Result<Unit> DocumentBuilder::place(ReleasedJson value, std::size_t height) {
    if (open_.empty()) {
        root_ = std::move(value);
        return ok();
    }
    Open& parent = open_.back();
    parent.height = std::max(parent.height, height + 1);
    cost_ += slot_cost();
    if (parent.value->is_array()) {
        parent.value->push_back(std::move(*value));
        return ok();
    }
    if (parent.member_left_out) {
        parent.member_left_out = false;
        drop(*value);
        return ok();
    }
    auto& members = parent.value->get_ref<json::object_t&>();
    const auto same = members.find(*parent.key);
    if (same == members.end()) {
        members.emplace(std::move(*parent.key), std::move(*value));
    } else {
        if (form_.repeated_key != nullptr) {
            KELDRA_TRY_VOID(form_.repeated_key(open_.size(), *parent.key));
        }
        // A key given twice keeps the later value; the earlier one is dropped, not destroyed.
        drop(same->second);
        same->second = std::move(*value);
    }
    parent.key.reset();
    return ok();
}

std::uint64_t DocumentBuilder::slot_cost() const {
    if (open_.empty()) return 0;
    const Open& parent = open_.back();
    if (parent.value->is_array()) return cost::sequence_item();
    return cost::mapping_member(parent.key ? parent.key->size() : 0);
}

}  // namespace keldra::yaml
