#pragma once
// The top-level mapping of a definition file, with typed look-ups that reject a key holding a
// value of the wrong type.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "error/any_error.hpp"
#include "json/json_release.hpp"
#include "yaml/repetition_allowance.hpp"

namespace keldra::definitions {

class DefinitionDocument {
  public:
    // Reads one document; its top level must be a mapping. `file` only names the file in
    // rejections; its aliases spend `run`'s allowance.
    static Result<DefinitionDocument> read(std::string_view bytes, std::string_view file,
                                           yaml::RepetitionAllowance& run);

    // The value of `key`, or nullptr when the key is absent.
    const nlohmann::json* find(std::string_view key) const;

    // Absent: nullopt. Present with another type (null included): the file is rejected.
    Result<std::optional<std::string>> text(std::string_view key) const;
    Result<std::optional<bool>> boolean(std::string_view key) const;

    // The rejection of `value` found under `key` where `expected` was wanted.
    AnyError rejection(std::string_view key, const nlohmann::json& value,
                       std::string_view expected) const;

  private:
    DefinitionDocument(json::ReleasedJson root, std::string_view file)
        : root_(std::move(root)), file_(file) {}

    // A large document must not need memory to be freed.
    json::ReleasedJson root_;
    std::string file_;
};

// A text key and the record field it fills (the field's mutable accessor, which also marks an
// optional field as set).
template <class Record>
struct TextKey {
    std::string_view key;
    std::string* (Record::*field)();
};

// A boolean key and the setter of its record field.
template <class Record>
struct BooleanKey {
    std::string_view key;
    void (Record::*set)(bool);
};

template <class Record>
Result<Unit> fill_texts(const DefinitionDocument& doc, Record& record,
                        std::initializer_list<TextKey<Record>> keys) {
    for (const TextKey<Record>& k : keys) {
        KELDRA_TRY(std::optional<std::string> value, doc.text(k.key));
        if (value) *(record.*k.field)() = std::move(*value);
    }
    return ok();
}

template <class Record>
Result<Unit> fill_booleans(const DefinitionDocument& doc, Record& record,
                           std::initializer_list<BooleanKey<Record>> keys) {
    for (const BooleanKey<Record>& k : keys) {
        KELDRA_TRY(std::optional<bool> value, doc.boolean(k.key));
        if (value) (record.*k.set)(*value);
    }
    return ok();
}

}  // namespace keldra::definitions
