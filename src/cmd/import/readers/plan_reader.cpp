#include "cmd/import/readers/definition_document.hpp"
#include "cmd/import/readers/definition_readers.hpp"

namespace keldra::definitions {

Result<v1::Plan> parse_plan(std::string_view bytes, const v1::Service& owner,
                            yaml::RepetitionAllowance& run, std::string_view file) {
    KELDRA_TRY(const DefinitionDocument doc, DefinitionDocument::read(bytes, file, run));
    using R = v1::Plan;
    R record;
    KELDRA_TRY_VOID(fill_texts<R>(doc, record,
                                  {{"id", &R::mutable_id},
                                   {"name", &R::mutable_name},
                                   {"displayName", &R::mutable_display_name},
                                   {"description", &R::mutable_description}}));
    KELDRA_TRY_VOID(
        fill_booleans<R>(doc, record, {{"free", &R::set_free}, {"visible", &R::set_visible}}));
    // The file's own `service` must be a string but is not used: a plan belongs to the service
    // whose folder holds it.
    KELDRA_TRY_VOID(doc.text("service"));
    record.set_service(owner.id());
    return record;
}

}  // namespace keldra::definitions
