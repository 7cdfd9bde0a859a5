// A seam: any line feature a zone lays along a curve of its reference plane (panel joints,
// battens, reefs, telltales, windows, printed texts, stripes, cut-aways, patches, straps; its
// kind says which). The curve runs from end 1 to end 2 in the zone's 2D reference plane (z = 0);
// the seam keeps the 3D positions of its ends on the zone's outline, the dispositions that place
// its ends again when the zone changes shape, the settings of its kind, and caches of its
// polylines on the sail.
//
// The zone holds the seam (through its seam list) and is reached through ISeamZone; the seam
// never owns its zone or the script that laid it. Every change of the curve, the ends, the batten
// length or the projection mode goes through invaliderCouture, which frees the cached polylines.
#pragma once

#include "curves/courbe.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/types.h"
#include "seams/seam_dispositions.h"
#include "seams/seam_records.h"
#include "surface/surface_records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv {

class ISailContext;
class ISeamZone;
class TStream;
class TStringList;
class t_BattenMechProp;
struct t_VariableTables;
class t_contour_zone;
class t_3dFilaire;
class t_element3D;
class t_elt3d_complexe;
class t_liste_3dAdevelopper;
class t_surface_tarv;
struct SeamMarkingOptions;

// The display colours that go with the kinds.
inline constexpr t_coulRGB kCouleurCoutureDefaut{100, 100, 100};
inline constexpr t_coulRGB kCouleurLatte{89, 64, 64};
inline constexpr t_coulRGB kCouleurSlide{26, 26, 26};
inline constexpr t_coulRGB kCouleurCutAway{255, 0, 26};
inline constexpr t_coulRGB kCouleurAutreTypeCouture{255, 255, 255};

// Shown when a seam without a zone is asked for its corners.
inline constexpr const char* kMsgErreurIndicesCoinsCouture =
    "Error : Seam corner index assignation\r\nPlease report this error to the support service";

class t_couture {
public:
    // A seam from point[0] to point[1] of p_res_idpoly (plane coordinates), whose ends lie on
    // the segments indice[0] and indice[1] of the zone's projected outline. The curve kind
    // follows p_type_courbe: cubic, Bezier and polar spline curves keep their kind, any other
    // kind gives a parabolic curve. Its depth direction is the chord turned a quarter turn
    // counter-clockwise, as long as the chord.
    t_couture(ISeamZone* p_parent, const t_res_idpoly& p_res_idpoly, float p_recou,
              t_type_courbe p_type_courbe, const t_dispoContraintes& p_dispoContraintes,
              bool p_creeFromScript, bool p_ContourNonFlatZone, bool p_ancragePossibleSurContourEtendu,
              int32_t p_precision_polygone_specifique);
    // copie: the settings, deep copies of what the source owns, the ends recomputed on the
    // outline from the copied curve; no caches, no measured length, no dart, not valid, no
    // panel signature, ends not anchored on the extended contour.
    t_couture(const t_couture& p_couture);
    t_couture& operator=(const t_couture&) = delete;
    virtual ~t_couture();

    // A new seam of this object's own class, copied from it.
    virtual std::unique_ptr<t_couture> get_copie() const;

    // ---- geometry on the sail -----------------------------------------------------------------
    // Rebuild the 3D polyline on the sail and its projection on the reference plane when they
    // are not current.
    virtual void calculer_polygone3d();
    virtual void calculer_polygone2d_projection();
    // The cached polylines, refreshed first; they stay the seam's and live until the next
    // invalidation. The triangles under the 3D polyline belong to the reference surface's mesh:
    // the polyline remembers that surface and its mesh generation, and one whose mesh has been
    // rebuilt since is not current and is rebuilt here, so no freed triangle is handed out.
    const t_polygone_3d& Getpolygone3d();
    const t_polygone_2d& Getpolygone2d_projection();
    // Whether the 3D polyline has no point, told without building it when it is not current.
    virtual bool Polygone3dVide();
    // The surface triangle under each point of the 3D polyline, refreshed like it.
    const std::vector<ptr_triangleSurface>& GetRefTrianglesSurface();
    // Moves the polyline's points onto the panel mesh when the seam asks for it.
    void ProjeterPolygone3dSurMaillagePanneau();
    // The curve's ends carried to the surface (the origin when off it); the stored end when that
    // lies farther than 0.002 from it.
    t_vect3 GetPDebut();
    t_vect3 GetPFin();
    // Appends the telltale positions along p_poly3dSource (the seam's polyline when nil): the
    // first one only with p_onlyFirst. A recovery patch has its first position even without
    // telltales; a position beyond the end gives nothing, one before the start lies on the
    // first segment's extension.
    void FillPolyPosPenons(t_polygone_3d& p_penons, bool p_onlyFirst, const t_polygone_3d* p_poly3dSource);
    // The place and frame of a window or logo along the seam, in 3D and in the reference plane,
    // and its projection method; false, the outputs untouched, when the position lies beyond
    // the end of the seam.
    bool GetPositionEtOrientationFenetre(t_vect3& pv_pos3d, t_vect3& pv_dir3d, t_vect3& pv_norm3d,
                                         t_vect3& pv_dirPerp3d, t_vect2& pv_pos2d, t_vect2& pv_dir2d,
                                         t_vect2& pv_dirPerp2d, uint8_t& pv_projectionMethod);
    // A unit frame on the surface at the point: the surface normal, the direction laid in the
    // tangent plane and turned by p_angle about the normal, and the perpendicular (normal x
    // direction). False, the outputs untouched, when the point misses the surface.
    bool CalculerRepereLocalSurface(t_vect3 p_pos3d, t_vect3 p_dir3d, t_vect3& pv_dirPerp3d,
                                    t_vect3& pv_norm3d, t_vect3& pv_dir3d, float p_angle);

    // ---- surface services -------------------------------------------------------------------
    // A linear mass above a milligram per metre creates the mass settings when needed; a smaller
    // one is stored in existing settings, which go when they are then empty.
    void SetLinearMass(float p_kgParMetre);
    // The normal of the surface triangle under point p_indice of the 3D polyline; the surface's
    // approximate normal there without a triangle; (0, 0, 1) for an index off the polyline.
    t_vect3 GetNormalePt(int32_t p_indice);
    // A new polyline of GetNormalePt for every point of the 3D polyline.
    std::unique_ptr<t_polygone_3d> GetCopyPolyNormales();
    // Lets a polar spline curve move its control points that lie too close to its ends.
    void AjusterPointsTropProchesLimites(float p_facteur);
    // Fits the curve to the sail edge AdaptToSailEdge names, between the seam's ends. False, the
    // curve keeping its shape, when the code names no edge, the sail has no such edge, the ends do
    // not project onto it or the curve is of a kind no fit shapes.
    bool AdapterAuBordVoile();
    // Removes each point of the 3D polyline closer than p_distance to the point before it, with
    // its triangle entry.
    void RetirerPointsTropProches(float p_distance);
    // Thins the 3D polyline to the points that keep its shape within p_toleranceDeviation (and
    // its turns below p_toleranceAngle when that is positive), none farther apart than
    // p_ecartMax when that is positive. The triangle entries follow.
    void SimplifierPolygone3d(float p_toleranceAngle, float p_ecartMax, float p_toleranceDeviation);

    // ---- element lengths ----------------------------------------------------------------------
    // The nominal length of a batten, shape stripe or slide from its length parameter, in the
    // battens and dressing plans (and the patches plan for stripes).
    void MAJLongueurLatte();
    // The measured length of the element, kept until the seam or its length changes.
    float GetLongueurLatteOrElemMesuree();
    // Appends the element at its real length along the 3D polyline, and the surface normal at
    // each point when p_normales is given. The offsets count for ordinary seams only.
    void FillPolyLatteOrElemLongueurReelle(t_polygone_3d& p_poly, t_polygone_3d* p_normales,
                                           float p_offsetDebut, float p_offsetFin);
    // The element at its real length, as a new polyline for the caller.
    std::unique_ptr<t_polygone_3d> get_polygone_3d_latte();

    // ---- invalidation and rebuilding --------------------------------------------------------
    // Frees the cached polylines and marks the seam, its curves, its display mesh and its
    // measured length out of date.
    virtual void invaliderCouture();
    // Only the display mesh.
    void invaliderRepresentation3dCouture() { f_maillage_3d_ok = false; }

    // ---- display in the 3D view ---------------------------------------------------------------
    // Adds to pv_maillage a copy of the seam's display element for a cutting plan of kind p_type.
    // The element is built when none is current, for the plan kind of that call (a seam belongs to
    // one plan), and kept, even when empty, until the next invalidation. Parts that cannot be
    // placed (beyond the seam, off the surface, without zone or sail) are left out.
    void calculer_Maillage_couture(t_elt3d_complexe& pv_maillage, int32_t p_type);
    // Places the seam again on the zone's changed outline p_contour_zone (the seam's own outline
    // when nil) where the tangent lines of its curve at its ends now meet it; failing that, where
    // the line of its chord does. The dispositions are then refreshed from the new position.
    // False, with neither the corners nor the dispositions refreshed, when an end lies on no
    // segment of the outline.
    virtual bool reconstruireCouture(t_contour_zone* p_contour_zone);
    // Places the ends again from their dispositions, measured from the corners before them (taken
    // to the nearest corners when the zone's corner count changed). Dispositions that are not
    // active, or corners off the zone, rebuild from the curve instead. The corners kept end equal
    // to the zone's.
    virtual void reconstruireCoutureSelonContraintes(t_contour_zone* p_contour_zone);
    // When the zone's corner count changed since the seam kept its corners, each corner before an
    // end becomes the zone's corner nearest the one it named (not for a seam laid by a script). A
    // seam read on an outline of one point keeps its corners as read, one past the list brought
    // back onto it.
    void RemapperIndicesCoinsAv();
    // Lays the seam's wave (mode 0) on its curve as chord-coordinate points: a cubic curve takes
    // them as its added profile and the seam is sampled at 500; a Bezier curve is rebuilt through
    // them on top of its own depth, only when p_courbeDuBord says the edge has just given the curve
    // that depth (AdapterAuBordVoile). Otherwise the Bezier curve already carries the wave laid
    // when it was last fitted, and another one would be laid on it at every reading. A period of
    // 1e-6 or less, or more than 2000 half-waves, is no wave; a cubic without a wave loses its
    // added profile, unless it follows a sail edge (the profile is then the edge's).
    void AppliquerWaveParams(bool p_courbeDuBord);

