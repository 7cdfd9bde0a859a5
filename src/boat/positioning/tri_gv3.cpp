/*
 * Turns a handful of rig measurements into the corners of a mainsail and the rig points around
 * them. The parameter object reads and writes one description line; the element reaches the same
 * values by index, and its setters make the geometry stale. The getters of computed points call
 * calculer_triangulation, which does its work again only while f_calcul_ok is not set. That
 * computation starts in the flat plane of mast and boom, then swings boom and sail out into 3D.
 * BuildMesh draws the stored points, moved by f_position when a support is named, and publishes
 * the anchors.
 */
#include "boat/positioning/tri_gv3.h"

#include "boat/positioning/support_triangu.h"
#include "curves/courbe_cubik.h"
#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"

#include <array>
#include <cmath>
#include <exception>
#include <numbers>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Angles are held in radians; degrees appear in the description line and in the two UpdateAngle
// methods, so 90 is stored as about 1.5708.
constexpr double kRadiansPerDegreeGv3 = std::numbers::pi / 180.0;
// Points of the estimated bend line.
constexpr int32_t kPointsCintreGv3 = 101;

t_vect3 gv3_en3d(t_vect2 p_point) {
    return vect2_to_vect3(p_point, 0);
}

} // namespace

// The offset is applied first, in the flat plane along s.u, and mode 1 then turns the result about
// the axis through T. Turning first would leave the offset pointing straight aft instead of
// following the boom. In other modes the incidence and the twist have no effect here. With u =
// (-1, 0) and an offset of 0.05, a tack at the origin goes to (-0.05, 0, 0).
void mainsail_slides_offset(const MainsailSlides& s, t_vect3& pv_amure, t_vect3& pv_drisse) {
    const t_vect3 T = gv3_en3d(s.T);
    pv_amure = gv3_en3d(vect2_add_scaled(s.T, s.u, s.offset));
    pv_drisse = gv3_en3d(vect2_add_scaled(s.G, s.u, s.offset));
    if (s.mode == 1) {
        pv_amure = vect3_rotate_axis(T, s.W, pv_amure, s.incidence);
        // An incidence of 10 degrees with a twist of 5 turns the tack by 10 and the head by 15,
        // both passed in radians.
        pv_drisse = vect3_rotate_axis(T, s.W, pv_drisse, s.incidence + s.twist);
    }
    // vect3_sub(a, b) is used here as the vector from a to b, so the tack moves towards the head.
    // The step comes last because it follows the luff already offset and turned; the unit vector
    // makes tackVertOffset a true distance.
    pv_amure = vect3_add_scaled(pv_amure, vect3_unit(vect3_sub(pv_amure, pv_drisse)), s.tackVertOffset);
}

// ---- parameters ---------------------------------------------------------------------------------

t_ptri_gV3::t_ptri_gV3() {
    nom = "NewMainsailGeometry";
}

std::unique_ptr<t_pElt> t_ptri_gV3::get_copy() const {
    return std::make_unique<t_ptri_gV3>(*this);
}

void t_ptri_gV3::DES_InitFromLigneDescription(std::string_view p_ligne) {
    std::string ligne(p_ligne);
    // Without an opening bracket the text is emptied, so the reads below fall back to their
    // missing values instead of picking numbers out of unrelated text.
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    // Each call takes the next value off the front of the text. The order of these lines is
    // therefore the file format and must match GetLigneDescription value for value.
    f_P = des_next_float(ligne);
    f_E = des_next_float(ligne);
    f_Dist_Amu_Pata = des_next_float(ligne);
    f_Long_potence = des_next_float(ligne);
    f_haut_potence = des_next_float(ligne);
    f_long_chute = des_next_float(ligne);
    f_marge_Ecoute = des_next_float(ligne);
    f_marge_Drisse = des_next_float(ligne);
    f_quete = des_next_degrees(ligne);
    f_NbLattes = des_next_int(ligne, 0);
    f_longueur_corne = des_next_float(ligne);
    f_angle_corne = des_next_degrees(ligne);
    f_twist_corne = des_next_degrees(ligne);
    f_bome90deg = std::round(des_next_float(ligne));
    f_incidence = des_next_degrees(ligne);
    f_RefSupport = des_next_name(ligne);
    f_ModeCalculCorne = des_next_int(ligne, 0);
    f_LuffBackStayEval_LuffPercent = des_next_float(ligne);
    f_LuffBackStayEval_BackstayPercent = des_next_float(ligne);
    f_Dist_PtoTopMast = des_next_float(ligne);
    f_SlidesOffset = des_next_float(ligne);
    f_TackVertOffset = des_next_float(ligne);
    // A line that ends before this value gets mode 1, not the member's initial 0. In the same way
    // f_ModeCalculCorne above falls back to 0, not to its initial 1.
    f_SlidesOffsetMode = des_next_int(ligne, 1);
    f_EstimatedMastBend = des_next_float(ligne);
    f_EstimatedMastBendPosRelative = read_line_float(ligne, false, 0.5f);
}

