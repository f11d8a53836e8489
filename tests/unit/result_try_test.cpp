/*
 * Checks that KELDRA_TRY and KELDRA_TRY_VOID return a failed Result's error from the enclosing
 * function at once, unchanged or through an optional converter, and otherwise let the function go
 * on. number gives 7 or error 3 and step gives success or error 4, so each successful path ends in
 * 8 or ok.
 */
#include "error/result.hpp"

#include <gtest/gtest.h>

#include <string>

namespace keldra {
namespace {

Result<int, int> number(bool good) {
    if (good) return 7;
    return err(3);
}

Result<Unit, int> step(bool good) {
    if (good) return ok();
    return err(4);
}

std::string in_words(int code) {
    return "error " + std::to_string(code);
}

struct Wrapped {
    int code;
    std::string where;
};

Result<int, int> passed_on(bool good) {
    // The macro declares n in this scope; on error 3 the function returns err(3) here and n + 1
    // never runs.
    KELDRA_TRY(const int n, number(good));
    return n + 1;
}

Result<int, std::string> converted_by_function(bool good) {
    KELDRA_TRY(const int n, number(good), in_words);
    return n + 1;
}

Result<int, Wrapped> converted_by_lambda(bool good) {
    // The lambda turns the int error into a Wrapped to match this function's error type.
    KELDRA_TRY(const int n, number(good), [](int code) { return Wrapped{code, "number"}; });
    return n + 1;
}

Result<Unit, int> void_passed_on(bool good) {
    KELDRA_TRY_VOID(step(good));
    return ok();
}

Result<Unit, std::string> void_converted(bool good) {
    KELDRA_TRY_VOID(step(good), in_words);
    return ok();
}

TEST(KeldraTry, HandsTheErrorUpAsItIsWithoutAConversion) {
    EXPECT_EQ(*passed_on(true), 8);
    EXPECT_EQ(passed_on(false).error(), 3);
    EXPECT_TRUE(void_passed_on(true).ok());
    EXPECT_EQ(void_passed_on(false).error(), 4);
}

TEST(KeldraTry, ConvertsOnlyTheError) {
    EXPECT_EQ(*converted_by_function(true), 8);
    EXPECT_EQ(converted_by_function(false).error(), "error 3");
    EXPECT_EQ(*converted_by_lambda(true), 8);
    EXPECT_EQ(converted_by_lambda(false).error().code, 3);
    EXPECT_EQ(converted_by_lambda(false).error().where, "number");
    EXPECT_TRUE(void_converted(true).ok());
    EXPECT_EQ(void_converted(false).error(), "error 4");
}

}  // namespace
}  // namespace keldra
