// Developed panels laid flat seam against seam, the sail edges read off the chain they make, those
// edges placed on an axis and measured against their chord: the plane geometry of the dart plans.
#pragma once

#include "curves/polygone_2d.h"
#include "flat_panels/image_base.h"
#include "foundation/types.h"

#include <cstdint>
#include <vector>

namespace tv {

class t_liste_polygone_2d;

// A developed panel as the dart plans lay it: its outline, without the point that closes it, and
// the outline indices of its seam corners.
struct PanneauPince {
    t_polygone_2d contour;
    t_indice_points_coutures coins;
};

// The outline points of a developed panel (the closing repeat of the first point left out, the
// corners pointing at it moved to the first point) with its seam corners.
PanneauPince PanneauPinceDepuis(const t_ImageBase& p_panneau);

// Which way the first panel's upper seam is turned: along +x, along -x, or along +x unless it
// points towards negative x, then along -x.
enum class OrientationChaine : uint8_t { PlusX, MoinsX, SelonCouture };

// The two sides of a chain: the edge that starts at the first panel's point1_bas, the one that
// starts at its point2_bas, and for each the first point and the end of each piece (one piece
// per panel).
struct CotesChaine {
    t_polygone_2d cote1;
    t_polygone_2d cote2;
    t_polygone_2d extremites1;
    t_polygone_2d extremites2;
    // The first panel's upper seam once placed, from point1_haut to point2_haut; (0, 0) without
    // panels.
    t_vect2 premiereCoutureHaute{0.0f, 0.0f};
};

// Lays the panels in order, each one's lower seam on the previous one's upper seam (corner, then
// direction, then middles), the first one turned by p_orientation about its point1_haut. The
// placed outlines (closed) go into pv_contours and the upper then lower seam of each panel
// (three points each: corner, middle, corner) into pv_coutures when they are given; the sides
// grow panel by panel into pv_cotes, each piece walking the outline from a lower corner to the
// first upper corner it meets, the panel after the first moved beforehand so that the piece
// starts where the side ended (outlines and seams are taken before these moves; the next panel
// is laid on this one as moved). The panels are left where the second side left them.
void ChainerPanneaux(std::vector<PanneauPince>& pv_panneaux, OrientationChaine p_orientation,
                     t_liste_polygone_2d* pv_contours, t_liste_polygone_2d* pv_coutures,
                     CotesChaine& pv_cotes);

// Where the line through p_a and p_b crosses the outline: true for exactly two crossings farther
// apart than 1e-5.
bool DeuxCroisementsDistincts(const t_polygone_2d& p_contour, t_vect2 p_a, t_vect2 p_b, t_res_idpoly& pv_res);

// Removes the points closer than 1e-4 to the point kept before them (1e-8 on the squared
// distance).
void RetirerQuasiDoublons(t_polygone_2d& pv_poly);

// Moves the polyline so that its first point is at the origin and turns it about the origin so
// that its last point lies along p_axe; pv_points (may be nil) follow it.
void PlacerSurAxe(t_polygone_2d& pv_poly, t_vect2 p_axe, t_polygone_2d* pv_points);

// Appends to pv_stations, for k = 1 .. p_divisions - 1, the point P at k / p_divisions of the
// edge's chord and where the line through P along p_direction crosses the edge: the crossing
// farthest back along p_direction, or P again when there is none. With p_seulementUnique only
// the stations where the line crosses the edge exactly once are kept.
void StationsCreux(const t_polygone_2d& p_bord, int32_t p_divisions, t_vect2 p_direction,
                   bool p_seulementUnique, t_liste_polygone_2d& pv_stations);

// The same at the feet, on the edge's chord, of the inner points of p_points (the first and last
// left out).
void StationsCreuxAuxPoints(const t_polygone_2d& p_bord, const t_polygone_2d& p_points, t_vect2 p_direction,
                            t_liste_polygone_2d& pv_stations);

// The line along which the two halves of a sail meet when laid flat apart: F the side of one half,
// G the side of the other one. G is laid on F's chord (stretched to its length); then every inner
// point of F moves across the chord by a - b, a its offset from the chord and b that of G where
// the line across the chord through it meets G (halved with p_moyenne; unmoved where it meets
// none). Both are thinned first (points closer than a ten-thousandth of their chord, spikes).
void CalculerMiter(const t_polygone_2d& p_F, const t_polygone_2d& p_G, bool p_moyenne,
                   t_polygone_2d& pv_miter);

} // namespace tv
