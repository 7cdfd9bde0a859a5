// The texture of a mesh element as the 3D view reads it: a stream holding the picture as a 32-bit
// BMP file, positioned at its start.
#pragma once

#include "foundation/types.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tv {

class TMemoryStream;
class t_polygone_2d;

// The corners of a picture of 640 x 480 pixels onto which an element lays its picture until told
// otherwise: (0, 0), (640, 0), (0, 480), (640, 480).
void SetDefaultPictureFrame(t_polygone_2d& pv_cadre);
// Corner p_indice (0 to 3) of that frame.
t_vect2 DefaultPictureCorner(int32_t p_indice);

// Decodes the picture file by its content (BMP, JPEG, PNG or the first frame of a GIF) into the
// stream as a 32-bit BMP file, rewound. The stream is emptied first and stays empty for a missing
// or non-regular file, one larger than kMaxPictureFileSize, or bytes that do not decode.
void load_texture_picture(const std::string& p_fichier, TMemoryStream& pv_stream);
// The same for a picture file held in memory.
void load_texture_picture(const uint8_t* p_data, size_t p_size, TMemoryStream& pv_stream);

} // namespace tv
