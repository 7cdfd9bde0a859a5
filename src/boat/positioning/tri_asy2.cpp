/*
 * Places an asymmetric headsail from distances measured on the boat, by building triangles from
 * known side lengths instead of looking up attachments on other elements. A parameter set holds
 * the measurements and converts them to and from a description line; the element exposes them by
 * index to its base class and turns them into the tack, head, clew and aft head point. The work is
 * done in the centre plane, with x at 0 on the tack point and y as height from the waterline, and
 * the sheet point is then set off to the side. Results are kept until the element is marked stale,
 * and the mesh is drawn from them.
 */
#include "boat/positioning/tri_asy2.h"

#include "boat/positioning/headsail_plane.h"
#include "boat/positioning/tri_ancrages.h"
#include "foundation/tokenisers.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace tv {

namespace {

inline constexpr std::string_view kMessageCalculAsy2 =
    "Asymmetrical(2) geometry calculation error; invalid input.";

// The apex over a base of length p_base with sides p_r1 from its start and p_r2 from its end:
// the abscissa along the base and the height (0 when there is no triangle; both 0 without a base).
t_vect2 asy2_sommet(double p_base, double p_r1, double p_r2) {
    if (p_base == 0)
        return {0, 0};
    // Subtracting the two circle equations gives the abscissa, which may fall outside the base.
    // Base 4 with sides 3 and 5 gives (16 + 9 - 25) / 8 = 0, an apex straight above the start.
    const double x = (p_base * p_base + p_r1 * p_r1 - p_r2 * p_r2) / (2 * p_base);
    const double s = (p_base + p_r1 + p_r2) / 2;
    const double produit = s * (s - p_base) * (s - p_r1) * (s - p_r2);
    // Heron's formula gives the area, and twice the area over the base is the height: for 4, 3 and
    // 5, s is 6, the product 36 and the height 2 * 6 / 4 = 3. Sides too short to meet make the
    // product negative, and the test keeps it out of the square root. A NaN side also gives height
    // 0 here, but the abscissa stays NaN and carries the failure on.
    const double y = produit > 0 ? 2 * std::sqrt(produit) / p_base : 0.0;
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Turns the apex's abscissa and height into a point of the plane. Both directions must be unit
// vectors at right angles, or the side lengths given to asy2_sommet are not preserved.
t_vect2 asy2_sur_base(t_vect2 p_origine, t_vect2 p_le_long, t_vect2 p_travers, t_vect2 p_sommet) {
    return vect2_add_scaled(vect2_add_scaled(p_origine, p_le_long, p_sommet[0]), p_travers, p_sommet[1]);
}

} // namespace

// ---- parameters ---------------------------------------------------------------------------------

t_ptri_Asy2::t_ptri_Asy2() {
    nom = "NewAsyGeometry";
}

std::unique_ptr<t_pElt> t_ptri_Asy2::get_copy() const {
    return std::make_unique<t_ptri_Asy2>(*this);
}

// Each read consumes the front of the line, so the order of the reads is the file format and must
// stay in step with GetLigneDescription. Angles must go through the degree reader there and the
// degree writer here alike.
void t_ptri_Asy2::DES_InitFromLigneDescription(std::string_view p_ligne) {
    std::string ligne(p_ligne);
    // Without an opening bracket the line is emptied, so the reads below find nothing instead of
    // taking values from unrelated text.
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    for (float* champ : {&f_MaxHoistToPoleEndOrTackPoint, &f_MaxHoistToCabinTop, &f_MaxHoistToSheetPoint,
                         &f_MeasuredJ, &f_FrontSideOfMastToTackPoint, &f_ForestayDeckToSheetPoint,
                         &f_EndProdToSheetPoint, &f_BowPulpitHeight, &f_PoleHeightAboveStem})
        *champ = des_next_float(ligne);
    f_TacksTo = des_next_name(ligne);
    for (float* champ :
         {&f_SpinnakerPoleLength, &f_marge_Amure, &f_marge_Ecoute, &f_marge_Drisse, &f_longueur_corne})
        *champ = des_next_float(ligne);
    f_angle_corne = des_next_degrees(ligne);
    f_twist_corne = des_next_degrees(ligne);
    f_incidence = des_next_degrees(ligne);
    f_dirEcoute = des_next_float(ligne);
    f_twistEcoute = des_next_degrees(ligne);
    for (float* champ :
         {&f_CenterLineToSheetPoint, &f_WaterLineDistToTackPoint, &f_WaterLineDistToCabinTop,
          &f_WaterLineDistToForestayDeck, &f_P4Luff, &f_P4Foot, &f_P4Leech, &f_P4SMG, &f_P4Area})
        *champ = des_next_float(ligne);
}

std::string t_ptri_Asy2::GetLigneDescription() const {
    // Works on a copy, so the stored name keeps its commas. A comma would split the name into two
    // values and shift all those after it; "Pole,end" is written as "Pole_end" and is read back
    // that way.
    std::string fixation = f_TacksTo;
    std::replace(fixation.begin(), fixation.end(), ',', '_');
    return des_description_line({des_number(f_MaxHoistToPoleEndOrTackPoint),
                                 des_number(f_MaxHoistToCabinTop),
                                 des_number(f_MaxHoistToSheetPoint),
                                 des_number(f_MeasuredJ),
                                 des_number(f_FrontSideOfMastToTackPoint),
                                 des_number(f_ForestayDeckToSheetPoint),
                                 des_number(f_EndProdToSheetPoint),
                                 des_number(f_BowPulpitHeight),
                                 des_number(f_PoleHeightAboveStem),
                                 escape_list_text(fixation),
                                 des_number(f_SpinnakerPoleLength),
                                 des_number(f_marge_Amure),
                                 des_number(f_marge_Ecoute),
                                 des_number(f_marge_Drisse),
                                 des_number(f_longueur_corne),
                                 des_degrees(f_angle_corne),
                                 des_degrees(f_twist_corne),
                                 des_degrees(f_incidence),
                                 des_number(f_dirEcoute),
                                 des_degrees(f_twistEcoute),
                                 des_number(f_CenterLineToSheetPoint),
                                 des_number(f_WaterLineDistToTackPoint),
                                 des_number(f_WaterLineDistToCabinTop),
                                 des_number(f_WaterLineDistToForestayDeck),
                                 des_number(f_P4Luff),
                                 des_number(f_P4Foot),
                                 des_number(f_P4Leech),
                                 des_number(f_P4SMG),
                                 des_number(f_P4Area)});
}

// ---- element ----------------------------------------------------------------------------------------

t_tri_Asy2::t_tri_Asy2(std::unique_ptr<t_ptri_Asy2> p_ptri_Asy2)
    : t_tri_voileAvant(p_ptri_Asy2 ? std::move(p_ptri_Asy2) : std::make_unique<t_ptri_Asy2>()) {
    // A null parameter set has been replaced by a default one above, so f_pTri can be used from
    // here on.
    f_positionnementGlobal = false;
    t_tri_Asy2::ReInitFromParams(true);
    FinishCreate("GEOASY2", "Asymmetrical geometry");
    // Must follow ReInitFromParams, which resets f_angleBo to 0 and would wipe the foot angle.
    f_angleBo = GetpTriAsy2().f_incidence;
}

// The points copied here are produced only by calculer_triangulation, which returns at once when
// f_calcul_ok is set. A copy already marked as computed would otherwise draw its forestay deck
// point, pulpit and mast at wrong places.
t_tri_Asy2::t_tri_Asy2(const t_tri_Asy2& p_source)
    : t_tri_voileAvant(p_source), f_AncForestayDeck(p_source.f_AncForestayDeck),
      f_PulpitCorner1(p_source.f_PulpitCorner1), f_PulpitCorner2(p_source.f_PulpitCorner2),
      f_PulpitCorner3(p_source.f_PulpitCorner3), f_FaceAvantPiedMat(p_source.f_FaceAvantPiedMat) {
    f_positionnementGlobal = p_source.f_positionnementGlobal;
}

t_tri_Asy2::~t_tri_Asy2() = default;

std::unique_ptr<t_element3D> t_tri_Asy2::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_tri_Asy2(*this));
}

