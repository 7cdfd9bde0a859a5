/*
 * Turns luff, leech and foot chords plus a head description into a flat sail triangle, its three
 * attachment points and an aft head point, then into a placed wire mesh. The inputs stay in the
 * t_ptri_cordes the element holds; SetChordParam, SetParams and UpdateAngleBordure change them and
 * mark the corners stale. calculer_triangulation works in the sail's own 2D frame and writes some
 * derived values back into the inputs. PlacerSurSupport uses the resulting corners to set
 * f_position from a support, and BuildMesh carries every node through f_position.
 */
#include "boat/positioning/tri_cordes.h"

#include "boat/positioning/support_triangu.h"
#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"

#include <array>
#include <cmath>
#include <exception>
#include <numbers>

namespace tv {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

t_vect2 plus(t_vect2 a, t_vect2 b) {
    return {a[0] + b[0], a[1] + b[1]};
}

// Multiplies in double and rounds once to float, so lengths such as Cd·Gu are not rounded before
// they scale the unit vector.
t_vect2 fois(t_vect2 a, double k) {
    return {static_cast<float>(a[0] * k), static_cast<float>(a[1] * k)};
}

// The triangle and its attachment points stay in the plane z = 0; only a head twist can take the
// aft head out of it.
t_vect3 en3d(t_vect2 a) {
    return {a[0], a[1], 0};
}

} // namespace

// ---- parameters ---------------------------------------------------------------------------------

t_ptri_cordes::t_ptri_cordes() {
    nom = "NewChordGeometry";
}

std::unique_ptr<t_pElt> t_ptri_cordes::get_copy() const {
    return std::make_unique<t_ptri_cordes>(*this);
}

void t_ptri_cordes::DES_InitFromLigneDescription(std::string_view p_ligne) {
    read_chord_description_values(*this, p_ligne);
    // The line has no field for the flag, so it is cleared here; otherwise a parameter set read a
    // second time would keep its old value and overwrite the leech just read.
    f_Symmetrique = false;
}

std::string t_ptri_cordes::GetLigneDescription() const {
    return chord_description_line(*this);
}

std::string chord_failure_text(std::string_view p_titre, const ChordFailureValues& v) {
    const auto n = [](float p_valeur) { return fixed_number_text(p_valeur, 5); };
    return std::string(p_titre) + "\r\n(Lu=" + n(v.Lu) + ", Le=" + n(v.Le) + ", F=" + n(v.F) +
           ")\r\n(Tm=" + n(v.Tm) + ", Hm=" + n(v.Hm) + ", Cm=" + n(v.Cm) + ", Cd=" + n(v.Cd) +
           ")\r\n(Ha=" + n(v.Ha) + ", Hl=" + n(v.Hl) + ", Ht=" + n(v.Ht) + ")";
}

std::string chord_failure_message(const t_ptri_cordes& p) {
    // The values follow the member order of ChordFailureValues. All are floats, so two swapped
    // entries would compile and only mislabel the message. Angles appear in radians, as stored.
    return chord_failure_text("Chord geometry calculation error; invalid input.",
                              {p.f_Gu, p.f_Ch, p.f_Bo, p.f_marge_Amure, p.f_marge_Drisse, p.f_marge_Ecoute,
                               p.f_dirEcoute, p.f_angle_corne, p.f_longueur_corne, p.f_twist_corne});
}

// ---- element ----------------------------------------------------------------------------------------

t_tri_Cordes::t_tri_Cordes(std::unique_ptr<t_ptri_cordes> p_ptri_cordes)
    : t_triangulation(p_ptri_cordes ? std::move(p_ptri_cordes) : std::make_unique<t_ptri_cordes>()) {
    // A null parameter set has been replaced by the default chords by now, so f_pTri can be read
    // from here on.
    t_tri_Cordes::ReInitFromParams(true);
    FinishCreate("GEOCHORD", "Chord geometry");
    f_angleBo = GetpTriCordes().f_incidence;
}

t_tri_Cordes::~t_tri_Cordes() = default;

