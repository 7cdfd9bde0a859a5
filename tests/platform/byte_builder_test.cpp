/*
 * Checks the byte layouts that ByteBuilder writes, by position in the finished buffer and by
 * reading values back through a stream.
 */
#include "platform/codecs.h"
#include "support/byte_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tv {
namespace {

using ::testing::ElementsAre;

TEST(ByteBuilder, FieldFormsHaveTheirFixedLayouts) {
    test::ByteBuilder b;
    b.stamp("03052024").short_string("\xC3\xA9t\xC3\xA9").utf16_string("Ab").i32(-1).single(1.5f);
    ASSERT_EQ(b.size(), 9u + 256u + 8u + 4u + 4u);
    const auto& d = b.data();
    EXPECT_EQ(b.str().substr(0, 9), std::string("03052024\0", 9));
    EXPECT_EQ(d[9], 3) << "length byte";
    EXPECT_EQ(b.str().substr(10, 3), "\xE9t\xE9") << "Windows-1252 text";
    EXPECT_EQ(b.str().substr(13, 252), std::string(252, '\0'));
    // The UTF-16 field starts at 9 + 256 = 265: a four-byte count of 2 code units, not bytes, then
    // the units in little-endian order.
    EXPECT_THAT(std::vector<uint8_t>(d.begin() + 265, d.begin() + 273),
                ElementsAre(2, 0, 0, 0, 'A', 0, 'b', 0));

    auto s = b.stream();
    s->SetPosition(9 + 256 + 8);
    EXPECT_EQ(s->ReadInt32(), -1);
    EXPECT_EQ(s->ReadSingle(), 1.5f);
}

TEST(ByteBuilder, LongShortStringsAreCutAndOldStampsPadded) {
    test::ByteBuilder b;
    // A single length byte reaches 255 at most, so 300 characters are cut to 255 and the field
    // still takes 256 bytes.
    b.short_string(std::string(300, 'x')).stamp("020598");
    ASSERT_EQ(b.size(), 256u + 9u);
    EXPECT_EQ(b.data()[0], 255);
    EXPECT_EQ(b.data()[255], 'x');
    EXPECT_EQ(b.str().substr(256), std::string("020598\0\0\0", 9));
}

} // namespace
} // namespace tv
