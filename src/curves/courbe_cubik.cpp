// The cubic profile curve: parameters, control points, editing and the parameter block.
#include "curves/courbe_cubik.h"
#include "curves/splines.h"

#include "foundation/depth_profiles.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <cmath>
#include <utility>

namespace tv {

namespace {

// Stamps after which the block carries PoTav, PoTar and the mode; CourbeParametree; the custom
// data. Mode-2 tangent factors of files up to kVersionTangentesMode2 are in an older unit (4/3
// of today's).
constexpr const char* kVersionPoTangentes = "11102004";
// Blocks with this stamp or an older one lack the boolean; such a curve keeps the value its
// constructor left.
constexpr const char* kVersionCourbeParametree = "02092009";
// Guards the custom type, the point count and the points in both reader and writer; the two must
// test the same stamp or every later read is shifted.
constexpr const char* kVersionCustom = "19012017";
constexpr const char* kVersionTangentesMode2 = "10022011";
// Used for a new curve, and again by set_point_controle when C1 or C2 is too close to 0 to divide
// by.
constexpr float kDefaultTangent = 1.2f;
// Bytes of one custom point in the block.
constexpr int64_t kCustomPointSize = 8;

// Points 5 and 6 exist only in these modes. In another mode PointAdim returns false for them and
// the two point setters ignore a move.
bool mode_defines_tangent_points(int32_t p_mode) {
    return p_mode >= 0 && p_mode <= 4;
}

// The middle point's chord position as Po: within the chord. Set first beyond it and clamped after,
// Po moved the custom points twice, the second time from a Po off the chord: a point at the start
// came out at the end (a patch point 9e20 chords before the start), and the next reading, setting
// the same Po from the same place, moved the points again.
float po_sur_la_corde(float p_position) {
    // A Po of -0 turned the custom points at the start to -0, and the next reading, scaling them by
    // -0 again, back to +0: the same place, another file at every save.
    if (!(p_position > 0.0f))
        return 0.0f;
    // A NaN never gets here: the negated test above has sent it to 0. So 0.4 stays 0.4 and 1.3
    // becomes 1.
    return p_position > 1.0f ? 1.0f : p_position;
}

} // namespace

// The shared starting point of the copy constructor and of loadfromStream_pse, both of which
// overwrite the values set here. The pole list and the Bezier object are allocated once, so each
// curve owns its own pair.
t_courbe_cubik::t_courbe_cubik(t_vect3 p_pt1, t_vect3 p_pt2, t_vect3 p_vecDir)
    : t_courbe(p_pt1, p_pt2, p_vecDir) {
    set_VaPoC1C2TavTarPotavPotar(0.0f, 0.5f, 0.75f, 0.75f, kDefaultTangent, kDefaultTangent, 1.0f, 1.0f);
    f_type_courbe = t_type_courbe::cubik;
    f_listePoles = std::make_unique<t_liste_vect2>();
    f_bezier = std::make_unique<t_bezier>();
}

// Delegates to the main constructor, so the pole list and Bezier object are new and empty-handed
// rather than shared; the source's values are then laid over the defaults.
t_courbe_cubik::t_courbe_cubik(const t_courbe_cubik& p_source)
    : t_courbe_cubik(p_source.GetPoint1(), p_source.GetPoint2(), p_source.Getvectdir()) {
    SetCourbeParametree(p_source.GetCourbeParametree());
    SetprecisionCourbe(p_source.GetprecisionCourbe());
    // Po goes in through this call and not through SetPo, so nothing rescales the custom points;
    // they are copied further down exactly as the source has them.
    set_VaPoC1C2TavTarPotavPotar(p_source.f_Va, p_source.f_Po, p_source.f_c1, p_source.f_c2, p_source.f_tav,
                                 p_source.f_tar, p_source.f_PoTav, p_source.f_PoTar);
    f_mode = p_source.f_mode;
    f_TypeCourbeCustomAjouteAdim = p_source.f_TypeCourbeCustomAjouteAdim;
    // Deep copy that keeps null as null, since a missing polygon and an empty one are different
    // states here.
    const auto copy_poly = [](const std::unique_ptr<t_polygone_2d>& p) {
        return p ? std::make_unique<t_polygone_2d>(*p) : nullptr;
    };
    f_PtsControlCourbeCustomAjouteAdim = copy_poly(p_source.f_PtsControlCourbeCustomAjouteAdim);
    // Goes through RemplacerProfilAjoute because the profile's read index has to be replaced with
    // it; assigning the polygon alone would leave an index for another profile.
    RemplacerProfilAjoute(copy_poly(p_source.f_polyCustomAjouteAdim));
    f_polyHD = copy_poly(p_source.f_polyHD);
    f_polyHD_LDev = p_source.f_polyHD_LDev;
    if (p_source.f_CoefsCubikMorceauXY)
        f_CoefsCubikMorceauXY = std::make_unique<t_liste_vect2>(*p_source.f_CoefsCubikMorceauXY);
    if (p_source.f_PosT)
        f_PosT = std::make_unique<t_liste_reels>(*p_source.f_PosT);
    invalider_courbe();
}

t_courbe_cubik::~t_courbe_cubik() = default;

// Reads the fields in the order ecrire_sur_stream writes them, each group behind the same stamp
// test. A field added to one must be added to the other at the same place. The parameters are
// gathered in locals and stored together at the end, once the mode and the stamp are known.
std::unique_ptr<t_courbe_cubik> t_courbe_cubik::loadfromStream_pse(TStream& p_stream, t_vect3 p_p1,
                                                                   t_vect3 p_p2, const t_chaine8& p_version) {
    auto curve = std::make_unique<t_courbe_cubik>(p_p1, p_p2, PerpendiculaireCorde(p_p1, p_p2));
    const float va = p_stream.ReadSingle();
    const float po = p_stream.ReadSingle();
    const float c1 = p_stream.ReadSingle();
    const float c2 = p_stream.ReadSingle();
    float tav = p_stream.ReadSingle();
    float tar = p_stream.ReadSingle();
    // These stay in force for a block too old to carry the two factors; the mode then stays 0 as
    // well.
    float potav = 1.0f;
    float potar = 1.0f;
    if (version_is_after(kVersionPoTangentes, p_version)) {
        potav = p_stream.ReadSingle();
        potar = p_stream.ReadSingle();
        curve->f_mode = p_stream.ReadInt32();
    }
    if (version_is_after(kVersionCourbeParametree, p_version))
        curve->SetCourbeParametree(p_stream.ReadBoolean());
    // A count of -1 means no custom points and leaves the pointer null; 0 gives an existing but
    // empty polygon. Writing the curve again keeps that difference.
    if (version_is_after(kVersionCustom, p_version)) {
        curve->f_TypeCourbeCustomAjouteAdim = p_stream.ReadInt32();
        const int32_t count = p_stream.ReadInt32();
        if (count < -1)
            throw EReadError();
        // Checked before the loop, so that a count larger than the stream can hold is refused
        // before any point is read or stored.
        p_stream.CheckCount(count, kCustomPointSize);
        if (count >= 0) {
            auto points = std::make_unique<t_polygone_2d>();
            for (int32_t i = 0; i < count; ++i) {
                const float x = p_stream.ReadSingle();
                const float y = p_stream.ReadSingle();
                points->Ajouter({x, y});
            }
            curve->f_PtsControlCourbeCustomAjouteAdim = std::move(points);
        }
    }
    // Has to follow the reading of the mode, as only mode 2 changed unit. An old factor of 1.6
    // becomes 1.6 / 4 * 3 = 1.2; ecrire_sur_stream does the reverse for the same stamps.
    if (curve->f_mode == 2 && !version_is_after(kVersionTangentesMode2, p_version)) {
        tav = tav / 4.0f * 3.0f;
        tar = tar / 4.0f * 3.0f;
    }
    // The custom points are already in place and belong to the stored Po, so Po must not go
    // through SetPo: moving from the default 0.5 to a stored 0.8 would shift a point at 0.25 to
    // 0.4.
    curve->set_VaPoC1C2TavTarPotavPotar(va, po, c1, c2, tav, tar, potav, potar);
    return curve;
}

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------

void t_courbe_cubik::SetVa(float p_value) {
    f_Va = p_value;
    invalider_courbe();
}

void t_courbe_cubik::SetPo(float p_value) {
    // RemapperPointsCustom takes the new Po from f_Po and the old one as an argument, so the old
    // value is saved first and f_Po is stored before the call.
    const float old = f_Po;
    f_Po = p_value;
    if (f_PtsControlCourbeCustomAjouteAdim)
        RemapperPointsCustom(*f_PtsControlCourbeCustomAjouteAdim, old);
    invalider_courbe();
}

// Works on the polygon it is given and reads the target Po from f_Po, which the caller must have
// set. With Po going from 0.5 to 0.8, a point at 0.25 moves to 0.25 * 0.8 / 0.5 = 0.4 and one at
// 0.75 to 1 - 0.25 * 0.2 / 0.5 = 0.9. Depths are not touched.
void t_courbe_cubik::RemapperPointsCustom(t_polygone_2d& pv_points, float p_ancienPo) const {
    const float old = p_ancienPo;
    const float nouveau = f_Po;
    // Scaling by new / old = 1 in floats can still move a point's last bit: the same Po moves
    // nothing. Nor does a Po that mode 0 computes as the old one: that mode clamps Po in place
    // without moving the points, so a seam whose patch point lies on its start, set to 0 at each
    // reading over the 0.001 it was written with, had its points before Po squeezed onto the start.
    if (nouveau == old || (f_mode == 0 && cubic_profile_po(nouveau) == cubic_profile_po(old)))
        return;
    for (int32_t i = 0; i < pv_points.GetCount(); ++i) {
        t_vect2 p = pv_points.get_element(i);
        // The length of the part the point lies in, and the denominator of the formula below: old
        // for the front, 1 - old for the back. Testing it per point lets one part move when the
        // other has no length; with old = 0, points beyond 0 still rescale.
        const float divisor = p[0] <= old ? old : 1.0f - old;
        // The finite test also stops a NaN old Po: the comparison above is then false and the
        // divisor is NaN, so no point is changed.
        if (divisor == 0.0f || !std::isfinite(divisor))
            continue;
        p[0] = p[0] <= old ? p[0] * nouveau / old : 1.0f - (1.0f - p[0]) * (1.0f - nouveau) / (1.0f - old);
        pv_points.set_element(i, p);
    }
}

// Starts from p_points instead of the present x values, so earlier moves leave no trace and only
// one rescaling, from p_poDesPoints to f_Po, is applied. The polygon object itself is kept and its
// elements overwritten, which is why the counts must agree.
void t_courbe_cubik::ReplacerPointsCustom(const t_polygone_2d& p_points, float p_poDesPoints) {
    t_polygone_2d* points = f_PtsControlCourbeCustomAjouteAdim.get();
    if (points == nullptr || points->GetCount() != p_points.GetCount())
        return;
    for (int32_t i = 0; i < points->GetCount(); ++i)
        points->set_element(i, p_points.get_element(i));
    RemapperPointsCustom(*points, p_poDesPoints);
    invalider_courbe();
}

void t_courbe_cubik::SetC1(float p_value) {
    // In mode 3 this is the distance of point 3 before Po, as a fraction of Po; in the other modes
    // it is the depth of point 3 as a fraction of Va.
    f_c1 = p_value;
    invalider_courbe();
}

void t_courbe_cubik::SetC2(float p_value) {
    f_c2 = p_value;
    invalider_courbe();
}

void t_courbe_cubik::SetTav(float p_value) {
    f_tav = p_value;
    invalider_courbe();
}

void t_courbe_cubik::SetTar(float p_value) {
    f_tar = p_value;
    invalider_courbe();
}

void t_courbe_cubik::SetPoTav(float p_value) {
    // Has no effect on point 5 in mode 0, where PointAdim leaves this factor out.
    f_PoTav = p_value;
    invalider_courbe();
}

void t_courbe_cubik::SetPoTar(float p_value) {
    f_PoTar = p_value;
    invalider_courbe();
}

// Accepts any number and leaves the other parameters alone, so they take the meaning the new mode
// gives them. Evaluating in mode 0 may clamp Po, and going back to the former mode does not undo
// that.
void t_courbe_cubik::SetMode(int32_t p_mode) {
    f_mode = p_mode;
    invalider_courbe();
}

void t_courbe_cubik::SetTypeCourbeCustomAjouteAdim(int32_t p_type) {
    f_TypeCourbeCustomAjouteAdim = p_type;
    invalider_courbe();
}

// Writes the fields directly, which is what lets the copy constructor and the reader set Po
// without moving custom points.
void t_courbe_cubik::set_VaPoC1C2TavTarPotavPotar(float p_va, float p_po, float p_c1, float p_c2, float p_tav,
                                                  float p_tar, float p_potav, float p_potar) {
    f_Va = p_va;
    f_Po = p_po;
    f_c1 = p_c1;
    f_c2 = p_c2;
    f_tav = p_tav;
    f_tar = p_tar;
    f_PoTav = p_potav;
    f_PoTar = p_potar;
    // Both ends, Po, and the middle of each part: a Po of 0.4 gives 0, 0.2, 0.4, 0.7, 1.
    f_Xsup = {0.0f, f_Po / 2.0f, f_Po, (f_Po + 1.0f) / 2.0f, 1.0f};
    invalider_courbe();
}

void t_courbe_cubik::DefineCustomData(const t_polygone_2d* p_PtsControlCourbeCustomAjouteAdim) {
    // The profile was built from the points about to go, so it is dropped with them. The new
    // points are taken as they are, already laid out for the current Po.
    RemplacerProfilAjoute(nullptr);
    f_PtsControlCourbeCustomAjouteAdim.reset();
    if (p_PtsControlCourbeCustomAjouteAdim)
        f_PtsControlCourbeCustomAjouteAdim =
            std::make_unique<t_polygone_2d>(*p_PtsControlCourbeCustomAjouteAdim);
    invalider_courbe();
}

// ---------------------------------------------------------------------------------------------
// Control points
// ---------------------------------------------------------------------------------------------

bool t_courbe_cubik::PointAdim(int32_t p_indice, t_vect2& pv_point) const {
    const float Po = f_Po;
    const float Va = f_Va;
    const bool mode3 = f_mode == 3;
    const bool mode0 = f_mode == 0;
    // All positions are in chord coordinates: x from 0 at the start to 1 at the end, y the depth
    // over the chord length. set_point_controle_adim inverts these formulas, so a change to one
    // side needs the matching change on the other.
    switch (p_indice) {
    case 0:
        pv_point = {0.0f, 0.0f};
        return true;
    case 1:
        pv_point = {Po, Va};
        return true;
    case 2:
        pv_point = {1.0f, 0.0f};
        return true;
    case 3:
        // Mode 3 keeps the front point at full depth and slides it along the chord: Po 0.4 and C1
        // 0.75 give x = 0.1. Elsewhere x is fixed at the middle of the front part and C1 sets the
        // depth.
        pv_point = mode3 ? t_vect2{Po - f_c1 * Po, Va} : t_vect2{Po / 2.0f, f_c1 * Va};
        return true;
    case 4:
        pv_point =
            mode3 ? t_vect2{Po + (1.0f - Po) * f_c2, Va} : t_vect2{1.0f - (1.0f - Po) / 2.0f, f_c2 * Va};
        return true;
    case 5:
        if (!mode_defines_tangent_points(f_mode))
            return false;
        // Outside mode 3 the point sits a third of the way to the front point when both factors
        // are 1. With Po 0.6, Va 0.3, C1 0.75 and Tav 1.2 it is at x = 0.1, depth 0.225 * 1.2 / 3
        // = 0.09. Mode 0 fixes x; modes 1, 2 and 4 scale it by PoTav.
        if (mode3)
            pv_point = {Po * f_PoTav, f_tav * Va};
        else if (mode0)
            pv_point = {Po / 2.0f / 3.0f, f_c1 * Va * f_tav / 3.0f};
        else
            pv_point = {Po / 2.0f * f_PoTav / 3.0f, f_c1 * Va * f_tav / 3.0f};
        return true;
    case 6:
        if (!mode_defines_tangent_points(f_mode))
            return false;
        // The mirror of point 5, with distances counted back from the end of the chord: Po 0.6 in
        // mode 0 gives x = 1 - 0.4 / 6, about 0.933.
        if (mode3)
            pv_point = {1.0f - (1.0f - Po) * f_PoTar, f_tar * Va};
        else if (mode0)
            pv_point = {1.0f - (1.0f - Po) / 2.0f / 3.0f, f_c2 * Va * f_tar / 3.0f};
        else
            pv_point = {1.0f - (1.0f - Po) / 2.0f * f_PoTar / 3.0f, f_c2 * Va * f_tar / 3.0f};
        return true;
    case 7:
        // The one point that is read off the curve itself, so asking for it evaluates the profile.
        pv_point = {Gettemps_actif(), Creux_a(Gettemps_actif())};
        return true;
    default:
        return false;
    }
}

// A point the mode does not define comes back as (0, 0), the same value as the chord start; the
// result of PointAdim is not passed on.
t_vect2 t_courbe_cubik::get_point_controle_adim(int32_t p_indice) const {
    t_vect2 p{0.0f, 0.0f};
    PointAdim(p_indice, p);
    return p;
}

t_vect2 t_courbe_cubik::get_point_controle_valide(int32_t p_indice, bool& pv_valide) const {
    // Judges the index alone, not whether the current mode defines the point.
    pv_valide = IsIdPointControleValide(p_indice);
    switch (p_indice) {
    case 0:
        return vect3_to_vect2(GetPoint1());
    case 2:
        return vect3_to_vect2(GetPoint2());
    case 7:
        // Taken from Point_a rather than from chord coordinates, because on a parametrised curve
        // in modes 2 to 4 the point is not simply the depth at that position.
        return vect3_to_vect2(Point_a(Gettemps_actif()));
    default: {
        t_vect2 p{0.0f, 0.0f};
        if (!PointAdim(p_indice, p))
            return p;
        return vect3_to_vect2(Creux_to_point(p[0], p[1]));
    }
    }
}

bool t_courbe_cubik::IsIdPointControleValide(int32_t p_idPoint) const {
    return p_idPoint >= 0 && p_idPoint <= 7;
}

// Solves the formulas of PointAdim for the parameter behind each point. Where the divisor tested
// is 0 the move is ignored and the parameter keeps its value. Indices 0 and 2 fall to the default,
// since the ends are fixed at 0 and 1 in these coordinates.
void t_courbe_cubik::set_point_controle_adim(int32_t p_indice, t_vect2 p_position) {
    const float x = p_position[0];
    const float y = p_position[1];
    const float Po = f_Po;
    const float Va = f_Va;
    const bool vaSet = Va != 0.0f;
    const bool mode3 = f_mode == 3;
    switch (p_indice) {
    case 1:
        // Clamped before SetPo, so the custom points are moved once and from a Po that lies on the
        // chord.
        SetPo(po_sur_la_corde(x));
        SetVa(y);
        break;
    case 3:
        if (mode3) {
            // With Po 0.4, dragging to x = 0.1 gives (0.4 - 0.1) / 0.4 = 0.75; y is ignored, as
            // the point stays at depth Va.
            if (Po != 0.0f)
                SetC1((Po - x) / Po);
        } else if (vaSet) {
            SetC1(y / Va);
        }
        break;
    case 4:
        if (mode3) {
            if (Po != 1.0f)
                SetC2((x - Po) / (1.0f - Po));
        } else if (vaSet) {
            SetC2(y / Va);
        }
        break;
    case 5:
        // Outside mode 3 the depth of the point is a product with Va and C1, so with either at 0
        // no Tav could be recovered from y.
        if (!vaSet || f_c1 == 0.0f || !mode_defines_tangent_points(f_mode))
            break;
        if (mode3) {
            if (Po != 0.0f) {
                SetTav(y / Va);
                SetPoTav(x / Po);
            }
        } else {
            // For Va 0.3, C1 0.75 and y 0.09 this gives 0.27 / 0.225 = 1.2.
            SetTav(3.0f * y / (Va * f_c1));
            // Mode 0 has no PoTav in its formula; the factor goes back to the neutral 1 instead of
            // storing an x the point cannot take.
            SetPoTav(f_mode == 0 ? 1.0f : 3.0f * x / (Po / 2.0f));
        }
        break;
    case 6:
        if (!vaSet || f_c2 == 0.0f || !mode_defines_tangent_points(f_mode))
            break;
        if (mode3) {
            if (Po != 1.0f) {
                SetTar(y / Va);
                SetPoTar((1.0f - x) / (1.0f - Po));
            }
        } else {
            SetTar(3.0f * y / (Va * f_c2));
            SetPoTar(f_mode == 0 ? 1.0f : 3.0f * (1.0f - x) / ((1.0f - Po) / 2.0f));
        }
        break;
    case 7:
        Settemps_actif(x);
        break;
    default:
        break;
    }
}

// The same edits as set_point_controle_adim, from a position in the plane. The position is first
// turned into fractions of the chord, then each parameter is solved from those.
void t_courbe_cubik::set_point_controle(int32_t p_indice, t_vect2 p_position) {
    const t_vect3 P1 = GetPoint1();
    const t_vect3 P2 = GetPoint2();
    // Handled ahead of the chord length test, so a chord too short for the other points does not
    // stop its ends from being moved here.
    if (p_indice == 0 || p_indice == 2) {
        MoveChordEnd(p_indice == 0, p_position);
        return;
    }
    const t_vect2 p1 = vect3_to_vect2(P1);
    const t_vect2 p2 = vect3_to_vect2(P2);
    t_vect2 u = vect2_sub(p1, p2);
    const float L = vect2_normalize(u);
    // Everything below divides by L; on a shorter chord the call changes nothing.
    if (L < kProfileChordMin)
        return;
    // Flips the sign of h when the depth direction lies on the other side of the chord, so that h
    // compares directly with Va.
    const float sigma = vect2_cross(u, vect3_to_vect2(Getvectdir())) < 0.0f ? -1.0f : 1.0f;
    // a is the fraction of the chord from the start, b the fraction from the end, and h the
    // distance from the chord over its length. On a chord of 100, a position 30 along and 5 aside
    // gives a = 0.3, b = 0.7 and h of size 0.05.
    const float a = vect2_dot(u, vect2_sub(p1, p_position)) / L;
    const float b = -vect2_dot(u, vect2_sub(p2, p_position)) / L;
    const float h = vect2_cross(u, vect2_sub(p1, p_position)) * sigma / L;
    const float Po = f_Po;
    const float Va = f_Va;
    const bool vaSet = Va != 0.0f;
    const bool mode3 = f_mode == 3;
    switch (p_indice) {
    case 1:
        SetPo(po_sur_la_corde(a));
        SetVa(h);
        break;
    case 3:
    case 4: {
        if (!vaSet)
            break;
        const bool front = p_indice == 3;
        if (mode3) {
            const float divisor = front ? Po : 1.0f - Po;
            if (divisor == 0.0f)
                break;
            // Mode 3 measures both shape points from the maximum depth point, along the chord
            // only. The front point lies before it, so its distance comes out negative and is
            // negated for C1.
            const t_vect2 M = Adim_to_plan(Po, Va);
            const float along = vect2_dot(u, vect2_sub(M, p_position)) / (divisor * L);
            if (front)
                SetC1(-along);
            else
                SetC2(along);
        } else if (front) {
            SetC1(h / Va);
        } else {
            SetC2(h / Va);
        }
        break;
    }
    case 5:
        if (!vaSet || !mode_defines_tangent_points(f_mode))
            break;
        if (mode3) {
            if (Po != 0.0f) {
                SetTav(h / Va);
                SetPoTav(a / Po);
            }
        } else {
            // Here a C1 near 0 gives the default factor instead of a huge quotient;
            // set_point_controle_adim leaves the point alone when C1 is exactly 0.
            SetTav(std::fabs(f_c1) <= kShapeFactorMin ? kDefaultTangent : 3.0f * h / (Va * f_c1));
            SetPoTav(f_mode == 0 ? 1.0f : 3.0f * a / (Po / 2.0f));
        }
        break;
    case 6:
        if (!vaSet || !mode_defines_tangent_points(f_mode))
            break;
        if (mode3) {
            if (Po != 1.0f) {
                SetTar(h / Va);
                // b stands for the 1 - x of the chord version, measured directly from the end
                // point.
                SetPoTar(b / (1.0f - Po));
            }
        } else {
            SetTar(std::fabs(f_c2) <= kShapeFactorMin ? kDefaultTangent : 3.0f * h / (Va * f_c2));
            SetPoTar(f_mode == 0 ? 1.0f : 3.0f * b / ((1.0f - Po) / 2.0f));
        }
        break;
    case 7:
        // Only the position along the chord counts; the distance from the curve is dropped.
        Settemps_actif(a);
        break;
    default:
        break;
    }
}

namespace {

// Curve identifier -> global identifier, by curve identifier 0..6.
constexpr int32_t kGlobalOfCurveId[7] = {0, 3, 6, 2, 4, 1, 5};

} // namespace

void t_courbe_cubik::ConvertIdPointDeControle_idCourbe_To_idGlobal(int32_t p_idPtCourbe,
                                                                   int32_t& p_idPtGlobal) const {
    // The active position, curve identifier 7, has no global identifier and gives -1 like any
    // other value outside the table.
    p_idPtGlobal = (p_idPtCourbe >= 0 && p_idPtCourbe <= 6) ? kGlobalOfCurveId[p_idPtCourbe] : -1;
}

// Searches the same table backwards, so the two conversions cannot disagree. Each global
// identifier occurs once there: 1 gives curve identifier 5, and one that is not found leaves -1.
void t_courbe_cubik::ConvertIdPointDeControle_idGlobal_To_idCourbe(int32_t p_idPtGlobal,
                                                                   int32_t& p_idPtCourbe,
                                                                   bool /*p_forDeplIndep*/) const {
    p_idPtCourbe = -1;
    for (int32_t id = 0; id <= 6; ++id)
        if (kGlobalOfCurveId[id] == p_idPtGlobal)
            p_idPtCourbe = id;
}

// One pole matches one global point, so a single entry is appended; it is -1 for a pole outside 0
// to 6.
void t_courbe_cubik::FillListIdPointDeControleGlobalFromIdPoleCourbe(int32_t p_idPoleCourbe,
                                                                     t_liste_indice& p_listeIdGlobal) const {
    int32_t global = -1;
    ConvertIdPointDeControle_idCourbe_To_idGlobal(p_idPoleCourbe, global);
    p_listeIdGlobal.ajouter(global);
}

void t_courbe_cubik::FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice& p_listeIdPt) const {
    t_courbe::FillListIdPointDeControleGlobalDansOrdreAjustement(p_listeIdPt);
    // The order follows the divisions in set_point_controle: C1 and C2 are found by dividing by
    // Va, so maximum depth comes before points 2 and 4, and the tangent factors divide by C1 and
    // C2, so 1 and 5 come last. The ends come first because every fraction depends on the chord.
    for (int32_t id : {0, 6, 3, 2, 4, 1, 5})
        p_listeIdPt.ajouter(id);
}

