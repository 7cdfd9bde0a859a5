/*
 * Cuts a tape path in the plane into pieces at the scarf lines and prepares such pieces for
 * laying: a narrow strip along a 3D line is flattened, the extra length an end needs at the
 * outline is measured, and a piece is reduced to a few straight segments. The functions share no
 * state and pass everything through their arguments. Flattening gives one plane point per 3D
 * point, and the straightening depends on that match: it judges bends on the flattened line but
 * picks the points of the piece by the same indices.
 */
#include "layout_scripts/tape_scarf_cutting.h"

#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace tv {

namespace {

// Half the width of the strip developed along a tape piece: narrow, so that it follows the line.
constexpr float kDevelopedStripHalfWidth = 0.005f;

// The apex of the triangle on the base from p_a to p_b whose other sides from p_a and from p_b
// are p_da and p_db long, on the side where the base turned by +90 degrees points; false when
// the lengths make no triangle.
bool strip_apex(t_vect2 p_a, t_vect2 p_b, float p_da, float p_db, t_vect2& pv_apex) {
    const double ux = static_cast<double>(p_b[0]) - p_a[0];
    const double uy = static_cast<double>(p_b[1]) - p_a[1];
    const double c = std::sqrt(ux * ux + uy * uy);
    if (c <= 0)
        return false;
    const double da = p_da;
    const double db = p_db;
    // Law of cosines: the distance from p_a to the foot of the apex on the base. With a base from
    // (0, 0) to (6, 0) and both sides 5, along is 36 / 12 = 3, across is the root of 25 - 9 = 4,
    // and the apex is (3, 4).
    const double along = (da * da - db * db + c * c) / (2 * c);
    const double across2 = da * da - along * along;
    // The sides cannot meet. pv_apex is left as it was, and develop_tape_polyline counts on that
    // for its fallback value.
    if (across2 < 0)
        return false;
    const double across = std::sqrt(across2);
    const double ex = ux / c;
    const double ey = uy / c;
    pv_apex = {static_cast<float>(p_a[0] + along * ex - across * ey),
               static_cast<float>(p_a[1] + along * ey + across * ex)};
    return true;
}

// Unsigned angle between two plane directions.
double plane_angle(t_vect2 a, t_vect2 b) {
    const double cross = static_cast<double>(a[0]) * b[1] - static_cast<double>(a[1]) * b[0];
    const double dot = static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1];
    // The arctangent of both products needs no unit vectors and stays accurate near 0 and 180
    // degrees, where an arccosine would not.
    return std::atan2(std::fabs(cross), dot);
}

// Length along the polyline from point p_from to point p_to.
float length_between(const t_polygone_2d& p_line, int32_t p_from, int32_t p_to) {
    float length = 0;
    for (int32_t i = p_from; i < p_to; ++i)
        length += vect2_distance(p_line.Items(i), p_line.Items(i + 1));
    return length;
}

