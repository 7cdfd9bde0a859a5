#include "scene/texture_picture.h"

#include "foundation/picture_blob.h"
#include "platform/bmp_codec.h"
#include "platform/rgba_picture.h"
#include "platform/stream.h"

#include <filesystem>
#include <vector>

namespace tv {

void load_texture_picture(const uint8_t* p_data, size_t p_size, TMemoryStream& pv_stream) {
    pv_stream.Clear();
    RgbaPicture picture;
    std::string erreur;
    if (p_data == nullptr || p_size == 0 || !decode_picture_file(p_data, p_size, picture, erreur))
        return;
    const std::vector<uint8_t> bmp = encode_bmp(picture);
    pv_stream.Write(bmp.data(), static_cast<int64_t>(bmp.size()));
    pv_stream.Seek(0, soBeginning);
}

void load_texture_picture(const std::string& p_fichier, TMemoryStream& pv_stream) {
    pv_stream.Clear();
    std::error_code erreur;
    if (p_fichier.empty() || !std::filesystem::is_regular_file(p_fichier, erreur))
        return;
    const auto taille = std::filesystem::file_size(p_fichier, erreur);
    if (erreur || taille > static_cast<uintmax_t>(kMaxPictureFileSize))
        return;
    std::vector<uint8_t> octets;
    try {
        octets = read_file_bytes(p_fichier);
    } catch (const std::exception&) {
        return;
    }
    load_texture_picture(octets.data(), octets.size(), pv_stream);
}

} // namespace tv
