/*
 * Writes pictures into a memory stream as blobs and reads them back. A blob is an optional 32-bit
 * kind, a 64-bit byte count and the encoded BMP or JPEG bytes; the reader must be told whether the
 * kind is present, since the stream does not say. Failure cases check what is left untouched,
 * where the stream stands afterwards and which notices are raised.
 */
#include "foundation/picture_blob.h"

#include "platform/bmp_codec.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::ByteBuilder;
using test::RecordingNotifier;

RgbaPicture small_picture() {
    RgbaPicture p;
    p.width = 2;
    p.height = 1;
    p.pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    return p;
}

TEST(PictureBlob, BmpAndJpegBlobsRoundTrip) {
    TMemoryStream stream;
    WritePictureBlob(stream, small_picture(), "", "", true, false, true); // no kind: BMP whatever asked
    WritePictureBlob(stream, small_picture(), "", "", true, true, true);
    WritePictureBlob(stream, small_picture(), "", "", true, true, false);
    stream.Seek(0, soBeginning);
    // With no kind in front, the count comes first: 54 header bytes plus 8 for the single row of
    // two pixels.
    EXPECT_EQ(stream.ReadInt64(), 54 + 8);
    stream.Seek(0, soBeginning);
    RgbaPicture a, b, c;
    ReadPictureBlob(stream, a, false);
    EXPECT_EQ(a, small_picture());
    // Reading stops right behind the first blob, so this is where the second one starts.
    const int64_t at_jpeg = stream.GetPosition();
    ReadPictureBlob(stream, b, true);
    // JPEG is lossy, so only the size is compared here; the BMP blobs must match exactly.
    EXPECT_EQ(b.width, 2);
    stream.Seek(at_jpeg, soBeginning);
    EXPECT_EQ(stream.ReadInt32(), kPictureBlobJpeg);
    stream.Seek(at_jpeg, soBeginning);
    // The JPEG is read again only to bring the stream to the third blob.
    ReadPictureBlob(stream, b, true);
    ReadPictureBlob(stream, c, true);
    EXPECT_EQ(c, small_picture());
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST(PictureBlob, CountsUndecodableBytesAndEmptyPictures) {
    RgbaPicture p = small_picture();
    RecordingNotifier notifier;
    // A count of 0 or less changes nothing.
    std::unique_ptr<TMemoryStream> s = ByteBuilder().i64(0).i64(-5).stream();
    ReadPictureBlob(*s, p, false);
    ReadPictureBlob(*s, p, false);
    EXPECT_EQ(p, small_picture());
    // A count past the data is a read error, before anything is allocated.
    s = ByteBuilder().i32(0).i64(int64_t{1} << 50).raw("xy").stream();
    EXPECT_THROW(ReadPictureBlob(*s, p, true), EReadError);
    // Bytes that do not decode: picture unchanged, stream after them, one notice.
    s = ByteBuilder().i32(1).i64(4).bytes({0xFF, 0xD8, 1, 2}).i32(99).stream();
    ReadPictureBlob(*s, p, true);
    EXPECT_EQ(p, small_picture());
    // The 99 placed after the bad bytes shows that all four were consumed.
    EXPECT_EQ(s->ReadInt32(), 99);
    EXPECT_EQ(notifier.notices.size(), 1u);
    // An empty picture is written as a count of 0.
    TMemoryStream out;
    WritePictureBlob(out, RgbaPicture{}, "", "", true, true, true);
    EXPECT_EQ(out.Bytes(), ByteBuilder().i32(1).i64(0).data());
}

TEST(PictureBlob, APictureFileIsFoundAgainstTheBaseFolder) {
    test::TempDir dir;
    const std::vector<uint8_t> bmp = encode_bmp(small_picture());
    write_file_atomically(dir.file("logo.bmp"), bmp.data(), bmp.size());
    TMemoryStream stream;
    RecordingNotifier notifier;
    // The picture passed in is empty, so the pixels read back below can only come from the named
    // file, resolved against the folder.
    WritePictureBlob(stream, RgbaPicture{}, "logo.bmp", dir.path(), false, false, false);
    const std::string missing = "missing-folder/a-picture-file-whose-name-is-long-enough-to-be-wrapped.bmp";
    WritePictureBlob(stream, RgbaPicture{}, missing, dir.path(), false, false, false);
    stream.Seek(0, soBeginning);
    RgbaPicture read;
    ReadPictureBlob(stream, read, false);
    EXPECT_EQ(read, small_picture());
    // A missing file still leaves a blob with a count of 0, so the stream stays readable; only
    // this second write raises a message.
    EXPECT_EQ(stream.ReadInt64(), 0);
    ASSERT_EQ(notifier.messages.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test. The later line
    // break and indent show that the long name was wrapped.
    EXPECT_EQ(notifier.messages[0].rfind("File not found: \r\n", 0), 0u);
    EXPECT_NE(notifier.messages[0].find("\r\n   "), std::string::npos);
}

TEST(PictureBlob, Bitmap32ToBitmapCopiesThePicture) {
    RgbaPicture copy;
    Bitmap32ToBitmap(small_picture(), copy);
    EXPECT_EQ(copy, small_picture());
}

// A transparent picture stored and read again keeps its transparency, as does its copy.
TEST(PictureBlob, TransparentPicturesStayTransparent) {
    RgbaPicture clear = small_picture();
    // Bytes 3 and 7 are the alphas of the two pixels. With both at 0 the colours must still
    // survive, and the picture must not be taken for one without alpha.
    clear.pixels[3] = clear.pixels[7] = 0;
    RgbaPicture mixed = small_picture();
    mixed.pixels[7] = 128;
    for (const RgbaPicture* picture : {&clear, &mixed}) {
        TMemoryStream stream;
        WritePictureBlob(stream, *picture, "", "", true, true, false);
        stream.Seek(0, soBeginning);
        RgbaPicture read;
        ReadPictureBlob(stream, read, true);
        EXPECT_EQ(read, *picture);
        RgbaPicture copy;
        Bitmap32ToBitmap(*picture, copy);
        EXPECT_EQ(copy, *picture);
    }
}

} // namespace
} // namespace tv
