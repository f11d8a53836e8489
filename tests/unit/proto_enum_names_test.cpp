// Enumeration values are found by their exact full names only.
#include <gtest/gtest.h>

#include "proto/enum_names.hpp"

namespace keldra::proto {
namespace {

using namespace keldra::user::v1;

TEST(EnumNames, ResetTypeByExactName) {
    EXPECT_EQ(reset_type_from_name("RT_On"), RT_On);
    EXPECT_EQ(reset_type_from_name("RT_On"), 6);
    EXPECT_EQ(reset_type_from_name("RT_Pause"), 7);
    EXPECT_EQ(reset_type_from_name("RT_Resume"), 10);
    EXPECT_EQ(reset_type_from_name("RT_Suspend"), 11);
    EXPECT_EQ(reset_type_from_name("RT_ForceOff"), 0);
    for (const char* name :
         {"RT_oN", "RT_on", "RT_On ", " RT_On", "ForceOff", "RT_", "", "rt_On", "RT_ForceOff\n"}) {
        EXPECT_EQ(reset_type_from_name(name), std::nullopt) << name;
    }
}

TEST(EnumNames, IndicatorLedByExactName) {
    EXPECT_EQ(indicator_led_from_name("ILED_Lit"), 1);
    EXPECT_EQ(indicator_led_from_name("ILED_Blinking"), 0);
    EXPECT_EQ(indicator_led_from_name("ILED_Off"), 2);
    for (const char* name : {"ILED_lit", "Lit", "ILED_Lit ", "ILED_", "RT_On"}) {
        EXPECT_EQ(indicator_led_from_name(name), std::nullopt) << name;
    }
}

TEST(EnumNames, NulInsideNameDoesNotMatch) {
    EXPECT_EQ(reset_type_from_name(std::string_view("RT_On\0x", 7)), std::nullopt);
}

}  // namespace
}  // namespace keldra::proto