// ---------------------------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------------------------

void t_courbe_cubik::etirer(t_vect3 p_point1, t_vect3 p_point2) {
    // Va is a fraction of the chord length, so the same absolute depth on a chord twice as long (k
    // = 2) needs half of it: 0.1 becomes 0.05.
    StretchKeepingDepth(p_point1, p_point2, [this](float k) { SetVa(f_Va / k); });
}

// Writes the fields directly and invalidates once at the end. Using SetPo here would move the
// custom points, which this operation leaves in place.
void t_courbe_cubik::inverser() {
    // Kept by value, as set_p1p2vectDir replaces both ends.
    const t_vect3 p1 = GetPoint1();
    f_Va = -f_Va;
    f_Po = 1.0f - f_Po;
    std::swap(f_tav, f_tar);
    std::swap(f_c1, f_c2);
    std::swap(f_PoTav, f_PoTar);
    set_p1p2vectDir(GetPoint2(), p1, Getvectdir());
    // Written as a negation so that a NaN also ends at 0. A Po of 1.2 has become -0.2 by now and
    // is set to 0.
    if (!(f_Po >= 0.0f))
        f_Po = 0.0f;
    else if (f_Po > 1.0f)
        f_Po = 1.0f;
    invalider_courbe();
}

void t_courbe_cubik::recopierValeurs(const t_courbe& p_courbe) {
    // The base part is copied whatever the type of the source; a curve of another type, or this
    // curve itself, stops after it.
    t_courbe::recopierValeurs(p_courbe);
    const auto* other = dynamic_cast<const t_courbe_cubik*>(&p_courbe);
    if (!other || other == this)
        return;
    SetVa(other->f_Va);
    SetPo(other->f_Po);
    SetC1(other->f_c1);
    SetC2(other->f_c2);
    SetTav(other->f_tav);
    SetTar(other->f_tar);
    SetPoTav(other->f_PoTav);
    SetPoTar(other->f_PoTar);
    SetMode(other->f_mode);
    f_TypeCourbeCustomAjouteAdim = other->f_TypeCourbeCustomAjouteAdim;
    const auto copy_poly = [](const std::unique_ptr<t_polygone_2d>& p) {
        return p ? std::make_unique<t_polygone_2d>(*p) : nullptr;
    };
    // Must come after SetPo. Copied earlier, the points would be moved again although they already
    // fit the source's Po: from an own Po of 0.5 to 0.8, a copied x of 0.4 would end at 0.64.
    f_PtsControlCourbeCustomAjouteAdim = copy_poly(other->f_PtsControlCourbeCustomAjouteAdim);
    RemplacerProfilAjoute(copy_poly(other->f_polyCustomAjouteAdim));
    invalider_courbe();
}

