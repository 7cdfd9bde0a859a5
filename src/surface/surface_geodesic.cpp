// Geodesics between two points of a zone: shots from one end, aimed in the zone's reference
// plane and corrected until they reach the other end; shots from the other end and their blend
// when they do not; and, last, the shortest plane slice between the ends.
#include "surface/surface_geodesic.h"
#include "foundation/tolerances.h"
#include "surface/surface_tarv.h"

#include "curves/courbe.h"
#include "foundation/vect_math.h"
#include "platform/number_text.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/skeleton.h"
#include "surface/surface_zone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace tv {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

// Not a distance: the 2D aim reaches this fraction of the chord on the surface.
constexpr float kAimReach = 1.0f / 6.0f;
// The correction of the aim: its gain, the factor that lowers it, the factor that raises it and
// the ceiling it is raised to, the sign changes that lower it, the shots without a new best that
// end a loop.
constexpr float kCorrectionGain = 0.75f;
constexpr float kGainDown = 0.75f;
constexpr float kGainUp = 4.0f / 3.0f;
constexpr float kGainCeiling = 16.0f / 9.0f;
constexpr int32_t kSignChangesBeforeLowering = 6;
constexpr int32_t kShotsWithoutProgress = 13;
// A squared distance in the plane: an aim this near one already tried is the same aim. Lowering
// the gain to leave it is tried this many times.
constexpr float kSameAimSq = 1e-12f;
constexpr int32_t kSameAimRetries = 20;
// The fan of directions about the chord, in this order.
constexpr std::array<double, 15> kFan = {
    -kPi / 20,    kPi / 20,      -kPi / 10,    kPi / 10,      -kPi / 5,
    kPi / 5,      -3 * kPi / 10, 3 * kPi / 10, -9 * kPi / 20, 9 * kPi / 20,
    -3 * kPi / 5, 3 * kPi / 5,   -4 * kPi / 5, 4 * kPi / 5,   kPi};
// The angle sweeps in degrees: the wide one about the chord while the miss is at least this
// fraction of the chord, the narrow one about the best aim otherwise, then up to this many
// halvings of the step about the best angle.
constexpr float kWideSweepMissFraction = 0.01f;
constexpr double kWideSweepFrom = -38, kWideSweepTo = 40, kWideSweepStep = 2;
constexpr double kNarrowSweepFrom = -0.8, kNarrowSweepTo = 1.0, kNarrowSweepStep = 0.2;
constexpr int32_t kSweepHalvings = 20;
// Acceptance: a miss below this many precisions is accepted; a result is kept aside when its miss
// is below the second many precisions, or below the fraction of its length for a result longer
// than the length given.
constexpr float kAcceptedPrecisions = 4.0f;
constexpr float kUsablePrecisions = 10.0f;
constexpr float kUsableLengthFraction = 0.1f;
constexpr float kUsableLengthMin = 0.001f;
// Squared distances: an end within this of an edge's middle is that middle; an end within the
// second of a corner is at that corner. Not a distance: a start is near its corner within this
// fraction of the squared chord.
constexpr float kAxisEndSq = 1e-6f;
constexpr float kAtCornerSq = 1e-10f;
constexpr float kNearCornerChordFraction = 0.01f;
// The slice method: ends nearer than this (a distance) are joined directly; the sweeps of the
// plane about the chord in degrees (from, to, step), the coarse one, then the refinements about
// the best angle, and the steep ones when no slice reached the end.
constexpr float kSliceEndsMin = 1e-6f;
constexpr float kSliceCleaningAngle = 0.001f;
struct Sweep {
    double from, to, step;
};
constexpr Sweep kCoarseSliceSweep{-60, 60, 4};
constexpr std::array<Sweep, 3> kSliceRefinements = {Sweep{-6, 6, 0.4}, Sweep{-0.8, 0.8, 0.1},
                                                    Sweep{-0.2, 0.2, 0.025}};
