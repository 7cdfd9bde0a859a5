// Crossings of lines, segments and polylines with 2D polylines and polygons, the ordering of the
// two crossings of a result, and the projection of a point on a polyline.
//
// A line is given by a point and a direction. Segment k of a polyline joins its points k and
// k + 1. Two signed side values straddle a line when the first is strictly on one side and the
// second on the other side or on it.
#pragma once

#include "curves/polygone_2d.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

// ---------------------------------------------------------------------------------------------
// Line crossings
// ---------------------------------------------------------------------------------------------

// The two outermost crossings of the infinite line with the polyline, ordered along p_dir
// (point[0] first). nombre is the number of crossings found; inter_Ok only for two crossings at
// least 1e-5 apart in x or in y. nombre and inter_Ok are always reset; position is 0 when the
// polyline has two points or more.
void IntersectLineWithPolyline(const t_liste_vect2& p_poly, t_vect2 p_point, t_vect2 p_dir,
                               t_res_idpoly& p_res);
// IntersectLineWithPolyline for many lines of one direction across one polyline, without walking
// the whole polyline for each: the points' positions across the direction are kept in runs that
// go one way, searched by bisection, and only the segments a line may cross are examined, with
// the same tests in the same order, so that the answer is the same to the bit. The polyline must
// stay as it is while the index is used.
class LineCrossingsIndex {
public:
    LineCrossingsIndex() = default;
    LineCrossingsIndex(const t_liste_vect2& p_poly, t_vect2 p_dir);

    // IntersectLineWithPolyline(the polyline, p_point, p_dir, p_res). A direction other than the
    // index's, or an empty index, walks the whole polyline.
    void Intersect(t_vect2 p_point, t_vect2 p_dir, t_res_idpoly& p_res) const;

private:
    // Points first..last, whose positions never fall (rising) or never rise along the run. Its
    // keys, the positions on a rising run and their negatives on a falling one, never fall; the
    // key range from the first point's to the last's is cut into as many equal buckets as the run
    // has segments: f_edges holds their lower edges and f_buckets the first point of the run
    // whose key reaches each edge, followed by last + 1.
    struct Run {
        int32_t first = 0;
        int32_t last = 0;
        bool rising = true;
        size_t buckets = 0; // where the run's edges and bucket starts begin
        double low = 0.0;   // the first point's key
        double scale = 0.0; // buckets per unit of key, 0 when every key is the same
    };
    double Key(const Run& p_run, size_t p_point) const {
        return p_run.rising ? f_position[p_point] : -f_position[p_point];
    }
    void FillBuckets(Run& p_run);
    // The first point of the run whose key reaches p_key (p_strict: exceeds it), last + 1 for none.
    int32_t FirstReaching(const Run& p_run, double p_key, bool p_strict) const;
    // The end indices pv_from..pv_to of the segments of the run whose positions reach into
    // [p_low, p_high] (none when pv_from > pv_to).
    void Segments(const Run& p_run, double p_low, double p_high, int32_t& pv_from, int32_t& pv_to) const;

    const t_liste_vect2* f_poly = nullptr;
    t_vect2 f_dir{};
    // Each point's position across the direction: x Dy - y Dx.
    std::vector<double> f_position;
    std::vector<Run> f_runs;
    std::vector<double> f_edges;
    std::vector<int32_t> f_buckets;
    // The largest coordinate magnitude of the points, which bounds the rounding of the tests.
    double f_extent = 0.0;
    // False when a point is not finite: every line then walks the whole polyline.
    bool f_usable = false;
};

// The same for a polygon.
void IntersectLineWithPolygon2d(const t_polygone_2d& p_poly, t_vect2 p_point, t_vect2 p_dir,
                                t_res_idpoly& p_res);
// The crossing of p_res nearer p_ref and the farther one, with their segment indices; on a tie
// point[1] is the nearer. With one crossing both are that one; with none the four outputs are
// left as they are. pv_interOk always receives p_res.inter_Ok.
void ResIdPolyNearestFirst(t_vect2 p_ref, const t_res_idpoly& p_res, t_vect2& pv_ptProche, t_vect2& pv_ptLoin,
                           int32_t& pv_idProche, int32_t& pv_idLoin, bool& pv_interOk);
