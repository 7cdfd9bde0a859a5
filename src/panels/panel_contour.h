// The working lists of one panel or patch contour while it is built, and the steps every contour
// construction shares: walking the zone outline between two anchors, appending a seam, choosing
// the side a seam leaves to the panel, ordering the two seams that bound a panel and removing
// repeated points while every index list follows.
//
// Contours are closed: the last point repeats the first. The 2D contour lies in the zone's
// reference plane and the 3D one on the sail, point for point. Every index list holds indices
// into the contour.
#pragma once

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

class t_arbre_zones;
class t_contour_zone;
class t_couture;

// One contour under construction.
struct PanelContourLists {
    t_polygone_2d f_contour2d;
    t_polygone_3d f_contour3d;
    // Corners, and corners of the contour as its overlaps will reach.
    t_liste_indice f_coins;
    t_liste_indice f_coinsRecou;
    // Where each seam appended starts and ends.
    t_liste_indice f_debutsCoutures;
    t_liste_indice f_finsCoutures;
    // The ends of the virtual seams: outline stretches that stand for a missing seam.
    t_liste_indice f_finsVirtuelles;
    // The outline anchors at which each appended seam starts and ends, in walking order.
    std::vector<int32_t> f_ancresDebut;
    std::vector<int32_t> f_ancresFin;
};

// The zone outline as the contour constructions read it: the projected and the 3D outline (same
// indices, closed) and the outline indices of the corners and of the overlap corners, without
// the closing entry.
struct ZoneOutlineLists {
    explicit ZoneOutlineLists(t_contour_zone& p_contour);
    // Another closed contour of the zone's plane (a panel's, say) walked as an outline, with the
    // contour indices of its corners and overlap corners.
    ZoneOutlineLists(t_contour_zone& p_contour, const t_polygone_2d& p_polygone2d,
                     const t_polygone_3d& p_polygone3d, t_liste_indice p_coins, t_liste_indice p_coinsRecou);
    t_contour_zone& f_contour;
    const t_polygone_2d& f_polygone2d;
    const t_polygone_3d& f_polygone3d;
    t_liste_indice f_coins;
    t_liste_indice f_coinsRecou;
};

// The cache entries of one panel, as the zone keeps them.
struct PanelContourCaches {
    std::unique_ptr<t_polygone_2d> contour = std::make_unique<t_polygone_2d>();
    std::unique_ptr<t_polygone_2d> contourSansRecou = std::make_unique<t_polygone_2d>();
    std::unique_ptr<t_polygone_2d> coins = std::make_unique<t_polygone_2d>();
    std::unique_ptr<t_polygone_2d> coinsRecou = std::make_unique<t_polygone_2d>();
    std::unique_ptr<t_polygone_3d> contour3d = std::make_unique<t_polygone_3d>();
    std::unique_ptr<t_polygone_3d> contour3dSansRecou = std::make_unique<t_polygone_3d>();
    std::unique_ptr<t_polygone_3d> coins3d = std::make_unique<t_polygone_3d>();
    std::unique_ptr<t_polygone_3d> coins3dRecou = std::make_unique<t_polygone_3d>();
    t_liste_entiers positions;
    t_liste_entiers positionsSansRecou;
    t_liste_entiers finsVirtuelles;
};

// Replaces the cache entries of panel p_indice of the zone (freeing the old ones) and marks
// them valid.
void store_panel_contours(t_arbre_zones& p_zone, int32_t p_indice, PanelContourCaches p_caches);

// Appends the outline from the anchor p_debut to the anchor p_fin, ascending with p_sens, and
// records the position of every zone corner met in f_coins and of every overlap corner in
// f_coinsRecou. An anchor names the outline segment that starts there: ascending, the points
// after p_debut up to p_fin are appended; descending, p_debut down to the point after p_fin.
// Equal anchors append nothing.
void WalkZoneOutline(PanelContourLists& pv_lists, bool p_sens, int32_t p_fin, int32_t p_debut,
                     const ZoneOutlineLists& p_zone);

