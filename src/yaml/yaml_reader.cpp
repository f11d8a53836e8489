#include "yaml/yaml_reader.hpp"

#include <new>
#include <stdexcept>
#include <string>

#include "yaml/document_builder.hpp"
#include "yaml/event_stream.hpp"
#include "yaml/input_encoding.hpp"

namespace keldra::yaml {
namespace {

YamlError without_place(const char* message) {
    return YamlError{message, {}, {}};
}

// Only blanks and comments. Checked here because the parser refuses a tab at the start of a
// line even where it is mere white space.
bool holds_no_content(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    bool in_comment = false;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            in_comment = false;
        } else if (c == '#') {
            in_comment = true;
        } else if (!in_comment && c != ' ' && c != '\t') {
            return false;
        }
    }
    return true;
}

Result<json::ReleasedJson> read_whole_document(std::string_view bytes, RepetitionAllowance& run,
                                               const DocumentForm& form) {
    std::string converted;
    KELDRA_TRY(const std::string_view text, as_utf8(bytes, converted));
    if (holds_no_content(text)) return err(without_place("EOF while parsing a value"));
    EventStream events(text);
    Event event;
    KELDRA_TRY_VOID(events.next(event));  // stream start
    KELDRA_TRY_VOID(events.next(event));
    if (event.type() != YAML_DOCUMENT_START_EVENT) {
        return err(without_place("EOF while parsing a value"));
    }
    run.grant_for_text(text.size());
    DocumentBuilder builder(run, form);
    for (;;) {
        KELDRA_TRY_VOID(events.next(event));
        if (event.type() == YAML_DOCUMENT_END_EVENT || event.type() == YAML_STREAM_END_EVENT ||
            event.type() == YAML_NO_EVENT) {
            break;
        }
        KELDRA_TRY_VOID(builder.add(*event));
    }
    if (!builder.complete()) return err(without_place("EOF while parsing a value"));
    KELDRA_TRY_VOID(events.next(event));
    if (event.type() == YAML_DOCUMENT_START_EVENT) {
        return err(without_place(
            "deserializing from YAML containing more than one document is not supported"));
    }
    return builder.take();
}

}  // namespace

// A document too large for memory is an error like any other. Whatever was built is freed
// without allocating on the way out (see DocumentBuilder).
Result<json::ReleasedJson> read_document(std::string_view bytes, RepetitionAllowance& run,
                                         const DocumentForm& form) {
    try {
        return read_whole_document(bytes, run, form);
    } catch (const std::bad_alloc&) {
        return err(AnyError::message("out of memory"));
    } catch (const std::length_error&) {  // longer than a string or vector can ever be
        return err(AnyError::message("out of memory"));
    }
}

Result<json::ReleasedJson> read_document(std::string_view bytes) {
    RepetitionAllowance run;
    return read_document(bytes, run);
}

}  // namespace keldra::yaml
