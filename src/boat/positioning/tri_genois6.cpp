/*
 * Places a headsail in space from distances taped to the stem and to the halyard's maximum hoist.
 * The parameter class reads and writes those values in one fixed order, and the element reaches
 * them by index through pointer-to-member tables. The computation first builds the rig in a flat
 * frame with the stem at the origin, adds the spreaders, turns and raises everything to the sheer
 * heights, then lays the luff, clew and head on it. The mesh step asks for that triangle first,
 * then copies the stored points into nodes whose numbers its segments use directly.
 */
#include "boat/positioning/tri_genois6.h"

#include "boat/positioning/headsail_plane.h"
#include "curves/triangle_tools.h"
#include "foundation/circles.h"
#include "foundation/intersections.h"
#include "foundation/mat44.h"
#include "foundation/scalar.h"
#include "foundation/tokenisers.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace tv {

namespace {

using t_champGenois6 = float t_ptri_genois6::*;

// The 43 distances and heights from the maximum hoist to the front of the mast up to the sheer at
// the cap shroud, in the order of their indexes and of the line.
constexpr std::array<t_champGenois6, 43> kMesuresGenois6{&t_ptri_genois6::c_MaxHoistToDeckMastInterFwd,
                                                         &t_ptri_genois6::c_MaxHoistToTackPin,
                                                         &t_ptri_genois6::c_MaxHoistToFurlingShackle,
                                                         &t_ptri_genois6::c_MaxHoistToStem,
                                                         &t_ptri_genois6::c_MaxLuffTopShackleToBottomShackle,
                                                         &t_ptri_genois6::c_StemToDeckMastInterFwd,
                                                         &t_ptri_genois6::c_StemToTackPinOrBottomShackle,
                                                         &t_ptri_genois6::c_DeckMidPtOnSheerLineToStem,
                                                         &t_ptri_genois6::c_DeckMidPtOnSheerLineToMaxHoist,
                                                         &t_ptri_genois6::c_DeckMidPtOnSheerLineToCenterLine,
                                                         &t_ptri_genois6::c_Track1FrontToStem,
                                                         &t_ptri_genois6::c_Track1FrontToMaxHoist,
                                                         &t_ptri_genois6::c_Track1FrontToCenterLine,
                                                         &t_ptri_genois6::c_Track1BackToStem,
                                                         &t_ptri_genois6::c_Track1BackToMaxHoist,
                                                         &t_ptri_genois6::c_Track1BackToCenterLine,
                                                         &t_ptri_genois6::c_Track2FrontToStem,
                                                         &t_ptri_genois6::c_Track2FrontToMaxHoist,
                                                         &t_ptri_genois6::c_Track2FrontToCenterLine,
                                                         &t_ptri_genois6::c_Track2BackToStem,
                                                         &t_ptri_genois6::c_Track2BackToMaxHoist,
                                                         &t_ptri_genois6::c_Track2BackToCenterLine,
                                                         &t_ptri_genois6::c_FwdLowerShroudToStem,
                                                         &t_ptri_genois6::c_FwdLowerShroudToMaxHoist,
                                                         &t_ptri_genois6::c_FwdLowerShroudToCenterLine,
                                                         &t_ptri_genois6::c_AftLowerShroudToStem,
                                                         &t_ptri_genois6::c_AftLowerShroudToMaxHoist,
                                                         &t_ptri_genois6::c_AftLowerShroudToCenterLine,
                                                         &t_ptri_genois6::c_CapShroudToStem,
                                                         &t_ptri_genois6::c_CapShroudToMaxHoist,
                                                         &t_ptri_genois6::c_CapShroudToCenterLine,
                                                         &t_ptri_genois6::c_InHaulerToStem,
                                                         &t_ptri_genois6::c_InHaulerToMaxHoist,
                                                         &t_ptri_genois6::c_InHaulerToCenterLine,
                                                         &t_ptri_genois6::c_OutBoardLead1ToStem,
                                                         &t_ptri_genois6::c_OutBoardLead1ToMaxHoist,
                                                         &t_ptri_genois6::c_OutBoardLead1ToCenterLine,
                                                         &t_ptri_genois6::c_OutBoardLead2ToStem,
                                                         &t_ptri_genois6::c_OutBoardLead2ToMaxHoist,
                                                         &t_ptri_genois6::c_OutBoardLead2ToCenterLine,
                                                         &t_ptri_genois6::c_MastSectionWidth,
                                                         &t_ptri_genois6::c_SheerAtStem,
                                                         &t_ptri_genois6::c_SheerAtCapShroud};

// Entry k belongs to the same spreader as entry k of the unhook table below; PlacerBarres pairs
// the two by position.
constexpr std::array<t_champGenois6, 4> kPointesBarresGenois6{
    &t_ptri_genois6::c_Spreader1TipToTackPin, &t_ptri_genois6::c_Spreader2TipToTackpin,
    &t_ptri_genois6::c_Spreader3TipToTackpin, &t_ptri_genois6::c_Spreader4TipToTackpin};
// The line holds the four tip distances first and then these four, not pair by pair, so each table
// is read and written by its own loop.
constexpr std::array<t_champGenois6, 4> kDecrochesBarresGenois6{
    &t_ptri_genois6::c_Spreader1UnhookDownToTackPin, &t_ptri_genois6::c_Spreader2UnhookDownToTackPin,
    &t_ptri_genois6::c_Spreader3UnhookDownToTackPin, &t_ptri_genois6::c_Spreader4UnhookDownToTackPin};

// Where each of n spreaders starts up the mast (part of the mast front to maximum hoist
// distance), and how far out its tip goes (part of the cap shroud's offset from the mast).
struct t_estimationBarresGenois6 {
    // Entry 0 is the lowest spreader; in the row for n spreaders only the first n entries are
    // read, and the zeros after them are filler.
    std::array<float, 4> hauteur;
    std::array<float, 4> deport;
};
constexpr std::array<t_estimationBarresGenois6, 4> kEstimationsBarresGenois6{{
    {{0.515f, 0, 0, 0}, {1.073f, 0, 0, 0}},
    {{0.376f, 0.688f, 0, 0}, {1.074f, 0.701f, 0, 0}},
    {{0.285f, 0.523f, 0.762f, 0}, {1.072f, 0.938f, 0.563f, 0}},
    {{0.23f, 0.422f, 0.615f, 0.807f}, {1.072f, 0.958f, 0.783f, 0.473f}},
}};

// Below this a distance to the stem or to the maximum hoist is not measured.
constexpr float kMesureAbsenteGenois6 = 0.001f;

// A quarter turn counter-clockwise about the z axis.
t_vect3 quart_de_tour_genois6(t_vect3 p_v) {
    // Forward is +x here, so an upward direction (0, 1, 0) becomes (-1, 0, 0), which points aft.
    // The callers rely on that sense to put the mast's back face and the deck fittings behind the
    // line they turn.
    return {-p_v[1], p_v[0], p_v[2]};
}

// The spreader count when the spreaders are placed (1 to 4); 0 otherwise.
int32_t barres_placees_genois6(int32_t p_nombre) {
    // A count of 5 or of -1 gives 0, so placement, mesh segments and anchors all drop the
    // spreaders together and the tables of four are never indexed past their end.
    return p_nombre >= 1 && p_nombre <= 4 ? p_nombre : 0;
}

} // namespace

