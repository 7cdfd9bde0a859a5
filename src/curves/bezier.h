// Bezier paths: chains of cubic Bezier elements in the plane, as flat panel outlines, cut-outs and
// drawn lines keep them.
//
// t_element_bezier is one cubic element (control points P0..P3), t_bezier a path of elements it
// owns, t_liste_bezier a list of paths it owns. Element i+1 starts where element i ends in every
// path that these operations build.
//
// Control-point ids of a path with m elements (node n, 1 <= n <= m-1, is the joint between
// elements n-1 and n; node 0 the start, node m the end):
//   0  start point, carrying the first handle by the same displacement when set
//   1  end point, carrying the last handle
//   3  first handle (P1 of element 0)      4  last handle (P2 of element m-1)
//   5  start point alone                   8  end point alone
//   10n    node n with both of its handles
//   10n+1  handle before node n; the handle after it follows, keeping their angle and length ratio
//   10n+2  handle after node n; the handle before it follows in the same way
//   10n+5  node n alone    10n+6  handle before node n alone    10n+7  handle after node n alone
// For n = m (the end, also the closing node of a closed path) setting maps onto the end ids
// (10m -> 1, 10m+1 and 10m+6 -> 4, 10m+2 and 10m+7 -> 3, 10m+5 -> 8); reading any 10n+k with
// n >= m gives the end point (k 0, 5), the last handle (k 1, 6) or the first handle (k 2, 7).
// Ids 2, 6, 7, 9, negative ids and other digits name no point: they read as (0, 0) and setting
// them changes nothing. Setting an id whose node lies beyond the end, or any id on an empty path,
// changes nothing.
//
// Caches: an element keeps its coefficients and two polygons until its points, Segment or content
// change. A path keeps its polygons, length and area until invalider_courbe, which every path
// operation that changes elements calls; a path does not see edits made directly on an element
// obtained through get_element, so such callers call invalider_courbe afterwards. Polygons
// returned by the accessors stay owned by their element or path and are valid until the next
// change.
//
// Binary records store every 32-bit float as a 10-byte extended float (exact both ways for the
// values a float holds). Reading replaces a path or list only once its whole record was read;
// counts are checked against the bytes left before anything is allocated ("Stream read error").
//
// Translation(X, Y) moves every point by (-X, -Y): the point (X, Y) goes to the origin.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tv {

class TStream;

// P0 start, P1 handle after the start, P2 handle before the end, P3 end.
using t_4_points = std::array<t_vect2, 4>;
// Polynomial coefficients per coordinate: rows a, b, c, d of ((a t + b) t + c) t + d.
using t_matrice_bezier = std::array<std::array<float, 2>, 4>;

// Size of one element record in a stream.
inline constexpr int64_t kBezierElementRecordSize = 125;
// The most sampling intervals an element read from a file may ask for. Elements are made with 50;
// two hundred times that keeps one element's polygon near 80 KB, where a precision as read could
// ask for 16 GiB.
inline constexpr int32_t kMaxBezierElementPrecision = 10000;

class t_element_bezier {
public:
    // P0..P3 at the origin, precision 50, curved, end values 0.
    t_element_bezier();
    // Control points, Segment, precision and the four end values of the source; no caches.
    t_element_bezier(const t_element_bezier& p_source);
    t_element_bezier& operator=(const t_element_bezier&) = delete;
    static std::unique_ptr<t_element_bezier> copie(const t_element_bezier& p_source);
    ~t_element_bezier();

    // p_indice 0..3; anything else reads as (0, 0).
    t_vect2 get_point_controle(int32_t p_indice) const;
    // On a curved element stores the point. On a straight one only 0 and 3 are taken, and both
    // inner points then go to the midpoint of P0 and P3; 1 and 2 are ignored.
    void set_point_controle(int32_t p_indice, t_vect2 p_position);
    // The four points as they stand, and their raw replacement (no straight-element rule), for
    // the path operations that rebuild elements.
    const t_4_points& GetP() const { return f_P; }
    void SetP(const t_4_points& p_points);

    // Copies points, Segment, precision and end values.
    void transferer(const t_element_bezier& p_source);
    // P1 and P2 at one and two thirds from P0 to P3.
    void redresse();
    bool GetSegment() const { return f_segment; }
    // Stores the flag and straightens the element whatever the value.
    void SetSegment(bool Value);
    // Runs the element the other way: P0<->P3, P1<->P2 and the end values swapped with them.
    void inverser();

    // Number of sampling intervals; a negative one gives empty polygons, 0 the single point at t = 0.
    // The setter takes at most kMaxBezierElementPrecision, what the reader accepts.
    int32_t Getprecision() const { return f_precision; }
    void Setprecision(int32_t p_precision);

