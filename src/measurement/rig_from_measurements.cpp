/*
 * Builds a boat's hull, mast, spreaders, boom, backstay and shrouds from its measurement sheets
 * and puts them into the boat frame in place of what was there. The boat sheet is first reduced to
 * one RigValues, which the building steps share so that they agree on sizes and conditions.
 * Elements refer to one another by name, so a name made in one step must match the text another
 * step writes. Boat coordinates have x forward from the mast's front, y up from the waterline and
 * z to starboard. The mast's faces are computed midway, because the sail sheets need them before
 * the boom and backstay are placed.
 */
#include "measurement/rig_from_measurements.h"

#include "boat/bateau.h"
#include "curves/polygone_3d.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "measurement/boat_sheet.h"
#include "measurement/gaff_sheet.h"
#include "measurement/mainsail_sheet.h"
#include "platform/text_utils.h"
#include "rig/bdf.h"
#include "rig/mat.h"
#include "rig/pbdf.h"
#include "rig/pmat.h"
#include "rig/repere_mat.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/ancrage.h"
#include "scene_objects/cable.h"
#include "scene_objects/coque.h"
#include "scene_objects/pcable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace tv {

namespace {

constexpr float kRigPi = std::numbers::pi_v<float>;
// Sheet values below this were never entered (roof distances, backstay contact).
constexpr float kRigNotEntered = -999999.0f;
// A forestay-to-bow distance below this was never entered.
constexpr float kRigBowNotEntered = -99.0f;
// Six is also the number of spreader heights and lengths read from the boat sheet and the size of
// the sweep table both ways. Raising it needs new sheet fields in rig_values and a new row and
// column in that table.
constexpr int32_t kRigMaxSpreaders = 6;

constexpr t_coulRGB kRigBlack{0, 0, 0};
constexpr t_coulRGB kRigMastColour{50, 50, 50};
constexpr t_coulRGB kRigFittingColour{70, 70, 70};
constexpr t_coulRGB kRigAnchorColour{100, 100, 100};

float rig_radians(float p_degrees) {
    return p_degrees / 180.0f * kRigPi;
}

// A yes/no text of the sheet: only "1", blanks trimmed, is yes.
bool rig_yes(const std::string& p_text) {
    return trim_text(p_text) == "1";
}

// The sweep of spreader i (1-based) of a rig of p_count spreaders, degrees.
float rig_spreader_sweep_degrees(int32_t p_count, int32_t p_i) {
    // The row is the count less one and the column the spreader less one: with three spreaders the
    // second gets 2.45 degrees. Neither index is checked, so callers must keep 1 <= p_i <= p_count
    // <= kRigMaxSpreaders, as the clamped count does for rig_spreaders.
    static constexpr std::array<std::array<float, kRigMaxSpreaders>, kRigMaxSpreaders> kSweeps{{
        {5, 0, 0, 0, 0, 0},
        {1.2f, 5.2f, 0, 0, 0, 0},
        {0.8f, 2.45f, 5.75f, 0, 0, 0},
        {0.3f, 1.4f, 3.6f, 6.9f, 0, 0},
        {0.2f, 1.1f, 2.9f, 5.6f, 9.2f, 0},
        {0, 0.68f, 2.04f, 4.08f, 6.8f, 10.2f},
    }};
    return kSweeps[static_cast<size_t>(p_count - 1)][static_cast<size_t>(p_i - 1)];
}

// The hull-type dependent values; index 4 is the column of every other type.
struct RigHullColumn {
    // Slope of the transom in degrees. rig_hull also turns it into a length, its tangent times the
    // transom's height, so a negative slope shortens the estimated hull when the transom's top is
    // above its foot.
    float alphaTabDeg;
    float hBasTabFactor; // times WLmast
    float posLargMaxFactor;
    float alphaEtraveDeg;
    // Where the roof's intermediate station lies between its front (0) and back (1); used only
    // when the mast does not stand between the two.
    float interFactor;
    float roofWidthFrontFactor; // times W
    float roofWidthBackFactor;  // times W
    float posFactor;
};
// One row for each hull type from 0 to 3, then the row for the rest, as rig_hull_column numbers
// them. Row 3 belongs to the type that sets RigValues::catamaran, so the two must change together.
constexpr std::array<RigHullColumn, 5> kRigHullColumns{{
    {30, 0, 0.64f, 10, 0.5f, 0.5f, 1, 0.7f},
    {-43, 0.55f, 0.55f, 50, 0.5f, 0.2f, 0.9f, 0.7f},
    {0, 0.01f, 0.7f, 0, 0.5f, 0.5f, 1, 0.7f},
    {30, 0.01f, 0.53f, 0, 0.365f, 0.3f, 1, 0.511f},
    {21.5f, 0, 2.0f / 3.0f, 1, 0.5f, 0.5f, 1, 0.7f},
}};

// A type from 0 to 3 stands for itself; a negative one or one above 3, such as 7, becomes 4. The
// result indexes kRigHullColumns without another check, and the default functions below take 4 as
// their other branch.
int32_t rig_hull_column(int32_t p_hullType) {
    return p_hullType >= 0 && p_hullType <= 3 ? p_hullType : 4;
}

// Roof front and back stations when not entered.
float rig_roof_front_default(int32_t p_column, float p_longTot, float p_J) {
    // Stations are counted aft from the bow. A type 0 hull 10 long has its roof from 2.0 to 6.7;
    // for a type without factors and J of 4 it runs from 2.0 to 5.2.
    static constexpr std::array<float, 4> kFactors{0.2f, 0.2f, 0.25f, 0.345f};
    return p_column < 4 ? p_longTot * kFactors[static_cast<size_t>(p_column)] : p_J / 2;
}
float rig_roof_back_default(int32_t p_column, float p_longTot, float p_J) {
    static constexpr std::array<float, 4> kFactors{0.67f, 0.67f, 0.55f, 0.707f};
    return p_column < 4 ? p_longTot * kFactors[static_cast<size_t>(p_column)] : p_J * 1.3f;
}
// Transom widths at its foot and its top.
float rig_transom_low_width(int32_t p_column, float p_B) {
    static constexpr std::array<float, 4> kFactors{0.57f, 0.05f, 0.6f, 0.131f};
    return p_column < 4 ? p_B * kFactors[static_cast<size_t>(p_column)] : p_B / 1.2f * 0.8f;
}
float rig_transom_high_width(int32_t p_column, float p_B) {
    static constexpr std::array<float, 4> kFactors{0.8f, 0.32f, 0.86f, 0.196f};
    return p_column < 4 ? p_B * kFactors[static_cast<size_t>(p_column)] : p_B / 1.2f * 0.95f;
}

// Adds one point to a spar, in the tube's own coordinates, the third component being the distance
// along it. Position, name, colour and default-colour flag sit in four parallel lists, so each
// must grow by one here or the entries after it no longer match.
void rig_add_named_point(t_pMat& p_tube, const std::string& p_name, t_vect3 p_point) {
    p_tube.listePoints.ajouter(p_point);
    p_tube.listeNoms.Add(p_name);
    p_tube.listeCouleurs.ajouter({0, 0, 0, 0});
    p_tube.listeCouleursDefault.ajouter(true);
}

// Adds a cross-section: half chord, half width and distance along the tube, with its offset in a
// parallel list. An offset as large as the half chord puts one face of the tube on its axis, which
// is how the mast, boom and crane are laid out.
void rig_add_section(t_pMat& p_tube, t_vect3 p_section, t_vect2 p_offset) {
    p_tube.f_sectionsTube.ajouter(p_section);
    p_tube.f_OffsetSectionsTube.Ajouter(p_offset);
}

// Copies the named points of an old spar whose lower-case name begins with "geo_" and that
// p_keep accepts.
template <class Keep> void rig_copy_geo_points(const t_Mat* p_old, t_pMat& p_new, Keep&& p_keep) {
    if (!p_old)
        return;
    const t_pMat& old = p_old->GetpMat();
    // Stops at the shorter of the two lists, so a name without a position is left out.
    for (int32_t i = 0; i < old.listeNoms.GetCount() && i < old.listePoints.GetCount(); ++i) {
        const std::string lower = ascii_lower(old.listeNoms[i]);
        if (lower.rfind("geo_", 0) == 0 && p_keep(lower))
            rig_add_named_point(p_new, old.listeNoms[i], old.listePoints.Items(i));
    }
}

// Adds one named point to the hull, in boat coordinates; the hull's parameters own it. Cables
// reach it as the pair "Hull" and this name, so the text must match what rig_backstay and
// rig_shrouds write.
void rig_add_hull_anchor(t_Coque& p_hull, const std::string& p_name, t_vect3 p_point) {
    auto a = std::make_unique<t_param_ancrage_induit>();
    a->nom = p_name;
    a->modeAncrageInduit = 0;
    a->nb = 1;
    a->PtRail1 = p_point;
    p_hull.GetpCoque().listeParamsAncragesInduits.ajouter(std::move(a));
}

// A cable through the pairs (element, anchor), in order.
std::unique_ptr<t_Cable> rig_cable(const std::string& p_name, t_coulRGB p_colour,
                                   const std::vector<std::pair<std::string, std::string>>& p_refs) {
    auto p = std::make_unique<t_pCable>();
    p->nom = p_name;
    p->teinte = p_colour;
    p->f_listeRefPt.Clear();
    p->f_listeRefInternePt.Clear();
    for (const auto& [element, anchor] : p_refs) {
        p->f_listeRefPt.Add(element);
        p->f_listeRefInternePt.Add(anchor);
    }
    return std::make_unique<t_Cable>(std::move(p));
}

std::unique_ptr<t_pMat> rig_tube(const std::string& p_name, t_coulRGB p_colour) {
    auto p = std::make_unique<t_pMat>();
    p->nom = p_name;
    p->teinte = p_colour;
    return p;
}

std::unique_ptr<t_pRepere_Mat> rig_mast_frame(const std::string& p_name, const std::string& p_spar,
                                              const std::string& p_point) {
    auto p = std::make_unique<t_pRepere_Mat>();
    p->nom = p_name;
    p->f_RefPt1 = p_spar;
    p->f_RefInternePt1 = p_point;
    p->f_UseRefOrientation = true;
    return p;
}

// A marker frame on a spar point holding one black tube of the section and length given.
void AddMarkFrame(t_repere_cplx& p_boatFrame, const std::string& p_frameName, const std::string& p_tubeName,
                  const std::string& p_spar, const std::string& p_point, float p_halfChord, float p_halfWidth,
                  float p_length, t_vect3 p_position) {
    auto tube = rig_tube(p_tubeName, kRigBlack);
    rig_add_section(*tube, {p_halfChord, p_halfWidth, 0}, {0, 0});
    rig_add_section(*tube, {p_halfChord, p_halfWidth, p_length}, {0, 0});
    tube->posi = p_position;
    auto frame = std::make_unique<t_repere_mat>(rig_mast_frame(p_frameName, p_spar, p_point));
    frame->ajouter_element(std::make_unique<t_Mat>(std::move(tube)));
    p_boatFrame.ajouter_element(std::move(frame));
}

// Common parameters of spreaders, forward arms and the jumper; the caller still sets the mast
// point, the spacing and the angles. The section follows the mast's half chord and shrinks to two
// thirds at the tip: p_L of 0.09 gives 0.06 by 0.03 at the base and 0.04 by 0.02 at the tip.
std::unique_ptr<t_pBdf> rig_spreader_params(const std::string& p_name, float p_length, float p_L) {
    auto p = std::make_unique<t_pBdf>();
    p->nom = p_name;
    p->teinte = kRigFittingColour;
    p->Longueur = p_length;
    p->SectionBase = {2 * p_L / 3, p_L / 3};
    p->SectionSommet = {p->SectionBase[0] * 2 / 3, p->SectionBase[1] * 2 / 3};
    p->Npoints = 16;
    p->f_RefPt1 = "Mast";
    p->f_UseRefOrientation = true;
    return p;
}

// Everything the steps share, computed once from the sheets.
struct RigValues {
    float I = 0, J = 0, P = 0, E = 0, I1 = 0, J1 = 0, I2 = 0, J2 = 0;
    // K is the mast's chord, L half of it and M half its thickness. O is the length of the mast
    // tube, D the height of its foot above the waterline and R the distance from the bow to the
    // mast's front. S serves only to estimate a hull length that was not entered.
    float K = 0, L = 0, M = 0, O = 0, D = 0, bow = 0, R = 0, S = 0;
    float bas = 0, roofToDeck = 0, wlMast = 0, rake = 0;
    int32_t count = 0;
    std::array<float, kRigMaxSpreaders> heights{};
    std::array<float, kRigMaxSpreaders> lengths{};
    std::string spreaderType;
    bool jumper = false, runners = false, catamaran = false;
    // Turn of the spreaders towards the chain plates in radians, negative for aft; 0 when they are
    // straight or no chain-plate distance is known.
    float lateral = 0;
    // With shortFirst the outer shroud passes the first spreader by and an inner one goes to its
    // tip. separateD1, which shortFirst implies, gives the lower shrouds chain plates of their
    // own.
    bool shortFirst = false, separateD1 = false;
};

RigValues rig_values(const t_BoatGenOD& p_sheet, const t_GvLmvOD* p_mainsail) {
    RigValues v;
    v.I = p_sheet.f_I;
    v.J = p_sheet.f_J;
    v.P = p_sheet.f_P;
    v.E = p_sheet.f_E;
    v.I1 = p_sheet.f_I1;
    v.J1 = p_sheet.f_J1;
    v.I2 = p_sheet.f_I2;
    v.J2 = p_sheet.f_J2;
    v.bas = p_sheet.f_BASRoof;
    v.roofToDeck = p_sheet.f_RoofToDeckAtMastPos;
    v.wlMast = p_sheet.f_WaterlineToDeckAtMastPos;
    v.rake = rig_radians(p_sheet.f_MastRakeDegre);
    // The chord is kept at 0.01 or more because L, the sections and the spreader sizes derive from
    // it and would vanish with an empty field.
    v.K = p_sheet.f_MastWidth >= 0.01f ? p_sheet.f_MastWidth : 0.01f;
    v.L = v.K / 2;
    v.M = p_sheet.f_MastThickness > 0.0001f ? p_sheet.f_MastThickness / 2 : v.K / 3;
    // From the mast's foot to its head: the height of the boom point, the luff, and what the mast
    // has above the luff. P of 14, bas of 1.2 and 0.3 above give 15.5. A luff on the mainsail
    // sheet replaces P below.
    v.O = v.P + v.bas + p_sheet.f_MainMaxLuffToTopMast;
    if (p_mainsail && p_mainsail->f_B_MAXLUFF > 0.001f)
        v.O = p_mainsail->f_B_MAXLUFF + v.bas + p_sheet.f_MainMaxLuffToTopMast;
    v.D = v.roofToDeck + v.wlMast;
    // Only a value below -99 counts as missing, so a small negative distance is kept and puts the
    // bow aft of the forestay. With J of 4 and nothing entered, bow is 0.2 and R is 4.2.
    v.bow = p_sheet.f_HullForestayToBow < kRigBowNotEntered ? v.J * 0.05f : p_sheet.f_HullForestayToBow;
    v.R = v.J + v.bow;
    v.S = p_sheet.f_TackToBackStay > 0.001f ? p_sheet.f_TackToBackStay : v.E * 1.2f;
    v.jumper = rig_yes(p_sheet.f_guignol);
    v.runners = rig_yes(p_sheet.f_bastaques) && v.I > 0.01f && p_sheet.f_TackToBackStay > 0.01f;
    v.catamaran = p_sheet.f_HullType == 3;
    // A count outside the sheet's range builds what the sheet can describe.
    v.count = std::clamp(p_sheet.f_mast_NbBdf, 0, kRigMaxSpreaders);
    const std::array<float, kRigMaxSpreaders> heights{p_sheet.f_Spreader1height, p_sheet.f_Spreader2height,
                                                      p_sheet.f_Spreader3height, p_sheet.f_Spreader4height,
                                                      p_sheet.f_Spreader5height, p_sheet.f_Spreader6height};
    const std::array<float, kRigMaxSpreaders> lengths{p_sheet.f_Spreader1Length, p_sheet.f_Spreader2Length,
                                                      p_sheet.f_Spreader3Length, p_sheet.f_Spreader4Length,
                                                      p_sheet.f_Spreader5Length, p_sheet.f_Spreader6Length};
    v.heights = heights;
    v.lengths = lengths;
    v.spreaderType = p_sheet.f_mast_TypeBdf;

    float c = 0;
    // Seen from above, the tangent is how far the chain plates lie aft of the mast's middle over
    // how far they lie outboard of its side. With 0.3 behind the mast, L of 0.1, a distance of 2.5
    // and M of 0.05 the angle is -atan(0.4 / 1.2), about -0.32 rad or 18 degrees aft. An empty
    // type counts as straight.
    if (v.spreaderType != "Straight" && !v.spreaderType.empty() && p_sheet.f_ChainPlatesDistance > 0)
        c = -std::atan((p_sheet.f_ChainPlatesPosVsBackMast + v.L) /
                       (p_sheet.f_ChainPlatesDistance / 2 - v.M));
    v.lateral = v.catamaran ? c * 4 / 5 : c;
    v.shortFirst = !v.catamaran && v.count > 1 && v.lengths[0] < v.lengths[1];
    // A D1 distance within 0.001 of the main one counts as the same chain plates, so no second
    // pair is made for it.
    v.separateD1 =
        v.shortFirst || (p_sheet.f_ChainPlatesDistanceD1 > 0.001f &&
                         std::abs(p_sheet.f_ChainPlatesDistanceD1 - p_sheet.f_ChainPlatesDistance) > 0.001f);
    return v;
}

// Step 3: the hull.
std::unique_ptr<t_Coque> rig_hull(const t_BoatGenOD& p_sheet, const RigValues& v) {
    const RigHullColumn& col = kRigHullColumns[static_cast<size_t>(rig_hull_column(p_sheet.f_HullType))];
    const int32_t column = rig_hull_column(p_sheet.f_HullType);
    auto p = std::make_unique<t_pCoque>();
    p->nom = "Hull";
    p->teinte = kRigBlack;
    p->typeBateau = v.catamaran ? 1 : 0;
    p->diago = 0.02f;

    // The hull counts its stations from the bow while boat coordinates start at the mast's front;
    // the shift by R brings the two together.
    p->cotesGen.InternalPointRefX = -v.R;
    p->cotesGen.InternalPointRefY = 0;
    p->cotesGen.InternalPointRefZ = 0;
    p->cotesGen.NewRefMode = 1;
    p->cotesGen.DrawCentralLine = false;

    t_cotesCoque& h = p->cotesCoque;
    h.H_haut_Tab_arr = p_sheet.f_WaterlineToDeckAtStern;
    h.H_bas_Tab_arr = v.wlMast * col.hBasTabFactor;
    h.alpha_Tab = col.alphaTabDeg;
    const float overhang = std::tan(rig_radians(h.alpha_Tab)) * (h.H_haut_Tab_arr - h.H_bas_Tab_arr);
    const float crane = p_sheet.f_CraneLength;
    // Extends the backstay's line down to the deck. It goes aft by S - crane while it falls O -
    // bas, and keeps that ratio over the whole fall O + roofToDeck. With S 5, crane 0.2, O 15, bas
    // 1 and roofToDeck 0.5 this is 4.8 / 14 * 15.5 = 5.31, plus 0.2 for the crane and the
    // transom's overhang. R then adds the part before the mast.
    const float estimated = (v.S - crane) / (v.O - v.bas) * (v.O + v.roofToDeck) + crane + overhang;
    h.Long_tot = p_sheet.f_HullLengthOverAll > 0.001f ? p_sheet.f_HullLengthOverAll : estimated + v.R;
    h.Pos_Larg_max = h.Long_tot * col.posLargMaxFactor;
    const float B = p_sheet.f_HullMaxBeam > 0.001f ? p_sheet.f_HullMaxBeam : v.P * 0.095f * 1.2f * 2;
    h.Larg_max = B;
    h.Pos_Pont_max = v.R;
    h.Pont_max = v.wlMast;
    h.H_bas_Etrave = 0;
    h.H_haut_Etrave = p_sheet.f_WaterlineToDeckAtForestayPos;
    h.alpha_Etrave = col.alphaEtraveDeg;
    h.Larg_bas_Tab_arr = rig_transom_low_width(column, B);
    h.Larg_haut_Tab_arr = rig_transom_high_width(column, B);

    t_cotesRoof& r = p->cotesRoof;
    // Roof distances are entered from the mast and become stations from the bow. The mast's front
    // is at R and its back at R + K, so a roof starting 1.5 before a mast at 4.2 starts at 2.7.
    // Zero is a valid entry, hence the large negative limit for a missing one.
    const float F = p_sheet.f_RoofFrontToMastFront >= kRigNotEntered
                        ? v.R - p_sheet.f_RoofFrontToMastFront
                        : rig_roof_front_default(column, h.Long_tot, v.J);
    const float A = p_sheet.f_RoofBackToMastBack >= kRigNotEntered
                        ? p_sheet.f_RoofBackToMastBack + v.R + v.K
                        : rig_roof_back_default(column, h.Long_tot, v.J);
    r.Roof_pos_front = F;
    r.Roof_pos_back = A;
    // The intermediate station is at the mast when the mast stands between the roof's front and
    // back. Otherwise R would lie outside the roof and a fraction of its length is used: F 5, A 9
    // and a factor of 0.5 give 7.
    r.Roof_pos_inter = (F >= v.R || A <= v.R) ? F + (A - F) * col.interFactor : v.R;
    r.Roof_height_front = v.catamaran ? v.roofToDeck * 0.67f : 0;
    r.Roof_height_inter = v.roofToDeck;
    r.Roof_height_back = v.roofToDeck;
    const float W = p_sheet.f_RoofMaxWidth >= kRigNotEntered ? p_sheet.f_RoofMaxWidth : B * 0.77f;
    r.Roof_width_max = W;
    r.Roof_width_front = W * col.roofWidthFrontFactor;
    r.Roof_width_back = W * col.roofWidthBackFactor;
    r.Roof_width_max_pos = F + (A - F) * col.posFactor;

    if (v.catamaran) {
        t_cotesCata& k = p->cotesCata;
        k.HullMaxBeam = B / 4;
        k.FrontCrossBeamPos = v.bow;
        k.FrontCrossBeamHeight = p_sheet.f_HullCataFrontBeamHeight >= 0.001f
                                     ? p_sheet.f_HullCataFrontBeamHeight
                                     : p_sheet.f_WaterlineToDeckAtForestayPos;
        k.SeagullStrikerHeight = p_sheet.f_HullCataSeagullStrikerHeight;
    }
    return std::make_unique<t_Coque>(std::move(p));
}

// Sets the mast's bend as a fraction of its length, and the position of its maximum. "Measured"
// takes the mean of the unloaded and loaded bends over O, so 0.1 and 0.2 on a mast of 15 give
// 0.01. The three named grades use fixed fractions, and another text gives a mast without bend.
void rig_mast_bend(const t_BoatGenOD& p_sheet, const RigValues& v, t_pMat& p_mast) {
    const std::string& bend = p_sheet.f_mast_MastBend;
    if (bend == "Measured") {
        p_mast.f_vaCintre =
            (p_sheet.f_mast_CintreMaxUnloadedMast + p_sheet.f_mast_CintreMaxLoadedMast) / 2 / v.O;
        const float unloaded = p_sheet.f_mast_CintreMaxPosUnloadedMast;
        const float loaded = p_sheet.f_mast_CintreMaxPosLoadedMast;
        // A position of 0.1 or less counts as not entered. The mean needs both, since a missing
        // one would pull it down.
        if (unloaded > 0.1f && loaded > 0.1f)
            p_mast.f_poCintre = (unloaded + loaded) / 2;
        else if (unloaded > 0.1f)
            p_mast.f_poCintre = unloaded;
        else if (loaded > 0.1f)
            p_mast.f_poCintre = loaded;
        else
            p_mast.f_poCintre = 0.6f;
    } else if (bend == "Straight" || bend == "Medium" || bend == "Bent") {
        p_mast.f_vaCintre = bend == "Straight" ? 0.002f : bend == "Medium" ? 0.007f : 0.014f;
        p_mast.f_poCintre = 0.57f;
    } else {
        p_mast.f_vaCintre = 0;
        p_mast.f_poCintre = 0.6f;
    }
}

// Step 4: the mast with its named points.
std::unique_ptr<t_Mat> rig_mast(const t_BoatGenOD& p_sheet, const RigValues& v, t_bateau& p_boat,
                                const t_Mat* p_oldMast) {
    auto p = rig_tube("Mast", kRigMastColour);
    // The tube's axis lies on the mast's aft face, because the sections are offset by their half
    // chord. Placing the foot at -K therefore brings the mast's front to x = 0, from which the
    // boat's fore-and-aft distances are counted.
    p->posi = {-v.K, v.D, 0};
    p->angles = {0, 0, v.rake};
    rig_add_section(*p, {v.L, v.M, 0}, {v.L, 0});
    rig_add_section(*p, {v.L, v.M, v.O}, {v.L, 0});
    p->diago = std::max(v.L / 10, 0.01f);
    rig_mast_bend(p_sheet, v, *p);

    const bool tripod = v.spreaderType == "Tripod";
    for (int32_t i = 1; i <= v.count; ++i) {
        const float h = v.heights[static_cast<size_t>(i - 1)];
        // Points are in the mast's own coordinates: x runs from 0 at the aft face to K at the
        // front, and the third component runs up the tube. L is the middle of the chord, 2 * L the
        // front face.
        rig_add_named_point(*p, "PosSpreader_" + std::to_string(i), {v.L, 0, h});
        if (tripod)
            rig_add_named_point(*p, "PosFwdSpreader_" + std::to_string(i), {2 * v.L, 0, h});
    }
    const float iHeight = v.I - v.roofToDeck;
    if (v.jumper) {
        float z = 0;
        if (v.I > 0.01f)
            z = iHeight;
        else
            z = v.count > 0 ? (v.O + v.heights[static_cast<size_t>(v.count - 1)]) / 2 : v.O / 2;
        rig_add_named_point(*p, "PosJumper", {v.L, 0, z});
    }
    if (v.runners) {
        rig_add_named_point(*p, "PosRunnerStbd", {v.L, v.M, iHeight});
        rig_add_named_point(*p, "PosRunnerPort", {v.L, v.M, iHeight});
    }
    if (v.I > 0.01f) {
        rig_add_named_point(*p, "TopShrouds", {v.L, 0, iHeight});
        rig_add_named_point(*p, "Mark_I", {v.K, 0, iHeight});
    }
    if (v.I1 > 0.01f)
        rig_add_named_point(*p, "Mark_I1", {v.K, 0, v.I1 - v.roofToDeck});
    if (v.I2 > 0.01f)
        rig_add_named_point(*p, "Mark_I2", {v.K, 0, v.I2 - v.roofToDeck});
    rig_add_named_point(*p, "BAS", {0, 0, v.bas});
    rig_add_named_point(*p, "MastHead", {v.L, 0, v.O});
    rig_add_named_point(*p, "CranePos", {0, 0, v.O});
    rig_add_named_point(*p, "Mark_P", {v.L, 0, v.bas + v.P});
    const float contact =
        p_sheet.f_BSContactMesPtPosOnMast >= kRigNotEntered ? p_sheet.f_BSContactMesPtPosOnMast : v.O * 0.75f;
    rig_add_named_point(*p, "BackstayContactMeasurementPoint", {0, 0, contact});

    // The sail attachment points survive only while a positioning of the boat still owns them.
    std::vector<std::string> owners;
    t_liste_triangu& positionings = p_boat.Getliste_triangu();
    for (int32_t i = 0; i < positionings.GetCount(); ++i)
        if (const t_triangulation* tri = positionings.get_element(i))
            owners.push_back(ascii_lower(tri->Getidentificateur()));
    rig_copy_geo_points(p_oldMast, *p, [&owners](const std::string& p_lower) {
        // An empty identifier is skipped because every name begins with the empty text, so one
        // such positioning would keep all the points. Otherwise the beginning decides: the owner
        // "geo_main" keeps "Geo_Main_Tack".
        return std::any_of(owners.begin(), owners.end(), [&p_lower](const std::string& p_owner) {
            return !p_owner.empty() && p_lower.rfind(p_owner, 0) == 0;
        });
    });
    return std::make_unique<t_Mat>(std::move(p));
}

// Step 8 and 9: the spreaders, their forward arms, and the jumper strut.
void rig_spreaders(t_repere_cplx& p_frame, const RigValues& v) {
    const bool tripod = v.spreaderType == "Tripod";
    for (int32_t i = 1; i <= v.count; ++i) {
        const std::string index = std::to_string(i);
        const float length = v.lengths[static_cast<size_t>(i - 1)];
        auto p = rig_spreader_params("Spreader_" + index, length, v.L);
        p->Ecartement = v.M;
        // The first angle comes from the sweep table, negated; the second is the turn towards the
        // chain plates. rig_chain_plates uses the same lateral, so plates it derives from a
        // spreader's length lie under that spreader's tips.
        p->DecalageAngulaire = {-rig_radians(rig_spreader_sweep_degrees(v.count, i)), v.lateral, 0};
        p->f_RefInternePt1 = "PosSpreader_" + index;
        if (v.spreaderType == "Swept Boomerang") {
            p->f_cintreMax = -0.05f;
            p->f_posCintreMax = 0.5f;
        }
        p_frame.ajouter_element(std::make_unique<t_Bdf>(std::move(p)));
        if (tripod) {
            // The forward arm has two thirds of the spreader's length and a quarter turn that
            // points it ahead. It starts from a point on the mast's front face, hence no spacing.
            auto fwd = rig_spreader_params("FwdSpreader_" + index, length * 2 / 3, v.L);
            fwd->Ecartement = 0;
            fwd->DecalageAngulaire = {0, kRigPi / 2, 0};
            fwd->f_RefInternePt1 = "PosFwdSpreader_" + index;
            p_frame.ajouter_element(std::make_unique<t_Bdf>(std::move(fwd)));
        }
    }
    if (v.jumper) {
        // The jumper takes three quarters of the last spreader's length, which makes it 0 on a
        // mast without spreaders. Its angle of 0.2617994 is 15 degrees in radians.
        const float last = v.count > 0 ? v.lengths[static_cast<size_t>(v.count - 1)] : 0;
        auto p = rig_spreader_params("Jumper", last * 3 / 4, v.L);
        p->SectionBase = {3 * v.L / 5, 2 * v.L / 5};
        p->SectionSommet = {p->SectionBase[0] * 2 / 3, p->SectionBase[1] * 2 / 3};
        p->Ecartement = v.M;
        p->DecalageAngulaire = {0, 0.2617994f, 0};
        p->f_RefInternePt1 = "PosJumper";
        p_frame.ajouter_element(std::make_unique<t_Bdf>(std::move(p)));
    }
}

// Step 12: the boom from the sail sheet's tack and clew, with the "geo_" points of the old boom.
void rig_boom(t_repere_cplx& p_frame, const RigValues& v, t_GvLmvOD* p_mainsail, t_GaffGenOD* p_gaff,
              const t_Mat* p_oldBoom) {
    float foot = 0;
    t_vect3 tack{}, clew{};
    // The mainsail sheet comes first, then the gaff sheet; either counts only when it holds boat
    // measurements and a foot length. With neither there is no boom, and the old boom's points are
    // not carried over.
    if (p_mainsail && p_mainsail->f_ISBOATMEASUREMENT == 1 && p_mainsail->f_B_MAXFOOT > 0.001f) {
        foot = p_mainsail->f_B_MAXFOOT;
        t_vect3 head{}, craneBase{}, craneEnd{}, backstayBase{};
        p_mainsail->CalculateAncPoints(tack, head, clew, craneBase, craneEnd, backstayBase, true);
    } else if (p_gaff && p_gaff->f_ISBOATMEASUREMENT == 1 && p_gaff->f_B_FootStraightLength > 0.001f) {
        foot = p_gaff->f_B_FootStraightLength;
        t_vect3 throat{}, peak{};
        p_gaff->CalculateAncPoints(tack, throat, true, peak, clew);
    } else {
        return;
    }
    // vect3_sub is used here as the vector from its first argument to its second, so dir points
    // from the tack to the clew.
    const t_vect3 dir = vect3_sub(tack, clew);
    // a, the boom's swing about y out of the vertical plane of -x (counted as the tube's angles
    // count it); turning by -a brings it into that plane, where beta is its lift.
    const float a = vect2_angle({0, -1}, {dir[2], dir[0]});
    const t_vect3 inPlane = vect3_rotate_axis({0, 0, 0}, {0, 1, 0}, dir, -a);
    const float beta = vect2_angle({-1, 0}, {inPlane[0], inPlane[1]});
    const float b = v.K / 3;
    const float t = 2 * v.K / 9;
    auto p = rig_tube("Boom", kRigMastColour);
    p->f_RefPt1 = "Mast";
    p->f_RefInternePt1 = "BAS";
    // A tube stands upright at angle 0 and a quarter turn lays it along -x, so a level boom, with
    // beta 0, has exactly pi / 2.
    p->angles = {0, a, beta + kRigPi / 2};
    // The offset of minus the half chord hangs the boom below its axis, so its upper face passes
    // through the mast's BAS point. The tube is 2 percent longer than the foot.
    rig_add_section(*p, {b, t, 0}, {-b, 0});
    rig_add_section(*p, {b, t, foot * 1.02f}, {-b, 0});
    rig_copy_geo_points(p_oldBoom, *p, [](const std::string&) { return true; });
    if (v.E > 0.01f)
        rig_add_named_point(*p, "Mark_E", {-b, 0, v.E});
    p_frame.ajouter_element(std::make_unique<t_Mat>(std::move(p)));
    if (v.E > 0.01f)
        AddMarkFrame(p_frame, "EMarkRef", "EMark", "Boom", "Mark_E", 1.05f * b, 1.05f * t, foot / 200,
                     {0, 0, 0});
}

// The anchor of an element of the boat frame, in boat coordinates.
t_vect3 rig_anchor_in_boat(t_element3D& p_from, const std::string& p_element, const std::string& p_anchor) {
    t_vect3 point{0, 0, 0};
    t_mat44 frame{};
    ResolveInducedAnchor(p_from, p_element, p_anchor, true, point, frame);
    return point;
}

// The point of a polyline nearest p_point and the face's tangent there.
bool rig_face_tangent(const t_polygone_3d& p_face, t_vect3 p_point, t_vect3& pv_at, t_vect3& pv_tangent) {
    // Fails when there is no nearest point, fewer than two points or a zero tangent; the caller
    // then keeps its default contact. With a zero tangent both outputs have already been written.
    const int32_t i = p_face.trouveIndicePointPlusProche(p_point, 0);
    if (i < 0 || p_face.GetCount() < 2)
        return false;
    pv_at = p_face.Items(i);
    pv_tangent = p_face.TrouveTgteAtIndice(i, 0.001f);
    return vect3_length_sq(pv_tangent) > 0;
}

// Step 13: the backstay from the stern to the crane's end or the mast head.
void rig_backstay(t_repere_cplx& p_frame, t_element3D* p_scene, const t_BoatGenOD& p_sheet,
                  const RigValues& v, t_Coque& p_hull, t_Mat& p_mast, bool p_crane,
                  const t_GvLmvOD* p_mainsail, const t_polygone_3d& p_aftFaceBoat) {
    // The boom may have been added since the last pass over the frame, so this is repeated before
    // anchors are resolved by name below.
    p_frame.reassigne_scene(p_scene);
    p_frame.invalider3D();
    const float tackToBackstay = p_sheet.f_TackToBackStay;
    const t_polygone_3d& aft = p_mast.Getpoly3dFaceArriere();
    t_vect3 Q{};
    if (p_mainsail && p_mainsail->f_ISBOATMEASUREMENT == 1 && p_mainsail->f_B_MAXFOOT > 0.001f &&
        p_mainsail->f_B_MAXLUFF > 0.001f) {
        t_vect3 tack{}, head{}, clew{}, craneBase{}, craneEnd{}, backstayBase{};
        p_mainsail->CalculateAncPoints(tack, head, clew, craneBase, craneEnd, backstayBase, false);
        t_vect3 dir = vect3_sub(tack, clew);
        vect3_normalize(dir);
        // Q is where the backstay was measured: from the tack, along the line through the clew, at
        // the entered distance. Clearing z keeps it in the boat's centre plane even when the boom
        // is swung.
        Q = vect3_add_scaled(tack, dir, tackToBackstay);
        Q[2] = 0;
    } else {
        // Without a measured mainsail Q starts from the mast's aft face at the height bas and
        // moves aft by the rake over that height and by the entered distance. The face is in the
        // mast's own coordinates, hence the K.
        const t_vect3 at = aft.GetCount() > 0 ? aft.PointaDev(v.bas, true, true) : t_vect3{0, 0, 0};
        const float along = aft.GetCount() > 0 ? vect3_distance(aft.premier(), at) : 0;
        Q = {at[0] - along * std::sin(v.rake) - tackToBackstay - v.K, v.D + v.bas, 0};
    }
    const std::string topElement = p_crane ? "Crane" : "Mast";
    const std::string topAnchor = p_crane ? "Anc_1" : "CranePos";
    const t_vect3 T = rig_anchor_in_boat(p_hull, topElement, topAnchor);
    t_vect3 N = Q;
    const float dy = Q[1] - T[1];
    if (std::abs(dy) > 1e-12f) {
        // Follows the line from the top T through Q down to the deck height at the stern. With T
        // at 16, Q at 2 and the deck at 1.1, s is 14.9 / 14 = 1.064, so N lies a little beyond Q.
        // A level line has no such point, and N stays at Q.
        const float s = (p_sheet.f_WaterlineToDeckAtStern - T[1]) / dy;
        N = vect3_add_scaled(T, vect3_sub(T, Q), s);
    }
    rig_add_hull_anchor(p_hull, "BackstayMeasurementPt", Q);
    rig_add_hull_anchor(p_hull, "BackstayAnc", N);

    auto cable = rig_cable("Backstay", kRigBlack, {{"Hull", "BackstayAnc"}, {topElement, topAnchor}});
    t_pCable& c = cable->GetpCable();
    // The contact is given by its distance from the cable's first end, N. Three quarters of the
    // length remains when it cannot be worked out below. The three lists are parallel and get one
    // entry each.
    c.listePoints.ajouter({0.75f * vect3_distance(N, T), 0, 0});
    c.listeNoms.Add("BackstayContactMeasurementPoint");
    c.listeRefPointsInverse.ajouter(false);

    if (p_mast.IndexOfAncrageInduit("BackstayContactMeasurementPoint") >= 0) {
        const t_vect3 M = rig_anchor_in_boat(p_hull, "Mast", "BackstayContactMeasurementPoint");
        t_vect3 at{}, tangent{};
        if (rig_face_tangent(p_aftFaceBoat, M, at, tangent)) {
            const t_vect3 line = vect3_sub(N, T);
            const float denom = vect3_dot(line, tangent);
            if (std::abs(denom) > 1e-12f) {
                // Cuts the backstay with the plane through M at right angles to the mast's aft
                // face; s is the fraction of the way from N to T. A denom near 0 means that the
                // cable runs along that plane and has no single crossing.
                const float s = vect3_dot(vect3_sub(N, M), tangent) / denom;
                const t_vect3 hit = vect3_add_scaled(N, line, s);
                c.listePoints.set_element(0, {vect3_distance(N, hit), 0, 0});
            }
        }
    }
    p_frame.ajouter_element(std::move(cable));
}

// Steps 14 and 15: the theoretical stay bases and the chain plates; returns w, half the
// chain-plate distance across.
float rig_chain_plates(const t_BoatGenOD& p_sheet, const RigValues& v, t_Coque& p_hull) {
    if (v.J > 0.001f)
        rig_add_hull_anchor(p_hull, "Theorical_J", {v.J, p_sheet.f_WaterlineToDeckAtForestayPos, 0});
    if (v.J1 > 0.001f)
        rig_add_hull_anchor(p_hull, "Theorical_J1", {v.J1, p_sheet.f_WaterlineToDeckAtInnerstayPos, 0});
    if (v.J2 > 0.001f)
        rig_add_hull_anchor(p_hull, "Theorical_J2", {v.J2, p_sheet.f_WaterlineToDeckAtBowspritPos, 0});

    const float first = v.lengths[0];
    float x = -v.L;
    float w = 0;
    // Without an entered distance the chain plates go below the first spreader's tips. lateral is
    // 0 in that case, so x is -L and w is the spreader's length plus M. With no spreaders either,
    // w is 0 and both plates lie on the centre line.
    if (p_sheet.f_ChainPlatesDistance > 0) {
        x = -v.K - p_sheet.f_ChainPlatesPosVsBackMast;
        w = p_sheet.f_ChainPlatesDistance / 2;
    } else if (v.count > 0) {
        x = std::sin(v.lateral) * first - v.L;
        w = std::cos(v.lateral) * first + v.M;
    }
    rig_add_hull_anchor(p_hull, "CPStbd", {x, v.wlMast, w});
    rig_add_hull_anchor(p_hull, "CPPort", {x, v.wlMast, -w});

    float d1Distance = p_sheet.f_ChainPlatesDistanceD1;
    float d1Position = p_sheet.f_ChainPlatesPosVsBackMastD1;
    if (v.shortFirst && (d1Distance < 0.001f || d1Position < kRigNotEntered)) {
        // Puts the D1 plates under the tips of the short first spreader. The position is written
        // as a distance behind the mast, which the conversion below undoes: x1 becomes
        // sin(lateral) * first - L. With first 1.0, lateral -0.322, L 0.1 and M 0.05, x1 is -0.42
        // and w1 is 1.0.
        d1Distance = std::abs(2 * (std::cos(v.lateral) * first + v.M));
        d1Position = -(std::sin(v.lateral) * first - v.L + v.K);
    }
    // The same flag chooses between CPD1 and CP in rig_shrouds, so these anchors are there when
    // its cables name them.
    if (v.separateD1) {
        const float x1 = -v.K - d1Position;
        const float w1 = d1Distance / 2;
        rig_add_hull_anchor(p_hull, "CPD1Stbd", {x1, v.wlMast, w1});
        rig_add_hull_anchor(p_hull, "CPD1Port", {x1, v.wlMast, -w1});
    }
    return w;
}

using RigRef = std::pair<std::string, std::string>;

// Step 16: the shrouds; the catamaran's lower shrouds may add mast points.
void rig_shrouds(t_repere_cplx& p_frame, const RigValues& v, t_pMat& p_mast) {
    // Upper end of the shrouds: the jumper's point, else the one at I, else the masthead. rig_mast
    // adds the first two points under the same conditions, so both places must change together.
    const RigRef top = v.jumper      ? RigRef{"Mast", "PosJumper"}
                       : v.I > 0.01f ? RigRef{"Mast", "TopShrouds"}
                                     : RigRef{"Mast", "MastHead"};
    auto lowerCP = [&v](int32_t p_side) {
        return RigRef{"Hull", (v.separateD1 ? "CPD1" : "CP") + SideSuffix(p_side)};
    };
    auto upperCP = [](int32_t p_side) { return RigRef{"Hull", "CP" + SideSuffix(p_side)}; };
    auto spreaderTip = [](int32_t p_k, int32_t p_side) {
        return RigRef{"Spreader_" + std::to_string(p_k), "Anc_" + std::to_string(p_side)};
    };
    auto add = [&p_frame](const std::string& p_name, const std::vector<RigRef>& p_refs) {
        p_frame.ajouter_element(rig_cable(p_name, kRigMastColour, p_refs));
    };
    const bool tripod = v.spreaderType == "Tripod";

    if (v.catamaran) {
        const int32_t sides = tripod ? 3 : 2;
        for (int32_t side = 0; side < sides; ++side)
            for (int32_t j = 1; j <= v.count; ++j) {
                // Each cable runs from the level below its spreader over the tip to the level
                // above. With two spreaders D1 goes from the mast's Anc_0 over tip 1 to
                // PosSpreader_2, and D2 from PosSpreader_1 over tip 2 to the top. Side 2 is the
                // forward arm.
                const RigRef from =
                    j == 1 ? RigRef{"Mast", "Anc_0"} : RigRef{"Mast", "PosSpreader_" + std::to_string(j - 1)};
                const RigRef tip =
                    side == 2 ? RigRef{"FwdSpreader_" + std::to_string(j), "Anc_0"} : spreaderTip(j, side);
                const RigRef to = j < v.count ? RigRef{"Mast", "PosSpreader_" + std::to_string(j + 1)} : top;
                add("D" + std::to_string(j) + SideSuffix(side), {from, tip, to});
            }
        if (tripod)
            for (int32_t i = 1; i <= v.count; ++i) {
                const std::string spreader = "Spreader_" + std::to_string(i);
                add("SpreaderLink" + std::to_string(i), {{spreader, "Anc_0"},
                                                         {"FwdSpreader_" + std::to_string(i), "Anc_0"},
                                                         {spreader, "Anc_1"}});
            }
        for (int32_t side = 0; side < 2; ++side)
            add("UPPERSHROUD" + SideSuffix(side), {upperCP(side), top});
        for (int32_t side = 0; side < 2; ++side) {
            if (v.count == 1) {
                add("LOWERSHROUD" + SideSuffix(side), {lowerCP(side), {"Mast", "PosSpreader_1"}});
            } else if (v.count == 2) {
                // One point per side, as rigs rebuilt from existing projects have them.
                const float h1 = v.heights[0];
                const float h2 = v.heights[1];
                // Four fifths of the way from the first spreader to the second: heights 4 and 9
                // give 8. The mast's faces have been computed by now, so these points rely on the
                // invalidation that ends the build.
                rig_add_named_point(p_mast, "PosLOWERSHROUD", {v.L, 0, h1 + (h2 - h1) * 4 / 5});
                add("LOWERSHROUD" + SideSuffix(side), {lowerCP(side), {"Mast", "PosLOWERSHROUD"}});
            }
        }
        return;
    }

    for (int32_t side = 0; side < 2; ++side) {
        std::vector<RigRef> refs{upperCP(side)};
        // The outer shroud skips a short first spreader; that tip gets its own cable, ending in
        // "In", from the D1 chain plate.
        for (int32_t k = v.shortFirst ? 2 : 1; k <= v.count; ++k)
            refs.push_back(spreaderTip(k, side));
        refs.push_back(top);
        add("VShroud" + SideSuffix(side), refs);
        if (v.shortFirst)
            add("VShroud" + SideSuffix(side) + "In", {lowerCP(side), spreaderTip(1, side)});
    }
    for (int32_t j = 1; j <= v.count; ++j)
        for (int32_t side = 0; side < 2; ++side) {
            // The first diagonal rises from the chain plate, the later ones from the tip below:
            // D2Stbd goes from Spreader_1's Anc_0 to Spreader_2's Anc_C.
            const RigRef from = j == 1 ? lowerCP(side) : spreaderTip(j - 1, side);
            add("D" + std::to_string(j) + SideSuffix(side),
                {from, {"Spreader_" + std::to_string(j), "Anc_C"}});
        }
}

// A copy of a mast face in boat coordinates: turned by the rake, moved to the mast's foot.
std::unique_ptr<t_polygone_3d> rig_face_in_boat(const t_polygone_3d& p_face, const RigValues& v) {
    auto face = t_polygone_3d::copie(p_face);
    // Turns before it moves, because the face has the mast's foot at its origin and the rake must
    // act about that point. The angle and the shift repeat those that rig_mast gives the mast and
    // must stay equal to them.
    face->rotate(v.rake, {0, 0, 1});
    face->translate({-v.K, v.D, 0});
    return face;
}

} // namespace