// Thinning by the sag, then the segments checked against the minimum length.
void straighten_by_sag(const t_polygone_2d& p_piece, const t_polygone_2d& p_developed,
                       const TapeStraightening& p_rules, std::vector<t_vect2>& pv_kept, t_vect2& pv_ext) {
    t_polygone_3d developed;
    // The thinning works on 3D lines, so the flat points get a zero height. Only the surviving
    // indices are used afterwards; the thinned line itself is dropped.
    for (int32_t i = 0; i < p_developed.GetCount(); ++i)
        developed.ajouter({p_developed.Items(i)[0], p_developed.Items(i)[1], 0});
    t_polygone_3d thinned;
    t_liste_indice indices;
    DouglasPeucker3d(developed, thinned, &indices, p_rules.sag, 0.0f, false);
    for (int32_t k = 0; k < indices.GetCount(); ++k)
        pv_kept.push_back(p_piece.Items(indices.Items(k)));

    const float lmin = p_rules.minLength;
    size_t seg = 0;
    // Each pass either moves to the next segment or removes a point, so the loop ends. The two end
    // points are never removed: a short end segment is lengthened through its extension instead.
    while (pv_kept.size() >= 2 && seg + 1 < pv_kept.size()) {
        const float length = vect2_distance(pv_kept[seg], pv_kept[seg + 1]);
        if (pv_kept.size() == 2) {
            const float total = length + pv_ext[0] + pv_ext[1];
            // A single segment shares the missing length between both ends. With a length of 4,
            // extensions of 1 and 1 and a minimum of 10, the total is 6 and each extension grows
            // by 2 to 3.
            if (total < lmin) {
                pv_ext[0] += (lmin - total) / 2;
                pv_ext[1] += (lmin - total) / 2;
            }
            break;
        }
        if (seg == 0) {
            // Only the free end can grow. A length of 4 with an extension of 1 and a minimum of 10
            // raises the extension to 6.
            if (length + pv_ext[0] < lmin)
                pv_ext[0] += lmin - (length + pv_ext[0]);
            ++seg;
        } else if (seg + 2 == pv_kept.size()) {
            if (length + pv_ext[1] < lmin)
                pv_ext[1] += lmin - (length + pv_ext[1]);
            ++seg;
        } else if (length < lmin) {
            // The short middle segment gives up the point whose other neighbour is nearer.
            const float toNext = vect2_distance_sq(pv_kept[seg + 1], pv_kept[seg + 2]);
            const float toPrevious = vect2_distance_sq(pv_kept[seg], pv_kept[seg - 1]);
            // seg stays where it is, so the segment that now starts at this index is measured
            // next, possibly as the last one. On equal distances the point at seg + 1 goes.
            pv_kept.erase(pv_kept.begin() + static_cast<std::ptrdiff_t>(toNext > toPrevious ? seg : seg + 1));
        } else {
            ++seg;
        }
    }
}

// A new tape where the developed piece bends past the end angle.
void straighten_by_bends(const t_polygone_2d& p_piece, const t_polygone_2d& p_developed,
                         const TapeStraightening& p_rules, std::vector<t_vect2>& pv_kept, t_vect2 p_ext) {
    const int32_t m = p_piece.GetCount();
    // Indices of the points where a tape starts or ends. A piece of two or three points never
    // enters the loop below and keeps just its ends.
    std::vector<int32_t> kept{0};
    t_vect2 reference = point2d_difference(p_developed.Items(1), p_developed.Items(0));
    for (int32_t j = 1; j + 2 < m; ++j) {
        const t_vect2 direction = point2d_difference(p_developed.Items(j + 1), p_developed.Items(j));
        // The direction is compared with the reference of the current tape, not with the preceding
        // segment, so a gentle curve adds up: turns of 2 degrees each pass an end angle of 5 at
        // the third. While the tape is still too short, the bend is passed over and later points
        // are tested against the same reference.
        if (plane_angle(reference, direction) > p_rules.endAngle &&
            length_between(p_developed, kept.back(), j) >= p_rules.minLength) {
            // The next reference is the chord of the tape that ends here. It must be taken before
            // j is added, while kept.back() is still the start of that tape.
            reference = point2d_difference(p_developed.Items(j), p_developed.Items(kept.back()));
            kept.push_back(j);
        }
    }
    kept.push_back(m - 1);
    // A last tape that stays too short even with its end extension is merged into the one before
    // by dropping their common point: 0, 4, 9 becomes 0, 9. The size test protects the first
    // point.
    if (kept.size() > 2 &&
        length_between(p_developed, kept[kept.size() - 2], kept.back()) + p_ext[1] < p_rules.minLength)
        kept.erase(kept.end() - 2);
    for (const int32_t k : kept)
        pv_kept.push_back(p_piece.Items(k));
}

// The cut-back tolerance at the root margin.
constexpr float kRootMarginCut = 0.001f;
// Below this overlap the scarf lines do not cut.
constexpr float kScarfOverlapMin = 0.001f;

void cut_back_to_margin(t_polygone_2d& pv_piece, const t_polygone_2d& p_rootMargin) {
    if (p_rootMargin.GetCount() > 0)
        pv_piece.LimiterAuContourSansProlonger(p_rootMargin, kRootMarginCut, true, true);
}

