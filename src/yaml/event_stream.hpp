#pragma once
// libyaml's event parser behind RAII: the events keep each scalar's style, tag and anchor,
// which the core schema needs and a node-level library would lose.
#include <string_view>

#include <yaml.h>

#include "error/any_error.hpp"

namespace keldra::yaml {

// One parsed event; released when replaced or destroyed.
class Event {
  public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { yaml_event_delete(&event_); }

    const yaml_event_t& operator*() const { return event_; }
    const yaml_event_t* operator->() const { return &event_; }
    yaml_event_type_t type() const { return event_.type; }

  private:
    friend class EventStream;
    yaml_event_t event_{};
};

// The events of the text, in order. libyaml also takes UTF-16 with a byte-order mark, but the
// places it gives for undecodable bytes are counted as in UTF-8.
class EventStream {
  public:
    explicit EventStream(std::string_view utf8);
    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;
    ~EventStream();

    // Replaces `out` with the next event, or gives the parser's error with its place (a
    // YamlError), or "out of memory" when libyaml could not allocate.
    Result<Unit> next(Event& out);

  private:
    AnyError parser_error() const;

    std::string_view text_;
    yaml_parser_t parser_{};
    bool ready_ = false;
};

}  // namespace keldra::yaml
