// The 2D polyline and polygon of the program: an ordered list of points with cached measures.
//
// A polygon is closed, by convention only, when its last point repeats its first one; nothing
// else records closure. Operations that walk around take two flags with the same meaning
// everywhere:
// - p_polyFerme: stepping past an end wraps around to the other end; when false an index at an
//   end stays where it is;
// - p_sauteFin: the last index duplicates index 0 (closed by repetition) and is skipped when
//   wrapping; when false every index 0..n-1 is a distinct stop.
// Two points coincide for the walking operations when their squared distance is below 1e-12.
//
// Derived measures (area, integral, centroids, interior centre, frame) are computed lazily on
// first read and kept until the next change of the points; every typed list operation calls
// invalider(), which drops them, and so does the end of every Edit() of the raw points.
//
// Indices handed to the walking and reading operations must lie in 0..n-1: anything else raises
// EListError "List index out of bounds (%d)" rather than walking forever.
//
// The class is shared by several topics, each implemented in its own source file; the
// declarations below are grouped by topic in the same way.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

class t_liste_polygone_2d;

// Bounding frame of a point set.
struct t_cadre {
    float minX = 0.0f;
    float minY = 0.0f;
    float MaxX = 0.0f;
    float MaxY = 0.0f;
    float hauteur = 0.0f; // MaxY - minY
    float largeur = 0.0f; // MaxX - minX
};

// Result of a search for the crossings of a line with a polyline. The crossing routines leave it
// untouched for a polyline of fewer than two points unless they say otherwise.
struct t_res_idpoly {
    std::array<t_vect2, 2> point{};  // the crossing points, slot 0 and slot 1
    std::array<int32_t, 2> indice{}; // start index of the polyline segment crossed, per slot
    int32_t nombre = 0;              // crossings found (before reduction to two) or kept
    bool inter_Ok = false;           // exactly two usable crossings are held
    float position = 0.0f;           // a position along the line, for routines that need one
};

class t_polygone_2d : public t_liste_vect2 {
public:
    // =========================================================================================
    // Life cycle and list overrides
    // =========================================================================================

    // Empty polygon, no cached value, sort key 0.
    t_polygone_2d();
    // Copies the points, the sort key and the developed-length list; the other cached measures
    // are recomputed on demand in the copy.
    t_polygone_2d(const t_polygone_2d& p_source);
    // Takes the points, the cached measures, the sort key and the developed-length list; the
    // source is left empty with no cached measure.
    t_polygone_2d(t_polygone_2d&& p_source) noexcept;
    static std::unique_ptr<t_polygone_2d> copie(const t_polygone_2d& p_source);
    ~t_polygone_2d() override;

    // Drops every cached measure and the developed-length list; the sort key stays.
    void invalider() override;
    // Replaces the points by copies of the source's. From another polygon the cached measures
    // (valid or not), the sort key and the developed-length list come along as they stand.
    void transfererFrom(const t_liste_vect2& p_source) override;
    void vider() override;

    // Sort key set by users of polygon lists; not a cached value.
    float GetCritereTri() const { return f_critereTri; }
    void SetCritereTri(float p_valeur) { f_critereTri = p_valeur; }

    // =========================================================================================
    // Cached measures, chord and developed positions (polygone_2d.cpp)
    // =========================================================================================

    // Area: half the absolute sum of the cross products of consecutive points, with no closing
    // term from the last point back to the first. A polygon closed by repetition gives its area;
    // an open polyline gives the half-sum over its consecutive points only. Never negative.
    float Getsurface() const;
    // Trapezoid integral |sum (x[i+1] - x[i]) * (y[i] + y[i+1])| / 2: the area between an open
    // polyline and the x axis; the area of a closed polygon.
    float Getintegrale() const;
    // Area centroid (same fan of consecutive points, no closing term); the first point when the
    // area is negligible; the midpoint of two points; the only point; the origin when empty.
    t_vect2 GetBaryCentre() const;
    // Centroid of the area between the polyline and the x axis.
    t_vect2 GetBaryIntegrale() const;
    // Mean of the points, recomputed on every read; the origin when empty.
    t_vect2 GetBaryPoints() const;
    // A point inside the polygon (computed with the inside tests, polygone_2d_inside.cpp).
    t_vect2 GetCentreInterieur() const;

    // Bounding frame, recomputed when p_recalc is set or nothing is stored; all zero when empty.
    t_cadre cadre(bool p_recalc) const;

    // Stores the developed length at every point, so that the developed-position queries become
    // lookups; kept until the next change of the points.
    void CalculerLongueursDevAuxPoints();
    // The stored developed lengths, or nullptr when none are stored.
    const t_liste_reels* GetLongueursDevAuxPoints() const { return f_longueursDevAuxPoints.get(); }

    // Sum of the segment lengths (the stored last value when the lengths are stored).
    float longueur_dev() const;
    // Length walked from p_idStart to p_idEnd one index at a time, wrapping from n-1 to 0.
    float longueur_dev_entre(int32_t p_idStart, int32_t p_idEnd) const;
    // |last - first|; 0 when empty.
    float longueur_corde() const;
    // last - first; (1, 0) below two points.
    t_vect2 VectCorde() const;
    t_vect2 VectCordeNorme() const;