std::unique_ptr<t_element3D> t_tri_Cordes::get_copy() const {
    // The copy constructor is protected, which std::make_unique cannot reach; hence the plain new.
    return std::unique_ptr<t_element3D>(new t_tri_Cordes(*this));
}

t_ptri_cordes& t_tri_Cordes::GetpTriCordes() const {
    // Unchecked cast: it holds because the constructor accepts no other parameter type. Replacing
    // f_pTri by another kind would break every method here.
    return static_cast<t_ptri_cordes&>(*f_pTri);
}

std::string* t_tri_Cordes::RefSupport() const {
    // Hands out the stored name itself, so a write through the pointer changes the parameters and
    // the description line.
    return &GetpTriCordes().f_RefSupport;
}

std::string t_tri_Cordes::LigneDescription() const {
    return GetpTriCordes().GetLigneDescription();
}

void t_tri_Cordes::ScaleParametres(float p_facteur) {
    t_ptri_cordes& p = GetpTriCordes();
    // Lengths only. Angles do not scale, and neither does f_dirEcoute, a fraction of the luff:
    // with Cd 0.4, doubling a 10 m luff moves the aimed point from 4 m to 8 m by itself.
    for (float* longueur : {&p.f_longueur_corne, &p.f_Gu, &p.f_Ch, &p.f_Bo, &p.f_marge_Amure,
                            &p.f_marge_Drisse, &p.f_marge_Ecoute})
        *longueur *= p_facteur;
}

// ---- parameters by index and by name --------------------------------------------------------------

namespace {

// One switch serves reading and writing, by index and by name. The margins and the sheeting
// direction have no index; null means an unknown one, which readers turn into 0 and writers
// ignore.
float* chord_field(t_ptri_cordes& p, int32_t p_indice) {
    switch (p_indice) {
    case t_tri_Cordes::CordeGu:
        return &p.f_Gu;
    case t_tri_Cordes::CordeCh:
        return &p.f_Ch;
    case t_tri_Cordes::CordeBo:
        return &p.f_Bo;
    case t_tri_Cordes::Longueur_corne:
        return &p.f_longueur_corne;
    case t_tri_Cordes::Angle_corne:
        return &p.f_angle_corne;
    case t_tri_Cordes::Twist_corne:
        return &p.f_twist_corne;
    case t_tri_Cordes::Incidence:
        return &p.f_incidence;
    default:
        return nullptr;
    }
}

// Translates the name to its index and leaves the field choice to chord_field, so a new parameter
// needs an entry in both.
float* named_field(t_ptri_cordes& p, const std::string& p_param) {
    static const std::array<std::pair<std::string_view, int32_t>, 7> kNoms{
        {{"LONGUEUR_CORNE", t_tri_Cordes::Longueur_corne},
         {"ANGLE_CORNE", t_tri_Cordes::Angle_corne},
         {"TWIST_CORNE", t_tri_Cordes::Twist_corne},
         {"GU", t_tri_Cordes::CordeGu},
         {"CH", t_tri_Cordes::CordeCh},
         {"BO", t_tri_Cordes::CordeBo},
         {"INCIDENCE", t_tri_Cordes::Incidence}}};
    for (const auto& [nom, indice] : kNoms)
        if (nom == p_param)
            return chord_field(p, indice);
    return nullptr;
}

} // namespace

float t_tri_Cordes::GetByIndex(int32_t p_indice) const {
    const float* champ = chord_field(GetpTriCordes(), p_indice);
    return champ != nullptr ? *champ : 0.0f;
}

void t_tri_Cordes::SetChordParam(int32_t p_indice, float p_valeur) {
    if (float* champ = chord_field(GetpTriCordes(), p_indice))
        *champ = p_valeur;
    invalider3D();
}

float t_tri_Cordes::valeurParam(const std::string& p_param) {
    const float* champ = named_field(GetpTriCordes(), p_param);
    return champ != nullptr ? *champ : 0.0f;
}

void t_tri_Cordes::modifParam(const std::string& p_param, float p_val) {
    if (float* champ = named_field(GetpTriCordes(), p_param))
        *champ = p_val;
}