// Exchanges the two crossings and their indices when there are two.
void ResIdPolySwap(t_res_idpoly& p_res);

// ---------------------------------------------------------------------------------------------
// Polyline crossings
// ---------------------------------------------------------------------------------------------

// Crossings of two polylines (p_polyA of three points or more, p_polyB of two or more). With
// more than two crossings the two farthest apart are kept. p_resA holds the crossings with the
// segment indices of A, p_resB the same crossings with those of B; position is -1 in both.
// When a polyline is too short or the frames (recomputed) do not overlap, p_resA says no
// crossing and p_resB is not written; overlapping frames without a crossing give that same
// answer in both.
void IntersectPolylinesBoth(const t_polygone_2d& p_polyA, const t_polygone_2d& p_polyB, t_res_idpoly& p_resA,
                            t_res_idpoly& p_resB);
// p_resA of IntersectPolylinesBoth.
t_res_idpoly IntersectPolylines(const t_polygone_2d& p_polyA, const t_polygone_2d& p_polyB);
// The first crossing, walking along p_polyline, with an edge of p_polygon (its edges visited
// from the last one backwards): point[0], indice[0] the polygon index of the edge start,
// indice[1] the polyline segment, position the fraction along the polygon edge, nombre 1 and
// inter_Ok true. A crossing of an ordinary segment is preferred to one of a segment joined over
// points closer than 1e-5, which is only used when nothing else crosses. Without any crossing
// nombre is 0, inter_Ok false and position -1.
void FirstCrossingAlongPolyline(const t_polygone_2d& p_polygon, const t_liste_vect2& p_polyline,
                                t_res_idpoly& p_res);
// Every crossing of p_polyline with p_polygon, in order along the polyline (on one segment by
// increasing distance from its start): the polygon segment, the polyline segment and the point
// of each. The three lists are emptied first.
void PolylineCrossingsWithPolygon(const t_polygone_2d& p_polygon, const t_polygone_2d& p_polyline,
                                  t_liste_indice& pv_idsPolygone, t_liste_indice& pv_idsPolyline,
                                  t_liste_vect2& pv_points);
// As above; a list that does not exist yet is created.
void PolylineCrossingsWithPolygon(const t_polygone_2d& p_polygon, const t_polygone_2d& p_polyline,
                                  std::unique_ptr<t_liste_indice>& pv_idsPolygone,
                                  std::unique_ptr<t_liste_indice>& pv_idsPolyline,
                                  std::unique_ptr<t_liste_vect2>& pv_points);
// The first crossing of the segment [p_A, p_B] with p_poly, its segments examined from the
// first one without side tolerance (SegmentCrossingWithPolylineFrom).
void SegmentCrossingWithPolyline(const t_polygone_2d& p_poly, t_vect2 p_A, t_vect2 p_B, int32_t& pv_idSeg,
                                 t_vect2& pv_point, bool& pv_trouve);

// ---------------------------------------------------------------------------------------------
// Points
// ---------------------------------------------------------------------------------------------

// The nearest point of the polyline and the start index of its segment (the first of equal
// distances). A point farther than 10000 from every segment, or a polyline of fewer than two
// points, gives p_point itself and index -1.
void ProjectPointOnPolylineIdx(t_vect2 p_point, const t_liste_vect2& p_poly, int32_t& pv_idSeg,
                               t_vect2& pv_projete);
t_vect2 ProjectPointOnPolyline(t_vect2 p_point, const t_liste_vect2& p_poly);
// Coordinates of p_C in the frame of the segment [p_A, p_B] in units of its length: pv_u along
// it (0 at p_A, 1 at p_B) and pv_v across it (positive to its left). p_A and p_B must differ.
void SegmentFrameCoordsAdim(t_vect2 p_A, t_vect2 p_B, t_vect2 p_C, float& pv_v, float& pv_u);

} // namespace tv
