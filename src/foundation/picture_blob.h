// Pictures stored inside binary streams: an optional Int32 kind (1 JPEG, anything else BMP),
// an Int64 byte count, then the bytes of the picture file.
#pragma once

#include "platform/rgba_picture.h"

#include <cstdint>
#include <string>

namespace tv {

class TStream;

constexpr int32_t kPictureBlobBmp = 0;
constexpr int32_t kPictureBlobJpeg = 1;

// A file read for a blob larger than this is not taken.
constexpr int64_t kMaxPictureFileSize = int64_t{256} << 20;

// Reads one blob. A count of 0 or less leaves p_bitmap unchanged. A count beyond the stream's
// remaining bytes raises EReadError before anything is allocated. Bytes that do not decode leave
// p_bitmap unchanged and the stream after them, and are reported once as a notice.
void ReadPictureBlob(TStream& p_stream, RgbaPicture& p_bitmap, bool p_withKind);

// Writes one blob of p_bitmap (p_fromBitmap), or of the picture file p_path made absolute against
// p_baseFolder. A missing file is reported ("File not found: ") and gives an empty picture; an
// empty picture is written as a count of 0 without bytes. JPEG at quality 90 when both
// p_withKind and p_asJpeg, else a 32-bit BMP file.
void WritePictureBlob(TStream& p_stream, const RgbaPicture& p_bitmap, const std::string& p_path,
                      const std::string& p_baseFolder, bool p_fromBitmap, bool p_withKind, bool p_asJpeg);

// Copies a picture through its in-memory BMP file, as a plain bitmap takes a 32-bit one.
void Bitmap32ToBitmap(const RgbaPicture& p_bitmap32, RgbaPicture& p_bitmap);

// Decodes a picture file held in memory by its content (JPEG, BMP, PNG or the first frame of a GIF). False,
// with p_picture unchanged and the reason in p_error, when it does not decode.
bool decode_picture_file(const uint8_t* p_data, size_t p_size, RgbaPicture& p_picture, std::string& p_error);

} // namespace tv