// ---- parameters ---------------------------------------------------------------------------------

t_ptri_genois6::t_ptri_genois6() {
    // Only the name is set here; the measurements keep the default values of their members.
    nom = "NewGenoaGeometry";
}

// Copies through the concrete type, so a caller that holds only a t_pElt still gets every
// measurement.
std::unique_ptr<t_pElt> t_ptri_genois6::get_copy() const {
    return std::make_unique<t_ptri_genois6>(*this);
}

// Each call takes the next value off the front of the local text, so the order of the statements
// is the file format. It must stay the same as in GetLigneDescription, or every later value shifts
// into the wrong field.
void t_ptri_genois6::DES_InitFromLigneDescription(std::string_view p_ligne) {
    std::string ligne(p_ligne);
    // Without an opening bracket the text is emptied, and the reads below still run and assign
    // every field, so no earlier value survives a bad line.
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    f_longueur_corne = des_next_float(ligne);
    f_angle_corne = des_next_degrees(ligne);
    f_twist_corne = des_next_degrees(ligne);
    for (const t_champGenois6 champ : kMesuresGenois6)
        this->*champ = des_next_float(ligne);
    c_nbSpreaders = des_next_int(ligne, 0);
    c_idTrackUsed = des_next_int(ligne, 0);
    c_idOutBoardLeadUsed = des_next_int(ligne, 0);
    // Percent in the line, a fraction in memory: 1.5 becomes 0.015. The vertical sheeting two
    // reads below is treated the same way, and both are multiplied by 100 again on writing.
    c_LuffReduc = des_next_float(ligne) / 100.0f;
    c_TrackPosFromFront = des_next_float(ligne);
    c_SheetDirVert = des_next_float(ligne) / 100.0f;
    c_SheetDirLat = des_next_degrees(ligne);
    c_SheetLength = des_next_float(ligne);
    c_modeFurling = des_next_int(ligne, 0);
    f_ModeCalculCorne = des_next_int(ligne, 0);
    c_HeadMargin = des_next_float(ligne);
    c_TackMargin = des_next_float(ligne);
    c_ClewMode = des_next_int(ligne, 0);
    c_LP = des_next_float(ligne);
    // The line carries one LP value; the second member is filled from it and is not written back.
    c_2DLP = c_LP;
    c_2DClewHeight = des_next_float(ligne);
    for (const t_champGenois6 champ : kPointesBarresGenois6)
        this->*champ = des_next_float(ligne);
    for (const t_champGenois6 champ : kDecrochesBarresGenois6)
        this->*champ = des_next_float(ligne);
}

// The mirror of the reader: 3 head values, 43 measurements, 15 settings, then 4 tip and 4 unhook
// distances, 69 values in all. Angles and percentages go back to the units of the line.
std::string t_ptri_genois6::GetLigneDescription() const {
    std::vector<std::string> valeurs{des_number(f_longueur_corne), des_degrees(f_angle_corne),
                                     des_degrees(f_twist_corne)};
    for (const t_champGenois6 champ : kMesuresGenois6)
        valeurs.push_back(des_number(this->*champ));
    for (std::string valeur :
         {std::to_string(c_nbSpreaders), std::to_string(c_idTrackUsed), std::to_string(c_idOutBoardLeadUsed),
          des_number(c_LuffReduc * 100.0f), des_number(c_TrackPosFromFront),
          des_number(c_SheetDirVert * 100.0f), des_degrees(c_SheetDirLat), des_number(c_SheetLength),
          std::to_string(c_modeFurling), std::to_string(f_ModeCalculCorne), des_number(c_HeadMargin),
          des_number(c_TackMargin), std::to_string(c_ClewMode), des_number(c_LP), des_number(c_2DClewHeight)})
        valeurs.push_back(std::move(valeur));
    for (const t_champGenois6 champ : kPointesBarresGenois6)
        valeurs.push_back(des_number(this->*champ));
    for (const t_champGenois6 champ : kDecrochesBarresGenois6)
        valeurs.push_back(des_number(this->*champ));
    return des_description_line(valeurs);
}

// ---- element ----------------------------------------------------------------------------------------

t_tri_genois6::t_tri_genois6(std::unique_ptr<t_ptri_genois6> p_ptri_genois6)
    : t_tri_voileAvant(p_ptri_genois6 ? std::move(p_ptri_genois6) : std::make_unique<t_ptri_genois6>()) {
    // A null parameter object has already been replaced by a default one above, so f_pTri can be
    // used from here on. The qualified call picks the base version of the initialisation.
    f_positionnementGlobal = false;
    t_triangulation::ReInitFromParams(true);
    FinishCreate("GEOGENOA6", "Genoa geometry");
}

t_tri_genois6::t_tri_genois6(const t_tri_genois6& p_source) = default;

