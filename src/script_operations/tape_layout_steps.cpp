// The steps of the tape layout that work on one path, one piece or one tape: cutting a path into
// laid pieces, the tapes of a piece, the keep-passes thinning, the finishing of centre lines.
#include "script_operations/tape_layout.h"

#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "layout_scripts/tapes.h"
#include "seams/script_string_sail.h"
#include "surface/bicourbe.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/profil.h"
#include "surface/skeleton.h"
#include "surface/surface_records.h"
#include "zones/arbre_zones.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Consecutive points of a piece closer than this are one.
constexpr float kPieceCloseDistance = 0.001f;
// A tape end this close to the root outline lies on it.
constexpr float kMinLengthOnOutline = 0.01f;

// A law with fewer than two control points counts as flat. Otherwise the second coordinate of the
// point at index 1 alone decides, so later control points have no influence on the answer.
bool tilt_law_is_flat(const t_bicourbe& p_edge) {
    t_polygone_2d points;
    p_edge.Getdevers().FillPolyPtsControles(points);
    return points.GetCount() < 2 || std::fabs(points.Items(1)[1]) <= kFlatCornerTolerance;
}

// Copy of the piece without the points closer than the limit to the point kept before them.
void remove_close_piece_points(t_polygone_2d& pv_piece) {
    // The first point stays whatever follows, while the last one goes when it lies too close to
    // the last kept point. Distances run from the kept point, not the previous one: at 0, 0.0006
    // and 0.0012 the second is dropped and the third kept. A piece shorter than the limit can
    // therefore shrink to a single point, so callers must check the count again.
    if (pv_piece.GetCount() < 2)
        return;
    t_polygone_2d kept;
    kept.Ajouter(pv_piece.Items(0));
    for (int32_t i = 1; i < pv_piece.GetCount(); ++i)
        if (vect2_distance(pv_piece.Items(i), kept.Items(kept.GetCount() - 1)) >= kPieceCloseDistance)
            kept.Ajouter(pv_piece.Items(i));
    pv_piece.vider();
    for (int32_t i = 0; i < kept.GetCount(); ++i)
        pv_piece.Ajouter(kept.Items(i));
}

// The squared distance is enough because keep_tape_passes just compares these values with each
// other.
float tape_middle_distance_sq(const t_tape& a, const t_tape& b) {
    return vect3_distance_sq(vect3_middle(a.f_Pt1, a.f_Pt2), vect3_middle(b.f_Pt1, b.f_Pt2));
}

} // namespace

// The parts are joined without a separator, so zone "Z1", role "A" and index 3 give the prefix
// followed by "Z1A3". Code that looks a point up by name has to build the same string.
std::string tape_reference_point_name(const std::string& p_zoneIdentifier, const char* p_role,
                                      int32_t p_scriptIndex) {
    return std::string(kTapeRefPointPrefix) + p_zoneIdentifier + p_role + std::to_string(p_scriptIndex);
}

// Each test can only rule flatness out: corner heights first, then the tilt laws of the four
// edges, then the depth of the control sections. A missing skeleton is not flat, whereas a null
// control section is skipped and a skeleton without control sections can still be flat.
bool is_flat_sail(const t_skeleton* p_skeleton) {
    if (p_skeleton == nullptr)
        return false;
    const t_triangle& corners = p_skeleton->Gettriangle();
    for (const t_vect3& corner : {corners.amure, corners.drisse, corners.ecoute, corners.corne})
        if (std::fabs(corner[2]) > kFlatCornerTolerance)
            return false;
    const t_Contour& outline = p_skeleton->Getcontour();
    for (const t_bicourbe* edge :
         {&outline.Getchute(), &outline.Getcorne(), &outline.Getguindant(), &outline.Getbordure()})
        if (!tilt_law_is_flat(*edge))
            return false;
    for (int32_t i = 0; i < p_skeleton->GetNbSectionsDeControle(); ++i) {
        const t_Profil* section = p_skeleton->get_sectionDeControle(i);
        if (section != nullptr && std::fabs(section->GetVa()) > kFlatSectionDepthTolerance)
            return false;
    }
    return true;
}

