/*
 * Turns an element's parameters and a dossier's fields into text lines of the scene description.
 * Both functions only read what they are given and return new text, which the caller writes out.
 */
#include "scene/des_appearance.h"

#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "scene/des_vocabulary.h"
#include "scene/pelt.h"

namespace tv {

std::vector<std::string> des_appearance_lines(const t_pElt& p_params, bool p_avecSymetrique) {
    std::vector<std::string> lines;
    lines.push_back("couleur=(" + std::to_string(p_params.teinte.R) + "," +
                    std::to_string(p_params.teinte.G) + "," + std::to_string(p_params.teinte.B) + "," +
                    std::to_string(p_params.alpha) + ")");
    lines.push_back("position=(" + float_to_text(double(p_params.posi[0])) + "," +
                    float_to_text(double(p_params.posi[1])) + "," + float_to_text(double(p_params.posi[2])) +
                    ")");
    lines.push_back(FormatDesAngles(p_params.angles));
    // Only the first code that applies is written: with both intersections and Developpement set,
    // the line is "code=intersections". With only Symetrique set and p_avecSymetrique false, no
    // code line follows and the result has three lines instead of four.
    if (p_params.intersections)
        lines.emplace_back("code=intersections");
    else if (p_params.Developpement)
        lines.emplace_back("code=developpement");
    else if (p_params.Ecrire3DP)
        lines.emplace_back("code=Ecrire3DP");
    else if (p_params.Symetrique && p_avecSymetrique)
        lines.emplace_back("code=Symetrique");
    return lines;
}

std::string des_dossier_line(const t_infos_dossier& p_dossier) {
    return "dossier=(" + escape_list_text(p_dossier.id) + "," + escape_list_text(p_dossier.id_OF) + "," +
           escape_list_text(p_dossier.id_client) + "," + escape_list_text(p_dossier.description_client) +
           "," + escape_list_text(p_dossier.date) + "," + escape_list_text(p_dossier.notes) + ")";
}

} // namespace tv
