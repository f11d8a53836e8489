#include "cmd/import/readers/definition_document.hpp"
#include "cmd/import/readers/definition_readers.hpp"

namespace keldra::definitions {
namespace {

using json = nlohmann::json;

// Any `capabilities` value sets the record's capabilities; only a mapping gives them members.
// A `deviceCapacity` that is not a non-negative 64-bit integer rejects the file, while a
// `hasNodeIdentLED` that is not a boolean is merely left out.
Result<Unit> fill_capabilities(const DefinitionDocument& doc, v1::ChassisType& record) {
    const json* caps = doc.find("capabilities");
    if (caps == nullptr) return ok();
    v1::ChassisTypeCapabilities& out = *record.mutable_capabilities();
    if (!caps->is_object()) return ok();
    if (const auto it = caps->find("deviceCapacity"); it != caps->end()) {
        if (!it->is_number_unsigned()) {
            return err(doc.rejection("capabilities.deviceCapacity", *it, "a non-negative integer"));
        }
        // The field holds 32 bits: larger capacities keep their low 32 bits.
        out.set_device_capacity(static_cast<std::uint32_t>(it->get<std::uint64_t>()));
    }
    if (const auto it = caps->find("hasNodeIdentLED"); it != caps->end() && it->is_boolean()) {
        out.set_has_node_ident_led(it->get<bool>());
    }
    return ok();
}

}  // namespace

Result<v1::ChassisType> parse_chassis_type(std::string_view bytes, yaml::RepetitionAllowance& run,
                                           std::string_view file) {
    KELDRA_TRY(const DefinitionDocument doc, DefinitionDocument::read(bytes, file, run));
    using R = v1::ChassisType;
    R record;
    KELDRA_TRY_VOID(fill_texts<R>(doc, record,
                                  {{"id", &R::mutable_id},
                                   {"manufacturer", &R::mutable_manufacturer},
                                   {"model", &R::mutable_model},
                                   {"partNumber", &R::mutable_part_number},
                                   {"type", &R::mutable_type},
                                   {"url", &R::mutable_url}}));
    KELDRA_TRY_VOID(fill_capabilities(doc, record));
    return record;
}

}  // namespace keldra::definitions
