/*
 * Computes the points of the sail outline in space and laid flat, and caches what is built from
 * them. Luff points come straight from the laws; leech points are the luff's mirror or combine the
 * luff, the leech laws and the flat layout; foot and head points may end on the mould. The flat
 * layout needs only the skeleton's corners and the round laws, so it can be built before any leech
 * point. Const readers fill the caches on first use and then trust their flags, so re_calculer
 * must follow each change of a law or corner.
 */
#include "surface/contour.h"

#include "curves/crossings2d.h"
#include "foundation/mat44.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace tv {

namespace {

constexpr int32_t kFlatSamples = 500;

// The same sum as a free two-law curve makes. The outline cannot ask its edges' Point_a for it,
// because an edge curve calls back into the outline and the two would recurse without end.
t_vect3 with_depth(const t_courbe& p_rond, const t_courbe& p_devers, float t) {
    return vect3_add_scaled(p_rond.Point_a(t), p_devers.Getvectdir(), p_devers.Creux_a(t));
}

// The end point moved along the end tangent: P_end + unit(p_dir) |p_factor / cos(a) p_length|,
// a being the angle between the edge's chord (p_end - p_other) and the tangent. A tangent without
// length or a chord square to it gives the end point itself rather than an infinite one.
t_vect3 tangent_extension(t_vect3 p_end, t_vect3 p_dir, t_vect3 p_other, double p_factor, double p_length) {
    t_vect3 D = p_dir;
    // Written as a negated test so that a NaN length is turned away together with a zero one.
    if (!(vect3_normalize(D) > 0.0f))
        return p_end;
    const double c = std::cos(static_cast<double>(vect3_angle(point3d_sub(p_end, p_other), D)));
    if (c == 0.0)
        return p_end;
    // Dividing by the cosine makes the advance measured along the chord equal |p_factor| p_length:
    // factor -0.1, cosine 0.5 and length 10 give 2 along the tangent, which is 1 along the chord.
    // The absolute value is needed because heights below the foot are negative while p_dir already
    // points outwards.
    const double dist = std::fabs(p_factor / c * p_length);
    // A NaN height also ends here: the range tests of the callers send it to the lower extension,
    // which then returns the edge's start.
    if (!std::isfinite(dist))
        return p_end;
    return vect3_add_scaled(p_end, D, static_cast<float>(dist));
}

// The parameter of p_point along the chord p_from -> p_from + p_chord; 0 for a chord without
// length, whose corner is then the point.
double chord_parameter(t_vect2 p_point, t_vect2 p_from, t_vect2 p_chord) {
    const double ll =
        static_cast<double>(p_chord[0]) * p_chord[0] + static_cast<double>(p_chord[1]) * p_chord[1];
    if (!(ll > 0.0))
        return 0.0;
    const double dot = (static_cast<double>(p_point[0]) - p_from[0]) * p_chord[0] +
                       (static_cast<double>(p_point[1]) - p_from[1]) * p_chord[1];
    // Only the part along the chord counts: from (0, 0) with chord (0, 4), the point (1, 3) gives
    // 12 / 16 = 0.75, whatever its sideways distance.
    return dot / ll;
}

// Height of X above the line E-D and its signed distance along it from E, by Heron's formula.
void heron_place(t_vect3 E, t_vect3 D, t_vect3 X, double& pv_h, double& pv_s) {
    // Works from the three side lengths alone, so the result holds for any position in space. With
    // b = 5, p = 4 and q = 3, s is 6, the area 6, the height 12 / 5 = 2.4 and the distance along
    // the line sqrt(9 - 5.76) = 1.8.
    const double b = vect3_distance(E, D);
    const double p = vect3_distance(D, X);
    const double q = vect3_distance(E, X);
    const double s = (b + p + q) / 2.0;
    // Rounding can make the product of a flat triangle slightly negative.
    const double area = std::sqrt(std::max(0.0, s * (s - b) * (s - p) * (s - q)));
    pv_h = b > 0.0 ? 2.0 * area / b : 0.0;
    // Rounding can lift the height just above q when the angle at E is nearly square; the test
    // keeps the root's argument from going negative.
    pv_s = pv_h > q ? 0.0 : std::sqrt(q * q - pv_h * pv_h);
    // The square root has lost the side. A negative dot product means X lies behind E, away from
    // D; products within kBehindDot of zero count as square and keep the positive sign.
    const double dot = vect3_dot(point3d_sub(D, E), point3d_sub(X, E));
    if (std::fabs(dot) > kBehindDot && dot < 0.0)
        pv_s = -pv_s;
}

std::unique_ptr<t_3dFilaire> contour_polyline(const t_liste_vect3& p_points, bool p_reversed,
                                              const char* p_name) {
    auto fil = std::make_unique<t_3dFilaire>();
    if (p_name != nullptr)
        fil->Setidentificateur(p_name);
    fil->Setgenre("POINT");
    fil->Setposition(mat44_translation({0.0f, 0.0f, 0.0f}));
    fil->Setcentre_local({0.0f, 0.0f, 0.0f});
    fil->Setcouleur(t_coulRGB{0, 0, 255});
    fil->SetCouleurAmbiante({0.2f, 0.2f, 0.8f, 0.5f});
    fil->SetCouleurDiffuse({0.2f, 0.2f, 0.8f, 0.5f});
    fil->SetCouleurSpeculaire({0.8f, 0.8f, 0.2f, 0.8f});
    fil->SetCouleurEmission({0.0f, 0.0f, 0.0f, 0.0f});
    // All nodes go into a single cell in walking order, reversed on request: three points are then
    // taken as 2, 1, 0.
    std::vector<int32_t> cell;
    const int32_t n = p_points.GetCount();
    for (int32_t k = 0; k < n; ++k)
        cell.push_back(fil->Allouer_Noeud(p_points.Items(p_reversed ? n - 1 - k : k)));
    fil->Allouer_maille(cell);
    return fil;
}

} // namespace