// The points of the piece outside the margin before its first inside point, and after its last,
// all but the one next to it; everything when no point is inside.
void trim_to_margin(t_polygone_2d& pv_piece, const t_polygone_2d& p_rootMargin) {
    // Fewer than three points enclose no area, so the piece stays whole.
    if (p_rootMargin.GetCount() < 3)
        return;
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t i = 0; i < pv_piece.GetCount(); ++i)
        if (p_rootMargin.est_interieur(pv_piece.Items(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0) {
        // The emptied piece is discarded by the point count test at the end of
        // cut_tape_path_at_scarf_lines.
        pv_piece.vider();
        return;
    }
    // One outside point is kept on each side so that the segment reaching over the margin
    // survives. The tail goes first because removing the head would shift last. With points 0 to 9
    // and 3 to 6 inside, 9, 8, 1 and 0 go and 2 to 7 remain.
    for (int32_t i = pv_piece.GetCount() - 1; i > last + 1; --i)
        pv_piece.supprimer_element(i);
    for (int32_t i = first - 2; i >= 0; --i)
        pv_piece.supprimer_element(i);
}

// The sub-pieces of p_piece between its crossings (at the given points, on the given segments).
std::vector<std::unique_ptr<t_polygone_2d>> split_at_crossings(const t_polygone_2d& p_piece,
                                                               const t_liste_indice& p_segments,
                                                               const t_liste_vect2& p_points) {
    std::vector<std::unique_ptr<t_polygone_2d>> parts;
    const int32_t c = p_points.GetCount();
    // Each crossing point ends one part and starts the next, so c crossings give c + 1 parts; they
    // must come in order along the piece. With points 0 to 4 and crossings A on segment 1 and B on
    // segment 3, the parts are 0 1 A, A 2 3 B and B 4. Two crossings on one segment give a part of
    // just those two points.
    for (int32_t j = 0; j <= c; ++j) {
        auto part = std::make_unique<t_polygone_2d>();
        const int32_t from = j == 0 ? 0 : p_segments.Items(j - 1) + 1;
        const int32_t to = j == c ? p_piece.GetCount() - 1 : p_segments.Items(j);
        if (j > 0)
            part->Ajouter(p_points.Items(j - 1));
        for (int32_t i = from; i <= to; ++i)
            part->Ajouter(p_piece.Items(i));
        if (j < c)
            part->Ajouter(p_points.Items(j));
        parts.push_back(std::move(part));
    }
    return parts;
}

} // namespace

std::vector<TapePathPiece> cut_tape_path_at_scarf_lines(const t_polygone_2d& p_path,
                                                        const std::vector<TapeScarfLine>& p_lines,
                                                        const t_polygone_2d& p_rootMargin,
                                                        float p_scarfOverlap, int32_t p_scarfMode) {
    std::vector<TapePathPiece> pieces;
    std::vector<std::unique_ptr<t_polygone_2d>> current;
    current.push_back(std::make_unique<t_polygone_2d>(p_path));
    const auto nbLines = static_cast<int32_t>(p_lines.size());
    // With lines present but an overlap at or below the minimum, neither branch runs: the path
    // stays one piece and is only trimmed at the end.
    if (nbLines > 0 && p_scarfOverlap > kScarfOverlapMin) {
        for (int32_t l = 0; l < nbLines; ++l) {
            const TapeScarfLine& scarf = p_lines[static_cast<size_t>(l)];
            if (scarf.line == nullptr)
                continue;
            // What lies right of line l is finished and gets the group number l; the rest waits
            // here for the next line. With two lines the groups are 0, 1 and, for what is left
            // after both, 2.
            std::vector<std::unique_ptr<t_polygone_2d>> staying;
            for (auto& piece : current) {
                t_liste_indice onLine;
                t_liste_indice onPiece;
                t_liste_vect2 points;
                if (p_scarfMode == 0)
                    PolylineCrossingsWithPolygon(*scarf.line, *piece, onLine, onPiece, points);
                // A scarf mode other than 0 looks for no crossings, so each piece goes undivided
                // to the side where its middle point lies.
                if (points.GetCount() == 0) {
                    if (scarf.line->est_a_droite(piece->PointIndiceMilieu()))
                        pieces.push_back({std::move(piece), l});
                    else
                        staying.push_back(std::move(piece));
                    continue;
                }
                std::vector<std::unique_ptr<t_polygone_2d>> parts =
                    split_at_crossings(*piece, onPiece, points);
                const auto last = static_cast<int32_t>(parts.size()) - 1;
                for (int32_t j = 0; j <= last; ++j) {
                    std::unique_ptr<t_polygone_2d>& part = parts[static_cast<size_t>(j)];
                    // The middle point decides the side, since a cut end lies on the line itself
                    // and would tell nothing.
                    const bool right = scarf.line->est_a_droite(part->PointIndiceMilieu());
                    const t_polygone_2d* boundary = right ? scarf.leftBoundary : scarf.rightBoundary;
                    if (boundary != nullptr) {
                        // Only ends made by a cut are prolonged: the start of every part but the
                        // first, the end of every part but the last. The path's own two ends stay,
                        // and without a boundary the part stops at the crossing.
                        if (j > 0)
                            part->ProlongerJusquAuContour(true, *boundary, true);
                        if (j < last)
                            part->ProlongerJusquAuContour(false, *boundary, true);
                    }
                    // Done after the prolonging, which can carry an end past the root margin.
                    cut_back_to_margin(*part, p_rootMargin);
                    if (right)
                        pieces.push_back({std::move(part), l});
                    else
                        staying.push_back(std::move(part));
                }
            }
            current = std::move(staying);
        }
    } else if (nbLines == 0) {
        for (auto& piece : current)
            cut_back_to_margin(*piece, p_rootMargin);
    }
    for (auto& piece : current)
        pieces.push_back({std::move(piece), nbLines});

    std::vector<TapePathPiece> kept;
    // The result is ordered by group number, not by position along the path, and pieces trimmed to
    // fewer than two points are left out.
    for (TapePathPiece& entry : pieces) {
        trim_to_margin(*entry.piece, p_rootMargin);
        if (entry.piece->GetCount() >= 2)
            kept.push_back(std::move(entry));
    }
    return kept;
}

