#include "config/config_reader.hpp"

#include <string>

#include "yaml/yaml_reader.hpp"

namespace keldra::config {
namespace {

using nlohmann::json;

const char* const kNullTag = "tag:yaml.org,2002:null";

bool is_null_text(std::string_view text) {
    return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
}

// Every scalar is kept as its text, whatever it would otherwise mean: the key is that text. A
// scalar that YAML reads as null (unquoted and untagged with a null text, or tagged as null)
// keeps its text as bytes, so that an `api_url` holding it counts as absent.
Result<json> scalar_as_text(const yaml_event_t& event) {
    const auto& s = event.data.scalar;
    const std::string_view text(reinterpret_cast<const char*>(s.value), s.length);
    const bool plain = s.plain_implicit != 0 && s.style == YAML_PLAIN_SCALAR_STYLE;
    const bool null_tag =
        s.tag && std::string_view(reinterpret_cast<const char*>(s.tag)) == kNullTag;
    if (null_tag || (plain && is_null_text(text))) {
        return json::binary(json::binary_t::container_type(text.begin(), text.end()));
    }
    return json(std::string(text));
}

// Either key named twice makes the file no Config; other keys keep their later value.
Result<Unit> refuse_our_keys_twice(std::size_t depth, std::string_view key) {
    if (depth == 1 && (key == "api_key" || key == "api_url")) {
        return err(YamlError{"duplicate key `" + std::string(key) + "`", {}, {}});
    }
    return ok();
}

// Complex keys are never ours: their members are left out.
constexpr yaml::DocumentForm kConfigForm{scalar_as_text, true, refuse_our_keys_twice};

bool is_scalar(const json& value) {
    return value.is_string() || value.is_binary();
}

std::string text_of(const json& scalar) {
    if (scalar.is_string()) return scalar.get<std::string>();
    const auto& bytes = scalar.get_binary();
    return std::string(bytes.begin(), bytes.end());
}

std::optional<Config> config_of(const json& document) {
    if (!document.is_object()) return std::nullopt;
    const auto key = document.find("api_key");
    if (key == document.end() || !is_scalar(*key)) return std::nullopt;
    Config config{text_of(*key), std::nullopt};
    const auto url = document.find("api_url");
    if (url == document.end()) return config;
    if (!is_scalar(*url)) return std::nullopt;
    if (url->is_string()) config.api_url = url->get<std::string>();
    return config;
}

}  // namespace

Result<std::optional<Config>> read_config(std::string_view yaml) {
    // The file is a run of its own: its aliases spend an allowance of its own.
    yaml::RepetitionAllowance run;
    auto document = yaml::read_document(yaml, run, kConfigForm);
    if (document.ok()) return config_of(**document);
    // Out of memory says nothing about the text; every other failure is the text's.
    if (document.error().get<YamlError>() == nullptr) return err(std::move(document).error());
    return std::optional<Config>();
}

}  // namespace keldra::config
