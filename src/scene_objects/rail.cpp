/*
 * Reads, writes, scales and builds a track, whose induced anchors other elements can hang on. The
 * parameter object holds the definitions; the rig element owns it and derives everything else from
 * it. To build, each definition is turned into a polyline, points are spread along it by developed
 * length, and every point or traveller becomes a marker plus a named anchor. The names are
 * produced in two places, when building and when listing them for a given element name, and the
 * two must stay in step. The writer and the reader of the description share a field order in the
 * same way.
 */
#include "scene_objects/rail.h"

#include "curves/arc_polylines.h"
#include "curves/courbe_parabolik.h"
#include "foundation/circles.h"
#include "foundation/mat44.h"
#include "foundation/text_helpers.h"
#include "foundation/tokenisers.h"
#include "foundation/tolerances.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "scene/des_appearance.h"
#include "scene/report_html.h"
#include "scene_objects/induced_anchor_groups.h"

#include <array>
#include <cmath>

namespace tv {

namespace {

std::string number(float p_valeur) {
    return float_to_text(double(p_valeur));
}

// The fields are positional: DES_InitFromLigneDescription reads them back in this same order, so a
// change here needs the same change there.
std::string rail_description_line(const t_pRail& p) {
    return "description=(" + std::string(p.f_ExcludedFromTrimmingPreProcess ? "1" : "0") + "," +
           number(p.f_PositionLinkingCoeff) + "," + escape_list_text(p.f_IQ_System) + "," +
           number(p.f_RotationLinkingCoeff) + ")";
}

} // namespace

// ---- t_pRail ------------------------------------------------------------------------------------

t_pRail::t_pRail(const t_pRail& p_source)
    : t_pElt(p_source), f_ExcludedFromTrimmingPreProcess(p_source.GetExcludedFromTrimmingPreProcess()),
      f_PositionLinkingCoeff(p_source.f_PositionLinkingCoeff),
      f_RotationLinkingCoeff(p_source.f_RotationLinkingCoeff), diago(p_source.diago),
      listeParamsAncragesInduits(p_source.listeParamsAncragesInduits), f_IQ_System(p_source.f_IQ_System) {}

std::unique_ptr<t_pElt> t_pRail::get_copy() const {
    return std::make_unique<t_pRail>(*this);
}

void t_pRail::SetExcludedFromTrimmingPreProcess(bool p_value) {
    f_ExcludedFromTrimmingPreProcess = p_value;
}

bool t_pRail::GetExcludedFromTrimmingPreProcess() const {
    return f_ExcludedFromTrimmingPreProcess;
}

void t_pRail::DES_InitFromLigneDescription(std::string_view p_ligne) {
    // Without an opening bracket the line is emptied, so the reads below find every field missing
    // instead of picking up stray text.
    if (!skip_to_open_bracket(p_ligne))
        p_ligne = {};
    // Each read takes its field off the front of p_ligne, so these four statements must keep the
    // order of the fields in the line.
    f_ExcludedFromTrimmingPreProcess = read_line_int_opt(p_ligne, false, 0, false) == 1;
    f_PositionLinkingCoeff = read_line_float(p_ligne, false, 1000000.0f);
    f_IQ_System = read_list_text(p_ligne);
    f_RotationLinkingCoeff = read_line_float(p_ligne, false, -1.0f);
}

bool t_pRail::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                bool& pv_continuation) {
    // The common parameters are offered first; a keyword accepted there does not reach the switch
    // below.
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    switch (p_param) {
    case t_parametre::pa_Longueur:
    // Both keywords set the same size, so the later one in the file wins; Ecrire_DansStringList
    // writes only "longueur=".
    case t_parametre::pa_tailleancragesinduits:
        diago = read_line_float(pv_ligne, true, 0.0f);
        return true;
    case t_parametre::pa_ancragesinduits:
        pv_continuation = des_line_continues(pv_ligne);
        read_induced_anchor_groups(pv_ligne, listeParamsAncragesInduits,
                                   InducedAnchorGroupForm::AllTravellers, "track", nom);
        return true;
    default:
        return false;
    }
}

// ---- paths ---------------------------------------------------------------------------------------