    // The point at the fraction p_pourcent of p_longueurDevPoly (normally longueur_dev) walked
    // along the polyline, and in p_indicePointAvt the index of the point before it. A negative
    // fraction extrapolates along the first segment; beyond the end the last point is returned
    // (index n-1), or with p_prolongeFin a point that far past it along the last segment that is
    // not degenerate. One point gives that point (index 0); an empty polygon the origin (-1).
    t_vect2 PointaRel(float p_pourcent, float p_longueurDevPoly, int32_t& p_indicePointAvt,
                      bool p_prolongeFin) const;
    t_vect2 PointaRel(float p_pourcent, float p_longueurDevPoly, bool p_prolongeFin) const;
    // The point at the developed distance p_pos from the first point (never past the last one),
    // and the index of the point before it. Fewer than two points as PointaRel.
    t_vect2 PointaAbs(float p_pos, int32_t& p_indicePointAvt) const;
    // The point whose projection on the chord lies at p_pos (a fraction of the chord length when
    // p_posRelative is set); positions outside the chord extrapolate along the end segments.
    t_vect2 PointaPos(float p_pos, bool p_posRelative) const;
    // Signed distance from the chord of the point at the relative chord position; positive to
    // the left of the direction from the first point to the last.
    float Creux_a(float p_posRelative) const;

    // Appends a copy of the first point (at least two points); does not test for closure.
    void fermer();
    // True below two points, else |last - first| < p_seuil (strict).
    bool IsFerme(float p_seuil) const;

    // =========================================================================================
    // Navigation, nearest elements and local directions (polygone_2d_navigation.cpp)
    // =========================================================================================

