/*
 * Derives a sail zone's mean normal, corner centre, reference plane and 2D projections from its 3D
 * outline and corners, and measures along the outline with them. Every read pulls on the stage
 * before it: the projections need the plane, and the plane needs the barycentre and the normal,
 * each kept behind its own validity flag. The write accessors replace an owned polygon or index
 * list and then drop all those stages together through invaliderContourZone(). Because the stages
 * fall together, code that has just called BuildPlanRef() may read the cached barycentre and axes
 * directly. The corner functions at the end work with outline point indices, so the index lists
 * and the outline must describe the same points.
 */
#include "surface/contour_zone.h"

#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/contracts.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace tv {

namespace {

constexpr t_vect3 kAxisX{1.0f, 0.0f, 0.0f};
constexpr t_vect3 kAxisY{0.0f, 1.0f, 0.0f};
constexpr t_vect3 kAxisZ{0.0f, 0.0f, 1.0f};

// Corner edges shorter than the longest one divided by this do not count as edges.
constexpr float kShortCornerEdgeRatio = 50.0f * 50.0f;
// Corners lying within this fraction of their span from one line are aligned.
constexpr float kCornersAlignedRelative = 0.05f;
// The smallest turn, in the reference plane, of a corner that gets extension rays.
constexpr float kSharpCornerAngle = 0.2f * std::numbers::pi_v<float>;

// Tests each component against the tolerance, not the length. ComputeNormale uses it to notice
// that the corners gave no usable normal and that the outline has to be tried.
bool null_normal(t_vect3 N) {
    return std::fabs(N[0]) < kNullNormalComponent && std::fabs(N[1]) < kNullNormalComponent &&
           std::fabs(N[2]) < kNullNormalComponent;
}

// The unit vector from p_origine to the projection of p_origine + p_direction on the plane;
// false when the direction lies along the normal.
bool in_plane_direction(t_vect3 p_origine, t_vect3 p_normale, t_vect3 p_direction, t_vect3& pv_U) {
    // Projecting the tip of the direction rather than the direction itself lets the point
    // projection do the work. vect3_sub(a, b) runs from a to b throughout this code, so the
    // difference below points from the origin to the projected tip.
    const t_vect3 tip = vect3_project_on_plane(p_origine, p_normale, vect3_add(p_origine, p_direction));
    pv_U = vect3_sub(p_origine, tip);
    // pv_U is written even when the result is false, so a caller must not use it then without
    // another successful attempt.
    return vect3_normalize(pv_U) > 0.0f;
}

// The mould surface of the skeleton's sail; nil while the sail has none.
t_surface_tarv* sail_mould(const t_skeleton& p_skeleton) {
    const ISailContext* sail = p_skeleton.Getparent();
    return sail != nullptr ? sail->GetsurfaceMoule() : nullptr;
}

} // namespace

void ComputePlanRefAxes(const t_skeleton* p_skeleton, t_vect3 p_origine, t_vect3 p_normale, t_vect3& pv_U,
                        t_vect3& pv_V) {
    t_vect3 D = kAxisX;
    if (p_skeleton != nullptr) {
        const t_triangle& sail = p_skeleton->Gettriangle();
        // Tack and clew that nearly coincide give no dependable direction, so the x axis set above
        // stays in D and is not turned by the sail orientation.
        if (vect3_distance(sail.ecoute, sail.amure) >= kSailCornersMinDistance) {
            D = vect3_sub(sail.ecoute, sail.amure);
            vect3_normalize(D);
            D = vect3_rotate_axis({0.0f, 0.0f, 0.0f}, p_normale, D, -p_skeleton->GetdefaultSailOrientation());
        }
    }
    // The attempts run in order and stop at the first success, each overwriting pv_U. The result
    // of the last one needs no test: it is reached only when the normal lies along x, and then y
    // is in the plane. With normal (0, 0, 1) and D also (0, 0, 1), the first attempt fails and the
    // second gives U = (1, 0, 0).
    if (!in_plane_direction(p_origine, p_normale, D, pv_U) &&
        !in_plane_direction(p_origine, p_normale, kAxisX, pv_U))
        in_plane_direction(p_origine, p_normale, kAxisY, pv_U);
    // The normal and U are perpendicular unit vectors, so V has unit length without normalising.
    // Normal (0, 0, 1) and U (1, 0, 0) give V (0, 1, 0). Swapping the operands would mirror all
    // the plane coordinates.
    pv_V = vect3_cross(p_normale, pv_U);
}