void BuildInducedAnchorTrack(t_polygone_3d& pv_chemin, const t_param_ancrage_induit& p_param) {
    const t_param_ancrage_induit& p = p_param;
    pv_chemin.vider();
    switch (p.modeAncrageInduit) {
    case 0:
        pv_chemin.ajouter(p.PtRail1);
        return;
    case 1:
        pv_chemin.ajouter(p.PtRail1);
        pv_chemin.ajouter(p.PtRail2);
        return;
    case 3: {
        t_vect3 centre{};
        t_vect3 normale{};
        float rayon = 0;
        // The normal is kept for PolyArc3d, because a centre and two end points alone do not tell
        // which of the two arcs between them is wanted.
        vect3_circle_through_three_points(p.PtRail1, p.PtRailInter, p.PtRail2, centre, rayon, normale);
        pv_chemin.transfererFrom(*PolyArc3d(centre, p.PtRail1, p.PtRail2, normale));
        return;
    }
    default:
        break;
    }
    // The parabola is described in a frame scaled by its chord. Here d runs from the second point
    // to the first and w from the intermediate point to the first, so their dot product measures
    // how far along the chord the intermediate point lies, counted from the first point.
    const t_vect3 d = vect3_sub(p.PtRail1, p.PtRail2);
    const float L = vect3_length(d);
    const t_vect3 w = vect3_sub(p.PtRail1, p.PtRailInter);
    // This double cross product is the part of w perpendicular to the chord, multiplied by the
    // squared chord length. With PtRail1 (0,0,0), PtRail2 (4,0,0) and PtRailInter (2,0,1), d is
    // (-4,0,0), w is (-2,0,-1) and c is (0,0,-16).
    const t_vect3 c = vect3_cross(vect3_cross(d, w), d);
    const float longueurC = vect3_length(c);
    // Both lengths are divisors below. A short chord or an intermediate point on the chord leaves
    // no usable plane, and the path falls through to the plain segment at the end.
    if (longueurC > kTrackNoLength && L > kTrackNoLength) {
        const t_vect3 n = vect3_scale(c, 1.0f / longueurC);
        const t_vect3 u = vect3_scale(d, 1.0f / L);
        t_courbe_parabolik parabole(p.PtRail1, p.PtRail2, vect3_scale(n, L));
        // The control point is given as fractions of the chord length. In the example above n is
        // (0,0,-1), u is (-1,0,0) and L is 4, which gives (0.5, 0.25): halfway along, a quarter of
        // the chord away from it. The second value cannot be negative beyond rounding, since n is
        // taken from w itself.
        parabole.set_point_controle_adim(1, {vect3_dot(u, w) / L, vect3_dot(n, w) / L});
        pv_chemin.transfererFrom(parabole.GetPolygone3d());
        return;
    }
    pv_chemin.ajouter(p.PtRail1);
    pv_chemin.ajouter(p.PtRail2);
}

// ---- t_Rail -------------------------------------------------------------------------------------

t_Rail::t_Rail(std::unique_ptr<t_pRail> p_pRail) : f_pRail(std::move(p_pRail)) {
    // The other methods dereference f_pRail without a test, so a nil argument is replaced by
    // default parameters before anything uses them.
    if (!f_pRail)
        f_pRail = std::make_unique<t_pRail>();
    t_Rail::ReInitFromParams(true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "RAIL";
}

// The parameters are duplicated, not shared, so scaling or editing the copy leaves the source
// track as it was.
t_Rail::t_Rail(const t_Rail& p_source)
    : t_ElementRig(p_source), f_pRail(std::make_unique<t_pRail>(*p_source.f_pRail)) {}

t_Rail::~t_Rail() = default;

std::unique_ptr<t_element3D> t_Rail::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_Rail(*this));
}

t_pElt* t_Rail::GetpElt() const {
    return f_pRail.get();
}

bool t_Rail::GetExcludedFromTrimmingPreProcess() const {
    return f_pRail->GetExcludedFromTrimmingPreProcess();
}