    // Next index: p_id + 1 before the end (the end being n-2 with p_sauteFin, n-1 without);
    // at the end 0 when p_polyFerme, else p_id.
    int32_t IndiceSuivant(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    // Previous index: p_id - 1 above 0; at 0 the last stop (n-2 with p_sauteFin, n-1 without)
    // when p_polyFerme, else 0.
    int32_t IndicePrecedent(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    // Moves pv_indice one stop forward (backward), always wrapping, and returns the point there.
    t_vect2 Point_suivant(int32_t& pv_indice, bool p_sauteFin) const;
    t_vect2 Point_precedent(int32_t& pv_indice, bool p_sauteFin) const;
    // p_id after |p_Incr| wrapping steps forward (p_Incr > 0) or backward (p_Incr < 0).
    int32_t IndiceDistantIncr(int32_t p_id, int32_t p_Incr, bool p_sauteFin) const;
    // The first following (preceding) index whose point does not coincide with point p_id. The
    // result may still coincide at an open end or when every point coincides.
    int32_t IndicePointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    int32_t IndicePointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    t_vect2 PointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    t_vect2 PointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;

    // Number of points strictly between the two indices going forward around a closed polygon;
    // the repeated closing point counts only with p_compteDernierPoint.
    int32_t NbPointsEntreIndices(int32_t p_ind1, int32_t p_ind2, bool p_compteDernierPoint) const;
    // Whether going from p_indDeb to p_indFin through p_indMid runs by increasing indices.
    bool SensParcoursIsIndicesCroissant(int32_t p_indDeb, int32_t p_indMid, int32_t p_indFin) const;
    // Whether the shorter way (by developed length) from p_i1 to p_i2 around a closed polygon
    // runs by increasing indices; true when either index is negative or both are equal, false
    // on equal lengths. The closing index n-1 stands for 0.
    bool SensParcoursPlusCourtIsIndicesCroissant(int32_t p_i1, int32_t p_i2) const;
    // Whether p_indice lies on the way from p_i1 to p_i2 (ends included) in the given direction.
    bool IsEntreIndice(int32_t p_indice, int32_t p_i1, int32_t p_i2, bool p_sensParcours) const;
    // New polygon of the points from p_indiceDeb to p_indiceFin inclusive, stepping forward or
    // backward with wrapping; with p_sauteFin the closing point is skipped (an end given as n-1
    // is taken as 0).
    std::unique_ptr<t_polygone_2d> fragment(int32_t p_indiceDeb, int32_t p_indiceFin, bool p_sauteFin,
                                            bool p_sensCroissant) const;
    // Makes vertex p_indice the first one of a closed polygon; nothing when p_indice >= n-1.
    void StartPolyFermeAtIndice(int32_t p_indice);

    // Nearest and extreme elements; -1 for an empty polygon. Ties go to the first index.
    // Vertex nearest p_point; points farther than 1e10 are never returned.
    int32_t trouveIndicePointPlusProche(t_vect2 p_point) const;
    // Vertex farthest from p_point; -1 when every vertex coincides with it.
    int32_t trouveIndicePointPlusLoin(t_vect2 p_point) const;
    // Vertex with the smallest x.
    int32_t trouveIndicePointPlusAGauche() const;
    // Start index of the longest segment; -1 below two points.
    int32_t trouveIndiceDepSegmentPlusLong() const;
    // Start index of the segment nearest p_point and its distance (1e10 when none).
    int32_t trouveIndiceDepSegmentPlusProche(t_vect2 p_point, float& pv_distMin) const;
    int32_t trouveIndiceDepSegmentPlusProche(t_vect2 p_point) const;
    // The first index after (p_sens) or before p_indiceStart, wrapping, whose point is at least
    // p_distMin from p_pointRef; -1 after a full turn without one.
    int32_t trouveIndicePtDistantPt(int32_t p_indiceStart, t_vect2 p_pointRef, float p_distMin,
                                    bool p_sens) const;
    // The shorter of the distances from the vertex to its neighbours that do not coincide with it.
    float longueurMinSegmentsAdjacentsNonNuls(int32_t p_indicePoint) const;
    // Developed length up to the start of the segment nearest p_point, plus the straight
    // distance from that start to p_point; 0 when there is no segment.
    float PositionLongueurDevPoint(t_vect2 p_point) const;

    // Signed turning angle at the vertex (positive to the left, 0 straight and at open ends).
    float AngleAuPoint(int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme) const;
    // Unit tangent at the vertex: the mean of the incoming and outgoing directions.
    t_vect2 GetTangenteLocale(int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme) const;
    // Unit direction towards the next point that does not coincide, wrapping.
    t_vect2 GetTangenteAp(int32_t p_idPoint) const;
    // Vector from an end point to its first distinct neighbour, pointing into the polyline; not
    // normalised; (0, 0) below two points.
    t_vect2 GetTangenteExtremite(bool p_debut) const;
    // Perpendicular at the vertex (counter-clockwise side), not normalised: from the incoming
    // segment, the outgoing one, or the incoming one turned by half the turning angle. (0, 0)
    // for an empty polygon and for a point without neighbours.
    t_vect2 GetPerpLocale(int32_t p_idPoint, bool p_polyFerme, bool p_CalcPerpUsingAftPt) const;
    // Counter-clockwise perpendicular of the incoming (p_perpAv) or outgoing segment to the first
    // distinct neighbour, wrapping; not normalised; (0, 0) for an empty polygon.
    t_vect2 GetPerpLocalePolyFerme(int32_t p_idPoint, bool p_perpAv) const;
    // Chord between the nearest neighbours at least p_seuil from the vertex; (1, 0) when there
    // are none on either side.
    t_vect2 TrouveTgteAtIndice(int32_t p_indice, float p_seuil) const;
    // Unit bisector at a vertex of an open polyline, always on the right of the incoming
    // direction.
    t_vect2 GetVecteurBissectricePolyOuvert(int32_t p_idPoint) const;

    // =========================================================================================
    // Inside tests, sides, orientation and crossings (polygone_2d_inside.cpp)
    // =========================================================================================

    // Even-odd rule, the polygon closed implicitly. On an edge: left-hand and bottom edges are
    // outside, right-hand and top edges inside. Always false when empty.
    bool est_interieur(t_vect2 p_M) const;
    // True when any of the eight points around p_M at offsets of p_eps along the axes and the
    // diagonals is inside; p_M itself is not tested.
    bool est_interieur_eps(t_vect2 p_M, float p_eps) const;
    // Every point of p_poly inside this polygon (true for an empty p_poly).
    bool poly_est_interieur(const t_polygone_2d& p_poly) const;
    // Frames overlap, and a vertex of this polygon lies inside p_other or an edge of this polygon
    // crosses an edge of p_other. Vertices of p_other inside this polygon are not tested, so a
    // large polygon wholly containing p_other does not overlap it; callers rely on that one-sided
    // test. False when either polygon has two points or fewer. Recomputes both frames.
    bool OverlapsPolygon(const t_polygone_2d& p_other) const;
    // Right of (or on) the segment at the vertex nearest p_M; true below two points.
    bool est_a_droite(t_vect2 p_M) const;
    // Right of (or on) an open polyline, deciding at its bends by the segments p_M projects onto.
    bool PointSideOfPolyline(t_vect2 p_point) const;
    // The nearest segment is closer than p_seuil (strict); p_idSeg receives its start index.
    bool PointIsOnPolygone(t_vect2 p_point, float p_seuil, int32_t& p_idSeg) const;
    // As above; false when empty, a single point is tested by its distance.
    bool PointIsOnPolygone(t_vect2 p_point, float p_seuil) const;
    // Counter-clockwise orientation of a polygon closed by repetition; true below three points.
    bool SensRotationIsTrigo() const;
    // The first crossing, segment by segment, of the polyline with the circle; false and (0, 0)
    // when there is none.
    bool FirstCircleCrossing(t_vect2 p_centre, float p_radius, t_vect2& pv_point) const;

    // =========================================================================================
    // Cleaning repeated points, spikes and points near the ends (polygone_2d_cleaning.cpp)
    // =========================================================================================
    // Two points repeat each other when |dx| < p_seuil and |dy| < p_seuil (both strict).

    // Removes every point that repeats an earlier one, keeping the first occurrence. The last
    // point is never removed, so a polygon closed by repetition stays closed.
    void retirer_doublons(float p_seuil);
    // Removes one point of each pair of consecutive repeated points: the second one, except that
    // with p_gardeCoin an inner pair keeps the point with the sharper turn, and with
    // p_conserveExtremiteEnPriorite a pair ending the polyline keeps the last point.
    void retirer_doublons_consecutif(float p_seuil, bool p_gardeCoin, bool p_conserveExtremiteEnPriorite);
    // Removes the spikes of a polygon: vertices whose tip angle (between the directions back to
    // the last vertex kept and on to the next one) is below p_angleRadMin. With
    // p_conservePointesNaturelles a spike that points away from the body along the direction of
    // the two edges leading into it (a genuine sharp corner) stays.
    void retirerPointes(float p_angleRadMin, bool p_conservePointesNaturelles);
    // Removes the inner points of an open polyline at which the path turns back on itself to
    // within p_angleRadMin; the end points always stay.
    void retirerPointesPolyOuvert(float p_angleRadMin);
    // Removes the second point, then the next-to-last one, when it lies closer to its end than
    // p_facteur times the chord (the chord taken once, before any removal). An empty polygon is
    // left as it is.
    void RetirerPointsTropProchesLimites(float p_facteur);
    // As above, the distance compared with p_facteur times the length of the neighbouring
    // segment further in; only with more than three points.
    void RetirerPointsTropProchesLimitesMethode2(float p_facteur);

    // =========================================================================================
    // Corners, angular points and sides (polygone_2d_corners.cpp)
    // =========================================================================================
    // Angles are the turning angles of AngleAuPoint: 0 straight on, positive for a left turn.

    // The signed angle of the vertex with the largest absolute angle in p_idStart..p_idEnd
    // (negative bounds: 0 and n-1), and its index in p_idPt (0 and 0 when none). The scan runs
    // from the first vertex after p_idStart that does not coincide with it to the last before
    // p_idEnd that does not coincide with it, so the range ends are normally left out. With
    // p_seuilBissectriceRad > 0 a vertex counts only when its bisector (turned to face
    // p_bissectrice) lies within that angle of p_bissectrice. p_sauteDoublonsExt has no effect.
    float AngleAuPointMax(int32_t& p_idPt, int32_t p_idStart, int32_t p_idEnd, bool p_polyFerme,
                          bool p_sauteDoublonsExt, t_vect2 p_bissectrice, float p_seuilBissectriceRad) const;
    float AngleAuPointMax(int32_t& p_idPt, int32_t p_idStart, int32_t p_idEnd, bool p_polyFerme,
                          bool p_sauteDoublonsExt) const;
    float AngleAuPointMax(bool p_polyFerme) const;
    // The vertices turning by more than p_seuilAngulaire, in index order: their points, indices
    // and signed angles go to the lists given (each emptied first, any may be null). A closed
    // contour skips its closing point; on an open polyline the two ends are always corners. A
    // vertex that coincides with the one before it is no corner. With p_doublonsPossibles the
    // neighbours are the nearest points that do not coincide.
    void RechercherCoinsPoly(t_polygone_2d* p_coins, t_liste_indice* p_liste_indice_coins,
                             float p_seuilAngulaire, bool p_contourFerme, bool p_doublonsPossibles,
                             t_liste_reels* p_liste_angles) const;
    // The vertex with the smallest absolute angle (wrapping, closing point skipped), the first of
    // equal ones, leaving out the listed vertices and, unless p_testPtsDebEtFin, the two ends;
    // -1 when no vertex is left.
    int32_t trouveIndicePointAnglePlusFaible(bool p_testPtsDebEtFin,
                                             const t_liste_indice* p_ListeIdPointToExclude) const;
    // One step of the corner searches: an angle above the threshold is a corner (true; it takes
    // pv_idfound, and pv_angleMaxRd when larger); an angle at or below it only takes both when it
    // beats pv_angleMaxRd (false).
    static bool TestLimitPosition(int32_t p_indice, float p_angleSeuilRd, float p_angleAuPointRd,
                                  float& pv_angleMaxRd, int32_t& pv_idfound);
    // The corner nearest p_idIni, searching up to p_NbIncrAv vertices before it and p_NbIncrAp
    // after it (outwards, or inwards with p_SensEnSeRapprochant). A corner is an angle above
    // twice the flattest angle around plus p_angleSeuilRd; the first one in step order wins (the
    // sharper one within a step). Without a corner the sharpest vertex seen, or p_idIni. Stop
    // indices and the distance limit (p_SeuilDistanceMax < 0 for none) bound the search per side.
    int32_t
    FindPositionPointAnguleuxPlusProche(int32_t p_idIni, float p_angleSeuilRd, float p_SeuilDistanceMax,
                                        int32_t p_NbIncrAv, int32_t p_NbIncrAp, bool p_SensEnSeRapprochant,
                                        bool p_testAvant, bool p_testApres, int32_t p_StopSiRencontreIndice,
                                        const t_liste_indice* p_StopSiRencontreIndiceListe,
                                        bool p_testSiRencontreIndice, bool p_stopSiDistanceMaxAtteinte) const;
    // One pass over p_NbIncr steps on each side in which a corner must beat p_angleSeuilRd and
    // five times the angle of the previous candidate on its side; only angles above
    // p_angleSeuilMinRd can move the result away from p_idIni.
    int32_t FindPositionPointAnguleuxPlusProche_methode_comparative(
        int32_t p_idIni, float p_angleSeuilRd, float p_SeuilDistanceMax, int32_t p_NbIncr,
        bool p_SensEnSeRapprochant, bool p_testAvant, bool p_testApres, float p_angleSeuilMinRd) const;
    // Appends to p_poly_cotes the sides of the outline between its corners (vertices turning by
    // more than p_seuilAngleDeg degrees; with p_nbCote > 0 only the p_nbCote sharpest), each side
    // holding the points from one corner to the next inclusive, and their indices to
    // p_liste_indices when given. The outline is closed when its ends lie within 1e-5 of its frame
    // size; an open one has corners at both ends. With p_advancedDetection small turns that
    // continue a smooth curve are not corners. With no corner, or an open outline with no inner
    // corner, one copy of the whole outline (indices 0..n-1). Equal angles keep index order.
    void RetrouveCotesPoly(t_liste_polygone_2d& p_poly_cotes, int32_t p_nbCote, float p_seuilAngleDeg,
                           bool p_advancedDetection, t_liste_liste_indice* p_liste_indices) const;
    // Start index of the segment most nearly parallel to p_dir, either way round (the first of
    // equal ones); 0 below two points.
    int32_t IndiceCoteParallele(t_vect2 p_dir) const;

    // =========================================================================================
    // Prolonging, shortening, limiting to a contour, projecting (polygone_2d_limits.cpp)
    // =========================================================================================

    // p_distance > 0 moves the chosen end points outwards along their end segments; otherwise
    // the chosen ends are cut back by |p_distance| of developed length, the start first (a cut
    // longer than the polyline leaves one point). Nothing below two points.
    void prolongerDe(float p_distance, bool p_start, bool p_end);
    // Makes the first and the last segment 1.1 times as long.
    void prolongerLegerement();
    // Moves each end a tenth of its end segment inwards, at most p_distMax when that is positive.
    void racourcirLegerement(float p_distMax);
    // Adds the crossing of the contour ahead of the start (p_debut) or the end, on the line of
    // the end segment, as a new end point; the old end point stays. The outermost crossings with
    // p_useInterExtremes, else the nearest. Nothing when no crossing lies ahead, or for a contour
    // of fewer than two points.
    void ProlongerJusquAuContour(bool p_debut, const t_polygone_2d& p_contour, bool p_useInterExtremes);
    // Extends both ends towards the closed contour and cuts the polyline at its crossings with
    // it. p_ip1 and p_ip2 return where on the contour the polyline now starts and ends: the
    // vertex index for an end that already lay on a contour vertex, else the start index of the
    // contour segment crossed, 0 when not set. When neither end finds a crossing the extensions
    // are removed again; when only one does, nothing is cut.
    //
    // With a curvature flag set (and four points or more) that end is extended by half the chord
    // keeping its curvature. Otherwise the extension is the straight one, which moves the end far
    // less than that: the end segment is lengthened by at most a few millionths, doubling steps
    // included. Callers rely on this: with the flags off a polyline ending short of the contour
    // is left short (only a polyline already reaching or crossing it is cut).
    void LimiterAuContour(const t_polygone_2d& p_contour, int32_t& p_ip1, int32_t& p_ip2,
                          bool p_intersectionsExtremes, bool p_prolongerDebutPolyEnConservantCourbure,
                          bool p_prolongerFinPolyEnConservantCourbure, bool p_supprimeAnciennesExtremites);
    // Cuts the polyline where it leaves the closed contour, without extending it: with both
    // flags every crossing (merged within p_seuil) becomes a point and every point not inside the
    // contour within p_seuil is removed; with one flag only that end is cut at the crossing of
    // its last outside segment. Nothing for an empty polygon.
    void LimiterAuContourSansProlonger(const t_polygone_2d& p_contour, float p_seuil, bool p_debut,
                                       bool p_fin);
    // Moves the points strictly between p_idStart and p_idEnd onto the model stretch
    // p_idStartModele..p_idEndModele, matching the model's sharpest corner with a corner of this
    // polyline near the same index when there is one (the stretch is then split there and each
    // half handled alone). p_modeProjection 1 moves points across the model's chord, other values
    // to their nearest model point, a negative value chooses 1 for a curved model. Up to nine
    // attempts, each with a wider corner bisector tolerance, reject results that fail or leave a
    // spike; the ninth is kept whatever it gives.
    void ProjetePolySurModele(int32_t p_idStart, int32_t p_idEnd, const t_polygone_2d& p_polyModele,
                              int32_t p_idStartModele, int32_t p_idEndModele, int32_t p_modeProjection);

    // =========================================================================================
    // Resampling, simplification and placement (polygone_2d_resampling.cpp)
    // =========================================================================================
    // The resampling operations cut corners: a vertex stays only where a step meets it.

    // Points every p_pas of developed length from the first point, ending on the last point (a
    // step ending within p_pas / 2 of it is moved onto it). A step that is not strictly positive
    // leaves the polygon unchanged.
    void discretiserSansTenirCompteDesCoinsParPas(float p_pas);
    // p_nbSecs sections of equal developed length; when every point coincides, p_nbSecs + 1
    // points spread evenly from the first point to the last. Nothing below two points or below
    // one section.
    void discretiserSansTenirCompteDesCoins(int32_t p_nbSecs);
    // Sections whose lengths are the fractions p_loi of the developed length, in order, after
    // consecutive repeated points are removed; the last point is put back on the polyline's
    // end, so a law summing to 1 ends exactly there.
    void discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(const t_liste_reels& p_loi);
    // p_nbSecs sections: long segments are split at their middle while points are missing, and
    // the points of smallest sagitta (distance to the line of their two neighbours, relative to
    // that span when p_calculFlechesRelatives) are removed while there are too many. The end
    // points always stay. Nothing below one section.
    void discretiserSansTenirCompteDesCoinsMethodeFleche(int32_t p_nbSecs, bool p_calculFlechesRelatives);
    // Douglas-Peucker reduction in place (no forced points); the sort key stays.
    void OptimiserNombrePtsMethodeDouglasPeuckers(float p_seuilDistance,
                                                  float p_seuilAngleCornerIfKeepCorners, bool p_keepCorners,
                                                  t_liste_indice* p_listeIndicesPointsConserves);
    // Douglas-Peucker reduction into p_destination (emptied first; it may be this polygon). The
    // ends are always kept; with p_keepCorners every inner vertex whose absolute turning angle
    // (wrapping) exceeds p_seuilAngle; every inner index whose entry of p_pointsForces is true.
    // A point is kept when it lies strictly farther than p_seuilDistance from the segment of
    // the range being split. p_indicesConserves (emptied first) receives the indices kept.
    // Returns the number of points kept; below three points every point is copied, every index
    // listed, and 0 is returned.
    int32_t DouglasPeucker(t_polygone_2d& p_destination, bool p_keepCorners, float p_seuilDistance,
                           float p_seuilAngle, const t_liste_Boolean* p_pointsForces,
                           t_liste_indice* p_indicesConserves) const;
    // N points of the ellipse centred on the origin with semi-axis a along x and b along y, from
    // (a, 0) counter-clockwise; the last point repeats the first. N below 1 empties the polygon;
    // N = 1 gives the single point at angle 0.
    void FillEllipse(int32_t N, float a, float b);
    // Adds v to every point.
    void TranslateBy(t_vect2 v);
    // Rotates every point about A by the signed angle from B - A to C - A.
    void RotateAboutThreePoints(t_vect2 A, t_vect2 B, t_vect2 C);
    // Dimensionless frame: the chord becomes (0, 0)-(1, 0), lengths are divided by the chord and
    // y points to the left of it. A chord of 1e-8 or less spreads the inner points evenly on
    // (0, 0)-(1, 0).
    void SetAdim();
    // Scales, rotates and translates the polyline so that its first point lands on p_Start and
    // its last point on p_End. When the first and last points lie within 1e-8 of each other
    // (a closed outline has no chord to fit) only the translation is done: the first point lands
    // on p_Start and the shape is kept.
    void AccrochePolyOuvertSurPoints(t_vect2 p_Start, t_vect2 p_End);

    // =========================================================================================
    // Profile values, shape measures and convex hull (polygone_2d_profile.cpp)
    // =========================================================================================
    // A section profile runs from its leading point (first) to its trailing point (last).
    // Depths are relative to the chord length and positive on the left of the chord; chord
    // positions are fractions of the chord.

    // Profile values: maximum depth pv_Camber at chord position pv_Draft (with p_FixedDraft the
    // incoming pv_Draft is kept and the depth is taken there; p_methode 1 searches outwards from
    // mid-chord along the vertices of the same side), front and back shape factors pv_Front and
    // pv_Back (depths at D/2 and D + (1-D)/2 divided by the camber), entry and exit angles in
    // degrees counted towards the camber side, the depth at mid-chord, and the depths pv_Front2
    // at D/6 and pv_Back2 at 1 - (1-D)/6. A chord of 1e-15 or less gives all zeros. Always true.
    bool SortirValeurPreciseComplet(float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back,
                                    float& pv_EntryDeg, float& pv_ExitDeg, float& pv_camber50,
                                    float& pv_Front2, float& pv_Back2, bool p_FixedDraft,
                                    int32_t p_methode) const;
    // SortirValeurPreciseComplet without a fixed draft and without the sixth-chord depths.
    bool SortirValeurPrecise(float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back,
                             float& pv_EntryDeg, float& pv_ExitDeg, float& pv_camber50,
                             int32_t p_methode) const;
    // The inner vertex farthest from the chord line; 0 when there is none off the line.
    int32_t iPointCreuxMax() const;
    // Every inner point projects onto the chord segment.
    bool estBijectif() const;
    // The same test on the middle point and, above three points, on the second and the
    // next-to-last points only.
    bool QuickTestPolyBijectif() const;
    // Unit direction, modulo pi, of the polygon seen from p_PtRef: the mean of the directions to
    // the centroids of the triangles from p_PtRef over each segment, weighted by their areas.
    t_vect2 DirectionPrincipale(t_vect2 p_PtRef) const;
    // Approximate diameter: from the vertex farthest from the centroid to the vertex farthest
    // from it (the longest segment for two or three points).
    float LongueurDiagonaleApprox() const;
    // Length of the longest segment; 0 below two points.
    float DistPointsMax() const;
    // Main length (between the vertex farthest from the mean point and the vertex farthest from
    // that one) and the width across it.
    void GetDimensionsMax(float& pv_dim1, float& pv_dim2) const;
    // Sum of the signed angles seen from p_centre between consecutive points: +-2*pi for a
    // closed polygon around it, positive counter-clockwise.
    float GetAngleRotationTotal(t_vect2 p_centre) const;
    // Convex hull (Graham scan) as a new closed counter-clockwise polygon starting at the highest
    // (then leftmost) point; empty below two points. Reorders the points of this polygon: the
    // pivot first, then the others by increasing angle about it (equal angles nearer first);
    // callers rely on that order. Points on hull edges are dropped, except possibly on the two
    // edges through the pivot.
    std::unique_ptr<t_polygone_2d> enveloppeGraham();
    // Unit tangents at the two ends, pointing into the polyline, each turned halfway towards the
    // tangent of the circle through the three end points.
    void CalculateExtremityTangentsWithCurvatureContinuity(t_vect2& pv_TgteStart, t_vect2& pv_TgteEnd) const;

    // =========================================================================================
    // Offset outlines and margins (polygone_2d_margin.cpp, polygone_2d_margin_rounded.cpp)
    // =========================================================================================
    // For the margins two points, or the two ends of a segment, coincide when they differ by
    // less than 1e-5 in x and in y. None of these operations changes this polygon.

    // The closed band around this open polyline drawn with the thickness p_epaisseur: every point
    // Pi moves by half the thickness along its unit local perpendicular (GetPerpLocale, open, the
    // bisecting perpendicular at inner points) to Li on the left and to Ri on the right. The
    // result is P0, L0 .. L(n-1), P(n-1), R(n-1) .. R0, P0. Each point moves by exactly half the
    // thickness, so the band is narrower than the thickness at bends. Empty for an empty polygon.
    std::unique_ptr<t_polygone_2d> CalcContourPolyOuvertAvecEpaisseur(float p_epaisseur) const;

    // Fills p_destPoly (emptied first; nothing happens when it is null) with this polyline offset
    // by p_dist to the left (p_onLeft, the counter-clockwise side) or to the right: one point per
    // source point, along the normal of the end segment at the two ends and at the mitred corner
    // of the two offset lines at inner points (vect2_offset_polyline_vertex). Neighbours that
    // coincide with a point (squared distance below 1e-12) are looked past. With one point or
    // none the points are copied.
    void RecupererPolyRecouvrement(float p_dist, bool p_onLeft, t_polygone_2d* p_destPoly) const;

    // The margin with sharp (mitred) corners: the outline at the distance |p_marge| outside a
    // closed polygon, or inside it with p_interieur, whichever way the polygon runs. It follows
    // the polygon segment by segment with a moving offset point and, where that point would come
    // closer than the margin to another segment among the next 51 (narrow parts, concave
    // regions), jumps over to that segment, so that the result has no loops there.
    //
    // The walk starts at the middle of the first segment whose offset middle lies clear of every
    // other segment, or, failing one, of every segment but the one before it; without one the
    // result is empty. The result is closed (its first point repeated) and spikes sharper than
    // one degree are removed from it.
    //
    // p_polyFerme false: the polyline counts as running counter-clockwise and the margin goes to
    // its right (to its left with p_interieur); it is walked as the ring closed by the segment
    // from its last point back to its first, so the result is closed there too.
    //
    // Where the moving offset point meets the end point of another segment, the contact is at
    // the travel where the disk of radius |p_marge| around it first reaches that end point (a
    // point it only grazes, within 1e-5, is no contact); the outline then turns onto the offset
    // line of the segment that leaves that point, or else of the touched segment, where it
    // meets the offset line just travelled; meeting neither, it goes on along the touched
    // segment from the disk centre, so that the vertex keeps its mitre point. Where the roll of
    // the offset point round a corner runs into another segment, the outline takes the corner's
    // mitre point and then the outgoing offset line up to the offset line of that segment; when
    // the mitre point itself would come closer than the margin to that segment, it turns from
    // the incoming offset line onto the segment's offset line where they meet, short of the
    // mitre point.
    std::unique_ptr<t_polygone_2d> get_polygone_marge(float p_marge, bool p_interieur,
                                                      bool p_polyFerme) const;

    // The margin with rounded corners: the outline at |p_marge| inside (p_interieur) or outside a
    // closed polygon, or to the left (p_interieur) or the right of an open polyline. Convex
    // corners become circular arcs of radius |p_marge| about the vertex, concave corners the
    // meeting point of the two offset lines; where the offset would come closer than the margin
    // to a later segment, the walk jumps over to it (an end point it only grazes, within 1e-5,
    // does not count).
    //
    // The work is done on a copy, thinned by Douglas-Peucker (p_optimisationDistance,
    // p_optimisationAngle, no corner keeping) with p_optimiserPolySource, else rid of repeated
    // points; the result is treated the same way with p_optimiserPolyMarge, and closed for a
    // closed polygon (one not closed by repetition is closed first). A closed polygon's walk
    // starts at the middle of the first segment whose offset middle lies clear of the polygon,
    // else (sharp corners) at the first sixteenth of a segment whose offset is clear; with none
    // the polygon cannot hold the margin and the result is empty. The arc round a convex corner,
    // and the arc round a vertex the offset has run into, stops where its rolling disk first
    // touches a later segment, and the walk goes on along that segment.
    //
    // An arc is cut into the fewer of Round(angle * margin / p_precisionDistPtArc) and
    // Round(angle / p_precisionAngulaireArc) pieces, at least one; a precision of 0 sets no
    // bound of its own (with both at 0 an arc is one chord). A negative p_precisionDistPtArc makes every arc
    // a mitre: its two ends and the meeting point of their tangents, or just the two ends at a half turn,
    // where the tangents never meet. Fewer than two distinct points give an empty result.
    std::unique_ptr<t_polygone_2d> get_polygone_marge2(float p_marge, bool p_interieur, bool p_polyFerme,
                                                       bool p_optimiserPolySource, bool p_optimiserPolyMarge,
                                                       float p_optimisationDistance,
                                                       float p_optimisationAngle, float p_precisionDistPtArc,
                                                       float p_precisionAngulaireArc) const;

private:
    mutable t_vect2 f_Barycentre{};
    mutable bool f_Barycentre_ok = false;
    mutable t_vect2 f_BaryIntegrale{};
    mutable bool f_BaryIntegrale_ok = false;
    mutable float f_surface = 0.0f;
    mutable bool f_surface_ok = false;
    mutable float f_integrale = 0.0f;
    mutable bool f_integrale_ok = false;
    mutable t_vect2 f_centreInterieur{};
    mutable bool f_centreInterieur_ok = false;
    mutable t_cadre f_cadre{};
    mutable bool f_cadre_ok = false;
    float f_critereTri = 0.0f;
    std::unique_ptr<t_liste_reels> f_longueursDevAuxPoints;

    t_vect2 CalculerCentreInterieur() const;
    void CopyCachedMeasuresFrom(const t_polygone_2d& p_source);
};

// A polyline's chord positions answered in logarithmic time: PointaPos and Creux_a of the
// polyline it was made from, to the bit, for curves that ask thousands of times (a seam's depth
// profile at every sample). It keeps a copy of the points: a change of the polyline afterwards
// is not seen.
class t_positions_corde {
public:
    explicit t_positions_corde(const t_polygone_2d& p_poly);
    t_vect2 PointaPos(float p_pos, bool p_posRelative) const;
    float Creux_a(float p_posRelative) const;

private:
    std::vector<t_vect2> f_points;
    // Each point's projection on the chord, and the largest projection up to it (a point whose
    // projection is no number counts for none).
    std::vector<double> f_x;
    std::vector<double> f_xMax;
    float f_longueurCorde = 0.0f;
    t_vect2 f_normale{};
};

// =============================================================================================
// Crossings of lines and segments with a polyline (polygone_2d_inside.cpp)
// =============================================================================================

// Every crossing of the infinite line through p_Q along p_D with the polyline, in segment order:
// the points and the start index of the segment crossed. Both lists are emptied first. A
// crossing at a vertex is reported once, by the segment that ends there; a crossing exactly at
// the first point is not reported.
void LineCrossingsWithPolyline(const t_liste_vect2& p_polyline, t_vect2 p_Q, t_vect2 p_D,
                               t_liste_indice& p_indices, t_liste_vect2& p_points);
// The crossing of that line with the segment p_A -> p_B under the same rules; false when the
// segment does not count.
bool LineCrossingWithSegment(t_vect2 p_A, t_vect2 p_B, t_vect2 p_Q, t_vect2 p_D, t_vect2& pv_point);
// The two outermost crossings along the line, the one on the lower segment index in slot 0.
void LineExtremeCrossingsWithPolyline(const t_liste_vect2& p_polyline, t_vect2 p_Q, t_vect2 p_D,
                                      t_res_idpoly& pv_res);
// The same choice among crossings already found in segment order (both lists may be reordered).
void ExtremeCrossingsOf(t_liste_indice& p_indices, t_liste_vect2& p_points, t_res_idpoly& pv_res);
// The two crossings nearest p_Q, in segment order.
void LineNearestCrossingsWithPolyline(const t_liste_vect2& p_polyline, t_vect2 p_Q, t_vect2 p_D,
                                      t_res_idpoly& pv_res);
// The two crossings nearest p_Q ordered along p_D; inter_Ok only for two distinct crossings.
// Always resets nombre and inter_Ok.
void IntersectLineWithPolylineNearPoint(const t_liste_vect2& p_polyline, t_vect2 p_Q, t_vect2 p_D,
                                        t_res_idpoly& pv_res);
// The first crossing of the segment [p_A, p_B] with the polyline, examining its segments from
// p_segDepart onward with the tolerance p_tol on the side tests. pv_segment holds the start
// index of the last segment examined, accepted or not.
void SegmentCrossingWithPolylineFrom(const t_liste_vect2& p_polyline, t_vect2 p_A, t_vect2 p_B, float p_tol,
                                     int32_t p_segDepart, bool& pv_trouve, t_vect2& pv_point,
                                     int32_t& pv_segment);
// The same over the segments that start at p_segDepart to p_segFin - 1.
void SegmentCrossingWithPolylineBetween(const t_liste_vect2& p_polyline, t_vect2 p_A, t_vect2 p_B,
                                        float p_tol, int32_t p_segDepart, int32_t p_segFin, bool& pv_trouve,
                                        t_vect2& pv_point, int32_t& pv_segment);

} // namespace tv
