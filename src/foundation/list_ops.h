// Queries and in-place transforms of the typed lists: interpolation and extremes of float lists,
// transforms, mirror images, nearest searches, orderings and bounding boxes of point lists, the
// nearest point of a 2D polyline and the thinning of a 3D point list.
//
// They take the list as their first argument, so a polygon (derived from a point list) is passed
// as it is and its own invalider() runs. On 2D lists every transform writes through set_element
// (one invalider per point) except the sorts, which call it once at the end; on 3D lists each
// transform calls invalider once at the end.
//
// Nearest searches visit the candidates from the highest index down and keep a candidate that is
// as near as the best so far: equal distances give the lowest index. Sorts are not stable.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>

namespace tv {

// ---------------------------------------------------------------------------------------------
// Float lists
// ---------------------------------------------------------------------------------------------

// Value at the relative position p_ratio (0 first value, 1 last); outside 0..1 it extrapolates
// along the first or the last step. 0 for an empty list, the value for a single one.
float Get_Valeur_interpo_lineaire(const t_liste_reels& p_liste, float p_ratio);
// Index and value of the first largest / smallest value; -1 and 0 for an empty list.
int32_t Get_IndiceMax(const t_liste_reels& p_liste, float& p_max);
int32_t Get_IndiceMin(const t_liste_reels& p_liste, float& p_min);
// The smallest value; 0 for an empty list.
float Get_Min(const t_liste_reels& p_liste);
// Sum accumulated in a 32-bit float, divided by the count; NaN for an empty list.
float Get_Moyenne(const t_liste_reels& p_liste);
// Index of the value nearest p_val among those closer than p_seuil (the first of equally near
// ones); -1 when none is.
int32_t TrouveIndexValeurPlusProche(const t_liste_reels& p_liste, float p_val, float p_seuil);
// For an ascending list: index of the first value greater than the threshold; -1 when none is.
int32_t TrouveIndexValeurSuperieurPourListeTriee(const t_liste_reels& p_liste, float p_valSeuil);

// ---------------------------------------------------------------------------------------------
// 2D point lists
// ---------------------------------------------------------------------------------------------

// (x, y) becomes (x * sx, y * sy).
void Scale(t_liste_vect2& p_liste, t_vect2 p_scaleFactor);
void Translate(t_liste_vect2& p_liste, t_vect2 p_vector);
// Counter-clockwise by p_angleRad about p_center.
void Rotate(t_liste_vect2& p_liste, t_vect2 p_center, float p_angleRad);
// A quarter turn about the origin: counter-clockwise (x, y) -> (-y, x) when p_sensTrigo is set,
// clockwise (x, y) -> (y, -x) otherwise.
void Rotate90(t_liste_vect2& p_liste, bool p_sensTrigo);
// Mirror about the horizontal line y = p_hauteurY.
void SymetrieAxeX(t_liste_vect2& p_liste, float p_hauteurY);
// Mirror about the vertical line x = p_hauteurX.
void SymetrieAxeY(t_liste_vect2& p_liste, float p_hauteurX);
// True when every segment advances along the chord (strictly positive dot product with last
// minus first); true for fewer than three points.
bool IsBijectifVsCorde(const t_liste_vect2& p_liste);
// Same count and every pair of points closer than p_seuil in x and in y.
bool IsSimilar(const t_liste_vect2& p_liste, const t_liste_vect2& p_listeCompare, float p_seuil);
// Index of the nearest point (squared distances); the last point is a candidate only when
// p_compareDernierPoint is set, except in a list of one point. -1 for an empty list.
int32_t Rechercher_indice_point_le_plus_proche(const t_liste_vect2& p_liste, t_vect2 p_point,
                                               bool p_compareDernierPoint);
// Index of the point whose x is nearest p_cible; -1 for an empty list.
int32_t Rechercher_indice_coordX_la_plus_proche(const t_liste_vect2& p_liste, float p_cible);
// The point of the polyline nearest p_point: the nearest vertex, or the foot of the perpendicular
// on one of the two segments at that vertex when it lies strictly inside it and is nearer.
// The origin for an empty list.
t_vect2 CoordPointLePlusProcheProjete(const t_liste_vect2& p_liste, t_vect2 p_point);
// Sort by x (trier) or by y (trierY), ascending when p_ordreCroissant is set; one invalider, so
// that a polygon's measures follow the new order.
// p_indice is not used.
void trier(t_liste_vect2& p_liste, int32_t p_indice, bool p_ordreCroissant);
void trierY(t_liste_vect2& p_liste, int32_t p_indice, bool p_ordreCroissant);
// Orders nearly collinear points along the direction from point 0 to point 1 and applies the
// same permutation to p_indices, which must hold at least as many entries as there are points
// (fewer than two points are left as they are, whatever p_indices holds).
void trierPointsAlignes(t_liste_vect2& p_liste, t_liste_indice& p_indices);

// ---------------------------------------------------------------------------------------------
// 3D point lists
// ---------------------------------------------------------------------------------------------

void Scale(t_liste_vect3& p_liste, float p_scale);
void Scale(t_liste_vect3& p_liste, t_vect3 p_scale);
// (x, y, z) becomes (-x, z, y).
void TransformZtoY(t_liste_vect3& p_liste);
// (x, y, z) becomes (-x, y, -z).
void Rotate180AroundY(t_liste_vect3& p_liste);
// Sort by x, ascending when p_ordreCroissant is set.
void trier(t_liste_vect3& p_liste, bool p_ordreCroissant);
// Component-wise minimum and maximum; false with both corners at the origin for an empty list.
bool GetRange(const t_liste_vect3& p_liste, t_vect3& p_min, t_vect3& p_max);
int32_t Rechercher_indice_point_le_plus_proche(const t_liste_vect3& p_liste, t_vect3 p_point,
                                               bool p_compareDernierPoint);
// Index of the point whose coordinate p_indexCood (0 x, 1 y, 2 z) is nearest p_valCoord; -1 for
// an empty list or a coordinate index outside 0..2.
int32_t Rechercher_indice_point_le_plus_proche_Coord(const t_liste_vect3& p_liste, int32_t p_indexCood,
                                                     float p_valCoord);
// Thins the list to p_nbPointsSouhaites points picked evenly by index, in their original order.
// Nothing happens when the list has fewer than p_nbPointsSouhaites + 2 points, or for a wanted
// count below 1.
void sousEchantilloner(t_liste_vect3& p_liste, int32_t p_nbPointsSouhaites);

// ---------------------------------------------------------------------------------------------
// 4-component lists
// ---------------------------------------------------------------------------------------------

// Ascending by the first component.
void trier_Indice0(t_liste_vect4& p_liste);

} // namespace tv