void t_courbe_cubik::SymAxis() {
    // The depths of points 1 and 3 to 6 are all products with Va, so one sign change mirrors them
    // across the chord. The custom points are not mirrored.
    SetVa(-f_Va);
}

void t_courbe_cubik::SymPerpAxis() {
    // The front values are saved because the setters below overwrite them before the back ones are
    // assigned.
    const float c1 = f_c1;
    const float tav = f_tav;
    const float potav = f_PoTav;
    // Unlike inverser, the chord ends stay and the custom points follow Po. They are rescaled, not
    // mirrored: with Po going from 0.3 to 0.7, a point at 0.15 goes to 0.35.
    SetPo(1.0f - f_Po);
    SetC1(f_c2);
    SetC2(c1);
    SetTav(f_tar);
    SetTar(tav);
    SetPoTav(f_PoTar);
    SetPoTar(potav);
}

// The front half decides: its factors are copied over the back ones, whose values are lost. Custom
// points are rescaled to the new Po but not made symmetrical.
void t_courbe_cubik::SetSymmetrical() {
    SetPo(0.5f);
    SetC2(f_c1);
    SetTar(f_tav);
    SetPoTar(f_PoTav);
}

std::unique_ptr<t_courbe> t_courbe_cubik::get_copy() const {
    return std::make_unique<t_courbe_cubik>(*this);
}

