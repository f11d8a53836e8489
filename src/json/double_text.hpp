#pragma once
// Text forms of doubles: the form our JSON documents print, and the plain decimal form that
// error messages use to describe a number.
#include <string>

namespace keldra::json {

// Appends the document form: the shortest round-trip digits, "19.0" for whole numbers up to
// sixteen digits, "0.0001..." down to four leading zeros, exponent form ("1e16", "9.99e-7")
// beyond; NaN and the infinities as null.
void append_double(std::string& out, double value);
std::string double_text(double value);

// The plain decimal form, never with an exponent, always with a decimal point
// (1e20 -> "100000000000000000000.0", -0.0 -> "-0.0"); for finite values only.
std::string plain_double_text(double value);

}  // namespace keldra::json
