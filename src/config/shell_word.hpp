#pragma once
// Text written as one word of a POSIX shell command line, for commands the user is told to run.
#include <string>
#include <string_view>

namespace keldra::config {

// `text` as one shell word that the shell reads back as exactly `text`: bare when it is made only
// of characters no shell gives a meaning (letters, digits and / . _ - + , : @ % =), otherwise in
// single quotes, each single quote inside written '\''. The empty text is ''.
std::string shell_word(std::string_view text);

}  // namespace keldra::config
