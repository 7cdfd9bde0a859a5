/*
 * Stores a named group of rig elements as a list of upper-cased names and carries it between
 * memory and the scene-description text. The element owns its parameter object and takes its
 * placement from it; reading fills the name list, and writing puts the whole block back line by
 * line.
 */
#include "boat/positioning/rig_group.h"

#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "platform/text_utils.h"
#include "scene/des_appearance.h"

namespace tv {

t_pRig::t_pRig() {
    nom = "NewRig";
}

t_pRig::t_pRig(const t_pRig& p_source) : t_pElt(p_source), f_listeRefElts(p_source.f_listeRefElts) {}

std::unique_ptr<t_pElt> t_pRig::get_copy() const {
    return std::make_unique<t_pRig>(*this);
}

// Names are added behind those already in the list, and a line without an opening bracket leaves
// the list as it was. For example "(a, b)" adds A and B.
void t_pRig::DES_InitFromLigneDescription(std::string_view p_ligne) {
    std::string ligne(p_ligne);
    if (!skip_to_open_bracket(ligne))
        return;
    for (;;) {
        const std::string element = trim_text(read_list_text(ligne));
        if (element.empty())
            break;
        f_listeRefElts.Add(ascii_upper(element));
    }
}

std::string t_pRig::GetLigneDescription() const {
    std::string ligne = "description=(";
    for (int i = 0; i < f_listeRefElts.GetCount(); ++i)
        ligne += (i > 0 ? ", " : "") + escape_list_text(f_listeRefElts[i]);
    return f_listeRefElts.GetCount() > 0 ? ligne + ")" : ligne;
}

t_Rig::t_Rig(std::unique_ptr<t_pRig> p_pRig) : f_pRig(std::move(p_pRig)) {
    if (!f_pRig)
        f_pRig = std::make_unique<t_pRig>();
    // This needs f_pRig, so a null argument has to be replaced before it.
    t_Rig::ReInitFromParams(true);
    f_position = mat44_from_angles_translation(f_pRig->angles, f_pRig->posi, true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "RIG";
}

// The parameters are cloned, so two groups do not share them; f_liste_triangu is not taken over
// and starts as a new list.
t_Rig::t_Rig(const t_Rig& p_source)
    : t_elt3d_complexe(p_source), f_pRig(std::make_unique<t_pRig>(*p_source.f_pRig)) {}

t_Rig::~t_Rig() = default;

std::unique_ptr<t_element3D> t_Rig::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_Rig(*this));
}

t_pElt* t_Rig::GetpElt() const {
    return f_pRig.get();
}

void t_Rig::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                  const TStringList* /*p_genresNonSauves*/,
                                  bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    p_liste.Add("[" + ElementKindToDesKeyword(kDesKindRig));
    p_liste.Add("nom=" + Getidentificateur());
    for (const std::string& ligne : des_appearance_lines(*f_pRig, true))
        p_liste.Add(ligne);
    p_liste.Add(f_pRig->GetLigneDescription());
    p_liste.Add("]");
}

} // namespace tv
