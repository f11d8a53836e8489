#include "config/config_reader.hpp"

#include <cstdint>
#include <map>
#include <string>

#include "yaml/document_limits.hpp"
#include "yaml/event_stream.hpp"
#include "yaml/memory_cost.hpp"

namespace keldra::config {
namespace {

struct Scalar {
    std::string text;
    bool plain = false;  // unquoted and untagged: the only form that can mean null
    bool null_tag = false;
};

// What a node turned out to be; aliases resolve to the anchored node.
struct Node {
    enum class Kind { Scalar, Collection } kind = Kind::Collection;
    Scalar scalar;
};

const char* const kNullTag = "tag:yaml.org,2002:null";

class EventReader {
  public:
    explicit EventReader(std::string_view yaml) : events_(yaml), limits_(yaml.size()) {}

    // The next event, or null when the input is not valid YAML or goes past the bounds that
    // definition files keep (nesting, aliases); valid until the next call. Stopping at once
    // matters: the parser slows down with depth, and aliases of a large text copy it each time.
    const yaml_event_t* next() {
        auto read = events_.next(event_);
        if (!read.ok()) {
            // libyaml's own allocation failed: that says nothing about the text.
            if (read.error().get<YamlError>() == nullptr) out_of_memory_ = true;
            return nullptr;
        }
        if (!limits_.add(*event_, kept_cost(*event_)).ok()) return nullptr;
        return &*event_;
    }

    bool expect(yaml_event_type_t type) {
        const yaml_event_t* e = next();
        return e && e->type == type;
    }

    // Reads the node that starts with `first` to its end. Scalars are returned with their text;
    // anchors are remembered so that later aliases resolve.
    std::optional<Node> node(const yaml_event_t* first) {
        if (!first) return std::nullopt;
        switch (first->type) {
            case YAML_SCALAR_EVENT: {
                const auto& s = first->data.scalar;
                Node n{
                    Node::Kind::Scalar,
                    {std::string(reinterpret_cast<const char*>(s.value), s.length),
                     s.plain_implicit != 0 && s.style == YAML_PLAIN_SCALAR_STYLE,
                     s.tag && std::string_view(reinterpret_cast<const char*>(s.tag)) == kNullTag}};
                if (s.anchor) anchors_[reinterpret_cast<const char*>(s.anchor)] = n;
                return n;
            }
            case YAML_ALIAS_EVENT: {
                auto it = anchors_.find(reinterpret_cast<const char*>(first->data.alias.anchor));
                if (it == anchors_.end()) return std::nullopt;
                return it->second;
            }
            case YAML_SEQUENCE_START_EVENT:
            case YAML_MAPPING_START_EVENT: {
                remember_collection(first->type == YAML_SEQUENCE_START_EVENT
                                        ? first->data.sequence_start.anchor
                                        : first->data.mapping_start.anchor);
                if (!skip_collection()) return std::nullopt;
                return Node{};
            }
            default:
                return std::nullopt;
        }
    }

    bool out_of_memory() const { return out_of_memory_; }

  private:
    // Consumes events up to the end of the collection just started, remembering anchors. A loop
    // rather than recursion, so deep nesting cannot exhaust the stack.
    bool skip_collection() {
        for (int depth = 1; depth > 0;) {
            const yaml_event_t* e = next();
            if (!e) return false;
            switch (e->type) {
                case YAML_SEQUENCE_START_EVENT:
                    remember_collection(e->data.sequence_start.anchor);
                    ++depth;
                    break;
                case YAML_MAPPING_START_EVENT:
                    remember_collection(e->data.mapping_start.anchor);
                    ++depth;
                    break;
                case YAML_SEQUENCE_END_EVENT:
                case YAML_MAPPING_END_EVENT:
                    --depth;
                    break;
                default:
                    if (!node(e)) return false;
            }
        }
        return true;
    }

    void remember_collection(const unsigned char* anchor) {
        if (anchor) anchors_[reinterpret_cast<const char*>(anchor)] = Node{};
    }

    // Every scalar is kept as its text.
    static std::uint64_t kept_cost(const yaml_event_t& e) {
        return e.type == YAML_SCALAR_EVENT ? yaml::cost::text_value(e.data.scalar.length) : 0;
    }

    yaml::EventStream events_;
    yaml::Event event_;
    yaml::DocumentLimits limits_;
    std::map<std::string, Node> anchors_;
    bool out_of_memory_ = false;
};

bool is_null(const Scalar& s) {
    if (s.null_tag) return true;
    return s.plain && (s.text.empty() || s.text == "~" || s.text == "null" || s.text == "Null" ||
                       s.text == "NULL");
}

}  // namespace

namespace {

std::optional<Config> config_of(EventReader& reader) {
    if (!reader.expect(YAML_STREAM_START_EVENT) || !reader.expect(YAML_DOCUMENT_START_EVENT) ||
        !reader.expect(YAML_MAPPING_START_EVENT)) {
        return std::nullopt;
    }
    std::optional<std::string> api_key;
    std::optional<Scalar> api_url;
    for (;;) {
        const yaml_event_t* e = reader.next();
        if (!e) return std::nullopt;
        if (e->type == YAML_MAPPING_END_EVENT) break;
        const std::optional<Node> key = reader.node(e);
        if (!key) return std::nullopt;
        const std::optional<Node> value = reader.node(reader.next());
        if (!value) return std::nullopt;
        if (key->kind != Node::Kind::Scalar) continue;  // complex keys are never ours
        const std::string& name = key->scalar.text;
        if (name != "api_key" && name != "api_url") continue;
        if (value->kind != Node::Kind::Scalar) return std::nullopt;
        if (name == "api_key") {
            if (api_key) return std::nullopt;
            api_key = value->scalar.text;
        } else {
            if (api_url) return std::nullopt;
            api_url = value->scalar;
        }
    }
    if (!reader.expect(YAML_DOCUMENT_END_EVENT) || !reader.expect(YAML_STREAM_END_EVENT)) {
        return std::nullopt;
    }
    if (!api_key) return std::nullopt;
    Config config{std::move(*api_key), std::nullopt};
    if (api_url && !is_null(*api_url)) config.api_url = std::move(api_url->text);
    return config;
}

}  // namespace

Result<std::optional<Config>> read_config(std::string_view yaml) {
    EventReader reader(yaml);
    std::optional<Config> config = config_of(reader);
    if (reader.out_of_memory()) return err(AnyError::message("out of memory"));
    return config;
}

}  // namespace keldra::config