    // ---- cut-aways ----------------------------------------------------------------------------
    // Places the seam as a cut-away of kind p_type (clew, tack or head; the corner A): end 1 AD
    // from A along its edge, end 2 AB from A along the other, and the curve's inner point C where
    // its distances to the ends (p_modeDefinition 0) or to the edge lines there (1) are BC and DC,
    // on the side p_paramPositionnement gives; then keeps the values. Nothing without zone or
    // sail, or when the line across the corner does not cross the outline twice; C stays as it is
    // when it cannot be placed, or when it already meets BC and DC. With p_borner (a seam that may
    // not anchor beyond the corners) AD and AB are brought onto the sides the ends are laid on, as
    // reading brings an end onto its side. True when it laid the ends.
    bool PlacerCutAway(t_TypeCouture p_type, int8_t p_modeDefinition, int8_t p_paramPositionnement,
                       int8_t p_modeTracage, float p_DC, float p_AD, float p_BC, float p_AB,
                       bool p_borner = false);
    // The current BC, DC and side of C; all 0 without zone or inner point.
    void GetPositionPtCutAway(float& pv_BC, float& pv_DC, int8_t& pv_paramPositionnement);
    // The outline's vertices at the segments of the ends and the direction of the outline
    // arriving at each; without outline the origin and (1, 1, 1).
    void DirectionsContourAuxExtremites(t_vect3& pv_sommetP1, t_vect3& pv_sommetP2, t_vect3& pv_directionP2,
                                        t_vect3& pv_directionP1) const;
    // Every end in position mode 0; p_zone is not used.
    virtual void ToutHomothetic(ISeamZone* p_zone);

    // ---- furling strips -----------------------------------------------------------------------
    // Places the inner edge of a furling strip from the furling settings of the root zone of the
    // seam's plan and the sail's shortest geodesic across it: UV outline curve type 0 along the
    // leech, 3 along the foot or the head; other types do nothing and give false. After a
    // placement the seam is rebuilt on its outline (a curve that follows a sail edge fitted
    // between the placed points first) and true is returned. A failure (no settings,
    // no geodesic longer than 0.001, a strip wider than the sail, no crossing) returns false and
    // leaves the ends that earlier steps had placed. pv_courbeDuBord, when given, is set when the
    // placement's fit shaped the curve anew, which then wants its wave laid again.
    bool SetPositionForUVOutline(bool* pv_courbeDuBord = nullptr);
    // The rebuild of a seam (a zone seam, a meshing guide, a seam of a list) on its zone's moved
    // outline: the ordinary rebuild on p_contour_zone, then the furling strip's placement, and the wave laid
    // again on a curve the placement's fit shaped. A cut-away that its strip lays keeps the values it was
    // placed by and is placed by them again before the strip lays it, as every reading places it: measured
    // where the strip had laid it, its values placed C elsewhere at the next reading.
    void reconstruireCoutureEtPlacerUV(t_contour_zone* p_contour_zone);
    bool SetPositionForUVLeech(bool* pv_courbeDuBord = nullptr);
    bool SetPositionForUVFootOrHead(bool* pv_courbeDuBord = nullptr);

    // ---- features along the seam ---------------------------------------------------------------
    // Appends the 3D positions of the reef eyelets: one per entry of the eyelet list, else the
    // first, the last and the inner ones of the count, each moved across the seam in the
    // reference plane by its vertical offset (the seam's first point when that misses the
    // surface); then the seam's first point until the count is reached.
    void FillReefEyeletsList(t_liste_vect3& p_liste);
    // Moves the telltale positions onto the element the seam is attached to (the first one along
    // the geodesic between two of its points, or onto its point); nothing when the element, its
    // points or the surface are missing.
    void PlacerPenonsSurAttache(t_polygone_3d& p_penons);
    // Appends p_nb geodesics of length p_longueur shot on the surface from p_centre, evenly
    // turned about the surface normal there, stopped at the zone's outline with p_borne. Nothing
    // when the centre misses the surface.
    void TracerRayonsGeodesiques(t_vect3 p_centre, t_liste_polygone_3d& p_rayons, bool p_borne, int32_t p_nb,
                                 float p_longueur);
    // The two lines p_largeur / 2 on each side of p_poly across its surface normals (copies of
    // p_poly for a width below 1e-8); ends near the outline p_contourPourAjustement slid along
    // the line onto it, folds at the ends removed. p_polyA and p_polyB are emptied first.
    void CalculerPolyDecales(const t_polygone_3d& p_poly, const t_polygone_3d& p_polyNormales,
                             const t_polygone_3d& p_contourPourAjustement, t_polygone_3d& p_polyA,
                             t_polygone_3d& p_polyB, float p_largeur);

    // ---- design variables ------------------------------------------------------------------------
    // Registers each linked setting of the seam into the variable tables under p_reference and the
    // setting's suffix (an empty label for an empty p_reference or a seam laid by a script).
    void FillVariableList(const t_VariableTables& p_tables, const std::string& p_reference);
    // Computes the seam's own variables into the tables, then gives each linked setting the value
    // its reference resolves to. A deletion value that becomes negative stops the update there.
    // The seam is not invalidated.
    void UpdateVariables(const TStringList& p_variableList, t_liste_reels& p_variableValues,
                         TStringList& p_variableValuesText, const t_liste_Boolean& p_variableNeedRecalc,
                         bool& pv_needRecalc, const TStringList* p_listeVarsUnChecked);
    // Stores the seam's lengths under the names "CurveLength", "CurveChordLength",
    // "ElementLength", "BluePtEdgeDevLength" and "RedPtEdgeDevLength" where the list has them
    // (first occurrence), their texts emptied.
    void CalculateSeamPropVariables(const TStringList& p_variableList, t_liste_reels& p_variableValues,
                                    TStringList& p_variableValuesText);
    // Renames the variable in every reference of the seam.
    void RenameVariable(const std::string& p_oldName, const std::string& p_newName);

    // ---- ends ---------------------------------------------------------------------------------
    // Moves both ends in the plane (the stored 3D ends and the corner indices stay as they are).
    void set_p1_p2(t_vect2 p_p1, t_vect2 p_p2, int32_t p_ip1, int32_t p_ip2);
    // Swaps the ends and all that belongs to each, and reverses the curve.
    virtual void inverser();
    // The stored 3D ends: each end whose segment index lies on the outline is put on the 3D
    // outline at its ratio along the projected segment; true when both were.
    bool CalculerPointsDebFin(t_vect2 p_p1, t_vect2 p_p2);
    // Keeps the zone's projected corners as they are now (none for a seam laid by a script).
    void MemoriserCoinsZonePrec();
    // The outline the seam lives on: the zone's own one for a seam of a non-flat zone, else the
    // zone's current one; nil without zone.
    t_contour_zone* Get_ContourParent() const;
    // The corners before and after each end's segment. Without zone or outline all four are -1
    // and the user is told.
    void get_indiceCoinAvantEtApres(int32_t& pv_coinAvantP1, int32_t& pv_coinAvantP2, int32_t& pv_coinApresP2,
                                    int32_t& pv_coinApresP1) const;
    // Stores the corners before the ends.
    void AssignerIndicesCoinsAvP1P2();

    // ---- ends against the zone corners ---------------------------------------------------------
    // For each end, its developed distance from the given corner before it and the developed
    // length of its side between the given corners. The stored 3D ends are measured; a seam whose
    // 3D polyline is empty measures both ends at the origin, at position 0.
    void get_PositionExtremitesParRapportAuxCoinsDonnes(int32_t p_coinAvantP1, int32_t p_coinAvantP2,
                                                        int32_t p_coinApresP2, int32_t p_coinApresP1,
                                                        float& pv_positionP1, float& pv_longueurCoteP1,
                                                        float& pv_positionP2, float& pv_longueurCoteP2);
    // The same between the corners around each end, which it also gives.
    void get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(
        float& pv_positionP1, float& pv_longueurCoteP1, float& pv_positionP2, float& pv_longueurCoteP2,
        int32_t& pv_coinAvantP1, int32_t& pv_coinAvantP2, int32_t& pv_coinApresP2, int32_t& pv_coinApresP1);
    // The signed angle, in the reference plane, from each end's reference direction to the chord
    // from end 1 to end 2.
    void get_AnglesExtremitesParRapportAuSupport(uint8_t p_refAngleP1, uint8_t p_refAngleP2,
                                                 float& pv_angleP1, float& pv_angleP2);
    // The reference direction of code p_code at p_point (codes 0, 1 and above 11 keep the support
    // direction p_support); unit, in the reference plane.
    t_vect2 DirectionReference(uint8_t p_code, t_vect2 p_point, t_vect2 p_support) const;
    // Stores the dispositions and moves the seam's ends where they say.
    void SetDispoContraintes(const t_dispoContraintes& p_dispoContraintes);
    // Stores the dispositions and nothing else.
    void SetDispoContraintesSansMAJPosition(const t_dispoContraintes& p_dispoContraintes) {
        f_dispoContraintes = p_dispoContraintes;
    }
    // The dispositions, and the tangent dispositions of a Bezier seam, as the seam lies now.
    void MAJDispoContraintesSelonPositionCourante();

    // The sail's reference lengths (0 without sail or skeleton): chords between the triangle's
    // corners and developed lengths of the skeleton's edges.
    float GetLongueurRefCordeBordure() const;
    float GetLongueurRefCordeGuindant() const;
    float GetLongueurRefCordeTetiere() const;
    float GetLongueurRefCordeChute_HeadFwd() const;
    float GetLongueurRefCordeChute_HeadAft() const;
    float GetLongueurRefBordureDev() const;
    float GetLongueurRefChuteDev() const;
    float GetLongueurRefGuindantDev() const;
    float GetLongueurRefTetiereDev() const;
    // The length position mode p_mode measures its ratio against: p_longueurCote for the modes
    // that measure along the side.
    float GetLongueurRefMode(uint8_t p_mode, float p_longueurCote) const;

