// Rosette tape paths: straight rays from a centre on the support curve or on a batten, spaced by
// the angle under which a tape width is seen at an elliptical or egg-shaped rim.
#include "curves/courbe.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "script_operations/tape_paths.h"
#include "seams/script_string_sail.h"
#include "surface/contour_zone.h"
#include "surface/surface_records.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {

namespace {

constexpr float kRosettePi = std::numbers::pi_v<float>;
// Offsets above this shape the rim as an egg.
constexpr float kEggOffsetMin = 1e-4f;
constexpr int32_t kEggSections = 200;
// The egg is crossed by a segment this long from the centre, with this side tolerance, and once
// more a hair further round when the first try slips through a vertex.
constexpr float kEggProbeLength = 100.0f;
constexpr float kEggCrossingTolerance = 1e-6f;
constexpr float kEggRetryAngle = 1e-6f;
// The eccentricity stays below 1 so that the rim keeps a width.
constexpr float kMaxEccentricity = 0.999999f;
// Angles closer than this (1 degree) to an end count as reaching it.
constexpr float kRosetteAngleTolerance = 0.017453292f;
// A span within this of a whole turn is a full turn.
constexpr float kFullTurnTolerance = 0.01f;
// The full-turn egg quarter is squeezed by this factor per try, at most this many times.
constexpr float kQuarterSqueeze = 0.99f;
constexpr int32_t kQuarterTries = 102;
// The density adjustment: first step of the multiplier, most iterations, and the jump of the
// counter when a single angle cannot move.
constexpr float kAdjustStep = 0.1f;
constexpr int32_t kAdjustIterations = 1000;
constexpr int32_t kAdjustStuckJump = 100;
constexpr float kAdjustStuckGap = 1e-10f;
// Neighbours of the support curve's tangent lie farther than this.
constexpr float kTangentNeighbour = 0.001f;
// Radii from the batten length count when the factor and the product exceed these.
constexpr float kRadiusFactorMin = 0.001f;
constexpr float kRadiusMin = 0.001f;
// A geodesic ray is shot with this share of its length as its snap distance.
constexpr float kGeodesicShare = 0.1f;

// The angle under which a tape width is seen at the rim, divided by the density and multiplier.
float rosette_angular_step(const TapeRosetteRim& p_rim, float p_angle, float p_width, float p_density,
                           float p_multiplier) {
    const float r = p_rim.radius(p_angle);
    // A rim narrower than the tape sees it under a half turn.
    const float sine = r > 0 ? std::min(p_width / 2 / r, 1.0f) : 1.0f;
    return 2 * std::asin(sine) / (p_density * p_multiplier);
}

// Angles from p_start, each the previous one plus its step, while below p_end + tolerance and
// farther than the tolerance from p_wrap, at most p_limit of them; p_exact ignores both ends.
std::vector<float> walk_rosette_angles(const TapeRosetteRim& p_rim, float p_width, float p_density,
                                       float p_multiplier, float p_start, float p_end, float p_wrap,
                                       int32_t p_limit, bool p_exact) {
    std::vector<float> angles{p_start};
    while (static_cast<int32_t>(angles.size()) < p_limit) {
        const float step = rosette_angular_step(p_rim, angles.back(), p_width, p_density, p_multiplier);
        if (!(step > 0))
            break;
        const float next = angles.back() + step;
        if (!p_exact &&
            (next >= p_end + kRosetteAngleTolerance || std::fabs(next - p_wrap) <= kRosetteAngleTolerance))
            break;
        angles.push_back(next);
    }
    return angles;
}

// The quarter of a full-turn egg rosette and its mirror about the rim's axis.
std::vector<float> rosette_egg_full_turn(const TapeRosetteRim& p_rim, float p_width, float p_density,
                                         float p_start, float* pv_gap) {
    const float quarterEnd = p_start + kRosettePi / 2;
    std::vector<float> quarter{p_start};
    while (static_cast<int32_t>(quarter.size()) < kMaxRosetteAngles) {
        const float step = rosette_angular_step(p_rim, quarter.back(), p_width, p_density, 1.0f);
        if (!(step > 0))
            break;
        quarter.push_back(quarter.back() + step);
        if (quarter.back() >= quarterEnd)
            break;
    }
    const auto steps = static_cast<int32_t>(quarter.size()) - 1;
    float factor = 1.0f;
    for (int32_t attempt = 0; attempt < kQuarterTries; ++attempt) {
        factor *= kQuarterSqueeze;
        quarter.assign(1, p_start);
        for (int32_t k = 0; k < steps; ++k)
            quarter.push_back(quarter.back() +
                              factor * rosette_angular_step(p_rim, quarter.back(), p_width, p_density, 1.0f));
        if (quarter.back() < quarterEnd + kRosetteAngleTolerance)
            break;
    }
    if (pv_gap != nullptr)
        *pv_gap = quarterEnd - quarter.back();
    std::vector<float> angles = quarter;
    for (auto k = static_cast<int32_t>(quarter.size()) - 2; k >= 1; --k)
        angles.push_back(kRosettePi - quarter[static_cast<size_t>(k)]);
    return angles;
}

// The rosette's centre, its tangent and the reference length of its radius; false without one.
bool rosette_centre(t_arbre_zones& p_zone, const t_ScriptStringSail& p_script, const t_courbe& p_support,
                    const TapeRosetteAttachment& p_attachment, t_vect3& pv_centre, t_vect3& pv_tangent,
                    float& pv_reference) {
    if (p_attachment.found) {
        pv_centre = p_attachment.first;
        pv_tangent = vect3_unit(vect3_sub(p_attachment.first, p_attachment.second));
        pv_reference = p_script.f_tapeRosetteLongueurLatteRef;
        return true;
    }
    t_polygone_3d line;
    p_zone.Polygone_PlanRef_To_Surface(p_support.GetPolygone2d(), line);
    if (line.GetCount() < 2)
        return false;
    const float length = line.longueur_dev();
    const bool relative = p_script.f_tapeRosettePositionSurCourbeMode != 0;
    const float distance =
        relative ? p_script.f_tapeRosettePositionSurCourbe * length : p_script.f_tapeRosettePositionSurCourbe;
    int32_t before = 0;
    pv_centre = line.PointaDev(distance, before, true, true);
    pv_tangent =
        vect3_unit(line.TrouveTgteAtIndice(std::clamp(before, 0, line.GetCount() - 1), kTangentNeighbour));
    pv_reference = relative ? length : 0.0f;
    return true;
}

// Turns the angle range by the directions of the sail outline on both sides of its vertex
// nearest the centre, on the root zone of the zone's own plan.
void align_rosette_on_outline(t_arbre_zones& p_zone, t_vect3 p_centre, t_vect3 p_tangent, t_vect3 p_normal,
                              float p_a, float& pv_angleIni, float& pv_angleFin) {
    const t_plan_de_coupe* plan = p_zone.Getparent();
    t_arbre_zones* root = plan != nullptr ? plan->Getarbre_zones() : nullptr;
    t_contour_zone* contour = root != nullptr ? root->Getcontour() : nullptr;
    if (contour == nullptr || contour->Getpolygone() == nullptr)
        return;
    const t_polygone_2d& outline = contour->Getpolygone_projete();
    const t_polygone_3d& outline3d = *contour->Getpolygone();
    if (outline.GetCount() < 2 || outline3d.GetCount() != outline.GetCount())
        return;
    const t_vect2 centre = contour->Projeter_Point3d_Sur_PlanRef(p_centre);
    const int32_t segment = outline.trouveIndiceDepSegmentPlusProche(centre);
    if (segment < 0 || segment + 1 >= outline.GetCount())
        return;
    const int32_t vertex = vect2_distance_sq(outline.Items(segment + 1), centre) <=
                                   vect2_distance_sq(outline.Items(segment), centre)
                               ? segment + 1
                               : segment;
    const t_vect3 V0 = outline3d.Items(vertex);
    const int32_t back = outline3d.trouveIndicePtDistantPt(vertex, V0, p_a, false);
    const int32_t ahead = outline3d.trouveIndicePtDistantPt(vertex, V0, p_a, true);
    if (back < 0 || ahead < 0)
        return;
    pv_angleIni += vect3_signed_angle(p_tangent, vect3_sub(V0, outline3d.Items(back)), p_normal);
    pv_angleFin += vect3_signed_angle(p_tangent, vect3_sub(V0, outline3d.Items(ahead)), p_normal);
}

} // namespace

