#pragma once
// Whole-file reads of the import; failures are the operating system's error numbers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "error/any_error.hpp"

namespace keldra::importer {

// The file's bytes. A directory fails with EISDIR, as reading it would; a FIFO, socket or device
// fails with an error naming the file, without waiting on it; a file of more than `limit` bytes
// fails with an error naming the file and the limit, before its bytes are read.
Result<std::string> read_file_bytes(const std::string& path, std::size_t limit = SIZE_MAX);

// The file's bytes, which must be UTF-8 text; other bytes fail with EILSEQ.
Result<std::string> read_file_text(const std::string& path, std::size_t limit = SIZE_MAX);

// Whether the path has a status, links followed.
bool path_exists(const std::string& path);

}  // namespace keldra::importer
