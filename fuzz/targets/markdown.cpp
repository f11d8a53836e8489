// Long descriptions of services are arbitrary Markdown files from the import tree.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "markdown/markdown.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)keldra::markdown::to_html(text);
    return 0;
}