    // ---- placing ends ---------------------------------------------------------------------------
    // The named reference points of the zone's sail and their names; false, both nil, without.
    bool GetListesPtsReference(const t_liste_vect3*& pv_listePts, const TStringList*& pv_listeNoms) const;
    // Point p_idElemRefInterne of the element of kind p_idTypeElemRef (1 batten, 2 reef, 3
    // slide) and rank p_idElemRef: looked up by name (any letter case) when both lists are
    // given, else taken from the seam of that rank in the sail's battens or dressing plan. False
    // when there is none.
    bool ChercherPointRefElement(int32_t p_idTypeElemRef, int32_t p_idElemRef, int32_t p_idElemRefInterne,
                                 const t_liste_vect3* p_listePts, const TStringList* p_listeNoms,
                                 t_vect3& pv_point) const;
    // The developed distances of the element's point from the two corners of a side (contour
    // indices p_idCoinDebSurContour to p_idCoinFinSurContour of p_polyContour); both 0 without
    // element or point. Callers use the distances only.
    bool FindPosRefPointOnEdge(int32_t p_idTypeElemRef, int32_t p_idElemRef, int32_t p_idElemRefInterne,
                               const t_liste_vect3* p_listePtsReferenceSource,
                               const TStringList* p_listePtsReferenceIDSource,
                               const t_polygone_3d& p_polyContour, int32_t p_idCoinDebSurContour,
                               int32_t p_idCoinFinSurContour, float& p_posFromDeb, float& p_posFromFin) const;
    // Lays the seam's marks for the flat panels of the plan p_options.p_typePlanDest into every
    // mesh of the list: p_idCoutureDansZone is the seam's position in its zone, p_layerIdent a
    // layer imposed by the caller (empty: the seam's own), p_polygone_av and p_polygone_ap the
    // neighbouring seams' polylines (may be nil). Rows take the seam's colour, not p_couleur.
    void Ajouter_points_marquage_couture(t_liste_3dAdevelopper& p_liste_maillage, int32_t p_idCoutureDansZone,
                                         const SeamMarkingOptions& p_options, const std::string& p_layerIdent,
                                         const t_polygone_3d* p_polygone_av,
                                         const t_polygone_3d* p_polygone_ap, t_coulRGB p_couleur);
    // The places of the reef's eyelet marks, appended to p_liste: from the eyelet counts and
    // offsets, or from the eyelet property list when it holds any; two marks p_ecartDoubleMarquage
    // apart for each eyelet with p_DoubleMarksForReefEyelets. None on a reef without length.
    void FillReefEyeletPosListPourMarquage(t_liste_vect3& p_liste, float p_ecartDoubleMarquage,
                                           bool p_DoubleMarksForReefEyelets);
    // p_SeamAssemblingMarks notches spread evenly along the seam, each across the middle half of
    // the overlap band on the overlap side; none for a count of 0 or less.
    void Ajouter_points_marquage_crans_montage_couture(t_liste_3dAdevelopper& p_liste_maillage,
                                                       int32_t p_SeamAssemblingMarks);
    // Appends the points a batten, reef or slide publishes for other seams, and their names;
    // p_idElem is its rank among the zone's elements of its kind.
    void Remplir_liste_point_marquage_reference(t_liste_vect3& p_listePts, TStringList& p_listeRefPts,
                                                int32_t p_idElem);
    // The point at developed distance p_distance along the outline from its point p_idDebut (a
    // corner) towards p_idFin (the next corner): the 3D point, the outline segment holding it,
    // the segment's unit direction in 3D and in the plane, and whether it lies on the extension
    // of the outline beyond a corner (only a seam that may anchor there runs beyond them). False,
    // nothing placed, on an outline of fewer than two points.
    bool PlacerPointSurContour(t_contour_zone& p_contour, int32_t p_idDebut, int32_t p_idFin,
                               float p_distance, t_vect3& pv_point, int32_t& pv_indiceSegment,
                               t_vect3& pv_direction3d, t_vect2& pv_direction2d,
                               bool& pv_ancreSurContourEtendu) const;
    // The corner the sides of the two ends share (the midpoint of the nearer pair of corners
    // between them), in the plane.
    t_vect2 CoinCommunDesCotes() const;
    // An end of a corner patch built from the other end p_autre: the new end, its segment and the
    // patch's inner point. False, the outputs untouched, when the construction meets no side, or
    // comes back onto the other end, or gives an inner point farther off the chord than a stored
    // curve may have.
    bool PlacerSelonDefinitionPatch(t_vect2 p_autre, float p_angle1, float p_distance, float p_angle2,
                                    t_vect2& pv_extremite, int32_t& pv_indiceSegment,
                                    t_vect2& pv_pointInterieur) const;
    // Both ends of a spreader patch and its two inner points (a small patch at the clew when the
    // spreader is not usable). False, nothing placed, when the zone has no sail, or when no patch
    // it makes has ends apart and inner points its curve can hold.
    bool PlacerPatchSpreader(int32_t p_idSpreader, float p_frontOffset, float p_lowerSideAngle,
                             t_vect2& pv_p1, t_vect2& pv_p2, int32_t& pv_ip1, int32_t& pv_ip2, t_vect2& pv_U,
                             t_vect2& pv_V) const;
    // The tangent handle of a Bezier end p_extremite that the tangent disposition gives; false
    // when it names no side, or gives a handle farther off the chord than a stored curve may have.
    bool CalculerTangenteBezier(const t_dispoContraintesTgteBezier& p_dispo, t_vect2 p_extremite,
                                t_vect2& pv_pointTangente) const;
    // Gives the curve the inner point of a corner patch, or the two of a spreader patch.
    void AppliquerPointPatch(t_vect2 p_point);
    void AppliquerPointsPatchSpreader(t_vect2 p_U, t_vect2 p_V);
    // The curve's middle control point (the middle of the ends for a pole curve of two poles).
    t_vect2 GetPointControleMilieu() const;

    // ---- the seam block of the sail design stream ------------------------------------------------
    // A seam read from its block, written for the stamp p_version, on the zone p_parent: its ends
    // are placed again from their dispositions on the zone's current outline. p_ErrorCode is 1
    // when an end had to be brought onto its side, else 0. The zone reader picks the seam's class
    // from the kind it reads before the block. A block that cannot be read (cut short, a count or
    // a kind out of range) raises the stream read error.
    static std::unique_ptr<t_couture> loadCouturefromStream(
        ISeamZone* p_parent, TStream& p_stream, const t_chaine8& p_version, bool p_ContourNonFlatZone,
        int32_t& p_ErrorCode, bool p_ancragePossibleSurContourEtendu, int32_t p_precision_polygone_specifique,
        bool p_useCornerIdsFromFile, bool p_sensRotationContourFromFileIsTrigo_UnUsedForTheMoment,
        const std::string& p_descriptionCouturePourMsgErreur);
    // Writes the block for the stamp p_version: each group under the gate it is read with. The
    // ends are measured where the seam lies (against the named reference points given), which
    // refreshes the seam's corners, corner snapshot and ratios.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                           const t_liste_vect3* p_listePtsReferenceSource,
                           const TStringList* p_listePtsReferenceIDSource);
    // Frees an empty reef eyelet list; then, with p_createMemeSiVide, creates an empty one when
    // there is none.
    void CheckListeReefEyeletProp(bool p_createMemeSiVide);

    // Takes again what the kept ends measure, once the tree the seam was read into has settled:
    // the cuts and passes that follow a seam's reading move the outline it measures on, and
    // measured before them an end would count as moved at the next save. Only once after its
    // reading: a seam read earlier keeps what it measured then, whatever was edited since.
    void RemesurerExtremitesLues();
    // Takes over the ends p_remplacee kept from its reading, as a seam laid in its place by a pass
    // over the tree: those values and corners were read for this zone's outline. None without
    // p_remplacee. A copy of a seam from another zone holds its source's, which would write corners
    // and values of that zone's outline while it measured as its source did.
    void ReprendreExtremitesLues(const t_couture* p_remplacee);

