// Density-mode tape paths: the density cuts across the band of a script, the tape positions along
// each cut spaced by its densities, the connections of tapes from cut to cut and the sampled
// paths with their staggered starts and ends.
#include "curves/bezier.h"
#include "curves/courbe.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/list_ops.h"
#include "foundation/listes.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "script_operations/tape_layout.h"
#include "script_operations/tape_paths.h"
#include "seams/script_string_sail.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

// A moved support loses the points after its new end that turn more than this (22.5 degrees).
constexpr float kMarginTurnMax = 0.39269908f;
// Cuts and chords shorter than this share of the longer support count as points.
constexpr float kShortCutShare = 1.0f / 50.0f;
// The angle between tape and cut is taken as at least this (6 degrees).
constexpr float kTapeMinCutAngle = 0.10471975511965978f;
// The along step of the tape direction, and the across step of the cut direction.
constexpr float kTapeDirectionStep = 0.05f;
// Densities are taken as at least this, so that the spacing stays finite.
constexpr float kTapeMinDensity = 0.01f;
// The most tape positions on one cut.
constexpr int32_t kMaxCutPositions = 100000;
// The connection threshold of an end interval whose cut copies its neighbour's positions.
constexpr float kCopiedEndThreshold = 0.1f;
// 2D cut lengths below these give no relative position.
constexpr float kCutAcrossLengthMin = 1e-8f;
// At or below this 2D length, compute_across takes the position along the 3D cut as it stands,
// because dividing by so short a projected length would magnify small projection errors.
constexpr float kCutPlaneLengthMin = 0.01f;
// Staggered starts and ends, as shares of the interval's samples, by odd and even counts.
constexpr double kStartStaggerOdd = 0.4;
// Odd and even starts take different shares so that neighbouring tape starts do not line up. In an
// interval of 100 samples the odd ones begin at sample 40 and the even ones at sample 25.
constexpr double kStartStaggerEven = 0.25;
// Ends alternate in the same way but further into the interval: with 100 samples, odd ends stop at
// sample 75 and even ends at sample 60.
constexpr double kEndStaggerOdd = 0.75;
constexpr double kEndStaggerEven = 0.6;
// Samples per unit of along position, at least the minimum.
constexpr float kSamplesPerUnit = 100.0f;
// Sample indices are divided by the count less one, so the minimum also keeps that divisor above
// zero when two cuts share the same along position.
constexpr int32_t kMinPieceSamples = 10;
// The sections of a computed cut.
constexpr int32_t kTapeCutSections = 50;

// The sample index of a staggered start or end.
int32_t tape_stagger_index(double p_share, int32_t p_samples) {
    // For 10 samples or more the shares in use, at most 0.75, give an index below the last sample,
    // so a staggered start still has a piece left to run up to its cut.
    return static_cast<int32_t>(Round(p_share * static_cast<double>(p_samples)));
}

// Crosses the line through P along D with the line through Q along E. Returns false for nearly
// parallel lines and then leaves pv_X untouched, so a caller must test the result before reading
// the point.
bool density_cross_lines(t_vect2 p_P, t_vect2 p_D, t_vect2 p_Q, t_vect2 p_E, t_vect2& pv_X) {
    const float det = vect2_cross(p_D, p_E);
    if (std::fabs(det) < kDensityParallelLines)
        return false;
    // vect2_sub(a, b) is the vector from a to b here and in the rest of the code. With P (0, 0), D
    // (1, 0), Q (2, -1) and E (0, 1), det is 1 and t is 2, so the lines cross at (2, 0).
    const float t = vect2_cross(vect2_sub(p_P, p_Q), p_E) / det;
    pv_X = vect2_add(p_P, vect2_scale(p_D, t));
    return true;
}

// The polyline without consecutive points closer than p_distance, in p_sections equal sections.
std::unique_ptr<t_polygone_2d> resampled_cut(const t_polygone_2d& p_poly, int32_t p_sections) {
    auto result = std::make_unique<t_polygone_2d>();
    // Each point is compared with the last one kept, not with its predecessor in the input, so a
    // run of tiny steps is thinned out until the steps add up to the merge distance.
    for (int32_t i = 0; i < p_poly.GetCount(); ++i)
        if (result->GetCount() == 0 ||
            vect2_distance(result->Items(result->GetCount() - 1), p_poly.Items(i)) >= kCutMergeDistance)
            result->Ajouter(p_poly.Items(i));
    // A polyline that collapses to a single point is returned as it is, without sections. Callers
    // that need a real cut have to check the count, as outline_density_cut does.
    if (result->GetCount() >= 2)
        result->discretiserSansTenirCompteDesCoins(p_sections);
    return result;
}

// Gives p_sections + 1 evenly spaced points with both ends included. p_sections must be at least 1
// because it is the divisor. Equal ends give that many coincident points, not an empty cut.
std::unique_ptr<t_polygone_2d> straight_density_cut(t_vect2 p_P, t_vect2 p_Q, int32_t p_sections) {
    auto cut = std::make_unique<t_polygone_2d>();
    for (int32_t k = 0; k <= p_sections; ++k)
        cut->Ajouter(vect2_add(
            p_P, vect2_scale(vect2_sub(p_P, p_Q), static_cast<float>(k) / static_cast<float>(p_sections))));
    return cut;
}

