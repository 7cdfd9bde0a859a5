// The 3D polyline of the program: an ordered list of points, open or closed by repeating its
// first point as its last one, with a cached area-weighted barycentre.
//
// Closure is a convention only. Operations that walk around take two flags with the same meaning
// everywhere:
// - p_polyFerme: stepping past an end wraps around to the other end; when false an index at an
//   end stays where it is;
// - p_sauteFin: the last index duplicates index 0 and is skipped when wrapping.
// Two points coincide for the walking operations when their squared distance is below 1e-12.
// Developed lengths are sums of segment lengths from the first point; relative positions are
// fractions of the developed length. Segment i joins P[i] to P[i+1].
//
// The barycentre (property BaryCentre) is computed on first read and kept until the next change:
// every typed list operation, every mutating operation below and the end of every Edit() of the
// raw points call invalider().
//
// Indices handed to the walking and reading operations must lie in 0..n-1: anything else raises
// EListError "List index out of bounds (%d)" rather than walking forever. Operations that need
// a second point give the value their comment states on a shorter polyline.
//
// The class is shared by several topics, each implemented in its own source file; the
// declarations below are grouped by topic in the same way.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tv {

class t_polygone_2d;

// Result of a search for the crossings of a plane with a 3D polyline.
struct t_res_idpoly3d {
    std::array<t_vect3, 2> point{};  // the crossing points, slot 0 and slot 1
    std::array<int32_t, 2> indice{}; // start index of the segment holding each crossing
    int32_t nombre = 0;              // crossings found
    bool inter_Ok = false;           // two distinct crossings are held
    float position = 0.0f;           // kept at 0 by the plane crossings
};

class t_polygone_3d : public t_liste_vect3 {
public:
    // =========================================================================================
    // Life cycle and conversions (polygone_3d.cpp)
    // =========================================================================================

    // Empty polyline; the barycentre is the origin and not valid.
    t_polygone_3d() = default;
    // Copies of the source's points; the barycentre is recomputed on demand.
    t_polygone_3d(const t_polygone_3d& p_source);
    // Takes the points and the barycentre; the source is left empty with no barycentre.
    t_polygone_3d(t_polygone_3d&& p_source) noexcept;
    static std::unique_ptr<t_polygone_3d> copie(const t_polygone_3d& p_source);
    ~t_polygone_3d() override = default;

    // Runs the list's hook, then drops the barycentre.
    void invalider() override;

    // Replaces the points by (x, y, 0) of every 2D point.
    void CopyFromPoly2D(const t_polygone_2d& p_poly2D);
    // With at least two points, appends a copy of the first point (no test for closure).
    void fermer();

    // =========================================================================================
    // Navigation (polygone_3d.cpp)
    // =========================================================================================

