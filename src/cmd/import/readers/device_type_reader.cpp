/*
 * Reads a device type file: up to four text keys fill the record, and any other key is ignored.
 */
#include "cmd/import/readers/definition_document.hpp"
#include "cmd/import/readers/definition_readers.hpp"

namespace keldra::definitions {

Result<v1::DeviceType> parse_device_type(std::string_view bytes, yaml::RepetitionAllowance& run,
                                         std::string_view file) {
    KELDRA_TRY(const DefinitionDocument doc, DefinitionDocument::read(bytes, file, run));
    using R = v1::DeviceType;
    R record;
    // Keys are checked in list order, and the first one whose value is not a string rejects the
    // file; absent keys leave their fields unset.
    KELDRA_TRY_VOID(fill_texts<R>(doc, record,
                                  {{"id", &R::mutable_id},
                                   {"manufacturer", &R::mutable_manufacturer},
                                   {"model", &R::mutable_model},
                                   {"partNumber", &R::mutable_part_number}}));
    return record;
}

}  // namespace keldra::definitions
