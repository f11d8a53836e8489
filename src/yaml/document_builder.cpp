#include "yaml/document_builder.hpp"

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
Result<json> scalar_value(const yaml_event_t& e) {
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

}  // namespace

Result<Unit> DocumentBuilder::add(const yaml_event_t& event) {
    switch (event.type) {
        case YAML_SEQUENCE_START_EVENT:
            return open(event, json::array(), "sequence");
        case YAML_MAPPING_START_EVENT:
            return open(event, json::object(), "mapping");
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT:
            return close(event);
        case YAML_SCALAR_EVENT:
            return scalar(event);
        case YAML_ALIAS_EVENT:
            return alias(event);
        default:
            return ok();
    }
}

bool DocumentBuilder::expects_key() const {
    return !open_.empty() && open_.back().value->is_object() && !open_.back().key;
}

Result<Unit> DocumentBuilder::open(const yaml_event_t& event, json value, const char* what) {
    if (expects_key()) return err(not_a_key(what, event.start_mark));
    KELDRA_TRY_VOID(limits_.add(event, 0));
    const auto* anchor = event.type == YAML_SEQUENCE_START_EVENT ? event.data.sequence_start.anchor
                                                                 : event.data.mapping_start.anchor;
    Open node{std::move(value), std::nullopt, anchor_of(anchor), 0};
    if (!node.anchor.empty()) {
        // The name means this node from here on, but aliases may repeat it only once it ends.
        node.definition = ++definitions_;
        anchors_.insert_or_assign(node.anchor, Anchored{{}, std::nullopt, node.definition});
    }
    open_.push_back(std::move(node));
    return ok();
}

Result<Unit> DocumentBuilder::close(const yaml_event_t& event) {
    KELDRA_TRY_VOID(limits_.add(event, 0));
    Open node = std::move(open_.back());
    open_.pop_back();
    // A node inside may have taken the name since; then that later node keeps it.
    const auto latest = node.anchor.empty() ? anchors_.end() : anchors_.find(node.anchor);
    if (latest != anchors_.end() && latest->second.definition == node.definition) {
        latest->second.value = released_copy(*node.value);
    }
    place(std::move(node.value));
    return ok();
}

Result<Unit> DocumentBuilder::scalar(const yaml_event_t& event) {
    const std::string_view text = scalar_text(event);
    const std::string anchor = anchor_of(event.data.scalar.anchor);
    if (expects_key() && anchor.empty()) {
        KELDRA_TRY_VOID(limits_.add(event, 0));
        open_.back().key = std::string(text);
        return ok();
    }
    KELDRA_TRY(json value, scalar_value(event));
    KELDRA_TRY_VOID(limits_.add(event, cost::scalar_value(value)));
    if (!anchor.empty()) {
        anchors_.insert_or_assign(anchor, Anchored{value, std::string(text), ++definitions_});
    }
    if (expects_key()) {
        open_.back().key = std::string(text);
        return ok();
    }
    place(std::move(value));
    return ok();
}

Result<Unit> DocumentBuilder::alias(const yaml_event_t& event) {
    // Unknown names, cycles, depth and repetition: the limits see the same anchors.
    KELDRA_TRY_VOID(limits_.add(event, 0));
    const yaml_mark_t& mark = event.start_mark;
    const auto found = anchors_.find(anchor_of(event.data.alias.anchor));
    if (found == anchors_.end()) return err(error_at("unknown anchor", mark));
    const Anchored& target = found->second;
    if (expects_key()) {
        if (!target.scalar_text) {
            return err(not_a_key(target.value->is_object() ? "mapping" : "sequence", mark));
        }
        open_.back().key = *target.scalar_text;
        return ok();
    }
    place(released_copy(*target.value));
    return ok();
}

// Moves the value in only once the room for it is there, so a failure leaves it with its owner.
void DocumentBuilder::place(ReleasedJson value) {
    if (open_.empty()) {
        root_ = std::move(value);
        return;
    }
    Open& parent = open_.back();
    if (parent.value->is_array()) {
        parent.value->push_back(std::move(*value));
        return;
    }
    // A key given twice keeps the later value; the earlier one is released, not destroyed.
    json& slot = (*parent.value)[std::move(*parent.key)];
    release(slot);
    slot = std::move(*value);
    parent.key.reset();
}

}  // namespace keldra::yaml
