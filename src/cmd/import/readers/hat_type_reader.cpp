/*
 * Reads a HAT type file into its record from five text keys, url among them; keys it does not list
 * are ignored.
 */
#include "cmd/import/readers/definition_document.hpp"
#include "cmd/import/readers/definition_readers.hpp"

namespace keldra::definitions {

// A HAT type file's `capabilities` key is not read: the record's capabilities stay unset.
Result<v1::HatType> parse_hat_type(std::string_view bytes, yaml::RepetitionAllowance& run,
                                   std::string_view file) {
    KELDRA_TRY(const DefinitionDocument doc, DefinitionDocument::read(bytes, file, run));
    using R = v1::HatType;
    R record;
    // The first listed key whose value is not a string rejects the whole file; an absent key
    // leaves its field unset.
    KELDRA_TRY_VOID(fill_texts<R>(doc, record,
                                  {{"id", &R::mutable_id},
                                   {"manufacturer", &R::mutable_manufacturer},
                                   {"model", &R::mutable_model},
                                   {"partNumber", &R::mutable_part_number},
                                   {"url", &R::mutable_url}}));
    return record;
}

}  // namespace keldra::definitions