constexpr Sweep kSteepSliceSweep{60, 89, 0.5};
// The edge parameter of the middles of the foot and the head.
constexpr float kEdgeMiddle = 0.5f;

t_vect2 rotated(t_vect2 v, double p_angle) {
    const double c = std::cos(p_angle);
    const double s = std::sin(p_angle);
    return {float(c * v[0] - s * v[1]), float(s * v[0] + c * v[1])};
}

// The number of steps of a sweep, its ends included.
int32_t sweep_count(const Sweep& s) {
    return int32_t(Round((s.to - s.from) / s.step)) + 1;
}

// One shot of the solver: its polyline and triangles, the 2D aim it was shot along, and where it
// ended: the miss, the along and across parts of its end from the start.
struct Shot {
    std::unique_ptr<t_polygone_3d> poly;
    std::vector<ptr_triangleSurface> triangles;
    t_vect2 aim{};
    float miss = std::numeric_limits<float>::max();
    float along = 0.0f;
    float across = 0.0f;
};

// An end placed on the surface.
struct Placed {
    t_vect3 point{};
    ptr_triangleSurface triangle = nullptr;
};

std::optional<Placed> place(ISurfaceZone& p_zone, t_vect3 p_point3, t_vect2 p_point2,
                            bool p_useLocalNormalVect) {
    Placed placed;
    bool out = true;
    if (p_useLocalNormalVect) {
        placed.point = p_zone.Point3d_To_Surface_WithLocalNormalVect(p_point3, out, placed.triangle);
    } else {
        bool onMould = false;
        placed.point =
            p_zone.Point_PlanRef_To_Surface(p_point2, out, placed.triangle, onMould, false, false, false);
    }
    if (out || placed.triangle == nullptr)
        return std::nullopt;
    return placed;
}

// The shooting solver of one geodesic.
class ShootingSolver {
public:
    ShootingSolver(t_surface_tarv& p_surface, ISurfaceZone& p_zone, t_contour_zone& p_contour,
                   const GeodesicEnds& p_ends, const Placed& p_A, const Placed& p_B, float p_precision,
                   int32_t p_nbIterationMax)
        : f_surface(p_surface), f_zone(p_zone), f_contour(p_contour), f_ends(p_ends), f_A(p_A), f_B(p_B),
          f_precision(p_precision), f_nbIterationMax(p_nbIterationMax) {
        const t_vect2 chord = point2d_difference(p_ends.arr2, p_ends.dep2);
        f_D = vect2_length(chord);
        f_half = std::max(f_D / 2.0f, kGeodesicChordFloor);
        f_quarter = std::max(f_D / 4.0f, kGeodesicChordFloor);
        f_u = vect2_unit(chord);
        f_v = {-f_u[1], f_u[0]};
        f_normal = f_contour.GetNormale_Moyenne();
        f_stopNormal = point3d_sub(f_A.point, f_B.point);
    }

    // Runs the stages until the precision is reached; the best shot with its method.
    Shot Solve(int32_t& pv_methodUsed);

private:
    // Shoots along the 2D aim; the shot becomes the best when it misses least.
    const Shot& Shoot(t_vect2 p_aim);
    // The 3D direction of a 2D aim: toward the surface point a sixth of the chord along it.
    t_vect3 Direction(t_vect2 p_aim);
    bool Reached() const { return f_best.miss <= f_precision; }
    // Corrects the aim along p_base (perp its left) from a shot that ended p_across from the
    // chord: aims along.base - o.perp with o moved by the gain times each shot's across part.
    void Correct(t_vect2 p_base, float p_along, float p_across, float p_startMiss, bool p_adaptiveGain);
    void Fan();
    void AngleSweep();
    // Shoots p_base turned by p_angle (degrees); true when the shot beat p_bestMiss, which it
    // lowers.
    bool ShootTurned(t_vect2 p_base, double p_angle, float& p_bestMiss);
    bool Tried(t_vect2 p_aim) const;

