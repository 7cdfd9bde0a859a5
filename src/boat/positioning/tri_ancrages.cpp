/*
 * Places the corners of a sail from anchors that other rig elements publish.
 * calculer_triangulation looks the anchors up by element and anchor name, moves the tack, head and
 * clew away from them by margins, angles and slide offsets, finds the fourth corner, and then
 * stores the points in a frame at the clew, with f_position as the way back. f_calcul_ok marks a
 * finished calculation and f_valide a usable one. The setters change parameters and invalidate;
 * the getters of computed points go through GetTriangle first. BuildMesh draws the corners, their
 * anchors and short direction marks.
 */
#include "boat/positioning/tri_ancrages.h"

#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "rig/element_rig.h"

#include <array>
#include <cmath>
#include <exception>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

namespace tv {

namespace {

constexpr double kRadiansPerDegreeAncrages = std::numbers::pi / 180.0;
// The smallest head length, taken for one below kLongueurCorneNulle.
constexpr float kLongueurCorneMin = 0.002f;

// The vector from p_de to p_vers.
t_vect3 ancrages_vers(t_vect3 p_de, t_vect3 p_vers) {
    return vect3_sub(p_de, p_vers);
}

// The unit vector from p_de towards p_cote, square to the unit direction p_c.
t_vect3 ancrages_travers(t_vect3 p_de, t_vect3 p_cote, t_vect3 p_c) {
    // The part of w along p_c is taken out and the rest brought to length 1: w = (3, 4, 0) with
    // p_c = (0, 1, 0) leaves (3, 0, 0), so the result is (1, 0, 0). p_c must have length 1, and
    // p_cote must lie off the line through p_de along p_c, or no direction is left.
    const t_vect3 w = ancrages_vers(p_de, p_cote);
    return vect3_unit(vect3_add_scaled(w, p_c, -vect3_dot(w, p_c)));
}

float ancrages_radians(float p_degres) {
    return static_cast<float>(double(p_degres) * kRadiansPerDegreeAncrages);
}

} // namespace

// ---- parameters ---------------------------------------------------------------------------------

t_ptri_ancrages::t_ptri_ancrages() {
    nom = "NewAnchorageGeometry";
}

std::unique_ptr<t_pElt> t_ptri_ancrages::get_copy() const {
    return std::make_unique<t_ptri_ancrages>(*this);
}

// Each reader takes its value off the front of the text, so the order of the statements is the
// order in the file and must stay the same as in GetLigneDescription. Angles are degrees in the
// text and radians in the fields. A line without a bracket is read as an empty one, so the fields
// are still assigned.
void t_ptri_ancrages::DES_InitFromLigneDescription(std::string_view p_ligne) {
    std::string ligne(p_ligne);
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    const auto ancre = [&ligne] { return ascii_upper(read_list_text(ligne)); };
    f_RefAm = des_next_name(ligne);
    f_RefDr = des_next_name(ligne);
    f_RefEc = des_next_name(ligne);
    f_longueur_corne = des_next_float(ligne);
    f_angle_corne = des_next_degrees(ligne);
    f_twist_corne = des_next_degrees(ligne);
    f_marge_Amure = des_next_float(ligne);
    f_marge_Drisse = des_next_float(ligne);
    f_marge_Ecoute = des_next_float(ligne);
    f_dirEcoute = des_next_float(ligne);
    f_twistEcoute = des_next_degrees(ligne);
    f_RefInterneAm = ancre();
    f_RefInterneDr = ancre();
    f_RefInterneEc = ancre();
    f_incidence = des_next_degrees(ligne);
    f_RefSupport = ancre();
    f_ForestayTopAngle = des_next_degrees(ligne);
    f_ForestayTopTwist = des_next_degrees(ligne);
    f_ForestayBottomAngle = des_next_degrees(ligne);
    f_ForestayBottomTwist = des_next_degrees(ligne);
    f_RefCo = des_next_name(ligne);
    f_RefInterneCo = des_next_name(ligne);
    f_marge_Corne = des_next_float(ligne);
    f_angle_marge_corne = des_next_degrees(ligne);
    f_twist_marge_corne = des_next_degrees(ligne);
    // The last twelve of the 37 values: offset, mode and axis position for the luff, the head, the
    // foot and the leech. The tuples hold pointers, so the assignments reach the fields
    // themselves.
    for (auto [offset, mode, axe] :
         {std::tuple{&f_LuffSlidesOffset, &f_LuffSlidesOffsetMode, &f_LuffSlidesRotationAxisPos},
          std::tuple{&f_HeadSlidesOffset, &f_HeadSlidesOffsetMode, &f_HeadSlidesRotationAxisPos},
          std::tuple{&f_FootSlidesOffset, &f_FootSlidesOffsetMode, &f_FootSlidesRotationAxisPos},
          std::tuple{&f_LeechSlidesOffset, &f_LeechSlidesOffsetMode, &f_LeechSlidesRotationAxisPos}}) {
        *offset = des_next_float(ligne);
        *mode = des_next_int(ligne, 1);
        *axe = des_next_float(ligne);
    }
}

std::string t_ptri_ancrages::GetLigneDescription() const {
    std::vector<std::string> valeurs{escape_list_text(f_RefAm),          escape_list_text(f_RefDr),
                                     escape_list_text(f_RefEc),          des_number(f_longueur_corne),
                                     des_degrees(f_angle_corne),         des_degrees(f_twist_corne),
                                     des_number(f_marge_Amure),          des_number(f_marge_Drisse),
                                     des_number(f_marge_Ecoute),         des_number(f_dirEcoute),
                                     des_degrees(f_twistEcoute),         escape_list_text(f_RefInterneAm),
                                     escape_list_text(f_RefInterneDr),   escape_list_text(f_RefInterneEc),
                                     des_degrees(f_incidence),           escape_list_text(f_RefSupport),
                                     des_degrees(f_ForestayTopAngle),    des_degrees(f_ForestayTopTwist),
                                     des_degrees(f_ForestayBottomAngle), des_degrees(f_ForestayBottomTwist),
                                     escape_list_text(f_RefCo),          escape_list_text(f_RefInterneCo),
                                     des_number(f_marge_Corne),          des_degrees(f_angle_marge_corne),
                                     des_degrees(f_twist_marge_corne)};
    // The same four groups in the same order as in the reader; the mode is written as a whole
    // number.
    for (const auto& [offset, mode, axe] :
         {std::tuple{f_LuffSlidesOffset, f_LuffSlidesOffsetMode, f_LuffSlidesRotationAxisPos},
          std::tuple{f_HeadSlidesOffset, f_HeadSlidesOffsetMode, f_HeadSlidesRotationAxisPos},
          std::tuple{f_FootSlidesOffset, f_FootSlidesOffsetMode, f_FootSlidesRotationAxisPos},
          std::tuple{f_LeechSlidesOffset, f_LeechSlidesOffsetMode, f_LeechSlidesRotationAxisPos}}) {
        valeurs.push_back(des_number(offset));
        valeurs.push_back(std::to_string(mode));
        valeurs.push_back(des_number(axe));
    }
    // The clew element and the three head values are followed by a bare comma.
    std::string ligne = "description=(";
    for (size_t i = 0; i < valeurs.size(); ++i) {
        // The separator is written before value i, so indices 3 to 6 are the commas that follow
        // values 2 to 5: the text runs "tack, head, clew,length,angle,twist,margin, margin".
        if (i > 0)
            ligne += (i >= 3 && i <= 6) ? "," : ", ";
        ligne += valeurs[i];
    }
    return ligne + ")";
}

// ---- free operations ------------------------------------------------------------------------------

t_vect3 FindAttachmentPoint(const std::string& p_nomElement, const std::string& p_nomAncrage,
                            t_element3D* p_scene, const t_mat44& p_placement) {
    // An unnamed element gives the plain origin, not the origin of p_placement. The result does
    // not tell whether an element was found, so callers have to test the names themselves.
    if (p_nomElement.empty())
        return {0, 0, 0};
    t_mat44 repere = p_placement;
    t_vect3 ancre{0, 0, 0};
    if (p_scene != nullptr) {
        // A failed search may have left something in repere, so the placement is put back. An
        // unknown element then yields the origin of p_placement.
        if (!p_scene->trouve_chgt_repere(p_nomElement, p_placement, repere))
            repere = p_placement;
        // An element that is not a rig element, or has no anchor of that name, is attached at its
        // own origin, because ancre stays at zero.
        if (auto* rig = dynamic_cast<t_ElementRig*>(p_scene->trouve_element(p_nomElement, false))) {
            const int32_t indice = rig->IndexOfAncrageInduit(p_nomAncrage);
            if (indice >= 0)
                ancre = rig->GetAncragesInduits().Items(indice);
        }
    }
    return mat44_transform_point(repere, ancre);
}

void ApplyLuffSlidesOffset(t_vect3& pv_amure, t_vect3& pv_drisse, t_vect3 p_ancrageEcoute,
                           t_vect3 p_ancrageCorne, const t_ptri_ancrages& p) {
    const float s = p.f_LuffSlidesOffset;
    // Both directions are taken before the tack moves, so they belong to the luff as it was given.
    // With the tack at (0, 0, 0), the head at (0, 10, 0), the clew anchor at (-4, 1, 0) and an
    // offset of 0.1, d is (-1, 0, 0) and the tack goes to (-0.1, 0, 0).
    const t_vect3 c = vect3_unit(ancrages_vers(pv_amure, pv_drisse));
    t_vect3 d = ancrages_travers(pv_amure, p_ancrageEcoute, c);
    pv_amure = vect3_add_scaled(pv_amure, d, s);
    if (p.AvecCorne()) {
        // In mode 1 the head slides towards the anchor of the fourth corner; in the other modes it
        // moves parallel to the tack.
        if (p.f_LuffSlidesOffsetMode == 1)
            d = ancrages_travers(pv_drisse, p_ancrageCorne, c);
        pv_drisse = vect3_add_scaled(pv_drisse, d, s);
        return;
    }
    const t_vect3 tete = pv_drisse;
    pv_drisse = vect3_add_scaled(pv_drisse, d, s);
    // The turn is about the luff line through the head's old place, so the head keeps its distance
    // from it. With an offset of 0 the head lies on the axis and the twist has no effect here.
    if (p.f_LuffSlidesOffsetMode == 1)
        pv_drisse = vect3_rotate_axis(tete, c, pv_drisse, p.f_twist_corne);
}

t_coinsGuindant ComputeLuffCornersFromAttachments(t_vect3 p_ancrageAmure, t_vect3 p_ancrageDrisse,
                                                  t_vect3 p_ancrageEcoute, const t_ptri_ancrages& p,
                                                  t_vect3 p_ancrageCorne) {
    t_coinsGuindant coins;
    // The direction from the tack anchor to the head anchor. The margins shorten the luff from
    // both ends: anchors 10 apart with margins 0.2 and 0.3 leave 9.5 before the angles are
    // applied.
    const t_vect3 l = vect3_unit(ancrages_vers(p_ancrageAmure, p_ancrageDrisse));
    t_vect3 T = vect3_add_scaled(p_ancrageAmure, l, p.f_marge_Amure);
    t_vect3 H = vect3_add_scaled(p_ancrageDrisse, l, -p.f_marge_Drisse);
    // At the tack, about the normal of the attachments' plane, then about the luff.
    const t_vect3 n = vect3_unit(vect3_cross(l, vect3_unit(ancrages_vers(p_ancrageAmure, p_ancrageEcoute))));
    // The order matters: the angle first takes the corner off the luff line, then the twist swings
    // it round that line. With an angle of 0 the corner is still on the axis and the twist changes
    // nothing. Both turns are about the anchor, so the corner stays at its margin from it.
    T = vect3_rotate_axis(p_ancrageAmure, n, T, p.f_ForestayBottomAngle);
    T = vect3_rotate_axis(p_ancrageAmure, l, T, p.f_ForestayBottomTwist);
    // At the head, likewise from the head's side.
    const t_vect3 lh = vect3_unit(ancrages_vers(p_ancrageDrisse, p_ancrageAmure));
    // lh runs opposite to l, so nh is built from the head's side and an angle of the same sign
    // swings both corners the same way with respect to the clew. For the twist it means that equal
    // values turn the two corners in opposite senses about the luff. The three anchors must not be
    // in line, or there is no normal to turn about.
    const t_vect3 nh =
        vect3_unit(vect3_cross(lh, vect3_unit(ancrages_vers(p_ancrageDrisse, p_ancrageEcoute))));
    H = vect3_rotate_axis(p_ancrageDrisse, nh, H, p.f_ForestayTopAngle);
    H = vect3_rotate_axis(p_ancrageDrisse, lh, H, p.f_ForestayTopTwist);
    // Kept before the slide offset, because ApplyLuffSlidesOffset changes T and H in place. The
    // two points are later drawn between each corner and its anchor.
    coins.amureAvantOffset = T;
    coins.drisseAvantOffset = H;
    ApplyLuffSlidesOffset(T, H, p_ancrageEcoute, p_ancrageCorne, p);
    coins.amure = T;
    coins.drisse = H;
    // The direction between the anchors, not between the finished corners, which the angles and
    // offsets may have turned away from it.
    coins.guindant = l;
    return coins;
}

t_vect3 ComputeClewFromAttachment(t_vect3 p_ancrageEcoute, t_vect3 p_amure, t_vect3 p_drisse, float p_twist,
                                  float p_margeEcoute, float p_dirEcoute, t_vect3 p_guindant) {
    // The clew is pulled towards a point on the luff given as a share of its length: p_dirEcoute 0
    // aims at the tack, 0.5 halfway up. With the tack at (0, 0, 0), a luff of 10 along y, a share
    // of 0.5 and the anchor at (-5, 5, 0), a margin of 0.2 puts the clew at (-4.8, 5, 0).
    // p_guindant must have length 1.
    const t_vect3 vise =
        vect3_add_scaled(p_amure, p_guindant, p_dirEcoute * vect3_length(ancrages_vers(p_amure, p_drisse)));
    const t_vect3 C =
        vect3_add_scaled(p_ancrageEcoute, vect3_unit(ancrages_vers(p_ancrageEcoute, vise)), p_margeEcoute);
    // The axis passes through the clew's anchor parallel to the luff, so the twist keeps the
    // margin.
    return vect3_rotate_axis(p_ancrageEcoute, p_guindant, C, -p_twist);
}

// ---- element ----------------------------------------------------------------------------------------

t_tri_ancrages::t_tri_ancrages(std::unique_ptr<t_ptri_ancrages> p_ptri_ancrages)
    : t_triangulation(p_ptri_ancrages ? std::move(p_ptri_ancrages) : std::make_unique<t_ptri_ancrages>()) {
    t_triangulation::ReInitFromParams(true);
    FinishCreate("GEOATTACH", "Attachment geometry");
    // f_angleBo repeats the incidence of the parameters; UpdateAngleBordure sets the two together,
    // and other code that changes f_incidence has to do the same.
    f_angleBo = GetpTriAncrages().f_incidence;
}

// The three points are results of the last calculation and go with the copied base. A new member
// of this kind has to be listed here too, or the copy starts with its default value.
t_tri_ancrages::t_tri_ancrages(const t_tri_ancrages& p_source)
    : t_triangulation(p_source), f_AmureAvantSlidesOffset(p_source.f_AmureAvantSlidesOffset),
      f_DrisseAvantSlidesOffset(p_source.f_DrisseAvantSlidesOffset),
      f_CorneAvantSlidesOffset(p_source.f_CorneAvantSlidesOffset) {}

t_tri_ancrages::~t_tri_ancrages() = default;

std::unique_ptr<t_element3D> t_tri_ancrages::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_tri_ancrages(*this));
}

