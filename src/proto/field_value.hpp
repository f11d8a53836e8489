#pragma once
// One value of a record's field, single or an element of a repeated one, read through
// reflection in the form the writer needs.
#include <cstdint>
#include <string>

namespace google::protobuf {
class FieldDescriptor;
class Message;
class Reflection;
}  // namespace google::protobuf

namespace keldra::proto {

class FieldValue {
  public:
    static constexpr int kSingular = -1;

    // `index` is the element of a repeated field, or kSingular.
    FieldValue(const google::protobuf::Message& record,
               const google::protobuf::FieldDescriptor& field, int index);

    const google::protobuf::FieldDescriptor& field() const { return field_; }

    const std::string& text(std::string& scratch) const;
    const google::protobuf::Message& record() const;
    float float32() const;
    double float64() const;
    // Every integer-like type (bool and enumerations included) as the bits the wire carries:
    // signed 32-bit values sign-extended to 64 bits, the zigzag types zigzag-encoded.
    std::uint64_t integer_bits() const;
    // Equal to its type's default: empty text, false, 0 (a float -0 included). A record never is.
    bool is_default() const;

  private:
    const google::protobuf::Message& record_;
    const google::protobuf::FieldDescriptor& field_;
    const google::protobuf::Reflection& reflection_;
    int index_;
};

}  // namespace keldra::proto
