/*
 * Reads, writes and scales the parameters of a hull, and hands its induced anchors to the naming
 * and export helpers. The dimensions sit in three structs, and small tables of pointers to their
 * fields fix one order that the description reader, the description writer and the uniform scaling
 * all share. Anchor groups have to be read before the description, because the description decides
 * whether their points must be turned to the present frame. After a scaling, the derived state is
 * refreshed and the mesh dropped, in that order.
 */
#include "scene_objects/coque.h"

#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "rig/structural_model.h"
#include "scene/des_appearance.h"
#include "scene_objects/induced_anchor_groups.h"

#include <array>
#include <vector>

namespace tv {

namespace {

std::string number(float p_valeur) {
    return float_to_text(double(p_valeur));
}

// The order of this table is the file format: the reader fills through these pointers and the
// writer prints through them, so moving an entry changes the meaning of existing files. The
// pointers refer to the caller's struct and are valid only while it lives.
std::array<float*, 13> hull_values(t_cotesCoque& c) {
    return {&c.Long_tot,     &c.Larg_bas_Tab_arr, &c.Larg_haut_Tab_arr, &c.Pos_Larg_max,   &c.Larg_max,
            &c.Pos_Pont_max, &c.Pont_max,         &c.H_bas_Tab_arr,     &c.H_haut_Tab_arr, &c.alpha_Tab,
            &c.H_bas_Etrave, &c.H_haut_Etrave,    &c.alpha_Etrave};
}

std::array<float*, 10> roof_values(t_cotesRoof& r) {
    return {&r.Roof_pos_front,    &r.Roof_pos_inter,    &r.Roof_pos_back,  &r.Roof_height_front,
            &r.Roof_height_inter, &r.Roof_height_back,  &r.Roof_width_max, &r.Roof_width_back,
            &r.Roof_width_front,  &r.Roof_width_max_pos};
}

std::array<float*, 4> cata_values(t_cotesCata& c) {
    return {&c.HullMaxBeam, &c.FrontCrossBeamPos, &c.FrontCrossBeamHeight, &c.SeagullStrikerHeight};
}

// Writes 33 values: 13 for the hull, 3 for the reference point, the frame mode, 10 for the roof,
// the boat type, 4 for the catamaran and the centre line flag. DES_InitFromLigneDescription reads
// them back in the same sequence. The parameter is not const because the tables hand out writable
// pointers.
std::string description_line(t_pCoque& p) {
    std::vector<std::string> valeurs;
    for (const float* v : hull_values(p.cotesCoque))
        valeurs.push_back(number(*v));
    for (const float v :
         {p.cotesGen.InternalPointRefX, p.cotesGen.InternalPointRefY, p.cotesGen.InternalPointRefZ})
        valeurs.push_back(number(v));
    valeurs.push_back(std::to_string(p.cotesGen.NewRefMode));
    for (const float* v : roof_values(p.cotesRoof))
        valeurs.push_back(number(*v));
    valeurs.push_back(std::to_string(p.typeBateau));
    for (const float* v : cata_values(p.cotesCata))
        valeurs.push_back(number(*v));
    valeurs.push_back(p.cotesGen.DrawCentralLine ? "1" : "0");
    std::string ligne = "description=(";
    for (size_t i = 0; i < valeurs.size(); ++i)
        ligne += valeurs[i] + (i + 1 < valeurs.size() ? "," : ")");
    return ligne;
}

} // namespace

// ---- t_pCoque -----------------------------------------------------------------------------------

t_pCoque::t_pCoque() {
    teinte = {50, 50, 50};
}

std::unique_ptr<t_pElt> t_pCoque::get_copy() const {
    return std::make_unique<t_pCoque>(*this);
}

bool t_pCoque::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                 bool& pv_continuation) {
    // The common parameters are tried first; only a keyword the base does not take reaches the
    // switch, and false tells the caller that neither took it.
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    switch (p_param) {
    case t_parametre::pa_Longueur:
        f_Longueur = read_line_float(pv_ligne, true, 0.0f);
        return true;
    case t_parametre::pa_tailleancragesinduits:
        diago = read_line_float(pv_ligne, true, 0.0f);
        return true;
    case t_parametre::pa_sections:
        // Continuation is determined before the loop consumes the line. Each bracketed group then
        // appends one section, so records from continued lines add to those already held: "(0.5,
        // 1, 2, 3)" gives pos 0.5, hmax 1, hLmax 2 and Lmax 3.
        pv_continuation = des_line_continues(pv_ligne);
        while (skip_to_open_bracket(pv_ligne)) {
            // Stepping past the bracket lets the next search find the following group instead of
            // this one again.
            pv_ligne.remove_prefix(1);
            t_param_section s;
            for (float* v : {&s.pos, &s.hmax, &s.hLmax, &s.Lmax})
                *v = read_line_float(pv_ligne, false, 0.0f);
            f_listeParams.Add(s);
        }
        return true;
    case t_parametre::pa_ancragesinduits:
        pv_continuation = des_line_continues(pv_ligne);
        // The group form must be the one Ecrire_DansStringList writes with, or saved anchors would
        // not read back.
        read_induced_anchor_groups(pv_ligne, listeParamsAncragesInduits,
                                   InducedAnchorGroupForm::FirstTraveller, "hull", nom);
        return true;
    default:
        return false;
    }
}

