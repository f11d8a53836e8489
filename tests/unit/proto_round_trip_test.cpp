// Every record of keldra.user.v1, filled in every field, reads back as written; the wire check
// accepts everything we write.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "keldra/user/v1/user.pb.h"
#include "proto/codec.hpp"
#include "proto/wire_check.hpp"

namespace keldra::proto {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// Either non-default values everywhere, or the defaults, which optional fields must still carry.
enum class Values { Set, Defaults };

void fill(Message& record, Values values, int depth);

void set_one(Message& record, const FieldDescriptor& field, Values values, int depth) {
    const Reflection& r = *record.GetReflection();
    const bool set = values == Values::Set;
    const bool repeated = field.is_repeated();
    switch (field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_STRING: {
            const std::string text = !set ? ""
                                     : field.type() == FieldDescriptor::TYPE_BYTES
                                         ? std::string("\xff\0b", 3)
                                         : "d\xc3\xa9j\xc3\xa0";
            repeated ? r.AddString(&record, &field, text) : r.SetString(&record, &field, text);
            break;
        }
        case FieldDescriptor::CPPTYPE_BOOL:
            repeated ? r.AddBool(&record, &field, set) : r.SetBool(&record, &field, set);
            break;
        case FieldDescriptor::CPPTYPE_INT32:
            repeated ? r.AddInt32(&record, &field, set ? -7 : 0)
                     : r.SetInt32(&record, &field, set ? -7 : 0);
            break;
        case FieldDescriptor::CPPTYPE_UINT32:
            repeated ? r.AddUInt32(&record, &field, set ? 0xffffffffu : 0)
                     : r.SetUInt32(&record, &field, set ? 0xffffffffu : 0);
            break;
        case FieldDescriptor::CPPTYPE_INT64:
            repeated ? r.AddInt64(&record, &field, set ? -(1ll << 40) : 0)
                     : r.SetInt64(&record, &field, set ? -(1ll << 40) : 0);
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            repeated ? r.AddFloat(&record, &field, set ? 1.5f : 0)
                     : r.SetFloat(&record, &field, set ? 1.5f : 0);
            break;
        case FieldDescriptor::CPPTYPE_ENUM: {
            const int value =
                set ? field.enum_type()->value(field.enum_type()->value_count() - 1)->number() : 0;
            repeated ? r.AddEnumValue(&record, &field, value)
                     : r.SetEnumValue(&record, &field, value);
            break;
        }
        case FieldDescriptor::CPPTYPE_MESSAGE: {
            Message* inner =
                repeated ? r.AddMessage(&record, &field) : r.MutableMessage(&record, &field);
            if (depth < 3) fill(*inner, values, depth + 1);
            break;
        }
        default:
            FAIL() << "no filler for " << field.full_name();
    }
}

void fill(Message& record, Values values, int depth) {
    const Descriptor& d = *record.GetDescriptor();
    for (int i = 0; i < d.field_count(); ++i) {
        const FieldDescriptor& field = *d.field(i);
        const int times = field.is_repeated() && !field.is_map() ? 2 : 1;
        for (int k = 0; k < times; ++k) set_one(record, field, values, depth);
    }
}

std::vector<const Descriptor*> all_records() {
    const auto& file = *keldra::user::v1::ImportRequest::descriptor()->file();
    std::vector<const Descriptor*> records;
    for (int i = 0; i < file.message_type_count(); ++i) records.push_back(file.message_type(i));
    return records;
}

class RoundTrip : public ::testing::TestWithParam<std::tuple<const Descriptor*, Values>> {};

TEST_P(RoundTrip, ReadsBackAsWritten) {
    const auto [descriptor, values] = GetParam();
    const Message* prototype =
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor);
    std::unique_ptr<Message> written(prototype->New());
    fill(*written, values, 0);
    auto encoded = encode(*written);
    ASSERT_TRUE(encoded.ok()) << encoded.error().message;
    const std::string& bytes = *encoded;

    EXPECT_EQ(check_wire(*descriptor, bytes), std::nullopt);
    std::unique_ptr<Message> read(prototype->New());
    ASSERT_TRUE(decode_into(*read, bytes).ok());
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*written, *read))
        << written->DebugString() << "\nread back as\n"
        << read->DebugString();
}

INSTANTIATE_TEST_SUITE_P(EveryRecord, RoundTrip,
                         ::testing::Combine(::testing::ValuesIn(all_records()),
                                            ::testing::Values(Values::Set, Values::Defaults)),
                         [](const auto& info) {
                             return std::get<0>(info.param)->name() +
                                    (std::get<1>(info.param) == Values::Set ? "_Set" : "_Defaults");
                         });

// With every value different from its default, nothing is left out of a map entry, and our
// writer's bytes are libprotobuf's.
class SameAsLibprotobuf : public ::testing::TestWithParam<const Descriptor*> {};

TEST_P(SameAsLibprotobuf, WhenNoValueIsDefault) {
    const Message* prototype =
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(GetParam());
    std::unique_ptr<Message> record(prototype->New());
    fill(*record, Values::Set, 0);
    auto encoded = encode(*record);
    ASSERT_TRUE(encoded.ok()) << encoded.error().message;
    EXPECT_EQ(*encoded, record->SerializeAsString()) << record->DebugString();
}

INSTANTIATE_TEST_SUITE_P(EveryRecord, SameAsLibprotobuf, ::testing::ValuesIn(all_records()),
                         [](const auto& info) { return info.param->name(); });

}  // namespace
}  // namespace keldra::proto