    // Values attached to the ends (before and after P0, before and after P3), kept, swapped and
    // stored for the flat panels that give them their meaning.
    float GetDensiteP0Av() const { return f_DensiteP0Av; }
    float GetDensiteP0Ap() const { return f_DensiteP0Ap; }
    float GetDensiteP3Av() const { return f_DensiteP3Av; }
    float GetDensiteP3Ap() const { return f_DensiteP3Ap; }
    void SetDensiteP0Av(float v) { f_DensiteP0Av = v; }
    void SetDensiteP0Ap(float v) { f_DensiteP0Ap = v; }
    void SetDensiteP3Av(float v) { f_DensiteP3Av = v; }
    void SetDensiteP3Ap(float v) { f_DensiteP3Ap = v; }

    // The point at parameter t (any t, no clamping).
    t_vect2 coordonnees(float p_param) const;
    // Parameter of the element point nearest p_point, from the segment of the sampled polyline
    // nearest it; not clamped to that segment. 0 for an element without a sampled segment.
    float temps_correspondant_precis(t_vect2 p_point) const;
    // A straight element whose ends are closer than the square root of p_seuilCarre.
    bool IsPoint(float p_seuilCarre) const;

    // Least-squares fit of the element to the polyline, ends on its first and last points
    // (bezier_fit.cpp). A warp u^w of the chord-length parameters (1 - (1 - u)^(2 - w) below
    // w = 1) is searched over p_nbLoopPower powers from 0.6 to 1.4, each with p_nbSubLoop / 2
    // iterations (halves to even) of Newton steps on the parameters and least squares on the
    // inner points; the best power is then fitted again with p_nbSubLoop iterations and the
    // horizontal end-tangent constraints. With p_simplifyPolyBefore the polyline is first
    // reduced by Douglas-Peucker at a ten-thousandth of its length, keeping its first two and
    // last two points. Below two powers one constrained fit with the power 1 runs; below one
    // iteration one. Points set through set_point_controle; p_poly is not changed.
    void FitPolyMethod3(const t_polygone_2d& p_poly, int32_t p_nbLoopPower, int32_t p_nbSubLoop,
                        bool p_simplifyPolyBefore, bool p_constrainFirstTangentHoriz,
                        bool p_constrainLastTangentHoriz);

    // Straight: P0 and P3. Curved: precision + 1 samples at t = k / precision.
    const t_polygone_2d& GetPolygone() const;
    // Always the precision + 1 samples, straight or not.
    const t_polygone_2d& GetPolygone_precis() const;

    // The 125-byte element record; the version is not consulted.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;
    // Reads the whole record before changing anything; invalidates. A precision above
    // kMaxBezierElementPrecision raises EReadError.
    void Lire_Stream(TStream& p_stream, const t_chaine8& p_version);

private:
    void invalider();
    const t_matrice_bezier& matrice() const;
    void sample_into(t_polygone_2d& p_poly) const;

    t_4_points f_P{};
    mutable t_matrice_bezier f_matrice_bezier{};
    mutable bool f_element_calcule_ok = false;
    mutable std::unique_ptr<t_polygone_2d> f_Polygone_precis;
    mutable std::unique_ptr<t_polygone_2d> f_Polygone;
    mutable bool f_Polygone_precis_ok = false;
    mutable bool f_Polygone_ok = false;
    int32_t f_precision = 50;
    bool f_segment = false;
    float f_DensiteP0Av = 0.0f;
    float f_DensiteP0Ap = 0.0f;
    float f_DensiteP3Av = 0.0f;
    float f_DensiteP3Ap = 0.0f;
};

class t_bezier : private TOwnedList<t_element_bezier> {
public:
    // Empty, not closed, no layer name, width 0, colour (100, 100, 100), updateTangents set.
    t_bezier();
    // transferer(p_source, false, p_copieSelection) into a new path.
    t_bezier(const t_bezier& p_source, bool p_copieSelection);
    t_bezier(const t_bezier&) = delete;
    t_bezier& operator=(const t_bezier&) = delete;
    static std::unique_ptr<t_bezier> copie(const t_bezier& p_source, bool p_copieSelection);
    ~t_bezier() override;

    // Number of elements.
    using TOwnedList<t_element_bezier>::GetCount;

    // Unless only the properties are wanted, makes the elements equal to the source's (existing
    // ones overwritten in place, surplus freed, missing ones appended as copies); then copies
    // ferme, layer name, width and colour, and the selection when asked. Precision and
    // updateTangents stay. Invalidates.
    void transferer(const t_bezier& p_source, bool p_transfertOnlyProperties, bool p_copieSelection);

