/*
 * Holds a section hull's parameters and moves them between memory and the text description, in
 * both directions, as well as copying and scaling them. Reading fills a parameter object line by
 * line; the element then takes ownership of it and applies it, and writing produces the same
 * bracketed groups that the reader takes apart. The parameter object is the single source of
 * truth, so scaling changes it first, then reapplies it to the element and invalidates the 3D
 * state. Anchor naming and structural export go through the functions shared with the parametric
 * hull.
 */
#include "scene_objects/coque_adv.h"

#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "rig/structural_model.h"
#include "scene/des_appearance.h"
#include "scene_objects/coque.h"
#include "scene_objects/induced_anchor_groups.h"

#include <cmath>

namespace tv {

namespace {

std::string adv_number(float p_valeur) {
    return float_to_text(double(p_valeur));
}

// The group of one section: "(" count "," position, then x, y and both flags of every point.
std::string section_group(const t_sectionCoque& p_section) {
    const int32_t n = p_section.f_listePoints.GetCount();
    std::string groupe = "(" + std::to_string(n) + "," + adv_number(p_section.f_posLongitudinale);
    for (int32_t i = 0; i < n; ++i) {
        const t_vect2 p = p_section.f_listePoints.Items(i);
        groupe += "," + adv_number(p[0]) + "," + adv_number(p[1]) + "," +
                  (p_section.f_listePointEstLisse.GET_valeur(i) ? "1" : "0") + "," +
                  (p_section.f_listePointEstNeutre.GET_valeur(i) ? "1" : "0");
    }
    return groupe + ")";
}

// One section per "(" of the line. A group stops at its ")": a count larger than the points the
// group holds adds no point past them (a value missing inside the last point reads 0).
void read_section_groups(std::string_view p_ligne, t_listeSectionsCoque& pv_sections) {
    // The view is a local copy, so the caller's line is not advanced. For
    // "(2,1.5,0,0,1,0,1,2,0,0)" the section sits at 1.5 and gets a smooth point (0,0) and a plain
    // point (1,2); with a count of 5 it would still get just those two.
    while (skip_to_open_bracket(p_ligne)) {
        p_ligne.remove_prefix(1);
        const size_t fin = p_ligne.find(')');
        std::string_view groupe = p_ligne.substr(0, fin);
        // Leaves the ")" in front, which the next bracket search passes over. Without a closing
        // bracket the group runs to the end of the line and the loop then ends.
        p_ligne.remove_prefix(fin == std::string_view::npos ? p_ligne.size() : fin);
        const float compte = read_line_float(groupe, false, 0.0f);
        auto section = std::make_unique<t_sectionCoque>();
        section->f_posLongitudinale = read_line_float(groupe, false, 0.0f);
        // The count is rounded, and kept as a double so that a huge value is never converted to an
        // integer it cannot fit. A zero or negative count yields a section with no points.
        const double n = std::nearbyint(double(compte));
        for (double i = 0; i < n && !trim_view(groupe).empty(); ++i) {
            const float x = read_line_float(groupe, false, 0.0f);
            const float y = read_line_float(groupe, false, 0.0f);
            const bool lisse = read_line_int_opt(groupe, false, 0, false) == 1;
            const bool neutre = read_line_int_opt(groupe, false, 0, false) == 1;
            // A flag is set by exactly 1; any other number leaves it off.
            section->AjouterPoint({x, y}, lisse, neutre);
        }
        // Stored after the sections already present, so file order becomes list order and a
        // further call adds to the list instead of replacing it.
        pv_sections.set_section(pv_sections.GetCount(), std::move(section));
    }
}

void scale_anchorages(t_liste_param_ancrage_induit& p_liste, float p_facteur) {
    for (int32_t i = 0; i < p_liste.GetCount(); ++i) {
        t_param_ancrage_induit& a = *p_liste.get_param_ancrage_induit(i);
        for (t_vect3* point : {&a.PtRail1, &a.PtRail2, &a.PtRailInter})
            *point = vect3_scale(*point, p_facteur);
        // The traveller position is a length along with the rail points, so it takes the same
        // factor; an anchorage with an empty traveller list is left alone.
        if (a.GetListeTravelerPosition().GetCount() > 0)
            a.SetTravelerPosition(a.GetTravelerPosition() * p_facteur);
    }
}

} // namespace

// ---- t_pCoqueAdv --------------------------------------------------------------------------------

t_pCoqueAdv::t_pCoqueAdv() {
    teinte = {50, 50, 50};
}

std::unique_ptr<t_pElt> t_pCoqueAdv::get_copy() const {
    return std::make_unique<t_pCoqueAdv>(*this);
}

bool t_pCoqueAdv::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                    bool& pv_continuation) {
    // The base class gets the first chance at each keyword; the switch sees only those it
    // declines, and a false result tells the caller that neither level took it.
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    switch (p_param) {
    case t_parametre::pa_tailleancragesinduits:
        diago = read_line_float(pv_ligne, true, 0.0f);
        return true;
    case t_parametre::pa_sections:
        // Whether the list goes on is determined from the line before its groups are read.
        pv_continuation = des_line_continues(pv_ligne);
        read_section_groups(pv_ligne, f_listeSectionsCoque);
        return true;
    case t_parametre::pa_ancragesinduits:
        pv_continuation = des_line_continues(pv_ligne);
        read_induced_anchor_groups(pv_ligne, listeParamsAncragesInduits,
                                   InducedAnchorGroupForm::FirstTraveller, "hull", nom);
        return true;
    default:
        return false;
    }
}