t_tri_genois6::~t_tri_genois6() = default;

// The flag is cleared again on the copy, whatever the copied object held, so the copy starts in
// the same state as a newly constructed element.
std::unique_ptr<t_element3D> t_tri_genois6::get_copy() const {
    auto copie = std::unique_ptr<t_tri_genois6>(new t_tri_genois6(*this));
    copie->f_positionnementGlobal = false;
    return copie;
}

// The cast needs no check because the constructor accepts only this parameter type and creates the
// same type when given null.
t_ptri_genois6& t_tri_genois6::GetpTriGenois6() const {
    return static_cast<t_ptri_genois6&>(*f_pTri);
}

std::string t_tri_genois6::LigneDescription() const {
    return GetpTriGenois6().GetLigneDescription();
}

// The pointer leads into the live parameter object, so a write through it changes the measurement
// itself. The first three ranges are mapped by subtraction, which holds only while the enumerators
// run in the same order as the tables: the index of the first measurement gives entry 0, the next
// one entry 1. Whole-number settings are not found here and give null.
float* t_tri_genois6::ChampReel(int32_t p_indice) const {
    t_ptri_genois6& p = GetpTriGenois6();
    if (p_indice >= MaxHoistToDeckMastInterFwd && p_indice <= SheerAtCapShroud)
        return &(p.*kMesuresGenois6[static_cast<size_t>(p_indice - MaxHoistToDeckMastInterFwd)]);
    if (p_indice >= Spreader1TipToTackPin && p_indice <= Spreader4TipToTackpin)
        return &(p.*kPointesBarresGenois6[static_cast<size_t>(p_indice - Spreader1TipToTackPin)]);
    if (p_indice >= Spreader1UnhookDownToTackPin && p_indice <= Spreader4UnhookDownToTackPin)
        return &(p.*kDecrochesBarresGenois6[static_cast<size_t>(p_indice - Spreader1UnhookDownToTackPin)]);
    switch (p_indice) {
    case longueur_corne:
        return &p.f_longueur_corne;
    case angle_corne:
        return &p.f_angle_corne;
    case twist_corne:
        return &p.f_twist_corne;
    case LuffReduc:
        return &p.c_LuffReduc;
    case TrackPosFromFront:
        return &p.c_TrackPosFromFront;
    case SheetDirVert:
        return &p.c_SheetDirVert;
    case SheetDirLat:
        return &p.c_SheetDirLat;
    case SheetLength:
        return &p.c_SheetLength;
    case HeadMargin:
        return &p.c_HeadMargin;
    case TackMargin:
        return &p.c_TackMargin;
    case LP:
        return &p.c_LP;
    case ClewHeight:
        return &p.c_2DClewHeight;
    default:
        return nullptr;
    }
}

// The counterpart of ChampReel for counts and choices; an index that belongs to a real value gives
// null here. The head angle convention, f_ModeCalculCorne, has no index in either lookup.
int32_t* t_tri_genois6::ChampEntier(int32_t p_indice) const {
    t_ptri_genois6& p = GetpTriGenois6();
    switch (p_indice) {
    case nbSpreaders:
        return &p.c_nbSpreaders;
    case idTrackUsed:
        return &p.c_idTrackUsed;
    case idOutBoardLeadUsed:
        return &p.c_idOutBoardLeadUsed;
    case modeFurling:
        return &p.c_modeFurling;
    case ClewMode:
        return &p.c_ClewMode;
    default:
        return nullptr;
    }
}

t_tri_voileAvant::t_indicesTetiere t_tri_genois6::IndicesTetiere() const {
    // No value holds the foot angle.
    return {longueur_corne, angle_corne, twist_corne, 0};
}

// The 43 measurements are added by running over their consecutive indexes, the other lengths by
// name. The sheer heights and the mast width belong to that run, so they count as lengths too.
std::vector<int32_t> t_tri_genois6::IndicesLongueurs() const {
    std::vector<int32_t> indices{longueur_corne, TrackPosFromFront, LP, ClewHeight};
    for (int32_t indice = MaxHoistToDeckMastInterFwd; indice <= SheerAtCapShroud; ++indice)
        indices.push_back(indice);
    return indices;
}

// c_2DLP has no index in ChampReel, so a scaling that works through indexes cannot reach it;
// multiplying it here keeps it in step with c_LP.
void t_tri_genois6::ScaleParametres(float p_facteur) {
    t_tri_voileAvant::ScaleParametres(p_facteur);
    GetpTriGenois6().c_2DLP *= p_facteur;
}

// Degrees in, radians stored: 90 gives about 1.5708. The computed flag is left alone, so a
// placement already made stays as it is.
void t_tri_genois6::UpdateAngleBordure(float p_AngleBordureDegre) {
    f_angleBo = static_cast<float>(double(p_AngleBordureDegre) / 180 * std::numbers::pi);
}

// As an element of the scene without references: nothing to list or rename.
void t_tri_genois6::GetRefElementDependants(TStringList& /*pv_noms*/, bool /*p_recurse*/,
                                            bool /*p_seulementSiVisible*/,
                                            TStringList* /*pv_nomsElementsCorrespondants*/) {}

void t_tri_genois6::GetRefInterneElementDependants(TStringList& /*pv_noms*/, bool /*p_recurse*/,
                                                   bool /*p_seulementSiVisible*/) {}

void t_tri_genois6::SetNomRefElementDependant(int32_t /*p_indice*/, const std::string& /*p_nouveauNom*/) {}

// Pointers to the members themselves, lowest spreader first, so PlacerBarres and the final turn
// write the stored points in place. Tips follows the same order.
std::array<t_vect3*, 4> t_tri_genois6::Bases() {
    return {&f_ptSpreaderBase1, &f_ptSpreaderBase2, &f_ptSpreaderBase3, &f_ptSpreaderBase4};
}

std::array<t_vect3*, 4> t_tri_genois6::Tips() {
    return {&f_ptSpreaderTip1, &f_ptSpreaderTip2, &f_ptSpreaderTip3, &f_ptSpreaderTip4};
}

