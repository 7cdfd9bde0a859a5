// The description block that every scene-object kind writes of itself: the opening line, the
// element's base lines, the kind's own lines with the four appearance lines at the place the kind
// puts them, and the closing line.
#pragma once

#include "scene/des_vocabulary.h"

#include <string>
#include <vector>

namespace tv {

class TStringList;
class t_pElt;

// "[" and the kind's keyword; the base lines (t_element3D::DesBaseLines); p_avant; the colour,
// position, angles and code lines of the parameters; p_apres; "]".
void write_element_block(TStringList& p_liste, DesElementKind p_kind,
                         const std::vector<std::string>& p_lignesBase, const t_pElt& p_params,
                         const std::vector<std::string>& p_avant, const std::vector<std::string>& p_apres);

} // namespace tv