t_Contour::t_Contour(t_skeleton* p_parent, std::unique_ptr<t_bicourbe> p_chute,
                     std::unique_ptr<t_bicourbe> p_guindant, std::unique_ptr<t_bicourbe> p_bordure,
                     std::unique_ptr<t_bicourbe> p_corne)
    : f_parent(p_parent), f_chute(std::move(p_chute)), f_guindant(std::move(p_guindant)),
      f_bordure(std::move(p_bordure)), f_corne(std::move(p_corne)) {
    // The extended and joined curves keep raw pointers to the edges, and their constructors read
    // the end points at once, so all four edges must be non-null. f_guindant_prolonge has to exist
    // before the joined curve that borrows it. The edges are declared before these curves in the
    // class, so they are destroyed after them.
    f_chute_prolonge = std::make_unique<t_courbeProlongee>(nullptr, f_chute.get());
    f_guindant_prolonge = std::make_unique<t_courbeProlongee>(nullptr, f_guindant.get());
    f_guindant_corne_jointe = std::make_unique<t_courbe_jointe>(nullptr, f_guindant.get(), f_corne.get());
    f_guindant_prolonge_corne_jointe =
        std::make_unique<t_courbe_jointe>(nullptr, f_guindant_prolonge.get(), f_corne.get());
    f_bordure_chute_jointe = std::make_unique<t_courbe_jointe>(nullptr, f_bordure.get(), f_chute.get());
}

t_Contour::~t_Contour() = default;

void t_Contour::Setprolongation_bas_guindant(std::unique_ptr<t_bicourbe> p_value) {
    // A null value simply removes the extension; re_calculer tests for that before touching it.
    f_prolongation_bas_guindant = std::move(p_value);
    f_prolongation_bas_guindant_Ok = false;
}

void t_Contour::Setprolongation_bas_chute(std::unique_ptr<t_bicourbe> p_value) {
    f_prolongation_bas_chute = std::move(p_value);
    f_prolongation_bas_chute_Ok = false;
}

