/*
 * Turns the bytes of one definition file into a JSON tree by way of the YAML reader, which charges
 * aliases to the run's allowance. It then requires the tree's top level to be a mapping. Look-ups
 * by key return absent, the value, or a rejection. Every rejection is a YamlError whose message
 * describes the found value with describe() and starts with the file name when one was given.
 */
#include "cmd/import/readers/definition_document.hpp"

#include <cmath>

#include "yaml/yaml_reader.hpp"

namespace keldra::definitions {
namespace {

using json = nlohmann::json;

// Appended piece by piece: GCC 12 at -O3 reports a false overlap (-Wrestrict) for the
// `"literal" + std::string&&` form, which inserts at the front.
std::string quoted(const json& value) {
    std::string text = "`";
    // The value is dumped compactly; the replace handler swaps invalid UTF-8 for a replacement
    // character instead of throwing.
    text += value.dump(-1, ' ', false, json::error_handler_t::replace);
    text += '`';
    return text;
}

std::string float_text(double v) {
    // JSON has no spelling for NaN or infinity, and dump would print null for them, so YAML's
    // spellings are used.
    if (std::isnan(v)) return "`.nan`";
    if (std::isinf(v)) return v > 0 ? "`.inf`" : "`-.inf`";
    return quoted(json(v));
}

// What was found, in the words of the message: "integer `5`", "string \"8\"", "null"...
std::string describe(const json& value) {
    // Signed and unsigned numbers both read as "integer"; a kind not listed falls to "value".
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "boolean " + quoted(value);
        case json::value_t::number_unsigned:
        case json::value_t::number_integer:
            return "integer " + quoted(value);
        case json::value_t::number_float:
            return "floating point " + float_text(value.get<double>());
        case json::value_t::string:
            // A string keeps the double quotes of its JSON dump instead of backticks, as in
            // `string "8"`.
            return "string " + value.dump(-1, ' ', false, json::error_handler_t::replace);
        case json::value_t::array:
            return "sequence";
        case json::value_t::object:
            return "mapping";
        default:
            return "value";
    }
}

std::string prefixed(std::string_view file, std::string message) {
    // With no file name the message stands alone, without a ": " prefix.
    return file.empty() ? message : std::string(file) + ": " + message;
}

}  // namespace

Result<DefinitionDocument> DefinitionDocument::read(std::string_view bytes, std::string_view file,
                                                    yaml::RepetitionAllowance& run) {
    KELDRA_TRY(keldra::json::ReleasedJson root, yaml::read_document(bytes, run));
    // A file holding a list fails as "x.yaml: invalid type: sequence, expected a mapping at the
    // top level".
    if (!root->is_object()) {
        return err(YamlError{prefixed(file, "invalid type: " + describe(*root) +
                                                ", expected a mapping at the top level"),
                             {},
                             {}});
    }
    return DefinitionDocument(std::move(root), file);
}

const json* DefinitionDocument::find(std::string_view key) const {
    const auto it = root_->find(key);
    return it == root_->end() ? nullptr : &*it;
}

Result<std::optional<std::string>> DefinitionDocument::text(std::string_view key) const {
    const json* value = find(key);
    if (value == nullptr) return std::optional<std::string>();
    // A key present with null is rejected too, since null is not a string.
    if (!value->is_string()) return err(rejection(key, *value, "a string"));
    return std::optional<std::string>(value->get<std::string>());
}

Result<std::optional<bool>> DefinitionDocument::boolean(std::string_view key) const {
    const json* value = find(key);
    if (value == nullptr) return std::optional<bool>();
    if (!value->is_boolean()) return err(rejection(key, *value, "a boolean"));
    return std::optional<bool>(value->get<bool>());
}

AnyError DefinitionDocument::rejection(std::string_view key, const json& value,
                                       std::string_view expected) const {
    // The key "id" holding 5, with "a string" expected, gives "invalid type: integer `5` for key
    // `id`, expected a string".
    return YamlError{prefixed(file_, "invalid type: " + describe(value) + " for key `" +
                                         std::string(key) + "`, expected " + std::string(expected)),
                     {},
                     {}};
}

}  // namespace keldra::definitions