// The zone's outline from the corner at P to the corner at Q when both are corners with overlap
// next to each other; nil otherwise.
std::unique_ptr<t_polygone_2d> outline_density_cut(t_contour_zone& p_contour, t_vect2 p_P, t_vect2 p_Q,
                                                   int32_t p_sections) {
    const t_polygone_2d& corners = p_contour.GetcoinsAvecRecou_projete();
    const t_liste_indice* indices = p_contour.Getindices_coinsAvecRecou();
    const int32_t count = corners.GetCount() - 1; // the closing corner repeats the first
    // The index list must also hold an entry for the closing corner, since the wrap-around below
    // may ask for entry count.
    if (indices == nullptr || count < 2 || indices->GetCount() < count + 1)
        return nullptr;
    // Finds the corner nearest to the point, or -1 when none lies within the match distance. The
    // closing corner is left out of the search, so the joint between last and first corner is
    // reported as 0.
    const auto corner_at = [&](t_vect2 p_point) {
        int32_t best = -1;
        float bestDistance = kCornerMatchDistance;
        for (int32_t i = 0; i < count; ++i) {
            const float d = vect2_distance(corners.Items(i), p_point);
            if (d <= bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        return best;
    };
    // The corner numbers are adjusted below so that neighbours differ by one even across the
    // closing corner. With four corners, P at 0 and Q at 3 become 4 and 3, which makes the walk go
    // backwards over the last side.
    int32_t i = corner_at(p_P);
    int32_t j = corner_at(p_Q);
    if (i < 0 || j < 0)
        return nullptr;
    // Corner 0 is also the closing corner, after the last one.
    if (i == 0 && j == count - 1)
        i = count;
    else if (j == 0 && i == count - 1)
        j = count;
    // Corners that are not neighbours have no single side of the outline between them. The nil
    // result makes edge_density_cut draw a cut of its own.
    if (std::abs(i - j) != 1)
        return nullptr;
    const t_polygone_2d& outline = p_contour.Getpolygone_projete();
    const int32_t n = outline.GetCount();
    const int32_t from = indices->get_valeur(i);
    const int32_t to = indices->get_valeur(j);
    if (n < 2 || from < 0 || to < 0 || from >= n || to >= n)
        return nullptr;
    // The walk follows the corner order and wraps at the ends of the point list: in a list of 100
    // points, going forward from 95 to 5 passes 99 and then 0. The bound on walked stops it after
    // one full turn.
    const int32_t step = i < j ? 1 : -1;
    t_polygone_2d stretch;
    int32_t k = from;
    stretch.Ajouter(outline.Items(k));
    for (int32_t walked = 0; k != to && walked < n; ++walked) {
        k = (k + step + n) % n;
        stretch.Ajouter(outline.Items(k));
    }
    // Resampling merges coincident points, so a side that shrinks to one point is refused here and
    // the caller falls back to another kind of cut.
    auto cut = resampled_cut(stretch, p_sections);
    return cut->GetCount() >= 2 ? std::move(cut) : nullptr;
}

// The start (or end) cut between the first (or last) points of the two supports.
std::unique_ptr<t_polygone_2d> edge_density_cut(t_contour_zone* p_contour, const t_polygone_2d& p_support1,
                                                const t_polygone_2d& p_support2, bool p_start,
                                                int32_t p_sections, bool p_bezier, float p_factor1,
                                                float p_factor2) {
    // Both supports are taken to run the same way, so their first points face each other at the
    // start and their last points at the end. The outline is tried first, then the curved cut if
    // asked for, then a straight one.
    const int32_t i1 = p_start ? 0 : p_support1.GetCount() - 1;
    const int32_t i2 = p_start ? 0 : p_support2.GetCount() - 1;
    const t_vect2 P = p_support1.Items(i1);
    const t_vect2 Q = p_support2.Items(i2);
    if (p_contour != nullptr)
        if (auto cut = outline_density_cut(*p_contour, P, Q, p_sections))
            return cut;
    if (p_bezier)
        return tape_bezier_cut(P, p_support1.GetTangenteLocale(i1, false, false), Q,
                               p_support2.GetTangenteLocale(i2, false, false), p_factor1, p_factor2,
                               p_sections);
    return straight_density_cut(P, Q, p_sections);
}

// Makes the cut begin (p_atStart) or end at p_end: the cut's points beyond it are dropped.
void end_density_cut_at(t_polygone_2d& pv_cut, t_vect2 p_end, bool p_atStart) {
    // The work below is written for the beginning of the cut. For the other end the cut is
    // reversed first and turned back after the insertion, so its direction is the same on return.
    if (!p_atStart)
        pv_cut.inverser();
    if (pv_cut.GetCount() >= 2) {
        // The new end is projected on its nearest segment to count the points lying before it. For
        // points at 0, 1, 2, 3 and an end at 1.4, k is 1 and t is 0.4, so two points go and 1.4,
        // 2, 3 remain. An end before the first point drops nothing and extends the cut.
        const int32_t k = pv_cut.trouveIndiceDepSegmentPlusProche(p_end);
        if (k >= 0 && k + 1 < pv_cut.GetCount()) {
            const t_vect2 a = pv_cut.Items(k);
            const t_vect2 ab = vect2_sub(a, pv_cut.Items(k + 1));
            const float len2 = vect2_length_sq(ab);
            const float t = len2 > 0 ? vect2_dot(vect2_sub(a, p_end), ab) / len2 : 0.0f;
            const int32_t behind = std::min(t > 0 ? k + 1 : k, pv_cut.GetCount() - 1);
            for (int32_t i = 0; i < behind; ++i)
                pv_cut.supprimer_element(0);
        }
    }
    pv_cut.inserer(p_end, 0);
    if (!p_atStart)
        pv_cut.inverser();
}

// Support p_index (0 or 1) moved by p_margin towards p_towards, its ends brought onto the lines
// of the start and end cuts, and the cuts ending on it.
void move_density_support(t_polygone_2d& pv_support, int32_t p_index, float p_margin, t_vect2 p_towards,
                          t_polygone_2d& pv_startCut, t_polygone_2d& pv_endCut, float p_shortLength) {
    if (pv_support.GetCount() < 2)
        return;
    // The side to move to is judged at the support point nearest the middle of the band. A
    // perpendicular there that points towards the middle means the left side, otherwise the right.
    const int32_t nearest = pv_support.trouveIndicePointPlusProche(p_towards);
    const t_vect2 perp = vect2_unit(pv_support.GetPerpLocale(nearest, false, false));
    const bool left = vect2_dot(perp, vect2_sub(pv_support.Items(nearest), p_towards)) > 0;
    t_polygone_2d moved;
    pv_support.RecupererPolyRecouvrement(p_margin, left, &moved);
    // An offset that collapses leaves both the support and the cuts unchanged, so they still fit
    // each other.
    if (moved.GetCount() < 2)
        return;
    // Cuts run from the first support to the second, so support 0 holds their first points and
    // support 1 their last. This decides which end of each cut is read and trimmed.
    const bool firstSupport = p_index == 0;
    for (const bool start : {true, false}) {
        t_polygone_2d& cut = start ? pv_startCut : pv_endCut;
        // A very short cut has no dependable direction to cross with. The moved support then keeps
        // its own end, and the cut is still brought to it further down.
        if (cut.GetCount() >= 2 && cut.longueur_dev() >= p_shortLength) {
            // The cut's end on this support and its direction there.
            const int32_t c = firstSupport ? 0 : cut.GetCount() - 1;
            const t_vect2 cutDirection = vect2_unit(cut.GetTangenteLocale(c, false, false));
            const int32_t e = start ? 0 : moved.GetCount() - 1;
            const t_vect2 supportDirection = vect2_unit(moved.GetTangenteLocale(e, false, false));
            t_vect2 crossing;
            if (density_cross_lines(moved.Items(e), supportDirection, cut.Items(c), cutDirection, crossing)) {
                if (start) {
                    // The crossing may lie inside the moved support, which then folds back on
                    // itself. With points 0, 1, 2 and a crossing at 0.5, the list 0.5, 0, 1, 2
                    // turns sharply at 0, so that point goes and 0.5, 1, 2 stays. At least two
                    // points are kept.
                    moved.inserer(crossing, 0);
                    while (moved.GetCount() > 2 &&
                           std::fabs(moved.AngleAuPoint(1, false, false)) > kMarginTurnMax)
                        moved.supprimer_element(1);
                } else {
                    moved.Ajouter(crossing);
                    while (moved.GetCount() > 2 &&
                           std::fabs(moved.AngleAuPoint(moved.GetCount() - 2, false, false)) > kMarginTurnMax)
                        moved.supprimer_element(moved.GetCount() - 2);
                }
            }
        }
        // This runs whether or not a crossing was found, so that the cut ends exactly on the end
        // of the moved support.
        if (cut.GetCount() >= 1)
            end_density_cut_at(cut, start ? moved.Items(0) : moved.Items(moved.GetCount() - 1), firstSupport);
    }
    // The support has a new developed length from here on. The caller has to measure it again
    // before using relative positions on it.
    pv_support.transfererFrom(moved);
}

// The normalised shape of an edge cut and its developed length.
std::unique_ptr<t_polygone_2d> normalised_cut_shape(const t_polygone_2d& p_cut, float p_shortLength,
                                                    int32_t p_sections, float& pv_length) {
    std::unique_ptr<t_polygone_2d> shape;
    if (p_cut.longueur_corde() < p_shortLength) {
        shape = straight_density_cut({0, 0}, {1, 0}, p_sections);
        pv_length = 1.0f;
    } else {
        shape = t_polygone_2d::copie(p_cut);
        shape->SetAdim();
        pv_length = shape->longueur_dev();
    }
    shape->CalculerLongueursDevAuxPoints();
    return shape;
}

// One density cut of the band and what is laid along it.
struct DensityCut {
    // Points into the layout's f_planeCuts, which owns the polyline and must outlive this cut.
    const t_polygone_2d* plane = nullptr;
    t_polygone_3d surface;
    float length3d = 0.0f;
    float length2d = 0.0f;
    float along = 0.0f;
    const t_liste_reels* densities = nullptr; // nil: density 1 all along
    // Average of the raw densities, without the floor. A negative value means that place_positions
    // lays nothing on this cut; lay then copies the neighbour's positions if it is the first or
    // the last cut.
    float mean = 1.0f;
    // Tape positions relative to the developed length of the 3D cut, in increasing order. The last
    // one may exceed 1.
    std::vector<float> positions;
    // The same tapes in the same order, relative to the 2D length. The paths are built from these
    // values, while matching between cuts uses positions.
    std::vector<float> across;

    float density_at(float p_position) const {
        if (densities == nullptr)
            return 1.0f;
        // The floor keeps the step in place_positions finite: a density of 0 counts as 0.01, which
        // spaces the tapes a hundred times wider than density 1.
        return std::max(Get_Valeur_interpo_lineaire(*densities, p_position), kTapeMinDensity);
    }
    t_vect2 plane_point(float p_position) const { return plane->PointaRel(p_position, length2d, true); }
};

// Divides by the count, so the list must not be empty; lay checks this before the call.
float density_mean_of(const t_liste_reels& p_values) {
    double sum = 0;
    for (int32_t i = 0; i < p_values.GetCount(); ++i)
        sum += p_values.GET_valeur(i);
    return static_cast<float>(sum / p_values.GetCount());
}

// Everything the paths of one script read.
class DensityLayout {
public:
    // The contour is dereferenced here, so the zone must have one. lay_density_tape_paths returns
    // early when it does not.
    DensityLayout(t_arbre_zones& p_zone, const t_ScriptStringSail& p_script, bool p_flat)
        : f_zone(p_zone), f_script(p_script), f_flat(p_flat), f_contour(*p_zone.Getcontour()) {}

    // Meant for one call per object: the plane cuts, surface points and positions are appended to
    // and never emptied first.
    void lay(const t_courbe& p_first, const t_courbe& p_last, std::vector<TapeLayoutPath>& pv_paths);

private:
    t_vect3 on_surface(t_vect2 p_point) { return project_tape_point(f_zone, p_point, f_flat).point; }
    t_vect2 interpolated(int32_t p_a, int32_t p_b, float p_s, float p_t) const;
    t_vect3 tape_direction(int32_t p_cut, float p_s);
    void place_positions(DensityCut& pv_cut, int32_t p_index);
    void compute_across(DensityCut& pv_cut);
    int32_t samples(int32_t p_a) const;
    void append_piece(int32_t p_a, float p_s0, float p_s1, int32_t p_from, int32_t p_to,
                      t_polygone_2d& pv_path) const;
    void lengthen_staggered(t_polygone_2d& pv_path, bool p_atStart, float p_s, float p_u) const;
    void ordinary_paths(std::vector<TapeLayoutPath>& pv_paths);
    void light_skin_paths(std::vector<TapeLayoutPath>& pv_paths);

    t_arbre_zones& f_zone;
    const t_ScriptStringSail& f_script;
    bool f_flat;
    t_contour_zone& f_contour;
    t_polygone_2d f_support1;
    t_polygone_2d f_support2;
    // Holds one cut per density position, in the same order, so that index m means the same cut
    // here, in f_cuts and in the script's lists.
    t_liste_polygone_2d f_planeCuts;
    std::unique_ptr<t_polygone_2d> f_shapeStart;
    std::unique_ptr<t_polygone_2d> f_shapeEnd;
    // Holds the addresses of the two supports and two shapes above, so the layout must stay where
    // it is once lay has filled this.
    TapeDensityBand f_band;
    std::vector<DensityCut> f_cuts;
    // Entry m is the largest gap allowed between positions on cuts m and m + 1 for a tape to
    // connect them.
    std::vector<float> f_thresholds; // per interval
};

// Joins the points at the same relative position p_s on two cuts by a straight line and takes the
// point at share p_t of it: 0 lies on cut p_a and 1 on cut p_b.
t_vect2 DensityLayout::interpolated(int32_t p_a, int32_t p_b, float p_s, float p_t) const {
    const t_vect2 a = f_cuts[static_cast<size_t>(p_a)].plane_point(p_s);
    const t_vect2 b = f_cuts[static_cast<size_t>(p_b)].plane_point(p_s);
    return vect2_add(a, vect2_scale(vect2_sub(a, b), p_t));
}

t_vect3 DensityLayout::tape_direction(int32_t p_cut, float p_s) {
    t_vect2 first;
    t_vect2 second;
    const auto n = static_cast<int32_t>(f_cuts.size());
    if (!f_script.f_tapeLightSkin) {
        // The direction is the difference between two band points 0.05 apart at the same across
        // position. Near the start the second point is taken ahead, elsewhere behind, so it stays
        // on the band: 0.02 looks at 0.07, and 1 looks at 0.95.
        const float u = f_cuts[static_cast<size_t>(p_cut)].along;
        first = f_band.point(p_s, u);
        second = f_band.point(p_s, u < kTapeDirectionStep ? u + kTapeDirectionStep : u - kTapeDirectionStep);
    } else if (p_cut == 0) {
        first = interpolated(0, 1, p_s, 0.0f);
        second = interpolated(0, 1, p_s, kTapeDirectionStep);
    } else if (p_cut == n - 1) {
        first = interpolated(p_cut - 1, p_cut, p_s, 1.0f - kTapeDirectionStep);
        second = interpolated(p_cut - 1, p_cut, p_s, 1.0f);
    } else {
        // Light-skin tapes take their positions from the longer cut of each interval, so the
        // direction is taken towards the longer neighbours. For lengths 10, 8, 6 the middle cut
        // uses the last 0.05 of the interval before it. When both neighbours are longer, the line
        // from one to the other is used.
        const auto length = [&](int32_t p_i) { return f_cuts[static_cast<size_t>(p_i)].length2d; };
        const int32_t a = length(p_cut - 1) > length(p_cut) ? p_cut - 1 : p_cut;
        const int32_t b = length(p_cut + 1) > length(p_cut) ? p_cut + 1 : p_cut;
        if (a == p_cut && b == p_cut) {
            // No neighbour is longer, so the direction spans the cut itself, from 0.05 before it
            // to 0.05 after it.
            first = interpolated(p_cut - 1, p_cut, p_s, 1.0f - kTapeDirectionStep);
            second = interpolated(p_cut, p_cut + 1, p_s, kTapeDirectionStep);
        } else {
            first = interpolated(a, b, p_s, a == p_cut ? 0.0f : 1.0f - kTapeDirectionStep);
            second = interpolated(a, b, p_s, b == p_cut ? 1.0f : kTapeDirectionStep);
        }
    }
    // Both points are put on the surface before the difference is taken, because the angle in
    // place_positions is measured against a 3D tangent of the cut.
    return vect3_unit(vect3_sub(on_surface(first), on_surface(second)));
}

// Walks along the 3D cut and sets the next tape one step further, the step depending on the
// density and the tape angle at the current place. It reads neighbouring cuts through
// tape_direction, so all cuts must have their polylines and lengths first.
void DensityLayout::place_positions(DensityCut& pv_cut, int32_t p_index) {
    const float w = f_script.f_tapeWidth;
    const float length = pv_cut.length3d;
    if (pv_cut.mean < 0)
        return;
    // On a cut shorter than two tape widths the rounded mean density is used as a number of tapes,
    // at least one. A mean of 3 gives 0, 0.5 and 1; a mean of 0.4 gives a single tape at 0.5. The
    // options that leave out the first and last path do not apply here.
    if (length < 2 * w) {
        const auto count = static_cast<int32_t>(Round(static_cast<double>(std::max(pv_cut.mean, 1.0f))));
        if (count <= 1) {
            pv_cut.positions.push_back(0.5f);
            return;
        }
        for (int32_t k = 0; k < count; ++k)
            pv_cut.positions.push_back(static_cast<float>(k) / static_cast<float>(count - 1));
        return;
    }
    float x = 0.0f;
    pv_cut.positions.push_back(0.0f);
    // The position is stored after the step, so the last one lies at or past the end. For length
    // 100 and a constant step of 30 the positions are 0, 0.3, 0.6, 0.9 and 1.2.
    while (x < length) {
        if (static_cast<int32_t>(pv_cut.positions.size()) >= kMaxCutPositions) {
            Log("Tape script: density cut " + std::to_string(p_index) + " holds " +
                std::to_string(kMaxCutPositions) + " tapes, the most a cut takes; the rest are not laid.");
            break;
        }
        const float relative = x / length;
        const float density = pv_cut.density_at(relative);
        const t_vect3 P = pv_cut.surface.PointaRel(relative, length, false);
        const int32_t nearest = pv_cut.surface.trouveIndicePointPlusProche(P, 0.0f);
        const t_vect3 T = pv_cut.surface.TrouveTgteAtIndice(std::max(nearest, 0), kCutTangentNeighbour);
        // The direction is needed at a position on the 2D cut, so the surface point is projected
        // back and measured there. A cut without 2D length uses its start.
        float r = 0.0f;
        if (pv_cut.length2d > kCutAcrossLengthMin)
            r = pv_cut.plane->PositionLongueurDevPoint(f_contour.Projeter_Point3d_Sur_PlanRef(P)) /
                pv_cut.length2d;
        const t_vect3 V = tape_direction(p_index, r);
        // The comparison below is negated on purpose: an angle that is not a number fails the test
        // and is replaced by the minimum instead of spreading into x.
        float phi = vect3_angle(V, T);
        if (!(phi >= kTapeMinCutAngle)) // also a direction that could not be taken
            phi = kTapeMinCutAngle;
        // A tape crossing at a slant covers more of the cut. With width 10 and density 2 the step
        // is 5 at a right angle and 10 at 30 degrees.
        x += w / std::fabs(std::sin(phi)) / density;
        pv_cut.positions.push_back(x / length);
    }
    // Both removals come after the walk, so leaving out a path does not shift the others.
    if (!f_script.f_IncludePathAtBeginningOfGroup && !pv_cut.positions.empty())
        pv_cut.positions.erase(pv_cut.positions.begin());
    if (!f_script.f_IncludePathAtEndOfGroup && !pv_cut.positions.empty())
        pv_cut.positions.pop_back();
}

// Turns positions on the 3D cut into positions on its projection. The two differ because the
// projection shortens steep parts of the surface more than flat ones. It must run after lay has
// copied positions to the edge cuts, so that the copies are measured on their own cut.
void DensityLayout::compute_across(DensityCut& pv_cut) {
    pv_cut.across.clear();
    for (const float p : pv_cut.positions) {
        if (pv_cut.length2d <= kCutPlaneLengthMin) {
            pv_cut.across.push_back(p);
            continue;
        }
        const t_vect3 P = pv_cut.surface.PointaRel(p, pv_cut.length3d, true);
        pv_cut.across.push_back(
            pv_cut.plane->PositionLongueurDevPoint(f_contour.Projeter_Point3d_Sur_PlanRef(P)) /
            pv_cut.length2d);
    }
}

// p_a must not be the last cut, since the interval runs to the next one. A span of 0.3 gives 30
// samples; a span of 0.05 would give 5 and is raised to 10.
int32_t DensityLayout::samples(int32_t p_a) const {
    const float span = f_cuts[static_cast<size_t>(p_a) + 1].along - f_cuts[static_cast<size_t>(p_a)].along;
    return std::max(kMinPieceSamples,
                    static_cast<int32_t>(Round(static_cast<double>(kSamplesPerUnit * span))));
}

// Appends samples p_from to p_to of interval p_a, both included, while the across position passes
// evenly from p_s0 to p_s1. Sample 0 lies on cut p_a and sample K - 1 on the next. Equal across
// values keep the tape at a constant position, as staggered pieces do.
void DensityLayout::append_piece(int32_t p_a, float p_s0, float p_s1, int32_t p_from, int32_t p_to,
                                 t_polygone_2d& pv_path) const {
    const float ua = f_cuts[static_cast<size_t>(p_a)].along;
    const float ub = f_cuts[static_cast<size_t>(p_a) + 1].along;
    const int32_t K = samples(p_a);
    for (int32_t k = p_from; k <= p_to; ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(K - 1);
        const float u = ua + f * (ub - ua);
        const t_vect2 a = f_band.point(p_s0, u);
        const t_vect2 b = f_band.point(p_s1, u);
        pv_path.Ajouter(vect2_add(a, vect2_scale(vect2_sub(a, b), f)));
    }
}

// A staggered end reaches a tape width past where it stops, seen across the cut direction there.
void DensityLayout::lengthen_staggered(t_polygone_2d& pv_path, bool p_atStart, float p_s, float p_u) const {
    if (pv_path.GetCount() < 2)
        return;
    // The cut direction is taken from band points 0.05 to each side, at the place where the tape
    // stops, which is usually between two density cuts.
    const t_vect2 cutDirection =
        vect2_sub(f_band.point(p_s - kTapeDirectionStep, p_u), f_band.point(p_s + kTapeDirectionStep, p_u));
    const int32_t last = pv_path.GetCount() - 1;
    const t_vect2 tangent = p_atStart ? vect2_unit(vect2_sub(pv_path.Items(0), pv_path.Items(1)))
                                      : vect2_unit(vect2_sub(pv_path.Items(last - 1), pv_path.Items(last)));
    // The normal is turned to the side of the cut direction, so that phi measures the slant of the
    // cut and not its supplement: 0 when the cut is square to the tape.
    t_vect2 normal = vect2_perpendicular(tangent, true);
    if (vect2_dot(normal, cutDirection) < 0)
        normal = vect2_scale(normal, -1.0f);
    const float phi = vect2_angle(normal, cutDirection);
    // With an overlap of 4, a width of 50 and a slant of 30 degrees the path grows by 2 + 25 = 27.
    // A square cut adds only half the overlap.
    const float extension = f_script.f_tapeOverlap / 2 + f_script.f_tapeWidth * std::fabs(std::sin(phi));
    if (extension > 0)
        pv_path.prolongerDe(extension, p_atStart, !p_atStart);
}

// First links the positions of neighbouring cuts, then follows each chain of links as one path. A
// chain begins where a position has no link backwards and ends at the last cut or where there is
// no link forwards.
void DensityLayout::ordinary_paths(std::vector<TapeLayoutPath>& pv_paths) {
    const auto n = static_cast<int32_t>(f_cuts.size());
    std::vector<std::vector<int32_t>> forward(static_cast<size_t>(n));
    std::vector<std::vector<int32_t>> backward(static_cast<size_t>(n));
    for (int32_t m = 0; m < n; ++m) {
        forward[static_cast<size_t>(m)].assign(f_cuts[static_cast<size_t>(m)].positions.size(), -1);
        backward[static_cast<size_t>(m)].assign(f_cuts[static_cast<size_t>(m)].positions.size(), -1);
    }
    for (int32_t m = 0; m + 1 < n; ++m) {
        const std::vector<float>& here = f_cuts[static_cast<size_t>(m)].positions;
        const std::vector<float>& next = f_cuts[static_cast<size_t>(m) + 1].positions;
        std::vector<int32_t>& fwd = forward[static_cast<size_t>(m)];
        std::vector<int32_t>& bwd = backward[static_cast<size_t>(m) + 1];
        const float threshold = f_thresholds[static_cast<size_t>(m)];
        for (size_t i = 0; i < here.size(); ++i)
            fwd[i] = match_tape_position(here[i], next, threshold);
        for (size_t j = 0; j < next.size(); ++j)
            bwd[j] = match_tape_position(next[j], here, threshold);
        // Only mutual matches connect.
        const std::vector<int32_t> fwdFound = fwd;
        // The tests below read these copies, so links removed in one loop do not affect the other.
        // For positions 0.30 and 0.34 facing 0.33, both choose it, but it chooses 0.34, so the
        // tape at 0.30 stays unconnected.
        const std::vector<int32_t> bwdFound = bwd;
        for (size_t i = 0; i < fwd.size(); ++i)
            if (fwd[i] >= 0 && bwdFound[static_cast<size_t>(fwd[i])] != static_cast<int32_t>(i))
                fwd[i] = -1;
        for (size_t j = 0; j < bwd.size(); ++j)
            if (bwd[j] >= 0 && fwdFound[static_cast<size_t>(bwd[j])] != static_cast<int32_t>(j))
                bwd[j] = -1;
    }
    // The number of unconnected ends up to each position staggers the ends.
    std::vector<std::vector<int32_t>> endRank(static_cast<size_t>(n));
    // The count includes the position itself, so successive unconnected tapes on a cut get ranks
    // 1, 2, 3 and alternate between the odd and even shares.
    for (int32_t m = 0; m < n; ++m) {
        int32_t count = 0;
        for (const int32_t q : forward[static_cast<size_t>(m)]) {
            if (q < 0)
                ++count;
            endRank[static_cast<size_t>(m)].push_back(count);
        }
    }
    for (int32_t m = 0; m < n; ++m) {
        const DensityCut& cut = f_cuts[static_cast<size_t>(m)];
        int32_t startRank = 0;
        // A position linked backwards already belongs to a path begun on an earlier cut. Skipping
        // it puts each position in exactly one path.
        for (size_t i = 0; i < cut.positions.size(); ++i) {
            if (m > 0 && backward[static_cast<size_t>(m)][i] >= 0)
                continue;
            ++startRank;
            TapeLayoutPath path;
            path.points = std::make_unique<t_polygone_2d>();
            t_polygone_2d& points = *path.points;
            // The code tells which edges the path reaches: 0 the first cut only, 1 the last only,
            // 2 both and -1 neither. It starts as 0 on the first cut and is updated when the chain
            // arrives at the last.
            path.endCode = 0;
            bool staggeredStart = false;
            float startAlong = 0.0f;
            const float startAcross = cut.across[i];
            if (m > 0) {
                path.endCode = m == n - 1 ? 1 : -1;
                // A tape that begins on an inner or last cut starts earlier, inside the interval
                // before it, and runs to the cut at its own across position.
                const int32_t K = samples(m - 1);
                const int32_t first =
                    tape_stagger_index(startRank % 2 == 1 ? kStartStaggerOdd : kStartStaggerEven, K);
                append_piece(m - 1, startAcross, startAcross, first, K - 1, points);
                staggeredStart = true;
                const float ua = f_cuts[static_cast<size_t>(m) - 1].along;
                // The along position of the first sample, needed later to lengthen the start. For
                // an interval from 0.2 to 0.5 with 30 samples, an odd start is sample 12, at 0.2 +
                // 12 / 29 * 0.3, about 0.324.
                startAlong = ua + static_cast<float>(first) / static_cast<float>(K - 1) * (cut.along - ua);
            }
            int32_t a = m;
            size_t p = i;
            while (a < n - 1) {
                const int32_t q = forward[static_cast<size_t>(a)][p];
                const int32_t K = samples(a);
                // When the path already has points, its last one lies on cut a, so sample 0 is
                // skipped to avoid a double point, which would have no tangent.
                const int32_t from = points.GetCount() == 0 ? 0 : 1;
                const float s0 = f_cuts[static_cast<size_t>(a)].across[p];
                if (q >= 0) {
                    append_piece(a, s0, f_cuts[static_cast<size_t>(a) + 1].across[static_cast<size_t>(q)],
                                 from, K - 1, points);
                    ++a;
                    p = static_cast<size_t>(q);
                    if (a == n - 1)
                        path.endCode = path.endCode == -1 ? 1 : 2;
                    continue;
                }
                // Without a link forwards the tape goes on at its own across position to the
                // staggered end, is lengthened there, and the chain is finished. Ends on the first
                // or last cut are not lengthened here.
                const int32_t rank = endRank[static_cast<size_t>(a)][p];
                const int32_t last = tape_stagger_index(rank % 2 == 1 ? kEndStaggerOdd : kEndStaggerEven, K);
                append_piece(a, s0, s0, from, last, points);
                const float ua = f_cuts[static_cast<size_t>(a)].along;
                const float ub = f_cuts[static_cast<size_t>(a) + 1].along;
                lengthen_staggered(points, false, s0,
                                   ua + static_cast<float>(last) / static_cast<float>(K - 1) * (ub - ua));
                break;
            }
            if (staggeredStart)
                lengthen_staggered(points, true, startAcross, startAlong);
            pv_paths.push_back(std::move(path));
        }
    }
}

// Each interval gets its own separate tapes, with no links from one interval to the next. They run
// straight between the same across position on both cuts.
void DensityLayout::light_skin_paths(std::vector<TapeLayoutPath>& pv_paths) {
    const auto n = static_cast<int32_t>(f_cuts.size());
    const float w = f_script.f_tapeWidth;
    for (int32_t m = 0; m + 1 < n; ++m) {
        const DensityCut& here = f_cuts[static_cast<size_t>(m)];
        const DensityCut& next = f_cuts[static_cast<size_t>(m) + 1];
        const DensityCut& longer = next.length3d > here.length3d ? next : here;
        // A single interval runs from the first edge to the last.
        const int32_t code = n == 2 ? 2 : m == 0 ? 0 : m == n - 2 ? 1 : -1;
        const int32_t K = samples(m);
        // The longer cut sets the number and places of the tapes; on equal lengths it is the
        // earlier one. The across values are relative, so they apply to the shorter cut too, where
        // the tapes come closer together.
        for (const float s : longer.across) {
            TapeLayoutPath path;
            path.points = std::make_unique<t_polygone_2d>();
            path.endCode = code;
            const t_vect2 a = here.plane_point(s);
            const t_vect2 b = next.plane_point(s);
            for (int32_t k = 0; k < K; ++k)
                path.points->Ajouter(vect2_add(
                    a, vect2_scale(vect2_sub(a, b), static_cast<float>(k) / static_cast<float>(K - 1))));
            for (const bool start : {true, false}) {
                t_polygone_2d& points = *path.points;
                const t_polygone_2d& cut = start ? *here.plane : *next.plane;
                const t_vect2 end = start ? points.Items(0) : points.Items(points.GetCount() - 1);
                const t_vect2 cutTangent =
                    cut.GetTangenteLocale(cut.trouveIndicePointPlusProche(end), false, false);
                const t_vect2 tangent = vect2_unit(vect2_sub(a, b));
                t_vect2 normal = vect2_perpendicular(tangent, true);
                if (vect2_dot(normal, cutTangent) < 0)
                    normal = vect2_scale(normal, -1.0f);
                const float phi = vect2_angle(normal, cutTangent);
                // Works as in lengthen_staggered but with half the tape width: an overlap of 4, a
                // width of 50 and a slant of 30 degrees give 2 + 12.5 = 14.5. Both ends of the
                // path are lengthened.
                const float extension = f_script.f_tapeOverlap / 2 + w / 2 * std::fabs(std::sin(phi));
                if (extension > 0)
                    points.prolongerDe(extension, start, !start);
            }
            pv_paths.push_back(std::move(path));
        }
    }
}

void DensityLayout::lay(const t_courbe& p_first, const t_courbe& p_last,
                        std::vector<TapeLayoutPath>& pv_paths) {
    const t_liste_reels& positions = f_script.f_tapeDensitiesPos;
    const int32_t n = positions.GetCount();
    // At least two positions are needed, for the start and the end cut. The code below relies on
    // it when it reads the second cut and sizes the thresholds by n - 1.
    if (n < 2 || f_script.f_tapeWidth <= 0)
        return;
    f_support1.transfererFrom(p_first.GetPolygone2d());
    f_support2.transfererFrom(p_last.GetPolygone2d());
    if (f_support1.GetCount() < 2 || f_support2.GetCount() < 2)
        return;
    // The lengths and supports are passed by reference and change when margins move the supports,
    // so the band must be filled after the call.
    float length1 = f_support1.longueur_dev();
    float length2 = f_support2.longueur_dev();
    float shapeStartLength = 1.0f;
    float shapeEndLength = 1.0f;
    CalculerCourbesCoupeDefinitionDensiteTapes(
        f_zone, f_support1, f_support2, length1, length2, f_planeCuts, kTapeCutSections, positions,
        f_shapeStart, f_shapeEnd, shapeStartLength, shapeEndLength, f_script.f_tapeZoneOutlineMargins,
        f_script.f_tapeLightSkin, f_script.f_tapeLightSkinFactor1, f_script.f_tapeLightSkinFactor2);
    f_support1.CalculerLongueursDevAuxPoints();
    f_support2.CalculerLongueursDevAuxPoints();
    f_band = {&f_support1,        &f_support2,      length1,          length2,
              f_shapeStart.get(), f_shapeEnd.get(), shapeStartLength, shapeEndLength};

    f_cuts.resize(static_cast<size_t>(n));
    for (int32_t m = 0; m < n; ++m) {
        DensityCut& cut = f_cuts[static_cast<size_t>(m)];
        cut.plane = f_planeCuts.get_element(m);
        for (int32_t k = 0; k < cut.plane->GetCount(); ++k)
            cut.surface.ajouter(on_surface(cut.plane->Items(k)));
        cut.length3d = cut.surface.longueur_dev();
        cut.length2d = cut.plane->longueur_dev();
        cut.along = positions.GET_valeur(m);
        // A cut without a density list, or with an empty one, keeps density 1 all along and a mean
        // of 1.
        const t_liste_reels* densities =
            m < f_script.f_tapeDensities.GetCount() ? f_script.f_tapeDensities.get_liste_reels(m) : nullptr;
        if (densities != nullptr && densities->GetCount() > 0) {
            cut.densities = densities;
            cut.mean = density_mean_of(*densities);
        }
    }
    // A loop of its own, because tape_direction looks at the plane polylines and lengths of the
    // cuts on both sides.
    for (int32_t m = 0; m < n; ++m)
        place_positions(f_cuts[static_cast<size_t>(m)], m);
    // Edge cuts of negative density lay their neighbour's tapes, connected more loosely.
    f_thresholds.assign(static_cast<size_t>(n - 1), f_script.f_tapeConnexionThreshold);
    // The copy has to wait until the neighbour's positions are placed. Only the two edge cuts are
    // treated this way; an inner cut of negative density stays empty, and ordinary tapes end
    // before it.
    if (f_cuts.front().mean < 0) {
        f_cuts.front().positions = f_cuts[1].positions;
        f_thresholds.front() = kCopiedEndThreshold;
    }
    if (f_cuts.back().mean < 0) {
        f_cuts.back().positions = f_cuts[static_cast<size_t>(n) - 2].positions;
        f_thresholds.back() = kCopiedEndThreshold;
    }
    for (DensityCut& cut : f_cuts)
        compute_across(cut);

    if (f_script.f_tapeLightSkin)
        light_skin_paths(pv_paths);
    else
        ordinary_paths(pv_paths);
}

} // namespace

// Lays the chord between the supports at p_u and adds the sideways shape of the edge cuts, blended
// from the start shape at 0 to the end shape at 1. The shapes have a unit chord, so their
// deviation scales with the width of the band at that place.
t_vect2 TapeDensityBand::point(float p_s, float p_u) const {
    const t_vect2 P1 = support1->PointaRel(p_u, length1, true);
    const t_vect2 P2 = support2->PointaRel(p_u, length2, true);
    const t_vect2 c = vect2_sub(P1, P2);
    // The deviation of the normalised shape from its own chord at p_s. A straight shape gives (0,
    // 0), and the point then stays on the chord.
    const t_vect2 d0 = vect2_sub({p_s, 0}, shapeStart->PointaRel(p_s, shapeStartLength, true));
    const t_vect2 d100 = vect2_sub({p_s, 0}, shapeEnd->PointaRel(p_s, shapeEndLength, true));
    const t_vect2 d = vect2_add(d0, vect2_scale(vect2_sub(d0, d100), p_u));
    // d turned by the direction of c and scaled by its length.
    const t_vect2 turned{c[0] * d[0] - c[1] * d[1], c[1] * d[0] + c[0] * d[1]};
    return vect2_add(vect2_add(P1, vect2_scale(c, p_s)), turned);
}

// Draws a cut from P to Q in one of three forms: a cubic curve when either factor is not negative,
// an arc when both are negative, and a straight line when the arc has no centre. Each is resampled
// into the same number of sections.
std::unique_ptr<t_polygone_2d> tape_bezier_cut(t_vect2 p_P, t_vect2 p_tangent1, t_vect2 p_Q,
                                               t_vect2 p_tangent2, float p_factor1, float p_factor2,
                                               int32_t p_precision) {
    constexpr float kFactorMin = -1e-6f;
    const t_vect2 PQ = vect2_sub(p_P, p_Q);
    const float h = vect2_length(PQ);
    t_polygone_2d fine;
    if (p_factor1 >= kFactorMin || p_factor2 >= kFactorMin) {
        // Both normals are turned to face the other support, so that with positive factors the
        // curve leaves each support at a right angle and heads into the band.
        t_vect2 N1 = vect2_unit(vect2_perpendicular(p_tangent1, true));
        if (vect2_dot(N1, PQ) < 0)
            N1 = vect2_scale(N1, -1.0f);
        t_vect2 N2 = vect2_unit(vect2_perpendicular(p_tangent2, true));
        if (vect2_dot(N2, PQ) > 0)
            N2 = vect2_scale(N2, -1.0f);
        t_element_bezier element;
        element.set_point_controle(0, p_P);
        // The factors are shares of the distance between P and Q: for a distance of 100, a factor
        // of 0.3 puts the control point 30 away from its end. A factor of 0 puts it on the end
        // itself.
        element.set_point_controle(1, vect2_add(p_P, vect2_scale(N1, h * p_factor1)));
        element.set_point_controle(2, vect2_add(p_Q, vect2_scale(N2, h * p_factor2)));
        element.set_point_controle(3, p_Q);
        const int32_t intervals = std::max(element.Getprecision(), 1);
        for (int32_t k = 0; k <= intervals; ++k)
            fine.Ajouter(element.coordonnees(static_cast<float>(k) / static_cast<float>(intervals)));
    } else {
        t_vect2 centre;
        // The arc is centred where the two support tangents meet and keeps P's distance from that
        // centre while it turns towards Q. Parallel supports have no such centre.
        if (density_cross_lines(p_P, p_tangent1, p_Q, p_tangent2, centre)) {
            const t_vect2 CP = vect2_sub(centre, p_P);
            const float sweep = vect2_angle(CP, vect2_sub(centre, p_Q));
            for (int32_t k = 0; k <= p_precision; ++k)
                fine.Ajouter(vect2_add(centre, vect2_rotate_copy(CP, sweep * static_cast<float>(k) /
                                                                         static_cast<float>(p_precision))));
        } else {
            fine.Ajouter(p_P);
            fine.Ajouter(p_Q);
        }
    }
    return resampled_cut(fine, p_precision);
}

void CalculerCourbesCoupeDefinitionDensiteTapes(
    t_arbre_zones& p_zone, t_polygone_2d& p_polySupport1, t_polygone_2d& p_polySupport2, float& p_LDev1,
    float& p_LDev2, t_liste_polygone_2d& p_listePolyCoupesDefDensite2d, int32_t p_precision_coupe,
    const t_liste_reels& p_scriptTapeDensitiesPos, std::unique_ptr<t_polygone_2d>& p_poly2dCoupeAdim0,
    std::unique_ptr<t_polygone_2d>& p_poly2dCoupeAdim100, float& p_LDevPoly2dCoupeAdim0,
    float& p_LDevPoly2dCoupeAdim100, t_vect4 p_OutlineMargins, bool p_coupesCourbeBezier,
    float p_coupesCourbeBezierFactor1, float p_coupesCourbeBezierFactor2) {
    const int32_t sections = std::max(p_precision_coupe, 1);
    if (p_polySupport1.GetCount() < 1 || p_polySupport2.GetCount() < 1)
        return;
    // Measured before the margins are applied, so one limit serves the whole calculation: with
    // supports of 800 and 1000, cuts shorter than 20 count as points.
    const float shortLength = std::max(p_LDev1, p_LDev2) * kShortCutShare;
    t_contour_zone* contour = p_zone.Getcontour();
    // The edge cuts are made before the supports move, because their ends can match the outline's
    // corners only while the supports are in their first place.
    auto startCut =
        edge_density_cut(contour, p_polySupport1, p_polySupport2, true, sections, p_coupesCourbeBezier,
                         p_coupesCourbeBezierFactor1, p_coupesCourbeBezierFactor2);
    auto endCut =
        edge_density_cut(contour, p_polySupport1, p_polySupport2, false, sections, p_coupesCourbeBezier,
                         p_coupesCourbeBezierFactor1, p_coupesCourbeBezierFactor2);

    // Both margins move their supports towards the middle of the band.
    const t_vect2 middle = vect2_mean(p_polySupport1.PointaRel(0.5f, p_LDev1, false),
                                      p_polySupport2.PointaRel(0.5f, p_LDev2, false));
    // The middle is taken once, before either move, so the second support is not guided by the new
    // place of the first. Only the first two margins are used, and the second move works on cuts
    // the first has already trimmed.
    for (int32_t k = 0; k < 2; ++k) {
        const float margin = p_OutlineMargins[static_cast<size_t>(k)];
        if (margin <= kDensityMarginMin)
            continue;
        t_polygone_2d& support = k == 0 ? p_polySupport1 : p_polySupport2;
        move_density_support(support, k, margin, middle, *startCut, *endCut, shortLength);
        (k == 0 ? p_LDev1 : p_LDev2) = support.longueur_dev();
    }

    // Trimming can leave a cut too short for its shape to mean anything. It is then replaced by a
    // straight one between the same two ends.
    for (std::unique_ptr<t_polygone_2d>* cut : {&startCut, &endCut})
        if ((*cut)->GetCount() >= 1 && (*cut)->longueur_dev() < shortLength)
            *cut = straight_density_cut((*cut)->Items(0), (*cut)->Items((*cut)->GetCount() - 1), sections);

    p_poly2dCoupeAdim0 = normalised_cut_shape(*startCut, shortLength, sections, p_LDevPoly2dCoupeAdim0);
    p_poly2dCoupeAdim100 = normalised_cut_shape(*endCut, shortLength, sections, p_LDevPoly2dCoupeAdim100);
    p_polySupport1.CalculerLongueursDevAuxPoints();
    p_polySupport2.CalculerLongueursDevAuxPoints();
    const TapeDensityBand band{&p_polySupport1,
                               &p_polySupport2,
                               p_LDev1,
                               p_LDev2,
                               p_poly2dCoupeAdim0.get(),
                               p_poly2dCoupeAdim100.get(),
                               p_LDevPoly2dCoupeAdim0,
                               p_LDevPoly2dCoupeAdim100};

    const int32_t n = p_scriptTapeDensitiesPos.GetCount();
    p_listePolyCoupesDefDensite2d.Ajouter(std::move(startCut));
    // Only the inner positions are read: the first and last cuts lie at the ends of the supports
    // whatever values the list holds there. The cuts are appended in order, to a list the caller
    // should pass empty.
    for (int32_t l = 1; l + 1 < n; ++l) {
        const float u = p_scriptTapeDensitiesPos.GET_valeur(l);
        // Curved inner cuts are drawn afresh from the tangents at their own ends, while the others
        // follow the band and so take a blend of the two edge shapes.
        if (p_coupesCourbeBezier) {
            int32_t i1 = 0;
            int32_t i2 = 0;
            const t_vect2 P = p_polySupport1.PointaRel(u, p_LDev1, i1, true);
            const t_vect2 Q = p_polySupport2.PointaRel(u, p_LDev2, i2, true);
            const t_vect2 t1 =
                p_polySupport1.GetTangenteLocale(p_polySupport1.trouveIndicePointPlusProche(P), false, false);
            const t_vect2 t2 =
                p_polySupport2.GetTangenteLocale(p_polySupport2.trouveIndicePointPlusProche(Q), false, false);
            p_listePolyCoupesDefDensite2d.Ajouter(tape_bezier_cut(P, t1, Q, t2, p_coupesCourbeBezierFactor1,
                                                                  p_coupesCourbeBezierFactor2, sections));
            continue;
        }
        auto cut = std::make_unique<t_polygone_2d>();
        for (int32_t k = 0; k <= sections; ++k)
            cut->Ajouter(band.point(static_cast<float>(k) / static_cast<float>(sections), u));
        p_listePolyCoupesDefDensite2d.Ajouter(std::move(cut));
    }
    p_listePolyCoupesDefDensite2d.Ajouter(std::move(endCut));
}

// Expects increasing values and returns the index of the nearest one strictly within the
// threshold, or -1. For 0.5 among 0.1, 0.45, 0.52 and 0.9 with threshold 0.1, it takes 0.45, then
// the closer 0.52, and stops at 0.9.
int32_t match_tape_position(float p_x, const std::vector<float>& p_values, float p_threshold) {
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (size_t k = 0; k < p_values.size(); ++k) {
        const float d = std::fabs(p_values[k] - p_x);
        if ((best < 0 || d < bestDistance) && d < p_threshold) {
            best = static_cast<int32_t>(k);
            bestDistance = d;
        } else if (best >= 0) {
            break;
        }
    }
    return best;
}

void lay_density_tape_paths(t_arbre_zones& p_zone, const t_ScriptStringSail& p_script,
                            const t_courbe& p_first, const t_courbe& p_last, bool p_flatSail,
                            std::vector<TapeLayoutPath>& pv_paths) {
    // Nothing is laid for a zone without a contour, and pv_paths keeps what it held. Otherwise new
    // paths are added after those already in it.
    if (p_zone.Getcontour() == nullptr)
        return;
    DensityLayout layout(p_zone, p_script, p_flatSail);
    layout.lay(p_first, p_last, pv_paths);
}

} // namespace tv