// ---------------------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------------------

t_contour_zone::t_contour_zone(std::unique_ptr<t_polygone_3d> p_coins,
                               std::unique_ptr<t_polygone_3d> p_polygone,
                               std::unique_ptr<t_liste_indice> p_indices_coins,
                               std::unique_ptr<t_polygone_3d> p_coinsAvecRecou,
                               std::unique_ptr<t_liste_indice> p_indices_coinsAvecRecou,
                               t_skeleton* p_skeletonParent)
    : f_coins(std::move(p_coins)), f_polygone(std::move(p_polygone)),
      f_indices_coins(std::move(p_indices_coins)),
      f_indices_coinsAvecRecou(std::move(p_indices_coinsAvecRecou)),
      f_coinsAvecRecou(std::move(p_coinsAvecRecou)), f_skeletonParent(p_skeletonParent) {
    // The tests and copies read the members, because the parameters of the same role have been
    // moved from and are null by now. Deep copies are needed: the overlap versions are edited and
    // freed separately from the plain ones.
    if (!f_coinsAvecRecou && f_coins)
        f_coinsAvecRecou = t_polygone_3d::copie(*f_coins);
    if (!f_indices_coinsAvecRecou && f_indices_coins)
        f_indices_coinsAvecRecou = std::make_unique<t_liste_indice>(*f_indices_coins);
}

t_contour_zone::~t_contour_zone() = default;

std::unique_ptr<t_contour_zone> t_contour_zone::copie(const t_contour_zone& p_source) {
    auto copy_poly = [](const t_polygone_3d* p) { return p ? t_polygone_3d::copie(*p) : nullptr; };
    auto copy_indices = [](const t_liste_indice* p) {
        return p ? std::make_unique<t_liste_indice>(*p) : nullptr;
    };
    // The plain corners and indices are passed a second time in the overlap positions, with fresh
    // copies, since each argument becomes the property of the new contour.
    auto contour = std::make_unique<t_contour_zone>(
        copy_poly(p_source.f_coins.get()), copy_poly(p_source.f_polygone.get()),
        copy_indices(p_source.f_indices_coins.get()), copy_poly(p_source.f_coins.get()),
        copy_indices(p_source.f_indices_coins.get()), p_source.f_skeletonParent);
    contour->f_mode_projection = p_source.f_mode_projection;
    contour->f_recou_zone = p_source.f_recou_zone;
    // The normal and barycentre can be carried over with their flags because they depend on data
    // the copy shares or duplicates. If the source has not computed them, the flags come over as
    // false and the copy computes its own. The plane flag starts false, so the axes are rebuilt
    // from these values.
    contour->f_normale_moyenne = p_source.f_normale_moyenne;
    contour->f_normale_moyenne_ok = p_source.f_normale_moyenne_ok;
    contour->f_barycentre_coins = p_source.f_barycentre_coins;
    contour->f_barycentre_coins_ok = p_source.f_barycentre_coins_ok;
    contour->f_MethodForNormaleMoyenne = p_source.f_MethodForNormaleMoyenne;
    contour->f_is_contour_FlatZone = p_source.f_is_contour_FlatZone;
    return contour;
}

// All stages are dropped at once, as a change of corners or normal moves the plane and with it
// every projected point. The projected polygons are freed here, so references obtained from the
// Get..._projete() functions dangle afterwards. The normal, barycentre and axes keep their old
// values, and only the flags tell that they are stale.
void t_contour_zone::invaliderContourZone() {
    f_coins_projete.reset();
    f_polygone_projete.reset();
    f_coinsAvecRecou_projete.reset();
    f_coins_projete_ok = false;
    f_polygone_projete_ok = false;
    f_coinsAvecRecou_projete_ok = false;
    f_barycentre_coins_ok = false;
    f_normale_moyenne_ok = false;
    f_PlanRef_ok = false;
}

