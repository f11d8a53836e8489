#include "yaml/document_limits.hpp"

#include <algorithm>

#include "yaml/memory_cost.hpp"

namespace keldra::yaml {
namespace {

YamlError error_at(std::string message, const yaml_mark_t& mark) {
    return YamlError{std::move(message), mark.line + 1, mark.column + 1};
}

std::string anchor_of(const yaml_char_t* anchor) {
    return anchor == nullptr ? std::string() : reinterpret_cast<const char*>(anchor);
}

}  // namespace

Result<Unit> DocumentLimits::add(const yaml_event_t& event, std::uint64_t scalar_cost) {
    switch (event.type) {
        case YAML_SEQUENCE_START_EVENT:
            return open(event, event.data.sequence_start.anchor, false);
        case YAML_MAPPING_START_EVENT:
            return open(event, event.data.mapping_start.anchor, true);
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT:
            return close();
        case YAML_SCALAR_EVENT:
            return scalar(event, scalar_cost);
        case YAML_ALIAS_EVENT:
            return alias(event);
        default:
            return ok();
    }
}

bool DocumentLimits::expects_key() const {
    return !open_.empty() && open_.back().mapping && !open_.back().has_key;
}

// Refused where the level past the limit starts, before the parser reads further: libyaml
// spends time in proportion to the depth on every token.
Result<Unit> DocumentLimits::open(const yaml_event_t& event, const yaml_char_t* anchor,
                                  bool mapping) {
    if (open_.size() >= kMaxDepth) {
        return err(error_at("recursion limit exceeded", event.start_mark));
    }
    Open node;
    node.mapping = mapping;
    node.anchor = anchor_of(anchor);
    node.first_cost = cost_;
    cost_ += mapping ? cost::mapping() : cost::sequence();
    if (!node.anchor.empty()) {
        // The name means this node from here on, but aliases may repeat it only once it ends.
        node.definition = ++definitions_;
        Anchored pending;
        pending.definition = node.definition;
        pending.open = true;
        anchors_.insert_or_assign(node.anchor, pending);
    }
    open_.push_back(std::move(node));
    return ok();
}

Result<Unit> DocumentLimits::close() {
    Open node = std::move(open_.back());
    open_.pop_back();
    // A node inside may have taken the name since; then that later node keeps it.
    const auto latest = node.anchor.empty() ? anchors_.end() : anchors_.find(node.anchor);
    if (latest != anchors_.end() && latest->second.definition == node.definition) {
        Anchored kept;
        kept.cost = cost_ - node.first_cost;
        kept.height = node.height;
        kept.definition = node.definition;
        KELDRA_TRY_VOID(remember(node.anchor, kept));
    }
    place(node.height);
    return ok();
}

Result<Unit> DocumentLimits::scalar(const yaml_event_t& event, std::uint64_t cost) {
    const std::string anchor = anchor_of(event.data.scalar.anchor);
    if (!anchor.empty()) {
        Anchored kept;
        kept.cost = cost;
        kept.scalar = true;
        kept.length = event.data.scalar.length;
        kept.definition = ++definitions_;
        KELDRA_TRY_VOID(remember(anchor, kept));
    }
    if (expects_key()) {
        open_.back().has_key = true;
        open_.back().key_length = event.data.scalar.length;
        return ok();
    }
    cost_ += cost;
    place(0);
    return ok();
}

Result<Unit> DocumentLimits::alias(const yaml_event_t& event) {
    const yaml_mark_t& mark = event.start_mark;
    // The alias means the latest node of its name.
    const auto found = anchors_.find(anchor_of(event.data.alias.anchor));
    if (found == anchors_.end()) return err(error_at("unknown anchor", mark));
    const Anchored& target = found->second;
    // An alias inside the node it names would repeat without end.
    if (target.open) return err(error_at("recursion limit exceeded", mark));
    if (expects_key()) {
        // Only a scalar makes a key, and only its text is copied.
        const std::uint64_t length = target.scalar ? target.length : 0;
        KELDRA_TRY_VOID(charge(cost::text(length)));
        open_.back().has_key = true;
        open_.back().key_length = length;
        return ok();
    }
    if (open_.size() + target.height > kMaxDepth) {
        return err(error_at("recursion limit exceeded", mark));
    }
    KELDRA_TRY_VOID(charge(target.cost + slot_cost()));
    cost_ += target.cost;
    place(target.height);
    return ok();
}

// A node kept for later aliases is a copy (a scalar also keeps its text for use as a key), so
// that anchors nested in anchors cannot multiply memory either.
Result<Unit> DocumentLimits::remember(const std::string& anchor, Anchored node) {
    KELDRA_TRY_VOID(charge(node.cost + (node.scalar ? cost::text(node.length) : 0)));
    anchors_.insert_or_assign(anchor, node);
    return ok();
}

Result<Unit> DocumentLimits::charge(std::uint64_t cost) {
    repeated_ += cost;
    if (repeated_ > allowance_) return err(YamlError{"repetition limit exceeded", {}, {}});
    return ok();
}

std::uint64_t DocumentLimits::slot_cost() const {
    if (open_.empty()) return 0;
    const Open& parent = open_.back();
    return parent.mapping ? cost::mapping_member(parent.key_length) : cost::sequence_item();
}

// A finished node takes its slot in the node around it, or is that mapping's next key.
void DocumentLimits::place(std::size_t height) {
    if (open_.empty()) return;
    Open& parent = open_.back();
    parent.height = std::max(parent.height, height + 1);
    if (expects_key()) {
        parent.has_key = true;
        parent.key_length = 0;
        return;
    }
    cost_ += slot_cost();
    parent.has_key = false;
}

}  // namespace keldra::yaml
