// The profile curve base: a planar curve stretched between two 3D end points, its shape given in
// chord coordinates so that it can be re-placed, stretched, mirrored and reversed by changing
// only the end points and the depth direction.
//
// Chord coordinates: the point (x, y) is Point1 + x * (Point2 - Point1) + y * vectdir. x runs from
// 0 at Point1 to 1 at Point2; vectdir is not normalised, so y is a fraction of |vectdir|. Curves
// built from streams and end points moved through the control points get the counter-clockwise
// perpendicular of the chord in the XY plane with the chord's own length as vectdir.
//
// Caches: the sampled polylines and the segment mesh are built on first read and kept until
// invalider_courbe, which every setter of the placement and of the kinds' parameters calls. The
// references the getters return point into objects the curve owns; they stay valid only until
// the next invalidation (copy what you keep).
//
// Operations a kind does not provide raise EAbstractCurveOperation, never undefined behaviour.
#pragma once

#include "curves/curve_drawing.h"
#include "curves/liste_segments.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "platform/exceptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class TStream;

// Kind of a curve; the ordinal is the kind tag that container formats store before a curve block.
// Kinds without a class are reserved: nothing builds them.
enum class t_type_courbe : uint8_t {
    parabolik = 0,
    cubik = 1,
    bezier = 2,
    spolaire = 3,
    geodesique = 4,
    polyline = 5,
    cubiksp = 6,
    bezier2 = 7,
    spolaire2 = 8,
    polyline2 = 9,
    polyline3dNonPlane = 10,
    bezierMultiDir = 11,
    clampedSpline = 12,
};

// What the plan-view drawing of the control points shows.
enum class t_dessin : uint8_t { tout, pas_ext, pas_ext_2, pas_points, que_les_autres, pas_les_autres };

// An operation that a kind of curve does not provide.
class EAbstractCurveOperation : public Exception {
public:
    using Exception::Exception;
    // "<operation> is not available for this kind of curve"
    static EAbstractCurveOperation For(std::string_view p_operation);
};

class t_courbe {
public:
    // Start point, end point, depth direction (in this order); 50 intervals, active position 0.15,
    // no caches, not parametrised. The kind is set by the kind's constructor.
    t_courbe(t_vect3 p_pt1, t_vect3 p_pt2, t_vect3 p_vecDir);
    t_courbe& operator=(const t_courbe&) = delete;
    virtual ~t_courbe();

    // ---- kind and placement -----------------------------------------------------------------
    virtual t_type_courbe GetType_courbe() const;
    void SetType_courbe(t_type_courbe p_type) { f_type_courbe = p_type; }
    t_vect3 GetPoint1() const { return f_point1; }
    t_vect3 GetPoint2() const { return f_point2; }
    t_vect3 Getvectdir() const { return f_vectdir; }
    // Each setter stores the vector and invalidates.
    void SetPoint1(t_vect3 p_point);
    void SetPoint2(t_vect3 p_point);
    void Setvectdir(t_vect3 p_vect);
    // Stores the three vectors, then one invalidation.
    void set_p1p2vectDir(t_vect3 p_p1, t_vect3 p_p2, t_vect3 p_vectDir);
    // Chord length and unit chord (3D), refreshed when invalid; a zero chord gives 0 and (0, 0, 0).
    float GetLc() const;
    t_vect3 GetVectCordeAdim() const;
    int32_t GetprecisionCourbe() const { return f_precisionCourbe; }
    void SetprecisionCourbe(int32_t p_precision);
    float Gettemps_actif() const { return f_temps_actif; }
    void Settemps_actif(float p_temps) { f_temps_actif = p_temps; }
    bool GetCourbeParametree() const { return f_CourbeParametree; }
    // Invalidates only when the value changes.
    void SetCourbeParametree(bool p_value);
    virtual bool GetIsPolyline() const { return false; }
    virtual void SetIsPolyline(bool /*p_value*/) {}
    virtual int32_t GetNbPointsControle() const { return 0; }
    virtual uint8_t GetoptionCourbe() const { return 0; }
    virtual void SetoptionCourbe(uint8_t /*p_option*/) {}

    // ---- sampled polylines (built on first read, owned by the curve) -------------------------
    // precisionCourbe + 1 points Point_a(i / n); a precision of 0 gives the single point at t = 0
    // and a negative one an empty polyline.
    const t_polygone_3d& GetPolygone3d() const;
    // 10 * precisionCourbe + 1 points.
    const t_polygone_3d& GetPolygone3dHD() const;
    // The (x, y) of the points of Polygone3d.
    const t_polygone_2d& GetPolygone2d() const;
    // The chord-coordinate points (i / n, Creux_a(i / n)).
    const t_polygone_2d& GetPolygone2d_adim() const;
    // Segments of the profile in chord coordinates, denser near the ends, from x = 0 to exactly
    // 1, followed by one extension segment a tenth as long as the last one.
    const t_liste_segments& GetMaillage_Gauss() const;
    // The one invalidation point: drops every cache, the chord data and the kind's coefficients.
    virtual void invalider_courbe();