protected:
    // The stream constructor of loadCouturefromStream, for the seam classes to call.
    struct DepuisStream {};
    t_couture(DepuisStream, ISeamZone* p_parent, TStream& p_stream, const t_chaine8& p_version,
              bool p_ContourNonFlatZone, int32_t& p_ErrorCode, bool p_ancragePossibleSurContourEtendu,
              int32_t p_precision_polygone_specifique, bool p_useCornerIdsFromFile,
              const std::string& p_descriptionCouturePourMsgErreur);

    // One end placed on the outline.
    struct ExtremitePlacee {
        t_vect3 point{};
        int32_t indice = -1;
        t_vect3 direction3d{};
        t_vect2 direction2d{};
        bool ancre = false;
    };
    // End 2 (p_fin) or end 1 placed by its disposition on the side from corner p_coinAvant to the
    // next one: the offsets of its reference element, its distance by its mode, then the point.
    // With p_borner, a seam that may not anchor beyond the corners has its distance brought onto
    // the side (a distance past the side's end sets pv_borne). False, nothing placed, when the
    // corner or the outline is not usable.
    bool PlacerExtremiteSelonDispo(t_contour_zone& p_contour, bool p_fin, int32_t p_coinAvant,
                                   const t_liste_vect3* p_listePts, const TStringList* p_listeNoms,
                                   bool p_borner, bool& pv_borne, ExtremitePlacee& pv_extremite) const;
    // The ends measured where they lie: for each, its developed position from the corner before
    // it, its side's length, the offsets of its reference element on that side (found with the
    // lists given) and the angle of the chord there. The corners before the ends are stored and
    // the zone's corners kept.
    struct MesureExtremites {
        float position[2] = {0.0f, 0.0f};
        float longueurCote[2] = {0.0f, 0.0f};
        float posFromDeb[2] = {0.0f, 0.0f};
        float posFromFin[2] = {0.0f, 0.0f};
        float angle[2] = {0.0f, 0.0f};
    };
    // With p_memoriser false the corners before the ends are found but neither stored nor kept.
    MesureExtremites MesurerExtremites(const t_liste_vect3* p_listePts, const TStringList* p_listeNoms,
                                       bool p_memoriser = true);
    // Without a polyline the ends measure at their corners (position 0). Written so, an end that
    // lies elsewhere along its side comes back on its corner at the next reading: for writing, the
    // position of end p_extremite is taken from where it lies.
    void MesurerPositionSansPolyligne(int p_extremite, MesureExtremites& pv_mesure);
    // End p_extremite measured at p_point against the corners given: its side's length and its
    // position along it.
    void MesurerSurCote(int p_extremite, t_vect3 p_point, int32_t p_coinAvant, int32_t p_coinApres,
                        float& pv_longueurCote, float& pv_position);
    // An end's stored value (its ratio or distance by its mode), angle and point as read, with
    // what the end measured where reading placed it. Placing and measuring again do not give back the
    // last bits of a float, so while the end still measures the same the values are written as
    // read: a file saved again unchanged keeps its bytes.
    struct ExtremiteLue {
        // Whether the values as read still place the end: one that reading laid elsewhere is
        // measured where it lies.
        bool gardee = false;
        uint8_t mode = 0;
        float valeur = 0.0f;
        float angle = 0.0f;
        // The end as stored, when the stamp stores it.
        bool pointLu = false;
        t_vect3 point{};
        // The outline's corner count stored with the ends.
        int32_t coinsLus = -1;
        // The corner before the end that reading placed its value from, as it settled it. A
        // corner patch end is built from the corners, and the edge fit and a furling strip lay
        // the ends anew: such an end may come to lie on another side, and written with the corner
        // measured there, its value would place it elsewhere at the next reading.
        int32_t coin = -1;
        std::array<float, 5> mesure{};
        // A corner patch end's definitions as read (first angle, distance, second angle), and the
        // curve's inner point when the ends were measured: the patch builds its end from the other
        // end and gives the curve that point, or, when it cannot, leaves the end where its value
        // placed it; either way the definitions as read place the seam again while both ends and
        // that point lie as reading left them. A block older than the definitions places the end
        // by its value, and has none to keep.
        std::optional<std::array<float, 3>> patch;
        t_vect2 pointInterieur{};
    };
    // Keeps each end's values as read, and the corners reading settled; what the ends measure is
    // taken by MesurerExtremitesLues once the seam is whole.
    void GarderExtremitesLues(const std::array<ExtremiteLue, 2>& p_lues);
    // Takes what the kept ends measure where reading placed them; called once the object read is
    // whole, since inside the base constructor a seam of a derived class (a geodesic one) would
    // lay the base class's polyline and measure that.
    void MesurerExtremitesLues();
    // Puts the corner patch ends' definitions as read back into the dispositions while both ends
    // (p_commeLues) and the curve's inner point lie where reading left them.
    void ReprendreDefinitionsPatchLues(const std::array<bool, 2>& p_commeLues);
    // The value of end p_extremite (its ratio, or its distance in modes 1 and 2) nearest
    // p_valeur whose placement from corner p_coin, as reading places it, lands on the end as it
    // lies in the plane; p_valeur itself when it does or when none near it does.
    float ValeurQuiReplaceLExtremite(int p_extremite, int32_t p_coin, float p_valeur);
    // True when end p_extremite measures as it did then, under the same mode.
    bool ExtremiteCommeLue(int p_extremite, const MesureExtremites& p_mesure) const;
    static std::array<float, 5> MesureDeLExtremite(const MesureExtremites& p_mesure, int p_extremite);
    // The ratio of end p_extremite (0 or 1) by its mode's inverse; false when its side or
    // reference length is nothing, so that the end keeps the ratio it holds.
    bool RatioSelonPosition(int p_extremite, const MesureExtremites& p_mesure, float& pv_ratio) const;
    // Where the ends were placed by their dispositions, and the inner points a corner or spreader
    // patch gives the curve.
    struct PointsInterieurs {
        bool patch = false;
        t_vect2 M{};
        bool spreader = false;
        t_vect2 U{};
        t_vect2 V{};
    };
    // Both ends placed by their dispositions on the sides after the corners given, then the
    // corner patches, the spreader patch and the constant angle; the seam moved there and its
    // stored 3D ends refreshed. An end whose side is not usable stays where it is.
    void PlacerSelonDispositions(t_contour_zone& p_contour, int32_t p_coinAvant1, int32_t p_coinAvant2,
                                 PointsInterieurs& pv_points);
    // Ends on one point, of one segment or of two that meet there: end 2 moves to the outline
    // point before its segment (after it at the outline's start), or on past points that lie on
    // end 1, that way and then the other. Reading, placing by dispositions and rebuilding from
    // the curve all do it, or a seam read apart would fall onto one point at its next placing.
    // Moved, end 2 stands on the outline itself: pv_ancre2, its extended-outline flag, is cleared,
    // or it would be measured along the extension of its side.
    static void SeparerExtremitesConfondues(t_contour_zone& p_contour, t_vect2 p_p1, t_vect2& pv_p2,
                                            int32_t& pv_ip2, bool& pv_ancre2);
    void AppliquerPointsInterieurs(const PointsInterieurs& p_points);
    // The handles of a Bezier curve that its active tangent dispositions give.
    void AppliquerTangentesBezier();
    // The crossings of the line from p_point along p_direction with the projected outline, for an
    // end rebuilt from the curve (see reconstruireCouture).
    struct CroisementTangente {
        bool trouve = false;
        t_vect2 point{};
        int32_t indice = -1;
        bool ancre = false;
        // The other crossing of the outline.
        t_vect2 autre{};
        int32_t indiceAutre = -1;
    };
    CroisementTangente CouperTangente(t_contour_zone& p_contour, t_vect2 p_point, t_vect2 p_direction,
                                      int32_t p_coinAvant, const t_liste_polygone_2d& p_extensions,
                                      const t_liste_indice& p_indicesExtensions, float p_h) const;
    // The outline point within a squared distance of 1e-10 of p_point and the segment it starts
    // (the one before it for the outline's last point); false when there is none.
    bool PointContourConfondu(t_contour_zone& p_contour, t_vect2 p_point, t_vect2& pv_point,
                              int32_t& pv_indice) const;
    // A cut-away placed from the values it keeps (bounded as PlacerCutAway says with p_borner);
    // nothing for the other kinds. True when it laid the ends.
    bool PlacerCutAwaySelonChamps(bool p_borner = false);
    // A cut-away's values taken from where it lies: AD and AB from the dispositions where they hold
    // the cut-away's distance modes, else measured from the ends; BC, DC and the side measured;
    // nothing for the other kinds.
    void MesurerCutAway();
    // An end of a cut-away that does not lie on the side the cut-away lays it on (end 2 laid on
    // end 1 and moved apart onto another side): true, with the corner before that side and the
    // cut-away's own distance (AD for end 1, AB for end 2), by which reading a block that stores no
    // distances of its cut-away lays the end there again. Measured along the side it lies on, its
    // distance was taken for AB along the cut-away's side. False for any other end, and for an
    // end not held in the cut-away's distance mode.
    bool ExtremiteHorsDuCoteCutAway(int p_extremite, int32_t& pv_coin, float& pv_distance);
    // Whether the curve's inner point C (the single inner pole of a pole curve) already lies at BC
    // and DC, within the placement's tolerance, on the side p_paramPositionnement gives.
    bool CutAwayCTenu(float p_BC, float p_DC, int8_t p_paramPositionnement);
    // The unit direction of the projected outline's segment p_indice ((0, 0) off the outline).
    t_vect2 DirectionSupport(int32_t p_indice) const;
    // The constant-angle constraint: with AngleCstP1 the line from p1 at AngleP1 from its
    // reference direction (p_support1 standing for the support) gives p2 and its segment, the far
    // one of its two crossings with the projected outline; else with AngleCstP2 the same from p2.
    // A line that crosses fewer than twice leaves the other end where it is.
    void AppliquerContrainteAngle(t_vect2& pv_p1, t_vect2& pv_p2, int32_t& pv_ip1, int32_t& pv_ip2,
                                  t_vect2 p_support1, t_vect2 p_support2) const;