void t_pCoqueAdv::DES_InitFromLigneDescription(std::string_view p_ligne) {
    // Without a bracket the line is emptied, so the read falls back to 0. A count below 2 makes
    // RecupererSectionsInduites add no sections, while "(10)" gives nine inner positions to try.
    if (!skip_to_open_bracket(p_ligne))
        p_ligne = {};
    f_PrecisionNbSectionsInduites = read_line_int_opt(p_ligne, false, 0, false);
}

// ---- t_CoqueAdv ---------------------------------------------------------------------------------

t_CoqueAdv::t_CoqueAdv(std::unique_ptr<t_pCoqueAdv> p_pCoqueAdv) : f_pCoqueAdv(std::move(p_pCoqueAdv)) {
    // A null argument is replaced by default parameters, because the other methods dereference the
    // pointer without checking it.
    if (!f_pCoqueAdv)
        f_pCoqueAdv = std::make_unique<t_pCoqueAdv>();
    t_CoqueAdv::ReInitFromParams(true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    // The anchors show as points.
    f_glPointSize = 1.5f;
}

// The parameters are cloned, not shared, so scaling or editing one hull leaves its copy untouched.
t_CoqueAdv::t_CoqueAdv(const t_CoqueAdv& p_source)
    : t_ElementRig(p_source), f_creerFacettes(p_source.f_creerFacettes),
      f_representeSkeleton(p_source.f_representeSkeleton),
      f_pCoqueAdv(std::make_unique<t_pCoqueAdv>(*p_source.f_pCoqueAdv)) {}

t_CoqueAdv::~t_CoqueAdv() = default;

std::unique_ptr<t_element3D> t_CoqueAdv::get_copy() const {
    // The copy constructor is protected, which std::make_unique could not reach, hence the plain
    // new.
    return std::unique_ptr<t_element3D>(new t_CoqueAdv(*this));
}

t_pElt* t_CoqueAdv::GetpElt() const {
    return f_pCoqueAdv.get();
}

void t_CoqueAdv::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                       const TStringList* /*p_genresNonSauves*/,
                                       bool /*p_sauverSeulementVisibles*/,
                                       bool /*p_inclureMaillagesCaches*/) {
    const t_pCoqueAdv& p = *f_pCoqueAdv;
    p_liste.Add("[CoqueAdv");
    for (const std::string& ligne : DesBaseLines())
        p_liste.Add(ligne);
    for (const std::string& ligne : des_appearance_lines(p, true))
        p_liste.Add(ligne);
    p_liste.Add("distorsion=(" + adv_number(p.distorsion[0]) + "," + adv_number(p.distorsion[1]) + "," +
                adv_number(p.distorsion[2]) + ")");
    p_liste.Add("tailleancragesinduits=" + adv_number(p.diago));
    if (p.listeParamsAncragesInduits.GetCount() > 0) {
        std::string ligne = "ancragesinduits=";
        for (int32_t i = 0; i < p.listeParamsAncragesInduits.GetCount(); ++i)
            ligne += induced_anchor_group(*p.listeParamsAncragesInduits.get_param_ancrage_induit(i),
                                          InducedAnchorGroupForm::FirstTraveller);
        p_liste.Add(ligne);
    }
    // All sections go on one line, one bracketed group after another; with no sections the keyword
    // is still written, with nothing after it.
    std::string sections = "sections=";
    for (const auto& section : p.f_listeSectionsCoque)
        sections += section_group(*section);
    p_liste.Add(sections);
    p_liste.Add("description=(" + std::to_string(p.f_PrecisionNbSectionsInduites) + ")");
    p_liste.Add("]");
}