void develop_tape_polyline(const t_polygone_3d& p_points, const t_polygone_3d& p_normals,
                           t_polygone_2d& pv_developed) {
    pv_developed.vider();
    const int32_t n = p_points.GetCount();
    std::vector<t_vect3> left;
    std::vector<t_vect3> right;
    for (int32_t i = 0; i < n; ++i) {
        t_vect3 tangent{};
        // An end point has neighbours on one side only, so its tangent is taken from the end
        // segment; inner points use the local tangent.
        if (i == 0)
            tangent = point3d_sub(p_points.Items(p_points.IndicePointSuivantNonConfondu(0, false, false)),
                                  p_points.Items(0));
        else if (i == n - 1)
            tangent =
                point3d_sub(p_points.Items(n - 1),
                            p_points.Items(p_points.IndicePointPrecedentNonConfondu(n - 1, false, false)));
        else
            tangent = p_points.GetTangenteLocale(i, false, false, 0);
        const t_vect3 normal = i < p_normals.GetCount() ? p_normals.Items(i) : t_vect3{0, 0, 1};
        t_vect3 side = vect3_cross(tangent, normal);
        // Normalised before scaling, so that the strip has the same width however far apart the
        // points are.
        vect3_normalize(side);
        side = vect3_scale(side, kDevelopedStripHalfWidth);
        left.push_back(vect3_add(p_points.Items(i), side));
        right.push_back(point3d_sub(p_points.Items(i), side));
    }
    if (left.empty())
        return;
    // The first rung of the strip is centred on the origin along the y axis, left point above,
    // which puts the first developed point at (0, 0) and makes the strip run towards positive x.
    const float h = vect3_distance(left[0], right[0]);
    t_vect2 l{0, h / 2};
    t_vect2 r{0, -h / 2};
    pv_developed.Ajouter(vect2_middle(l, r));
    for (size_t i = 1; i < left.size(); ++i) {
        t_vect2 newLeft = r; // the point placed last, when no triangle is made
        // Each step lays two triangles that share the diagonal from the new left point to the old
        // right one, using the lengths measured in space. For a flat straight line with points 1
        // apart, the left point goes to (1, 0.005), the right one to (1, -0.005), and the
        // developed point is (1, 0).
        strip_apex(l, r, vect3_distance(left[i], left[i - 1]), vect3_distance(left[i], right[i - 1]),
                   newLeft);
        t_vect2 newRight = newLeft;
        strip_apex(newLeft, r, vect3_distance(right[i], left[i]), vect3_distance(right[i], right[i - 1]),
                   newRight);
        l = newLeft;
        r = newRight;
        // Added even when a triangle failed, so that the development keeps as many points as the
        // input, as straighten_tape_piece requires.
        pv_developed.Ajouter(vect2_middle(l, r));
    }
}