// Numbers start at 1. Anything outside 1 to 4 makes at() throw std::out_of_range; 0 does too,
// since -1 becomes a huge unsigned index.
t_vect3 t_tri_genois6::GetPtSpreaderBase(int32_t p_numero) const {
    return std::array<t_vect3, 4>{f_ptSpreaderBase1, f_ptSpreaderBase2, f_ptSpreaderBase3, f_ptSpreaderBase4}
        .at(static_cast<size_t>(p_numero - 1));
}

// Same numbering and same exception as for the bases.
t_vect3 t_tri_genois6::GetPtSpreaderTip(int32_t p_numero) const {
    return std::array<t_vect3, 4>{f_ptSpreaderTip1, f_ptSpreaderTip2, f_ptSpreaderTip3, f_ptSpreaderTip4}.at(
        static_cast<size_t>(p_numero - 1));
}

// ---- the computation ----------------------------------------------------------------------------------

void t_tri_genois6::PlacerBarres(t_vect3 p_centreMat, t_vect3 p_directionMat, t_vect3 p_piedCapelage,
                                 t_vect3 p_decalage) {
    // Works in the flat frame, before the turn to the sheer heights, and needs the maximum hoist,
    // the mast foot and the bottom shackles already set. Each spreader gets an estimate first,
    // which the measured pair then replaces if it gives a real point.
    const t_ptri_genois6& p = GetpTriGenois6();
    const std::array<t_vect3*, 4> bases = Bases();
    const std::array<t_vect3*, 4> tips = Tips();
    // Spreaders beyond the count stay at the origin, which is the stem in this frame. The later
    // turn and lift carry them along with it, so their mesh nodes exist and the numbering does not
    // depend on the count.
    for (size_t k = 0; k < 4; ++k)
        *bases[k] = *tips[k] = {0, 0, 0};
    const int32_t n = barres_placees_genois6(p.c_nbSpreaders);
    if (n == 0)
        return;

    // The measured pairs, the largest unhook value first: the highest spreader takes it.
    struct t_mesureBarre {
        float pointe;
        float decroche;
    };
    // All four pairs are sorted, including those left at zero, which fall to the end. The sort is
    // stable, so pairs with equal unhook values keep their order in the line.
    std::array<t_mesureBarre, 4> mesures{};
    for (size_t k = 0; k < 4; ++k)
        mesures[k] = {p.*kPointesBarresGenois6[k], p.*kDecrochesBarresGenois6[k]};
    std::stable_sort(mesures.begin(), mesures.end(), [](const t_mesureBarre& p_a, const t_mesureBarre& p_b) {
        return p_a.decroche > p_b.decroche;
    });

    // Both shackle points are set to the same place before this call, so the two modes start from
    // the same centre.
    const t_vect3 bas = p.c_modeFurling == 1 ? f_PtBottomFurlingShackle : f_PtBottomShackle;
    const t_vect3 mat = point3d_sub(f_PtMaxHoist, f_PtDeckMastInterFwd);
    // The normal is square to both the mast and the cap shroud's offset, so the plane contains the
    // mast line and the chainplate; the tips are forced into it.
    const t_vect3 normalePlan = vect3_unit(vect3_cross(p_decalage, mat));
    const t_vect3 hautMat = vect3_add(p_piedCapelage, mat);
    const t_estimationBarresGenois6& estimation = kEstimationsBarresGenois6[static_cast<size_t>(n - 1)];
    for (int32_t k = 1; k <= n; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        t_vect3& base = *bases[i];
        t_vect3& tip = *tips[i];
        // The offset is square to the mast, so an estimated tip lies straight out from its base.
        // With one spreader and 16 m of mast the base is 0.515 * 16 = 8.24 m up, and the tip is
        // 1.073 times the chainplate's offset away.
        base = vect3_add_scaled(p_centreMat, p_directionMat,
                                estimation.hauteur[i] * p.c_MaxHoistToDeckMastInterFwd);
        tip = vect3_add_scaled(base, p_decalage, estimation.deport[i]);
        // The tip on the circle of its two measured distances, in the plane of the mast and the
        // cap shroud.
        const t_mesureBarre& mesure = mesures[static_cast<size_t>(n - k)];
        // Outputs of the two intersection calls below; they are read only when both succeed.
        t_vect3 centre{0, 0, 0};
        t_vect3 axe{0, 0, 0};
        float rayon = 0;
        t_vect3 X1{0, 0, 0};
        t_vect3 X2{0, 0, 0};
        // One sphere is centred on the bottom shackle, the other on the maximum hoist. The second
        // radius is the luff length left above the unhook point: with 15 m from hoist to stem, 0.5
        // m from stem to shackle and an unhook value of 6 m, it is 8.5 m. If the spheres or the
        // circle and the plane do not meet, the estimated tip stands. Of the two crossings the one
        // with the larger z is kept, the side where positive off-centre distances put the
        // fittings.
        if (vect3_sphere_sphere_intersection(bas, f_PtMaxHoist, mesure.pointe,
                                             p.c_MaxHoistToStem - p.c_StemToTackPinOrBottomShackle -
                                                 mesure.decroche,
                                             centre, rayon, axe) &&
            vect3_circle_plane_intersection(centre, axe, p_piedCapelage, rayon, normalePlan, X1, X2))
            tip = X2[2] > X1[2] ? X2 : X1;
        // The base follows the tip: it is the nearest point of the mast, held between the foot of
        // the cap shroud's offset and that foot plus the full mast length. A measured tip
        // therefore moves the base away from its estimated height.
        base = vect3_closest_point_on_segment(tip, p_piedCapelage, hautMat);
    }
}