    // The element, still owned by the path; an index at or beyond the count gives the last one,
    // a negative index the first, an empty path nullptr.
    t_element_bezier* get_element(int32_t p_indice) const;
    // Appends when i >= count, else puts the element at i and hands back the one it replaces.
    std::unique_ptr<t_element_bezier> set_element(int32_t i, std::unique_ptr<t_element_bezier> p_element);
    // At or beyond the count appends (and, for a non-zero index with an element before it,
    // places the new element on the end point); otherwise inserts at p_indice and places it on the
    // start of the element that now follows. Either way it is then straightened: a zero-length
    // element on the joint.
    void insere(int32_t p_indice, std::unique_ptr<t_element_bezier> p_element);
    void insere_au_debut(std::unique_ptr<t_element_bezier> p_element);
    void ajoute(std::unique_ptr<t_element_bezier> p_element);

    // By the id scheme in the header comment.
    t_vect2 get_point_controle(int32_t p_indice) const;
    void set_point_controle(int32_t p_indice, t_vect2 p_position);

    // Drops the polygons, length and area.
    void invalider_courbe();

    // 10i for the element whose start is nearest (first of equals); 0 for an empty path. The end
    // point is never returned.
    int32_t indicePointLePlusProche(t_vect2 p_point) const;
    // Node ids before and after p_indice (1 and 0 stand for the end and the start).
    int32_t IndicePtPrecedent(int32_t p_indice, bool p_bezierFerme) const;
    int32_t IndicePtSuivant(int32_t p_indice, bool p_bezierFerme) const;

    // Transforms of every point, each moved once; empty paths are left alone.
    void Translation(float X, float Y);
    // About the origin, counter-clockwise, radians.
    void Pivote(float p_Angle);
    // Mirror about the line y = p_y.
    void SymetrieAxeX(float p_y);
    // Mirror about the line x = p_x.
    void SymetrieAxeY(float p_x);
    // Multiplies x ('X') or y (any other character) and the width by the factor.
    void ChangeEchelle(char p_Axe, float p_Coeff);
    void ChangeEchelleXY(float p_Coeff);
    // About p1 by the angle that brings the direction p2 - p1 onto the positive x axis.
    void RotationHoriz(t_vect2 p1, t_vect2 p2);
    // About p1 by the signed angle from p2 - p1 to p3 - p1.
    void Rotation3pts(t_vect2 p1, t_vect2 p2, t_vect2 p3);

    // Selected control-point ids (owned by the path).
    t_liste_indice& Getind_pt_select() { return f_ind_pt_select; }
    const t_liste_indice& Getind_pt_select() const { return f_ind_pt_select; }
    void vider_pt_select() { f_ind_pt_select.vider(); }

    // The point at path parameter p in 0..1, the elements spread evenly over it.
    t_vect2 coordonnees(float p_param) const;
    // Path parameter of the nearest of 25001 evenly spread samples; 0 for an empty path.
    float temps_correspondant(t_vect2 p_point) const;
    // Element index and local time at path parameter p; past the last element its index with
    // local time 0.999. -1 (time 0) for an empty path; a negative p gives element 0 at time 0.
    int32_t IndiceEtTempsElementCorrespondant(float p_param, float& p_tcorresp) const;

    // Splits the element at path parameter p by de Casteljau and returns the id of the new node
    // (0, changing nothing, on an empty path).
    int32_t diviser(float p_param);
    // Removes node p_indice (0 the start, 1 the end, 10n / 10n+5 an inner node whose two elements
    // merge keeping their outer handles); nothing below two elements.
    void supprimer_point(int32_t p_indice);
    // Merges away straight elements shorter than a 100000th of the path length.
    void SupprimerDoublons();
    // Moves the first element to the end n times.
    void StartBezierWithElem(int32_t p_idElem);
    // Appends a straight element back to the start when the ends differ, then marks the path closed.
    void fermer();
    // The end lies within a thousandth of the larger frame dimension from the start.
    bool isFerme() const;
    // Copies of B's elements in front (reversed: from B's end to its start, each inverted).
    void InsereBezierAuDebut(const t_bezier& p_bezier, bool p_SensInverse);
    // Copies of B's elements appended (reversed: from B's last to its first, each inverted).
    void AjouteBezier(const t_bezier& p_bezier, bool p_SensInverse);
    // One straight element per polyline segment (one point: a zero-length element there).
    void initialise_from_poly(const t_polygone_2d& p_source);
    // Appends every element's start and then the end point; nothing for an empty path.
    void FillPolyWithControlPoints(t_polygone_2d& p_polyDest) const;
    // Signed depth, relative to the chord length, of the fine polygon at the relative chord
    // position p_t; positive left of the chord. 0 for a path without a chord.
    float Creux_at(float p_t) const;