    // ---- evaluation ------------------------------------------------------------------------
    // Depth y at chord position t.
    virtual float Creux_a(float t) const;
    // P(t, Creux_a(t)).
    virtual t_vect3 Point_a(float t) const;
    // P(p_t, p_c).
    t_vect3 Creux_to_point(float p_t, float p_c) const;
    // Point_a(p_pos); for a parametrised curve, the first crossing of Polygone3d with the plane
    // across the chord at p_pos (Point2 past 0.99999 and Point1 otherwise when there is none).
    t_vect3 Point_a_pos(float p_pos) const;
    // (position, signed depth) of the largest absolute depth over p_precision intervals; (0.5, 0)
    // for a flat curve, a largest depth at an end, or a precision below 1.
    t_vect2 Creux_max(int32_t p_precision) const;
    // Empties p_dest and fills it with the p_precision + 1 points (i / p, Creux_a(i / p)).
    void calculer_polygone2d_adim(t_polygone_2d& p_dest, int32_t p_precision) const;
    // Chord coordinates to the XY plane and back.
    t_vect2 Adim_to_plan(float x, float y) const;
    t_vect2 Plan_to_adim(t_vect2 p_plan) const;

    // ---- control points --------------------------------------------------------------------
    // Identifiers 0 and 2 are always the start and end points; the kinds define the others.
    virtual void set_point_controle(int32_t p_indice, t_vect2 p_position);
    // Plan position and validity; an invalid identifier gives (0, 0) and false.
    virtual t_vect2 get_point_controle_valide(int32_t p_indice, bool& pv_valide) const;
    t_vect2 get_point_controle(int32_t p_indice) const;
    virtual void set_point_controle_adim(int32_t p_indice, t_vect2 p_position);
    virtual t_vect2 get_point_controle_adim(int32_t p_indice) const;
    virtual bool IsIdPointControleValide(int32_t /*p_idPoint*/) const { return false; }
    // P of the chord position of the control point.
    t_vect3 Position3DPointControle(int32_t p_idPointControle) const;
    // Empties p_poly and appends the plan positions of identifiers 0, 10, 20, ... for the first
    // NbPointsControle - 1 points and 2 (the end point) for the last.
    void FillPolyPtsControles(t_polygone_2d& p_poly) const;
    // Global identifiers number the control points 0 .. GetNbPtsControlGlobal() - 1 along the
    // curve; -1 for an identifier without a counterpart.
    virtual void ConvertIdPointDeControle_idGlobal_To_idCourbe(int32_t p_idPtGlobal, int32_t& p_idPtCourbe,
                                                               bool p_forDeplIndep) const;
    virtual void ConvertIdPointDeControle_idCourbe_To_idGlobal(int32_t p_idPtCourbe,
                                                               int32_t& p_idPtGlobal) const;
    virtual void FillListIdPointDeControleGlobalFromIdPoleCourbe(int32_t p_idPoleCourbe,
                                                                 t_liste_indice& p_listeIdGlobal) const;
    virtual int32_t GetNbPtsControlGlobal() const;
    // Appends the global identifiers in the order an automatic fit moves them (the base appends
    // nothing; the kinds call it and then append theirs).
    virtual void FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice& /*p_listeIdPt*/) const {}

    // ---- editing ---------------------------------------------------------------------------
    virtual bool suppression_point(int32_t p_indice);
    virtual int32_t diviser(float p_Temps);
    // Moves the ends keeping the absolute depth.
    virtual void etirer(t_vect3 p_point1, t_vect3 p_point2);
    // Reverses the direction of the curve.
    virtual void inverser();
    virtual void InsererPoint(t_vect2 /*p_point*/, int32_t /*p_indice*/) {}
    // Copies CourbeParametree; the kinds copy their shape from a curve of their own class.
    virtual void recopierValeurs(const t_courbe& p_courbe);
    // Generic symmetries through the chord positions of the identifiers i * 10: across the chord,
    // across its perpendicular bisector, and symmetric about that bisector.
    virtual void SymAxis();
    virtual void SymPerpAxis();
    virtual void SetSymmetrical();
    virtual std::unique_ptr<t_courbe> get_copy() const;

    // ---- drawing ---------------------------------------------------------------------------
    // The control points in plan view (transformed by p_MatMiseEnPlace) or in chord coordinates,
    // named p_indice_dessin + identifier for picking.
    virtual void glDessinerPoints_vuePlan(CurvePointSink& p_sink, const t_mat44& p_MatMiseEnPlace,
                                          int32_t p_indice_dessin, t_dessin p_dessin,
                                          int32_t p_pt_select) const;
    virtual void glDessinerPoints_vuePlan_adim(CurvePointSink& p_sink, int32_t p_indice_dessin,
                                               t_dessin p_dessin, int32_t p_pt_select) const;

    // ---- files -----------------------------------------------------------------------------
    // The parameter block (without kind tag) with exactly the fields the stamp p_version passes.
    virtual void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;
    // The kind's values in their legacy order, little-endian, to a binary file stream.
    virtual void ecrire_sur_disque(TStream& p_fichier) const;
    // Polygone3d as one polyline on the layer "test0" of a 3D DXF file (kCurveDxfPrecision
    // decimals). p_mode is accepted and has no effect.
    void EcrireDansFichierDXF(const std::string& p_nomFichier, int32_t p_mode) const;

    // Decimals of the coordinates that EcrireDansFichierDXF writes.
    static constexpr int32_t kCurveDxfPrecision = 6;