// The steps depend on their order: forestay and mast, fittings, car, spreaders, turn to the sheer
// heights, luff, clew, and last the head. Until the turn every point is in a frame where the stem
// and the mast foot are both at height 0.
void t_tri_genois6::calculer_triangulation() {
    // Nothing is recomputed while the flag is set, so whoever changes a measurement must clear it
    // first.
    if (f_calcul_ok)
        return;
    t_ptri_genois6& p = GetpTriGenois6();
    f_valide = true;
    // Declared outside the try so that the calls after it have corners to store even when a step
    // throws; those not yet reached are then still zero.
    t_vect3 T{0, 0, 0}, H{0, 0, 0}, C{0, 0, 0}, K{0, 0, 0}, G{0, 0, 0};
    try {
        // The stem has to be the origin at this stage, because the later turn about z is also
        // about the origin and must leave it in place.
        f_PtStem = {0, 0, 0};
        f_PtDeckMastInterFwd = {-p.c_StemToDeckMastInterFwd, 0, 0};
        float h = 0;
        float x = 0;
        float reste = 0;
        // The triangle stands on the stem to mast foot line, and x is counted aft from the stem,
        // hence the minus sign below. With 4 m from stem to mast, 5 m from hoist to stem and 3 m
        // from hoist to mast, x is 4 and h is 3: the hoist lies at (-4, 3, 0), straight above the
        // mast foot.
        triangle_apex_from_sides(p.c_StemToDeckMastInterFwd, p.c_MaxHoistToStem,
                                 p.c_MaxHoistToDeckMastInterFwd, h, x, reste);
        f_PtMaxHoist = {-x, h, 0};
        const t_vect3 o = vect3_unit(point3d_sub(f_PtMaxHoist, f_PtStem));
        // The forestay leans aft as it rises, so this direction points aft and down from it,
        // towards the deck. For o = (-0.28, 0.96, 0) it is (-0.96, -0.28, 0).
        const t_vect3 oPerp = quart_de_tour_genois6(o);
        f_PtBottomFurlingShackle = f_PtBottomShackle =
            vect3_add_scaled(f_PtStem, o, p.c_StemToTackPinOrBottomShackle);
        const bool enrouleur = p.c_modeFurling == 1;
        // With a furler the luff ends at a top shackle set by its own length above the bottom one;
        // otherwise it runs up to the maximum hoist. The check point measures down from the hoist
        // in both cases, so BuildMesh can show how far it falls from the bottom shackle, which was
        // measured up from the stem.
        if (enrouleur) {
            f_PtTopFurlingShackle =
                vect3_add_scaled(f_PtBottomFurlingShackle, o, p.c_MaxLuffTopShackleToBottomShackle);
            f_PtTackPinOrBottomShackleCheck =
                vect3_add_scaled(f_PtMaxHoist, o, -p.c_MaxHoistToFurlingShackle);
        } else {
            f_PtTopFurlingShackle = f_PtMaxHoist;
            f_PtTackPinOrBottomShackleCheck =
                vect3_add_scaled(f_PtMaxHoist, o, -p.c_MaxLuffTopShackleToBottomShackle);
        }

        // A fitting by its distances to the stem and to M and its distance off the centre line.
        const auto ferrure = [&](float p_versEtrave, float p_versDrisse, float p_horsAxe) {
            float hauteur = 0;
            float abscisse = 0;
            float resteBase = 0;
            // Each distance is first brought into the centre plane: 5 m to the stem with 3 m off
            // centre leaves 4 m. An off-centre distance greater than the measured one puts a
            // negative number under the root, and the result is not a number rather than an
            // exception.
            triangle_apex_from_sides(
                p.c_MaxHoistToStem, std::sqrt(p_versEtrave * p_versEtrave - p_horsAxe * p_horsAxe),
                std::sqrt(p_versDrisse * p_versDrisse - p_horsAxe * p_horsAxe), hauteur, abscisse, resteBase);
            // The abscissa runs up the forestay from the stem and the height goes out on its aft
            // side.
            t_vect3 point = vect3_add_scaled(vect3_add_scaled(f_PtStem, o, abscisse), oPerp, hauteur);
            // Both directions lie in the centre plane, so z is still 0 here and the off-centre
            // distance gives it its full value.
            point[2] += p_horsAxe;
            return point;
        };
        // Both distances must be present, since the triangle needs both; the off-centre distance
        // may well be zero for a fitting on the centre line.
        const auto mesuree = [](float p_versEtrave, float p_versDrisse) {
            return p_versDrisse > kMesureAbsenteGenois6 && p_versEtrave > kMesureAbsenteGenois6;
        };
        // An unmeasured deck point falls back on the stem, and the flag keeps BuildMesh from
        // drawing it. The lower shrouds below do the same with the mast foot.
        f_PtDeckMidOk = mesuree(p.c_DeckMidPtOnSheerLineToStem, p.c_DeckMidPtOnSheerLineToMaxHoist);
        f_PtDeckMid = f_PtDeckMidOk
                          ? ferrure(p.c_DeckMidPtOnSheerLineToStem, p.c_DeckMidPtOnSheerLineToMaxHoist,
                                    p.c_DeckMidPtOnSheerLineToCenterLine)
                          : f_PtStem;
        f_ptTrack1Front =
            ferrure(p.c_Track1FrontToStem, p.c_Track1FrontToMaxHoist, p.c_Track1FrontToCenterLine);
        f_ptTrack1Back = ferrure(p.c_Track1BackToStem, p.c_Track1BackToMaxHoist, p.c_Track1BackToCenterLine);
        f_ptTrack2Front =
            ferrure(p.c_Track2FrontToStem, p.c_Track2FrontToMaxHoist, p.c_Track2FrontToCenterLine);
        f_ptTrack2Back = ferrure(p.c_Track2BackToStem, p.c_Track2BackToMaxHoist, p.c_Track2BackToCenterLine);
        f_ptCapShroudCp = ferrure(p.c_CapShroudToStem, p.c_CapShroudToMaxHoist, p.c_CapShroudToCenterLine);
        f_ptInHauler = ferrure(p.c_InHaulerToStem, p.c_InHaulerToMaxHoist, p.c_InHaulerToCenterLine);
        f_ptOutBoardLead1 =
            ferrure(p.c_OutBoardLead1ToStem, p.c_OutBoardLead1ToMaxHoist, p.c_OutBoardLead1ToCenterLine);
        f_ptOutBoardLead2 =
            ferrure(p.c_OutBoardLead2ToStem, p.c_OutBoardLead2ToMaxHoist, p.c_OutBoardLead2ToCenterLine);
        f_ptFwdLowerShroudCpOk = mesuree(p.c_FwdLowerShroudToStem, p.c_FwdLowerShroudToMaxHoist);
        f_ptFwdLowerShroudCp = f_ptFwdLowerShroudCpOk
                                   ? ferrure(p.c_FwdLowerShroudToStem, p.c_FwdLowerShroudToMaxHoist,
                                             p.c_FwdLowerShroudToCenterLine)
                                   : f_PtDeckMastInterFwd;
        f_ptAftLowerShroudCpOk = mesuree(p.c_AftLowerShroudToStem, p.c_AftLowerShroudToMaxHoist);
        f_ptAftLowerShroudCp = f_ptAftLowerShroudCpOk
                                   ? ferrure(p.c_AftLowerShroudToStem, p.c_AftLowerShroudToMaxHoist,
                                             p.c_AftLowerShroudToCenterLine)
                                   : f_PtDeckMastInterFwd;

        // Only 1 selects the second track; any other number uses the first. F and B are copies,
        // kept because the clew search needs the chosen track again after the turn.
        const bool rail2 = p.c_idTrackUsed == 1;
        t_vect3 F = rail2 ? f_ptTrack2Front : f_ptTrack1Front;
        t_vect3 B = rail2 ? f_ptTrack2Back : f_ptTrack1Back;
        // The car position is a length from the front end, not a fraction: 0.5 is half a metre
        // along the track, whatever its length.
        f_ptCarPos = vect3_add_scaled(F, vect3_unit(point3d_sub(B, F)), p.c_TrackPosFromFront);

        // The mast section at deck, and the cap shroud's offset from the mast's centre line.
        const t_vect3 R = vect3_unit(point3d_sub(f_PtMaxHoist, f_PtDeckMastInterFwd));
        // R points up the mast, so this quarter turn points aft; the measured mast foot and
        // maximum hoist are on the front face, and the back face is one section width behind.
        const t_vect3 S = quart_de_tour_genois6(R);
        f_PtDeckMastInterAft = vect3_add_scaled(f_PtDeckMastInterFwd, S, p.c_MastSectionWidth);
        const t_vect3 centreMat = vect3_add_scaled(f_PtDeckMastInterFwd, S, p.c_MastSectionWidth / 2);
        f_PtTopMastAft = vect3_add_scaled(f_PtMaxHoist, S, p.c_MastSectionWidth);
        // Projecting the chainplate on the mast's centre line makes the offset passed to
        // PlacerBarres square to the mast, which its estimates and its plane both rely on.
        const t_vect3 piedCapelage = vect3_project_on_line(f_ptCapShroudCp, centreMat, R);
        PlacerBarres(centreMat, R, piedCapelage, point3d_sub(f_ptCapShroudCp, piedCapelage));

        // The whole rig turned about the stem's transverse axis until the stem-to-cap-shroud line
        // rises by the difference of the sheer heights, then raised to the stem's sheer.
        const t_vect3 versCapelage = point3d_sub(f_ptCapShroudCp, f_PtStem);
        // Only x and y count, because a turn about z leaves the sideways distance unchanged.
        const double d = std::hypot(double(versCapelage[0]), double(versCapelage[1]));
        // The chainplate is aft of the stem, on the negative x side, so a positive turn lowers it.
        // With d = 4, a height of 0.4 and sheers of 1.0 at the stem and 1.2 at the cap shroud, the
        // angles are asin(0.1) and asin(0.05); the turn brings the height to 0.2, and the lift by
        // 1.0 gives 1.2. A sheer difference larger than d has no arcsine and makes the turned
        // points not numbers.
        const double theta0 = std::asin(double(versCapelage[1]) / d);
        const double theta1 = std::asin((double(p.c_SheerAtCapShroud) - p.c_SheerAtStem) / d);
        const float rotation = static_cast<float>(theta0 - theta1);
        // Any stored point computed above must be in this list once: one left out would stay in
        // the flat frame and drift away from the rig. F and B are turned too, although they are
        // local copies.
        std::vector<t_vect3*> points{&f_PtStem,
                                     &f_PtDeckMastInterFwd,
                                     &f_PtMaxHoist,
                                     &f_PtBottomFurlingShackle,
                                     &f_PtBottomShackle,
                                     &f_PtTackPinOrBottomShackleCheck,
                                     &f_PtTopFurlingShackle,
                                     &f_PtDeckMid,
                                     &f_ptTrack1Front,
                                     &f_ptTrack1Back,
                                     &f_ptTrack2Front,
                                     &f_ptTrack2Back,
                                     &f_ptFwdLowerShroudCp,
                                     &f_ptAftLowerShroudCp,
                                     &f_ptCapShroudCp,
                                     &f_ptInHauler,
                                     &f_ptOutBoardLead1,
                                     &f_ptOutBoardLead2,
                                     &f_ptCarPos,
                                     &f_PtDeckMastInterAft,
                                     &f_PtTopMastAft,
                                     &F,
                                     &B};
        for (t_vect3* point : Bases())
            points.push_back(point);
        for (t_vect3* point : Tips())
            points.push_back(point);
        for (t_vect3* point : points) {
            *point = vect3_rotate_z(*point, rotation);
            (*point)[1] += p.c_SheerAtStem;
        }

        // The sail on the luff between its margins, shortened by the luff reduction.
        const t_vect3 L0 = enrouleur ? f_PtBottomFurlingShackle : f_PtBottomShackle;
        const t_vect3 L1 = enrouleur ? f_PtTopFurlingShackle : f_PtMaxHoist;
        const t_vect3 q = vect3_unit(point3d_sub(L1, L0));
        // With 14 m between the luff's ends, a tack margin of 0.1 and a head margin of 0.3, 13.6 m
        // remain; a reduction of 0.015 brings that to 13.396 m. The tack stays put and only the
        // head comes down.
        T = vect3_add_scaled(L0, q, p.c_TackMargin);
        const t_vect3 hautVoile = vect3_add_scaled(L1, q, -p.c_HeadMargin);
        H = vect3_add_scaled(T, point3d_sub(hautVoile, T), 1 - p.c_LuffReduc);
        // The point on the shortened luff that the sheet aims at: 0 is the tack, 1 the head.
        const t_vect3 A = vect3_add_scaled(T, point3d_sub(H, T), p.c_SheetDirVert);

        if (p.c_ClewMode == 1) {
            // The clew on the track line raised by the clew height, at the LP from the forestay.
            const t_vect3 v = vect3_unit(point3d_sub(B, F));
            // The normal is square to the track and has no sideways part, so the lift stays in the
            // track's vertical plane. For a track running straight aft, (-1, 0, 0), it is (0, 1,
            // 0), straight up.
            const t_vect3 N = vect3_unit(vect3_cross(point3d_sub(B, F), {0, 0, 1}));
            const t_vect3 Q0 = vect3_add_scaled(F, N, p.c_2DClewHeight);
            // The distance function reads these members instead of the locals, so they must be
            // filled before the search, and with points already turned.
            f_Dicho_PtFrontTrackDecClewHeight = Q0;
            f_Dicho_vecTrackNorme = v;
            f_Dicho_PtStem = f_PtStem;
            f_Dicho_PtMaxHoist = f_PtMaxHoist;
            const ScalarFunction distance = [this](float p_s) {
                return vect3_distance_to_line(
                    vect3_add_scaled(f_Dicho_PtFrontTrackDecClewHeight, f_Dicho_vecTrackNorme, p_s),
                    f_Dicho_PtStem, f_Dicho_PtMaxHoist);
            };
            int32_t echec = 0;
            int32_t iterations = 0;
            // The unknown is the distance s along the track direction from the raised front end;
            // the search looks for the s at which the clew is c_LP away from the line through the
            // stem and the maximum hoist.
            const float s = find_parameter_for_value(false, true, 200, distance, p.c_LP, 0.0001f, 0, 0.5f,
                                                     echec, iterations);
            C = vect3_add_scaled(Q0, v, s);
            // The car where the sheet's plane crosses the track; a track parallel to that plane
            // keeps the car where it was.
            t_vect3 chariot{0, 0, 0};
            // The plane passes through the clew and holds both the aim point and the sideways
            // direction, so seen from the side the car lies on the line from the aim point through
            // the clew.
            if (vect3_points_plane_intersection_normal(
                    F, B, C, vect3_unit(vect3_cross({0, 0, 1}, point3d_sub(C, A))), chariot) == kPlaneFound)
                f_ptCarPos = chariot;
        }
        // Read only now because the clew mode above may have moved the car. For the lead, 0 and 1
        // are real choices, the first and second outboard lead; any other number sends the sheet
        // straight to the car.
        G = f_ptCarPos;
        if (p.c_idOutBoardLeadUsed == 0)
            G = f_ptOutBoardLead1;
        else if (p.c_idOutBoardLeadUsed == 1)
            G = f_ptOutBoardLead2;
        if (p.c_ClewMode != 1) {
            // The clew is first set at the sheet length from the sheeting point towards the luff,
            // then swung about the vertical through that point. The swing keeps both its height
            // and its distance to the sheeting point.
            const t_vect3 C0 = vect3_add_scaled(G, vect3_unit(point3d_sub(A, G)), p.c_SheetLength);
            C = vect3_rotate_axis(G, {0, 1, 0}, C0, -p.c_SheetDirLat);
        }
        // The head's aft corner is built on the other three, so it has to wait until the clew is
        // final in either mode.
        TriangleFramePointFromAngles(T, H, C, p.f_longueur_corne, p.f_angle_corne, p.f_twist_corne,
                                     p.f_ModeCalculCorne, K);
    } catch (const std::exception&) {
        // An exception skips the remaining steps, and the corners are stored below with whatever
        // they held at that moment.
        SignalerEchec();
    }
    SetTri(T, H, C, K);
    // The halyard is anchored at the maximum hoist, not at the sail's head, and the sheet at the
    // lead or car rather than at the clew.
    SetAncragesTri(T, f_PtMaxHoist, G, K);
    // Roots and arcsines of impossible values raise no exception, so the handler above does not
    // see them; the corners are tested here, after they have been stored.
    InvaliderSiCoinsNonFinis();
    // Set after a failure as well, so the same measurements are not computed again at each
    // request.
    f_calcul_ok = true;
}