void t_tri_Cordes::SetParams(float p_cordeGu, float p_cordeCh, float p_cordeBo, float p_longCorne,
                             float p_angleCorne, float p_TwistCorne, float p_angleBordure) {
    t_ptri_cordes& p = GetpTriCordes();
    p.f_Gu = p_cordeGu;
    p.f_Ch = p_cordeCh;
    p.f_Bo = p_cordeBo;
    p.f_longueur_corne = p_longCorne;
    p.f_angle_corne = p_angleCorne;
    p.f_twist_corne = p_TwistCorne;
    p.f_incidence = p_angleBordure;
    invalider3D();
}

void t_tri_Cordes::Adapte(const t_triangle& p_triangle) {
    const t_triangle& t = p_triangle;
    float angle = 0;
    float twist = 0;
    // Measures the aft head from the head in the triangle's frame, the reverse of the
    // TriangleFramePointFromAngles call in calculer_triangulation.
    TriangleFrameAnglesOfPoint(t.amure, t.drisse, t.ecoute, t.drisse, t.corne, angle, twist);
    // Only shape is taken over: the margins and sheeting direction keep their values, and the
    // triangle's position in space is not stored.
    SetParams(vect3_distance(t.drisse, t.amure), vect3_distance(t.drisse, t.ecoute),
              vect3_distance(t.ecoute, t.amure), vect3_distance(t.corne, t.drisse), angle, twist, 0);
}

void t_tri_Cordes::ReInitFromParams(bool p_recurse) {
    // f_angleBo is the copy of the foot angle that PlacerSurSupport turns by.
    f_angleBo = GetpTriCordes().f_incidence;
    t_triangulation::ReInitFromParams(p_recurse);
}

void t_tri_Cordes::UpdateAngleTetiere(float p_AngleTetiereDegre) {
    SetChordParam(t_tri_Cordes::Twist_corne,
                  static_cast<float>(double(p_AngleTetiereDegre) * kRadiansPerDegree));
}

void t_tri_Cordes::UpdateAngleBordure(float p_AngleBordureDegre) {
    const float angle = static_cast<float>(double(p_AngleBordureDegre) * kRadiansPerDegree);
    GetpTriCordes().f_incidence = angle;
    invalider3D();
    // Kept equal to f_incidence: the placement reads this copy, the description line writes the
    // parameter.
    f_angleBo = angle;
}

// Returns the stored values without computing. In head mode 0 they are still in the other
// convention until calculer_triangulation has converted them.
void t_tri_Cordes::GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne, float& pv_twistCorne) {
    const t_ptri_cordes& p = GetpTriCordes();
    pv_longueurCorne = p.f_longueur_corne;
    pv_angleCorne = p.f_angle_corne;
    pv_twistCorne = p.f_twist_corne;
}

// ---- the computation ----------------------------------------------------------------------------------