// Tries the zone's surface first and falls back to the contour's reference plane when the point
// lies outside it, so a point beyond the zone still gets a position and a normal. Without a
// contour the result of the surface call is kept as it is.
TapeSurfacePoint project_tape_point(t_arbre_zones& p_zone, t_vect2 p_point, bool p_flatSail) {
    TapeSurfacePoint result;
    bool out = true;
    bool onMould = false;
    ptr_triangleSurface triangle = nullptr;
    t_vect3 normal{0, 0, 1};
    result.point = p_zone.Point_PlanRef_To_Surface(p_point, out, triangle, onMould, normal, true, p_flatSail,
                                                   false, {0, 0, 0}, false, false);
    t_contour_zone* contour = p_zone.Getcontour();
    if (out && contour != nullptr)
        result.point = contour->Coord3D_PointProjete(p_point);
    if (p_flatSail) {
        // The plane is the sail: its points are on it.
        result.normal = contour != nullptr ? contour->GetPlanRef_Normale() : normal;
        result.onMould = !out;
    } else {
        // Must come after the fallback above: with no triangle hit, the normal is approximated at
        // the final point, which may have been replaced by the one from the plane.
        result.normal =
            triangle != nullptr ? triangle->normal : p_zone.CalculNormaleLocaleApprox(result.point);
        // A point outside the surface is not reported as on the mould, even if the projection set
        // its flag.
        result.onMould = onMould && !out;
    }
    return result;
}

// Each piece goes through a fixed sequence: end extensions from the outline and scarf boundaries,
// removal of close points, development on the surface, then straightening. The result can hold
// fewer pieces than the cut, so use the section stored in a piece, not its position in the list,
// to find its place along the path.
std::vector<TapeLaidPiece> lay_tape_path_pieces(t_arbre_zones& p_zone, const t_polygone_2d& p_path,
                                                int32_t p_endCode, const t_ScriptStringSail& p_script,
                                                const TapePathGeometry& p_geometry) {
    // Absent geometry is replaced by empty lists here, so the helpers below get valid references
    // and need no null checks. The references point at the caller's data, which must outlive the
    // call.
    static const std::vector<TapeScarfLine> noLines;
    const std::vector<TapeScarfLine>& lines =
        p_geometry.scarfLines != nullptr ? *p_geometry.scarfLines : noLines;
    const t_polygone_2d empty;
    const t_polygone_2d& rootMargin = p_geometry.rootMargin != nullptr ? *p_geometry.rootMargin : empty;
    const t_polygone_2d& outline = p_geometry.zoneOutline != nullptr ? *p_geometry.zoneOutline : empty;
    const t_polygone_2d& zoneMargin = p_geometry.zoneMargin != nullptr ? *p_geometry.zoneMargin : empty;
    const float scarfOverlap = p_script.f_tapeScarfOverlap;
    const bool bounded = scarfOverlap > 0.001f;
    const auto lineCount = static_cast<int32_t>(lines.size());

    std::vector<TapePathPiece> cut =
        cut_tape_path_at_scarf_lines(p_path, lines, rootMargin, scarfOverlap, p_script.f_tapeScarfMode);
    std::vector<TapeLaidPiece> result;
    result.reserve(cut.size());
    const TapeStraightening rules{p_script.f_tapeEndSeuilFlecheDouglasPeucker, p_script.f_tapeMinLength,
                                  p_script.f_tapeEndAngle};
    for (TapePathPiece& entry : cut) {
        TapeLaidPiece laid;
        laid.section = entry.section;
        laid.piece = std::move(entry.piece);
        t_polygone_2d& piece = *laid.piece;
        const int32_t p = entry.section;
        const t_polygone_2d* before =
            bounded && p > 0 && p <= lineCount ? lines[static_cast<size_t>(p - 1)].rightBoundary : nullptr;
        const t_polygone_2d* after =
            bounded && p >= 0 && p < lineCount ? lines[static_cast<size_t>(p)].leftBoundary : nullptr;
        const bool lightSkin = p_script.f_tapeLightSkin;
        // In light-skin mode the start extension is computed for end code 0 and the end extension
        // for end code 1; otherwise the entry keeps its initial value. Outside that mode both are
        // computed.
        if (!(lightSkin && p_endCode != 0))
            laid.extensions[0] = tape_end_extension(piece, true, outline, p_geometry.tolerance,
                                                    p_script.f_tapeWidth, before, after, zoneMargin);
        if (!(lightSkin && p_endCode != 1))
            laid.extensions[1] = tape_end_extension(piece, false, outline, p_geometry.tolerance,
                                                    p_script.f_tapeWidth, before, after, zoneMargin);

        remove_close_piece_points(piece);
        t_polygone_2d developed;
        // Two points already form a straight line, so there is nothing to develop and the
        // straightening receives an empty developed line.
        if (piece.GetCount() > 2) {
            t_polygone_3d points;
            t_polygone_3d normals;
            for (int32_t i = 0; i < piece.GetCount(); ++i) {
                const TapeSurfacePoint s = project_tape_point(p_zone, piece.Items(i), p_geometry.flatSail);
                points.ajouter(s.point);
                normals.ajouter(s.normal);
            }
            develop_tape_polyline(points, normals, developed);
        }
        straighten_tape_piece(piece, developed, rules, laid.extensions);
        // Tested after the straightening because both it and the point removal take the piece as
        // input. A piece with fewer than two points has no segment to make a tape from.
        if (piece.GetCount() >= 2)
            result.push_back(std::move(laid));
    }
    return result;
}

