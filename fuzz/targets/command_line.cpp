// The command line is outside input: any vector of words, the program path included. The input's
// NUL bytes separate the words, as no argument can hold one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.hpp"
#include "cmd/command_line.hpp"

namespace {

keldra::Args split_words(const uint8_t* data, size_t size) {
    keldra::Args words(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.emplace_back();
        } else {
            words.back() += static_cast<char>(data[i]);
        }
    }
    return words;
}

bool same_exit(const keldra::ParseExit& a, const keldra::ParseExit& b) {
    return a.stream == b.stream && a.text == b.text && a.status == b.status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const keldra::Args args = split_words(data, size);
    const auto first = keldra::parse_command_line(args);
    // Parsing is a pure function of the words: a second parse must give the same result.
    const auto second = keldra::parse_command_line(args);
    FUZZ_CHECK(first.ok() == second.ok());
    if (first.ok()) {
        FUZZ_CHECK(*first == *second);
        return 0;
    }
    const keldra::ParseExit& exit = first.error();
    FUZZ_CHECK(same_exit(exit, second.error()));
    FUZZ_CHECK(!exit.text.empty() && exit.text.back() == '\n');
    // Help and version go to standard output with status 0; everything else is an error.
    FUZZ_CHECK(exit.status == 0 || exit.status == 1);
    FUZZ_CHECK((exit.status == 0) == (exit.stream == keldra::ParseExit::Stream::Stdout));
    return 0;
}