// The cast is unchecked and relies on the constructor having installed a t_ptri_Asy2. The
// reference is writable even from a const element, and writing through it does not mark the
// corners stale; the caller has to do that.
t_ptri_Asy2& t_tri_Asy2::GetpTriAsy2() const {
    return static_cast<t_ptri_Asy2&>(*f_pTri);
}

std::string t_tri_Asy2::LigneDescription() const {
    return GetpTriAsy2().GetLigneDescription();
}

std::string t_tri_Asy2::MessageEchec() const {
    return std::string(kMessageCalculAsy2);
}

// Gives the address of the field, so one table serves both reading and writing by index. An
// unknown index gives nullptr, as does TacksTo, which is text and goes through GetParamTexte;
// callers must test the result.
float* t_tri_Asy2::ChampReel(int32_t p_indice) const {
    t_ptri_Asy2& p = GetpTriAsy2();
    switch (p_indice) {
    case MaxHoistToPoleEndOrTackPoint:
        return &p.f_MaxHoistToPoleEndOrTackPoint;
    case MaxHoistToCabinTop:
        return &p.f_MaxHoistToCabinTop;
    case MaxHoistToSheetPoint:
        return &p.f_MaxHoistToSheetPoint;
    case MeasuredJ:
        return &p.f_MeasuredJ;
    case FrontSideOfMastToTackPoint:
        return &p.f_FrontSideOfMastToTackPoint;
    case ForestayDeckToSheetPoint:
        return &p.f_ForestayDeckToSheetPoint;
    case EndProdToSheetPoint:
        return &p.f_EndProdToSheetPoint;
    case BowPulpitHeight:
        return &p.f_BowPulpitHeight;
    case PoleHeightAboveStem:
        return &p.f_PoleHeightAboveStem;
    case SpinnakerPoleLength:
        return &p.f_SpinnakerPoleLength;
    case CenterLineToSheetPoint:
        return &p.f_CenterLineToSheetPoint;
    case WaterLineDistToTackPoint:
        return &p.f_WaterLineDistToTackPoint;
    case WaterLineDistToCabinTop:
        return &p.f_WaterLineDistToCabinTop;
    case WaterLineDistToForestayDeck:
        return &p.f_WaterLineDistToForestayDeck;
    case P4Luff:
        return &p.f_P4Luff;
    case P4Foot:
        return &p.f_P4Foot;
    case P4Leech:
        return &p.f_P4Leech;
    case P4SMG:
        return &p.f_P4SMG;
    case P4Area:
        return &p.f_P4Area;
    case marge_Amure:
        return &p.f_marge_Amure;
    case marge_Ecoute:
        return &p.f_marge_Ecoute;
    case marge_Drisse:
        return &p.f_marge_Drisse;
    case Longueur_corne:
        return &p.f_longueur_corne;
    case Angle_corne:
        return &p.f_angle_corne;
    case Twist_corne:
        return &p.f_twist_corne;
    case incidence:
        return &p.f_incidence;
    case dirEcoute:
        return &p.f_dirEcoute;
    case twistEcoute:
        return &p.f_twistEcoute;
    default:
        return nullptr;
    }
}