void t_pCoque::DES_InitFromLigneDescription(std::string_view p_ligne) {
    // Without an opening bracket the text is emptied, so the reads below fall back to their
    // defaults instead of picking up stray numbers. The frame mode then becomes 0 and the
    // conversion at the end runs.
    if (!skip_to_open_bracket(p_ligne))
        p_ligne = {};
    const auto lire = [&p_ligne] { return read_line_float(p_ligne, false, 0.0f); };
    for (float* v : hull_values(cotesCoque))
        *v = lire();
    cotesGen.InternalPointRefX = lire();
    cotesGen.InternalPointRefY = lire();
    cotesGen.InternalPointRefZ = lire();
    cotesGen.NewRefMode = read_line_int_opt(p_ligne, false, 0, false);
    for (float* v : roof_values(cotesRoof))
        *v = lire();
    typeBateau = read_line_int_opt(p_ligne, false, 0, false);
    for (float* v : cata_values(cotesCata))
        *v = lire();
    cotesGen.DrawCentralLine = read_line_bool(p_ligne, true, false);
    // Files of the old frame hold anchorages with x and z turned the other way.
    if (cotesGen.NewRefMode == 0) {
        // Only the anchors already in the list are turned, so their line has to precede the
        // description. A point (2, 1, -3) becomes (-2, 1, 3), with y unchanged.
        for (int32_t i = 0; i < listeParamsAncragesInduits.GetCount(); ++i) {
            t_param_ancrage_induit& a = *listeParamsAncragesInduits.get_param_ancrage_induit(i);
            for (t_vect3* point : {&a.PtRail1, &a.PtRail2, &a.PtRailInter}) {
                (*point)[0] = -(*point)[0];
                (*point)[2] = -(*point)[2];
            }
        }
        // Marks the points as converted; once this mode is saved, the next reading does not turn
        // them a second time.
        cotesGen.NewRefMode = 1;
    }
}

// ---- t_Coque ------------------------------------------------------------------------------------

t_Coque::t_Coque(std::unique_ptr<t_pCoque> p_pCoque) : f_pCoque(std::move(p_pCoque)) {
    if (!f_pCoque)
        f_pCoque = std::make_unique<t_pCoque>();
    t_Coque::ReInitFromParams(true);
    // Set after the parameters are applied, so that a new hull starts with a zero centre and
    // radius whatever that step left there.
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
}

// The copy owns its own parameters, so scaling it does not change the source.
t_Coque::t_Coque(const t_Coque& p_source)
    : t_ElementRig(p_source), f_pCoque(std::make_unique<t_pCoque>(*p_source.f_pCoque)) {}

