// Each typed call uses its own method, sends the encoded request, and turns the reply into the
// response record or a status.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "apiclient/user_calls.hpp"
#include "proto_hex.hpp"

namespace keldra::proto {
namespace {

using namespace keldra::user::v1;
using testing::from_hex;

// Stands in for the service connection: records what was sent, answers with `reply`.
struct RecordingClient {
    // The default reply is a successful call with an empty body. An empty body decodes to a
    // default response, so each call in SendsEncodedRequestOnItsMethod ends with no status.
    apiclient::CallResult reply = std::string();
    // One entry is pushed per call, in call order. Comparing the vector to a single name checks
    // that exactly one call was made, on that method.
    std::vector<std::string> methods;
    // Only the body of the most recent call is kept. Each case makes one call, so it is the
    // request under test.
    std::string last_body;

    // The body is moved in. The stored reply is returned by value, so every call gets the same
    // answer, and a test can set `reply` before calling.
    apiclient::CallResult call(std::string_view method, std::string body) {
        methods.emplace_back(method);
        last_body = std::move(body);
        return reply;
    }
};
// Checks at compile time that RecordingClient satisfies UnaryCaller, so a change to the expected
// call signature breaks the build instead of a test.
static_assert(UnaryCaller<RecordingClient>);

struct CallCase {
    // The name the typed call must use on the wire. It is also the test-name suffix given by the
    // generator at the instantiation.
    std::string method;
    // Makes the call with a request whose encoding is `expected_body`; the status it ended with.
    std::function<std::optional<grpc::Status>(RecordingClient&)> call;
    // Space-separated lowercase hex, in the form testing::to_hex produces. A request whose
    // encoding has no bytes, such as a default NoopRequest, uses "".
    std::string expected_body;
};

template <class Response>
std::optional<grpc::Status> status_of(const Result<Response, grpc::Status>& result) {
    // Success maps to nullopt and failure to the error status. This lets one std::function type
    // cover calls whose Result holds different response types.
    if (result.ok()) return std::nullopt;
    return result.error();
}

// gtest prints the parameter through this when a case fails. Only the method name is shown.
void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.method;
}

RedfishQuery match_query() {
    // A query with a single string_eq entry "a" to "b", set on the RedfishFindChasses request.
    RedfishQuery query;
    (*query.mutable_string_eq())["a"] = "b";
    return query;
}

// One row per typed call in user_calls. Each lambda sets just enough fields that the expected body
// is short but not empty where the request has fields.
const CallCase kCalls[] = {
    {"Import",
     [](RecordingClient& c) {
         ImportRequest r;
         // Setting dry_run gives the Import request a non-empty encoding, so the test can tell a
         // sent body from an empty one.
         r.set_dry_run(true);
         return status_of(import(c, r));
     },
     "08 01"},
    {"Noop", [](RecordingClient& c) { return status_of(noop(c, NoopRequest{})); }, ""},
    {"RedfishFindChasses",
     [](RecordingClient& c) {
         RedfishFindChassesRequest r;
         *r.mutable_query() = match_query();
         return status_of(redfish_find_chasses(c, r));
     },
     "32 08 12 06 0a 01 61 12 01 62"},
    {"RedfishFindSystems",
     [](RecordingClient& c) {
         RedfishFindSystemsRequest r;
         r.set_id("s1");
         return status_of(redfish_find_systems(c, r));
     },
     "1a 02 73 31"},
    {"RedfishResetSystem",
     [](RecordingClient& c) {
         RedfishResetSystemRequest r;
         r.set_id("s1");
         r.set_reset_type(RT_Suspend);
         return status_of(redfish_reset_system(c, r));
     },
     "0a 02 73 31 10 0b"},
    {"RedfishSetChassisAssetTag",
     [](RecordingClient& c) {
         RedfishSetChassisAssetTagRequest r;
         r.set_id("c1");
         r.set_asset_tag("t");
         return status_of(redfish_set_chassis_asset_tag(c, r));
     },
     "0a 02 63 31 12 01 74"},
    {"RedfishSetSystemAssetTag",
     [](RecordingClient& c) {
         RedfishSetSystemAssetTagRequest r;
         r.set_id("s1");
         return status_of(redfish_set_system_asset_tag(c, r));
     },
     "0a 02 73 31"},
    {"RedfishSetSystemIndicatorLED",
     [](RecordingClient& c) {
         RedfishSetSystemIndicatorLEDRequest r;
         r.set_id("s1");
         r.set_indicator_led(ILED_Off);
         return status_of(redfish_set_system_indicator_led(c, r));
     },
     "0a 02 73 31 10 02"},
};

class UserCall : public ::testing::TestWithParam<CallCase> {};

TEST_P(UserCall, SendsEncodedRequestOnItsMethod) {
    RecordingClient client;
    // With the default empty successful reply, every call must decode the response and report no
    // status.
    EXPECT_EQ(GetParam().call(client), std::nullopt);
    EXPECT_EQ(client.methods, std::vector<std::string>{GetParam().method});
    EXPECT_EQ(testing::to_hex(client.last_body), GetParam().expected_body);
}

// "00" cannot be read as any response. The fault comes from the key before any field is matched,
// so the message has no field path and is the same for every call.
TEST_P(UserCall, ReplyThatDoesNotDecodeIsInternal) {
    RecordingClient client;
    client.reply = from_hex("00");
    const auto status = GetParam().call(client);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code, grpc::Code::Internal);
    EXPECT_EQ(status->message, "failed to decode Protobuf message: invalid tag value: 0");
}

TEST_P(UserCall, StatusOfTheCallIsHandedBackUnchanged) {
    RecordingClient client;
    auto status = grpc::Status::make(grpc::Code::Unauthenticated, "bad key");
    status.metadata = {{"x-trace", "1"}};
    // An error reply must come back with code, message and metadata as they were, not rewritten
    // into Internal.
    client.reply = err(status);
    const auto ended = GetParam().call(client);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->code, grpc::Code::Unauthenticated);
    EXPECT_EQ(ended->message, "bad key");
    EXPECT_EQ(ended->metadata, status.metadata);
}

INSTANTIATE_TEST_SUITE_P(EveryRpc, UserCall, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return info.param.method; });

// A decode fault inside a nested record lists the innermost field first, then the enclosing field,
// before the reason.
TEST(UserCalls, DecodeFaultCarriesPathAndCode) {
    RecordingClient client;
    client.reply = from_hex("0a 02 68 00");
    const auto result = redfish_find_chasses(client, RedfishFindChassesRequest{});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, grpc::Code::Internal);
    EXPECT_EQ(result.error().message,
              "failed to decode Protobuf message: Chassis.depth_mm: "
              "RedfishFindChassesResponse.chasses: invalid wire type: Varint (expected "
              "ThirtyTwoBit)");
}

TEST(UserCalls, ResponseRecordIsReturned) {
    RecordingClient client;
    client.reply = from_hex("08 01 12 03 0a 01 61");
    // On success the Result holds the decoded response, and its fields are reached through ->.
    const auto result = import(client, ImportRequest{});
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->dry_run());
    EXPECT_EQ(result->adds().chassis_type_ids(0), "a");
}

}  // namespace
}  // namespace keldra::proto
