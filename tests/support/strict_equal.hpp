#pragma once
// JSON values equal in type as well as in value: nlohmann's == counts the integer 5 and the
// double 5.0 as equal, which would hide a printer that drops a number's kind.
#include <cmath>

#include <nlohmann/json.hpp>

namespace keldra::test_support {

inline bool strictly_equal(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key() || !strictly_equal(ia.value(), ib.value())) return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!strictly_equal(a[i], b[i])) return false;
        }
        return true;
    }
    if (a.is_number_float()) {
        // The sign of zero is part of the value the printer must keep.
        const double x = a.get<double>(), y = b.get<double>();
        return x == y && std::signbit(x) == std::signbit(y);
    }
    return a == b;
}

}  // namespace keldra::test_support