// Gives the ending that ties a side number to element and anchor names: 0 starboard, 1 port, 2 the
// forward arm of a tripod. Another number gives no ending, so names built from several such
// numbers would coincide.
std::string SideSuffix(int32_t p_side) {
    switch (p_side) {
    case 0:
        return "Stbd";
    case 1:
        return "Port";
    case 2:
        return "Fwd";
    default:
        return "";
    }
}

// Passes the boat's measurements and the mast's faces to one sail sheet. The call takes a long row
// of plain values whose order is easy to break: I2 and J2 come before the faces, I1 and J1 after
// them. The bend comes from the sheet's own evaluation, not from rig_mast_bend.
void GiveBoatMeasurementsToSheet(const t_BoatGenOD& p_boatSheet, t_PriseCotesOD& p_sailSheet,
                                 const t_polygone_3d& p_frontFace, const t_polygone_3d& p_aftFace) {
    const t_BoatGenOD& b = p_boatSheet;
    p_sailSheet.MAJInfoPositionnementGeometry(
        b.f_BASRoof, b.f_RoofToDeckAtMastPos, b.f_MastRakeDegre, b.f_I, b.f_J, b.f_MastWidth, b.f_I2, b.f_J2,
        p_frontFace, p_aftFace, b.f_I1, b.f_J1, b.f_WaterlineToDeckAtMastPos,
        b.f_WaterlineToDeckAtForestayPos, b.f_WaterlineToDeckAtInnerstayPos, b.f_WaterlineToDeckAtBowspritPos,
        b.f_WaterlineToDeckAtStern, b.EvaluatedMastBend(), b.EvaluatedMastBendPos(), b.f_ChainPlatesDistance);
}