// ---- edge points -----------------------------------------------------------------------------

t_vect3 t_Contour::Pt_Guindant_a(float p_hauteur) const {
    const double h = p_hauteur;
    if (h >= kEdgeHeightMin && h <= kLuffHeightMax)
        return with_depth(f_guindant->Getrond(), f_guindant->Getdevers(), p_hauteur);
    const double lc = f_guindant->Getrond().GetLc();
    if (h > kLuffHeightMax) {
        const t_vect3 p1 = Pt_Guindant_a(1.0f);
        // The tangent is taken from the last hundredth of the edge, and the height is counted from
        // the end, hence h - 1. The inner calls use heights between 0 and 1, which the laws answer
        // directly, so the recursion stops after one level.
        return tangent_extension(p1, point3d_sub(p1, Pt_Guindant_a(0.99f)), Pt_Guindant_a(0.0f), h - 1.0, lc);
    }
    const t_vect3 p0 = Pt_Guindant_a(0.0f);
    return tangent_extension(p0, point3d_sub(p0, Pt_Guindant_a(0.01f)), Pt_Guindant_a(1.0f), h, lc);
}

t_vect3 t_Contour::Pt_Chute_a(float p_hauteur) const {
    // A symmetric sail takes every leech height from here, including those beyond the ends,
    // because Pt_Guindant_a does its own extending. The leech's laws and the flat layout play no
    // part then.
    if (f_parent != nullptr && f_parent->GetSymetrique() && f_parent->GetSymRefValid()) {
        const t_vect3 ref = f_parent->GetSymRef();
        const t_vect3 X = f_parent->GetSymX();
        const t_vect3 Y = f_parent->GetSymY();
        const t_vect3 Z = f_parent->GetSymZ();
        const t_vect3 d = point3d_sub(Pt_Guindant_a(p_hauteur), ref);
        // Rebuilds the luff point in the symmetry frame with its X component negated: components
        // (2, 3, 4) become (-2, 3, 4). This is a true mirror only if the three axes are unit
        // length and square to each other.
        t_vect3 p = vect3_add_scaled(ref, X, -vect3_dot(X, d));
        p = vect3_add_scaled(p, Y, vect3_dot(Y, d));
        return vect3_add_scaled(p, Z, vect3_dot(Z, d));
    }
    const double h = p_hauteur;
    if (h >= kEdgeHeightMin && h <= kLeechHeightMax)
        return LeechFromFlatLayout(p_hauteur);
    const t_triangu_DansLePlan& flat = Gettriangu_DansLePlan();
    // The extension is scaled by the flat chord from clew to head-aft corner, whereas the luff
    // uses the chord length of its round law.
    const double F = vect2_distance(flat.ecoute_DansLePlan, flat.corne_DansLePlan);
    if (h > kLeechHeightMax) {
        const t_vect3 p1 = Pt_Chute_a(1.0f);
        return tangent_extension(p1, point3d_sub(p1, Pt_Chute_a(0.99f)), Pt_Chute_a(0.0f), h - 1.0, F);
    }
    const t_vect3 p0 = Pt_Chute_a(0.0f);
    return tangent_extension(p0, point3d_sub(p0, Pt_Chute_a(0.01f)), Pt_Chute_a(1.0f), h, F);
}