float tape_end_extension(const t_polygone_2d& p_piece, bool p_atStart, const t_polygone_2d& p_outline,
                         float p_tolerance, float p_width, const t_polygone_2d* p_rightBoundaryBefore,
                         const t_polygone_2d* p_leftBoundaryAfter, const t_polygone_2d& p_zoneMargin) {
    if (p_piece.GetCount() < 2)
        return 0.0f;
    const t_vect2 end = p_atStart ? p_piece.premier() : p_piece.dernier();
    int32_t segment = -1;
    // An end that does not lie on the outline gets no extension.
    if (!p_outline.PointIsOnPolygone(end, p_tolerance, segment) || segment < 0)
        return 0.0f;
    // Outward: away from the piece.
    t_vect2 outward = vect2_scale(p_piece.GetTangenteExtremite(p_atStart), -1.0f);
    t_vect2 normal = p_outline.GetPerpLocalePolyFerme(segment, false);
    if (vect2_normalize(outward) <= 0 || vect2_normalize(normal) <= 0)
        return 0.0f;
    // The outline's normal may point either way; turned to the side of the tape direction, it
    // makes an angle of at most 90 degrees.
    if (vect2_dot(normal, outward) < 0)
        normal = vect2_scale(normal, -1.0f);
    const double angle = plane_angle(normal, outward);
    // The length by which a square-cut end must pass the outline for its lagging corner to reach
    // it. A width of 20 meeting the outline's normal at 45 degrees gives 10; a tape leaving along
    // the normal gives 0. Near 90 degrees the value becomes huge, and the limits below cut it
    // down.
    t_vect2 far = vect2_add(end, vect2_scale(outward, static_cast<float>(std::tan(angle) * p_width / 2)));

    // end and far are captured by reference, so each later test works on the segment as already
    // shortened by the ones before.
    auto crossing = [&](const t_polygone_2d& p_line, t_vect2& pv_point) {
        int32_t id = -1;
        bool found = false;
        SegmentCrossingWithPolyline(p_line, end, far, id, pv_point, found);
        return found;
    };
    t_vect2 hit{};
    if (p_rightBoundaryBefore != nullptr && p_rightBoundaryBefore->GetCount() >= 2) {
        if (crossing(*p_rightBoundaryBefore, hit))
            far = hit;
        else if (p_rightBoundaryBefore->est_a_droite(far))
            far = end;
    }
    if (p_leftBoundaryAfter != nullptr && p_leftBoundaryAfter->GetCount() >= 2) {
        if (crossing(*p_leftBoundaryAfter, hit))
            far = hit;
        else if (!p_leftBoundaryAfter->est_a_droite(far))
            far = end;
    }
    // The extension counts whole inside the zone margin, otherwise up to where it meets the
    // margin; with no meeting point it is 0.
    if (p_zoneMargin.est_interieur(far))
        return vect2_distance(end, far);
    if (p_zoneMargin.GetCount() >= 2 && crossing(p_zoneMargin, hit))
        return vect2_distance(end, hit);
    return 0.0f;
}

void straighten_tape_piece(t_polygone_2d& pv_piece, const t_polygone_2d& p_developed,
                           const TapeStraightening& p_rules, t_vect2& pv_extensions) {
    if (pv_piece.GetCount() < 2)
        return;
    // A development that does not match the piece point for point is not used: the piece serves.
    const t_polygone_2d& developed = p_developed.GetCount() == pv_piece.GetCount() ? p_developed : pv_piece;
    std::vector<t_vect2> kept;
    // A positive sag selects the thinning, which may enlarge pv_extensions. The bend rule receives
    // them by value and leaves them unchanged.
    if (p_rules.sag > 0)
        straighten_by_sag(pv_piece, developed, p_rules, kept, pv_extensions);
    else
        straighten_by_bends(pv_piece, developed, p_rules, kept, pv_extensions);
    // Cleared only now: both rules copy points out of the piece, and developed may be the piece
    // itself.
    pv_piece.vider();
    for (const t_vect2& p : kept)
        pv_piece.Ajouter(p);
}

} // namespace tv