t_tri_voileAvant::t_indicesTetiere t_tri_Asy2::IndicesTetiere() const {
    return {Longueur_corne, Angle_corne, Twist_corne, incidence};
}

// dirEcoute is left out because it is a fraction of the luff, not a length: 0.5 means the middle
// whatever the size of the sail. The angles and the P4 values are not listed either.
std::vector<int32_t> t_tri_Asy2::IndicesLongueurs() const {
    return {MaxHoistToPoleEndOrTackPoint,
            MaxHoistToCabinTop,
            MaxHoistToSheetPoint,
            MeasuredJ,
            FrontSideOfMastToTackPoint,
            ForestayDeckToSheetPoint,
            EndProdToSheetPoint,
            BowPulpitHeight,
            PoleHeightAboveStem,
            SpinnakerPoleLength,
            CenterLineToSheetPoint,
            WaterLineDistToTackPoint,
            WaterLineDistToCabinTop,
            WaterLineDistToForestayDeck,
            marge_Amure,
            marge_Ecoute,
            marge_Drisse,
            Longueur_corne};
}

std::string t_tri_Asy2::GetParamTexte(int32_t p_indice) const {
    return p_indice == TacksTo ? GetpTriAsy2().f_TacksTo : std::string();
}

// The 3D state is invalidated whatever the index, even when nothing has been stored.
void t_tri_Asy2::SetParamTexte(int32_t p_indice, const std::string& p_valeur) {
    if (p_indice == TacksTo)
        GetpTriAsy2().f_TacksTo = p_valeur;
    invalider3D();
}

