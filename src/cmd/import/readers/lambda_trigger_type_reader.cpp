#include "cmd/import/readers/definition_document.hpp"
#include "cmd/import/readers/definition_readers.hpp"
#include "cmd/import/readers/white_space.hpp"

namespace keldra::definitions {

Result<v1::LambdaTriggerType> parse_lambda_trigger_type(std::string_view bytes,
                                                        yaml::RepetitionAllowance& run,
                                                        std::string_view file) {
    KELDRA_TRY(const DefinitionDocument doc, DefinitionDocument::read(bytes, file, run));
    using R = v1::LambdaTriggerType;
    R record;
    KELDRA_TRY_VOID(fill_texts<R>(doc, record,
                                  {{"id", &R::mutable_id},
                                   {"name", &R::mutable_name},
                                   {"description", &R::mutable_description}}));
    // Only this kind's description drops its trailing white space (a block scalar's final
    // line break, for one).
    trim_trailing_white_space(*record.mutable_description());
    return record;
}

}  // namespace keldra::definitions