// The cast is unchecked. It holds because the constructor takes, or makes, a t_ptri_ancrages, so
// f_pTri must not be replaced by parameters of another type.
t_ptri_ancrages& t_tri_ancrages::GetpTriAncrages() const {
    return static_cast<t_ptri_ancrages&>(*f_pTri);
}

std::string t_tri_ancrages::LigneDescription() const {
    return GetpTriAncrages().GetLigneDescription();
}

// ---- values by index --------------------------------------------------------------------------------

namespace {

// The one table from index to float field, shared by GetParam and SetParam. The four offset modes
// are integers and give null here; they are found through ancrages_mode. A new index needs its
// case in one of the two tables, or it reads as 0 and is ignored when set.
float* ancrages_champ(t_ptri_ancrages& p, int32_t p_indice) {
    switch (p_indice) {
    case t_tri_ancrages::Longueur_corne:
        return &p.f_longueur_corne;
    case t_tri_ancrages::Angle_corne:
        return &p.f_angle_corne;
    case t_tri_ancrages::Twist_corne:
        return &p.f_twist_corne;
    case t_tri_ancrages::marge_Amure:
        return &p.f_marge_Amure;
    case t_tri_ancrages::marge_Drisse:
        return &p.f_marge_Drisse;
    case t_tri_ancrages::marge_Ecoute:
        return &p.f_marge_Ecoute;
    case t_tri_ancrages::dirEcoute:
        return &p.f_dirEcoute;
    case t_tri_ancrages::twistEcoute:
        return &p.f_twistEcoute;
    case t_tri_ancrages::ForestayTopAngle:
        return &p.f_ForestayTopAngle;
    case t_tri_ancrages::ForestayTopTwist:
        return &p.f_ForestayTopTwist;
    case t_tri_ancrages::ForestayBottomAngle:
        return &p.f_ForestayBottomAngle;
    case t_tri_ancrages::ForestayBottomTwist:
        return &p.f_ForestayBottomTwist;
    case t_tri_ancrages::marge_Corne:
        return &p.f_marge_Corne;
    case t_tri_ancrages::angle_marge_Corne:
        return &p.f_angle_marge_corne;
    case t_tri_ancrages::twist_marge_Corne:
        return &p.f_twist_marge_corne;
    case t_tri_ancrages::LuffSlidesOffset:
        return &p.f_LuffSlidesOffset;
    case t_tri_ancrages::LuffSlidesRotationAxisPos:
        return &p.f_LuffSlidesRotationAxisPos;
    case t_tri_ancrages::HeadSlidesOffset:
        return &p.f_HeadSlidesOffset;
    case t_tri_ancrages::HeadSlidesRotationAxisPos:
        return &p.f_HeadSlidesRotationAxisPos;
    case t_tri_ancrages::FootSlidesOffset:
        return &p.f_FootSlidesOffset;
    case t_tri_ancrages::FootSlidesRotationAxisPos:
        return &p.f_FootSlidesRotationAxisPos;
    case t_tri_ancrages::LeechSlidesOffset:
        return &p.f_LeechSlidesOffset;
    case t_tri_ancrages::LeechSlidesRotationAxisPos:
        return &p.f_LeechSlidesRotationAxisPos;
    default:
        return nullptr;
    }
}

int32_t* ancrages_mode(t_ptri_ancrages& p, int32_t p_indice) {
    switch (p_indice) {
    case t_tri_ancrages::LuffSlidesOffsetMode:
        return &p.f_LuffSlidesOffsetMode;
    case t_tri_ancrages::HeadSlidesOffsetMode:
        return &p.f_HeadSlidesOffsetMode;
    case t_tri_ancrages::FootSlidesOffsetMode:
        return &p.f_FootSlidesOffsetMode;
    case t_tri_ancrages::LeechSlidesOffsetMode:
        return &p.f_LeechSlidesOffsetMode;
    default:
        return nullptr;
    }
}

} // namespace

