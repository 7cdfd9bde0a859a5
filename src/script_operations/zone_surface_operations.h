// Zone operations around the sail surface that the string-sail layouts and the surface
// construction use, and the installation of the layout-script operations into the zone tree's
// slots.
#pragma once

#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class t_arbre_zones;
class t_liste_ScriptStringSail;
class t_3dFilaire;
class t_couture;
class t_courbe;
struct t_dispoContraintes;
class t_polygone_2d;
class t_polygone_3d;
class t_liste_polygone_2d;
class t_liste_polygone_3d;

// The layer identifier of a zone's string-sail layout: "YarnTape_" for tape scripts, "Yarn_"
// for fibre scripts, then the zone identifier, "_layout" and the script's index in the zone.
std::string GetIdentScriptForLayers(t_arbre_zones& p_zone, int32_t p_idScriptDansZone, bool p_isTapeScript);

// Gathers the string-sail scripts of the zone tree, depth first: the zone's own, then those of
// branch A and branch B when it is split, then those of each layer zone. pv_zones (may be nil)
// receives the owning zone once per script gathered.
void FillList_ScriptStringSailRecurse(t_arbre_zones& p_zone, t_liste_ScriptStringSail& pv_liste,
                                      std::vector<t_arbre_zones*>* pv_zones);

// The message of the exception that a polygon reaching off the surface raises.
inline constexpr const char* kProjectionOutOfSurfaceMessage = "Error: Projection out of surface.";

// The plane polygon p_polygon (closed) meshed by the triangulator in the sail's temporary folder
// and laid on the zone's surface: the nodes of the outline first, in order, then those the
// triangulator added, and one facet per triangle. Raises Exception with
// kProjectionOutOfSurfaceMessage, returning nothing, when a node does not land on the surface.
std::unique_ptr<t_3dFilaire> TriangulatePolygonOnSurface(t_arbre_zones& p_zone,
                                                         const t_polygone_2d& p_polygon);

// The geodesics across the sail whose middles the mid-sail curve runs through.
inline constexpr float kMidSailGeodesicPrecision = 0.001f;
inline constexpr int32_t kMidSailGeodesicIterations = 30;

// A seam up the middle of the sail, from foot to head, through the middles of the geodesics from
// the luff to the leech at a quarter, half and three quarters of their heights (and at the foot
// when the foot roach is cut off; with it, through the middle of the foot), and the middle of
// the head edge. Its ends are where the line from the lowest to the highest of those points
// crosses the zone's outline. Overlap 0 (p_recou is not read); the caller owns the seam, which
// the zone does not hold. Nil without skeleton, or when that line misses the outline.
std::unique_ptr<t_couture> FindVerticalCurveAtMidSail(t_arbre_zones& p_zone, float p_recou,
                                                      const t_dispoContraintes& p_dispoContraintes,
                                                      bool p_modeAvecRondBordure);

// The foot-roach cut starts this far up the luff and the leech, or a ten-thousandth of their
// length when that is shorter.
inline constexpr float kFootRoachCutHeight = 0.001f;
inline constexpr float kFootRoachCutFraction = 1.0f / 10000.0f;

// Cuts the foot roach off the zone: the zone is cut by a geodesic seam from just above the tack
// on the luff towards just above the clew on the leech, and rebuilt. The part above the seam
// (branch A); the zone itself, uncut, when no such seam can be laid across it.
t_arbre_zones& CreateZoneSansRondBordure(t_arbre_zones& p_zone);