// ---------------------------------------------------------------------------------------------
// Write accessors
// ---------------------------------------------------------------------------------------------

namespace {

// Stores p_value in pv_field, freeing what the field held. Handing back the object the field
// holds would make a second owner of it.
template <class T> void take_owned(std::unique_ptr<T>& pv_field, std::unique_ptr<T> p_value) {
    // Checked before the move: if both pointers held the same object, the assignment would free it
    // and leave the field pointing at freed memory. Null is accepted and empties the field.
    TV_EXPECTS(p_value == nullptr || p_value != pv_field);
    pv_field = std::move(p_value);
}

} // namespace

// The corners with overlap are left as they are. A caller that also needs those to follow the new
// corners sets them through SetcoinsAvecRecou().
void t_contour_zone::Setcoins(std::unique_ptr<t_polygone_3d> p_coins) {
    take_owned(f_coins, std::move(p_coins));
    invaliderContourZone();
}

void t_contour_zone::Setpolygone(std::unique_ptr<t_polygone_3d> p_polygone) {
    take_owned(f_polygone, std::move(p_polygone));
    invaliderContourZone();
}

void t_contour_zone::Setindices_coins(std::unique_ptr<t_liste_indice> p_indices) {
    take_owned(f_indices_coins, std::move(p_indices));
    // Overwrites any separate overlap indices, so a caller that sets both lists must call
    // Setindices_coinsAvecRecou() after this function, not before.
    f_indices_coinsAvecRecou = f_indices_coins ? std::make_unique<t_liste_indice>(*f_indices_coins) : nullptr;
    invaliderContourZone();
}

void t_contour_zone::SetcoinsAvecRecou(std::unique_ptr<t_polygone_3d> p_coinsAvecRecou) {
    take_owned(f_coinsAvecRecou, std::move(p_coinsAvecRecou));
    invaliderContourZone();
}

void t_contour_zone::Setindices_coinsAvecRecou(std::unique_ptr<t_liste_indice> p_indices) {
    take_owned(f_indices_coinsAvecRecou, std::move(p_indices));
    invaliderContourZone();
}

void t_contour_zone::FreeAndNilPolyAndIndices() {
    f_coins.reset();
    f_polygone.reset();
    f_indices_coins.reset();
    // This call also invalidates the caches, which is why nothing else has to be done here.
    FreeAndNilCoinAndIndiceAvecRecou();
}

void t_contour_zone::FreeAndNilCoinAndIndiceAvecRecou() {
    f_coinsAvecRecou.reset();
    f_indices_coinsAvecRecou.reset();
    invaliderContourZone();
}

void t_contour_zone::Setis_contour_FlatZone(bool p_value) {
    // Setting the same value keeps the caches, and with them the references to projected polygons
    // that callers may still hold.
    if (p_value == f_is_contour_FlatZone)
        return;
    f_is_contour_FlatZone = p_value;
    invaliderContourZone();
}

void t_contour_zone::SetMethodForNormaleMoyenne(int32_t p_value) {
    f_MethodForNormaleMoyenne = p_value;
    invaliderContourZone();
}

// ---------------------------------------------------------------------------------------------
// Normal, barycentre and plane
// ---------------------------------------------------------------------------------------------

t_vect3 t_contour_zone::GetNormale_Moyenne() {
    if (!f_normale_moyenne_ok) {
        f_normale_moyenne = ComputeNormale();
        f_normale_moyenne_ok = true;
    }
    return f_normale_moyenne;
}