// ---------------------------------------------------------------------------------------------
// Drawing and files
// ---------------------------------------------------------------------------------------------

std::vector<t_courbe::DrawnPoint> t_courbe_cubik::Mode0Points() const {
    const float Po = f_Po;
    const float Va = f_Va;
    // Repeats the mode-0 formulas of PointAdim, without its test of the mode; the two have to
    // change together. The chord ends are not in this list.
    const std::pair<int32_t, t_vect2> points[] = {
        {1, {Po, Va}},
        {3, {Po / 2.0f, f_c1 * Va}},
        {4, {1.0f - (1.0f - Po) / 2.0f, f_c2 * Va}},
        {5, {Po / 2.0f / 3.0f, f_c1 * Va * f_tav / 3.0f}},
        {6, {1.0f - (1.0f - Po) / 2.0f / 3.0f, f_c2 * Va * f_tar / 3.0f}},
    };
    std::vector<DrawnPoint> drawn;
    // Each point carries its place in the plane and its chord coordinates, so both drawing methods
    // can use the same list.
    for (const auto& [id, adim] : points)
        drawn.push_back({id, vect3_to_vect2(Creux_to_point(adim[0], adim[1])), adim});
    return drawn;
}

void t_courbe_cubik::glDessinerPoints_vuePlan(CurvePointSink& p_sink, const t_mat44& p_MatMiseEnPlace,
                                              int32_t p_indice_dessin, t_dessin p_dessin,
                                              int32_t p_pt_select) const {
    DrawControlPoints(p_sink, &p_MatMiseEnPlace, p_indice_dessin, p_dessin, p_pt_select, Mode0Points());
}

