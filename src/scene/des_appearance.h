// The four appearance lines that every element block of the rig and scene-object kinds writes in
// the same form: colour, position, angles and at most one code line.
#pragma once

#include <string>
#include <vector>

namespace tv {

class t_pElt;
struct t_infos_dossier;

// "couleur=(R,G,B,alpha)", "position=(x,y,z)", the angles line, then the first code line that
// applies among "code=intersections", "code=developpement", "code=Ecrire3DP" and, when
// p_avecSymetrique, "code=Symetrique" (kinds that are never mirrored leave that one out).
std::vector<std::string> des_appearance_lines(const t_pElt& p_params, bool p_avecSymetrique);

// "dossier=(id,id_OF,id_client,description_client,date,notes)", each text escaped for the list.
std::string des_dossier_line(const t_infos_dossier& p_dossier);

} // namespace tv