    t_surface_tarv& f_surface;
    ISurfaceZone& f_zone;
    t_contour_zone& f_contour;
    const GeodesicEnds& f_ends;
    Placed f_A;
    Placed f_B;
    float f_precision;
    int32_t f_nbIterationMax;
    float f_D = 0.0f;
    float f_half = 0.0f;
    float f_quarter = 0.0f;
    t_vect2 f_u{};
    t_vect2 f_v{};
    t_vect3 f_normal{};
    t_vect3 f_stopNormal{};
    Shot f_best;
    Shot f_last;
    bool f_lastWasBest = false;
    std::vector<t_vect2> f_aims;
};

t_vect3 ShootingSolver::Direction(t_vect2 p_aim) {
    const t_vect2 target = vect2_add_scaled(f_ends.dep2, vect2_unit(p_aim), kAimReach * f_D);
    bool out = true;
    bool onMould = false;
    ptr_triangleSurface triangle = nullptr;
    const t_vect3 S = f_zone.Point_PlanRef_To_Surface(target, out, triangle, onMould, false, false, false);
    if (!out)
        return point3d_sub(S, f_A.point);
    // Off the surface: the aim lifted from the plane.
    return point3d_sub(f_contour.Coord3D_PointProjete(vect2_add(f_ends.dep2, p_aim)),
                       f_contour.Coord3D_PointProjete(f_ends.dep2));
}

const Shot& ShootingSolver::Shoot(t_vect2 p_aim) {
    f_aims.push_back(p_aim);
    Shot shot;
    shot.aim = p_aim;
    const t_vect3 n = f_stopNormal;
    shot.poly = f_surface.TirGeodesic(f_A.point, Direction(p_aim), f_A.triangle, n[0], n[1], n[2],
                                      -vect3_dot(n, f_B.point), f_normal, shot.triangles, -1.0f);
    const t_vect2 end = f_contour.Projeter_Point3d_Sur_PlanRef(shot.poly->dernier());
    const t_vect2 fromStart = point2d_difference(end, f_ends.dep2);
    shot.miss = vect2_distance(end, f_ends.arr2);
    shot.along = vect2_dot(fromStart, f_u);
    shot.across = vect2_dot(fromStart, f_v);
    f_lastWasBest = shot.miss < f_best.miss;
    if (f_lastWasBest) {
        f_best = std::move(shot);
        return f_best;
    }
    f_last = std::move(shot);
    return f_last;
}

bool ShootingSolver::Tried(t_vect2 p_aim) const {
    return std::any_of(f_aims.begin(), f_aims.end(),
                       [&](t_vect2 a) { return vect2_distance_sq(a, p_aim) < kSameAimSq; });
}

void ShootingSolver::Correct(t_vect2 p_base, float p_along, float p_across, float p_startMiss,
                             bool p_adaptiveGain) {
    const t_vect2 perp{-p_base[1], p_base[0]};
    // A shot that fell short of the target plane still aims forward.
    const float along = std::max(p_along, f_quarter);
    float gain = kCorrectionGain;
    float o = p_across;
    float loopBest = p_startMiss;
    float previousAcross = p_across;
    int32_t signChanges = 0;
    int32_t withoutBest = 0;
    auto aim_of = [&](float p_o) {
        return point2d_difference(vect2_scale(p_base, along), vect2_scale(perp, p_o));
    };
    for (int32_t shots = 0; shots < f_nbIterationMax && !Reached(); ++shots) {
        const Shot& shot = Shoot(aim_of(o));
        const float across = shot.across;
        withoutBest = f_lastWasBest ? 0 : withoutBest + 1;
        if (shot.miss < loopBest) {
            loopBest = shot.miss;
            if (f_lastWasBest)
                gain = std::min(gain, kCorrectionGain);
            o += gain * across;
        } else {
            if (p_adaptiveGain) {
                if ((across < 0.0f) != (previousAcross < 0.0f)) {
                    if (++signChanges >= kSignChangesBeforeLowering) {
                        gain *= kGainDown;
                        signChanges = 0;
                    }
                } else {
                    gain = std::min(gain * kGainUp, kGainCeiling);
                }
            }
            const float before = o;
            o = before + gain * across;
            for (int32_t retry = 0; retry < kSameAimRetries && Tried(aim_of(o)); ++retry) {
                gain *= kGainDown;
                o = before + gain * across;
            }
            if (withoutBest >= kShotsWithoutProgress)
                return;
        }
        previousAcross = across;
    }
}