void t_Rail::DistributePointsOnTrack(t_polygone_3d& pv_points, const t_polygone_3d& p_chemin, int32_t p_nb) {
    pv_points.vider();
    const float longueur = p_chemin.longueur_dev();
    for (int32_t i = 0; i < p_nb; ++i) {
        // The p_nb points leave p_nb - 1 equal gaps: a length of 6 with 4 points gives distances
        // 0, 2, 4 and 6. The test for fewer than 2 avoids a division by zero for a single point; a
        // count of 0 or less adds nothing.
        const float distance =
            p_nb < 2 ? 0.0f : longueur * static_cast<float>(i) / static_cast<float>(p_nb - 1);
        pv_points.ajouter(p_chemin.PointaDev(distance, false, true));
    }
}

void t_Rail::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                   const TStringList* /*p_genresNonSauves*/,
                                   bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    const t_pRail& p = *f_pRail;
    p_liste.Add("[RAIL");
    for (const std::string& ligne : DesBaseLines())
        p_liste.Add(ligne);
    for (const std::string& ligne : des_appearance_lines(p, false))
        p_liste.Add(ligne);
    p_liste.Add("longueur=" + number(p.diago));
    if (p.listeParamsAncragesInduits.GetCount() > 0) {
        std::string ligne = "ancragesinduits=";
        // All definitions go on one line in list order, in the same AllTravellers form that the
        // reader asks for.
        for (int32_t i = 0; i < p.listeParamsAncragesInduits.GetCount(); ++i)
            ligne += induced_anchor_group(*p.listeParamsAncragesInduits.get_param_ancrage_induit(i),
                                          InducedAnchorGroupForm::AllTravellers);
        p_liste.Add(ligne);
        p_liste.Add(rail_description_line(p));
    }
    p_liste.Add("]");
}

void t_Rail::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    t_ElementRig::ScaleElem(p_facteur, p_elementFixe);
    t_pRail& p = *f_pRail;
    p.diago *= p_facteur;
    for (int32_t i = 0; i < p.listeParamsAncragesInduits.GetCount(); ++i) {
        t_param_ancrage_induit& d = *p.listeParamsAncragesInduits.get_param_ancrage_induit(i);
        d.PtRail1 = vect3_scale(d.PtRail1, p_facteur);
        d.PtRail2 = vect3_scale(d.PtRail2, p_facteur);
        d.PtRailInter = vect3_scale(d.PtRailInter, p_facteur);
        if (d.GetListeTravelerPosition().GetCount() > 0)
            d.SetTravelerPosition(d.GetTravelerPosition() * p_facteur);
    }
    // The fixed element keeps its place while its own dimensions still change. When p_elementFixe
    // is nil the position is scaled too.
    if (p_elementFixe != this)
        p.posi = vect3_scale(p.posi, p_facteur);
    // This comes after the last parameter change, so that the track is rebuilt from scaled values
    // only.
    ReInitFromParams(true);
    invalider3D();
}

std::string t_Rail::PrefixeAncrages(const t_param_ancrage_induit& p_param, const std::string& p_nomElement) {
    // Trimming serves only the test: a name made of blanks counts as missing, but a real name is
    // returned with any blanks around it.
    return trim_text(p_param.nom).empty() ? p_nomElement : p_param.nom;
}

// Predicts the names without building anything, and appends them to the list as it stands. An
// unnamed definition with nb 2 and one traveller "a", asked for with "Rail", gives "Rail0",
// "Rail1" and "Rail_Travelera". BuildMesh and AddTrackAnchors must form the same names, in the
// same order.
void t_Rail::FillNomsAncragesInduitsDependantNomElem(const std::string& p_nomElement,
                                                     TStringList& pv_nomsAncrages) {
    const t_liste_param_ancrage_induit& liste = f_pRail->listeParamsAncragesInduits;
    for (int32_t i = 0; i < liste.GetCount(); ++i) {
        const t_param_ancrage_induit& d = *liste.get_param_ancrage_induit(i);
        // A single point takes its stored name unchanged, with neither an index nor the element's
        // name as a fallback.
        if (d.modeAncrageInduit == 0) {
            pv_nomsAncrages.Add(d.nom);
            continue;
        }
        const std::string n = PrefixeAncrages(d, p_nomElement);
        for (int32_t k = 0; k < d.nb; ++k)
            pv_nomsAncrages.Add(n + std::to_string(k));
        const TStringList& voyageurs = d.GetListeTravelerNames();
        // The positions decide how many travellers there are; one without a matching name ends in
        // the bare suffix.
        for (int32_t t = 0; t < d.GetListeTravelerPosition().GetCount(); ++t)
            pv_nomsAncrages.Add(n + "_Traveler" + (t < voyageurs.GetCount() ? voyageurs[t] : std::string()));
    }
}

