/*
 * Reads, builds and writes a tube made of a chain of cones. Parsing fills the parameter object
 * with cross-sections held at half size; the constructor then turns consecutive sections into
 * child cones, so the parameters, DemiTube included, must be complete before a tube is created
 * from them. Writing works from the parameters alone: it doubles the sizes again and leaves the
 * children out.
 */
#include "scene_objects/tube.h"

#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "platform/string_list.h"
#include "scene/des_appearance.h"
#include "scene_objects/cone.h"
#include "scene_objects/element_block.h"

namespace tv {

std::unique_ptr<t_pElt> t_pTube::get_copy() const {
    return std::make_unique<t_pTube>(*this);
}

bool t_pTube::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                bool& pv_continuation) {
    // The base class looks first; a false from the switch as well tells the caller that neither
    // level knows the parameter.
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    switch (p_param) {
    case t_parametre::pa_Longueur:
        longueur = read_line_float(pv_ligne, true, 0.0f);
        return true;
    case t_parametre::pa_cintre:
        // Without a bracket the rest of the line is emptied, so neither read can pick up a stray
        // number.
        if (!skip_to_open_bracket(pv_ligne))
            pv_ligne = {};
        vaCintre = read_line_float(pv_ligne, false, 0.0f);
        poCintre = read_line_float(pv_ligne, false, 0.0f);
        return true;
    case t_parametre::pa_sections:
        // Asked before the loop, because the loop consumes the line.
        pv_continuation = des_line_continues(pv_ligne);
        while (skip_to_open_bracket(pv_ligne)) {
            pv_ligne.remove_prefix(1);
            const float s = read_line_float(pv_ligne, false, 0.0f);
            const float a = read_line_float(pv_ligne, false, 0.0f);
            const float b = read_line_float(pv_ligne, false, 0.0f);
            // Groups are appended, so a continued line extends the same list. A group (0,4,2) is
            // held as (0,2,1) and written back as (0,4,2).
            sections.ajouter({s, a / 2, b / 2});
        }
        return true;
    default:
        return false;
    }
}

t_Tube::t_Tube(std::unique_ptr<t_pTube> p_pTube) : f_pTube(std::move(p_pTube)) {
    // GetpTube and the copy constructor dereference the parameters, so a null argument is replaced
    // by defaults.
    if (!f_pTube)
        f_pTube = std::make_unique<t_pTube>();
    t_Tube::ReInitFromParams(true);
    const t_pTube& p = *f_pTube;
    // Sections at 0, 2 and 5 give two cones: length 2 placed at z 0, and length 3 placed at z 2.
    // Fewer than two sections give none.
    for (int32_t i = 0; i + 1 < p.sections.GetCount(); ++i) {
        const t_vect3 debut = p.sections.Items(i);
        const t_vect3 fin = p.sections.Items(i + 1);
        auto cone = std::make_unique<t_pCone>();
        cone->Longueur = fin[0] - debut[0];
        // Both ends take the second half size first; they must keep the same order to match each
        // other.
        cone->SectionBase = {debut[2], debut[1]};
        cone->SectionSommet = {fin[2], fin[1]};
        cone->Npoints = p.nPoints;
        cone->posi = {0, 0, debut[0]};
        // The cones are the tube: they take its colours, not those of a new cone.
        cone->teinte = p.teinte;
        cone->alpha = p.alpha;
        cone->coulSpec = p.coulSpec;
        if (p.DemiTube)
            ajouter_element(std::make_unique<t_DemiCone>(std::move(cone)));
        else
            ajouter_element(std::make_unique<t_Cone>(std::move(cone)));
    }
}

t_Tube::t_Tube(const t_Tube& p_source)
    : t_elt3d_complexe(p_source), f_pTube(std::make_unique<t_pTube>(*p_source.f_pTube)) {}

t_Tube::~t_Tube() = default;

std::unique_ptr<t_element3D> t_Tube::get_copy() const {
    // The copy constructor is protected, which rules out make_unique.
    return std::unique_ptr<t_element3D>(new t_Tube(*this));
}

t_pElt* t_Tube::GetpElt() const {
    return f_pTube.get();
}

void t_Tube::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                   const TStringList* /*p_genresNonSauves*/,
                                   bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    const t_pTube& p = *f_pTube;
    std::vector<std::string> apres;
    if (p.sections.GetCount() > 0) {
        std::string ligne = "sections=";
        for (const t_vect3& s : p.sections.Elements())
            ligne += "(" + float_to_text(double(s[0])) + "," + float_to_text(double(2 * s[1])) + "," +
                     float_to_text(double(2 * s[2])) + ")";
        apres.push_back(std::move(ligne));
    }
    apres.push_back(des_dossier_line(p.infos_dossier));
    write_element_block(
        p_liste, p.DemiTube ? kDesKindDemiTube : kDesKindTube, DesBaseLines(), p,
        {"longueur=" + float_to_text(double(p.longueur)),
         "cintre=(" + float_to_text(double(p.vaCintre)) + "," + float_to_text(double(p.poCintre)) + ")"},
        apres);
}

} // namespace tv