// Replaces the whole content of p_boatFrame. Both faces come back in boat coordinates, or null
// when the boat sheet is missing, of another type or has P of 0.001 or less; the frame is then
// left empty, because the old elements are taken out first. Each of the three sail sheets may be
// null.
void BuildRigFromBoatMeasurements(t_bateau& p_boat, t_repere_cplx& p_boatFrame, t_PriseCotesOD* p_boatSheet,
                                  std::unique_ptr<t_polygone_3d>& pv_frontFace,
                                  std::unique_ptr<t_polygone_3d>& pv_aftFace, t_GaffGenOD* p_gaffSheet,
                                  t_GvLmvOD* p_mainsailSheet, t_PriseCotesOD* p_genoaSheet) {
    pv_frontFace.reset();
    pv_aftFace.reset();

    // Step 1: the old elements wait in a holder that frees them on every way out.
    std::vector<std::unique_ptr<t_element3D>> holder;
    while (p_boatFrame.Getelements().GetCount() > 0) {
        std::unique_ptr<t_element3D> old = p_boatFrame.retirer_element_at_indice(0);
        if (old)
            holder.push_back(std::move(old));
    }
    // These point into the holder, so they are valid until the function returns; rig_mast and
    // rig_boom copy the "geo_" points they need from them.
    const t_Mat* oldMast = nullptr;
    const t_Mat* oldBoom = nullptr;
    for (const auto& old : holder) {
        if (const auto* mat = dynamic_cast<const t_Mat*>(old.get())) {
            if (same_text_ascii(mat->Getidentificateur(), "Mast") && !oldMast)
                oldMast = mat;
            else if (same_text_ascii(mat->Getidentificateur(), "Boom") && !oldBoom)
                oldBoom = mat;
        }
    }

    // Step 2.
    const auto* sheet = dynamic_cast<const t_BoatGenOD*>(p_boatSheet);
    if (!sheet || sheet->f_P <= 0.001f)
        return;
    const RigValues v = rig_values(*sheet, p_mainsailSheet);
    t_element3D* scene = p_boatFrame.Getscene() ? p_boatFrame.Getscene() : &p_boat.Getrig();

    // Steps 3 to 5.
    auto hullOwned = rig_hull(*sheet, v);
    // The reference outlives the move, since the frame takes over the pointer and the object stays
    // in place. Later steps add anchors to the hull through it.
    t_Coque& hull = *hullOwned;
    p_boatFrame.ajouter_element(std::move(hullOwned));
    auto mastOwned = rig_mast(*sheet, v, p_boat, oldMast);
    t_Mat& mast = *mastOwned;
    p_boatFrame.ajouter_element(std::move(mastOwned));
    rig_add_hull_anchor(hull, "MastBaseFront", {0, v.D, 0});

    // Step 6: the marks of P, I, I1 and I2.
    AddMarkFrame(p_boatFrame, "PMarkRef", "PMark", "Mast", "Mark_P", 1.05f * v.L, 1.05f * v.M, v.O / 400,
                 {0, 0, 0});
    // Lowering the mark by O / 1600, half its length of O / 800, centres it on the measured
    // height. Drawing it back by 0.3 * L leaves 0.2 * L of its half chord L / 2 standing out in
    // front of the mast.
    const t_vect3 markAt{-0.3f * v.L, -v.O / 1600, 0};
    if (v.I > 0.01f)
        AddMarkFrame(p_boatFrame, "IMarkRef", "IMark", "Mast", "Mark_I", v.L / 2, v.M / 2, v.O / 800, markAt);
    if (v.I1 > 0.01f)
        AddMarkFrame(p_boatFrame, "I1MarkRef", "I1Mark", "Mast", "Mark_I1", v.L / 2, v.M / 2, v.O / 800,
                     markAt);
    if (v.I2 > 0.01f)
        AddMarkFrame(p_boatFrame, "I2MarkRef", "I2Mark", "Mast", "Mark_I2", v.L / 2, v.M / 2, v.O / 800,
                     markAt);

    // Steps 8 to 10.
    rig_spreaders(p_boatFrame, v);
    const bool crane = sheet->f_CraneLength > 0.001f;
    if (crane) {
        auto tube = rig_tube("Crane", kRigFittingColour);
        // The quarter turn lays the crane aft from the masthead. Its depth tapers from L to L / 4,
        // and the offsets follow the half chord so that its upper face stays straight.
        tube->angles = {0, 0, kRigPi / 2};
        rig_add_section(*tube, {v.L / 2, 0.3f * v.M, 0}, {-v.L / 2, 0});
        rig_add_section(*tube, {v.L / 8, 0.3f * v.M, sheet->f_CraneLength}, {-v.L / 8, 0});
        auto frame = std::make_unique<t_repere_mat>(rig_mast_frame("CraneRef", "Mast", "CranePos"));
        frame->ajouter_element(std::make_unique<t_Mat>(std::move(tube)));
        p_boatFrame.ajouter_element(std::move(frame));
    }

    // Step 11: the faces, handed to the sail sheets.
    p_boatFrame.reassigne_scene(scene);
    p_boatFrame.invalider3D();
    mast.invalider3D();
    pv_frontFace = rig_face_in_boat(mast.Getpoly3dFaceAvant(), v);
    // The backstay step reads this copy as the mast gives it; only the copy handed to the caller
    // and the sail sheets goes through prolongerDe.
    const std::unique_ptr<t_polygone_3d> aftFace = rig_face_in_boat(mast.Getpoly3dFaceArriere(), v);
    pv_aftFace = t_polygone_3d::copie(*aftFace);
    pv_aftFace->prolongerDe(1.0f, false, true, false);
    // The sheets get the new mast here, before rig_boom and rig_backstay ask the mainsail or gaff
    // sheet for the tack and clew.
    for (t_PriseCotesOD* sail : {p_genoaSheet, static_cast<t_PriseCotesOD*>(p_mainsailSheet),
                                 static_cast<t_PriseCotesOD*>(p_gaffSheet)})
        if (sail)
            GiveBoatMeasurementsToSheet(*sheet, *sail, *pv_frontFace, *pv_aftFace);

    // Steps 12 to 15.
    rig_boom(p_boatFrame, v, p_mainsailSheet, p_gaffSheet, oldBoom);
    if (sheet->f_TackToBackStay > 0.001f)
        rig_backstay(p_boatFrame, scene, *sheet, v, hull, mast, crane, p_mainsailSheet, *aftFace);
    // The returned half distance also places the runners' anchors, which stand as far out as the
    // chain plates.
    const float w = rig_chain_plates(*sheet, v, hull);

    // Steps 16 to 18.
    rig_shrouds(p_boatFrame, v, mast.GetpMat());
    if (v.jumper)
        for (int32_t side = 0; side < 2; ++side)
            p_boatFrame.ajouter_element(rig_cable("Jumper" + SideSuffix(side), kRigMastColour,
                                                  {{"Spreader_" + std::to_string(v.count), "Anc_C"},
                                                   {"Jumper", "Anc_" + std::to_string(side)},
                                                   {"Mast", "MastHead"}}));
    if (v.runners) {
        for (int32_t side = 0; side < 2; ++side) {
            auto p = std::make_unique<t_pAncrage>();
            p->nom = "AncRunner" + SideSuffix(side);
            p->teinte = kRigAnchorColour;
            p->diago = 0.05f;
            p->posi = {-sheet->f_TackToBackStay, v.wlMast, side == 0 ? w : -w};
            p_boatFrame.ajouter_element(std::make_unique<t_Ancrage>(std::move(p)));
        }
        // Only the port runner, as rigs rebuilt from existing projects have it.
        p_boatFrame.ajouter_element(
            rig_cable("RunnerPort", kRigMastColour, {{"AncRunnerPort", ""}, {"Mast", "PosRunnerPort"}}));
    }

    // Step 19.
    p_boatFrame.reassigne_scene(scene);
    p_boatFrame.invalider3D();
}

} // namespace tv