// The modes are tried first and converted to float; an index found in neither table gives 0, which
// looks the same as a field holding 0. Angles come out in radians.
float t_tri_ancrages::GetParam(int32_t p_indice) const {
    if (const int32_t* mode = ancrages_mode(GetpTriAncrages(), p_indice))
        return static_cast<float>(*mode);
    const float* champ = ancrages_champ(GetpTriAncrages(), p_indice);
    return champ != nullptr ? *champ : 0.0f;
}

// A mode is rounded to the nearest whole number, so 0.9999 gives 1 where a plain cast would give
// 0. The geometry is invalidated even when the index is unknown.
void t_tri_ancrages::SetParam(int32_t p_indice, float p_valeur) {
    if (int32_t* mode = ancrages_mode(GetpTriAncrages(), p_indice))
        *mode = static_cast<int32_t>(std::lround(p_valeur));
    else if (float* champ = ancrages_champ(GetpTriAncrages(), p_indice))
        *champ = p_valeur;
    invalider3D();
}

// Covers the modes; the index of a float field gives 0, whatever the field holds.
int32_t t_tri_ancrages::GetParamEntier(int32_t p_indice) const {
    const int32_t* mode = ancrages_mode(GetpTriAncrages(), p_indice);
    return mode != nullptr ? *mode : 0;
}

