// The `oem_json` text of a chassis or system comes from the service and is read as one JSON
// object, then printed in the documents. Whatever the reader accepts, the printer's text must
// read back to the same value, and printing that again must give the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.hpp"
#include "json/json_printer.hpp"
#include "json/json_reader.hpp"
#include "support/json_messages.hpp"
#include "support/strict_equal.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = keldra::json::read_json_object(text);
    if (!read.ok()) {
        FUZZ_CHECK(keldra::test_support::is_json_message(read.error().message));
        FUZZ_CHECK(read.error().line >= 1);
        return 0;
    }
    FUZZ_CHECK((*read)->is_object());
    const std::string printed = keldra::json::to_pretty_text(**read);
    const auto again = keldra::json::read_json_object(printed);
    if (!again.ok()) {
        std::fprintf(stderr, "printed text does not read back: %s\n", printed.c_str());
        FUZZ_CHECK(false);
    }
    FUZZ_CHECK(keldra::test_support::strictly_equal(**read, **again));
    FUZZ_CHECK(keldra::json::to_pretty_text(**again) == printed);
    return 0;
}