t_vect3 t_Contour::LeechFromFlatLayout(float p_hauteur) const {
    // The flat layout fixes how far the leech lies from the luff, and the laws in space only fix
    // the direction. Both flat chords are marked at the same height, a line across each chord is
    // cut with its flat edge, and the distance between the two cuts is then laid off in space from
    // the luff point.
    CalculerDansLePlan();
    const t_triangu_DansLePlan& flat = f_triangu_DansLePlan;
    const t_vect2 A = flat.amure_DansLePlan;
    const t_vect2 E = flat.ecoute_DansLePlan;
    const t_vect2 c = vect2_sub(E, flat.corne_DansLePlan);
    const t_vect2 l = vect2_sub(A, flat.drisse_DansLePlan);
    const t_vect2 Qc = vect2_add_scaled(E, c, p_hauteur);
    const t_vect2 Ql = vect2_add_scaled(A, l, p_hauteur);
    const bool lowerHalf = p_hauteur < 0.5f;

    t_res_idpoly res;
    f_chute_crossings.Intersect(Qc, AcrossFlatLeech(flat), res);
    // Near a corner the line may miss the sampled edge; the end of the nearer half then stands in.
    // Pc must be taken out now, since res is reused for the luff.
    t_vect2 Pc{};
    if (res.nombre >= 1)
        Pc = res.point[0];
    else
        Pc = lowerHalf ? f_chute_DansLePlan.Items(0)
                       : f_chute_DansLePlan.Items(f_chute_DansLePlan.GetCount() - 1);

    // The flat luff runs from the head-forward corner down to the tack: its tack end serves the
    // lower half, as the clew end of the leech does.
    f_guindant_crossings.Intersect(Ql, AcrossFlatLuff(flat), res);
    t_vect2 Pl{};
    if (res.nombre >= 1)
        Pl = res.point[0];
    else
        Pl = lowerHalf ? f_guindant_DansLePlan.Items(f_guindant_DansLePlan.GetCount() - 1)
                       : f_guindant_DansLePlan.Items(0);

    const float w = vect2_distance(Pl, Pc);
    // The cut lies square to the chord from the marked point, so projecting it back returns
    // p_hauteur up to rounding. After a missed crossing it returns the parameter of the end used
    // instead, 0 or 1, and the points in space follow that end.
    const t_vect3 G = Pt_Guindant_a(static_cast<float>(chord_parameter(Pl, A, l)));
    const auto v = static_cast<float>(chord_parameter(Pc, E, c));
    // The luff's tilt law acts on the leech as well.
    t_vect3 L = with_depth(f_chute->Getrond(), f_chute->Getdevers(), v);
    L = vect3_add_scaled(L, f_guindant->Getdevers().Getvectdir(), f_guindant->Getdevers().Creux_a(v));
    t_vect3 dir = point3d_sub(L, G);
    vect3_normalize(dir);
    // L serves only as a target: the point lies w away from G towards it, so its distance to the
    // luff equals the flat width even where the laws put L nearer or farther.
    return vect3_add_scaled(G, dir, w);
}

// A quarter turn of the chord: (-1, 4) gives (-4, -1). The crossings index is built with this same
// direction, so both uses must keep going through this function.
t_vect2 t_Contour::AcrossFlatLeech(const t_triangu_DansLePlan& p_flat) {
    const t_vect2 c = vect2_sub(p_flat.ecoute_DansLePlan, p_flat.corne_DansLePlan);
    return {-c[1], c[0]};
}

// Turned the opposite way from the leech, so (-3, 4) gives (4, 3); it too must match the direction
// its index was built with.
t_vect2 t_Contour::AcrossFlatLuff(const t_triangu_DansLePlan& p_flat) {
    const t_vect2 l = vect2_sub(p_flat.amure_DansLePlan, p_flat.drisse_DansLePlan);
    return {l[1], -l[0]};
}