std::string t_ptri_gV3::GetLigneDescription() const {
    // Same 25 values in the same order as the reader; a value added to one side alone would shift
    // those after it.
    return des_description_line({des_number(f_P),
                                 des_number(f_E),
                                 des_number(f_Dist_Amu_Pata),
                                 des_number(f_Long_potence),
                                 des_number(f_haut_potence),
                                 des_number(f_long_chute),
                                 des_number(f_marge_Ecoute),
                                 des_number(f_marge_Drisse),
                                 des_degrees(f_quete),
                                 std::to_string(f_NbLattes),
                                 des_number(f_longueur_corne),
                                 des_degrees(f_angle_corne),
                                 des_degrees(f_twist_corne),
                                 des_number(f_bome90deg),
                                 des_degrees(f_incidence),
                                 escape_list_text(f_RefSupport),
                                 std::to_string(f_ModeCalculCorne),
                                 des_number(f_LuffBackStayEval_LuffPercent),
                                 des_number(f_LuffBackStayEval_BackstayPercent),
                                 des_number(f_Dist_PtoTopMast),
                                 des_number(f_SlidesOffset),
                                 des_number(f_TackVertOffset),
                                 std::to_string(f_SlidesOffsetMode),
                                 des_number(f_EstimatedMastBend),
                                 des_number(f_EstimatedMastBendPosRelative)});
}

// ---- element ----------------------------------------------------------------------------------------

t_tri_gv3::t_tri_gv3(std::unique_ptr<t_ptri_gV3> p_ptri)
    : t_triangulation(p_ptri ? std::move(p_ptri) : std::make_unique<t_ptri_gV3>()) {
    // A null p_ptri was replaced by default parameters in the initialiser, so GetpTriGv3 has an
    // object to work on from here.
    t_tri_gv3::ReInitFromParams(true);
    FinishCreate("GEOMAIN", "Mainsail geometry");
    // These two assignments must follow ReInitFromParams, which sets the placement mode from the
    // support reference and puts f_angleBo back to 0.
    f_positionnementGlobal = false;
    f_angleBo = GetpTriGv3().f_incidence;
}

t_tri_gv3::t_tri_gv3(const t_tri_gv3& p_source)
    : t_triangulation(p_source), f_basePotence(p_source.f_basePotence), f_extPotence(p_source.f_extPotence),
      f_basePataras(p_source.f_basePataras), f_LuffPt(p_source.f_LuffPt), f_BackPt(p_source.f_BackPt),
      f_PMark(p_source.f_PMark), f_extBome3D(p_source.f_extBome3D), f_AmureAvOffset(p_source.f_AmureAvOffset),
      f_DrisseAvOffset(p_source.f_DrisseAvOffset), f_polyEstimatedMast(p_source.f_polyEstimatedMast) {
    f_positionnementGlobal = p_source.f_positionnementGlobal;
}

t_tri_gv3::~t_tri_gv3() = default;

std::unique_ptr<t_element3D> t_tri_gv3::get_copy() const {
    // The copy constructor is protected, so std::make_unique could not call it.
    return std::unique_ptr<t_element3D>(new t_tri_gv3(*this));
}

t_ptri_gV3& t_tri_gv3::GetpTriGv3() const {
    // The unchecked cast relies on the constructor, which accepts no other parameter type. The
    // reference is not const, so const methods can also change the parameters through it.
    return static_cast<t_ptri_gV3&>(*f_pTri);
}

std::string* t_tri_gv3::RefSupport() const {
    // Gives the address of the stored name itself, so writing through the pointer changes the
    // parameter.
    return &GetpTriGv3().f_RefSupport;
}

