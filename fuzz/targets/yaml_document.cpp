// Definition files (and the configuration file) go through the YAML reader into the JSON
// value. Any bytes must end in a value or a YamlError, within the nesting and alias limits; a
// value's texts must be valid UTF-8 (nlohmann's strict dump checks that).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.hpp"
#include "yaml/yaml_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto document = keldra::yaml::read_document(bytes);
    if (!document.ok()) {
        const auto* yaml_error = document.error().get<keldra::YamlError>();
        FUZZ_CHECK(yaml_error != nullptr && !yaml_error->message.empty());
        return 0;
    }
    try {
        (void)(*document)->dump();
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "value does not dump: %s\n", e.what());
        FUZZ_CHECK(false);
    }
    return 0;
}