t_vect3 t_Contour::PointBordureOuCorne(const t_bicourbe& p_edge, bool p_bordure, float p_t) const {
    const t_courbe& rond = p_edge.Getrond();
    const t_courbe& devers = p_edge.Getdevers();
    t_vect3 point{};
    if (!devers.GetCourbeParametree()) {
        point = with_depth(rond, devers, p_t);
    } else {
        // With a parametric tilt law, p_t runs along that law and not along the round law. Its
        // point T is split into a fraction s of the tilt chord and an offset O from that chord;
        // the round law is read at s and moved by O. With P1 at the origin, K = (1, 0, 0), lc = 4
        // and T = (3, 0.5, 0), s is 0.75 and O is (0, 0.5, 0).
        const t_vect3 K = devers.GetVectCordeAdim();
        const float lc = devers.GetLc();
        const t_vect3 P1 = devers.GetPoint1();
        const bool basDessous = p_bordure && f_parent != nullptr && f_parent->GetProfileBasEnDessousBordure();
        // When the foot is to be projected, T stays on the tilt chord itself, so s comes back as
        // p_t and O vanishes; the mould then decides the depth.
        const t_vect3 T = basDessous ? vect3_add_scaled(P1, K, p_t * lc) : devers.Point_a(p_t);
        // A tilt law without chord gives the start of the round law.
        const float s = lc != 0.0f ? vect3_dot(point3d_sub(T, P1), K) / lc : 0.0f;
        const t_vect3 O = point3d_sub(T, vect3_add_scaled(P1, K, lc * s));
        point = vect3_add(p_bordure ? rond.Point_a_pos(s) : rond.Point_a(s), O);
    }
    if (f_parent == nullptr)
        return point;
    // Foot and head each have their own switch. The mould is only asked for when the switch is on,
    // and without a sail or a mould the point from the laws stands.
    const bool projeter =
        p_bordure ? f_parent->GetProfileBasEnDessousBordure() : f_parent->GetProfileHautAuDessusCorne();
    ISailContext* sail = f_parent->Getparent();
    t_surface_tarv* moule = projeter && sail != nullptr ? sail->GetsurfaceMoule() : nullptr;
    if (moule == nullptr)
        return point;
    // The projection runs along the tilt law's direction, whose length must not weigh in, hence
    // the unit vector.
    t_vect3 dir = devers.Getvectdir();
    vect3_normalize(dir);
    const float quart = p_edge.GetLc() / 4.0f;
    bool out = false;
    bool surMoule = false;
    ptr_triangleSurface triangle = nullptr;
    const t_vect3 projete =
        moule->Point_SurfaceLePlusProche(point, dir, out, triangle, surMoule, quart * quart, true, false);
    // A surface that answers nothing (no patches) leaves the point where the laws put it.
    return out ? point : projete;
}

t_vect3 t_Contour::Pt_Bordure_a(float p_t) const {
    return PointBordureOuCorne(*f_bordure, true, p_t);
}

t_vect3 t_Contour::Pt_Corne_a(float p_t) const {
    return PointBordureOuCorne(*f_corne, false, p_t);
}

t_vect3 t_Contour::Pt_Guindant_Corne_a(float p_t) const {
    // Below the start the luff is read directly, because the joined curve would stretch the height
    // by 1 / r: with r = 0.8, a height of -0.1 would be read at -0.125.
    if (p_t >= kEdgeHeightMin)
        return f_guindant_corne_jointe->Point_a(p_t);
    return Pt_Guindant_a(p_t);
}

t_vect3 t_Contour::Pt_Bordure_Chute_a(float p_hauteur) const {
    // Below the start this leaves the foot and goes to the leech's own extension under the clew,
    // so the walk is not continuous there.
    if (p_hauteur >= kEdgeHeightMin)
        return f_bordure_chute_jointe->Point_a(p_hauteur);
    return Pt_Chute_a(p_hauteur);
}