std::string t_tri_gv3::LigneDescription() const {
    return GetpTriGv3().GetLigneDescription();
}

void t_tri_gv3::ScaleParametres(float p_facteur) {
    // Angles, fractions and modes do not depend on size and are left out. With a factor of 2, a P
    // of 10 becomes 20 while a bend position of 0.5 still means halfway up.
    t_ptri_gV3& p = GetpTriGv3();
    // The bend depth is kept.
    for (float* longueur : {&p.f_longueur_corne, &p.f_P, &p.f_E, &p.f_Dist_Amu_Pata, &p.f_Dist_PtoTopMast,
                            &p.f_Long_potence, &p.f_haut_potence, &p.f_long_chute, &p.f_marge_Ecoute,
                            &p.f_marge_Drisse, &p.f_SlidesOffset, &p.f_TackVertOffset})
        *longueur *= p_facteur;
}

// ---- values by index --------------------------------------------------------------------------------

namespace {

// Shared by GetParam and SetParam, so reading and writing agree on the index of a float value.
// SlidesOffsetMode gives nullptr because its field is an int32_t, which is why both callers test
// for it first.
float* gv3_field(t_ptri_gV3& p, int32_t p_indice) {
    switch (p_indice) {
    case t_tri_gv3::P:
        return &p.f_P;
    case t_tri_gv3::E:
        return &p.f_E;
    case t_tri_gv3::Dist_Amu_Pata:
        return &p.f_Dist_Amu_Pata;
    case t_tri_gv3::Long_potence:
        return &p.f_Long_potence;
    case t_tri_gv3::haut_potence:
        return &p.f_haut_potence;
    case t_tri_gv3::long_chute:
        return &p.f_long_chute;
    case t_tri_gv3::marge_Ecoute:
        return &p.f_marge_Ecoute;
    case t_tri_gv3::marge_Drisse:
        return &p.f_marge_Drisse;
    case t_tri_gv3::quete:
        return &p.f_quete;
    case t_tri_gv3::Longueur_corne:
        return &p.f_longueur_corne;
    case t_tri_gv3::Angle_corne:
        return &p.f_angle_corne;
    case t_tri_gv3::Twist_corne:
        return &p.f_twist_corne;
    case t_tri_gv3::Bome90deg:
        return &p.f_bome90deg;
    case t_tri_gv3::incidence:
        return &p.f_incidence;
    case t_tri_gv3::LuffBackStayEval_LuffPercent:
        return &p.f_LuffBackStayEval_LuffPercent;
    case t_tri_gv3::LuffBackStayEval_BackstayPercent:
        return &p.f_LuffBackStayEval_BackstayPercent;
    case t_tri_gv3::Dist_PtoTopMast:
        return &p.f_Dist_PtoTopMast;
    case t_tri_gv3::SlidesOffset:
        return &p.f_SlidesOffset;
    case t_tri_gv3::TackVertOffset:
        return &p.f_TackVertOffset;
    case t_tri_gv3::EstimatedMastBend:
        return &p.f_EstimatedMastBend;
    case t_tri_gv3::EstimatedMastBendPosRelative:
        return &p.f_EstimatedMastBendPosRelative;
    default:
        return nullptr;
    }
}

} // namespace

float t_tri_gv3::GetParam(int32_t p_indice) const {
    if (p_indice == SlidesOffsetMode)
        return static_cast<float>(GetpTriGv3().f_SlidesOffsetMode);
    const float* champ = gv3_field(GetpTriGv3(), p_indice);
    return champ != nullptr ? *champ : 0.0f;
}

void t_tri_gv3::SetParam(int32_t p_indice, float p_valeur) {
    // std::lround sends halves away from zero, so 0.5 is stored as mode 1. The other values go in
    // as they are, which means angles must already be in radians.
    if (p_indice == SlidesOffsetMode)
        GetpTriGv3().f_SlidesOffsetMode = static_cast<int32_t>(std::lround(p_valeur));
    else if (float* champ = gv3_field(GetpTriGv3(), p_indice))
        *champ = p_valeur;
    invalider3D();
}

int32_t t_tri_gv3::GetParamEntier(int32_t p_indice) const {
    return p_indice == SlidesOffsetMode ? GetpTriGv3().f_SlidesOffsetMode : 0;
}

