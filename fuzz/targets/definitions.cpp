// The six definition-file readers of the import, on arbitrary file contents. The first byte
// picks the reader, the rest is the file. A reader yields its record or a YamlError, and an
// accepted record must encode; the lambda trigger type's description keeps no trailing
// white space, and a plan always belongs to the service that owns its folder.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.hpp"
#include "cmd/import/readers/definition_readers.hpp"

namespace {

namespace defs = keldra::definitions;
namespace v1 = keldra::user::v1;

// Endings that count as white space (Unicode White_Space), as UTF-8.
bool ends_in_white_space(std::string_view text) {
    static constexpr std::array<std::string_view, 25> endings = {
        " ",
        "\t",
        "\n",
        "\v",
        "\f",
        "\r",
        "\xc2\x85",
        "\xc2\xa0",
        "\xe1\x9a\x80",
        "\xe2\x80\x80",
        "\xe2\x80\x81",
        "\xe2\x80\x82",
        "\xe2\x80\x83",
        "\xe2\x80\x84",
        "\xe2\x80\x85",
        "\xe2\x80\x86",
        "\xe2\x80\x87",
        "\xe2\x80\x88",
        "\xe2\x80\x89",
        "\xe2\x80\x8a",
        "\xe2\x80\xa8",
        "\xe2\x80\xa9",
        "\xe2\x80\xaf",
        "\xe2\x81\x9f",
        "\xe3\x80\x80",
    };
    for (auto ending : endings) {
        if (text.ends_with(ending)) return true;
    }
    return false;
}

template <class Record>
void check(const keldra::Result<Record>& read) {
    if (!read.ok()) {
        FUZZ_CHECK(read.error().template get<keldra::YamlError>() != nullptr);
        return;
    }
    std::string wire;
    FUZZ_CHECK(read->SerializeToString(&wire));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    keldra::yaml::RepetitionAllowance run;
    switch (data[0] % 6) {
        case 0:
            check(defs::parse_chassis_type(file, run, "c.yaml"));
            break;
        case 1:
            check(defs::parse_device_type(file, run, "d.yaml"));
            break;
        case 2:
            check(defs::parse_hat_type(file, run, "h.yaml"));
            break;
        case 3: {
            const auto read = defs::parse_lambda_trigger_type(file, run, "l.yaml");
            check(read);
            if (read.ok()) FUZZ_CHECK(!ends_in_white_space(read->description()));
            break;
        }
        case 4:
            check(defs::parse_service(file, run, "s.yaml"));
            break;
        case 5: {
            v1::Service owner;
            owner.set_id("svc-1");
            const auto read = defs::parse_plan(file, owner, run, "p.yaml");
            check(read);
            if (read.ok()) FUZZ_CHECK(read->service() == "svc-1");
            break;
        }
    }
    return 0;
}