void t_Contour::re_calculer(int32_t /*p_message*/, void* /*p_data*/) {
    // Resetting the polygons and displays frees them, so references handed out by their getters
    // end here. Both arguments are ignored: each call drops everything.
    f_Polygone_chute.reset();
    f_Polygone_chute_Ok = false;
    f_Polygone_guindant.reset();
    f_Polygone_guindant_Ok = false;
    f_Polygone_bordure.reset();
    f_Polygone_bordure_Ok = false;
    f_Polygone_corne.reset();
    f_Polygone_corne_Ok = false;
    f_Polygone_bordureHD.reset();
    f_Polygone_bordureHD_Ok = false;
    // The extended and joined curves are invalidated along with the edges, as they only borrow
    // them and are not told when an edge changes. The list's type is spelled out because the
    // pointers are of different classes.
    for (t_courbe* c : std::initializer_list<t_courbe*>{
             f_chute.get(), f_guindant.get(), f_bordure.get(), f_corne.get(), f_chute_prolonge.get(),
             f_guindant_prolonge.get(), f_guindant_corne_jointe.get(), f_guindant_prolonge_corne_jointe.get(),
             f_bordure_chute_jointe.get()})
        c->invalider_courbe();
    if (f_prolongation_bas_guindant) {
        f_prolongation_bas_guindant->invalider_courbe();
        f_prolongation_bas_guindant_Ok = false;
    }
    if (f_prolongation_bas_chute) {
        f_prolongation_bas_chute->invalider_courbe();
        f_prolongation_bas_chute_Ok = false;
    }
    // Only the flag falls; the flat polygons keep their old points until CalculerDansLePlan
    // empties and refills them.
    f_contour_DansLePlan_ok = false;
    f_maillage_contour.reset();
    f_maillage_contour_ok = false;
    f_maillage_contour_DansLePlan.reset();
    f_maillage_contour_DansLePlan_ok = false;
}

// ---- cached polygons -------------------------------------------------------------------------

const t_polygone_3d& t_Contour::EdgePolygon(std::unique_ptr<t_polygone_3d>& pv_poly, bool& pv_ok,
                                            const t_bicourbe& p_edge,
                                            t_vect3 (t_Contour::*p_point)(float) const,
                                            int32_t p_factor) const {
    // One routine serves all edges, the point function arriving as a member pointer. The polygon
    // is finished in a local before it is stored, so an exception from a point leaves the cache
    // marked as not built.
    if (!pv_ok || !pv_poly) {
        auto poly = std::make_unique<t_polygone_3d>();
        // A precision of 50 gives 51 points with factor 1 and 501 with factor 10. It must be above
        // zero, since even k = 0 is divided by n.
        const int32_t n = p_edge.Getrond().GetprecisionCourbe() * p_factor;
        for (int32_t k = 0; k <= n; ++k)
            poly->ajouter((this->*p_point)(static_cast<float>(k) / static_cast<float>(n)));
        pv_poly = std::move(poly);
        pv_ok = true;
    }
    return *pv_poly;
}

const t_polygone_3d& t_Contour::GetPolygone_chute() const {
    return EdgePolygon(f_Polygone_chute, f_Polygone_chute_Ok, *f_chute, &t_Contour::Pt_Chute_a, 1);
}
const t_polygone_3d& t_Contour::GetPolygone_guindant() const {
    return EdgePolygon(f_Polygone_guindant, f_Polygone_guindant_Ok, *f_guindant, &t_Contour::Pt_Guindant_a,
                       1);
}
const t_polygone_3d& t_Contour::GetPolygone_bordure() const {
    return EdgePolygon(f_Polygone_bordure, f_Polygone_bordure_Ok, *f_bordure, &t_Contour::Pt_Bordure_a, 1);
}
const t_polygone_3d& t_Contour::GetPolygone_corne() const {
    return EdgePolygon(f_Polygone_corne, f_Polygone_corne_Ok, *f_corne, &t_Contour::Pt_Corne_a, 1);
}
const t_polygone_3d& t_Contour::GetPolygone_bordureHD() const {
    return EdgePolygon(f_Polygone_bordureHD, f_Polygone_bordureHD_Ok, *f_bordure, &t_Contour::Pt_Bordure_a,
                       10);
}

// ---- flat layout -----------------------------------------------------------------------------

