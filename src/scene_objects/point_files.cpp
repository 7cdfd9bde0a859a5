/*
 * Turns text files of points into vectors, and resolves the file names that go with them. A file
 * is loaded whole and handed to a callback line by line; each line is then cut into tokens, again
 * through a callback, and the first three become x, y, z. An unreadable file gives an empty result
 * and bad text gives zeros, so nothing is reported to the caller beyond that.
 */
#include "scene_objects/point_files.h"

#include "foundation/tokenisers.h"
#include "platform/number_text.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "scene/des_reader.h"

namespace tv {

bool for_each_file_line(const std::string& p_fichier, const std::function<void(std::string_view)>& p_ligne) {
    std::vector<uint8_t> octets;
    try {
        octets = read_file_bytes(p_fichier);
    } catch (const std::exception&) {
        return false;
    }
    int32_t lignes = 0;
    ForEachTextLine(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()),
                    [&](std::string_view p_texte) {
                        ++lignes;
                        p_ligne(p_texte);
                        return true;
                    });
    // An empty file still yields one call, so read_point_file with no limit returns one point at
    // the origin for it and no point for an unreadable file.
    if (lignes == 0)
        p_ligne({});
    return true;
}

void for_each_point_token(std::string_view p_ligne, const std::function<bool(std::string_view)>& p_token) {
    while (!p_ligne.empty()) {
        const size_t avant = p_ligne.size();
        const std::string_view token = next_token_ex(p_ligne, true, false, false);
        if (!token.empty() && !p_token(token))
            return;
        // A separator that starts no token (a second ';') must not stop the walk.
        if (p_ligne.size() == avant)
            p_ligne.remove_prefix(1);
    }
}

t_vect3 read_point_line(std::string_view p_ligne) {
    t_vect3 point{0, 0, 0};
    size_t k = 0;
    for_each_point_token(p_ligne, [&](std::string_view p_token) {
        double valeur = 0;
        // A bad token still uses up its coordinate: "1 abc 3" gives (1, 0, 3). The range test
        // comes before the cast because converting a double too large for a float is undefined.
        point[k] = read_plain_real(p_token, valeur) && fits_float(valeur) ? static_cast<float>(valeur) : 0.0f;
        return ++k < 3;
    });
    return point;
}

std::vector<t_vect3> read_point_file(const std::string& p_fichier, int32_t p_maxLignes) {
    std::vector<t_vect3> points;
    for_each_file_line(p_fichier, [&](std::string_view p_ligne) {
        // The limit only stops the storing; the remaining lines are still walked.
        if (p_maxLignes < 0 || static_cast<int32_t>(points.size()) < p_maxLignes)
            points.push_back(read_point_line(p_ligne));
    });
    return points;
}

std::string name_without_extension(const std::string& p_nom) {
    const size_t separateur = p_nom.find_last_of("/\\");
    const size_t point = p_nom.rfind('.');
    // A dot before the last separator belongs to a folder: "a.b/c" stays whole, while "a.b/c.3DP"
    // becomes "a.b/c".
    if (point == std::string::npos || (separateur != std::string::npos && point < separateur))
        return p_nom;
    return p_nom.substr(0, point);
}

std::string find_element_file_or_in_project(const std::string& p_dossier, const std::string& p_nom,
                                            const std::string& p_projet) {
    std::string fichier = find_element_file(p_dossier, p_nom, p_projet);
    if (fichier.empty() && !p_projet.empty())
        fichier = find_element_file(p_projet, p_nom, p_projet);
    return fichier;
}

} // namespace tv