public:
    // ---- settings by kind -------------------------------------------------------------------
    // Frees or empties what the kind does not use.
    void NettoyerProprietesCoutureSelonType();
    void RemoveAdditionalMassSettingsIfEmpty();

    // ---- properties ---------------------------------------------------------------------------
    int32_t Getip1() const { return f_ip1; }
    void Setip1(int32_t p_value) { f_ip1 = p_value; }
    int32_t Getip2() const { return f_ip2; }
    void Setip2(int32_t p_value) { f_ip2 = p_value; }
    // The curve's chord length (0 without curve).
    float Getcorde() const;
    float Getvaleur_pince() const { return f_valeur_pince; }
    float Getrecouvrement() const { return f_recouvrement; }
    void Setrecouvrement(float p_value) { f_recouvrement = p_value; }
    bool GetrecouADroite() const { return f_recouADroite; }
    void SetrecouADroite(bool p_value) { f_recouADroite = p_value; }
    bool Getrecou2Cotes() const { return f_recou2Cotes; }
    void Setrecou2Cotes(bool p_value) { f_recou2Cotes = p_value; }
    bool GettraceRecous() const { return f_traceRecous; }
    void SettraceRecous(bool p_value) { f_traceRecous = p_value; }
    const std::string& GetVariableRecouvrement() const { return f_VariableRecouvrement; }
    void SetVariableRecouvrement(const std::string& p_value) { f_VariableRecouvrement = p_value; }
    bool Getrefendu() const { return f_refendu; }
    void Setrefendu(bool p_value) { f_refendu = p_value; }

    const t_dispoContraintes& GetDispoContraintes() const { return f_dispoContraintes; }
    void SetDispoContrainteP1(int32_t p_value) { f_dispoContraintes.modeP1 = static_cast<uint8_t>(p_value); }
    void SetDispoContrainteP2(int32_t p_value) { f_dispoContraintes.modeP2 = static_cast<uint8_t>(p_value); }
    void SetDispoContrainteAglCstP1(bool p_value) { f_dispoContraintes.AngleCstP1 = p_value; }
    void SetDispoContrainteAglCstP2(bool p_value) { f_dispoContraintes.AngleCstP2 = p_value; }
    void SetDispoContrainteRefAngleP1(int32_t p_value) {
        f_dispoContraintes.RefAngleP1 = static_cast<uint8_t>(p_value);
    }
    void SetDispoContrainteRefAngleP2(int32_t p_value) {
        f_dispoContraintes.RefAngleP2 = static_cast<uint8_t>(p_value);
    }
    const t_dispoContraintesTgteBezier& GetdispoContraintesTgte1() const { return f_dispoContraintesTgte1; }
    void SetdispoContraintesTgte1(const t_dispoContraintesTgteBezier& p_value) {
        f_dispoContraintesTgte1 = p_value;
    }
    const t_dispoContraintesTgteBezier& GetdispoContraintesTgte2() const { return f_dispoContraintesTgte2; }
    void SetdispoContraintesTgte2(const t_dispoContraintesTgteBezier& p_value) {
        f_dispoContraintesTgte2 = p_value;
    }
    void SetDispoContraintesTgte1Active(bool p_value) { f_dispoContraintesTgte1.Active = p_value; }
    void SetDispoContraintesTgte2Active(bool p_value) { f_dispoContraintesTgte2.Active = p_value; }

    // The curves stay the seam's; a new one replaces (and frees) the one held.
    t_courbe* Getcourbe() const { return f_courbe.get(); }
    void Setcourbe(std::unique_ptr<t_courbe> p_value) { f_courbe = std::move(p_value); }
    t_courbe* Getcourbe_pince() const { return f_courbe_pince.get(); }
    void Setcourbe_pince(std::unique_ptr<t_courbe> p_value) { f_courbe_pince = std::move(p_value); }

    ISeamZone* GetParent() const { return f_parent; }
    void SetParent(ISeamZone* p_value) { f_parent = p_value; }
    bool GetDroitFilAvant() const { return f_DroitFilAvant; }
    void SetDroitFilAvant(bool p_value) { f_DroitFilAvant = p_value; }
    bool GetDroitFilApres() const { return f_DroitFilApres; }
    void SetDroitFilApres(bool p_value) { f_DroitFilApres = p_value; }
    bool GetCreeFromScript() const { return f_CreeFromScript; }
    void SetCreeFromScript(bool p_value) { f_CreeFromScript = p_value; }
    // The script object that laid the seam; the seam only keeps the reference.
    void* GetScriptSource() const { return f_ScriptSource; }
    void SetScriptSource(void* p_value) { f_ScriptSource = p_value; }
    int8_t GetmodeExportTraceDecoupeCouture() const { return f_modeExportTraceDecoupeCouture; }
    void SetmodeExportTraceDecoupeCouture(int8_t p_value) { f_modeExportTraceDecoupeCouture = p_value; }
    int8_t GetDestinationExportTraceDecoupeCouture() const { return f_destinationExportTraceDecoupeCouture; }
    void SetDestinationExportTraceDecoupeCouture(int8_t p_value) {
        f_destinationExportTraceDecoupeCouture = p_value;
    }

    // Owned settings objects: nil when absent; a new one replaces (and frees) the one held.
    t_additionalMassSettings* GetAdditionalMassSettings() const { return f_additionalMassSettings.get(); }
    void SetAdditionalMassSettings(std::unique_ptr<t_additionalMassSettings> p_value) {
        f_additionalMassSettings = std::move(p_value);
    }
    t_BattenMechProp* GetBattenMechProp() const { return f_BattenMechProp.get(); }
    void SetBattenMechProp(std::unique_ptr<t_BattenMechProp> p_value);
    t_battenFSISettings* GetBattenFSISettings() const { return f_battenFSISettings.get(); }
    void SetBattenFSISettings(std::unique_ptr<t_battenFSISettings> p_value) {
        f_battenFSISettings = std::move(p_value);
    }
    t_additionalSeamFSISettings* GetAdditionalSeamFSISettings() const {
        return f_additionalSeamFSISettings.get();
    }
    void SetAdditionalSeamFSISettings(std::unique_ptr<t_additionalSeamFSISettings> p_value) {
        f_additionalSeamFSISettings = std::move(p_value);
    }
    t_WaveParams* GetWaveParams() const { return f_WaveParams.get(); }
    t_PanelTakeUpParams* GetPanelTakeUpParams() const { return f_PanelTakeUpParams.get(); }
    t_ListeLienPointCourbeExterne* GetListeLienPointCourbeExterne() const {
        return f_ListeLienPointCourbeExterne.get();
    }
    t_ListeVariablePointControle* GetListeVariablePointControle() const {
        return f_ListeVariablePointControle.get();
    }
    t_listeBattenInternalPoint* GetListeBattenInternalPoints() const {
        return f_ListeBattenInternalPoints.get();
    }
    t_listeReefEyeletProp* GetListeReefEyeletProp() const { return f_listeReefEyeletProp.get(); }
    // Always present.
    t_liste_polygone_2d& GetListePolygoneFenetre() const { return *f_listePolygoneFenetre; }

    // Battens. A new length invalidates the seam.
    float GetLongueurLatte() const { return f_LongueurLatte; }
    void SetLongueurLatte(float p_value);
    float GetParamLongueurLatte() const { return f_ParamLongueurLatte; }
    void SetParamLongueurLatte(float p_value) { f_ParamLongueurLatte = p_value; }
    int8_t GetTypeParamLongueurLatte() const { return f_TypeParamLongueurLatte; }
    void SetTypeParamLongueurLatte(int8_t p_value) { f_TypeParamLongueurLatte = p_value; }
    bool GetLatteCalibree() const { return f_LatteCalibree; }
    void SetLatteCalibree(bool p_value) { f_LatteCalibree = p_value; }
    const std::string& GetLatteCalibreeFournisseur() const { return f_LatteCalibreeFournisseur; }
    void SetLatteCalibreeFournisseur(const std::string& p_value) { f_LatteCalibreeFournisseur = p_value; }
    const std::string& GetLatteCalibreeFournisseurVariable() const {
        return f_LatteCalibreeFournisseurVariable;
    }
    void SetLatteCalibreeFournisseurVariable(const std::string& p_value) {
        f_LatteCalibreeFournisseurVariable = p_value;
    }
    int8_t GetCoteTracageLatte() const { return f_coteTracageLatte; }
    void SetCoteTracageLatte(int8_t p_value) { f_coteTracageLatte = p_value; }
    float GetRayonLatte() const { return f_rayonLatte; }
    void SetRayonLatte(float p_value) { f_rayonLatte = p_value; }
    bool GetLatteSansModifContour() const { return f_LatteSansModifContour; }
    void SetLatteSansModifContour(bool p_value) { f_LatteSansModifContour = p_value; }
    t_vect2 GetOffsetCoinModifContour() const { return f_OffsetCoinModifContour; }
    void SetOffsetCoinModifContour(t_vect2 p_value) { f_OffsetCoinModifContour = p_value; }
    bool GetAllowFibreOutsideOutline() const { return f_AllowFibreOutsideOutline; }
    void SetAllowFibreOutsideOutline(bool p_value) { f_AllowFibreOutsideOutline = p_value; }
    const std::string& GetDiametreLatteVariable() const { return f_DiametreLatteVariable; }
    void SetDiametreLatteVariable(const std::string& p_value) { f_DiametreLatteVariable = p_value; }
    const std::string& GetLongueurLatteVariable() const { return f_LongueurLatteVariable; }
    void SetLongueurLatteVariable(const std::string& p_value) { f_LongueurLatteVariable = p_value; }

    // A change of kind sets the kind's display colour, except between the two batten kinds.
    t_TypeCouture GetTypeCouture() const { return f_TypeCouture; }
    void SetTypeCouture(t_TypeCouture p_value);

    // Reefs.
    int16_t GetNbOeilletsRis() const { return f_NbOeilletsRis; }
    void SetNbOeilletsRis(int16_t p_value) { f_NbOeilletsRis = p_value; }
    const std::string& GetVariableNbOeilletsRis() const { return f_VariableNbOeilletsRis; }
    void SetVariableNbOeilletsRis(const std::string& p_value) { f_VariableNbOeilletsRis = p_value; }
    float GetOffsetOeilletRisVert() const { return f_OffsetOeilletRisVert; }
    void SetOffsetOeilletRisVert(float p_value) { f_OffsetOeilletRisVert = p_value; }
    float GetOffsetOeilletExtremitesRisLat() const { return f_OffsetOeilletExtremitesRisLat; }
    void SetOffsetOeilletExtremitesRisLat(float p_value) { f_OffsetOeilletExtremitesRisLat = p_value; }
    float GetOffsetOeilletExtremitesRisVert() const { return f_OffsetOeilletExtremitesRisVert; }
    void SetOffsetOeilletExtremitesRisVert(float p_value) { f_OffsetOeilletExtremitesRisVert = p_value; }
    float GetOffsetOeilletExtremitesRis2Lat() const { return f_OffsetOeilletExtremitesRis2Lat; }
    void SetOffsetOeilletExtremitesRis2Lat(float p_value) { f_OffsetOeilletExtremitesRis2Lat = p_value; }
    float GetOffsetOeilletExtremitesRis2Vert() const { return f_OffsetOeilletExtremitesRis2Vert; }
    void SetOffsetOeilletExtremitesRis2Vert(float p_value) { f_OffsetOeilletExtremitesRis2Vert = p_value; }
    const std::string& GetVariableOffsetOeilletRisVert() const { return f_VariableOffsetOeilletRisVert; }
    void SetVariableOffsetOeilletRisVert(const std::string& p_value) {
        f_VariableOffsetOeilletRisVert = p_value;
    }
    const std::string& GetVariableOffsetOeilletExtremitesRisLat() const {
        return f_VariableOffsetOeilletExtremitesRisLat;
    }
    void SetVariableOffsetOeilletExtremitesRisLat(const std::string& p_value) {
        f_VariableOffsetOeilletExtremitesRisLat = p_value;
    }
    const std::string& GetVariableOffsetOeilletExtremitesRisVert() const {
        return f_VariableOffsetOeilletExtremitesRisVert;
    }
    void SetVariableOffsetOeilletExtremitesRisVert(const std::string& p_value) {
        f_VariableOffsetOeilletExtremitesRisVert = p_value;
    }
    const std::string& GetVariableOffsetOeilletExtremitesRis2Lat() const {
        return f_VariableOffsetOeilletExtremitesRis2Lat;
    }
    void SetVariableOffsetOeilletExtremitesRis2Lat(const std::string& p_value) {
        f_VariableOffsetOeilletExtremitesRis2Lat = p_value;
    }
    const std::string& GetVariableOffsetOeilletExtremitesRis2Vert() const {
        return f_VariableOffsetOeilletExtremitesRis2Vert;
    }
    void SetVariableOffsetOeilletExtremitesRis2Vert(const std::string& p_value) {
        f_VariableOffsetOeilletExtremitesRis2Vert = p_value;
    }

    // Telltales (and the start and length of a shape stripe).
    int16_t GetNbPenons() const { return f_NbPenons; }
    void SetNbPenons(int16_t p_value) { f_NbPenons = p_value; }
    float GetDistPremierPenon() const { return f_DistPremierPenon; }
    void SetDistPremierPenon(float p_value) { f_DistPremierPenon = p_value; }
    float GetespacementPenons() const { return f_espacementPenons; }
    void SetespacementPenons(float p_value) { f_espacementPenons = p_value; }
    bool GetDistPremierPenonIsRatio() const { return f_DistPremierPenonIsRatio; }
    void SetDistPremierPenonIsRatio(bool p_value) { f_DistPremierPenonIsRatio = p_value; }
    bool GetespacementPenonsIsRatio() const { return f_espacementPenonsIsRatio; }
    void SetespacementPenonsIsRatio(bool p_value) { f_espacementPenonsIsRatio = p_value; }
    int8_t GetattachmentIdTypeElemRef() const { return f_attachmentIdTypeElemRef; }
    void SetattachmentIdTypeElemRef(int8_t p_value) { f_attachmentIdTypeElemRef = p_value; }
    int16_t GetattachmentIdElemRef() const { return f_attachmentIdElemRef; }
    void SetattachmentIdElemRef(int16_t p_value) { f_attachmentIdElemRef = p_value; }
    const std::string& GetVariableNbPenons() const { return f_VariableNbPenons; }
    void SetVariableNbPenons(const std::string& p_value) { f_VariableNbPenons = p_value; }
    const std::string& GetVariableDistPremierPenon() const { return f_VariableDistPremierPenon; }
    void SetVariableDistPremierPenon(const std::string& p_value) { f_VariableDistPremierPenon = p_value; }
    const std::string& GetVariableEspacementPenons() const { return f_VariableEspacementPenons; }
    void SetVariableEspacementPenons(const std::string& p_value) { f_VariableEspacementPenons = p_value; }

    // Windows and logos.
    float GetPositionFenetre() const { return f_PositionFenetre; }
    void SetPositionFenetre(float p_value) { f_PositionFenetre = p_value; }
    float GetAngleFenetre() const { return f_AngleFenetre; }
    void SetAngleFenetre(float p_value) { f_AngleFenetre = p_value; }
    float GetLargeurFenetre() const { return f_LargeurFenetre; }
    void SetLargeurFenetre(float p_value) { f_LargeurFenetre = p_value; }
    float GetHauteurFenetre() const { return f_HauteurFenetre; }
    void SetHauteurFenetre(float p_value) { f_HauteurFenetre = p_value; }
    uint8_t GetprojectionMethodDXFLogo() const { return f_projectionMethodDXFLogo; }
    void SetprojectionMethodDXFLogo(uint8_t p_value) { f_projectionMethodDXFLogo = p_value; }
    const std::string& GetVariablePosElem() const { return f_VariablePosElem; }
    void SetVariablePosElem(const std::string& p_value) { f_VariablePosElem = p_value; }
    const std::string& GetVariableWidthElem() const { return f_VariableWidthElem; }
    void SetVariableWidthElem(const std::string& p_value) { f_VariableWidthElem = p_value; }
    const std::string& GetVariableHeightElem() const { return f_VariableHeightElem; }
    void SetVariableHeightElem(const std::string& p_value) { f_VariableHeightElem = p_value; }

    // Printed texts.
    int8_t GetPrintedTextContentType() const { return f_PrintedTextContentType; }
    void SetPrintedTextContentType(int8_t p_value) { f_PrintedTextContentType = p_value; }
    int8_t GetPrintedTextAlign() const { return f_PrintedTextAlign; }
    void SetPrintedTextAlign(int8_t p_value) { f_PrintedTextAlign = p_value; }
    float GetPrintedTextPosition() const { return f_PrintedTextPosition; }
    void SetPrintedTextPosition(float p_value) { f_PrintedTextPosition = p_value; }
    float GetPrintedTextAngle() const { return f_PrintedTextAngle; }
    void SetPrintedTextAngle(float p_value) { f_PrintedTextAngle = p_value; }
    float GetPrintedTextHeight() const { return f_PrintedTextHeight; }
    void SetPrintedTextHeight(float p_value) { f_PrintedTextHeight = p_value; }
    const std::string& GetPrintedTextCustom() const { return f_PrintedTextCustom; }
    void SetPrintedTextCustom(const std::string& p_value) { f_PrintedTextCustom = p_value; }
    const std::string& GetPrintedTextCustomVariable() const { return f_PrintedTextCustomVariable; }
    void SetPrintedTextCustomVariable(const std::string& p_value) { f_PrintedTextCustomVariable = p_value; }

    int8_t GetType_Couture_Patch_Interne() const { return f_type_couture_patch_interne; }
    void SetType_Couture_Patch_Interne(int8_t p_value) { f_type_couture_patch_interne = p_value; }
    int32_t Getprecision_polygone_specifique() const { return f_precision_polygone_specifique; }
    void Setprecision_polygone_specifique(int32_t p_value) { f_precision_polygone_specifique = p_value; }
    t_coulRGB GetcouleurMaillage() const { return f_couleurMaillage; }
    void SetcouleurMaillage(t_coulRGB p_value) { f_couleurMaillage = p_value; }
    const std::string& GetCurveID() const { return f_CurveID; }
    void SetCurveID(const std::string& p_value) { f_CurveID = p_value; }
    const std::string& Getref_fuseau_maillage() const { return f_ref_fuseau_maillage; }
    void Setref_fuseau_maillage(const std::string& p_value) { f_ref_fuseau_maillage = p_value; }

    // Cut-aways.
    int8_t GetCutAwayModeTracage() const { return f_CutAwayModeTracage; }
    void SetCutAwayModeTracage(int8_t p_value) { f_CutAwayModeTracage = p_value; }
    int8_t GetCutAwayModeDefinition() const { return f_CutAwayModeDefinition; }
    void SetCutAwayModeDefinition(int8_t p_value) { f_CutAwayModeDefinition = p_value; }
    float GetCutAwayAB() const { return f_CutAwayAB; }
    void SetCutAwayAB(float p_value) { f_CutAwayAB = p_value; }
    float GetCutAwayBC() const { return f_CutAwayBC; }
    void SetCutAwayBC(float p_value) { f_CutAwayBC = p_value; }
    float GetCutAwayAD() const { return f_CutAwayAD; }
    void SetCutAwayAD(float p_value) { f_CutAwayAD = p_value; }
    float GetCutAwayDC() const { return f_CutAwayDC; }
    void SetCutAwayDC(float p_value) { f_CutAwayDC = p_value; }
    int8_t GetCutAwayParamPositionnementPtIntermediaire() const {
        return f_CutAwayParamPositionnementPtIntermediaire;
    }
    void SetCutAwayParamPositionnementPtIntermediaire(int8_t p_value) {
        f_CutAwayParamPositionnementPtIntermediaire = p_value;
    }
    const std::string& GetCutAwayABVariable() const { return f_CutAwayABVariable; }
    void SetCutAwayABVariable(const std::string& p_value) { f_CutAwayABVariable = p_value; }
    const std::string& GetCutAwayBCVariable() const { return f_CutAwayBCVariable; }
    void SetCutAwayBCVariable(const std::string& p_value) { f_CutAwayBCVariable = p_value; }
    const std::string& GetCutAwayADVariable() const { return f_CutAwayADVariable; }
    void SetCutAwayADVariable(const std::string& p_value) { f_CutAwayADVariable = p_value; }
    const std::string& GetCutAwayDCVariable() const { return f_CutAwayDCVariable; }
    void SetCutAwayDCVariable(const std::string& p_value) { f_CutAwayDCVariable = p_value; }

    int8_t GetAdaptToSailEdge() const { return f_AdaptToSailEdge; }
    void SetAdaptToSailEdge(int8_t p_value) { f_AdaptToSailEdge = p_value; }
    int8_t GetUVOutlineCurveType() const { return f_UVOutlineCurveType; }
    void SetUVOutlineCurveType(int8_t p_value) { f_UVOutlineCurveType = p_value; }
    bool GetNeedCheckAngleExtremiteYarnPassGeo() const { return f_NeedCheckAngleExtremiteYarnPassGeo; }
    void SetNeedCheckAngleExtremiteYarnPassGeo(bool p_value) {
        f_NeedCheckAngleExtremiteYarnPassGeo = p_value;
    }

    // Double overlaps.
    bool GetdoubleRecou() const { return f_doubleRecou; }
    void SetdoubleRecou(bool p_value) { f_doubleRecou = p_value; }
    float GetdoubleRecouLongueur() const { return f_doubleRecouLongueur; }
    void SetdoubleRecouLongueur(float p_value) { f_doubleRecouLongueur = p_value; }
    int8_t GetdoubleRecouLongueurUnit() const { return f_doubleRecouLongueurUnit; }
    void SetdoubleRecouLongueurUnit(int8_t p_value) { f_doubleRecouLongueurUnit = p_value; }
    float GetdoubleRecouLargeur() const { return f_doubleRecouLargeur; }
    void SetdoubleRecouLargeur(float p_value) { f_doubleRecouLargeur = p_value; }
    int8_t GetdoubleRecouLargeurUnit() const { return f_doubleRecouLargeurUnit; }
    void SetdoubleRecouLargeurUnit(int8_t p_value) { f_doubleRecouLargeurUnit = p_value; }
    bool GetdoubleRecou2() const { return f_doubleRecou2; }
    void SetdoubleRecou2(bool p_value) { f_doubleRecou2 = p_value; }
    float GetdoubleRecou2Longueur() const { return f_doubleRecou2Longueur; }
    void SetdoubleRecou2Longueur(float p_value) { f_doubleRecou2Longueur = p_value; }
    int8_t GetdoubleRecou2LongueurUnit() const { return f_doubleRecou2LongueurUnit; }
    void SetdoubleRecou2LongueurUnit(int8_t p_value) { f_doubleRecou2LongueurUnit = p_value; }
    float GetdoubleRecou2Largeur() const { return f_doubleRecou2Largeur; }
    void SetdoubleRecou2Largeur(float p_value) { f_doubleRecou2Largeur = p_value; }
    int8_t GetdoubleRecou2LargeurUnit() const { return f_doubleRecou2LargeurUnit; }
    void SetdoubleRecou2LargeurUnit(int8_t p_value) { f_doubleRecou2LargeurUnit = p_value; }

    // Internal patches and deletion by variable.
    int16_t GetInternalPatchQuantity() const { return f_InternalPatchQuantity; }
    void SetInternalPatchQuantity(int16_t p_value) { f_InternalPatchQuantity = p_value; }
    const std::string& GetInternalPatchQuantityVariable() const { return f_InternalPatchQuantityVariable; }
    void SetInternalPatchQuantityVariable(const std::string& p_value) {
        f_InternalPatchQuantityVariable = p_value;
    }
    float GetDeleteIfVarNegative() const { return f_DeleteIfVarNegative; }
    void SetDeleteIfVarNegative(float p_value) { f_DeleteIfVarNegative = p_value; }
    const std::string& GetDeleteIfVarNegativeVariable() const { return f_DeleteIfVarNegativeVariable; }
    void SetDeleteIfVarNegativeVariable(const std::string& p_value) {
        f_DeleteIfVarNegativeVariable = p_value;
    }

    // Anchoring and projection. Allowing the extended contour also puts the seam in the
    // projection plane (and the reverse); a new projection mode invalidates the seam.
    bool GetAncragePossibleSurContourEtendu() const { return f_AncragePossibleSurContourEtendu; }
    void SetAncragePossibleSurContourEtendu(bool p_value) {
        f_AncragePossibleSurContourEtendu = p_value;
        f_CoutureDansPlanProjection = p_value;
    }
    bool GetPointDebAncreSurContourEtendu() const { return f_PointDebAncreSurContourEtendu; }
    bool GetPointFinAncreSurContourEtendu() const { return f_PointFinAncreSurContourEtendu; }
    bool GetmodeProjectionSurMaillagePanneau() const { return f_modeProjectionSurMaillagePanneau; }
    void SetmodeProjectionSurMaillagePanneau(bool p_value);
    bool GetUseGeodesikAsReference() const { return f_UseGeodesikAsReference; }
    void SetUseGeodesikAsReference(bool p_value) { f_UseGeodesikAsReference = p_value; }
    bool GetUseRefPlanOriginReplacementPointForSurfaceProjection() const {
        return f_UseRefPlanOriginReplacementPointForSurfaceProjection;
    }
    void SetUseRefPlanOriginReplacementPointForSurfaceProjection(bool p_value) {
        f_UseRefPlanOriginReplacementPointForSurfaceProjection = p_value;
    }
    bool GetUseMouldMarginForSurfaceProjection() const { return f_UseMouldMarginForSurfaceProjection; }
    void SetUseMouldMarginForSurfaceProjection(bool p_value) {
        f_UseMouldMarginForSurfaceProjection = p_value;
    }