void ShootingSolver::Fan() {
    std::optional<Shot> fanBest;
    for (const double angle : kFan) {
        const Shot& shot = Shoot(rotated(f_u, angle));
        if (!fanBest || shot.miss < fanBest->miss) {
            fanBest = Shot{};
            fanBest->aim = shot.aim;
            fanBest->miss = shot.miss;
            fanBest->along = shot.along;
            fanBest->across = shot.across;
        }
        if (Reached())
            return;
    }
    Correct(vect2_unit(fanBest->aim), fanBest->along, fanBest->across, fanBest->miss, false);
}

bool ShootingSolver::ShootTurned(t_vect2 p_base, double p_angle, float& p_bestMiss) {
    const Shot& shot = Shoot(rotated(p_base, p_angle * kDegree));
    if (shot.miss >= p_bestMiss)
        return false;
    p_bestMiss = shot.miss;
    return true;
}

void ShootingSolver::AngleSweep() {
    const bool wide = f_best.miss >= kWideSweepMissFraction * f_D;
    const t_vect2 base = wide ? f_u : vect2_unit(f_best.aim);
    const Sweep sweep = wide ? Sweep{kWideSweepFrom, kWideSweepTo, kWideSweepStep}
                             : Sweep{kNarrowSweepFrom, kNarrowSweepTo, kNarrowSweepStep};
    float bestMiss = f_best.miss;
    double bestAngle = 0.0;
    if (!wide) {
        bestAngle = 0.0;
    } else {
        const t_vect2 b = vect2_unit(f_best.aim);
        bestAngle = std::atan2(double(f_u[0]) * b[1] - double(f_u[1]) * b[0], vect2_dot(f_u, b)) / kDegree;
    }
    for (int32_t i = 0; i < sweep_count(sweep) && !Reached(); ++i) {
        const double angle = sweep.from + i * sweep.step;
        if (ShootTurned(base, angle, bestMiss))
            bestAngle = angle;
    }
    double step = sweep.step;
    for (int32_t pass = 0; pass < kSweepHalvings && !Reached(); ++pass) {
        step /= 2.0;
        const double centre = bestAngle;
        for (const double angle : {centre - step, centre + step})
            if (ShootTurned(base, angle, bestMiss))
                bestAngle = angle;
    }
}

Shot ShootingSolver::Solve(int32_t& pv_methodUsed) {
    pv_methodUsed = kGeodesicPreparingFirstShot;
    f_surface.resetCurrentTriangle();
    const Shot& first = Shoot(f_u);
    pv_methodUsed = kGeodesicFirstShot;
    if (!Reached()) {
        pv_methodUsed = kGeodesicCorrection;
        Correct(f_u, first.along, first.across, first.miss, true);
    }
    if (!Reached() && f_best.miss > f_half) {
        pv_methodUsed = kGeodesicFan;
        Fan();
    }
    if (!Reached()) {
        pv_methodUsed = kGeodesicSweep;
        AngleSweep();
    }
    return std::move(f_best);
}

// Whether the two ends are the middles of the foot and of the head of a symmetric sail.
bool on_symmetric_axis(const t_skeleton* p_skeleton, const GeodesicEnds& p_ends) {
    if (p_skeleton == nullptr || !p_skeleton->GetSymetrique())
        return false;
    const t_vect3 foot = p_skeleton->Getcontour().Getbordure().Point_a(kEdgeMiddle);
    const t_vect3 head = p_skeleton->Getcontour().Getcorne().Point_a(kEdgeMiddle);
    auto at = [](t_vect3 a, t_vect3 b) { return vect3_distance_sq(a, b) < kAxisEndSq; };
    return (at(p_ends.dep3, foot) && at(p_ends.arr3, head)) ||
           (at(p_ends.dep3, head) && at(p_ends.arr3, foot));
}