// The index of a float field writes nothing here, but still invalidates the geometry.
void t_tri_ancrages::SetParamEntier(int32_t p_indice, int32_t p_valeur) {
    if (int32_t* mode = ancrages_mode(GetpTriAncrages(), p_indice))
        *mode = p_valeur;
    invalider3D();
}

// This getter and the two below call GetTriangle before reading, so that the point belongs to the
// current triangle. The points are in the frame at the clew, like the corners.
t_vect3 t_tri_ancrages::GetAmureAvantSlidesOffset() {
    GetTriangle();
    return f_AmureAvantSlidesOffset;
}

t_vect3 t_tri_ancrages::GetDrisseAvantSlidesOffset() {
    GetTriangle();
    return f_DrisseAvantSlidesOffset;
}

t_vect3 t_tri_ancrages::GetCorneAvantSlidesOffset() {
    GetTriangle();
    return f_CorneAvantSlidesOffset;
}

// Takes degrees, while the field is in radians: 90 is stored as about 1.5708. The twist shapes the
// corners when the fourth corner has no anchor of its own; with one, the calculation does not use
// it.
void t_tri_ancrages::UpdateAngleTetiere(float p_AngleTetiereDegre) {
    SetParam(Twist_corne, ancrages_radians(p_AngleTetiereDegre));
}

