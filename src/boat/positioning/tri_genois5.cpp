/*
 * Places a genoa in three dimensions from distances measured between points of the rig and the
 * deck. calculer_triangulation solves them as a chain in which each step needs the points before
 * it: chainplates, maximum hoist, track ends, tack and head, car, clew. Distances to points off
 * the centre line are first reduced to the centre plane, and the offset is put back as the third
 * coordinate. The element also gives access to the parameters by index, and BuildMesh calls
 * GetTriangle before it draws the stored points.
 */
#include "boat/positioning/tri_genois5.h"

#include "boat/positioning/headsail_plane.h"
#include "foundation/tokenisers.h"
#include "foundation/vect_math.h"

#include <array>
#include <cmath>
#include <exception>
#include <numbers>
#include <utility>

namespace tv {

namespace {

// The apex of the triangle over the base of length p_base from p_depart along the unit p_e, at
// p_r1 from the start and p_r2 from the far end: its abscissa along p_e and its height over the
// base (Heron; not a number when there is no such triangle).
struct t_apexGenois5 {
    double x;
    double y;
};

// x comes from the law of cosines and may be negative or lie beyond the base. A base of 5 with
// sides 3 and 4 gives x = 18 / 10 = 1.8 and a height of 2.4. The side on which the apex lies is
// not decided here: the callers choose it by the sign they put before y.
t_apexGenois5 apex_genois5(double p_base, double p_r1, double p_r2) {
    return {(p_base * p_base + p_r1 * p_r1 - p_r2 * p_r2) / (2 * p_base),
            plan_hauteur_heron(p_base, p_r1, p_r2)};
}

t_vect2 plan_de_genois5(t_vect3 p_point) {
    return {p_point[0], p_point[1]};
}

} // namespace

// ---- parameters ---------------------------------------------------------------------------------

t_ptri_genois5::t_ptri_genois5() {
    nom = "NewGenoaGeometry";
}

std::unique_ptr<t_pElt> t_ptri_genois5::get_copy() const {
    return std::make_unique<t_ptri_genois5>(*this);
}

// Thirty values without names, read in the order in which GetLigneDescription writes them; a
// change to one needs the same change in the other.
void t_ptri_genois5::DES_InitFromLigneDescription(std::string_view p_ligne) {
    std::string ligne(p_ligne);
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    for (float* champ : {&c1_MaxHoist,
                         &c2_MaxHoistToFrontGenoaTrack,
                         &c3_MaxHoistToAftGenoaTrack,
                         &c4_MaxHoistToChainplatesAtDeckLevel,
                         &c5_Spreader1ToChainplatesAtDeckLevel,
                         &c6_Spreader2ToChainplatesAtDeckLevel,
                         &c7_Spreader3ToChainplatesAtDeckLevel,
                         &c8_Spreader4ToChainplatesAtDeckLevel,
                         &c9_ForedeckLength,
                         &c10_ForestayToChainplates,
                         &c11_ForestayToFrontGenoaTrack,
                         &c12_ForestayToAftGenoaTrack,
                         &c13_ForestayToBackstayAtDeckLevel,
                         &c14_ChainplatesOffCenterLine,
                         &c15_FrontGenoaTrackOffCenterLine,
                         &c16_AftGenoaTrackOffCenterLine,
                         &c17_TackOffset,
                         &c18_ClewHeightAboveDeck,
                         &c19_SheerAtBow,
                         &c20_SheerAtMast,
                         &c21_SheerAtAftTrack})
        *champ = des_next_float(ligne);
    // Percent in the line and a fraction in memory, as for c24: 2 becomes 0.02.
    c22_LuffReduc = des_next_float(ligne) / 100.0f;
    c23_TrackPos = des_next_float(ligne);
    c24_SheetDirVert = des_next_float(ligne) / 100.0f;
    c25_SheetDirLat = des_next_degrees(ligne);
    f_longueur_corne = des_next_float(ligne);
    f_angle_corne = des_next_degrees(ligne);
    f_twist_corne = des_next_degrees(ligne);
    f_ModeCalculCorne = des_next_int(ligne, 0);
    f_LuffTapeOffset = des_next_float(ligne);
}

std::string t_ptri_genois5::GetLigneDescription() const {
    std::vector<std::string> valeurs;
    for (const float champ : {c1_MaxHoist,
                              c2_MaxHoistToFrontGenoaTrack,
                              c3_MaxHoistToAftGenoaTrack,
                              c4_MaxHoistToChainplatesAtDeckLevel,
                              c5_Spreader1ToChainplatesAtDeckLevel,
                              c6_Spreader2ToChainplatesAtDeckLevel,
                              c7_Spreader3ToChainplatesAtDeckLevel,
                              c8_Spreader4ToChainplatesAtDeckLevel,
                              c9_ForedeckLength,
                              c10_ForestayToChainplates,
                              c11_ForestayToFrontGenoaTrack,
                              c12_ForestayToAftGenoaTrack,
                              c13_ForestayToBackstayAtDeckLevel,
                              c14_ChainplatesOffCenterLine,
                              c15_FrontGenoaTrackOffCenterLine,
                              c16_AftGenoaTrackOffCenterLine,
                              c17_TackOffset,
                              c18_ClewHeightAboveDeck,
                              c19_SheerAtBow,
                              c20_SheerAtMast,
                              c21_SheerAtAftTrack})
        valeurs.push_back(des_number(champ));
    // The elements of a braced list are const, so the loop takes a copy of each, and it is that
    // copy which is moved into the vector.
    for (std::string valeur :
         {des_number(c22_LuffReduc * 100.0f), des_number(c23_TrackPos), des_number(c24_SheetDirVert * 100.0f),
          des_degrees(c25_SheetDirLat), des_number(f_longueur_corne), des_degrees(f_angle_corne),
          des_degrees(f_twist_corne), std::to_string(f_ModeCalculCorne), des_number(f_LuffTapeOffset)})
        valeurs.push_back(std::move(valeur));
    return des_description_line(valeurs);
}

// ---- element ----------------------------------------------------------------------------------------

t_tri_genois5::t_tri_genois5(std::unique_ptr<t_ptri_genois5> p_ptri_genois5)
    : t_tri_voileAvant(p_ptri_genois5 ? std::move(p_ptri_genois5) : std::make_unique<t_ptri_genois5>()) {
    // A null argument has been replaced by default parameters, so GetpTriGenois5 has an object of
    // the right type to cast to.
    f_positionnementGlobal = false;
    t_triangulation::ReInitFromParams(true);
    FinishCreate("GEOGENOA5", "Genoa geometry");
}

t_tri_genois5::t_tri_genois5(const t_tri_genois5& p_source) = default;

t_tri_genois5::~t_tri_genois5() = default;

std::unique_ptr<t_element3D> t_tri_genois5::get_copy() const {
    auto copie = std::unique_ptr<t_tri_genois5>(new t_tri_genois5(*this));
    copie->f_positionnementGlobal = false;
    return copie;
}

t_ptri_genois5& t_tri_genois5::GetpTriGenois5() const {
    return static_cast<t_ptri_genois5&>(*f_pTri);
}

std::string t_tri_genois5::LigneDescription() const {
    return GetpTriGenois5().GetLigneDescription();
}

// Index n is found at position n - 1, so the array must follow the order of the index names: 1 is
// c1, 25 is c25 and 29 the luff tape offset. The addresses are those of the live values, with c22
// and c24 as fractions and the angles in radians.
float* t_tri_genois5::ChampReel(int32_t p_indice) const {
    t_ptri_genois5& p = GetpTriGenois5();
    const std::array<float*, 29> champs{&p.c1_MaxHoist,
                                        &p.c2_MaxHoistToFrontGenoaTrack,
                                        &p.c3_MaxHoistToAftGenoaTrack,
                                        &p.c4_MaxHoistToChainplatesAtDeckLevel,
                                        &p.c5_Spreader1ToChainplatesAtDeckLevel,
                                        &p.c6_Spreader2ToChainplatesAtDeckLevel,
                                        &p.c7_Spreader3ToChainplatesAtDeckLevel,
                                        &p.c8_Spreader4ToChainplatesAtDeckLevel,
                                        &p.c9_ForedeckLength,
                                        &p.c10_ForestayToChainplates,
                                        &p.c11_ForestayToFrontGenoaTrack,
                                        &p.c12_ForestayToAftGenoaTrack,
                                        &p.c13_ForestayToBackstayAtDeckLevel,
                                        &p.c14_ChainplatesOffCenterLine,
                                        &p.c15_FrontGenoaTrackOffCenterLine,
                                        &p.c16_AftGenoaTrackOffCenterLine,
                                        &p.c17_TackOffset,
                                        &p.c18_ClewHeightAboveDeck,
                                        &p.c19_SheerAtBow,
                                        &p.c20_SheerAtMast,
                                        &p.c21_SheerAtAftTrack,
                                        &p.c22_LuffReduc,
                                        &p.c23_TrackPos,
                                        &p.c24_SheetDirVert,
                                        &p.c25_SheetDirLat,
                                        &p.f_longueur_corne,
                                        &p.f_angle_corne,
                                        &p.f_twist_corne,
                                        &p.f_LuffTapeOffset};
    // Also refuses 0, the index IndicesTetiere gives for the foot angle, which would otherwise
    // read before the array. f_ModeCalculCorne is not in the array and has no index here.
    if (p_indice < 1 || p_indice > static_cast<int32_t>(champs.size()))
        return nullptr;
    return champs[static_cast<size_t>(p_indice - 1)];
}

t_tri_voileAvant::t_indicesTetiere t_tri_genois5::IndicesTetiere() const {
    // No value holds the foot angle.
    return {Longueur_corne, Angle_corne, Twist_corne, 0};
}

// c22 and c24 are fractions and c25 is an angle, so only c23 is taken from those after c21. The
// loop relies on c1 to c21 having consecutive indexes.
std::vector<int32_t> t_tri_genois5::IndicesLongueurs() const {
    std::vector<int32_t> indices{Longueur_corne, c23_TrackPos, LuffTapeOffset};
    for (int32_t indice = c1_MaxHoist; indice <= c21_SheerAtAftTrack; ++indice)
        indices.push_back(indice);
    return indices;
}

// The angle comes in degrees and is held in f_angleBo in radians: 90 becomes about 1.571. The
// description line has no place for it.
void t_tri_genois5::UpdateAngleBordure(float p_AngleBordureDegre) {
    f_angleBo = static_cast<float>(double(p_AngleBordureDegre) / 180 * std::numbers::pi);
}

// As an element of the scene without references: nothing to list or rename.
void t_tri_genois5::GetRefElementDependants(TStringList& /*pv_noms*/, bool /*p_recurse*/,
                                            bool /*p_seulementSiVisible*/,
                                            TStringList* /*pv_nomsElementsCorrespondants*/) {}

void t_tri_genois5::GetRefInterneElementDependants(TStringList& /*pv_noms*/, bool /*p_recurse*/,
                                                   bool /*p_seulementSiVisible*/) {}

void t_tri_genois5::SetNomRefElementDependant(int32_t /*p_indice*/, const std::string& /*p_nouveauNom*/) {}

// ---- the computation ----------------------------------------------------------------------------------

void t_tri_genois5::calculer_triangulation() {
    if (f_calcul_ok)
        return;
    t_ptri_genois5& p = GetpTriGenois5();
    // Raised before the work, so that an earlier failure does not outlast corrected input.
    f_valide = true;
    f_origine = {0, 0, 0};
    t_vect3 T{0, 0, 0}, H{0, 0, 0}, C{0, 0, 0}, K{0, 0, 0};
    try {
        const double c14 = p.c14_ChainplatesOffCenterLine;
        const double c16 = p.c16_AftGenoaTrackOffCenterLine;
        const double c15 = p.c15_FrontGenoaTrackOffCenterLine;
        const auto carre = [](double p_valeur) { return p_valeur * p_valeur; };
        // x runs forward, y up and z away from the centre line. The forestay foot has x = 0 and
        // its sheer as y, so y = 0 is the level from which the sheers count.
        f_BottomForestay = {0, p.c19_SheerAtBow, 0};
        const double hauteurCadenes = double(p.c19_SheerAtBow) - p.c20_SheerAtMast;
        // c10 is a straight distance in space, so the sideways offset and the height difference
        // are both taken out to leave the distance along x: c10 = 3, c14 = 2 and a height
        // difference of 1 give x = -2. Too short a c10 gives a value that is not a number.
        f_ChainPlates = {static_cast<float>(-std::sqrt(carre(p.c10_ForestayToChainplates) - carre(c14) -
                                                       carre(hauteurCadenes))),
                         p.c20_SheerAtMast, p.c14_ChainplatesOffCenterLine};

        // The maximum hoist in the centre plane, over the forestay foot and the chainplates brought
        // to that plane.
        const t_vect2 pied = plan_de_genois5(f_BottomForestay);
        {
            // The three sides must lie in the centre plane, so c10 and c4 lose their sideways part
            // c14. The side from foot to hoist is in that plane already; it is c1 + c17 because
            // the hoist counts from the tack, which stands c17 up the forestay.
            const t_vect2 e = vect2_unit(point2d_difference(plan_de_genois5(f_ChainPlates), pied));
            const t_apexGenois5 apex =
                apex_genois5(std::sqrt(carre(p.c10_ForestayToChainplates) - carre(c14)),
                             double(p.c1_MaxHoist) + p.c17_TackOffset,
                             std::sqrt(carre(p.c4_MaxHoistToChainplatesAtDeckLevel) - carre(c14)));
            // e points aft here, so its perpendicular from plan_trigo points down, and the minus
            // sign puts the hoist above the deck.
            const t_vect2 Q = vect2_add_scaled(vect2_add_scaled(pied, e, static_cast<float>(apex.x)),
                                               plan_trigo(e), static_cast<float>(-apex.y));
            f_MaxHoistPos = {Q[0], Q[1], 0};
        }

        // The track ends, measured on the forestay, aft of it.
        {
            // Now e points up the forestay and the same perpendicular points aft, hence the plus
            // sign before the height further down.
            const t_vect2 e = vect2_unit(point2d_difference(plan_de_genois5(f_MaxHoistPos), pied));
            const double base = double(p.c1_MaxHoist) + p.c17_TackOffset;
            const auto finRail = [&](double p_depuisPied, double p_depuisDrisse, double p_horsAxe) {
                // Both ends of the base lie in the centre plane, so a distance of 5 to a point 3
                // off that plane counts as 4 within it.
                const t_apexGenois5 apex =
                    apex_genois5(base, std::sqrt(carre(p_depuisPied) - carre(p_horsAxe)),
                                 std::sqrt(carre(p_depuisDrisse) - carre(p_horsAxe)));
                const t_vect2 Q = vect2_add_scaled(vect2_add_scaled(pied, e, static_cast<float>(apex.x)),
                                                   plan_trigo(e), static_cast<float>(apex.y));
                return t_vect3{Q[0], Q[1], static_cast<float>(p_horsAxe)};
            };
            f_AftGenoaTrack = finRail(p.c12_ForestayToAftGenoaTrack, p.c3_MaxHoistToAftGenoaTrack, c16);
            f_FrontGenoaTrack = finRail(p.c11_ForestayToFrontGenoaTrack, p.c2_MaxHoistToFrontGenoaTrack, c15);
        }

        f_MastFoot = {f_BottomForestay[0] - p.c9_ForedeckLength, f_BottomForestay[1], 0};
        f_BackStayBase = {f_BottomForestay[0] - p.c13_ForestayToBackstayAtDeckLevel, p.c21_SheerAtAftTrack,
                          0};

        T = vect3_add_scaled(f_BottomForestay, vect3_unit(point3d_sub(f_MaxHoistPos, f_BottomForestay)),
                             p.c17_TackOffset);
        // c22 shortens the luff from the top: the hoist is c1 from the tack, so c1 = 15 and c22 =
        // 0.02 bring the head down by 0.3 and leave a luff of 14.7.
        H = vect3_add_scaled(f_MaxHoistPos, point3d_sub(T, f_MaxHoistPos), p.c22_LuffReduc);
        // c23 is a length from the front end, not a share of the track, and nothing limits it: a
        // value above the track's length puts the car past the aft end.
        f_TrackPos = vect3_add_scaled(
            f_FrontGenoaTrack, vect3_unit(point3d_sub(f_AftGenoaTrack, f_FrontGenoaTrack)), p.c23_TrackPos);

        // The sheet from the car towards its aim on the luff; the clew where it stands c18 above the
        // track, measured across the track in its vertical plane, then turned aside about the
        // vertical through the car.
        const t_vect3 vise = vect3_add_scaled(T, point3d_sub(H, T), p.c24_SheetDirVert);
        const t_vect3 s = vect3_unit(point3d_sub(vise, f_TrackPos));
        const t_vect3 w = point3d_sub(f_AftGenoaTrack, f_FrontGenoaTrack);
        // The first cross product is level and square to the track; crossing it with w again gives
        // the upward perpendicular in the track's vertical plane.
        const t_vect3 v = vect3_unit(vect3_cross(vect3_unit(vect3_cross(w, {0, 1, 0})), w));
        const double alpha = vect3_angle(v, s);
        // A step d along the sheet rises d * cos(alpha) across the track, so a height of 0.4 with
        // the sheet 60 degrees off v takes a step of 0.8. Near 90 degrees the cosine nears zero
        // and the clew runs far away.
        const t_vect3 C0 = vect3_add_scaled(
            f_TrackPos, s, static_cast<float>(double(p.c18_ClewHeightAboveDeck) / std::cos(alpha)));
        // Turning about the vertical through the car keeps the clew's level and its distance from
        // the car.
        C = vect3_rotate_axis(f_TrackPos, {0, 1, 0}, C0, -p.c25_SheetDirLat);

        // Saved before the offset: the mesh joins them to the shifted corners, and the twist below
        // needs a point of its axis that is still on the forestay.
        f_AmureAvantLuffTapeOffset = T;
        f_DrisseAvantLuffTapeOffset = H;
        const t_vect3 a = vect3_unit(point3d_sub(H, T));
        // The direction from tack to clew without its part along the luff, so that the offset
        // moves the luff squarely towards the clew and does not slide it along the forestay. The
        // clew must therefore be known first.
        const t_vect3 versEcoute = vect3_unit(vect3_cross(vect3_cross(a, point3d_sub(C, T)), a));
        T = vect3_add_scaled(T, versEcoute, p.f_LuffTapeOffset);
        H = vect3_add_scaled(H, versEcoute, p.f_LuffTapeOffset);
        // The axis is the luff line before the offset. With no offset the head lies on it and the
        // twist leaves H in place.
        H = vect3_rotate_axis(f_AmureAvantLuffTapeOffset, a, H, p.f_twist_corne);
        K = head_point_converting_once(T, H, C, p.f_longueur_corne, p.f_angle_corne, p.f_twist_corne,
                                       p.f_ModeCalculCorne, 2);
    } catch (const std::exception&) {
        SignalerEchec();
    }
    SetTri(T, H, C, K);
    SetAncragesTri(f_BottomForestay, f_MaxHoistPos, f_TrackPos, K);
    // An impossible triangle need not throw: its root may only yield a value that is not a number,
    // which has to be looked for in the corners.
    InvaliderSiCoinsNonFinis();
    f_calcul_ok = true;
}

// ---- mesh ---------------------------------------------------------------------------------------------

void t_tri_genois5::BuildMesh() {
    ViderMaillage();
    f_positionnementGlobal = false;
    GetTriangle();
    const t_triangle& tri = f_tri;
    const t_vect3 C = tri.ecoute;
    const t_vect3 H = tri.drisse;
    const t_vect3 T = tri.amure;
    // A fourteenth of the leech and a tenth of the foot, for the short marks drawn from each
    // corner along those edges as nodes 11 to 14.
    const t_vect3 chute = vect3_scale(point3d_sub(H, C), 1.0f / 14.0f);
    const t_vect3 bordure = vect3_scale(point3d_sub(T, C), 0.1f);
    // Nodes are numbered in the order of this list, from C as 0 to the head before the offset as
    // 21. The pairs and the deck line below use these numbers, so a new point belongs at the end.
    for (const t_vect3& point : {C,
                                 tri.corne,
                                 H,
                                 T,
                                 f_origine,
                                 f_MastFoot,
                                 f_MaxHoistPos,
                                 f_BottomForestay,
                                 f_FrontGenoaTrack,
                                 f_AftGenoaTrack,
                                 f_TrackPos,
                                 vect3_add(C, chute),
                                 point3d_sub(H, chute),
                                 vect3_add(C, bordure),
                                 point3d_sub(T, bordure),
                                 t_vect3{f_BackStayBase[0], 0, 0},
                                 f_BackStayBase,
                                 f_ChainPlates,
                                 t_vect3{f_ChainPlates[0], f_ChainPlates[1], 0},
                                 t_vect3{f_AftGenoaTrack[0], f_AftGenoaTrack[1], 0},
                                 f_AmureAvantLuffTapeOffset,
                                 f_DrisseAvantLuffTapeOffset})
        AjouterNoeudPlace(point);
    // Among the pairs, 7-6 is the forestay, 8-9 the track, 10-0 the sheet, 4-15 the level y = 0
    // and 6-17 the line from the hoist to the chainplates.
    for (const auto& [de, vers] : {std::pair{3, 20}, std::pair{2, 21}, std::pair{7, 6}, std::pair{7, 5},
                                   std::pair{8, 9}, std::pair{10, 0}, std::pair{3, 14}, std::pair{0, 13},
                                   std::pair{2, 12}, std::pair{0, 11}, std::pair{4, 15}, std::pair{6, 17}})
        AjouterSegment(de, vers);
    // The deck line from the forestay foot to the backstay base, through the chainplates and the aft
    // track end brought to the centre plane, in the order they come along the deck.
    const bool cadenesDabord = vect3_dot(point3d_sub(f_AftGenoaTrack, f_ChainPlates),
                                         point3d_sub(f_BottomForestay, f_ChainPlates)) < 0;
    // The product is negative when the aft track end and the forestay foot lie on opposite sides
    // of the chainplates. Along x alone, chainplates at -4 and a track end at -7 give -3 * 4 =
    // -12, so node 18 comes before 19; a track end at -3 gives 4 and the reverse order.
    Allouer_maille(cadenesDabord ? std::array<int32_t, 4>{7, 18, 19, 16}
                                 : std::array<int32_t, 4>{7, 19, 18, 16});
    PublierAncrages({{"Clew", C}, {"Tack", T}, {"HeadFwd", H}, {"HeadAft", tri.corne}});
    f_maillage_Ok = true;
}

} // namespace tv