void t_CoqueAdv::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    t_ElementRig::ScaleElem(p_facteur, p_elementFixe);
    t_pCoqueAdv& p = *f_pCoqueAdv;
    p.diago *= p_facteur;
    scale_anchorages(p.listeParamsAncragesInduits, p_facteur);
    p.f_listeSectionsCoque.Scale(p_facteur);
    // The added sections are scaled too, so both lists stay at the same size until the next mesh
    // build remakes this one. A build showing only the skeleton does not remake it.
    p.f_listeSectionsCoqueInduites.Scale(p_facteur);
    if (p_elementFixe != this)
        p.posi = vect3_scale(p.posi, p_facteur);
    // Must follow all the parameter changes above, since the element is set up again from them.
    ReInitFromParams(true);
    invalider3D();
}

void t_CoqueAdv::ScaleElemVect3(t_vect3 p_facteurs, bool p_scalePointsInternes, bool p_scalePosition,
                                bool& pv_resultat) {
    t_ElementRig::ScaleElemVect3(p_facteurs, p_scalePointsInternes, p_scalePosition, pv_resultat);
    t_pCoqueAdv& p = *f_pCoqueAdv;
    // The flag governs the anchorage points alone; the sections below are scaled either way.
    if (p_scalePointsInternes) {
        for (int32_t i = 0; i < p.listeParamsAncragesInduits.GetCount(); ++i) {
            t_param_ancrage_induit& a = *p.listeParamsAncragesInduits.get_param_ancrage_induit(i);
            for (t_vect3* point : {&a.PtRail1, &a.PtRail2, &a.PtRailInter})
                *point = vect3_multiply_components(*point, p_facteurs);
        }
    }
    p.f_listeSectionsCoque.ScaleVect3(p_facteurs);
    p.f_listeSectionsCoqueInduites.ScaleVect3(p_facteurs);
    pv_resultat = true;
    ReInitFromParams(true);
    invalider3D();
}

void t_CoqueAdv::FillNomsAncragesInduitsDependantNomElem(const std::string& p_nomElement,
                                                         TStringList& pv_nomsAncrages) {
    hull_anchor_names(f_pCoqueAdv->listeParamsAncragesInduits, p_nomElement, pv_nomsAncrages);
}

bool t_CoqueAdv::RefusesCSTExport(const CSTExportContext& p_export) const {
    return IsCSTExportRefused(*this, p_export, {});
}

bool t_CoqueAdv::ExportCSTObjects(const CSTExportContext& p_export) {
    // Positions and names are parallel lists, matched by index.
    return export_hull_anchors(*this, f_ancragesInduits, f_NomAncragesInduits, p_export);
}

} // namespace tv
