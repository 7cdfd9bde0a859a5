// The two steps of the tape layout that work on laid tapes: their centre lines on the surface,
// and the staggering of tape ends where the tapes of a script converge.
#include "layout_scripts/tapes.h"

#include "curves/polygone_3d.h"
#include "foundation/vect_math.h"
#include "seams/script_string_sail.h"
#include "seams/seam_zone.h"
#include "surface/sail_context.h"
#include "surface/surface_records.h"
#include "surface/surface_tarv.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {

namespace {

// Geodesic between two ends on the mould.
constexpr float kCentreGeodesicPrecision = 0.0002f;
constexpr int32_t kCentreGeodesicIterations = 100;
constexpr int32_t kCentreGeodesicNoDebug = -1;
// Slices from the one end on the mould clean their turn-backs within this angle.
constexpr float kCentreSliceCleaning = 0.001f;
// A point next to an end (within a fiftieth of the end-to-end distance) that turns the line by
// more than ten degrees is a kink of the surface walk, not of the tape.
constexpr float kEndKinkDistanceRatioSq = 1.0f / 2500.0f;
constexpr float kEndKinkAngle = 0.17453292f;
// Below this degression factor tape ends are left where they are; from the upper one every
// staggered end is cut back the whole radius.
constexpr float kDegressionOff = 0.001f;
constexpr float kDegressionFull = 0.999f;

// The surface's normals for the points of a line, one triangle entry per point: an entry that is
// missing takes the normal of the last present one met, the first present one serving before any.
void normals_from_triangles(const t_polygone_3d& p_line, const std::vector<ptr_triangleSurface>& p_triangles,
                            t_vect3 p_fallback, t_polygone_3d& pv_normals) {
    t_vect3 last = p_fallback;
    const auto first = std::find_if(p_triangles.begin(), p_triangles.end(),
                                    [](ptr_triangleSurface t) { return t != nullptr; });
    if (first != p_triangles.end())
        last = (*first)->normal;
    for (int32_t i = 0; i < p_line.GetCount(); ++i) {
        const auto k = static_cast<size_t>(i);
        if (k < p_triangles.size() && p_triangles[k] != nullptr)
            last = p_triangles[k]->normal;
        pv_normals.ajouter(last);
    }
}

// The line on the surface from the end on the mould: the geodesic when both are, a slice from
// the one that is, else nothing (null).
std::unique_ptr<t_polygone_3d> surface_centre_line(const t_tape& p_tape, t_surface_tarv& p_surface,
                                                   ISeamZone& p_zone,
                                                   std::vector<ptr_triangleSurface>& pv_triangles) {
    if (p_tape.f_Pt1IniOnMould && p_tape.f_Pt2IniOnMould) {
        int32_t method = 0;
        std::string debugInfo;
        return p_surface.geodesic_M1(p_tape.f_Pt1, p_tape.f_Pt2, &p_zone, pv_triangles,
                                     kCentreGeodesicPrecision, kCentreGeodesicIterations, method, debugInfo,
                                     true, kCentreGeodesicNoDebug, true, false, false);
    }
    if (!p_tape.f_Pt1IniOnMould && !p_tape.f_Pt2IniOnMould)
        return nullptr;
    const bool fromStart = p_tape.f_Pt1IniOnMould;
    const t_vect3 from = fromStart ? p_tape.f_Pt1 : p_tape.f_Pt2;
    const t_vect3 to = fromStart ? p_tape.f_Pt2 : p_tape.f_Pt1;
    const t_vect3 normal = fromStart ? p_tape.f_NormalePt1 : p_tape.f_NormalePt2;
    bool outside = true;
    ptr_triangleSurface start = nullptr;
    p_zone.Point3d_To_Surface_WithLocalNormalVect(from, outside, start);
    std::unique_ptr<t_polygone_3d> line =
        p_surface.getSlice(from, to, normal, start, nullptr, pv_triangles, false, kCentreSliceCleaning);
    if (line && !fromStart) {
        line->inverser();
        std::reverse(pv_triangles.begin(), pv_triangles.end());
    }
    return line;
}

} // namespace

void clean_tape_centre_line_ends(t_tape& p_tape) {
    t_polygone_3d& line = *p_tape.f_polyPointsLigneCentrale;
    t_polygone_3d& normals = *p_tape.f_polyNormalesPointsLigneCentrale;
    const float q = vect3_distance_sq(p_tape.f_Pt1, p_tape.f_Pt2) * kEndKinkDistanceRatioSq;
    while (line.GetCount() > 2 && vect3_distance_sq(line.Items(1), p_tape.f_Pt1) <= q &&
           std::fabs(line.AngleAuPoint(1, false, false)) > kEndKinkAngle) {
        line.supprimer_element(1);
        normals.supprimer_element(1);
    }
    while (line.GetCount() > 2) {
        const int32_t i = line.GetCount() - 2;
        if (vect3_distance_sq(line.Items(i), p_tape.f_Pt2) > q ||
            std::fabs(line.AngleAuPoint(i, false, false)) <= kEndKinkAngle)
            break;
        line.supprimer_element(i);
        normals.supprimer_element(i);
    }
}