void t_Contour::CalculerDansLePlan() const {
    if (f_contour_DansLePlan_ok)
        return;
    // The flat layout is made from the skeleton's corners.
    if (f_parent == nullptr)
        throw std::logic_error("t_Contour: an outline without its skeleton has no corners");
    const t_triangle& t = f_parent->Gettriangle();
    const double b = vect3_distance(t.ecoute, t.drisse);
    double hA = 0.0;
    double sA = 0.0;
    double hC = 0.0;
    double sC = 0.0;
    // The diagonal from clew to D is laid on the y axis with the clew at the origin, and tack and
    // head-aft corner are placed from their distances to its ends. Both triangles thus keep their
    // true side lengths, even if the four corners do not lie in one plane.
    heron_place(t.ecoute, t.drisse, t.amure, hA, sA);
    heron_place(t.ecoute, t.drisse, t.corne, hC, sC);

    const t_vect2 E{0.0f, 0.0f};
    const t_vect2 D{0.0f, static_cast<float>(b)};
    const t_vect2 A{static_cast<float>(hA), static_cast<float>(sA)};
    f_orientationInversee = vect2_dot(vect2_sub(A, E), {-1.0f, 0.0f}) < 0.0f;
    // heron_place returns heights without a side, so the side is chosen here: with the flag clear,
    // C gets a negative x.
    const float ex = f_orientationInversee ? 1.0f : -1.0f;
    const t_vect2 C{static_cast<float>(hC) * ex, static_cast<float>(sC)};
    // The values follow the field order of the struct: tack, head-forward, clew, head-aft.
    f_triangu_DansLePlan = {A, D, E, C};

    f_chute_DansLePlan.vider();
    f_corne_DansLePlan.vider();
    f_guindant_DansLePlan.vider();
    f_bordure_DansLePlan.vider();
    f_contour_DansLePlan.vider();
    // p_ccw: the normal (-y, x) of Q - P, else (y, -x); the orientation flag turns each round.
    auto sample = [&](t_polygone_2d& pv_edge, const t_courbe& p_rond, t_vect2 P, t_vect2 Q, bool p_ccw,
                      bool p_backward) {
        // Runs from P to Q, so s = 0 is P and s = 1 is Q. N is not normalised and keeps the
        // chord's length, so the depth acts as a fraction of it: 0.1 on a chord of 5 moves the
        // point by 0.5.
        const t_vect2 QP = vect2_sub(P, Q);
        const bool ccw = p_ccw != f_orientationInversee;
        const t_vect2 N = ccw ? t_vect2{-QP[1], QP[0]} : t_vect2{QP[1], -QP[0]};
        // The loop stops one step short of the far corner, which goes to the edge alone. The next
        // edge supplies that corner to the outline, so it is not entered twice. Backwards, k runs
        // from 500 down to 1 and P closes the edge.
        for (int32_t i = 0; i < kFlatSamples; ++i) {
            const int32_t k = p_backward ? kFlatSamples - i : i;
            const float s = static_cast<float>(k) / static_cast<float>(kFlatSamples);
            const t_vect2 pt = vect2_add_scaled(vect2_add_scaled(P, QP, s), N, p_rond.Creux_a(s));
            pv_edge.Ajouter(pt);
            f_contour_DansLePlan.Ajouter(pt);
        }
        pv_edge.Ajouter(p_backward ? P : Q);
    };
    // The order of the calls chains the outline: clew, head-aft, head-forward, tack, clew. Head
    // and luff are walked backwards because their laws must still be read in their natural
    // direction. With the flag clear, tack to the right and head-aft corner to the left of the
    // diagonal, the chosen turns point the normals outwards, so a positive depth bulges the edge.
    sample(f_chute_DansLePlan, f_chute->Getrond(), E, C, true, false);
    sample(f_corne_DansLePlan, f_corne->Getrond(), D, C, false, true);
    sample(f_guindant_DansLePlan, f_guindant->Getrond(), A, D, false, true);
    sample(f_bordure_DansLePlan, f_bordure->Getrond(), A, E, true, false);
    f_contour_DansLePlan.Ajouter(f_contour_DansLePlan.Items(0));
    // The indexes need the finished polygons and corners, and the flag comes last, so an
    // interrupted build starts again from empty polygons.
    f_chute_crossings = LineCrossingsIndex(f_chute_DansLePlan, AcrossFlatLeech(f_triangu_DansLePlan));
    f_guindant_crossings = LineCrossingsIndex(f_guindant_DansLePlan, AcrossFlatLuff(f_triangu_DansLePlan));
    f_contour_DansLePlan_ok = true;
}