    // p_id + 1 before the end (the end being n-2 with p_sauteFin, n-1 without); at the end 0
    // when p_polyFerme, else p_id.
    int32_t IndiceSuivant(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    // p_id - 1 above 0; at 0 the last stop (n-2 with p_sauteFin, n-1 without) when p_polyFerme,
    // else 0.
    int32_t IndicePrecedent(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    // Steps from p_id until the point reached does not coincide with point p_id. Stops at an end
    // that does not move, or after n steps, and returns the index reached.
    int32_t IndicePointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    int32_t IndicePointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    t_vect3 PointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    t_vect3 PointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const;
    // Moves pv_indice one point forward (backward), wrapping over all points whatever the
    // closing convention, and returns the point there.
    t_vect3 Point_suivant(int32_t& pv_indice) const;
    t_vect3 Point_precedent(int32_t& pv_indice) const;

    // =========================================================================================
    // Measures, frame and nearest points (polygone_3d.cpp)
    // =========================================================================================

    // Sum of the segment lengths; 0 below two points.
    float longueur_dev() const;
    // Length of the segments from p_id1 to p_id2; 0 when p_id2 <= p_id1.
    float longueur_dev_entre(int32_t p_id1, int32_t p_id2) const;
    // Developed length at the foot of p_Pt on the segment after its nearest vertex (before it for
    // the last vertex); negative when p_Pt lies behind the first point. 0 below two points.
    float Longueur_Dev_jusqua_Point(t_vect3 p_Pt) const;
    // |last - first| and last - first; 0 and the origin below two points.
    float longueur_corde() const;
    t_vect3 vectCorde() const;
    // True below two points, else |last - first|^2 < p_seuil^2 (strict).
    bool IsFerme(float p_seuil) const;
    // Axis-aligned box. With p_resetValues it starts at the first point, or at min (1e10, 1e10,
    // 1e10) and max (-1e10, -1e10, -1e10) for an empty polyline; otherwise the boxes passed in
    // are only widened.
    void GetCadre(t_vect3& pv_min, t_vect3& pv_max, bool p_resetValues) const;
    // Vertex nearest p_point among those with a squared distance strictly below p_distCarreMin
    // (no limit but 1e20 when it is 0 or less); the first of equal minima; -1 when none.
    int32_t trouveIndicePointPlusProche(t_vect3 p_point, float p_distCarreMin) const;
    // Vertex farthest from p_point (first of equal maxima); -1 when empty or when every point
    // coincides exactly with p_point.
    int32_t trouveIndicePointPlusLoin(t_vect3 p_point) const;
    // The first index after (p_sens) or before p_indiceStart, walking cyclically over all
    // points, whose point is at least p_distMin from p_pointRef; -1 after a full turn.
    int32_t trouveIndicePtDistantPt(int32_t p_indiceStart, t_vect3 p_pointRef, float p_distMin,
                                    bool p_sens) const;

    // =========================================================================================
    // Rigid moves (polygone_3d.cpp)
    // =========================================================================================

    // Rotation by p_angle about the axis through the origin along p_axe (normalised here). A null
    // axis defines no rotation: the points stay as they are.
    void rotate(float p_angle, t_vect3 p_axe);
    void translate(t_vect3 p_vect);

    // =========================================================================================
    // Local angle and tangents (polygone_3d.cpp)
    // =========================================================================================

    // Unsigned angle between the incoming and the outgoing vector at the vertex: 0 straight on,
    // pi for a full turn back, 3.14 when either vector is null. With p_sautePointsConfondus the
    // neighbours are the nearest non-coincident ones (p_sauteFin = p_polyFerme), otherwise the
    // cyclic neighbours over all points.
    float AngleAuPoint(int32_t p_indice, bool p_sautePointsConfondus, bool p_polyFerme) const;
    // Central difference at interior points, one-sided at the ends; not normalised. The origin
    // below two points.
    t_vect3 calculTangente(int32_t p_indice) const;
    // Chord between the nearest points on each side at least p_seuil from the vertex (at least
    // one step each way when possible); not normalised; (1, 0, 0) when both sides stay put.
    t_vect3 TrouveTgteAtIndice(int32_t p_indice, float p_seuil) const;
    // Unit tangent at the vertex: mode -1 from the previous point, mode 1 towards the next one,
    // otherwise the mean of both directions (the incoming one where they cancel).
    t_vect3 GetTangenteLocale(int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme,
                              int32_t p_modeCalcul) const;
    // Whether every point lies within p_seuilRelatif x span of the line from the sharpest vertex
    // to the point farthest from it (span being their distance). False below two points; true
    // when every point coincides.
    bool PointsAlignes(float p_seuilRelatif, bool p_polyFerme) const;

    // =========================================================================================
    // Barycentres (polygone_3d.cpp)
    // =========================================================================================

    // Property BaryCentre: area-weighted centre of the triangle fan from the first point (unsigned
    // Heron areas). Cached; when the fan has no area the value computed before is kept (the
    // origin for a polyline whose barycentre was never computed).
    t_vect3 GetBaryCentre() const;
    // Property BaryPoints: mean of all points; the origin when empty.
    t_vect3 GetBaryPoints() const;
    // Property BaryPointsSaufDernier: above two points the mean of all but the last one (whose
    // point repeats the first for a closed polygon); otherwise BaryPoints.
    t_vect3 GetBaryPointsSaufDernier() const;
    // Property BaryCentrePolyOuvert: length-weighted mean of the segment midpoints; the only
    // point for one point; the origin when empty or when every segment is null.
    t_vect3 GetBaryCentrePolyOuvert() const;

    // =========================================================================================
    // Positions, limits and fragments (polygone_3d_positions.cpp)
    // =========================================================================================

    // The point at developed length p_distDev and in pv_idPtAv the start of the segment used.
    // With p_limitMin a length not above 0 gives the first point; with p_limitMax a length past
    // the end gives the last point; otherwise they extend straight on along the end segments.
    // Empty: the origin; one point: that point; index 0 for both.
    t_vect3 PointaDev(float p_distDev, int32_t& pv_idPtAv, bool p_limitMin, bool p_limitMax) const;
    t_vect3 PointaDev(float p_distDev, bool p_limitMin, bool p_limitMax) const;
    // The point at p_pourcent x p_longueurDevPoly (normally longueur_dev, passed in so that it is
    // not recomputed) and the start of its segment. A negative fraction extends back along the
    // first segment; past the end the last point (index n-1), or with p_prolongeFin a point that
    // far past it along the last segment that has a length. One point: that point (index 0);
    // empty: the origin (index -1).
    t_vect3 PointaRel(float p_pourcent, float p_longueurDevPoly, int32_t& p_indicePointAvt,
                      bool p_prolongeFin) const;
    t_vect3 PointaRel(float p_pourcent, float p_longueurDevPoly, bool p_prolongeFin) const;
    // The point at developed length p_pos measured from point p_indiceStart, searching no further
    // than point p_indiceStop; p_indiceAv receives the start of the segment used (p_indiceStop
    // when the search ran out). Without p_peutDepasserLesLimites the point is kept on that
    // segment.
    t_vect3 TrouvePointAPos(float p_pos, int32_t p_indiceStart, int32_t p_indiceStop, int32_t& p_indiceAv,
                            bool p_peutDepasserLesLimites) const;
    // Incremental walk forward (p_incr = 1) or backward (p_incr = -1) for points placed at
    // increasing distances: p_indexOnPoly and p_currentDist carry the segment reached and the
    // length walked up to its start. A distance not below longueur_dev gives the last (forward)
    // or first point and leaves both untouched.
    t_vect3 calculerPointIntermediaireSurPoly(int32_t& p_indexOnPoly, int32_t p_incr, float p_distance,
                                              float& p_currentDist) const;
    // The point whose projection on the chord lies at p_pos from the first point (p_pos times the
    // chord length when p_posRelative), interpolated or extrapolated on the segment where the
    // projections pass it. Where that segment is perpendicular to the chord, its end on the side
    // of the target. Empty: the origin; one point: that point.
    t_vect3 PointaPos(float p_pos, bool p_posRelative) const;

    // Cuts the polyline at developed length p_longueur (never lengthens it); 0 or less keeps the
    // first point only. Nothing below two points.
    void LimiterALongueurDev(float p_longueur);
    // Lengthens straight on by p_distance at the start and/or the end, adding a point
    // (p_addExtremities) or moving the end point. Nothing below two points.
    void prolongerDe(float p_distance, bool p_start, bool p_end, bool p_addExtremities);

    // New polyline of the points p_indiceDeb to p_indiceFin; when p_indiceFin < p_indiceDeb the
    // way wraps past the end of a closed polygon, skipping its repeated last point.
    std::unique_ptr<t_polygone_3d> fragment3d(int32_t p_indiceDeb, int32_t p_indiceFin) const;
    // fragment3d of a closed polygon widened on each side to the nearest vertex whose angle
    // exceeds p_seuilAngleRad.
    std::unique_ptr<t_polygone_3d> fragmentAvecSeuilAngle(int32_t p_indiceDeb, int32_t p_indiceFin,
                                                          float p_seuilAngleRad) const;
    // The part between two relative positions of the developed length p_LDevPoly, without
    // doubling a vertex that an end falls on. Empty for an empty polyline.
    std::unique_ptr<t_polygone_3d> fragmentPourcentage(float l_pourcentDeb, float l_pourcentFin,
                                                       float p_LDevPoly) const;
    // Appends p_Deb, the vertices met going around this closed polygon from the vertex nearest
    // p_Deb to the one nearest p_Fin by the way that avoids the vertex nearest p_PtAEviter, then
    // p_Fin.
    void FillPolyFragmentPoint(t_vect3 p_Deb, t_vect3 p_Fin, t_vect3 p_PtAEviter,
                               t_liste_vect3& p_polyToFill) const;

    // =========================================================================================
    // Resampling and simplification (polygone_3d_resampling.cpp)
    // =========================================================================================

    // p_nbSecs sections of equal developed length, corners not kept. Nothing below two points or
    // below one section.
    void discretiserSansTenirCompteDesCoins(int32_t p_nbSecs);
    // One point per value of p_repartition (non-decreasing fractions of the chord), kept within
    // the polyline unless p_ExtendOutOfCurve. Nothing below two points.
    void ReEchantillonerSuivantCorde(const t_liste_reels& p_repartition, bool p_ExtendOutOfCurve);
    // p_nbPts points at equal developed spacing into p_dest (this polyline is not changed). Below
    // two points p_dest receives copies of the points; p_nbPts 1 gives the first point, 0 or less
    // nothing.
    void ReEchantillonerSuivantLongueurDev(int32_t p_nbPts, t_polygone_3d& p_dest) const;
    // N points at equal developed spacing, in place. One point is repeated N times; N below 2
    // keeps the two end points.
    void ResampleEqualLength(int32_t N);
    // Keeps at most 20 points, the most significant ones (long neighbouring segments, bends of
    // more than 0.52 rad, open ends), after splitting segments longer than a tenth of the length
    // when p_increaseDefinitionWhereNeeded. A closed polygon keeps its repeated first point on
    // top. Nothing below four points.
    void ReEchantilloner(bool p_increaseDefinitionWhereNeeded);
    // Douglas-Peucker in place (see DouglasPeucker3d).
    void OptimiserNombrePtsMethodeDouglasPeuckers(float p_seuilDistance, float p_seuilAngle,
                                                  bool p_keepCorners, int64_t* pv_workLeft = nullptr);

    // Removes repeated points (equal within geom_tolerance on every coordinate): consecutive
    // repeats (the last point stays), or every later repeat of each interior point (the first
    // point is never a reference nor removed). p_retirerObjAssoc, when given, is called with
    // each removed index, in removal order, so that a parallel list loses the same slot.
    void retirer_doublons(bool p_consecutifs, const std::function<void(int32_t)>& p_retirerObjAssoc = {});
    // The same with a parallel vector of associated objects (not freed).
    template <class T> void retirer_doublons(bool p_consecutifs, std::vector<T>* p_listeObjAssoc) {
        if (p_listeObjAssoc == nullptr) {
            retirer_doublons(p_consecutifs);
            return;
        }
        retirer_doublons(p_consecutifs, [p_listeObjAssoc](int32_t i) {
            if (i >= 0 && size_t(i) < p_listeObjAssoc->size())
                p_listeObjAssoc->erase(p_listeObjAssoc->begin() + i);
        });
    }
    // Removes consecutive points closer than sqrt(p_seuilCarre); the last point stays.
    void retirer_doublons_consecutifs_seuilCarre(float p_seuilCarre);
    // Removes interior vertices where the polyline turns back within p_angleRadMin of a half
    // turn; the end points always stay.
    void retirer_pointes(float p_angleRadMin);

    // =========================================================================================
    // Planes, normals, corners, distances and projections (polygone_3d_planes.cpp)
    // =========================================================================================

    // Crossings of the segments with the plane nx x + ny y + nz z + d = 0, at most p_nbMax (and
    // never more than 2); a crossing at a shared vertex counts once; segments nearly parallel to
    // the plane are skipped. With two distinct crossings they are ordered along p_refDir and true
    // is returned.
    bool IntersectPlaneCoefs(t_vect3 p_refDir, t_res_idpoly3d& p_res, float nx, float ny, float nz, float d,
                             int32_t p_nbMax) const;
    // The plane through p_point with normal p_normal; ordered along X.
    bool IntersectPlanePointNormal(t_vect3 p_point, t_vect3 p_normal, t_res_idpoly3d& p_res,
                                   int32_t p_nbMax) const;
    // The plane through p_point spanned by p_U and p_V; ordered along p_U.
    bool IntersectPlanePointTwoVectors(t_vect3 p_point, t_vect3 p_U, t_vect3 p_V, t_res_idpoly3d& p_res,
                                       int32_t p_nbMax) const;

    // Mean plane: barycentre of the points (without the repeated last one when p_polyFerme),
    // normal from the summed cross products around it (sense from the order of the points, null
    // when flat), and an orthonormal in-plane frame whose U points to the farthest point, or
    // with p_modeCalculRefU = 1 along the widest extent, turned to agree with the axis
    // p_refUDefautPourMode1 (0 X, 1 Y, 2 Z, 3 -X, 4 -Y, 5 -Z, other X).
    void GetPlanMoyen(t_vect3& p_bary, t_vect3& p_refU, t_vect3& p_refV, t_vect3& p_refNorm, bool p_polyFerme,
                      int32_t p_modeCalculRefU, int32_t p_refUDefautPourMode1) const;
    // Robust mean normal of a contour that is not quite flat, from the triangles of its most
    // significant points, turned towards p_vectRefDir. The null vector when no triangle and no
    // fallback gives a normal (a polyline reduced to fewer than four points).
    t_vect3 GetNormaleMoyenne(bool p_NewMethod, t_vect3 p_vectRefDir) const;
    // Local frame along and across the widest extent of the polyline, each axis turned to agree
    // with the p_refu and p_refv passed in, and p_refNorm = p_refu x p_refv. Nothing changes
    // below five points or when the frame cannot be found.
    void FindRepereProjectionLocale(t_vect3& p_refu, t_vect3& p_refv, t_vect3& p_refNorm) const;

    // Corners: vertices whose unsigned turning angle exceeds p_seuilAngulaire (repeated points
    // excepted), plus both ends of an open contour. Each output given is emptied first.
    void RechercherCoinsPoly(t_polygone_3d* p_coins, t_liste_indice* p_liste_indice_coins,
                             float p_seuilAngulaire, bool p_contourFerme, bool p_doublonsPossibles,
                             t_liste_reels* p_liste_angles) const;

    // Smallest distance (squared with p_retourneDistanceCarre) from p_Pt to the segments from
    // p_deb to p_fin (-1: the last point), and in pv_indice the start of the nearest segment
    // (p_deb when the first point is nearest, -1 when empty; 1e10 is returned then, 1e20 when
    // squared).
    float calculerDistanceMinPtPolyEtRetourneIndiceProche(t_vect3 p_Pt, int32_t& pv_indice, int32_t p_deb,
                                                          int32_t p_fin, bool p_retourneDistanceCarre) const;
    float calculerDistanceMinPtPoly(t_vect3 p_Pt, bool p_retourneDistanceCarre) const;
    // Smallest distance between this polyline and p_Poly, with the segment indices and points
    // where it occurs on each (-1 and the origin when neither has points).
    float calculerDistanceMinPolyPoly(const t_polygone_3d& p_Poly, int32_t& pv_indiceDansPoly,
                                      int32_t& pv_indiceDansPolyParam, t_vect3& pv_PtProcheSurPoly,
                                      t_vect3& pv_PtProcheSurPolyParam) const;

    // Orthogonal projection on the plane through p_P0 with unit normal p_norm, in the frame
    // unit(p_u), unit(p_norm x p_u).
    std::unique_ptr<t_polygone_2d> ProjetePoly_Ortho_Sur_Plan_Retourne2D(t_vect3 p_P0, t_vect3 p_norm,
                                                                         t_vect3 p_u) const;

private:
    mutable t_vect3 f_Barycentre{};
    mutable bool f_Barycentre_ok = false;
};

// =============================================================================================
// Conversion to 2D (polygone_3d.cpp)
// =============================================================================================

// Empties p_poly2D and appends (x, y) of every 3D point, z dropped.
void CopyFromPoly3D(t_polygone_2d& p_poly2D, const t_polygone_3d& p_poly3D);

// =============================================================================================
// Free routines on polylines (polygone_3d_positions.cpp)
// =============================================================================================

// For a closed contour walked forward from index a to index b: whether index c lies outside
// that way. When a < b, true unless a < c < b; when a >= b, true only when b < c < a.
bool IndexOutsideSpan(int32_t a, int32_t b, int32_t c);
// New polyline blending p_source toward p_cible by relative developed length: with p_versFin the
// first point stays and the last lands on p_cible's end; without it the first lands on p_cible's
// start and the last stays.
std::unique_ptr<t_polygone_3d> MorphPoly3dTowards(const t_polygone_3d& p_source, const t_polygone_3d& p_cible,
                                                  bool p_versFin);

// =============================================================================================
// Free resampling routines (polygone_3d_resampling.cpp)
// =============================================================================================

// Exactly p_nbPoints points, in place: the corners (vertices turning by more than an angle that
// starts at p_seuilAngle and doubles while there are too many of them) are kept and the other
// points are spread over the pieces between them in proportion to their lengths. One point is
// repeated p_nbPoints times. Nothing for p_nbPoints below 2.
void ResamplePoly3dKeepingCorners(t_liste_vect3& p_poly, int32_t p_nbPoints, float p_seuilAngle);
// Douglas-Peucker thinning of p_source into p_dest (emptied first), with the kept indices into
// p_indices when given. Interior vertices turning by more than p_seuilAngle are kept too with
// p_keepCorners. Below three points everything is kept.
// pv_workLeft, when given, counts down the distances the thinning may still measure: a span left
// when they run out keeps all its points. The result then holds more points than it needs, never
// a point further from the source than the tolerance, and a line that splits one point at a time
// (a saw-tooth: the square of its length) cannot hold its caller for minutes.
void DouglasPeucker3d(const t_polygone_3d& p_source, t_polygone_3d& p_dest, t_liste_indice* p_indices,
                      float p_seuilDistance, float p_seuilAngle, bool p_keepCorners,
                      int64_t* pv_workLeft = nullptr);

// =============================================================================================
// Free plane and projection routines (polygone_3d_planes.cpp)
// =============================================================================================

// Widens the running range [p_min, p_max] of signed distances of the points to the plane
// nx x + ny y + nz z + d = 0, with the points where the ends are reached. The caller seeds it.
void PointsPlaneDistanceRange(const t_liste_vect3& p_points, t_vect3& p_ptMin, t_vect3& p_ptMax, float nx,
                              float ny, float nz, float d, float& p_min, float& p_max);
// The points projected on the plane (p_origine, p_normale) and read in the axes p_axeX and p_axeY
// (used as given, not normalised).
std::unique_ptr<t_polygone_2d> ProjectPoly3dOnPlaneFrame(const t_polygone_3d& p_poly, t_vect3 p_origine,
                                                         t_vect3 p_axeX, t_vect3 p_axeY, t_vect3 p_normale);
// The same, appended to p_liste2d.
void ProjectPoints3dOnPlaneFrame(t_vect3 p_origine, t_vect3 p_axeX, t_vect3 p_axeY, t_vect3 p_normale,
                                 const t_liste_vect3& p_points, t_liste_vect2& p_liste2d);

} // namespace tv
