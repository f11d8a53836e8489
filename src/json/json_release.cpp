#include "json/json_release.hpp"

#include <iterator>

namespace keldra::json {
namespace {

using nlohmann::json;

bool has_children(const json& value) {
    return (value.is_array() || value.is_object()) && !value.empty();
}

json& last_child(json& parent) {
    if (parent.is_array()) return parent.get_ref<json::array_t&>().back();
    return std::prev(parent.get_ref<json::object_t&>().end())->second;
}

// The child removed has no children itself, so destroying it needs no memory.
void remove_last_child(json& parent) {
    if (parent.is_array()) {
        parent.get_ref<json::array_t&>().pop_back();
        return;
    }
    auto& members = parent.get_ref<json::object_t&>();
    members.erase(std::prev(members.end()));
}

void copy_into(const json& from, json& to);

void copy_items(const json::array_t& from, json& to) {
    to = json::array();
    auto& items = to.get_ref<json::array_t&>();
    items.reserve(from.size());
    for (const json& child : from) copy_into(child, items.emplace_back());
}

void copy_members(const json::object_t& from, json& to) {
    to = json::object();
    auto& members = to.get_ref<json::object_t&>();
    for (const auto& [key, child] : from) {
        copy_into(child, members.emplace_hint(members.end(), key, nullptr)->second);
    }
}

// `to` is null, or a partial copy that its owner releases.
void copy_into(const json& from, json& to) {
    if (from.is_array()) {
        copy_items(from.get_ref<const json::array_t&>(), to);
    } else if (from.is_object()) {
        copy_members(from.get_ref<const json::object_t&>(), to);
    } else {
        to = from;
    }
}

}  // namespace

// Each step walks down the last children to a node without children and removes it, so it
// needs no stack of its own; the walk is as long as the nesting is deep.
void release(json& value) noexcept {
    for (;;) {
        json* parent = nullptr;
        json* node = &value;
        while (has_children(*node)) {
            parent = node;
            node = &last_child(*node);
        }
        if (parent == nullptr) break;
        remove_last_child(*parent);
    }
    value = nullptr;
}

void move_into(json& slot, ReleasedJson& value) noexcept {
    release(slot);
    slot = value.take();
}

ReleasedJson released_copy(const json& value) {
    ReleasedJson out;
    copy_into(value, *out);
    return out;
}

ReleasedJson released_copy(const json::array_t& items) {
    ReleasedJson out;
    copy_items(items, *out);
    return out;
}

ReleasedJson released_copy(const json::object_t& members) {
    ReleasedJson out;
    copy_members(members, *out);
    return out;
}

}  // namespace keldra::json
