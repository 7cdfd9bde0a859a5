/*
 * Appends one scene object's description block to a line list, in the fixed order of opening
 * keyword, base lines, leading lines, appearance lines, trailing lines and closing bracket.
 */
#include "scene_objects/element_block.h"

#include "platform/string_list.h"
#include "scene/des_appearance.h"

namespace tv {

void write_element_block(TStringList& p_liste, DesElementKind p_kind,
                         const std::vector<std::string>& p_lignesBase, const t_pElt& p_params,
                         const std::vector<std::string>& p_avant, const std::vector<std::string>& p_apres) {
    p_liste.Add("[" + ElementKindToDesKeyword(p_kind));
    // The loop goes over pointers, so the two vectors are not copied; their order here is the
    // order in the text.
    for (const std::vector<std::string>* lignes : {&p_lignesBase, &p_avant})
        for (const std::string& ligne : *lignes)
            p_liste.Add(ligne);
    // The scene objects keep the mirror code among their codes.
    for (const std::string& ligne : des_appearance_lines(p_params, true))
        p_liste.Add(ligne);
    for (const std::string& ligne : p_apres)
        p_liste.Add(ligne);
    p_liste.Add("]");
}

} // namespace tv
