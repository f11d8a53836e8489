#pragma once
// Reads exactly one YAML 1.2 document (JSON included) into a JSON value.
#include <string_view>

#include "error/any_error.hpp"
#include "json/json_release.hpp"
#include "yaml/document_builder.hpp"
#include "yaml/repetition_allowance.hpp"

namespace keldra::yaml {

// Errors are YamlError values (message, and line/column where known), or "out of memory". The
// document's aliases spend `run`'s allowance, which its text first grows by its share.
Result<json::ReleasedJson> read_document(std::string_view bytes, RepetitionAllowance& run,
                                         const DocumentForm& form = core_form());

// A document that is a run of its own.
Result<json::ReleasedJson> read_document(std::string_view bytes);

}  // namespace keldra::yaml
