#pragma once
#include <string>

namespace keldra {

// Help, version, a usage error or a missing subcommand: what to write, where, and the exit status.
// The parser never writes itself; main does, so a second parse writes nothing.
struct ParseExit {
    enum class Stream { Stdout, Stderr };
    Stream stream = Stream::Stderr;
    std::string text;  // complete, including the final "\n"
    int status = 1;
    bool operator==(const ParseExit&) const = default;
};

}  // namespace keldra
