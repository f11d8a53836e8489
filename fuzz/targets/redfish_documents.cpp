// A find reply, as the service sends it, all the way to the printed Redfish documents: decode
// the chassis and the systems response, build each member's document, print it. The printed
// document must read back as the same JSON value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/json_printer.hpp"
#include "json/json_reader.hpp"
#include "json/redfish_resources.hpp"
#include "keldra/user/v1/user.pb.h"
#include "proto/codec.hpp"
#include "support/check.hpp"
#include "support/json_messages.hpp"
#include "support/strict_equal.hpp"

namespace {

namespace v1 = keldra::user::v1;

void print_and_reread(const keldra::Result<nlohmann::json>& document) {
    if (!document.ok()) {
        // Only an `oem_json` that is not one JSON object stops a document.
        const auto* json_error = document.error().get<keldra::JsonError>();
        FUZZ_CHECK(json_error != nullptr);
        FUZZ_CHECK(keldra::fuzz::is_json_message(json_error->message));
        return;
    }
    const std::string printed = keldra::json::to_pretty_text(*document);
    const auto again = keldra::json::read_json_object(printed);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(keldra::fuzz::strictly_equal(*document, *again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto chasses = keldra::proto::decode<v1::RedfishFindChassesResponse>(bytes)) {
        for (const auto& chassis : chasses->chasses()) {
            print_and_reread(keldra::json::chassis_resource(chassis));
        }
    }
    if (auto systems = keldra::proto::decode<v1::RedfishFindSystemsResponse>(bytes)) {
        for (const auto& system : systems->computer_systems()) {
            print_and_reread(keldra::json::system_resource(system));
        }
    }
    return 0;
}
