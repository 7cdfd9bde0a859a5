#include "platform/exceptions.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(Exceptions, CarryTheProgramsMessageTexts) {
    EXPECT_STREQ(EReadError().what(), "Stream read error");
    EXPECT_STREQ(EWriteError().what(), "Stream write error");
    EXPECT_STREQ(EConvertError::InvalidInteger("12a").what(), "'12a' is not a valid integer value");
    EXPECT_STREQ(EListError::IndexOutOfBounds(-1).what(), "List index out of bounds (-1)");
    EXPECT_STREQ(EListError::CapacityOutOfBounds(7).what(), "List capacity out of bounds (7)");
}

TEST(Exceptions, FormatMessageLeavesOtherPercentSignsAlone) {
    EXPECT_EQ(format_message("%s at 50% of %d", {"a", "3"}), "a at 50% of 3");
    EXPECT_EQ(format_message("%s and %s", {"only"}), "only and ");
}

} // namespace
} // namespace tv