protected:
    // The fields, in their declaration order. Subclasses and the stream reader fill them.
    bool f_CreeFromScript = false;
    void* f_ScriptSource = nullptr;
    bool f_valide = false;
    bool f_ContourNonFlatZone = false;
    ISeamZone* f_parent = nullptr;
    std::unique_ptr<t_courbe> f_courbe;
    std::unique_ptr<t_courbe> f_courbe_pince;
    int32_t f_signature_Pano = -1;
    int32_t f_ip1 = -1;
    int32_t f_ip2 = -1;
    int32_t f_indiceCoinAv1 = -1;
    int32_t f_indiceCoinAv2 = -1;
    float f_valeur_pince = 0.0f;
    float f_position_pince = 0.5f;
    float f_recouvrement = 0.0f;
    bool f_recouADroite = true;
    bool f_recou2Cotes = false;
    bool f_traceRecous = true;
    bool f_doubleRecou = false;
    float f_doubleRecouLongueur = 0.0f;
    int8_t f_doubleRecouLongueurUnit = 1;
    float f_doubleRecouLargeur = 0.0f;
    int8_t f_doubleRecouLargeurUnit = 0;
    bool f_doubleRecou2 = false;
    float f_doubleRecou2Longueur = 0.0f;
    int8_t f_doubleRecou2LongueurUnit = 1;
    float f_doubleRecou2Largeur = 0.0f;
    int8_t f_doubleRecou2LargeurUnit = 0;
    bool f_DroitFilAvant = true;
    bool f_DroitFilApres = true;
    t_dispoContraintes f_dispoContraintes;
    t_dispoContraintesTgteBezier f_dispoContraintesTgte1;
    t_dispoContraintesTgteBezier f_dispoContraintesTgte2;
    std::unique_ptr<t_WaveParams> f_WaveParams;
    std::unique_ptr<t_PanelTakeUpParams> f_PanelTakeUpParams;
    std::unique_ptr<t_ListeLienPointCourbeExterne> f_ListeLienPointCourbeExterne;
    std::unique_ptr<t_ListeVariablePointControle> f_ListeVariablePointControle;
    std::unique_ptr<t_listeBattenInternalPoint> f_ListeBattenInternalPoints;
    std::unique_ptr<t_polygone_3d> f_polygone3d;
    // Parallel to f_polygone3d; the triangles belong to the surface.
    std::vector<ptr_triangleSurface> f_refTrianglesSurface;
    bool f_polygone3d_Ok = false;
    std::unique_ptr<t_polygone_2d> f_polygone2d_projection;
    bool f_polygone2d_projection_ok = false;
    std::unique_ptr<t_element3D> f_maillage_3d;
    bool f_maillage_3d_ok = false;
    bool f_AllowFibreOutsideOutline = true;
    float f_LongueurLatte = -1.0f;
    float f_LongueurLatteOrElemMesuree = 0.0f;
    bool f_LongueurLatteOrElemMesuree_ok = false;
    float f_rayonLatte = 0.0125f;
    bool f_LatteSansModifContour = false;
    float f_ParamLongueurLatte = -1.0f;
    int8_t f_TypeParamLongueurLatte = 0;
    bool f_LatteCalibree = true;
    std::string f_LatteCalibreeFournisseur;
    int8_t f_coteTracageLatte = 0;
    std::unique_ptr<t_BattenMechProp> f_BattenMechProp;
    t_vect2 f_OffsetCoinModifContour{};
    std::unique_ptr<t_battenFSISettings> f_battenFSISettings;
    std::unique_ptr<t_additionalSeamFSISettings> f_additionalSeamFSISettings;
    t_TypeCouture f_TypeCouture = t_TypeCouture::H_Null;
    int8_t f_modeExportTraceDecoupeCouture = 0;
    int8_t f_destinationExportTraceDecoupeCouture = 0;
    std::unique_ptr<t_additionalMassSettings> f_additionalMassSettings;
    int16_t f_NbOeilletsRis = 0;
    float f_OffsetOeilletRisVert = 0.0f;
    float f_OffsetOeilletExtremitesRisLat = 0.001f;
    float f_OffsetOeilletExtremitesRisVert = 0.0f;
    float f_OffsetOeilletExtremitesRis2Lat = 0.001f;
    float f_OffsetOeilletExtremitesRis2Vert = 0.0f;
    std::unique_ptr<t_listeReefEyeletProp> f_listeReefEyeletProp;
    int16_t f_NbPenons = 0;
    float f_DistPremierPenon = 0.0f;
    float f_espacementPenons = 0.0f;
    bool f_DistPremierPenonIsRatio = false;
    bool f_espacementPenonsIsRatio = false;
    int8_t f_attachmentIdTypeElemRef = -1;
    int16_t f_attachmentIdElemRef = -1;
    float f_PositionFenetre = 0.0f;
    float f_AngleFenetre = 0.0f;
    float f_LargeurFenetre = 0.0f;
    float f_HauteurFenetre = 0.0f;
    std::unique_ptr<t_polygone_2d> f_polygoneFenetre;
    std::unique_ptr<t_liste_polygone_2d> f_listePolygoneFenetre;
    uint8_t f_projectionMethodDXFLogo = 0;
    int8_t f_PrintedTextContentType = 0;
    int8_t f_PrintedTextAlign = 0;
    float f_PrintedTextPosition = 0.0f;
    float f_PrintedTextAngle = 0.0f;
    float f_PrintedTextHeight = 0.01f;
    std::string f_PrintedTextCustom;
    bool f_refendu = false;
    int8_t f_type_couture_patch_interne = 0;
    t_vect3 f_pointDeb{};
    t_vect3 f_pointFin{};
    std::array<ExtremiteLue, 2> f_extremitesLues{};
    // Ends kept by reading whose measure is still to be taken.
    bool f_extremitesLuesAMesurer = false;
    // Set by reading, until the tree the seam was read into has settled and measured it again.
    bool f_extremitesLuesARemesurer = false;
    int32_t f_precision_polygone_specifique = 0;
    t_coulRGB f_couleurMaillage = kCouleurCoutureDefaut;
    std::string f_CurveID;
    std::string f_ref_fuseau_maillage;
    int8_t f_CutAwayModeTracage = 1;
    int8_t f_CutAwayModeDefinition = 0;
    float f_CutAwayAB = 0.0f;
    float f_CutAwayBC = 0.0f;
    float f_CutAwayAD = 0.0f;
    float f_CutAwayDC = 0.0f;
    int8_t f_CutAwayParamPositionnementPtIntermediaire = -1;
    int8_t f_AdaptToSailEdge = -1;
    int8_t f_UVOutlineCurveType = -1;
    bool f_NeedCheckAngleExtremiteYarnPassGeo = false;
    bool f_AncragePossibleSurContourEtendu = false;
    bool f_CoutureDansPlanProjection = false;
    bool f_PointDebAncreSurContourEtendu = false;
    bool f_PointFinAncreSurContourEtendu = false;
    int16_t f_InternalPatchQuantity = 1;
    float f_DeleteIfVarNegative = 1.0f;
    std::unique_ptr<t_polygone_2d> f_polyCoinsZonePrevPourReconstructionSelonContraintes;
    // Read on an outline of one point: the corners as read wait for an outline with sides, on
    // which the first rebuild from the dispositions brings one past its corner list back onto it,
    // as reading brings it.
    bool f_coinsLusSurUnPoint = false;
    bool f_modeProjectionSurMaillagePanneau = false;
    bool f_UseGeodesikAsReference = false;
    std::unique_ptr<t_couture> f_GeodesikReference;
    bool f_UseRefPlanOriginReplacementPointForSurfaceProjection = false;
    bool f_UseMouldMarginForSurfaceProjection = true;
    std::string f_VariableNbOeilletsRis;
    std::string f_PrintedTextCustomVariable;
    std::string f_LatteCalibreeFournisseurVariable;
    std::string f_CutAwayABVariable;
    std::string f_CutAwayBCVariable;
    std::string f_CutAwayADVariable;
    std::string f_CutAwayDCVariable;
    std::string f_VariableRecouvrement;
    std::string f_InternalPatchQuantityVariable;
    std::string f_DeleteIfVarNegativeVariable;
    std::string f_DiametreLatteVariable;
    std::string f_LongueurLatteVariable;
    std::string f_VariableOffsetOeilletRisVert;
    std::string f_VariableOffsetOeilletExtremitesRisLat;
    std::string f_VariableOffsetOeilletExtremitesRisVert;
    std::string f_VariableOffsetOeilletExtremitesRis2Lat;
    std::string f_VariableOffsetOeilletExtremitesRis2Vert;
    std::string f_VariablePosElem;
    std::string f_VariableWidthElem;
    std::string f_VariableHeightElem;
    std::string f_VariableNbPenons;
    std::string f_VariableDistPremierPenon;
    std::string f_VariableEspacementPenons;

    // The sail surface of the zone's reference kind; nil without zone, sail or surface.
    t_surface_tarv* GetSurfaceReference() const;
    // Keeps the surface and the mesh generation the 3D polyline's triangles come from.
    void MemoriserGenerationTriangles();
    // Invalidates the seam when the 3D polyline's triangles come from a mesh that has changed.
    void InvaliderSiTrianglesPerimes();

    // The surface and mesh generation of the 3D polyline's triangles.
    const t_surface_tarv* f_surfaceTriangles = nullptr;
    uint64_t f_generationTriangles = 0;