// Computes without caching; GetNormale_Moyenne() stores the result. The steps are: choose the
// method, decide whether the corners or the outline represent the plane, compute the normal, and
// turn it to the sail's side. A flat zone leaves before all of this, so its normal is not turned
// by the sail.
t_vect3 t_contour_zone::ComputeNormale() {
    if (f_is_contour_FlatZone)
        return kAxisZ;
    // The sail decides the method; a contour without sail uses method 1.
    int32_t method = 1;
    // The skeleton's method is also written to the field, replacing what was stored there, so that
    // GetMethodForNormaleMoyenne() reports the method used for the last computed normal.
    if (f_skeletonParent != nullptr)
        method = f_MethodForNormaleMoyenne = f_skeletonParent->GetMethodForNormaleMoyenneZone();
    // Stands in for a missing outline so that the reference below can bind to a real object and
    // the code after it needs no null test.
    const t_polygone_3d empty;
    const t_polygone_3d& outline = f_polygone ? *f_polygone : empty;

    // The corners describe the zone's plane when they span it with edges of some length;
    // otherwise the outline does.
    bool useCorners = false;
    const int32_t nbCoins = f_coins ? f_coins->GetCount() : 0;
    // The corner list is closed, so four entries are the three distinct corners of a triangle, the
    // least that can span a plane.
    if (nbCoins >= 4) {
        float longest = 0.0f;
        for (int32_t i = 0; i + 1 < nbCoins; ++i)
            longest = std::max(longest, vect3_distance(f_coins->Items(i), f_coins->Items(i + 1)));
        int32_t kept = 0;
        // Very short edges are left out of the count because they add no real direction. With a
        // longest edge of 5, an edge counts from 5 / 2500 = 0.002 upwards. A quadrilateral with
        // two edges below that keeps only two and falls back to the outline.
        for (int32_t i = 0; i + 1 < nbCoins; ++i)
            if (!(vect3_distance(f_coins->Items(i), f_coins->Items(i + 1)) < longest / kShortCornerEdgeRatio))
                ++kept;
        // Alignment is tested only for lists of four or five entries, that is three or four
        // distinct corners when closed. Longer lists rely on the edge count alone.
        const bool aligned = nbCoins < 6 && f_coins->PointsAlignes(kCornersAlignedRelative,
                                                                   f_coins->IsFerme(kClosedEndsDistance));
        useCorners = kept >= 3 && !aligned;
    }

    t_vect3 N{};
    // Method 2 without a mould leaves this null and goes on to the polygon branch, where it is
    // treated like method 1.
    t_surface_tarv* mould =
        method == 2 && f_skeletonParent != nullptr ? sail_mould(*f_skeletonParent) : nullptr;
    if (mould != nullptr) {
        // The mean of the sail's own normals under the outline.
        double sum[3] = {0.0, 0.0, 0.0};
        for (const t_vect3& P : outline.Elements()) {
            const t_vect3 n = mould->CalculNormaleLocaleApprox(P);
            for (size_t c = 0; c < 3; ++c)
                sum[c] += double(n[c]);
        }
        N = {float(sum[0]), float(sum[1]), float(sum[2])};
        vect3_normalize(N);
    } else {
        const bool newMethod = method == 1 || method == 2;
        N = (useCorners ? *f_coins : outline).GetNormaleMoyenne(newMethod, kAxisZ);
        // Corners can pass the tests above and still yield no normal, in which case the outline
        // gets a second chance. When the outline was used to begin with, trying again would change
        // nothing.
        if (null_normal(N) && useCorners)
            N = outline.GetNormaleMoyenne(newMethod, kAxisZ);
    }

    if (f_skeletonParent != nullptr) {
        const t_triangle& sail = f_skeletonParent->Gettriangle();
        // The sail triangle fixes which side is the front, since a polygon's normal depends on the
        // sense in which its points run. Neighbouring zones with opposite senses thus get normals
        // on the same side of the sail. A normal exactly perpendicular to this vector is kept as
        // it is.
        const t_vect3 side =
            vect3_cross(vect3_sub(sail.amure, sail.drisse), vect3_sub(sail.amure, sail.ecoute));
        if (vect3_dot(N, side) < 0.0f)
            N = vect3_scale(N, -1.0f);
        vect3_normalize(N);
    }
    return N;
}

t_vect3 t_contour_zone::GetBarycentre_coins() {
    if (!f_barycentre_coins_ok) {
        if (!f_coins || f_coins->GetCount() == 0)
            f_barycentre_coins = {0.0f, 0.0f, 0.0f};
        else if (f_coins->longueur_dev() > 0.0f)
            f_barycentre_coins = f_coins->GetBaryCentrePolyOuvert();
        else
            f_barycentre_coins = f_coins->GetBaryPoints();
        f_barycentre_coins_ok = true;
    }
    return f_barycentre_coins;
}