protected:
    // The base part of a kind's copy constructor: the placement, CourbeParametree and
    // precisionCourbe of p_source; no caches.
    t_courbe(const t_courbe& p_source);

    // One inner control point for the plan-view drawing: its identifier and its positions in the
    // plane and in chord coordinates.
    struct DrawnPoint {
        int32_t id = 0;
        t_vect2 plan{};
        t_vect2 adim{};
    };
    // The common drawing frame: start point white, end point blue, then the inner points in
    // (0, s, 1), s = 1 for the selected one; p_MatMiseEnPlace null draws chord coordinates.
    void DrawControlPoints(CurvePointSink& p_sink, const t_mat44* p_MatMiseEnPlace, int32_t p_indice_dessin,
                           t_dessin p_dessin, int32_t p_pt_select,
                           const std::vector<DrawnPoint>& p_inner) const;
    // The counter-clockwise perpendicular of the chord p_p1 -> p_p2 in the XY plane, with the
    // chord's plan length.
    static t_vect3 PerpendiculaireCorde(t_vect3 p_p1, t_vect3 p_p2);
    // Puts the start (p_start) or the end of the chord at the plan position p_position (z 0), the
    // other end staying, and the depth direction on the new chord's perpendicular.
    void MoveChordEnd(bool p_start, t_vect2 p_position);
    // Sets temps_actif to the chord position of p_position's foot on the chord in the plane; a
    // chord of no plan length leaves it as it is.
    void SetTempsActifFromPlan(t_vect2 p_position);
    // Shows p_text as a non-blocking notice the first time this curve object meets the fault:
    // evaluation runs during repaints, where a dialog or a flood of notices would not do.
    void NoticeOnce(const char* p_text) const;
    // The stretch of the kinds that keep the absolute depth: for a chord k times as long,
    // p_divideDepth(k) divides the kind's depth by k, vectdir is multiplied by k, and the ends are
    // set keeping the curve's orientation in the plane. A chord (old or new) shorter than 1e-12
    // only sets the ends and the perpendicular depth direction.
    void StretchKeepingDepth(t_vect3 p_point1, t_vect3 p_point2,
                             const std::function<void(float)>& p_divideDepth);

    t_type_courbe f_type_courbe = t_type_courbe::parabolik;
    // Kind coefficients are computed on first evaluation (const) after an invalidation.
    mutable bool f_equation_calcule = false;

private:
    void RefreshChord() const;

    t_vect3 f_point1{};
    t_vect3 f_point2{};
    t_vect3 f_vectdir{};
    mutable t_vect3 f_VectCordeAdim{};
    int32_t f_precisionCourbe = 50;
    mutable float f_lc = 0.0f;
    mutable bool f_lc_ok = false;
    mutable std::unique_ptr<t_polygone_3d> f_Polygone3d;
    mutable std::unique_ptr<t_polygone_2d> f_Polygone2d;
    mutable std::unique_ptr<t_polygone_2d> f_Polygone2d_adim;
    mutable std::unique_ptr<t_polygone_3d> f_Polygone3dHD;
    float f_temps_actif = 0.15f;
    mutable std::unique_ptr<t_liste_segments> f_Maillage_Gauss;
    bool f_CourbeParametree = false;
    // Per object: a copy starts without it.
    mutable bool f_noticeShown = false;
};

// The curve that the kind tag p_tag announces, read from its block: tag 0 the parabolic curve,
// 1 the cubic curve, 2 the Bezier curve, 3 the polar spline curve (further kinds join as they are built); any
// other tag gives nullptr and the container decides.
std::unique_ptr<t_courbe> CourbeFromStream(int32_t p_tag, TStream& p_stream, t_vect3 p_p1, t_vect3 p_p2,
                                           const t_chaine8& p_version);

} // namespace tv