void t_tri_gv3::SetParamEntier(int32_t p_indice, int32_t p_valeur) {
    if (p_indice == SlidesOffsetMode)
        GetpTriGv3().f_SlidesOffsetMode = p_valeur;
    invalider3D();
}

float t_tri_gv3::GetDistLuffBackStay() {
    calculer_triangulation();
    return vect2_distance(f_LuffPt, f_BackPt);
}

float t_tri_gv3::GetPosMaxCamberMast() {
    calculer_triangulation();
    // The fraction is applied to the straight chord and not to the curved length: 0.5 on a chord
    // of 10 gives 5.
    return GetpTriGv3().f_EstimatedMastBendPosRelative * f_polyEstimatedMast.longueur_corde();
}

t_vect3 t_tri_gv3::GetAmureAvSlidesOffset() {
    calculer_triangulation();
    return f_AmureAvOffset;
}

t_vect3 t_tri_gv3::GetDrisseAvSlidesOffset() {
    calculer_triangulation();
    return f_DrisseAvOffset;
}

void t_tri_gv3::ReInitFromParams(bool p_recurse) {
    // The foot angle is already worked into the corners by calculer_triangulation, so the
    // element's own angle starts again from 0.
    f_angleBo = 0;
    f_positionnementGlobal = !GetpTriGv3().f_RefSupport.empty();
    t_triangulation::ReInitFromParams(p_recurse);
}

void t_tri_gv3::UpdateAngleTetiere(float p_AngleTetiereDegre) {
    SetParam(Twist_corne, static_cast<float>(double(p_AngleTetiereDegre) * kRadiansPerDegreeGv3));
}

void t_tri_gv3::UpdateAngleBordure(float p_AngleBordureDegre) {
    const float angle = static_cast<float>(double(p_AngleBordureDegre) * kRadiansPerDegreeGv3);
    SetParam(incidence, angle);
    // SetParam updates the parameter that the corners are computed from; f_angleBo is the
    // element's separate copy and has to be set beside it.
    f_angleBo = angle;
}

void t_tri_gv3::GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne, float& pv_twistCorne) {
    const t_ptri_gV3& p = GetpTriGv3();
    pv_longueurCorne = p.f_longueur_corne;
    pv_angleCorne = p.f_angle_corne;
    pv_twistCorne = p.f_twist_corne;
}

// ---- the computation ----------------------------------------------------------------------------------