TapeRosetteRim::TapeRosetteRim(float p_b, float p_a, float p_offset) : f_b(p_b), f_a(p_a) {
    if (p_offset <= kEggOffsetMin)
        return;
    f_egg = std::make_shared<t_polygone_2d>();
    for (int32_t i = 0; i <= kEggSections; ++i) {
        const float theta = 2 * kRosettePi * static_cast<float>(i) / static_cast<float>(kEggSections);
        const float c = std::cos(theta);
        const float stretch = c >= 0 ? 1 + p_offset : 1 - p_offset;
        f_egg->Ajouter({p_b * stretch * c, p_a * std::sin(theta)});
    }
}

float TapeRosetteRim::radius(float p_angle) const {
    if (f_egg != nullptr)
        for (const float angle : {p_angle, p_angle + kEggRetryAngle}) {
            bool found = false;
            t_vect2 crossing{0, 0};
            int32_t segment = 0;
            SegmentCrossingWithPolylineFrom(
                *f_egg, {0, 0}, {kEggProbeLength * std::cos(angle), kEggProbeLength * std::sin(angle)},
                kEggCrossingTolerance, 0, found, crossing, segment);
            if (found)
                return vect2_length(crossing);
        }
    const float c = f_a * std::cos(p_angle);
    const float s = f_b * std::sin(p_angle);
    return f_a * f_b / std::sqrt(c * c + s * s);
}