// The incidence is stored twice, in the parameters for saving and in f_angleBo. The corner
// calculation below does not read it.
void t_tri_ancrages::UpdateAngleBordure(float p_AngleBordureDegre) {
    const float angle = ancrages_radians(p_AngleBordureDegre);
    GetpTriAncrages().f_incidence = angle;
    invalider3D();
    f_angleBo = angle;
}

// Without an anchored fourth corner the stored values are the answer. With one, that corner comes
// from its anchor and the stored values do not describe it, so the length and the two angles are
// measured on the computed triangle, at the head.
void t_tri_ancrages::GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne, float& pv_twistCorne) {
    const t_ptri_ancrages& p = GetpTriAncrages();
    pv_longueurCorne = p.f_longueur_corne;
    pv_angleCorne = p.f_angle_corne;
    pv_twistCorne = p.f_twist_corne;
    if (!p.AvecCorne())
        return;
    const t_triangle& t = GetTriangle();
    pv_longueurCorne = vect3_distance(t.corne, t.drisse);
    TriangleFrameAnglesOfPoint(t.amure, t.drisse, t.ecoute, t.drisse, t.corne, pv_angleCorne, pv_twistCorne);
}

// ---- references ---------------------------------------------------------------------------------------

void t_tri_ancrages::GetRefElementDependants(TStringList& pv_noms, bool /*p_recurse*/,
                                             bool p_seulementSiVisible,
                                             TStringList* pv_nomsElementsCorrespondants) {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    const t_ptri_ancrages& p = GetpTriAncrages();
    // The order tack, head, clew, fourth corner is the numbering that SetNomRefElementDependant
    // expects. The first three are listed even when empty, to keep their places; the fourth is
    // last, so leaving it out shifts nothing. The second list gets this element's own name once
    // for each reference, so both grow in step.
    for (const std::string* ref : {&p.f_RefAm, &p.f_RefDr, &p.f_RefEc, &p.f_RefCo}) {
        if (ref == &p.f_RefCo && ref->empty())
            break;
        pv_noms.Add(*ref);
        if (pv_nomsElementsCorrespondants != nullptr)
            pv_nomsElementsCorrespondants->Add(p.nom);
    }
}