// Passes the path's end code down to its pieces: the first can inherit the start, the last the
// end, and those between get -1. A path of code 2 cut in three gives 0, -1, 1; one of code 0 gives
// 0, -1, -1. An uncut path keeps its code, including 2.
int32_t tape_piece_end_code(int32_t p_pathCode, int32_t p_index, int32_t p_count) {
    if (p_count == 1)
        return p_pathCode;
    if (p_index == 0)
        return p_pathCode == 0 || p_pathCode == 2 ? 0 : -1;
    if (p_index == p_count - 1)
        return p_pathCode == 1 || p_pathCode == 2 ? 1 : -1;
    return -1;
}

// An empty filter keeps every path, but a filter made of blanks and separators alone keeps none,
// since no item then matches.
bool tape_debug_keeps_path(const std::string& p_filter, int32_t p_path) {
    if (p_filter.empty())
        return true;
    std::stringstream items(p_filter);
    std::string item;
    while (std::getline(items, item, ';')) {
        // Blanks around a number are trimmed, so "3; 7" matches path 7 as well as path 3.
        const size_t first = item.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        const size_t last = item.find_last_not_of(" \t");
        const std::string number = item.substr(first, last - first + 1);
        try {
            size_t used = 0;
            const int value = std::stoi(number, &used);
            // The whole item must be consumed: std::stoi reads "7a" as 7 but uses one character of
            // two, so the item is rejected. Text without a number, or a number too large for int,
            // throws and is ignored below.
            if (used == number.size() && value == p_path)
                return true;
        } catch (const std::exception&) {
            // Not a path number: it keeps no path.
        }
    }
    return false;
}

// Makes one tape per pair of neighbouring points, so n points append n - 1 tapes behind those
// already in the list. The piece's two extensions go to its first and last tape, which are the
// same tape when there is one segment.
void append_piece_tapes(const std::vector<TapeSurfacePoint>& p_points, const TapePieceInfo& p_info,
                        t_ScriptStringSail& p_script, std::vector<std::unique_ptr<t_tape>>& pv_tapes) {
    if (p_points.size() < 2)
        return;
    const size_t segments = p_points.size() - 1;
    const float halfOverlap = p_script.f_tapeOverlap / 2;
    for (size_t j = 0; j < segments; ++j) {
        auto tape = std::make_unique<t_tape>();
        const TapeSurfacePoint& a = p_points[j];
        const TapeSurfacePoint& b = p_points[j + 1];
        // The tape refers to the script by address, so the script must stay alive and in place as
        // long as the tape uses it.
        tape->f_SourceScript = &p_script;
        tape->f_Pt1 = a.point;
        tape->f_Pt2 = b.point;
        tape->f_NormalePt1 = a.normal;
        tape->f_NormalePt2 = b.normal;
        tape->f_Pt1IniOnMould = a.onMould;
        tape->f_Pt2IniOnMould = b.onMould;
        tape->f_idPass = p_info.idPass;
        tape->f_idSection = p_info.idSection;
        const t_vect3 d = vect3_unit(vect3_sub(a.point, b.point));
        if (j > 0)
            tape->f_Pt1 = vect3_add_scaled(tape->f_Pt1, d, -halfOverlap);
        if (j + 1 < segments)
            tape->f_Pt2 = vect3_add_scaled(tape->f_Pt2, d, halfOverlap);
        if (j == 0)
            tape->f_prolongationTape[0] = p_info.extensions[0];
        if (j + 1 == segments)
            tape->f_prolongationTape[1] = p_info.extensions[1];
        // A lone tape takes the piece's code whole, so it can carry 2 for both ends. In a longer
        // piece code 2 is split: 0 on the first tape and 1 on the last, while inner tapes keep
        // their default.
        if (segments == 1) {
            tape->f_tapeIsExtreme = p_info.endCode;
        } else if (j == 0) {
            if (p_info.endCode == 0 || p_info.endCode == 2)
                tape->f_tapeIsExtreme = 0;
        } else if (j + 1 == segments) {
            if (p_info.endCode == 1 || p_info.endCode == 2)
                tape->f_tapeIsExtreme = 1;
        }
        pv_tapes.push_back(std::move(tape));
    }
}

