// Texture pictures: any picture file the decoder knows becomes a rewound 32-bit BMP stream; what
// is not a readable picture file leaves the stream empty.
#include "platform/bmp_codec.h"
#include "platform/stream.h"
#include "scene/texture_picture.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace tv {
namespace {

class TexturePicture : public test::TempDirTest {};

TEST_F(TexturePicture, PictureFileBecomesARewoundBmpStream) {
    RgbaPicture picture;
    picture.width = 2;
    picture.height = 1;
    picture.pixels = {1, 2, 3, 255, 4, 5, 6, 255};
    const std::vector<uint8_t> bmp = encode_bmp(picture);
    write_file_atomically(temp.file("p.bmp"), bmp.data(), bmp.size());
    TMemoryStream stream;
    stream.Write("old", 3);
    load_texture_picture(temp.file("p.bmp"), stream);
    EXPECT_EQ(stream.Bytes(), bmp);
    EXPECT_EQ(stream.GetPosition(), 0);

    // Not a picture, a folder, a missing file: empty, whatever the stream held.
    test::write_text(temp.file("bad.bmp"), "not a picture");
    std::filesystem::create_directories(temp.file("folder.bmp"));
    for (const char* name : {"bad.bmp", "folder.bmp", "missing.bmp"}) {
        load_texture_picture(temp.file("p.bmp"), stream);
        load_texture_picture(temp.file(name), stream);
        EXPECT_EQ(stream.GetSize(), 0) << name;
    }
}

} // namespace
} // namespace tv