// The squared distance from P to the nearest of the sail's four corners.
float to_nearest_corner_sq(const t_triangle& t, t_vect3 P) {
    return std::min({vect3_distance_sq(P, t.amure), vect3_distance_sq(P, t.ecoute),
                     vect3_distance_sq(P, t.drisse), vect3_distance_sq(P, t.corne)});
}

GeodesicEnds reversed(const GeodesicEnds& e) {
    return {e.arr3, e.dep3, e.arr2, e.dep2};
}

} // namespace

std::unique_ptr<t_polygone_3d>
t_surface_tarv::geodesiqueParTirs(const GeodesicEnds& p_ends, ISurfaceZone& p_zone,
                                  std::vector<ptr_triangleSurface>& p_refTriangle, float p_precision,
                                  int32_t p_nbIterationMax, bool p_useLocalNormalVect, int32_t& p_methodUsed,
                                  float& pv_miss) {
    p_refTriangle.clear();
    pv_miss = std::numeric_limits<float>::max();
    t_contour_zone* contour = p_zone.Getcontour();
    if (contour == nullptr)
        return nullptr;
    if (!f_surface_is_OK)
        BuildSurface();
    const auto A = place(p_zone, p_ends.dep3, p_ends.dep2, p_useLocalNormalVect);
    const auto B = place(p_zone, p_ends.arr3, p_ends.arr2, p_useLocalNormalVect);
    if (!A || !B || vect3_distance(A->point, B->point) < kGeodesicEndsMin)
        return nullptr;
    Shot best = ShootingSolver(*this, p_zone, *contour, p_ends, *A, *B, p_precision, p_nbIterationMax)
                    .Solve(p_methodUsed);
    pv_miss = best.miss;
    p_refTriangle = std::move(best.triangles);
    return std::move(best.poly);
}