private:
    // The state carried from one sample's placement to the next: the triangle hint, and the
    // origin that replaces the reference plane's once a sample has landed, when the seam asks.
    struct PlacementEchantillons {
        ptr_triangleSurface triangle = nullptr;
        t_vect3 origineRemplacement{};
        bool remplacement = false;
    };
    using Placeur = std::function<bool(t_vect3, PlacementEchantillons&, t_vect3&)>;
    // Told each placement: the sample's index, whether it landed, the point and its triangle;
    // false stops the walk.
    using Visiteur = std::function<bool(int32_t, bool, t_vect3, ptr_triangleSurface)>;
    // The polyline's intervals and its samples along the curve.
    int32_t NbIntervallesPolygone3d() const;
    t_polygone_3d EchantillonsPolygone3d(int32_t p_n) const;
    // A sample carried to the surface (or to the reference plane's 3D image when the seam lies
    // in it); false when it misses.
    bool PlacerEchantillon(t_vect3 p_echantillon, PlacementEchantillons& pv_placement, t_vect3& pv_point);
    // The samples placed in the polyline's order: from the middle to the end, then from before
    // the middle back to the start, that run from the middle's triangle and without the
    // replacement origin.
    static void ParcourirPlacements(const t_polygone_3d& p_echantillons, const Placeur& p_placer,
                                    const Visiteur& p_visiter);

    // A place along the 3D polyline with its frames: the 3D point, direction, normal and
    // perpendicular, the same in the reference plane, and the projection method that holds.
    struct RepereLocal {
        t_vect3 pos3d{};
        t_vect3 dir3d{};
        t_vect3 norm3d{};
        t_vect3 dirPerp3d{};
        t_vect2 pos2d{};
        t_vect2 dir2d{};
        t_vect2 dirPerp2d{};
        uint8_t methode = 0;
    };
    // The place at developed distance p_distance from the start, its direction turned by p_angle
    // in the plane and on the surface, the method p_methode, or 0 when the frame on the surface
    // cannot be made. False, pv_repere untouched, when the distance lies beyond the end.
    bool RepereLocalADistance(float p_distance, float p_angle, uint8_t p_methode, RepereLocal& pv_repere);

    // The display element for a plan of kind p_type, and its parts (couture_maillage.cpp).
    std::unique_ptr<t_elt3d_complexe> ConstruireMaillage3d(int32_t p_type);
    void AjouterMaillageLatte(t_elt3d_complexe& pv_E);
    void AjouterMaillageSlide(t_elt3d_complexe& pv_E);
    void AjouterMaillageOeillets(t_elt3d_complexe& pv_E);
    void AjouterMaillageBande(t_elt3d_complexe& pv_E, const std::string& p_identificateur);
    void AjouterMaillageFenetre(t_elt3d_complexe& pv_E);
    void AjouterMaillageTexte(t_elt3d_complexe& pv_E);
    void AjouterMaillagePenons(t_elt3d_complexe& pv_E);
    void AjouterMaillageRecoveryPatch(t_elt3d_complexe& pv_E);
    void AjouterMaillageSangle(t_elt3d_complexe& pv_E);
    void AjouterMaillageFibres(t_elt3d_complexe& pv_E);
    void AjouterMaillageDoubleRecou(t_elt3d_complexe& pv_E, bool p_second);
    void AppliquerCouleursMaillage(t_elt3d_complexe& pv_E, int32_t p_type);
    // The edge of the eyelet and slide cubes: a 400th of the larger side of the frame of the plan's
    // root zone outline; false without plan or outline.
    bool TailleMarqueurs(float& pv_taille) const;
    // The text a printed text shows: its own, the sail's file name, or today's date.
    std::string TexteImprime() const;
    // The printed text's place on the seam and its strokes there, mirrored left to right with
    // p_miroir; false when the place lies beyond the seam's end.
    bool PlacerTexteImprime(bool p_miroir, RepereLocal& pv_repere, t_liste_polygone_2d& pv_traits);

    // The marks on the meshes to develop and their parts (couture_marquage.cpp): one marking
    // line of internal nodes and one internal row in p_layer, walked from either end and cut at
    // a developed length; a patch seam's line on patch panels; a slide's cross.
    struct LigneMarquage;
    void AjouterLigneMarquage(t_liste_3dAdevelopper& p_liste, const t_polygone_3d& p_P,
                              const LigneMarquage& p_ligne, const std::string& p_layer);
    void MarquerCouturePatch(t_liste_3dAdevelopper& p_liste, int32_t p_idCoutureDansZone,
                             const SeamMarkingOptions& p_options);
    void MarquerSlide(t_liste_3dAdevelopper& p_liste, const std::string& p_layer);
    // The batten stripe: the batten at its real length moved sideways by p_decalage, cut back to
    // the sail's outline where it runs over it, its line, pocket marks of mode p_mode (none when
    // negative) p_largeurCroix long at both ends, and its end marks.
    void MarquerLatte(t_liste_3dAdevelopper& p_liste, const SeamMarkingOptions& p_options,
                      const std::string& p_layer, int32_t p_mode, float p_largeurCroix, float p_decalage);
    // The ends of the batten p_P (normals p_N) that run over the panels plan's outline brought
    // back onto it; an end that stops short keeps its place.
    void CouperLatteAuContour(t_polygone_3d& pv_P, t_polygone_3d& pv_N);
    // The segment across p_P near its start (p_debut) or its end, of length p_longueur centred
    // (mode 0), to the right (1) or to the left (2), first one whose ends lie inside the plan's
    // root outline, stepping inwards by hundredths; the last one tried when none does.
    bool SegmentTraversExtremite(const t_polygone_3d& p_P, const t_polygone_3d& p_N, bool p_debut,
                                 int32_t p_mode, float p_longueur, t_polygone_3d& pv_segment,
                                 t_polygone_3d& pv_normales);
    // A window's shapes, as rows of layer "Window"; type 8 points with p_type8.
    void MarquerFenetre(t_liste_3dAdevelopper& p_liste, const SeamMarkingOptions& p_options, bool p_type8,
                        const std::string& p_filtre);
    // The local shape p_forme laid on the surface at the frame p_repere, every point with its
    // normal, as one marking row.
    void MarquerFormeLocale(t_liste_3dAdevelopper& p_liste, const RepereLocal& p_repere,
                            const t_liste_vect2& p_forme, const LigneMarquage& p_ligne,
                            const std::string& p_layer);
    // The printed text's strokes as rows of layer "Window", mirrored when the panels are.
    void MarquerTexteImprime(t_liste_3dAdevelopper& p_liste, const SeamMarkingOptions& p_options);
    // The dressing plan's seams by kind; the reef's row and eyelets; the cut-away's row.
    void MarquerHabillage(t_liste_3dAdevelopper& p_liste, const SeamMarkingOptions& p_options,
                          const std::string& p_layerIdent);
    void MarquerRis(t_liste_3dAdevelopper& p_liste, const SeamMarkingOptions& p_options,
                    const std::string& p_layer);
    void MarquerCutAway(t_liste_3dAdevelopper& p_liste, const std::string& p_layer);
    // p_X moved by p_d across the segment from p_A to p_B (to its left) in the reference plane,
    // back on the surface with the normal there; false when it misses.
    bool DecalerSurPlanRef(t_vect3 p_X, t_vect3 p_A, t_vect3 p_B, float p_d, t_vect3& pv_point,
                           t_vect3* pv_normale);
    // The surface's approximate normal near the point; the reference plane's without surface.
    t_vect3 NormaleApprox(t_vect3 p_point) const;
    // The window ellipse of half-axes p_a and p_b (a null one takes the other); false when both
    // are null.
    static bool EllipseFenetre(float p_a, float p_b, t_liste_vect2& pv_ellipse);

    // Frees the cached polylines and the triangle list.
    void LibererPolylignes();
    // The tables of the block's rows that hold plain values, each row with its gate: LireBloc and
    // ecrire_sur_stream go through the same tables (couture_stream.cpp).
    struct BlocRows;
    // The working state of LireBloc and its steps, in the order the block's rows come
    // (couture_stream.cpp).
    struct LectureBloc;
    // The block's fields, read into a seam that holds its construction defaults.
    void LireBloc(TStream& p_stream, const t_chaine8& p_version, bool p_useCornerIdsFromFile,
                  const std::string& p_descriptionCouturePourMsgErreur, int32_t& p_ErrorCode);
    // The sail of the seam's zone; nil without.
    ISailContext* GetVoileZone() const;
    // The tangent disposition of a Bezier end p_extremite whose handle is p_poignee.
    t_dispoContraintesTgteBezier
    DispoTangenteDepuisPoignee(t_vect2 p_extremite, t_vect2 p_poignee,
                               const t_dispoContraintesTgteBezier& p_avant) const;
    // The curve end p_point carried to the surface, or p_stocke when farther than 0.002 from it.
    t_vect3 ExtremiteSurSurface(t_vect3 p_point, t_vect3 p_stocke);
    // What both furling-strip placements start from: the settings, the sail's edges and
    // corners, the geodesic across the sail and the strip's quantities with the margin of the
    // foot strip (p_pied) or of the leech strip. False when any of them is missing.
    struct ContexteUV;
    // The values a cut-away is placed by and the rebuild measures.
    struct ValeursCutAway {
        float AD = 0.0f;
        float AB = 0.0f;
        float BC = 0.0f;
        float DC = 0.0f;
        int8_t cote = -1;
    };
    ValeursCutAway GetValeursCutAway() const;
    void SetValeursCutAway(const ValeursCutAway& p_valeurs);
    bool PreparerUV(bool p_pied, ContexteUV& pv_ctx);
    // Control point p_id moved to p_point; the seam is invalidated.
    void PlacerPointControleUV(int32_t p_id, t_vect2 p_point);
    // The seam rebuilt on its outline from the ends a placement has just set; pv_courbeDuBord set
    // when the edge fit shaped the curve.
    void ReconstruireApresPlacementUV(bool* pv_courbeDuBord);
    // Fitted to its sail edge, a furling strip placed, and the wave laid on what an edge shaped:
    // the steps of a reading and of a rebuild by the constraints. p_cutAwayPlace: the seam was
    // just placed as a cut-away by its values, which it keeps (see the definition).
    void AdapterAuBordPlacerUVEtOnduler(bool p_cutAwayPlace);
    // The edge fit between the ends p_extremites in the plane, or between the ends carried to the
    // surface (GetPDebut, GetPFin) when nil.
    bool AdapterAuBordVoile(const std::array<t_vect2, 2>* p_extremites);
    // The curve's own identifier of the inner control point p_idGlobal; false for the end points
    // and identifiers off the curve.
    bool PointControleVariable(int32_t p_idGlobal, int32_t& pv_idCourbe) const;
};