// Both inputs go through their getters, which compute them if needed. After this function
// f_barycentre_coins is therefore valid too, and the projection functions rely on that when they
// read the field directly.
void t_contour_zone::BuildPlanRef() {
    if (f_PlanRef_ok)
        return;
    const t_vect3 G = GetBarycentre_coins();
    f_PlanRef_Norm = GetNormale_Moyenne();
    ComputePlanRefAxes(f_skeletonParent, G, f_PlanRef_Norm, f_PlanRef_U, f_PlanRef_V);
    f_PlanRef_ok = true;
}

t_vect3 t_contour_zone::GetPlanRef_Normale() {
    BuildPlanRef();
    return f_PlanRef_Norm;
}

t_vect3 t_contour_zone::GetPlanRef_U() {
    BuildPlanRef();
    return f_PlanRef_U;
}

t_vect3 t_contour_zone::GetPlanRef_V() {
    BuildPlanRef();
    return f_PlanRef_V;
}

// ---------------------------------------------------------------------------------------------
// Projections
// ---------------------------------------------------------------------------------------------

t_vect2 t_contour_zone::Projeter_Point3d_Sur_PlanRef(t_vect3 p_point) {
    BuildPlanRef();
    // Both projection modes place points the same way.
    const t_vect3 G = f_barycentre_coins;
    const t_vect3 Q = vect3_project_on_plane(G, f_PlanRef_Norm, p_point);
    const t_vect3 d = vect3_sub(G, Q);
    return {vect3_dot(d, f_PlanRef_U), vect3_dot(d, f_PlanRef_V)};
}

std::unique_ptr<t_polygone_2d> t_contour_zone::Projeter_Poly3d_Sur_PlanRef(const t_polygone_3d& p_poly) {
    auto result = std::make_unique<t_polygone_2d>();
    {
        auto edit = result->Edit();
        edit->reserve(p_poly.Elements().size());
        for (const t_vect3& P : p_poly.Elements())
            edit->push_back(Projeter_Point3d_Sur_PlanRef(P));
    }
    return result;
}

// Inverse of Projeter_Point3d_Sur_PlanRef for points on the plane; for others the round trip gives
// the foot of the perpendicular. With the origin at (0, 0, 0), U along x and V along y, the point
// (3, 4, 5) projects to (3, 4) and comes back as (3, 4, 0).
t_vect3 t_contour_zone::Coord3D_PointProjete(t_vect2 p_point) {
    BuildPlanRef();
    t_vect3 P = vect3_add_scaled(f_barycentre_coins, f_PlanRef_U, p_point[0]);
    return vect3_add_scaled(P, f_PlanRef_V, p_point[1]);
}

void t_contour_zone::BuildProjections() {
    if (f_coins_projete_ok && f_polygone_projete_ok && f_coinsAvecRecou_projete_ok)
        return;
    auto project = [this](const t_polygone_3d* p) {
        // A missing polygon becomes an empty one, never null, because the getters dereference the
        // result without a test.
        return p ? Projeter_Poly3d_Sur_PlanRef(*p) : std::make_unique<t_polygone_2d>();
    };
    // Without corners all three projections are empty, even if there is an outline, since the
    // plane has no centre of its own to pass through.
    if (!f_coins || f_coins->GetCount() == 0) {
        f_coins_projete = std::make_unique<t_polygone_2d>();
        f_polygone_projete = std::make_unique<t_polygone_2d>();
        f_coinsAvecRecou_projete = std::make_unique<t_polygone_2d>();
    } else {
        f_coins_projete = project(f_coins.get());
        f_polygone_projete = project(f_polygone.get());
        f_coinsAvecRecou_projete = project(f_coinsAvecRecou.get());
    }
    f_coins_projete_ok = true;
    f_polygone_projete_ok = true;
    f_coinsAvecRecou_projete_ok = true;
}

const t_polygone_2d& t_contour_zone::Getpolygone_projete() {
    BuildProjections();
    return *f_polygone_projete;
}

const t_polygone_2d& t_contour_zone::Getcoins_projete() {
    BuildProjections();
    return *f_coins_projete;
}

const t_polygone_2d& t_contour_zone::GetcoinsAvecRecou_projete() {
    BuildProjections();
    return *f_coinsAvecRecou_projete;
}