std::unique_ptr<t_polygone_3d> t_surface_tarv::geodesiqueParCoupes(
    const GeodesicEnds& p_ends, ISurfaceZone& p_zone, std::vector<ptr_triangleSurface>& p_refTriangle,
    bool p_useLocalNormalVect, bool p_AllowSliceLimitsOutOfMould, int32_t& p_methodUsed) {
    p_refTriangle.clear();
    t_contour_zone* contour = p_zone.Getcontour();
    if (contour == nullptr)
        return nullptr;
    if (!f_surface_is_OK)
        BuildSurface();
    resetCurrentTriangle();
    const auto A = place(p_zone, p_ends.dep3, p_ends.dep2, p_useLocalNormalVect);
    const auto B = place(p_zone, p_ends.arr3, p_ends.arr2, p_useLocalNormalVect);
    if (!A || !B)
        return nullptr;
    const t_vect3 N = contour->GetPlanRef_Normale();
    if (on_symmetric_axis(GetSkeleton(), p_ends)) {
        p_methodUsed = kGeodesicSymmetricSlice;
        return getSlice(A->point, B->point, N, A->triangle, B->triangle, p_refTriangle,
                        p_AllowSliceLimitsOutOfMould, kSliceCleaningAngle);
    }
    p_methodUsed = kGeodesicSlices;
    const t_vect3 chord = point3d_sub(B->point, A->point);
    if (vect3_length(chord) < kSliceEndsMin) {
        auto joined = std::make_unique<t_polygone_3d>();
        joined->ajouter(A->point);
        joined->ajouter(B->point);
        p_refTriangle = {A->triangle, B->triangle};
        return joined;
    }
    const t_vect3 axis = vect3_unit(chord);
    const float tol = vect3_length(chord) / kSliceToleranceDivisor;
    auto plane_at = [&](double p_degrees) {
        return vect3_rotate_axis({0.0f, 0.0f, 0.0f}, axis, N, float(p_degrees * kDegree));
    };
    // The slices that reach the end, the shortest kept.
    std::optional<double> bestAngle;
    float bestLength = std::numeric_limits<float>::max();
    std::vector<ptr_triangleSurface> triangles;
    auto sweep = [&](const Sweep& s, double p_centre) {
        for (int32_t i = 0; i < sweep_count(s); ++i) {
            const double angle = p_centre + s.from + i * s.step;
            const auto slice = getSlice(A->point, B->point, plane_at(angle), A->triangle, B->triangle,
                                        triangles, false, kSliceCleaningAngle);
            const ptr_triangleSurface end = triangles.back();
            const bool reached =
                end != nullptr && (end == B->triangle || triangle_holds_point(*end, B->point, tol));
            const float length = slice->longueur_dev();
            if (reached && length < bestLength) {
                bestLength = length;
                bestAngle = angle;
            }
        }
    };
    sweep(kCoarseSliceSweep, 0.0);
    if (bestAngle) {
        for (const Sweep& s : kSliceRefinements)
            sweep(s, *bestAngle);
    } else {
        // Steeply turned planes, toward the side away from the zone's corners.
        const bool away = vect3_dot(plane_at(kSteepSliceSweep.to),
                                    point3d_sub(contour->GetBarycentre_coins(), A->point)) < 0.0f;
        sweep(away ? kSteepSliceSweep
                   : Sweep{-kSteepSliceSweep.to, -kSteepSliceSweep.from, kSteepSliceSweep.step},
              0.0);
    }
    if (!bestAngle)
        return nullptr;
    return getSlice(A->point, B->point, plane_at(*bestAngle), A->triangle, B->triangle, p_refTriangle,
                    p_AllowSliceLimitsOutOfMould, kSliceCleaningAngle);
}