    // Cached measures of the path's polygon (0 for an empty path).
    float GetLdev() const;
    float Getsurface() const;
    // Mean of the polygon points but the last; the origin below two points.
    t_vect2 Getcentre() const;
    // First point of element 0's polygon, then every element's polygon from its second point.
    const t_polygone_2d& GetPolygone() const;
    const t_polygone_2d& GetPolygone_precis() const;

    bool Getferme() const { return f_ferme; }
    void Setferme(bool p_ferme) { f_ferme = p_ferme; }
    const std::string& GetBezierLayerIdent() const { return f_BezierLayerIdent; }
    void SetBezierLayerIdent(const std::string& p_ident) { f_BezierLayerIdent = p_ident; }
    float GetWidth() const { return f_width; }
    void SetWidth(float p_width) { f_width = p_width; }
    t_coulRGB GetCouleur() const { return f_couleur; }
    void SetCouleur(t_coulRGB p_couleur) { f_couleur = p_couleur; }
    int32_t Getprecision() const { return f_precision; }
    void Setprecision(int32_t p_precision) { f_precision = p_precision; }
    bool GetupdateTangents() const { return f_updateTangents; }
    void SetupdateTangents(bool p_value) { f_updateTangents = p_value; }

    // The path record, headed by p_version.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;
    void Lire_Stream(TStream& p_stream, const t_chaine8& p_version);

private:
    friend class t_liste_bezier;
    struct Record;
    static Record read_record(TStream& p_stream);
    void take_record(Record&& p_record);

    void set_node(int32_t n, int32_t k, t_vect2 p_position);
    void transform_points(const std::function<t_vect2(t_vect2)>& p_transform);
    void rotate_about(t_vect2 p1, float p_angle);
    void build_polygon(t_polygone_2d& p_poly, bool p_precis) const;

    t_liste_indice f_ind_pt_select;
    mutable std::unique_ptr<t_polygone_2d> f_polygone_precis;
    mutable std::unique_ptr<t_polygone_2d> f_Polygone;
    mutable bool f_polygone_precis_ok = false;
    mutable bool f_Polygone_ok = false;
    int32_t f_precision = 0;
    mutable float f_Ldev = 0.0f;
    mutable bool f_Ldev_ok = false;
    mutable float f_surface = 0.0f;
    mutable bool f_surface_ok = false;
    bool f_ferme = false;
    std::string f_BezierLayerIdent;
    float f_width = 0.0f;
    t_coulRGB f_couleur{100, 100, 100};
    bool f_updateTangents = true;
};

// The turns of RotationHoriz and Rotation3pts, shared with the marks that follow their paths:
// the angle that brings p2 - p1 onto the positive x axis, the signed angle from p2 - p1 to
// p3 - p1, and p turned about p1 by an angle through its polar form about p1.
float rotation_horiz_angle(t_vect2 p1, t_vect2 p2);
float rotation_3pts_angle(t_vect2 p1, t_vect2 p2, t_vect2 p3);
t_vect2 rotate_polar_about(t_vect2 p1, t_vect2 p, float p_angle);

class t_liste_bezier : private TOwnedList<t_bezier> {
public:
    t_liste_bezier() = default;
    // Deep copy, each path copied with t_bezier::copie.
    t_liste_bezier(const t_liste_bezier& p_source, bool p_copieSelection);
    t_liste_bezier(const t_liste_bezier&) = delete;
    t_liste_bezier& operator=(const t_liste_bezier&) = delete;
    static std::unique_ptr<t_liste_bezier> copie(const t_liste_bezier& p_source, bool p_copieSelection);
    ~t_liste_bezier() override = default;

    using TOwnedList<t_bezier>::GetCount;

    // Clamped as t_bezier::get_element; nullptr for an empty list.
    t_bezier* get_element(int32_t p_indice) const;
    // Appends, taking ownership; returns the new index.
    int32_t ajouter_element(std::unique_ptr<t_bezier> p_elem);
    // Frees and removes the path.
    void supprimer_element(int32_t p_indice);
    // Frees every path, from the last.
    void vider();

    void SupprimerDoublons();
    // Merges consecutive open paths whose ends touch (coordinates within 1e-8), turning the
    // following path where needed, until no neighbours touch.
    void FusionnerElementsJointifsConsecutifs();

    // A 32-bit count, then the path records.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;
    // Replaces the list with the paths read, once all of them were read.
    void Lire_Stream(TStream& p_stream, const t_chaine8& p_version);
};

} // namespace tv