// Appends the seam's polyline, from its first end with p_sens, else from its second end, and
// records its anchors in walking order. The seam's first point is not repeated when it lies on
// the contour's last point: the result tells so.
bool AppendSeamToContour(PanelContourLists& pv_lists, t_couture& p_couture, bool p_sens);

// The sense (true: ascending indices) in which the outline p_outline, walked from the anchor
// p_b to the anchor p_a, encloses the side to the left of the polyline p_poly (from its first
// point to its last).
bool ChooseOutlineWalkDirection(const t_polygone_2d& p_poly, int32_t p_a, int32_t p_b,
                                const t_polygone_2d& p_outline);

// For a panel bounded by the seams F (from its second anchor on) and G: the sense in which the
// outline is walked from F's second anchor towards G (pv_sens, true ascending) and whether G is
// run from its first end (pv_sensG). When the two seams' anchors interleave, F's end nearest an
// end of G is moved onto it, which rewrites F unless p_ancresLocales, or an anchor lies on no
// segment of the outline, where only the anchors used here change.
void OrderTwoBoundingSeams(t_couture& p_F, t_couture& p_G, const t_polygone_2d& p_outline,
                           bool p_ancresLocales, bool& pv_sens, bool& pv_sensG);

// The virtual seam ends of a contour without seams whose corners are at p_coins (closed list,
// indices into p_contour3d): two opposite sides of four corners, else the last side followed by
// the longest one (developed length, the first on ties).
void virtual_ends_from_corners(const t_liste_indice& p_coins, const t_polygone_3d& p_contour3d,
                               t_liste_indice& pv_fins);

// Removes each point equal to the one before it (the closing point excepted) from both contours,
// every index list following.
void RemoveContourDuplicates(PanelContourLists& pv_lists);

// The contour points at the indices p_indices, closed.
void corners_at_indices(const PanelContourLists& p_lists, const t_liste_indice& p_indices,
                        t_polygone_2d& pv_coins, t_polygone_3d& pv_coins3d);

// Takes out each corner equal to the one before it (the closing one too), the 3D corners and,
// when given, the corner indices following.
void remove_corner_duplicates(t_polygone_2d& pv_coins, t_polygone_3d& pv_coins3d, t_liste_indice* pv_indices);

// The entry j from p_premier to p_dernier (at most count - 2) whose stretch from corner j to
// corner j + 1 of the contour p_contour3d is the longest (developed length, the first on ties);
// -1 when there is none.
int32_t longest_corner_stretch(const t_liste_indice& p_coins, const t_polygone_3d& p_contour3d,
                               int32_t p_premier, int32_t p_dernier);

// Lays the overlap of each of the panel's bounding seams p_coutures (run in the senses p_sens)
// into the contour: the seam's stretch becomes the edge the overlap reaches, the corner lists and
// the seam positions following. p_sensParcours is the sense in which the outline was walked.
void PlaceSeamOverlaps(PanelContourLists& pv_lists, bool p_sensParcours, const std::vector<bool>& p_sens,
                       const std::vector<t_couture*>& p_coutures, t_arbre_zones& p_zone,
                       const ZoneOutlineLists& p_outline);

// Cleans the overlap edge of a seam (3D and 2D, half overlap p_h, seam length p_L), extends its
// ends to the outline p_outline of p_zone and joins it to the seam's anchors along the outline
// (walked ascending with p_sens); the edge becomes the result. pv_a is the number of outline points
// before the first crossing, pv_b the index of the last crossing; the corners and overlap corners
// met are listed relative to the result, and the flags tell which ends were extended.
void FitOverlapToZoneOutline(t_arbre_zones& p_zone, const ZoneOutlineLists& p_outline, bool& pv_debutProlonge,
                             bool& pv_finProlonge, t_liste_indice& pv_coinsRecouRel,
                             t_liste_indice& pv_coinsRel, int32_t& pv_b, int32_t& pv_a,
                             t_polygone_3d& pv_bord3d, t_polygone_2d& pv_bord2d, float p_h, float p_L,
                             int32_t p_ancreFin, int32_t p_ancreDebut, bool p_sens);

} // namespace tv
