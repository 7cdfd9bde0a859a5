/*
 * Fixes the exact message texts of the exception classes and the way format_message fills them in.
 * A change of wording, quoting or punctuation in a factory function fails here.
 */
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
    EXPECT_STREQ(EConvertError::InvalidDate("31.02").what(), "'31.02' is not a valid date");
    EXPECT_STREQ(EConvertError::VariantType("String", "Double").what(),
                 "Could not convert variant of type (String) into type (Double)");
    EXPECT_STREQ(EFOpenError::CannotOpen("a.txt").what(), "Cannot open file a.txt");
    // With a reason given, the file name is put in quotation marks and the reason follows; without
    // one the name stands bare.
    EXPECT_STREQ(EFOpenError::CannotOpen("a.txt", "No such file").what(),
                 "Cannot open file \"a.txt\". No such file");
    EXPECT_STREQ(EFOpenError::CannotCreate("a.txt").what(), "Cannot create file a.txt");
    EXPECT_STREQ(EFOpenError::CannotCreate("a.txt", "Is a directory").what(),
                 "Cannot create file \"a.txt\". Is a directory");
    EXPECT_STREQ(EWriteError::CannotWrite("a.txt", "No space").what(),
                 "Cannot write file \"a.txt\". No space");
}

TEST(Exceptions, FormatMessageLeavesOtherPercentSignsAlone) {
    // The percent sign in "50% of" takes no argument, so "3" is still left for %d.
    EXPECT_EQ(format_message("%s at 50% of %d", {"a", "3"}), "a at 50% of 3");
    // A placeholder without an argument becomes empty text.
    EXPECT_EQ(format_message("%s and %s", {"only"}), "only and ");
}

} // namespace
} // namespace tv