// Samples of a polyline offset on the surface, and their nearby samples for the tangent.
inline constexpr int32_t kOffsetSamples = 20;
inline constexpr float kOffsetTangentStep = 0.001f;
// An offset not above this keeps the polyline on the surface where it is.
inline constexpr float kOffsetMinDistance = 0.001f;
// Offset geodesic points nearer each other than this (squared) are merged.
inline constexpr float kOffsetMergeDistanceSq = 1e-10f;
// Base polyline points nearer each other than this are merged.
inline constexpr float kPassBaseMergeDistance = 0.00001f;
// The margin polygon of the passes: its corner optimisation and the precisions of its arcs.
inline constexpr float kPassMarginOptimisationDistance = 0.001f;
inline constexpr float kPassMarginOptimisationAngle = 0.0349066f;
inline constexpr float kPassMarginArcDistance = 0.01f;
inline constexpr float kPassMarginArcAngle = 0.0872665f;
// The geodesic that replaces a pass between its ends.
inline constexpr float kPassGeodesicPrecision = 0.0002f;
inline constexpr int32_t kPassGeodesicIterations = 100;
// The most passes a family may have (a maximum below 1 asks for this).
inline constexpr int32_t kMaxParallelPasses = 100001;

// The polyline p_poly of the zone's reference plane offset on the surface by p_offset (its sign
// choosing the side): each of 20 samples moves across the polyline along a geodesic of that
// length (straight on with p_direct or p_flatSail, in the plane's normal with p_flatSail), and a
// smooth curve through the moved points comes back to the plane. pv_out3d (may be nil) receives
// the moved points. Nil with fewer than two points, or when the offset folds the polyline.
std::unique_ptr<t_polygone_2d> OffsetPolylineOnSurface(t_arbre_zones& p_zone, const t_polygone_2d& p_poly,
                                                       bool p_direct, bool p_flatSail,
                                                       t_polygone_3d* pv_out3d, float p_offset);

// Whether a point of the pass lies inside the outline, trying from the middle point outwards.
bool PassHasPointInZone(const t_polygone_2d& p_pass, const t_polygone_2d& p_outline);

// One pass at p_offset from p_base, kept when it reaches into the zone (or when, retries
// allowed, its offset by half the margin does: then it is clipped to p_marginPolygon) and
// clipped to the outline with p_clipToOutline; with p_geodesicPasses it becomes the geodesic
// between its ends (its two ends on a flat sail). With p_direct the offset comes back untouched.
std::unique_ptr<t_polygone_2d> OffsetPassInZone(t_arbre_zones& p_zone, const t_polygone_2d& p_base,
                                                const t_polygone_2d& p_outline, bool p_noRetry,
                                                bool p_clipToOutline, bool p_flatSail, bool p_geodesicPasses,
                                                bool p_extremeIntersections, t_polygone_3d* pv_out3d,
                                                bool p_direct, float p_margin, float p_offset,
                                                const t_polygone_2d& p_marginPolygon);

// How a family of parallel passes is laid.
struct ParallelPassesOptions {
    // Use the straight line from point2 to point1 instead of the base curve.
    bool useTwoPoints = false;
    t_vect3 point1{};
    t_vect3 point2{};
    bool noRetry = false;
    bool clipToOutline = false;
    // 0 keeps every pass; 2 drops every second one from the second, any other value from the
    // first.
    int32_t keepMode = 0;
    bool flatSail = false;
    bool geodesicPasses = false;
    bool extremeIntersections = false;
    int32_t maxPasses = 0;
    float margin = 0.0f;
    float spacing = 0.0f;
};

// Appends to pv_passes, from the far left to the far right, the passes parallel on the surface
// to p_base (may be nil with useTwoPoints) at the spacing, the centre one first chosen: an odd
// maximum has a centre pass, an even one passes at half a spacing on each side. pv_out3d (may be
// nil) receives the surface points of every pass computed. A spacing that is not above 0 lays
// the centre pass only. p_unused is not read.
void BuildParallelPasses(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_passes, const t_courbe* p_base,
                         const ParallelPassesOptions& p_options, t_liste_polygone_3d* pv_out3d,
                         const t_liste_polygone_2d* p_unused);

// Puts the layout-script operations into the zone tree's operation slots and the seam searches
// built so far into the search table, keeping the slots and entries other code filled. Called
// once at start-up, before any thread runs.
void register_layout_script_operations();

} // namespace tv
