/*
 * Wraps a libyaml parser over one UTF-8 text and turns its failures into errors that carry a
 * place. The constructor readies the parser. Each next() frees the event held in `out` and parses
 * the following one into it. After a failed parse, parser_error() reads the parser's error fields.
 * If the parser could not be set up, every next() reports out of memory.
 */
#include "yaml/event_stream.hpp"

#include <string>

#include "yaml/text_position.hpp"

namespace keldra::yaml {
namespace {

std::string mark_text(const yaml_mark_t& mark) {
    return "line " + std::to_string(mark.line + 1) + " column " + std::to_string(mark.column + 1);
}

bool same_mark(const yaml_mark_t& a, const yaml_mark_t& b) {
    return a.line == b.line && a.column == b.column;
}

// Worded as every other allocation failure of the program, not as a fault of the text.
AnyError out_of_memory() {
    return AnyError::message("out of memory");
}

}  // namespace

EventStream::EventStream(std::string_view utf8) : text_(utf8) {
    ready_ = yaml_parser_initialize(&parser_) != 0;
    if (ready_) {
        yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(utf8.data()),
                                     utf8.size());
    }
}

EventStream::~EventStream() {
    if (ready_) yaml_parser_delete(&parser_);
}

Result<Unit> EventStream::next(Event& out) {
    if (!ready_) return err(out_of_memory());
    // The event held before is released first, so one Event serves the whole stream.
    yaml_event_delete(&out.event_);
    if (yaml_parser_parse(&parser_, &out.event_) == 0) return err(parser_error());
    return ok();
}

AnyError EventStream::parser_error() const {
    const yaml_parser_t& p = parser_;
    // Without a problem text, libyaml describes nothing about the text, so the failure is worded
    // as an allocation failure.
    if (p.error == YAML_MEMORY_ERROR || p.problem == nullptr) return out_of_memory();
    std::string message = p.problem;
    if (p.error == YAML_READER_ERROR) {
        // Undecodable bytes: libyaml knows only the byte offset.
        const TextPosition pos = position_at(text_, p.problem_offset);
        return YamlError{std::move(message), pos.line, pos.column};
    }
    if (p.context != nullptr) {
        message += std::string(", ") + p.context;
        if (!same_mark(p.context_mark, p.problem_mark))
            message += " at " + mark_text(p.context_mark);
    }
    // libyaml counts lines and columns from 0.
    return YamlError{std::move(message), p.problem_mark.line + 1, p.problem_mark.column + 1};
}

}  // namespace keldra::yaml
