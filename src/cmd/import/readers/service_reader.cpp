/*
 * Turns the bytes of one service definition file into a v1::Service record. The document is read
 * once, then its text fields, its compatible image list and its visible flag are copied into the
 * record by key. A failure while reading the document, or in the text or boolean helpers, ends the
 * parse with that error; filling the image list never fails.
 */
#include "cmd/import/readers/definition_document.hpp"
#include "cmd/import/readers/definition_readers.hpp"

namespace keldra::definitions {
namespace {

// Never rejects: only the string elements of a sequence are kept, in order; any other value
// leaves the list empty.
void fill_compatible_images(const DefinitionDocument& doc, v1::Service& record) {
    const nlohmann::json* images = doc.find("compatibleImages");
    if (images == nullptr || !images->is_array()) return;
    for (const nlohmann::json& image : *images) {
        if (image.is_string()) record.add_compatible_images(image.get<std::string>());
    }
}

}  // namespace

Result<v1::Service> parse_service(std::string_view bytes, yaml::RepetitionAllowance& run,
                                  std::string_view file) {
    // `run` is passed by reference, so whatever this read uses of the repetition allowance is also
    // seen by later reads in the same import.
    KELDRA_TRY(const DefinitionDocument doc, DefinitionDocument::read(bytes, file, run));
    using R = v1::Service;
    R record;
    // Each pair binds a document key to the mutable string accessor of the field it fills.
    KELDRA_TRY_VOID(fill_texts<R>(doc, record,
                                  {{"id", &R::mutable_id},
                                   {"name", &R::mutable_name},
                                   {"displayName", &R::mutable_display_name},
                                   {"description", &R::mutable_description},
                                   {"longDescription", &R::mutable_long_description},
                                   {"imageUrl", &R::mutable_image_url}}));
    fill_compatible_images(doc, record);
    KELDRA_TRY_VOID(fill_booleans<R>(doc, record, {{"visible", &R::set_visible}}));
    return record;
}

}  // namespace keldra::definitions