// ---- mesh ---------------------------------------------------------------------------------------------

void t_tri_genois6::BuildMesh() {
    ViderMaillage();
    f_positionnementGlobal = false;
    // Comes before any corner or fitting is read, since the nodes are copies of the points as they
    // stand after it.
    GetTriangle();
    const t_ptri_genois6& p = GetpTriGenois6();
    const t_triangle& tri = f_tri;
    const t_vect3 C = tri.ecoute;
    const t_vect3 H = tri.drisse;
    const t_vect3 T = tri.amure;
    const bool enrouleur = p.c_modeFurling == 1;
    // Marks are drawn square to the forestay, in hundredths of its length: on a 15 m forestay a
    // factor of 1 is 0.15 m. The shackles of the mode in use get the long marks and the others a
    // short one or none.
    const t_vect3 tau = vect3_scale(quart_de_tour_genois6(point3d_sub(f_PtMaxHoist, f_PtStem)), 0.01f);
    const auto decale = [&](t_vect3 p_point, float p_fois) { return vect3_add_scaled(p_point, tau, p_fois); };
    const float marqueBas = enrouleur ? 1.0f : 0.1f;
    for (const t_vect3& point :
         {C,
          tri.corne,
          H,
          T,
          f_PtStem,
          f_PtDeckMastInterFwd,
          f_PtMaxHoist,
          f_PtBottomFurlingShackle,
          f_PtBottomShackle,
          f_PtTopFurlingShackle,
          f_PtDeckMid,
          f_ptTrack1Front,
          f_ptTrack1Back,
          f_ptTrack2Front,
          f_ptTrack2Back,
          f_ptFwdLowerShroudCp,
          f_ptAftLowerShroudCp,
          f_ptCapShroudCp,
          f_ptInHauler,
          f_ptOutBoardLead1,
          f_ptOutBoardLead2,
          f_ptCarPos,
          f_PtDeckMastInterAft,
          decale(f_PtBottomFurlingShackle, marqueBas),
          decale(f_PtBottomFurlingShackle, -marqueBas),
          decale(f_PtBottomShackle, enrouleur ? 0.1f : 1.0f),
          decale(f_PtBottomShackle, enrouleur ? -0.1f : -0.2f),
          decale(f_PtTopFurlingShackle, enrouleur ? 1.0f : 0.0f),
          decale(f_PtTopFurlingShackle, enrouleur ? -1.0f : 0.0f),
          f_ptSpreaderBase1,
          f_ptSpreaderTip1,
          f_ptSpreaderBase2,
          f_ptSpreaderTip2,
          f_ptSpreaderBase3,
          f_ptSpreaderTip3,
          f_ptSpreaderBase4,
          f_ptSpreaderTip4,
          f_PtTopMastAft,
          vect3_add_scaled(f_PtDeckMid, point3d_sub(f_PtStem, f_PtDeckMid), 0.1f),
          vect3_add_scaled(f_PtDeckMid, point3d_sub(f_ptCapShroudCp, f_PtDeckMid), 0.1f),
          decale(f_PtTackPinOrBottomShackleCheck, 0.5f),
          decale(f_PtTackPinOrBottomShackleCheck, enrouleur ? -0.5f : -0.1f),
          decale(H, 0.2f),
          decale(T, 0.2f)})
        AjouterNoeudPlace(point);

    // The braced list lives until the end of the calling statement, so the span over it stays
    // valid for the whole call.
    const auto polyligne = [&](std::initializer_list<int32_t> p_noeuds) {
        Allouer_maille(std::span<const int32_t>(p_noeuds.begin(), p_noeuds.size()));
    };
    // Numbers are positions in the node list above, starting at 0: 0 to 3 the corners, 4 to 22 the
    // fittings, 23 to 28 the shackle marks, 29 to 36 the spreaders, 37 the mast top, 38 to 43 the
    // remaining marks. Inserting a node anywhere but at the end shifts every number after it. Here
    // 4 to 6 is the forestay.
    for (const auto& [de, vers] :
         {std::pair{4, 6}, std::pair{23, 24}, std::pair{25, 26}, std::pair{40, 41}, std::pair{27, 28}})
        AjouterSegment(de, vers);
    if (f_PtDeckMidOk)
        polyligne({39, 10, 38});
    for (const auto& [de, vers] : {std::pair{5, 6}, std::pair{5, 22}, std::pair{22, 37}, std::pair{6, 37}})
        AjouterSegment(de, vers);
    // The cap shroud over the spreader tips; no shroud for a count the spreaders do not know.
    if (p.c_nbSpreaders >= 0 && p.c_nbSpreaders <= 4) {
        // Tips have the even nodes 30 to 36. Two spreaders give 17, 30, 32, 6: chainplate, both
        // tips, maximum hoist. With none the shroud is a straight line from 17 to 6.
        std::vector<int32_t> capelage{17};
        for (int32_t k = 1; k <= p.c_nbSpreaders; ++k)
            capelage.push_back(28 + 2 * k);
        capelage.push_back(6);
        Allouer_maille(capelage);
    }
    const int32_t barres = barres_placees_genois6(p.c_nbSpreaders);
    // The lower shrouds end at the base of the first spreader, node 29, or at the maximum hoist
    // when no spreader is placed.
    const int32_t hautBas = barres > 0 ? 29 : 6;
    if (f_ptFwdLowerShroudCpOk)
        AjouterSegment(15, hautBas);
    if (f_ptAftLowerShroudCpOk)
        AjouterSegment(16, hautBas);
    AjouterSegment(11, 12);
    AjouterSegment(13, 14);
    // The same test as in the computation: the sheet goes from car to lead to clew, and the
    // inhauler is tied to that lead. Without a lead the sheet goes straight from car to clew and
    // the inhauler is not drawn.
    if (p.c_idOutBoardLeadUsed == 0 || p.c_idOutBoardLeadUsed == 1) {
        const int32_t renvoi = p.c_idOutBoardLeadUsed == 0 ? 19 : 20;
        polyligne({21, renvoi, 0});
        AjouterSegment(18, renvoi);
    } else {
        AjouterSegment(21, 0);
    }
    for (int32_t k = 1; k <= barres; ++k)
        AjouterSegment(27 + 2 * k, 28 + 2 * k);
    AjouterSegment(2, 42);
    AjouterSegment(3, 43);

    // The old anchors go even when the positioning is invalid, so none is left at an outdated
    // place; the mesh itself is built in both cases.
    ViderAncragesInduits();
    if (f_valide) {
        const t_mat44 identite = mat44_identity();
        for (const auto& [nom, point] : {std::pair<std::string, t_vect3>{"Clew", C},
                                         {"Tack", T},
                                         {"HeadFwd", H},
                                         {"HeadAft", tri.corne},
                                         {"Stem", f_PtStem},
                                         {"MaxHoist", f_PtMaxHoist},
                                         {"BottomFurlingShackle", f_PtBottomFurlingShackle},
                                         {"BottomShackle", f_PtBottomShackle},
                                         {"TopFurlingShackle", f_PtTopFurlingShackle}})
            AjouterAncrageInduit(nom, point, identite);
        // Only placed spreaders get anchors; the unused ones lie on the stem and would add points
        // with no fitting behind them.
        for (int32_t k = 1; k <= barres; ++k) {
            const std::string barre = "Spreader" + std::to_string(k);
            AjouterAncrageInduit(barre + "Base", GetPtSpreaderBase(k), identite);
            AjouterAncrageInduit(barre + "TipStbd", GetPtSpreaderTip(k), identite);
        }
    }
    f_maillage_Ok = true;
}

} // namespace tv