// The foot angle and the global flag are reset before the base class runs, so it starts from a
// local positioning.
void t_tri_Asy2::ReInitFromParams(bool p_recurse) {
    f_angleBo = 0;
    f_positionnementGlobal = false;
    t_triangulation::ReInitFromParams(p_recurse);
}

bool t_tri_Asy2::PlacerSurSupport() {
    f_positionnementGlobal = false;
    return false;
}

// Leaves the lists untouched: the geometry comes from the element's own measurements and names no
// other element.
void t_tri_Asy2::GetRefElementDependants(TStringList& /*pv_noms*/, bool /*p_recurse*/,
                                         bool /*p_seulementSiVisible*/,
                                         TStringList* /*pv_nomsElementsCorrespondants*/) {}

// ---- the computation ----------------------------------------------------------------------------------

void t_tri_Asy2::calculer_triangulation() {
    if (f_calcul_ok)
        return;
    t_ptri_Asy2& p = GetpTriAsy2();
    // Set before the computation so that an earlier failure does not stick; the failure paths
    // below come after it.
    f_valide = true;
    // Start at the origin, so that corners not reached before an exception still have defined
    // values when they are stored.
    t_vect3 T{0, 0, 0}, H{0, 0, 0}, C{0, 0, 0}, K{0, 0, 0}, P3{0, 0, 0}, M3{0, 0, 0}, S3{0, 0, 0};
    try {
        const float Wt = p.f_WaterLineDistToTackPoint;
        const float Wc = p.f_WaterLineDistToCabinTop;
        const float Mt = p.f_FrontSideOfMastToTackPoint;
        const float Cl = p.f_CenterLineToSheetPoint;
        const t_vect2 P{0, Wt};
        // Mt is the slanted distance from the tack point to the mast front, so the horizontal part
        // comes from Pythagoras: Mt 5 with heights 4 and 1 gives x = -4, aft of the tack point. A
        // height difference larger than Mt gives NaN, not an exception, and is left to the finite
        // check at the end.
        f_FaceAvantPiedMat = {-std::sqrt(Mt * Mt - (Wc - Wt) * (Wc - Wt)), Wc};
        // The maximum hoist over the tack point and the mast front.
        const t_vect2 o = vect2_unit(point2d_difference(f_FaceAvantPiedMat, P));
        // Mt can serve as the base because the mast point was just built at that distance from P.
        // The result lies at the first hoist length from P and the second from the mast front.
        const t_vect2 M = asy2_sur_base(
            P, o, plan_horaire(o), asy2_sommet(Mt, p.f_MaxHoistToPoleEndOrTackPoint, p.f_MaxHoistToCabinTop));
        // The sheet point over the luff, its distances brought into the centre plane.
        const t_vect2 u = vect2_unit(point2d_difference(M, P));
        const double Es = p.f_EndProdToSheetPoint;
        const double Hs = p.f_MaxHoistToSheetPoint;
        // Both measured distances run to a point Cl off the centre plane, so each is shortened to
        // its projection: 5 with Cl 3 becomes 4. Putting Cl back as the third coordinate of S3
        // restores the measured lengths. A distance shorter than Cl gives NaN.
        const t_vect2 S =
            asy2_sur_base(P, u, plan_trigo(u),
                          asy2_sommet(vect2_distance(M, P), std::sqrt(Es * Es - double(Cl) * Cl),
                                      std::sqrt(Hs * Hs - double(Cl) * Cl)));
        S3 = {S[0], S[1], Cl};

        const float Bp = p.f_BowPulpitHeight;
        // The forestay deck point and the pulpit outline serve the drawing; the sail's corners
        // below do not depend on them.
        f_AncForestayDeck = {f_FaceAvantPiedMat[0] + p.f_MeasuredJ, p.f_WaterLineDistToForestayDeck};
        f_PulpitCorner1 = vect2_add_scaled(f_AncForestayDeck, u, Bp * u[1]);
        f_PulpitCorner2 = point2d_difference(f_PulpitCorner1, {0.8f * Bp, 0});
        f_PulpitCorner3 = {f_PulpitCorner2[0] - 0.2f * Bp, f_AncForestayDeck[1]};

        P3 = vect2_to_vect3(P, 0);
        M3 = vect2_to_vect3(M, 0);
        const t_vect3 u3 = vect3_unit(vect3_sub(P3, M3));
        // The two margins are applied with opposite signs along the same direction, so margins of
        // equal sign move tack and head in opposite directions and change the luff length by their
        // sum. P3 and M3 stay unchanged as the attachments.
        T = vect3_add_scaled(P3, u3, p.f_marge_Amure);
        H = vect3_add_scaled(M3, u3, -p.f_marge_Drisse);
        // Needs the final T and H, since the sheet's aim is measured on the luff with its margins
        // applied.
        C = ComputeClewFromAttachment(S3, T, H, p.f_twistEcoute, p.f_marge_Ecoute, p.f_dirEcoute,
                                      vect3_unit(vect3_sub(T, H)));
        // The head angles are always in the frame convention here.
        int32_t mode = 1;
        K = head_point_converting_once(T, H, C, p.f_longueur_corne, p.f_angle_corne, p.f_twist_corne, mode);
    } catch (const std::exception&) {
        // The exception stops here, and the code below still stores whatever corners were reached.
        SignalerEchec();
    }
    SetTri(T, H, C, K);
    // There is no separate gaff attachment in this geometry, so the aft head point K fills that
    // place too.
    SetAncragesTri(P3, M3, S3, K);
    // Takes no arguments and so must follow the storing of the corners. It catches the NaN results
    // of the square roots above, which raise nothing.
    InvaliderSiCoinsNonFinis();
    // Set after a failure as well, so bad input is not computed again on each request, only once
    // the element has been made stale.
    f_calcul_ok = true;
}