// The reference stays on the same member through later rebuilds, but after re_calculer it shows
// the old points until a flat reader runs again.
const t_polygone_2d& t_Contour::Getchute_DansLePlan() const {
    CalculerDansLePlan();
    return f_chute_DansLePlan;
}
const t_polygone_2d& t_Contour::Getcorne_DansLePlan() const {
    CalculerDansLePlan();
    return f_corne_DansLePlan;
}
const t_polygone_2d& t_Contour::Getguindant_DansLePlan() const {
    CalculerDansLePlan();
    return f_guindant_DansLePlan;
}
const t_polygone_2d& t_Contour::Getbordure_DansLePlan() const {
    CalculerDansLePlan();
    return f_bordure_DansLePlan;
}
const t_polygone_2d& t_Contour::Getcontour_DansLePlan() const {
    CalculerDansLePlan();
    return f_contour_DansLePlan;
}
const t_triangu_DansLePlan& t_Contour::Gettriangu_DansLePlan() const {
    CalculerDansLePlan();
    return f_triangu_DansLePlan;
}
bool t_Contour::GetOrientationInversee() const {
    CalculerDansLePlan();
    return f_orientationInversee;
}

// ---- displays --------------------------------------------------------------------------------

t_elt3d_complexe& t_Contour::GetMaillage_contour() const {
    if (!f_maillage_contour_ok || !f_maillage_contour) {
        auto cplx = std::make_unique<t_elt3d_complexe>();
        cplx->Setidentificateur("MaillageContour");
        cplx->SetCouleurAmbiante({0.0f, 0.0f, 0.0f, 0.7f});
        cplx->SetCouleurDiffuse({0.0f, 0.0f, 0.0f, 0.7f});
        cplx->SetCouleurSpeculaire({0.0f, 0.0f, 0.0f, 0.7f});
        cplx->SetCouleurEmission({0.0f, 0.0f, 0.0f, 0.0f});
        cplx->ajouter_element(contour_polyline(GetPolygone_chute(), false, "M_Chute"));
        // Head and luff are reversed so that the four polylines follow one another around the
        // outline, each starting at the corner where the previous one ended. The foot uses its
        // finer polygon.
        cplx->ajouter_element(contour_polyline(GetPolygone_corne(), true, "M_Corne"));
        cplx->ajouter_element(contour_polyline(GetPolygone_guindant(), true, "M_Guindant"));
        cplx->ajouter_element(contour_polyline(GetPolygone_bordureHD(), false, "M_Bordure"));
        f_maillage_contour = std::move(cplx);
        f_maillage_contour_ok = true;
    }
    return *f_maillage_contour;
}

t_elt3d_complexe& t_Contour::GetMaillage_contour_DansLePlan() const {
    if (!f_maillage_contour_DansLePlan_ok || !f_maillage_contour_DansLePlan) {
        auto cplx = std::make_unique<t_elt3d_complexe>();
        cplx->Setidentificateur("MaillageContourAPlat");
        cplx->SetCouleurAmbiante({0.0f, 0.0f, 0.0f, 0.7f});
        cplx->SetCouleurDiffuse({0.0f, 0.0f, 0.0f, 0.7f});
        cplx->SetCouleurSpeculaire({0.0f, 0.0f, 0.0f, 0.7f});
        cplx->Setcouleur(t_coulRGB{0, 0, 255});
        t_liste_vect3 points;
        // The flat outline is already in walking order and closed by its repeated first point, so
        // one unreversed polyline at z = 0 draws it whole.
        for (const t_vect2& p : Getcontour_DansLePlan())
            points.ajouter({p[0], p[1], 0.0f});
        cplx->ajouter_element(contour_polyline(points, false, nullptr));
        f_maillage_contour_DansLePlan = std::move(cplx);
        f_maillage_contour_DansLePlan_ok = true;
    }
    return *f_maillage_contour_DansLePlan;
}

} // namespace tv