// The same order as the element names, so that SetNomRefInterneElementDependant can be called with
// the position in the list.
void t_tri_ancrages::GetRefInterneElementDependants(TStringList& pv_noms, bool /*p_recurse*/,
                                                    bool p_seulementSiVisible) {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    const t_ptri_ancrages& p = GetpTriAncrages();
    pv_noms.Add(p.f_RefInterneAm);
    pv_noms.Add(p.f_RefInterneDr);
    pv_noms.Add(p.f_RefInterneEc);
    if (p.AvecCorne())
        pv_noms.Add(p.f_RefInterneCo);
}

void t_tri_ancrages::SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    t_ptri_ancrages& p = GetpTriAncrages();
    const std::array<std::string*, 4> refs{&p.f_RefAm, &p.f_RefDr, &p.f_RefEc, &p.f_RefCo};
    // An index outside 0 to 3 is ignored and leaves the computed geometry valid.
    if (p_indice < 0 || p_indice > 3)
        return;
    *refs[static_cast<size_t>(p_indice)] = p_nouveauNom;
    invalider3D();
}

void t_tri_ancrages::SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    t_ptri_ancrages& p = GetpTriAncrages();
    const std::array<std::string*, 4> refs{&p.f_RefInterneAm, &p.f_RefInterneDr, &p.f_RefInterneEc,
                                           &p.f_RefInterneCo};
    if (p_indice < 0 || p_indice > 3)
        return;
    *refs[static_cast<size_t>(p_indice)] = p_nouveauNom;
    invalider3D();
}

// ---- the computation ----------------------------------------------------------------------------------

void t_tri_ancrages::RechercherAncrages(t_vect3& pv_AncEc, t_vect3& pv_AncAm, t_vect3& pv_AncCoIfUsed,
                                        t_vect3& pv_AncDr) {
    const t_ptri_ancrages& p = GetpTriAncrages();
    // f_position has to be set back to the placement in the parameters first:
    // calculer_triangulation ends by overwriting it with the frame at the clew, and the lookups
    // would otherwise start from the previous result. The outputs come as clew, tack, fourth
    // corner, head; they share one type, so the compiler does not catch a swap.
    f_position = mat44_from_angles_translation(p.angles, p.posi, true);
    pv_AncEc = FindAttachmentPoint(p.f_RefEc, p.f_RefInterneEc, f_scene, f_position);
    pv_AncAm = FindAttachmentPoint(p.f_RefAm, p.f_RefInterneAm, f_scene, f_position);
    pv_AncCoIfUsed = FindAttachmentPoint(p.f_RefCo, p.f_RefInterneCo, f_scene, f_position);
    pv_AncDr = FindAttachmentPoint(p.f_RefDr, p.f_RefInterneDr, f_scene, f_position);
}

void t_tri_ancrages::ReInitFromParams(bool p_recurse) {
    // The flag is dropped before the base class runs, so that a triangle asked for meanwhile is
    // worked out from the new parameters.
    f_calcul_ok = false;
    t_triangulation::ReInitFromParams(p_recurse);
}