// ---------------------------------------------------------------------------------------------
// Corners along the outline
// ---------------------------------------------------------------------------------------------

int32_t t_contour_zone::OutlineIndexOfCorner(int32_t p_coin) const {
    // The -1 never equals a walk position, so callers can compare with it but must not index the
    // outline with it.
    if (!f_indices_coins || p_coin < 0 || p_coin >= f_indices_coins->GetCount())
        return -1;
    return f_indices_coins->Items(p_coin);
}

void t_contour_zone::get_indiceCoinAvantEtApres(int32_t p_indice, int32_t& pv_coinAvant,
                                                int32_t& pv_coinApres) const {
    const int32_t n = f_indices_coins ? f_indices_coins->GetCount() : 0;
    pv_coinAvant = 0;
    // The closing entry is left out of the search, so the last real corner owns everything up to
    // the end. With indices 0, 4, 9, 12, point 5 gives corners 1 and 2, and point 12 gives corners
    // 2 and 3, entry 3 being corner 0 again. With fewer than two entries both results are 0.
    for (int32_t i = 0; i + 1 < n; ++i)
        if (f_indices_coins->Items(i) <= p_indice)
            pv_coinAvant = i;
    pv_coinApres = pv_coinAvant + 1 >= n ? 0 : pv_coinAvant + 1;
}

void t_contour_zone::get_PositionPointParRapportAuxCoinsDonnes(t_vect3 p_point, int32_t p_indiceSegment,
                                                               int32_t p_coinAvant, int32_t p_coinApres,
                                                               bool p_ancreSurContourEtendu,
                                                               bool p_coutureDansPlanProjection,
                                                               float& pv_longueurDev, float& pv_position) {
    const t_polygone_3d empty;
    const t_polygone_3d& outline = f_polygone ? *f_polygone : empty;
    const int32_t n = outline.GetCount();
    const int32_t debut = OutlineIndexOfCorner(p_coinAvant);
    const int32_t fin = OutlineIndexOfCorner(p_coinApres);

    // The walk from the corner before to the corner after. The last outline point repeats the
    // first: reaching it is reaching index 0, and the walk goes on at index 1. It never takes more
    // steps than the outline has points, whatever indices it is given.
    double longueurDev = 0.0;
    double longueurAuSegment = 0.0;
    if (debut >= 0 && debut < n) {
        int32_t i = debut;
        for (int32_t steps = 0; steps <= n; ++steps) {
            const bool atStart = i == n - 1; // the same point as index 0
            // Noted before the test for the end corner, so a segment that starts on that corner
            // still gets its length. If the walk does not meet the segment's start, the length
            // stays 0.
            if (i == p_indiceSegment || (atStart && p_indiceSegment == 0))
                longueurAuSegment = longueurDev;
            if (i == fin || (atStart && fin == 0))
                break;
            // Going from the last point to index 1 skips index 0, which is the same point and
            // would only add a zero step. On a closed square of 5 points, a walk from 3 to 1
            // visits 3, 4, 1 and adds two sides. With a single point, index 1 does not exist and
            // the next test ends the walk.
            const int32_t next = i + 1 >= n ? 1 : i + 1;
            if (next >= n)
                break;
            longueurDev += double(vect3_distance(outline.Items(i), outline.Items(next)));
            i = next;
        }
    }
    // Both outputs are set before the early return, so a segment index outside the outline still
    // yields defined values.
    pv_longueurDev = float(longueurDev);
    pv_position = float(longueurAuSegment);
    if (p_indiceSegment < 0 || p_indiceSegment + 1 >= n)
        return; // no segment to measure along

    const t_vect3 debutSegment = outline.Items(p_indiceSegment);
    const t_vect3 finSegment = outline.Items(p_indiceSegment + 1);
    t_vect3 P = p_point;
    if (p_ancreSurContourEtendu || p_coutureDansPlanProjection) {
        // The segment as the reference plane sees it, back in 3D.
        const t_vect3 b = Coord3D_PointProjete(Projeter_Point3d_Sur_PlanRef(debutSegment));
        const t_vect3 c = Coord3D_PointProjete(Projeter_Point3d_Sur_PlanRef(finSegment));
        t_vect3 a = vect3_sub(b, c);
        const float s = vect3_normalize(a);
        if (p_ancreSurContourEtendu) {
            // On the first segment the distance is signed from its start, so a point before the
            // corner gets a negative position. On another segment it is signed from the segment's
            // end, added to the whole length: with a length of 10, a point 2 beyond the end gives
            // 12 and one 2 before it gives 8.
            if (p_indiceSegment == debut)
                pv_position = vect3_dot(vect3_sub(b, p_point), a);
            else
                pv_position = float(longueurDev + double(vect3_dot(vect3_sub(c, p_point), a)));
            return;
        }
        // The ratio is not limited to 0..1, so a point outside the segment stays outside. If the
        // projected segment has length 4 and the point lies 1 along it, r is 0.25, and on a 3D
        // segment of length 5 the point lands 1.25 from the start. A segment seen end-on has no
        // usable length and takes its start point.
        const float r = s > kNegligibleLength ? vect3_dot(vect3_sub(b, p_point), a) / s : 0.0f;
        P = vect3_add_scaled(debutSegment, vect3_sub(debutSegment, finSegment), r);
    }
    t_vect3 direction = vect3_sub(debutSegment, finSegment);
    vect3_normalize(direction);
    // Only the component along the segment counts, so a point lying off the line is measured at
    // the foot of its perpendicular.
    pv_position = float(longueurAuSegment + double(vect3_dot(vect3_sub(debutSegment, P), direction)));
}

