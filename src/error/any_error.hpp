#pragma once
// The one error type handed between modules: exactly one concrete error with two renderings,
// a short display text for people and the diagnostic text the final report prints.
#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "error/result.hpp"
#include "error/status.hpp"
#include "error/transport_error.hpp"

namespace keldra {

// A plain message, e.g. "Could not locate home dir".
struct MessageError {
    std::string message;
};

// An operating-system error number.
struct OsError {
    int code = 0;
};

// A URL that is not a URI: `kind` names the fault (e.g. "Empty"), `description` says it
// in words (e.g. "empty string").
struct InvalidUriError {
    std::string kind;
    std::string description;
};

// A YAML reader or writer error, with the place in the input when known (1-based).
struct YamlError {
    std::string message;
    std::optional<std::size_t> line;
    std::optional<std::size_t> column;
};

// A JSON reader error; line from 1, column as the reader counted it.
struct JsonError {
    std::string message;
    std::size_t line = 0;
    std::size_t column = 0;
};

// A file-name pattern that does not compile.
struct PatternError {
    std::size_t pos = 0;
    std::string msg;
};

// A walk entry that does not lie below the walk's root.
struct PathPrefixError {};

// A command's own last word, e.g. "Invalid reset type\n": the whole line, newline included,
// which the final report writes as it stands instead of "Error: " and a diagnostic.
struct VerbatimError {
    std::string line;
};

class AnyError {
  public:
    using Value = std::variant<MessageError, OsError, grpc::Status, TransportError, InvalidUriError,
                               YamlError, JsonError, PatternError, PathPrefixError, VerbatimError>;

    AnyError(MessageError e) : value_(std::move(e)) {}
    AnyError(OsError e) : value_(e) {}
    AnyError(grpc::Status e) : value_(std::move(e)) {}
    AnyError(TransportError e) : value_(std::move(e)) {}
    AnyError(InvalidUriError e) : value_(std::move(e)) {}
    AnyError(YamlError e) : value_(std::move(e)) {}
    AnyError(JsonError e) : value_(std::move(e)) {}
    AnyError(PatternError e) : value_(std::move(e)) {}
    AnyError(PathPrefixError e) : value_(e) {}
    AnyError(VerbatimError e) : value_(std::move(e)) {}

    static AnyError message(std::string text) { return MessageError{std::move(text)}; }
    // The current errno as an error.
    static AnyError last_os_error();

    std::string display() const;
    std::string diagnostic() const;
    // What the program writes to standard error when this error ends it: "Error: ", the
    // diagnostic and a newline, or a VerbatimError's line as it stands.
    std::string final_report() const;

    const Value& value() const { return value_; }
    template <class T>
    const T* get() const {
        return std::get_if<T>(&value_);
    }

  private:
    Value value_;
};

// The category name of an error number, e.g. ENOENT -> "NotFound".
const char* os_error_kind(int code);

}  // namespace keldra