std::vector<float> tape_rosette_angles(const TapeRosetteRim& p_rim, float p_width, float p_density,
                                       float p_angleIni, float p_angleFin, bool p_adjustDensity,
                                       float* pv_gap) {
    const bool fullTurn = std::fabs(std::fabs(p_angleFin - p_angleIni) - 2 * kRosettePi) < kFullTurnTolerance;
    float gap = 0.0f;
    std::vector<float> angles;
    if (fullTurn && p_rim.egg()) {
        angles = rosette_egg_full_turn(p_rim, p_width, p_density, p_angleIni, &gap);
        if (pv_gap != nullptr)
            *pv_gap = gap;
        return angles;
    }
    const float end = fullTurn ? p_angleIni + kRosettePi : p_angleFin;
    const float wrap = fullTurn ? p_angleIni + kRosettePi : p_angleIni + 2 * kRosettePi;
    float multiplier = 1.0f;
    angles = walk_rosette_angles(p_rim, p_width, p_density, multiplier, p_angleIni, end, wrap,
                                 kMaxRosetteAngles, false);
    gap = end - angles.back();

    if (p_adjustDensity && !p_rim.egg()) {
        auto count = static_cast<int32_t>(angles.size());
        if (gap > 0 && count < kMaxRosetteAngles) {
            ++count;
            gap = -gap;
        }
        float step = kAdjustStep;
        for (int32_t iteration = 0;
             iteration < kAdjustIterations && std::fabs(gap) >= kRosetteAngleTolerance / 10; ++iteration) {
            multiplier += step;
            angles = walk_rosette_angles(p_rim, p_width, p_density, multiplier, p_angleIni, end, wrap, count,
                                         true);
            const float newGap = end - angles.back();
            if ((newGap > 0) != (gap > 0))
                step = -step / 2;
            if (angles.size() == 1 && std::fabs(newGap - gap) < kAdjustStuckGap)
                iteration += kAdjustStuckJump;
            gap = newGap;
        }
        if (fullTurn && angles.size() > 1) {
            float folded = std::fabs(angles.front() - angles.back());
            if (folded > kRosettePi / 2)
                folded = kRosettePi - folded;
            if (folded < rosette_angular_step(p_rim, 0.0f, p_width, p_density, multiplier) / 2)
                angles.pop_back();
        }
    }
    if (pv_gap != nullptr)
        *pv_gap = gap;
    return angles;
}