// ---- mesh ---------------------------------------------------------------------------------------------

void t_tri_Asy2::BuildMesh() {
    ViderMaillage();
    f_positionnementGlobal = false;
    // Must come before the reads of f_tri, f_ancragesTri and the pulpit points, so that they are
    // up to date.
    GetTriangle();
    const t_vect3 T = f_tri.amure;
    const t_vect3 C = f_tri.ecoute;
    const t_vect3 H = f_tri.drisse;
    // Tick length, a twentieth of the distance from tack to clew but at least 0.01: a foot of 4
    // gives 0.2, one of 0.1 gives 0.01.
    const float m = std::max(vect3_distance(C, T) / 20, 0.01f);
    const auto marque = [m](t_vect3 p_de, t_vect3 p_vers) {
        return vect3_add_scaled(p_de, vect3_unit(vect3_sub(p_de, p_vers)), m);
    };
    // The order in which nodes are added fixes the indexes used by the cells below. Here 0 to 3
    // are tack, clew, head and aft head point, and 4 to 7 their attachments in the same order.
    for (const t_vect3& point : {T, C, H, f_tri.corne, f_ancragesTri.amure, f_ancragesTri.ecoute,
                                 f_ancragesTri.drisse, f_ancragesTri.corne})
        AjouterNoeudPlace(point);
    // Nodes 8 to 11, joined in this order into the pulpit outline.
    for (const t_vect2& point : {f_AncForestayDeck, f_PulpitCorner1, f_PulpitCorner2, f_PulpitCorner3})
        AjouterNoeudPlace(point);
    // Nodes 12 to 17, two tick ends for each of tack, head and clew.
    for (const t_vect3& point :
         {marque(T, C), marque(T, H), marque(H, T), marque(H, C), marque(C, T), marque(C, H)})
        AjouterNoeudPlace(point);
    const t_vect3 mat = vect2_to_vect3(f_FaceAvantPiedMat, 0);
    AjouterNoeudPlace(mat);
    // Nodes 18 and 19: the line from the mast front stops halfway to the head attachment.
    AjouterNoeudPlace(vect3_middle(mat, f_ancragesTri.drisse));
    // The first three cells link each attachment to its corner and show the margins; the next
    // three are the corner ticks, with the corner as the middle node. A node inserted above shifts
    // these numbers.
    for (const auto& maille :
         {std::vector<int32_t>{4, 0}, std::vector<int32_t>{5, 1}, std::vector<int32_t>{6, 2},
          std::vector<int32_t>{12, 0, 13}, std::vector<int32_t>{14, 2, 15}, std::vector<int32_t>{16, 1, 17},
          std::vector<int32_t>{18, 19}, std::vector<int32_t>{8, 9, 10, 11}})
        Allouer_maille(maille);
    // The anchors are the sail's corners with margins applied, not the attachment points.
    PublierAncrages({{"Clew", C}, {"Tack", T}, {"HeadFwd", H}, {"HeadAft", f_tri.corne}});
    f_maillage_Ok = true;
}

} // namespace tv
