/*
 * Turns a picture file into a BMP held in a stream. The file overload checks and reads the file,
 * then passes its bytes to the memory overload, which decodes and encodes them again. Both empty
 * the stream first, so each early return leaves it empty.
 */
#include "scene/texture_picture.h"

#include "curves/polygone_2d.h"
#include "foundation/picture_blob.h"
#include "platform/bmp_codec.h"
#include "platform/notifier.h"
#include "platform/rgba_picture.h"
#include "platform/stream.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

namespace tv {

namespace {

// The corners run row by row, not round the outline.
constexpr std::array<t_vect2, 4> kDefaultPictureCorners{{{0, 0}, {640, 0}, {0, 480}, {640, 480}}};

} // namespace

void SetDefaultPictureFrame(t_polygone_2d& pv_cadre) {
    pv_cadre.vider();
    for (const t_vect2& coin : kDefaultPictureCorners)
        pv_cadre.Ajouter(coin);
}

t_vect2 DefaultPictureCorner(int32_t p_indice) {
    // Clamped to stay inside the array: -1 gives corner 0 and 7 gives corner 3.
    return kDefaultPictureCorners[static_cast<size_t>(std::clamp(p_indice, 0, 3))];
}

void load_texture_picture(const uint8_t* p_data, size_t p_size, TMemoryStream& pv_stream) {
    pv_stream.Clear();
    RgbaPicture picture;
    std::string erreur;
    if (p_data == nullptr || p_size == 0 || !decode_picture_file(p_data, p_size, picture, erreur))
        return;
    const std::vector<uint8_t> bmp = encode_bmp(picture);
    pv_stream.Write(bmp.data(), static_cast<int64_t>(bmp.size()));
    // Writing leaves the position at the end, where a reader would find nothing.
    pv_stream.Seek(0, soBeginning);
}

void load_texture_picture(const std::string& p_fichier, TMemoryStream& pv_stream) {
    pv_stream.Clear();
    std::error_code erreur;
    if (p_fichier.empty() || !std::filesystem::is_regular_file(p_fichier, erreur))
        return;
    // Checked before reading, so an oversized file is never loaded into memory.
    const auto taille = std::filesystem::file_size(p_fichier, erreur);
    if (erreur || taille > static_cast<uintmax_t>(kMaxPictureFileSize))
        return;
    std::vector<uint8_t> octets;
    try {
        octets = read_file_bytes(p_fichier);
    } catch (const std::exception& e) {
        Log("The texture picture " + p_fichier + " cannot be read: " + e.what());
        return;
    }
    load_texture_picture(octets.data(), octets.size(), pv_stream);
}

} // namespace tv