void lay_rosette_tape_paths(t_arbre_zones& p_zone, const t_ScriptStringSail& p_script,
                            const t_courbe& p_support, const TapeRosetteAttachment& p_attachment,
                            float p_density, bool /*p_flatSail*/, std::vector<TapeLayoutPath>& pv_paths) {
    t_contour_zone* contour = p_zone.Getcontour();
    if (contour == nullptr)
        return;
    const float w = p_script.f_tapeWidth;
    const std::string zoneName = "Rosette tape script of zone " + p_zone.GetidentificateurZone();
    if (!(w > 0) || !(p_density > 0)) {
        Log(zoneName + ": no tapes, its tape width and density must be above 0.");
        return;
    }
    t_vect3 centre{};
    t_vect3 tangent{};
    float reference = 0.0f;
    if (!rosette_centre(p_zone, p_script, p_support, p_attachment, centre, tangent, reference)) {
        Log(zoneName + ": no tapes, it has no attachment and its support curve is not on the surface.");
        return;
    }

    bool out = true;
    ptr_triangleSurface triangle = nullptr;
    const t_vect3 onSurface = p_zone.Point3d_To_Surface_WithLocalNormalVect(centre, out, triangle);
    t_vect3 normal = contour->GetPlanRef_Normale();
    t_vect3 surfaceCentre = centre;
    if (!out) {
        surfaceCentre = onSurface;
        if (triangle != nullptr)
            normal = triangle->normal;
    }
    const t_vect3 across = vect3_unit(vect3_cross(normal, tangent));
    const t_vect3 along = vect3_unit(vect3_cross(across, normal));

    const float factor = p_script.f_tapeRosetteRayonFctLongueurLatte;
    const float product = factor * reference;
    const float radius =
        factor > kRadiusFactorMin && product >= kRadiusMin && product <= p_script.f_tapeRosetteRadius
            ? product
            : p_script.f_tapeRosetteRadius;
    if (!(radius > w / 2)) {
        Log(zoneName + ": no tapes, its radius must be above half the tape width.");
        return;
    }
    const float b = std::sqrt(radius * radius - w * w / 4);
    const float e = std::min(std::fabs(p_script.f_tapeRosetteExcentricity), kMaxEccentricity);
    const float a = b * std::sqrt(1 - e * e);
    const TapeRosetteRim rim(b, a, p_script.f_tapeRosetteOffset);

    float angleIni = p_script.f_tapeRosetteAngleIni;
    float angleFin = p_script.f_tapeRosetteAngleFin;
    if (p_script.f_tapeRosetteAutoAlignOnSailOutline)
        align_rosette_on_outline(p_zone, centre, tangent, normal, a, angleIni, angleFin);
    const bool fullTurn = std::fabs(std::fabs(angleFin - angleIni) - 2 * kRosettePi) < kFullTurnTolerance;
    const std::vector<float> angles = tape_rosette_angles(rim, w, p_density, angleIni, angleFin,
                                                          p_script.f_tapeRosetteAutoAdjustDensity, nullptr);

    for (const float theta : angles) {
        const t_vect3 u = vect3_rotate_axis({0, 0, 0}, normal, along, theta);
        const float forward = rim.radius(theta);
        const float backward = fullTurn ? rim.radius(theta + kRosettePi) : w / 2;
        t_vect3 from = vect3_add_scaled(centre, u, -backward);
        t_vect3 to = vect3_add_scaled(centre, u, forward);
        if (!out) {
            auto back = p_zone.ShootGeodesic(surfaceCentre, vect3_scale(u, -1.0f), backward, nullptr, nullptr,
                                             false, backward * kGeodesicShare, triangle);
            auto ahead = p_zone.ShootGeodesic(surfaceCentre, u, forward, nullptr, nullptr, false,
                                              forward * kGeodesicShare, triangle);
            if (back != nullptr && ahead != nullptr && back->GetCount() > 1 && ahead->GetCount() > 1) {
                from = back->Items(back->GetCount() - 1);
                to = ahead->Items(ahead->GetCount() - 1);
            }
        }
        TapeLayoutPath path;
        path.points = std::make_unique<t_polygone_2d>();
        path.points->Ajouter(contour->Projeter_Point3d_Sur_PlanRef(from));
        path.points->Ajouter(contour->Projeter_Point3d_Sur_PlanRef(to));
        path.endCode = 0;
        pv_paths.push_back(std::move(path));
    }
}

} // namespace tv