void t_tri_Cordes::calculer_triangulation() {
    if (f_calcul_ok)
        return;
    t_ptri_cordes& p = GetpTriCordes();
    // Zeros give every corner a defined value should a step below throw before reaching it.
    t_vect2 T{0, 0}, H{0, 0}, C{0, 0}, TA{0, 0}, HA{0, 0}, CA{0, 0};
    t_vect3 K{0, 0, 0};
    try {
        if (p.f_Symmetrique) {
            p.f_twist_corne = 0;
            // A zero luff would divide by zero; the stored leech and head angle are then left as
            // they are.
            if (p.f_Gu != 0) {
                // The sail is an isosceles trapezoid with luff and aft edge equal, so each side
                // leans by half the difference of foot and head. With Gu 10, Bo 4 and Hl 1 the
                // sine is 0.15 and the angle about -0.151 rad. A foot longer than 2·Gu + Hl gives
                // no number.
                const double ha = -std::asin(((double(p.f_Bo) - p.f_longueur_corne) / 2) / p.f_Gu);
                p.f_angle_corne = static_cast<float>(ha);
                // The leech chord is the trapezoid's diagonal from head to clew: its run along the
                // foot is the mean of foot and head. For Gu 10, Bo 4, Hl 1 that is 2.5, and the
                // leech becomes sqrt(97.75 + 6.25), about 10.198.
                const double pied = (double(p.f_Bo) + p.f_longueur_corne) / 2;
                p.f_Ch = static_cast<float>(std::sqrt(std::pow(p.f_Gu * std::cos(ha), 2) + pied * pied));
            }
        }
        // Heron: the head's height over the foot and its offset along it.
        const double gu = p.f_Gu;
        const double ch = p.f_Ch;
        const double bo = p.f_Bo;
        const double s = (gu + ch + bo) / 2;
        // Twice the area over the foot. The default chords 10, 9.5 and 3.4 give s = 11.45, h about
        // 9.496 and l about 3.134. Chords that cannot close make the product negative, and a zero
        // foot divides by zero; both yield NaN rather than an exception.
        const double h = 2 * std::sqrt(s * (s - gu) * (s - ch) * (s - bo)) / bo;
        const double l2 = gu * gu - h * h;
        // Below the tolerance the head counts as standing right above the tack.
        const double l = l2 < kHeadAboveTackOffsetSq ? 0.0 : std::sqrt(l2);
        C = {static_cast<float>(-bo), 0};
        // Heron gives only the size of the offset, so both sides of the tack are tried. With the
        // default chords the aft head is 9.5 from the clew and the forward one about 11.5, so the
        // aft one is kept; a leech longer than sqrt(Gu² + Bo²) selects the forward one.
        const t_vect2 r{static_cast<float>(-l), static_cast<float>(h)};
        const t_vect2 sAvant{static_cast<float>(l), static_cast<float>(h)};
        // The head whose leech comes nearer the leech chord; the aft one on a tie.
        H = std::fabs(vect2_distance(sAvant, C) - ch) < std::fabs(vect2_distance(r, C) - ch) ? sAvant : r;

        const t_vect2 u = vect2_unit(point2d_difference(H, T));
        // The luff point the sheet line passes through. At Cd 0 it is the tack, and the sheet then
        // prolongs the foot.
        const t_vect2 P = plus(T, fois(u, double(p.f_dirEcoute) * gu));
        TA = point2d_difference(T, fois(u, p.f_marge_Amure));
        HA = plus(H, fois(u, p.f_marge_Drisse));
        CA = plus(C, fois(vect2_unit(point2d_difference(C, P)), p.f_marge_Ecoute));

        // The tack fitting to the origin, the foot's attachment line onto -x.
        const t_vect2 decalage = point2d_difference(T, TA);
        for (t_vect2* point : {&T, &H, &C, &TA, &HA, &CA})
            *point = plus(*point, decalage);
        const float angle = vect2_angle(point2d_difference(CA, TA), {-1, 0});
        // TA is the centre of the turn and is left out; the loop reads it for each point.
        for (t_vect2* point : {&T, &H, &C, &HA, &CA})
            *point = plus(TA, vect2_rotate(point2d_difference(*point, TA), angle));

        const t_vect3 T3 = en3d(T);
        const t_vect3 H3 = en3d(H);
        const t_vect3 C3 = en3d(C);
        // Runs once: the converted angles replace the given ones and the mode becomes 1, so a
        // later computation does not convert them again and the description line is written in the
        // new convention.
        if (p.f_ModeCalculCorne == 0) {
            float angleCorne = 0;
            float twistCorne = 0;
            TriangleAnglesFromMode0(T3, H3, C3, p.f_longueur_corne, p.f_angle_corne, p.f_twist_corne,
                                    angleCorne, twistCorne);
            p.f_angle_corne = angleCorne;
            p.f_twist_corne = twistCorne;
            p.f_ModeCalculCorne = 1;
        }
        TriangleFramePointFromAngles(T3, H3, C3, p.f_longueur_corne, p.f_angle_corne, p.f_twist_corne, 1, K);
    } catch (const std::exception&) {
        ShowMessage(chord_failure_message(p));
    }
    SetTri(en3d(T), en3d(H), en3d(C), K);
    // No margin applies to the aft head, so K serves both triangles.
    SetAncragesTri(en3d(TA), en3d(HA), en3d(CA), K);
    // Impossible chords give corners that are not numbers: no sail is fitted onto them.
    f_valide = true;
    InvaliderSiCoinsNonFinis();
    // Set after a failure too, so the next call returns at once instead of repeating the message.
    f_calcul_ok = true;
}

