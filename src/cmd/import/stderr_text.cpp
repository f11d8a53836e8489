#include "cmd/import/stderr_text.hpp"

#include <cstdio>

namespace keldra::importer {

// A failed write (a closed pipe) is not worth ending the import for: the upload matters more.
void write_stderr(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace keldra::importer