t_Coque::~t_Coque() = default;

std::unique_ptr<t_element3D> t_Coque::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_Coque(*this));
}

t_pElt* t_Coque::GetpElt() const {
    return f_pCoque.get();
}

// The lists are written only when they hold something, each on a single line with one bracketed
// group per record. The anchors go before the description, the order the frame conversion depends
// on when the block is read again.
void t_Coque::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                    const TStringList* /*p_genresNonSauves*/,
                                    bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    t_pCoque& p = *f_pCoque;
    p_liste.Add("[Coque");
    for (const std::string& ligne : DesBaseLines())
        p_liste.Add(ligne);
    for (const std::string& ligne : des_appearance_lines(p, true))
        p_liste.Add(ligne);
    if (p.f_listeParams.GetCount() > 0) {
        std::string ligne = "sections=";
        for (int32_t i = 0; i < p.f_listeParams.GetCount(); ++i) {
            const t_param_section s = p.f_listeParams.get_param_section(i);
            ligne += "(" + number(s.pos) + ", " + number(s.hmax) + ", " + number(s.hLmax) + ", " +
                     number(s.Lmax) + ")";
        }
        p_liste.Add(ligne);
    }
    p_liste.Add("distorsion=(" + number(p.distorsion[0]) + "," + number(p.distorsion[1]) + "," +
                number(p.distorsion[2]) + ")");
    p_liste.Add("longueur=" + number(p.f_Longueur));
    p_liste.Add("tailleancragesinduits=" + number(p.diago));
    if (p.listeParamsAncragesInduits.GetCount() > 0) {
        std::string ligne = "ancragesinduits=";
        for (int32_t i = 0; i < p.listeParamsAncragesInduits.GetCount(); ++i)
            ligne += induced_anchor_group(*p.listeParamsAncragesInduits.get_param_ancrage_induit(i),
                                          InducedAnchorGroupForm::FirstTraveller);
        p_liste.Add(ligne);
    }
    p_liste.Add(description_line(p));
    p_liste.Add("]");
}

// Scales every length in the three dimension tables by one factor, so a length added to a table is
// picked up here without further change.
void t_Coque::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    t_ElementRig::ScaleElem(p_facteur, p_elementFixe);
    t_pCoque& p = *f_pCoque;
    p.f_Longueur *= p_facteur;
    p.diago *= p_facteur;
    for (int32_t i = 0; i < p.listeParamsAncragesInduits.GetCount(); ++i) {
        t_param_ancrage_induit& a = *p.listeParamsAncragesInduits.get_param_ancrage_induit(i);
        for (t_vect3* point : {&a.PtRail1, &a.PtRail2, &a.PtRailInter})
            *point = vect3_scale(*point, p_facteur);
        // A traveller position is a length along with the rail points, but it exists only when the
        // list has an entry.
        if (a.GetListeTravelerPosition().GetCount() > 0)
            a.SetTravelerPosition(a.GetTravelerPosition() * p_facteur);
    }
    for (float* v :
         {&p.cotesGen.InternalPointRefX, &p.cotesGen.InternalPointRefY, &p.cotesGen.InternalPointRefZ})
        *v *= p_facteur;
    // The two angles are recognised by address and skipped, since a uniform scaling keeps angles:
    // with a factor of 2, a Long_tot of 10 becomes 20 and alpha_Tab stays as it was.
    for (float* v : hull_values(p.cotesCoque))
        if (v != &p.cotesCoque.alpha_Tab && v != &p.cotesCoque.alpha_Etrave)
            *v *= p_facteur;
    for (float* v : roof_values(p.cotesRoof))
        *v *= p_facteur;
    for (float* v : cata_values(p.cotesCata))
        *v *= p_facteur;
    // The element named as fixed keeps its position. For any other, or when the argument is null,
    // the position scales about the origin: (4, 0, 0) by 0.5 becomes (2, 0, 0).
    if (p_elementFixe != this)
        p.posi = vect3_scale(p.posi, p_facteur);
    // Refreshing comes after the last parameter change, so that nothing derived is computed from
    // half-scaled values.
    ReInitFromParams(true);
    invalider3D();
}