void t_courbe_cubik::glDessinerPoints_vuePlan_adim(CurvePointSink& p_sink, int32_t p_indice_dessin,
                                                   t_dessin p_dessin, int32_t p_pt_select) const {
    // No placement matrix for the chord view; the plan view passes its own.
    DrawControlPoints(p_sink, nullptr, p_indice_dessin, p_dessin, p_pt_select, Mode0Points());
}

void t_courbe_cubik::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    float tav = f_tav;
    float tar = f_tar;
    // Converted in locals, since the curve itself keeps today's unit: 1.2 / 3 * 4 = 1.6.
    if (f_mode == 2 && !version_is_after(kVersionTangentesMode2, p_version)) {
        tav = tav / 3.0f * 4.0f;
        tar = tar / 3.0f * 4.0f;
    }
    for (float v : {f_Va, f_Po, f_c1, f_c2, tav, tar})
        p_stream.WriteSingle(v);
    // For an older stamp these values are not stored, and the curve reads back in mode 0 with both
    // factors at 1.
    if (version_is_after(kVersionPoTangentes, p_version)) {
        p_stream.WriteSingle(f_PoTav);
        p_stream.WriteSingle(f_PoTar);
        p_stream.WriteInt32(f_mode);
    }
    if (version_is_after(kVersionCourbeParametree, p_version))
        p_stream.WriteBoolean(GetCourbeParametree());
    if (version_is_after(kVersionCustom, p_version)) {
        p_stream.WriteInt32(f_TypeCourbeCustomAjouteAdim);
        const t_polygone_2d* points = f_PtsControlCourbeCustomAjouteAdim.get();
        // -1 records that there is no polygon, as against 0 for an empty one; loadfromStream_pse
        // rebuilds either state.
        p_stream.WriteInt32(points ? points->GetCount() : -1);
        for (int32_t i = 0; points && i < points->GetCount(); ++i) {
            p_stream.WriteSingle(points->get_element(i)[0]);
            p_stream.WriteSingle(points->get_element(i)[1]);
        }
    }
}

// Takes no version, so the tangent factors go out in the current unit in every mode, and the mode,
// PoTav, PoTar and custom points are not kept.
void t_courbe_cubik::ecrire_sur_disque(TStream& p_fichier) const {
    for (float v : {f_Va, f_Po, f_c1, f_c2, f_tav, f_tar})
        p_fichier.WriteSingle(v);
}

} // namespace tv
