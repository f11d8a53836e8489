#pragma once
// Writes JSON text in our pretty layout straight into a string: two-space indent, one member
// or element per line, "{}" and "[]" for empty containers, no newline after the last
// bracket. Used to render whole documents and to stream large collections without
// building them in memory first.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace keldra::json {

// Appends `text` as a JSON string: quote, backslash and the control characters escaped
// (\b \t \n \f \r, others as \u00xx); every other byte, non-ASCII included, unchanged.
void append_quoted(std::string& out, std::string_view text);

class PrettyWriter {
  public:
    explicit PrettyWriter(std::string& out) : out_(out) {}

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }

    // An object member's key; its value follows with one of the calls below.
    void key(std::string_view name);

    void null();
    void boolean(bool value);
    void number(std::uint64_t value);
    void number(std::int64_t value);
    void number(double value);
    void string(std::string_view value);

  private:
    void open(char bracket);
    void close(char bracket);
    // Starts a value: a new line when it is an array element; nothing after a key.
    void before_value();
    void new_line(std::size_t depth);

    std::string& out_;
    // Per open container: whether it has written a member yet.
    std::vector<bool> filled_;
    bool after_key_ = false;
};

}  // namespace keldra::json