void t_contour_zone::get_ExtensionsPolyContour(t_liste_polygone_2d* p_extensions, t_liste_indice* p_indices) {
    // This call builds all the projections at once, so the next getter rebuilds nothing and this
    // reference stays valid for the whole function.
    const t_polygone_2d& outline = Getpolygone_projete();
    const t_cadre cadre = GetcoinsAvecRecou_projete().cadre(true);
    const float longueur = (cadre.hauteur + cadre.largeur) / 2.0f;
    const int32_t n = outline.GetCount();
    if (!f_indices_coinsAvecRecou || n < 2)
        return;
    // Starts at the corner and runs away from p_from. Passing the point before the corner prolongs
    // the incoming edge forwards, and passing the point after it prolongs the outgoing edge
    // backwards.
    auto ray = [longueur](t_vect2 p_from, t_vect2 p_corner) {
        t_vect2 d = vect2_sub(p_from, p_corner);
        vect2_normalize(d);
        auto poly = std::make_unique<t_polygone_2d>();
        poly->Ajouter(p_corner);
        poly->Ajouter(vect2_add_scaled(p_corner, d, longueur));
        return poly;
    };
    // A closed corner list ends on the outline's closing point, the corner it starts with.
    const std::vector<int32_t>& corners = f_indices_coinsAvecRecou->Elements();
    size_t count = corners.size();
    // Leaving out the closing entry keeps the first corner from getting its rays twice. With
    // indices 0, 4, 9, 12 on an outline of 13 points, 12 is the closing point and three corners
    // remain. A list with a single entry is kept whole.
    if (count > 1 && (corners.back() == n - 1 || corners.back() == corners.front()))
        --count;
    for (size_t k = 0; k < count; ++k) {
        const int32_t id = corners[k];
        if (id < 0 || id >= n)
            continue;
        // The absolute value treats turns to the left and to the right alike. Written as a negated
        // comparison, the test also skips a corner whose angle is not a number.
        if (!(std::fabs(outline.AngleAuPoint(id, true, true)) > kSharpCornerAngle))
            continue;
        const t_vect2 corner = outline.Items(id);
        if (p_extensions != nullptr) {
            p_extensions->Ajouter(ray(outline.PointPrecedentNonConfondu(id, true, true), corner));
            p_extensions->Ajouter(ray(outline.PointSuivantNonConfondu(id, true, true), corner));
        }
        // Two indices are added in the same order as the two rays, so lists that start out equally
        // long stay matched entry by entry. Either list may be null when the caller needs only the
        // other.
        if (p_indices != nullptr) {
            p_indices->ajouter(outline.IndicePrecedent(id, true, true));
            p_indices->ajouter(id);
        }
    }
}

} // namespace tv