std::unique_ptr<t_polygone_3d> t_surface_tarv::resoudreGeodesique(
    const GeodesicEnds& p_ends, ISurfaceZone& p_zone, std::vector<ptr_triangleSurface>& p_refTriangle,
    float p_precision, int32_t p_nbIterationMax, int32_t& p_methodUsed, std::string& p_DebugInfoCalc,
    bool p_useLocalNormalVect, bool p_AllowSliceLimitsOutOfMould, bool p_ForceHautePrecisionAuxExtremites,
    bool p_ForceMoyenne) {
    p_refTriangle.clear();
    if (vect3_distance(p_ends.dep3, p_ends.arr3) < kGeodesicEndsMin)
        return nullptr;
    const t_skeleton* skeleton = GetSkeleton();
    struct Result {
        std::unique_ptr<t_polygone_3d> poly;
        std::vector<ptr_triangleSurface> triangles;
        float miss = std::numeric_limits<float>::max();
        int32_t method = kGeodesicPreparingFirstShot;
    };
    // Shots from one end, the result running from dep to arr.
    auto shoot_from = [&](bool p_fromArr) {
        Result r;
        r.poly = geodesiqueParTirs(p_fromArr ? reversed(p_ends) : p_ends, p_zone, r.triangles, p_precision,
                                   p_nbIterationMax, p_useLocalNormalVect, r.method, r.miss);
        if (r.poly && p_fromArr) {
            r.poly->inverser();
            std::reverse(r.triangles.begin(), r.triangles.end());
        }
        return r;
    };
    auto not_accepted = [&](const Result& r) {
        return r.miss >= kAcceptedPrecisions * p_precision ||
               (p_ForceHautePrecisionAuxExtremites && r.miss >= p_precision) || p_ForceMoyenne;
    };
    auto usable = [&](const Result& r) {
        if (!r.poly || r.poly->GetCount() < 2)
            return false;
        const float length = r.poly->longueur_dev();
        return r.miss < kUsablePrecisions * p_precision ||
               (length > kUsableLengthMin && r.miss < kUsableLengthFraction * length);
    };

    Result result;
    bool averaged = false;
    if (!on_symmetric_axis(skeleton, p_ends)) {
        bool fromArr = false;
        if (skeleton != nullptr) {
            // A start at a corner is a poor place to aim from: shoot from the other end.
            const t_triangle& corners = skeleton->Gettriangle();
            const float dep = to_nearest_corner_sq(corners, p_ends.dep3);
            const float arr = to_nearest_corner_sq(corners, p_ends.arr3);
            fromArr = arr > dep && arr > kAtCornerSq &&
                      dep < kNearCornerChordFraction * vect3_distance_sq(p_ends.dep3, p_ends.arr3);
        }
        result = shoot_from(fromArr);
        if (not_accepted(result)) {
            const bool setAside = usable(result);
            Result first = std::move(result);
            result = shoot_from(!fromArr);
            bool blended = false;
            if (not_accepted(result) && setAside && usable(result)) {
                auto blend = MorphPoly3dTowards(*first.poly, *result.poly, !fromArr);
                std::vector<ptr_triangleSurface> triangles;
                if (ProjeterPoly3DSurSurface(*blend, triangles)) {
                    result.poly = std::move(blend);
                    result.triangles = std::move(triangles);
                    result.miss = 0.0f;
                    p_DebugInfoCalc += kGeodesicAveraged;
                    averaged = blended = true;
                }
            }
            if (!blended && setAside && result.miss > first.miss)
                result = std::move(first);
        }
        if (result.poly && result.miss < kAcceptedPrecisions * p_precision) {
            if (result.miss > p_precision)
                p_DebugInfoCalc += kGeodesicNearlyPrecise;
            if (!averaged) {
                p_methodUsed = result.method;
                p_refTriangle = std::move(result.triangles);
                return std::move(result.poly);
            }
        }
    }
    int32_t method = kGeodesicSlices;
    std::vector<ptr_triangleSurface> triangles;
    auto sliced = geodesiqueParCoupes(p_ends, p_zone, triangles, p_useLocalNormalVect,
                                      p_AllowSliceLimitsOutOfMould, method);
    if (sliced && !(averaged && result.poly->longueur_dev() <= sliced->longueur_dev())) {
        p_methodUsed = method;
        p_refTriangle = std::move(triangles);
        return sliced;
    }
    if (result.poly)
        p_methodUsed = result.method;
    p_refTriangle = std::move(result.triangles);
    return std::move(result.poly);
}

std::unique_ptr<t_polygone_3d>
t_surface_tarv::geodesic_M1(t_vect3 p_pointDep, t_vect3 p_pointArr, ISurfaceZone* p_arbreZone,
                            std::vector<ptr_triangleSurface>& p_refTriangle, float p_precision,
                            int32_t p_nbIterationMax, int32_t& p_methodUsed, std::string& p_DebugInfoCalc,
                            bool p_useLocalNormalVect, int32_t, bool p_AllowSliceLimitsOutOfMould,
                            bool p_ForceHautePrecisionAuxExtremites, bool p_ForceMoyenne) {
    p_refTriangle.clear();
    p_DebugInfoCalc.clear();
    t_contour_zone* contour = p_arbreZone != nullptr ? p_arbreZone->Getcontour() : nullptr;
    if (contour == nullptr)
        return nullptr;
    const GeodesicEnds ends{p_pointDep, p_pointArr, contour->Projeter_Point3d_Sur_PlanRef(p_pointDep),
                            contour->Projeter_Point3d_Sur_PlanRef(p_pointArr)};
    return resoudreGeodesique(ends, *p_arbreZone, p_refTriangle, p_precision, p_nbIterationMax, p_methodUsed,
                              p_DebugInfoCalc, p_useLocalNormalVect, p_AllowSliceLimitsOutOfMould,
                              p_ForceHautePrecisionAuxExtremites, p_ForceMoyenne);
}

} // namespace tv