void t_tri_gv3::calculer_triangulation() {
    // The flag is set on both ways out below, failures included, so bad input is computed and
    // reported once and not at each getter call.
    if (f_calcul_ok)
        return;
    t_ptri_gV3& p = GetpTriGv3();
    f_valide = true;
    const double lu = p.f_P;
    const double L = p.f_long_chute;
    const double s = (lu + p.f_E + L) / 2;
    // Heron's formula before the square root: e is the squared area. With P 10, E 3.8 and leech
    // 10.7, s is 12.25 and e about 361, so the area is about 19. A negative e means one side is
    // longer than the other two together.
    const double e = s * (s - lu) * (s - p.f_E) * (s - L);
    const t_vect3 zero{0, 0, 0};
    if (e < 0) {
        // No triangle: nothing to put a sail on.
        SetTri(zero, zero, zero, zero);
        SetAncragesTri(zero, zero, zero, zero);
        f_valide = false;
        f_calcul_ok = true;
        return;
    }
    // Declared outside the try so that SetTri has defined corners, at the origin, even if the
    // computation stops early.
    t_vect3 Ts = zero, Hs = zero, Kc = zero, K = zero, T3 = zero, H3 = zero;
    try {
        // h is the distance of the boom end from the mast line, from area = lu * h / 2; the
        // default sizes give about 3.8. A P of 0 with E equal to the leech makes this 0 / 0, which
        // does not throw and is left to InvaliderSiCoinsNonFinis.
        const double h = 2 * std::sqrt(e) / lu;
        // Distance from the top of P down the mast to the point level with the boom end, about
        // 10.0025 for the default sizes, which puts the boom end 0.0025 below the tack.
        const double a = std::sqrt(L * L - h * h);
        t_vect2 d = vect2_rotate({0, 1}, -p.f_quete);
        vect2_normalize(d);
        // Quarter turn of d. With no rake d is (0, 1) and u is (-1, 0), which is aft because x
        // points forward.
        const t_vect2 u{-d[1], d[0]};
        const t_vect2 T{0, 0};
        const t_vect2 H = vect2_add_scaled(T, d, p.f_P);
        T3 = gv3_en3d(T);
        H3 = gv3_en3d(H);
        f_PMark = vect2_add_scaled(H, u, 0.02f);
        f_basePotence = vect2_add_scaled(T, d, p.f_P + p.f_Dist_PtoTopMast);
        f_extPotence = vect2_add_scaled(f_basePotence, u, p.f_Long_potence);
        const t_vect2 tete = vect2_add_scaled(H, d, -p.f_marge_Drisse);
        const t_vect2 C =
            vect2_add_scaled(vect2_add_scaled(H, d, static_cast<float>(-a)), u, static_cast<float>(h));
        // Measured straight aft along x and not along u, so the rake does not lift or lower the
        // backstay base.
        f_basePataras = vect2_add_scaled(T, {-1, 0}, p.f_Dist_Amu_Pata);
        // A fraction of 0 stays at the base and 1 reaches the crane end.
        f_BackPt = vect2_add_scaled(f_basePataras, vect2_sub(f_basePataras, f_extPotence),
                                    p.f_LuffBackStayEval_BackstayPercent);
        f_LuffPt = vect2_add_scaled(T, vect2_sub(T, H), p.f_LuffBackStayEval_LuffPercent);

        // The bend line, deepest forward of the straight mast at the bend position.
        const t_vect2 corde = vect2_sub(T, H);
        // The third argument is the chord turned towards the bow: a chord of (0, 10) gives (10,
        // 0), so a positive bend goes forward.
        t_courbe_cubik cintre(T3, H3, {corde[1], -corde[0], 0});
        // The curve takes its depth relative to the chord: 0.2 m on a 10 m luff is passed as 0.02.
        cintre.SetVa(p.f_EstimatedMastBend / vect2_length(corde));
        cintre.SetPo(p.f_EstimatedMastBendPosRelative);
        f_polyEstimatedMast.vider();
        for (int32_t i = 0; i < kPointsCintreGv3; ++i)
            f_polyEstimatedMast.Ajouter(
                vect3_to_vect2(cintre.Point_a(float(i) / float(kPointsCintreGv3 - 1))));
        // The luff check point is taken on the bent line, using its developed length, so it needs
        // the finished polyline.
        f_LuffPt = f_polyEstimatedMast.PointaRel(p.f_LuffBackStayEval_LuffPercent,
                                                 f_polyEstimatedMast.longueur_dev(), false);

        const t_vect3 W = vect3_unit(vect3_sub(T3, H3));
        f_extBome3D = vect3_rotate_axis(T3, W, gv3_en3d(C), p.f_incidence);
        // The margin is negative along the line from tack to boom end, so the clew moves back
        // towards the tack. It uses the boom end after its swing and so stays on the boom.
        Kc = vect3_add_scaled(f_extBome3D, vect3_unit(vect3_sub(T3, f_extBome3D)), -p.f_marge_Ecoute);
        f_AmureAvOffset = T3;
        f_DrisseAvOffset = gv3_en3d(tete);
        mainsail_slides_offset({T, tete, u, W, p.f_SlidesOffset, p.f_SlidesOffsetMode, p.f_incidence,
                                p.f_twist_corne, p.f_TackVertOffset},
                               Ts, Hs);
        // Needs the final tack, head and clew, so it follows both the slides offset and the clew
        // margin.
        K = head_point_converting_once(Ts, Hs, Kc, p.f_longueur_corne, p.f_angle_corne, p.f_twist_corne,
                                       p.f_ModeCalculCorne);
    } catch (const std::exception&) {
        ShowMessage(std::string(kMessageCalculGrandVoile));
    }
    SetTri(Ts, Hs, Kc, K);
    // The anchors keep the rig's own points, without the margins and the slides offset; the aft
    // head point K is shared with the sail.
    SetAncragesTri(T3, H3, f_extBome3D, K);
    // Impossible measurements give corners that are not numbers: no sail is fitted onto them.
    InvaliderSiCoinsNonFinis();
    f_calcul_ok = true;
}

// ---- placement on a support -----------------------------------------------------------------------