void t_tri_ancrages::calculer_triangulation() {
    if (f_calcul_ok)
        return;
    t_ptri_ancrages& p = GetpTriAncrages();
    const t_vect3 zero{0, 0, 0};
    // Corners, anchors and the three points start at zero, so a calculation that stops early
    // leaves nothing of the previous one behind.
    SetTri(zero, zero, zero, zero);
    SetAncragesTri(zero, zero, zero, zero);
    f_AmureAvantSlidesOffset = f_DrisseAvantSlidesOffset = f_CorneAvantSlidesOffset = zero;
    // Without its three attachments there is nothing to put a sail on.
    f_valide = !p.f_RefEc.empty() && !p.f_RefAm.empty() && !p.f_RefDr.empty();
    if (f_valide) {
        try {
            t_vect3 Ec = zero, Am = zero, Co = zero, Dr = zero;
            RechercherAncrages(Ec, Am, Co, Dr);
            // The anchors must be apart in pairs, since the directions between them are brought to
            // length 1 afterwards. This also stops two elements unknown to the scene: both resolve
            // to the origin of the placement, at distance 0. Squared distances save the roots.
            f_valide = vect3_distance_sq(Ec, Am) > kDistanceCarreeMinAncrages &&
                       vect3_distance_sq(Ec, Dr) > kDistanceCarreeMinAncrages &&
                       vect3_distance_sq(Am, Dr) > kDistanceCarreeMinAncrages;
            if (f_valide) {
                const t_coinsGuindant coins = ComputeLuffCornersFromAttachments(Am, Dr, Ec, p, Co);
                const t_vect3 T = coins.amure;
                const t_vect3 H = coins.drisse;
                const t_vect3 C = ComputeClewFromAttachment(Ec, T, H, p.f_twistEcoute, p.f_marge_Ecoute,
                                                            p.f_dirEcoute, coins.guindant);
                // A head length near zero would put the fourth corner on the head. The raised
                // value goes into the parameters themselves, so it also shows up in GetParam and
                // in the saved line.
                if (p.f_longueur_corne < kLongueurCorneNulle)
                    p.f_longueur_corne = kLongueurCorneMin;
                t_vect3 K = zero;
                if (p.AvecCorne()) {
                    // The lookup needs f_position as RechercherAncrages left it, so it must stay
                    // ahead of the new placement below.
                    Co = FindAttachmentPoint(p.f_RefCo, p.f_RefInterneCo, f_scene, f_position);
                    const t_vect3 g = vect3_unit(ancrages_vers(Dr, Co));
                    const t_vect3 n = vect3_unit(vect3_cross(g, vect3_unit(ancrages_vers(Co, Ec))));
                    // The margin is laid off beyond the anchor along the line from the head's
                    // anchor, then turned about the normal of the anchors' plane. The added
                    // quarter turn makes an angle of 0 mean square to that line; -90 degrees would
                    // leave the corner on its extension. The twist that follows turns about the
                    // line itself, and the distance to the anchor stays equal to the margin.
                    K = vect3_rotate_axis(Co, n, vect3_add_scaled(Co, g, p.f_marge_Corne),
                                          p.f_angle_marge_corne + std::numbers::pi_v<float> / 2);
                    K = vect3_rotate_axis(Co, g, K, p.f_twist_marge_corne);
                } else {
                    int32_t mode = 1;
                    K = head_point_converting_once(T, H, C, p.f_longueur_corne, p.f_angle_corne,
                                                   p.f_twist_corne, mode);
                    // Here the corner is its own anchor, so both get the same coordinates when
                    // they are stored below.
                    Co = K;
                }
                // The placement: a frame at the clew, x towards the tack, the head on the side of y.
                const t_vect3 x = vect3_unit(ancrages_vers(C, T));
                const t_vect3 n = vect3_unit(vect3_cross(x, vect3_unit(ancrages_vers(C, H))));
                // n and x are square to each other and of length 1, so their product needs no
                // scaling. In this frame the clew is at (0, 0, 0), the tack at (d, 0, 0) with d
                // its distance from the clew, and the head has z = 0 and y above 0; the fourth
                // corner may leave the plane.
                f_position = mat44_from_frame(C, x, vect3_cross(n, x), n);
                // The inverse is taken after the new f_position is set, so that f_position applied
                // to a stored point gives back the point found from the anchors.
                const t_mat44 Q = mat44_inverse(f_position);
                const auto local = [&Q](t_vect3 p_point) { return mat44_transform_point(Q, p_point); };
                SetTri(local(T), local(H), local(C), local(K));
                SetAncragesTri(local(Am), local(Dr), local(Ec), local(Co));
                f_AmureAvantSlidesOffset = local(coins.amureAvantOffset);
                f_DrisseAvantSlidesOffset = local(coins.drisseAvantOffset);
                f_CorneAvantSlidesOffset = local(Co);
            }
        } catch (const std::exception&) {
            ShowMessage(std::string(kMessageCalculAncrages));
            f_valide = false;
        }
    }
    InvaliderSiCoinsNonFinis();
    // Set after a failure as well, so an impossible sail is not worked out, nor its message shown,
    // again at each read until the flag is cleared.
    f_calcul_ok = true;
}

// ---- scaling and mesh -------------------------------------------------------------------------------

