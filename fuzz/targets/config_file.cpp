// The configuration file is outside input: whatever a user or another program left in
// ~/.keldra/config. Its bytes are read as a Config or count as empty; a Config read, written
// out again by the program's own writer, must read back unchanged. The second half of the input
// is also tried as a key and URL text, so the writer sees texts the reader rarely yields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.hpp"
#include "config/config_reader.hpp"
#include "config/yaml_scalar_writer.hpp"
#include "text/utf8_text.hpp"

namespace {

void written_reads_back(const keldra::config::Config& config) {
    const auto yaml = keldra::config::config_yaml(config);
    FUZZ_CHECK(yaml.ok());
    // The file ends with one more line feed than the YAML text.
    const auto again = keldra::config::read_config(*yaml + "\n");
    if (!again.ok() || !*again || !(**again == config)) {
        std::fprintf(stderr, "written:\n%s\n", yaml->c_str());
        FUZZ_CHECK(false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto config = keldra::config::read_config(bytes);
    if (config.ok() && *config) written_reads_back(**config);

    const std::string_view key = bytes.substr(0, size / 2), url = bytes.substr(size / 2);
    if (keldra::is_valid_utf8(key) && keldra::is_valid_utf8(url)) {
        written_reads_back({std::string(key), std::string(url)});
        written_reads_back({std::string(key), std::nullopt});
    }
    return 0;
}