// ---- placement on a support -----------------------------------------------------------------------

bool t_tri_Cordes::PlacerSurSupport() {
    // Stays false when no support is found; it turns true only once there is one to stand on.
    f_positionnementGlobal = false;
    GetTriangle();
    const t_ptri_cordes& p = GetpTriCordes();
    t_SupportTriangu* support = SupportReference();
    if (support == nullptr)
        return false;
    f_positionnementGlobal = true;
    const std::string type = ascii_upper(p.f_RefTypeVoile);
    const t_vect2 ta{f_ancragesTri.amure[0], f_ancragesTri.amure[1]};
    const t_vect2 ha{f_ancragesTri.drisse[0], f_ancragesTri.drisse[1]};
    t_mat44 repere = mat44_identity();
    if (type == "MAINSAIL") {
        repere = PlacementGrandVoileSurSupport(*support);
        t_vect3 guindant = vect3_sub(f_ancragesTri.amure, f_ancragesTri.drisse);
        vect3_normalize(guindant);
        // The axis passes through the origin, where the tack fitting lies, so the turn swings the
        // sail about its luff without moving the luff off the mast.
        f_position = mat44_multiply(repere, mat44_axis_angle(guindant, f_angleBo));
        return true;
    }
    if (type == "GENOA") {
        // The length is that from tack fitting to halyard point, margins included: 10 with margins
        // 0.2 and 0.1 gives 10.3.
        PlacementGenoisSurSupport(*support, ta, ha, p.f_Gu + p.f_marge_Amure + p.f_marge_Drisse, repere);
        // Tack, head and their fittings lie on one line, so this axis is the same as one taken
        // from the attachment points.
        t_vect3 guindant = vect3_sub(f_tri.amure, f_tri.drisse);
        vect3_normalize(guindant);
        f_position = mat44_multiply(repere, mat44_axis_angle(guindant, f_angleBo));
        return true;
    }
    return true;
}

// ---- mesh ---------------------------------------------------------------------------------------------

void t_tri_Cordes::BuildMesh() {
    ViderMaillage();
    f_positionnementGlobal = true;
    GetTriangle();
    // The order fixes the node numbers 0 to 6 that the lines and the anchor table below refer to;
    // change them together.
    const std::array<t_vect3, 7> points{f_tri.ecoute,        f_tri.corne,         f_tri.drisse,
                                        f_tri.amure,         f_ancragesTri.amure, f_ancragesTri.drisse,
                                        f_ancragesTri.ecoute};
    for (const t_vect3& point : points)
        Allouer_Noeud(mat44_transform_point(f_position, point));
    for (const auto& maille : {std::vector<int32_t>{0, 1, 2, 3, 0}, std::vector<int32_t>{0, 6},
                               std::vector<int32_t>{2, 5}, std::vector<int32_t>{3, 4}})
        Allouer_maille(maille);
    ViderAncragesInduits();
    if (f_valide) {
        // The nodes are already in the scene's frame, so the anchors get no further transform.
        const t_mat44 identite = mat44_identity();
        for (const auto& [nom, noeud] :
             {std::pair{"Clew", 0}, std::pair{"Tack", 3}, std::pair{"HeadFwd", 2}, std::pair{"HeadAft", 1},
              std::pair{"ClewAnc", 6}, std::pair{"TackAnc", 4}, std::pair{"HeadFwdAnc", 5}})
            AjouterAncrageInduit(nom, f_Noeuds.Items(noeud), identite);
    }
    f_maillage_Ok = true;
}

} // namespace tv