// Walks from the first tape to the nearest unvisited one, by tape middles, and keeps every other
// tape met. Of five tapes, a value of 1 keeps the second and fourth visited; any greater value
// keeps the first, third and fifth. Zero or less leaves the list untouched. The search is
// quadratic in the number of tapes.
void keep_tape_passes(std::vector<std::unique_ptr<t_tape>>& pv_tapes, int32_t p_keepPasses) {
    if (p_keepPasses <= 0 || pv_tapes.empty())
        return;
    const size_t n = pv_tapes.size();
    std::vector<bool> visited(n, false);
    std::vector<bool> keep(n, false);
    bool keepThis = p_keepPasses != 1;
    size_t current = 0;
    for (size_t step = 0; step < n; ++step) {
        visited[current] = true;
        keep[current] = keepThis;
        keepThis = !keepThis;
        size_t next = n;
        float best = std::numeric_limits<float>::max();
        for (size_t i = 0; i < n; ++i) {
            if (visited[i])
                continue;
            const float d = tape_middle_distance_sq(*pv_tapes[current], *pv_tapes[i]);
            // The first unvisited tape is accepted whatever its distance, so the walk goes on as
            // long as one remains.
            if (next == n || d < best) {
                best = d;
                next = i;
            }
        }
        if (next == n)
            break;
        current = next;
    }
    // Survivors are collected in list order, not in the order of the walk; the dropped tapes are
    // destroyed when the list is replaced.
    std::vector<std::unique_ptr<t_tape>> kept;
    for (size_t i = 0; i < n; ++i)
        if (keep[i])
            kept.push_back(std::move(pv_tapes[i]));
    pv_tapes = std::move(kept);
}

// The two plane points must correspond to the first and last points of the centre line, because
// their distances to the outline decide which end grows.
void extend_tape_to_min_length(t_tape& pv_tape, float p_minLength, t_vect2 p_startInPlane,
                               t_vect2 p_endInPlane, const t_polygone_2d& p_rootOutline) {
    t_polygone_3d& line = pv_tape.GetPolyPointsLigneCentrale();
    if (line.GetCount() < 2)
        return;
    const float length = line.longueur_dev();
    if (!(length < p_minLength))
        return;
    const float missing = p_minLength - length;
    int32_t i1 = -1;
    int32_t i2 = -1;
    t_vect2 foot1{};
    t_vect2 foot2{};
    ProjectPointOnPolylineIdx(p_startInPlane, p_rootOutline, i1, foot1);
    ProjectPointOnPolylineIdx(p_endInPlane, p_rootOutline, i2, foot2);
    // An end without a foot on the outline counts as infinitely far. If neither end has one,
    // neither is on the outline and the missing length is shared equally.
    const float d1 = i1 >= 0 ? vect2_distance(p_startInPlane, foot1) : std::numeric_limits<float>::max();
    const float d2 = i2 >= 0 ? vect2_distance(p_endInPlane, foot2) : std::numeric_limits<float>::max();
    const bool on1 = d1 < kMinLengthOnOutline;
    const bool on2 = d2 < kMinLengthOnOutline;
    const int32_t n = p_rootOutline.GetCount();
    bool oneEnd = on1 != on2;
    if (on1 && on2) {
        // Both ends on one stretch of the outline (neighbouring segments, or across its closing
        // point): the tape runs along the edge and grows like a tape with one end on it.
        oneEnd = std::abs(i1 - i2) <= 1 || (i1 >= n - 2 && i2 <= 1) || (i2 >= n - 2 && i1 <= 1);
    }
    if (oneEnd) {
        // All the missing length goes to the end farther from the outline: grown at the other,
        // the tape would leave the sail and stay short on it.
        if (d2 > d1)
            line.prolongerDe(missing, false, true, false);
        else
            line.prolongerDe(missing, true, false, false);
    } else {
        line.prolongerDe(missing / 2, true, true, false);
    }
    // The tape's end points are stored apart from its centre line and have to follow it once it
    // has grown.
    pv_tape.f_Pt1 = line.Items(0);
    pv_tape.f_Pt2 = line.Items(line.GetCount() - 1);
}

// The loop bounds protect the first and last points, so the tape keeps its ends; of two close
// points at an end, the inner one goes.
void remove_close_centre_line_points(t_tape& pv_tape) {
    t_polygone_3d& line = pv_tape.GetPolyPointsLigneCentrale();
    t_polygone_3d& normals = pv_tape.GetPolyNormalesPointsLigneCentrale();
    int32_t i = 1;
    while (i + 1 < line.GetCount()) {
        if (vect3_distance_sq(line.Items(i), line.Items(i - 1)) < kCentreLineCloseSq ||
            vect3_distance_sq(line.Items(i), line.Items(i + 1)) < kCentreLineCloseSq) {
            // The index stays put after a removal, so the point that moves into this place is
            // tested against its new neighbours. The normal at the same index goes too, which
            // keeps the two lists aligned.
            line.supprimer_element(i);
            if (i < normals.GetCount())
                normals.supprimer_element(i);
        } else {
            ++i;
        }
    }
}

} // namespace tv