// Lays out one path twice over: the spread points carry markers and numbered anchors, while the
// path's own vertices carry the drawn line. A curve therefore keeps its shape even when nb is
// small.
void t_Rail::AddTrackAnchors(const t_param_ancrage_induit& p_param, const std::string& p_nom) {
    const float diago = f_pRail->diago;
    t_polygone_3d chemin;
    BuildInducedAnchorTrack(chemin, p_param);
    t_polygone_3d points;
    DistributePointsOnTrack(points, chemin, p_param.nb);
    for (int32_t k = 0; k < points.GetCount(); ++k) {
        AjouterMaillageAncrage(points.Items(k), diago, {0, 0, 0, 0}, false);
        AjouterAncrageInduit(p_nom + std::to_string(k), points.Items(k), mat44_identity());
    }
    // The value -1 means that no node exists yet, so the first vertex opens the chain without a
    // segment and n vertices give n - 1 segments.
    int32_t precedent = -1;
    for (const t_vect3& point : points.Elements()) {
        const int32_t noeud = Allouer_Noeud(point);
        if (precedent >= 0)
            Allouer_maille(std::array<int32_t, 2>{precedent, noeud});
        precedent = noeud;
    }
    const t_liste_reels& positions = p_param.GetListeTravelerPosition();
    const TStringList& voyageurs = p_param.GetListeTravelerNames();
    for (int32_t t = 0; t < positions.GetCount(); ++t) {
        // Unlike the spread points, a traveller is not clamped to the path's end. Its marker is
        // made twice as large as theirs.
        const t_vect3 point = chemin.PointaDev(positions.GET_valeur(t), false, false);
        AjouterMaillageAncrage(point, 2 * diago, {0, 0, 0, 0}, false);
        AjouterAncrageInduit(p_nom + "_Traveler" + (t < voyageurs.GetCount() ? voyageurs[t] : std::string()),
                             point, mat44_identity());
    }
}

void t_Rail::BuildMesh() {
    invalider3D();
    // The anchors of the previous build are dropped first; otherwise each rebuild would publish
    // the same names again.
    ViderAncragesInduits();
    const t_liste_param_ancrage_induit& liste = f_pRail->listeParamsAncragesInduits;
    for (int32_t i = 0; i < liste.GetCount(); ++i) {
        const t_param_ancrage_induit& d = *liste.get_param_ancrage_induit(i);
        if (d.modeAncrageInduit == 0) {
            AjouterMaillageAncrage(d.PtRail1, f_pRail->diago, {0, 0, 0, 0}, false);
            AjouterAncrageInduit(d.nom, d.PtRail1, mat44_identity());
        } else {
            AddTrackAnchors(d, PrefixeAncrages(d, Getidentificateur()));
        }
    }
    // Set last, once every definition has its markers and anchors.
    f_maillage_Ok = true;
}

void t_Rail::ExportToReport(TStringList& p_rapport, bool p_ajouterEntete) {
    TStringList cells;
    if (p_ajouterEntete) {
        for (const char* header : {"ID", "Position linking coefficient", "Rotation linking coefficient"})
            report_row_add_cell(cells, header, nullptr, 1, nullptr, "");
        report_html_add_header_row(p_rapport, &cells, false, nullptr, true);
    }
    const t_pRail& p = *f_pRail;
    // The cells must follow the order of the header titles above. Only the identifier is escaped,
    // being free text; the other two are numbers formatted here or the fixed word.
    for (const std::string& texte :
         {html_escape(Getidentificateur()), report_number(p.f_PositionLinkingCoeff, 6),
          p.f_RotationLinkingCoeff > 0 ? report_number(p.f_RotationLinkingCoeff, 6) : std::string("Auto")})
        report_row_add_cell(cells, texte, nullptr, 1, nullptr, "");
    report_html_add_row(p_rapport, cells, true, nullptr);
}

} // namespace tv
