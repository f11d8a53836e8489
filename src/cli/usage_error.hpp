#pragma once
// Usage-error messages. Every one reads "error: " + the message, a blank line, the usage
// section and the pointer to --help, and ends with a line break.
#include <optional>
#include <string>
#include <string_view>

#include "cli/grammar.hpp"

namespace keldra::cli {

// The full error text for `message` at a level whose usage line is `usage`.
std::string usage_error(std::string_view message, std::string_view usage);

// The texts after "error: ". Words are shown as text (invalid UTF-8 replaced).
std::string found_unexpected(std::string_view word, std::string_view hint);
// "\n\tDid you mean --<long>?"
std::string did_you_mean_option_hint(std::string_view long_name);
// "\n\tDid you mean to put '--<long>' after the subcommand '<sub>'?"
std::string put_after_subcommand_hint(std::string_view long_name, std::string_view subcommand);
std::string requires_value(const Option& option);
std::string provided_more_than_once(std::string_view shown);
std::string unexpected_value(std::string_view value, std::string_view flag);
std::string missing_required(std::string_view placeholders);
std::string invalid_utf8();
// The hinted form of an unknown subcommand word; `path` is the level's invocation path.
std::string subcommand_not_recognized(std::string_view word, std::string_view candidate,
                                      std::string_view path);
// `help` naming a subcommand the level lacks; the whole text, with its own usage section.
std::string help_subcommand_unknown(std::string_view word, std::string_view path);

// "--api-key <api-key>" as the messages show an option.
std::string shown_option(const Option& option);

}  // namespace keldra::cli
