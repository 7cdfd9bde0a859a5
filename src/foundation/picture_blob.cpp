/*
 * Moves pictures between RgbaPicture and length-prefixed binary blobs, and decodes picture files
 * by their leading bytes. The writer takes a bitmap in memory or a file, which passes through
 * load_picture_file and decode_picture_file, and encodes it anew as BMP or JPEG, so a PNG source
 * is not stored as PNG. Reader and writer must agree on p_withKind, since nothing in the blob
 * tells whether the kind is there. When a blob or file does not decode, a notice is given and the
 * work goes on.
 */
#include "foundation/picture_blob.h"

#include "foundation/files.h"
#include "foundation/text_helpers.h"
#include "platform/bmp_codec.h"
#include "platform/exceptions.h"
#include "platform/gif_codec.h"
#include "platform/jpeg_codec.h"
#include "platform/notifier.h"
#include "platform/png_codec.h"
#include "platform/stream.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace tv {

namespace {

constexpr int kBlobJpegQuality = 90;

// The picture of a file, or an empty picture with the reason told to the user.
RgbaPicture load_picture_file(const std::string& p_path) {
    namespace fs = std::filesystem;
    RgbaPicture picture;
    std::error_code error;
    const fs::file_status status = fs::status(p_path, error);
    if (error || !fs::exists(status)) {
        ShowMessage("File not found: \r\n" + wrap_long_path(p_path));
        return picture;
    }
    if (!fs::is_regular_file(status)) {
        Notice("Picture not read, not a regular file: " + p_path);
        return picture;
    }
    const auto size = fs::file_size(p_path, error);
    // On failure file_size returns its largest value, which the cast turns into -1, so the size
    // test alone would let it through. A file of exactly 268435456 bytes (256 MiB) is still taken.
    if (error || static_cast<int64_t>(size) > kMaxPictureFileSize) {
        Notice("Picture not read, file too large: " + p_path);
        return picture;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes = read_file_bytes(p_path);
    } catch (const Exception& e) {
        Notice(e.Message());
        return picture;
    }
    std::string reason;
    if (!decode_picture_file(bytes.data(), bytes.size(), picture, reason))
        Notice("Picture could not be decoded (" + reason + "): " + p_path);
    return picture;
}

} // namespace

bool decode_picture_file(const uint8_t* p_data, size_t p_size, RgbaPicture& p_picture, std::string& p_error) {
    // The size is tested first so that an empty or one-byte buffer is not indexed.
    if (p_size >= 2 && p_data[0] == 0xFF && p_data[1] == 0xD8)
        return decode_jpeg(p_data, p_size, p_picture, &p_error);
    if (p_size >= 2 && p_data[0] == 'B' && p_data[1] == 'M')
        return decode_bmp(p_data, p_size, p_picture, &p_error);
    if (is_png(p_data, p_size))
        return decode_png(p_data, p_size, p_picture, &p_error);
    if (is_gif(p_data, p_size))
        return decode_gif(p_data, p_size, p_picture, &p_error);
    p_error = "unknown picture format";
    return false;
}

void ReadPictureBlob(TStream& p_stream, RgbaPicture& p_bitmap, bool p_withKind) {
    const int32_t kind = p_withKind ? p_stream.ReadInt32() : kPictureBlobBmp;
    const int64_t count = p_stream.ReadInt64();
    if (count <= 0)
        return;
    const std::vector<uint8_t> bytes = p_stream.ReadBytes(count);
    std::string reason;
    const bool ok = kind == kPictureBlobJpeg ? decode_jpeg(bytes.data(), bytes.size(), p_bitmap, &reason)
                                             : decode_bmp(bytes.data(), bytes.size(), p_bitmap, &reason);
    if (!ok)
        Notice("A picture stored in the file could not be decoded (" + reason + ").");
}

void WritePictureBlob(TStream& p_stream, const RgbaPicture& p_bitmap, const std::string& p_path,
                      const std::string& p_baseFolder, bool p_fromBitmap, bool p_withKind, bool p_asJpeg) {
    // JPEG needs the stored kind, because a reader without one assumes BMP: p_asJpeg with
    // p_withKind clear still gives BMP.
    const int32_t kind = p_withKind && p_asJpeg ? kPictureBlobJpeg : kPictureBlobBmp;
    RgbaPicture loaded;
    if (!p_fromBitmap)
        loaded = load_picture_file(make_absolute_path(p_path, p_baseFolder));
    const RgbaPicture& picture = p_fromBitmap ? p_bitmap : loaded;
    std::vector<uint8_t> bytes;
    // Encoding comes before any write because the count precedes the bytes. An empty picture
    // leaves bytes empty, and the kind (if asked for) and a count of 0 are still written.
    if (!picture.Empty())
        bytes = kind == kPictureBlobJpeg ? encode_jpeg(picture, kBlobJpegQuality) : encode_bmp(picture);
    if (p_withKind)
        p_stream.WriteInt32(kind);
    p_stream.WriteInt64(static_cast<int64_t>(bytes.size()));
    if (!bytes.empty())
        p_stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void Bitmap32ToBitmap(const RgbaPicture& p_bitmap32, RgbaPicture& p_bitmap) {
    // An empty source clears the target, unlike a blob with a count of 0, which leaves it as it
    // was.
    if (p_bitmap32.Empty()) {
        p_bitmap = RgbaPicture{};
        return;
    }
    // The encoded file holds its own copy of the pixels, so source and target may be the same
    // object.
    const std::vector<uint8_t> file = encode_bmp(p_bitmap32);
    decode_bmp(file.data(), file.size(), p_bitmap);
}

} // namespace tv