void t_tri_ancrages::ScaleParametres(float p_facteur) {
    t_ptri_ancrages& p = GetpTriAncrages();
    // The lengths and the computed points follow the factor. The angles, the modes and
    // f_dirEcoute, a share of the luff length, do not: with a factor of 2 a margin of 0.1 becomes
    // 0.2 and a share of 0.5 stays 0.5.
    for (t_vect3* point : {&f_AmureAvantSlidesOffset, &f_DrisseAvantSlidesOffset, &f_CorneAvantSlidesOffset})
        *point = vect3_scale(*point, p_facteur);
    for (float* longueur :
         {&p.f_longueur_corne, &p.f_marge_Amure, &p.f_marge_Drisse, &p.f_marge_Ecoute, &p.f_marge_Corne,
          &p.f_LuffSlidesOffset, &p.f_LuffSlidesRotationAxisPos, &p.f_HeadSlidesOffset,
          &p.f_HeadSlidesRotationAxisPos, &p.f_FootSlidesOffset, &p.f_FootSlidesRotationAxisPos,
          &p.f_LeechSlidesOffset, &p.f_LeechSlidesRotationAxisPos})
        *longueur *= p_facteur;
}

void t_tri_ancrages::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    ScaleMaillageEtParametres(p_facteur, p_elementFixe);
}

void t_tri_ancrages::BuildMesh() {
    ViderMaillage();
    ViderAncragesInduits();
    f_positionnementGlobal = true;
    // The call comes before the test because the calculation behind it is what sets f_valide and
    // fills the two triangles read below.
    GetTriangle();
    if (!f_valide) {
        // An impossible sail counts as built, with an empty mesh and no anchors, so that it is not
        // built again at each request.
        f_maillage_Ok = true;
        return;
    }
    const t_triangle& t = f_tri;
    const t_triangle& a = f_ancragesTri;
    const auto vers = [](t_vect3 p_de, t_vect3 p_vers) {
        // The vector is not brought to length 1, so a mark covers a twentieth of the distance: 0.2
        // for corners 4 apart.
        return vect3_add_scaled(p_de, ancrages_vers(p_de, p_vers), 0.05f);
    };
    // The lines below refer to these points by position: 0 to 3 are the clew, the fourth corner,
    // the head and the tack, 4 to 6 their anchors without the fourth, 7 to 9 the places before the
    // slide offset and 10 to 15 the marks. Inserting a point earlier would shift the numbers in
    // both line lists and in the anchors at the end.
    std::vector<t_vect3> points{t.ecoute,
                                t.corne,
                                t.drisse,
                                t.amure,
                                a.ecoute,
                                a.drisse,
                                a.amure,
                                f_AmureAvantSlidesOffset,
                                f_DrisseAvantSlidesOffset,
                                f_CorneAvantSlidesOffset,
                                vers(t.amure, t.ecoute),
                                vers(t.amure, t.drisse),
                                vers(t.ecoute, t.amure),
                                vers(t.drisse, t.amure),
                                vers(a.amure, a.drisse),
                                vers(a.drisse, a.amure)};
    // The head and the tack are joined to their anchors through the place they had before the
    // slide offset; the clew goes straight to its own.
    std::vector<std::vector<int32_t>> mailles{{0, 4},  {2, 8, 5}, {3, 7, 6}, {3, 10}, {3, 11},
                                              {0, 12}, {2, 13},   {6, 14},   {5, 15}};
    // The 16 common points end at 15, so both branches number theirs from 16. With an anchored
    // fourth corner the marks point along its two sides; without one they run directly between
    // clew and head.
    if (GetpTriAncrages().AvecCorne()) {
        points.insert(points.end(), {a.corne, vers(t.corne, t.drisse), vers(t.corne, t.ecoute),
                                     vers(t.ecoute, t.corne), vers(t.drisse, t.corne)});
        mailles.insert(mailles.end(), {{1, 16}, {1, 17}, {1, 18}, {0, 19}, {2, 20}});
    } else {
        points.insert(points.end(), {vers(t.ecoute, t.drisse), vers(t.drisse, t.ecoute)});
        mailles.insert(mailles.end(), {{0, 16}, {2, 17}});
    }
    // Nodes are allocated in the order of the points in a mesh emptied at the start, so a point's
    // position is also its node number. f_position takes them out of the frame at the clew.
    for (const t_vect3& point : points)
        Allouer_Noeud(mat44_transform_point(f_position, point));
    for (const std::vector<int32_t>& maille : mailles)
        Allouer_maille(maille);
    const t_mat44 identite = mat44_identity();
    // The anchors are read from the nodes, which f_position has already placed, so they are added
    // after the allocation and with an identity matrix.
    for (const auto& [nom, noeud] :
         {std::pair{"Clew", 0}, std::pair{"Tack", 3}, std::pair{"HeadFwd", 2}, std::pair{"HeadAft", 1}})
        AjouterAncrageInduit(nom, f_Noeuds.Items(noeud), identite);
    f_maillage_Ok = true;
}

} // namespace tv