namespace {

void compute_tape_centre_line(t_tape& p_tape, t_surface_tarv* p_surface, ISeamZone& p_zone) {
    std::unique_ptr<t_polygone_3d> line;
    t_polygone_3d& normals = *p_tape.f_polyNormalesPointsLigneCentrale;
    normals.vider();
    if (p_surface != nullptr) {
        std::vector<ptr_triangleSurface> triangles;
        line = surface_centre_line(p_tape, *p_surface, p_zone, triangles);
        if (line)
            normals_from_triangles(*line, triangles, p_tape.f_NormalePt1, normals);
    }
    if (!line)
        line = std::make_unique<t_polygone_3d>();
    while (line->GetCount() < 2) {
        line->ajouter({0, 0, 0});
        normals.ajouter({0, 0, 0});
    }
    line->set_element(0, p_tape.f_Pt1);
    normals.set_element(0, p_tape.f_NormalePt1);
    line->set_element(line->GetCount() - 1, p_tape.f_Pt2);
    normals.set_element(normals.GetCount() - 1, p_tape.f_NormalePt2);
    p_tape.SetPolyPointsLigneCentrale(std::move(line));
    clean_tape_centre_line_ends(p_tape);
}

// Halves go to the even neighbour.
int32_t round_half_even(double p_value) {
    const double below = std::floor(p_value);
    const double rest = p_value - below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0))
        return static_cast<int32_t>(below + 1);
    return static_cast<int32_t>(below);
}

// The cut-back lengths r0 .. r(n-1) of n converging ends: from 0 to p_radius, spread evenly at a
// factor of 0.5, growing fast first above it and slowly first below.
std::vector<double> degression_lengths(int32_t p_n, double p_factor, double p_radius) {
    const double c = 2 * (p_factor - 0.5);
    const double ratio = std::tan(std::fabs(c) * std::numbers::pi / 2) + 1;
    // e(k) = ratio^(-k) when c > 0, else ratio^k; taken here divided by their largest term so
    // that many tapes cannot overflow the series, which leaves the fractions below unchanged.
    std::vector<double> e(static_cast<size_t>(p_n));
    for (int32_t k = 0; k < p_n; ++k)
        e[static_cast<size_t>(k)] = c > 0 ? std::pow(ratio, -k) : std::pow(ratio, k - (p_n - 1));
    double sum = 0;
    for (int32_t k = 1; k < p_n; ++k)
        sum += e[static_cast<size_t>(k)];
    std::vector<double> r(static_cast<size_t>(p_n), 0.0);
    r.back() = p_radius;
    double partial = 0;
    for (int32_t i = 1; i < p_n - 1; ++i) {
        partial += e[static_cast<size_t>(i)];
        double value = sum > 0 ? p_radius * partial / sum : p_radius;
        value = std::clamp(value, 0.0, std::max(p_radius, 0.0));
        r[static_cast<size_t>(i)] = p_factor >= kDegressionFull ? p_radius : value;
    }
    return r;
}

} // namespace

void compute_tape_centre_lines(t_liste_tape& p_tapes, bool p_flatVoileSk, ISailContext* p_voile,
                               ISeamZone& p_zone) {
    // Without a surface of the zone's kind the tapes are straight, as on a flat sail.
    t_surface_tarv* surface = !p_flatVoileSk && p_voile != nullptr
                                  ? p_voile->GetSurfaceSuivantType(p_zone.GetSurfaceReferenceType())
                                  : nullptr;
    for (int32_t i = 0; i < p_tapes.GetCount(); ++i)
        compute_tape_centre_line(*p_tapes.get_tape(i), surface, p_zone);
}

void cut_back_converging_tape_ends(const t_ScriptStringSail& p_script, const t_liste_tape& p_tapes,
                                   bool p_startSide, t_liste_tape& pv_groupe, t_vect3 p_pointConvergence) {
    const double factor = p_script.f_tapeDegressionFactor;
    if (factor <= kDegressionOff)
        return;
    const float width = p_script.f_tapeWidth;
    std::vector<t_tape*> gathered;
    for (int32_t i = 0; i < p_tapes.GetCount(); ++i) {
        t_tape* tape = p_tapes.get_tape(i);
        const t_vect3 end = p_startSide ? tape->f_Pt1 : tape->f_Pt2;
        if (tape->f_SourceScript == &p_script && vect3_distance_sq(end, p_pointConvergence) < width * width)
            gathered.push_back(tape);
    }
    const auto n = static_cast<int32_t>(gathered.size());
    if (n > 2) {
        const std::vector<double> r = degression_lengths(n, factor, p_script.f_tapeDegressionRadius);
        std::vector<double> cutBacks(static_cast<size_t>(n));
        cutBacks.front() = r[0];
        cutBacks.back() = r[1];
        std::vector<double> remaining(r.begin() + 2, r.end());
        const double randomness = p_script.f_tapeDegressionRandomNess;
        int32_t stride = randomness > 0 ? round_half_even(randomness) : 0;
        size_t pick = 0;
        for (int32_t t = 1; t < n - 1; ++t) {
            if (pick >= remaining.size()) {
                stride = stride >= 2 ? stride - 1 : 0;
                pick = 0;
            }
            cutBacks[static_cast<size_t>(t)] = remaining[pick];
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pick));
            pick += static_cast<size_t>(stride);
        }
        for (int32_t t = 0; t < n; ++t) {
            t_tape& tape = *gathered[static_cast<size_t>(t)];
            const auto l = static_cast<float>(cutBacks[static_cast<size_t>(t)]);
            const t_polygone_3d& line = *tape.f_polyPointsLigneCentrale;
            if (p_startSide)
                tape.f_Pt1 = line.PointaDev(l, true, true);
            else
                tape.f_Pt2 = line.PointaDev(line.longueur_dev() - l, true, true);
        }
    }
    for (t_tape* tape : gathered)
        if (pv_groupe.IndexOf(tape) < 0)
            pv_groupe.ajouter(tape);
}

} // namespace tv