void t_Coque::ScaleElemVect3(t_vect3 p_facteurs, bool p_scalePointsInternes, bool p_scalePosition,
                             bool& pv_resultat) {
    t_ElementRig::ScaleElemVect3(p_facteurs, p_scalePointsInternes, p_scalePosition, pv_resultat);
    t_pCoque& p = *f_pCoque;
    const float fx = p_facteurs[0];
    const float fy = p_facteurs[1];
    const float fz = p_facteurs[2];
    p.f_Longueur *= fx;
    // The anchor points and the reference point move only on request; the dimensions further down
    // scale in either case.
    if (p_scalePointsInternes) {
        for (int32_t i = 0; i < p.listeParamsAncragesInduits.GetCount(); ++i) {
            t_param_ancrage_induit& a = *p.listeParamsAncragesInduits.get_param_ancrage_induit(i);
            for (t_vect3* point : {&a.PtRail1, &a.PtRail2, &a.PtRailInter})
                *point = vect3_multiply_components(*point, p_facteurs);
        }
        p.cotesGen.InternalPointRefX *= fx;
        p.cotesGen.InternalPointRefY *= fy;
        p.cotesGen.InternalPointRefZ *= fz;
    }
    t_cotesCoque& c = p.cotesCoque;
    t_cotesRoof& r = p.cotesRoof;
    t_cotesCata& k = p.cotesCata;
    // The dimensions are sorted by direction: positions along the hull take the x factor, heights
    // the y factor and widths the z factor. Roof_width_max_pos is a position, so it belongs with
    // x. Every length of the three tables appears in exactly one list and the two angles in none;
    // a new field must be added by hand here, unlike in ScaleElem. Factors (2, 1, 1) turn a
    // Long_tot of 10 into 20 and leave the widths alone.
    for (float* v : {&c.Long_tot, &c.Pos_Larg_max, &c.Pos_Pont_max, &r.Roof_pos_front, &r.Roof_pos_inter,
                     &r.Roof_pos_back, &r.Roof_width_max_pos, &k.FrontCrossBeamPos})
        *v *= fx;
    for (float* v : {&c.Pont_max, &c.H_bas_Tab_arr, &c.H_haut_Tab_arr, &c.H_bas_Etrave, &c.H_haut_Etrave,
                     &r.Roof_height_front, &r.Roof_height_inter, &r.Roof_height_back, &k.FrontCrossBeamHeight,
                     &k.SeagullStrikerHeight})
        *v *= fy;
    for (float* v : {&c.Larg_bas_Tab_arr, &c.Larg_haut_Tab_arr, &c.Larg_max, &r.Roof_width_max,
                     &r.Roof_width_back, &r.Roof_width_front, &k.HullMaxBeam})
        *v *= fz;
    // Set after the base call, so it replaces whatever result that call reported.
    pv_resultat = true;
    ReInitFromParams(true);
    invalider3D();
}

void t_Coque::FillNomsAncragesInduitsDependantNomElem(const std::string& p_nomElement,
                                                      TStringList& pv_nomsAncrages) {
    // Names come from the parameter list, not from the built anchors that the export uses.
    hull_anchor_names(f_pCoque->listeParamsAncragesInduits, p_nomElement, pv_nomsAncrages);
}

bool t_Coque::RefusesCSTExport(const CSTExportContext& p_export) const {
    return IsCSTExportRefused(*this, p_export, {});
}

bool t_Coque::ExportCSTObjects(const CSTExportContext& p_export) {
    return export_hull_anchors(*this, f_ancragesInduits, f_NomAncragesInduits, p_export);
}

} // namespace tv