// The 3D position of a batten's internal point: at its distance from the start (from the finish
// for a position reference of 1) along the batten p_latte, moved by its offset across the batten
// and along the surface normal (p_normales, one per point) made square to it. pv_surLatte is set,
// and no offset applied, for a negative position reference.
void BattenInternalPointPosition(const t_polygone_3d& p_latte, const t_polygone_3d& p_normales,
                                 const t_BattenInternalPoint& p_point, t_vect3& pv_position,
                                 bool& pv_surLatte);

// The foot of p_point on the nearest segment of p_poly (two points or more), the start of that
// segment and the developed distance of the foot from p_poly's start.
struct t_PiedSurPolyligne {
    t_vect3 point{};
    int32_t segment = 0;
    float distance = 0.0f;
};
t_PiedSurPolyligne PiedSurPolyligne(const t_polygone_3d& p_poly, t_vect3 p_point);

// The point at developed distance p_distance along p_poly, on the first segment whose end lies at
// or beyond it (a negative distance falls before the first point, on the first segment's
// extension); false when the polyline ends first. pv_indice is the segment's start.
bool PointADistance(const t_polygone_3d& p_poly, float p_distance, t_vect3& pv_point, int32_t& pv_indice);

// Appends the surface points of the local shape p_shape (x along the direction, y along the
// perpendicular), only its first p_maxCount points when that is positive and not above its
// count, and one normal per point when p_normals is given. Method 0 goes through the zone's
// reference plane, 1 through the 3D frame along p_norm3d, 2 by geodesics shot on the surface
// from p_pos3d at each point's angle for its distance; any other method adds nothing.
void ProjectLocalPolygonOnSurface(ISeamZone* p_zone, bool p_forceCalculNonFlatZone,
                                  const t_liste_vect2& p_shape, t_vect2 p_dirPerp2d, t_vect2 p_dir2d,
                                  t_vect2 p_pos2d, t_vect3 p_dirPerp3d, t_vect3 p_norm3d, t_vect3 p_dir3d,
                                  t_vect3 p_pos3d, int32_t p_maxCount, uint8_t p_projectionMethod,
                                  t_liste_vect3* p_normals, t_liste_vect3& p_points);

// The outline point that faces the middle of the seam on the side of the outline point p_indice
// (of the plane's origin when p_indice names none): where the line through the seam's middle,
// across it, leaves the outline on that side. p_indice when that line
// does not cross the outline exactly twice.
int32_t FindContourIndexFacingSeamMiddle(const t_polygone_2d& p_outline, t_couture& p_couture,
                                         int32_t p_indice);

} // namespace tv
