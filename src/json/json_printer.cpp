/*
 * Renders a parsed nlohmann::json value through a PrettyWriter: write_value switches on the
 * value's type and turns each case into the matching writer call, recursing into object members
 * and array elements. The writer's own state places commas, newlines and indentation.
 * append_pretty writes one value into the caller's string, and to_pretty_text does the same into a
 * fresh one.
 */
#include "json/json_printer.hpp"

#include "json/pretty_writer.hpp"

namespace keldra::json {

void write_value(PrettyWriter& writer, const nlohmann::json& value) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
        case Type::object:
            writer.begin_object();
            // nlohmann keeps object members in a std::map, so they iterate in key order.
            for (const auto& [key, member] : value.items()) {
                writer.key(key);
                write_value(writer, member);
            }
            writer.end_object();
            return;
        case Type::array:
            writer.begin_array();
            for (const auto& element : value) write_value(writer, element);
            writer.end_array();
            return;
        case Type::string:
            writer.string(value.get_ref<const std::string&>());
            return;
        case Type::boolean:
            writer.boolean(value.get<bool>());
            return;
        // Unsigned and signed integers keep separate overloads, so values above the i64 range or
        // below zero print exactly rather than through a double.
        case Type::number_unsigned:
            writer.number(value.get<std::uint64_t>());
            return;
        case Type::number_integer:
            writer.number(value.get<std::int64_t>());
            return;
        case Type::number_float:
            writer.number(value.get<double>());
            return;
        case Type::null:
        // Binary and discarded values have no JSON text of their own and are printed as null.
        case Type::binary:
        case Type::discarded:
            writer.null();
            return;
    }
}

void append_pretty(std::string& out, const nlohmann::json& value) {
    PrettyWriter writer(out);
    write_value(writer, value);
}

std::string to_pretty_text(const nlohmann::json& value) {
    std::string out;
    append_pretty(out, value);
    return out;
}

}  // namespace keldra::json