bool t_tri_gv3::PlacerSurSupport() {
    // Worked out again from the name, since the reference may have changed and the constructor
    // leaves the mode false.
    f_positionnementGlobal = !GetpTriGv3().f_RefSupport.empty();
    if (!f_positionnementGlobal)
        return false;
    GetTriangle();
    t_SupportTriangu* support = SupportReference();
    if (support == nullptr)
        return false;
    f_position = PlacementGrandVoileSurSupport(*support);
    return true;
}

// ---- mesh ---------------------------------------------------------------------------------------------

void t_tri_gv3::BuildMesh() {
    ViderMaillage();
    f_positionnementGlobal = !GetpTriGv3().f_RefSupport.empty();
    // Called for its effect, as its result is dropped; it must stay ahead of the reads of f_tri
    // and the rig points.
    GetTriangle();
    const t_triangle& t = f_tri;
    const auto entre = [](t_vect3 p_de, t_vect3 p_vers, float p_part) {
        return vect3_add_scaled(p_de, vect3_sub(p_de, p_vers), p_part);
    };
    // The cells below name these points by position, so a new point belongs at the end and the
    // order must not change.
    const std::array<t_vect3, 18> points{t.ecoute,
                                         t.drisse,
                                         gv3_en3d(f_basePotence),
                                         gv3_en3d(f_extPotence),
                                         gv3_en3d(f_basePataras),
                                         f_extBome3D,
                                         t.amure,
                                         entre(t.amure, t.ecoute, 0.1f),
                                         entre(t.amure, t.drisse, 0.1f),
                                         gv3_en3d(f_LuffPt),
                                         gv3_en3d(f_BackPt),
                                         f_ancragesTri.drisse,
                                         gv3_en3d(f_PMark),
                                         f_AmureAvOffset,
                                         f_DrisseAvOffset,
                                         entre(f_AmureAvOffset, f_DrisseAvOffset, 0.1f),
                                         entre(f_DrisseAvOffset, f_AmureAvOffset, 0.1f),
                                         vect3_add_scaled(t.drisse, vect3_sub(t.amure, t.ecoute), 0.01f)};
    const auto placer = [&](t_vect3 p_point) {
        return f_positionnementGlobal ? mat44_transform_point(f_position, p_point) : p_point;
    };
    for (const t_vect3& point : points)
        Allouer_Noeud(placer(point));
    std::vector<int32_t> cintre;
    // The returned node numbers are kept so that one cell can join the bend points in order.
    for (int32_t i = 0; i < f_polyEstimatedMast.GetCount(); ++i)
        cintre.push_back(Allouer_Noeud(placer(gv3_en3d(f_polyEstimatedMast.Items(i)))));
    for (const auto& maille :
         {std::vector<int32_t>{0, 5}, std::vector<int32_t>{16, 14, 2, 3, 4}, std::vector<int32_t>{1, 14},
          std::vector<int32_t>{7, 6, 8}, std::vector<int32_t>{6, 13, 15}, std::vector<int32_t>{11, 12},
          std::vector<int32_t>{1, 17}})
        Allouer_maille(maille);
    const t_ptri_gV3& p = GetpTriGv3();
    // The check line between luff and backstay is drawn as soon as one of the two fractions
    // exceeds the threshold.
    if (p.f_LuffBackStayEval_LuffPercent > kBackstayEvalPercentMin ||
        p.f_LuffBackStayEval_BackstayPercent > kBackstayEvalPercentMin)
        Allouer_maille(std::array<int32_t, 2>{9, 10});
    Allouer_maille(cintre);
    ViderAncragesInduits();
    // The anchors receive the points as computed with an identity matrix; placer applies to the
    // drawn nodes alone.
    if (f_valide) {
        const t_mat44 identite = mat44_identity();
        for (const auto& [nom, point] :
             {std::pair{"Clew", t.ecoute}, std::pair{"Tack", t.amure}, std::pair{"HeadFwd", t.drisse},
              std::pair{"HeadAft", t.corne}, std::pair{"BackStayPt", gv3_en3d(f_BackPt)},
              std::pair{"LuffPt", gv3_en3d(f_LuffPt)}})
            AjouterAncrageInduit(nom, point, identite);
    }
    f_maillage_Ok = true;
}

} // namespace tv
