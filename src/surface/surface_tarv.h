// The sail surface: a grid of patches with a linked triangle mesh, through which the rest of the
// sail design asks where lines and points meet the sail. Implementations fill the patch grid.
#pragma once

#include "curves/listes_polygones.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "surface/patch.h"
#include "surface/surface_records.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class ISailContext;
class ISurfaceZone;
class t_definition_surface;
class t_elt3d_complexe;
class t_skeleton;
struct GeodesicEnds;

// The local frames along an edge polyline lying on the surface: per point the surface normal
// near it, the tangent (point minus previous point; second minus first at the start) and the
// second tangent normal x tangent, which points off the sail across the edge.
struct EdgeFrames {
    t_liste_vect3 normals;
    t_liste_vect3 tangents;
    t_liste_vect3 crossTangents;
};

class t_surface_tarv {
public:
    t_surface_tarv();
    t_surface_tarv(const t_surface_tarv&) = delete;
    t_surface_tarv& operator=(const t_surface_tarv&) = delete;
    virtual ~t_surface_tarv();

    virtual std::string_view GetClassName() const { return "t_surface_tarv"; }

    // Operations an implementation provides; the base reports a programming error.
    virtual void copie(const t_surface_tarv& p_source);
    virtual t_polygone_3d* GetContour3D();
    virtual t_liste_indice* Getindices_coins();
    virtual t_elt3d_complexe* GetMaillage_skelette();
    virtual t_elt3d_complexe* GetMaillage3D();
    // The base only sets the squared distance threshold; implementations call it, then build.
    virtual void BuildSurface();
    virtual t_elt3d_complexe* get_maillageVerticales();
    virtual t_vect3 Coord3D(int32_t p_idPatch, float p_s, float p_t);
    virtual bool intersectionDroite(t_vect3 p_point, t_vect3 p_vecteurNorme, t_bicubicSurfPoint& p_pointSurf);
    virtual std::unique_ptr<t_polygone_3d_bicubic_surf> intersectionContourPlan(t_vect3 p_u, t_vect3 p_v,
                                                                                t_vect3 p_A);
    virtual t_bicubicSurfPoint point_aCondition_perpGu(const t_bicubicSurfPoint& p_ptDepart, float p_long);
    virtual t_vect3 Surf_Pt_Guindant_a(float p_t, float& s_found, int32_t& idPatchFound);
    virtual t_bicubicSurfPoint Surf_Pt_Guindant_a(float p_t);
    virtual t_vect3 calculNormale(int32_t p_idPatch, float p_s, float p_t);
    virtual bool cote_z(float p_x, float p_y, float& pv_out);
    // Mesh exports; only the Coons surface writes them.
    virtual void ExportSurfaceTriangle(const std::string& p_filename);
    virtual void ExportSurfaceTriangle2(const std::string& p_filename);
    virtual void remplir_Poly3D_avec_contour_sans_guindant(t_polygone_3d& p_poly3d);
    virtual void FillListPointSurfaceUsingVerticals(int32_t& pv_nbCol, int32_t& pv_nbRow,
                                                    t_liste_vect3* p_destListePoints,
                                                    t_liste_polygone_3d* p_destListeListePoints,
                                                    bool p_progressif);
    virtual void FillListPointSurfaceUsingHorizontals(int32_t& pv_nbCol, int32_t& pv_nbRow,
                                                      t_liste_vect3* p_destListePoints,
                                                      t_liste_polygone_3d* p_destListeListePoints,
                                                      bool p_progressif);
    // Takes over the settings and the definition of another surface.
    virtual void transfererFrom(const t_surface_tarv& p_source);
    // Builds the surface when needed and marks it projected.
    virtual void projeterMesh(t_elt3d_complexe* p_maillagePourProjection);

    t_patch* GetPatch(int32_t i) const;
    int32_t GetNbPatchs() const { return f_patch_liste ? f_patch_liste->GetCount() : 0; }
    // Links the triangles across patch borders. A surface without patches, or with fewer than one
    // patch per row, links nothing; neighbours that differ in grid count along their shared side,
    // or a patch grid below 2 points, are a programming error (nothing is linked then).
    void lierTrianglesEntrePatchs();
    void toutInvalider();
    // Forgets the triangle where the last query hit. Queries walk from that triangle, so a line
    // that crosses the surface twice gives the crossing reached from the previous hit; after a
    // reset the walk starts from the patch nearest the line again.
    void resetCurrentTriangle() { f_currentTriangle = nullptr; }

    // Line queries. The line is p_point + t p_vectNorme (unit direction, unbounded both ways). They
    // build the surface first when it is not built, never throw, and on failure give
    // (-1, -1, -1), a nil triangle and false. A triangle returned stays valid until the patches
    // are rebuilt (GetMeshGeneration). A surface without patches answers every query with failure.
    //
    // The crossing of the line with the mesh nearest to where the last query hit: a walk from the
    // cached triangle (else from the patch whose middle vertex is nearest the line, preferring
    // those within p_seuilDistanceCarre (squared) of p_point), then every triangle of the patches
    // taken by distance from p_point, then, with p_UseNearestTriangleIfNoInterFound, the line's
    // crossing with the plane of the triangle nearest the line. pv_InterOnMould is true only when
    // the line really crosses the mesh. Margin triangles are skipped by the walk and the search
    // when p_ExcludeSurfaceMargin is set (the nearest triangle may still be one).
    bool GetIntersectionLaPlusProche(t_vect3 p_point, t_vect3 p_vectNorme, t_vect3& pv_point_res,
                                     ptr_triangleSurface& pv_ptr_triangleSurface, bool& pv_InterOnMould,
                                     float p_seuilDistanceCarre, bool p_UseNearestTriangleIfNoInterFound,
                                     bool p_ExcludeSurfaceMargin);
    // GetIntersectionLaPlusProche returning the point; pv_out is true when it failed.
    t_vect3 Point_SurfaceLePlusProche(t_vect3 p_point3D, t_vect3 p_vecteurNorme, bool& pv_out,
                                      ptr_triangleSurface& p_ptr_triangleSurface, bool& p_interOnMould,
                                      float p_seuilDistanceCarre, bool p_UseNearestTriangleIfNoInterFound,
                                      bool p_ExcludeSurfaceMargin);
    // The same without the triangle, margins included.
    t_vect3 Point_SurfaceLePlusProche(t_vect3 p_point3D, t_vect3 p_vecteurNorme, bool& pv_out,
                                      bool& p_interOnMould, float p_seuilDistanceCarre,
                                      bool p_UseNearestTriangleIfNoInterFound);
    // The crossing of the line with the mesh, margins included: walk from the cached triangle (else
    // from the patch whose middle vertex is nearest the line), then every triangle of every patch
    // in list order, then the crossing with the plane of the triangle nearest the line.
    // p_debug has no effect.
    bool intersectionDroite(t_vect3 p_point, t_vect3 p_vecteurNorme, t_vect3& p_point_res,
                            ptr_triangleSurface& p_ptr_triangleSurface, bool p_debug);
    // The unit normal of the triangle met by the vertical line through the point; (0, 0, 1) when
    // none is met.
    t_vect3 CalculNormaleLocaleApprox(t_vect3 p_pointProcheSurface);
    // Moves every point of the polyline vertically onto the surface. p_refTriangles receives, per
    // point, the triangle it landed on, or nil for a point that stayed where it was; true when
    // every point was moved.
    bool ProjeterPoly3DSurSurface(t_polygone_3d& p_poly3D, std::vector<ptr_triangleSurface>& p_refTriangles);

    // Plane slices. The slice from p_pointDeb in p_ptr_triangleDeb to p_pointFin in
    // p_ptr_triangleFin, in the plane through p_pointDeb that holds the chord and p_v: the crossings
    // of the plane with the mesh between them, walked from triangle to triangle (at most 2000), then
    // p_pointFin; points where the slice turns back next to an end within p_seuilAngleNettoyageRd
    // (radians) of a half turn are cleaned away. p_trianglesList is cleared and receives the
    // triangle of each point: p_pointFin's is the triangle where the walk stopped, which is
    // p_ptr_triangleFin when it got there, nil when it ran off the mesh (or, with
    // p_AllowSliceLimitsOutOfMould, the triangle before it). A walk that cannot go on joins
    // p_pointFin directly; a start triangle that is nil or not held by the surface walks nothing
    // and gives nil entries. Start and end in one triangle give the two points.
    std::unique_ptr<t_polygone_3d> getSlice(t_vect3 p_pointDeb, t_vect3 p_pointFin, t_vect3 p_v,
                                            ptr_triangleSurface p_ptr_triangleDeb,
                                            ptr_triangleSurface p_ptr_triangleFin,
                                            std::vector<ptr_triangleSurface>& p_trianglesList,
                                            bool p_AllowSliceLimitsOutOfMould, float p_seuilAngleNettoyageRd);
    // The same without the triangles and without slice limits out of the mould.
    std::unique_ptr<t_polygone_3d> getSlice(t_vect3 p_pointDeb, t_vect3 p_pointFin, t_vect3 p_v,
                                            ptr_triangleSurface p_ptr_triangleDeb,
                                            ptr_triangleSurface p_ptr_triangleFin,
                                            float p_seuilAngleNettoyageRd);
    // Sections of the sail by p_nbTranches parallel planes of normal p_normalPlan, spread evenly
    // from p_pointMinPlan to p_pointMaxPlan (p_pointMinPlan alone for fewer than two): each runs
    // between the plane's two crossings with the outline, in the direction of the foot, and is
    // resampled along its chord by the distribution p_fonctionRepartion. One entry per plane, in
    // order: empty where the plane misses the sail or the sail has no tack and clew, a single
    // point where it touches the outline once.
    std::unique_ptr<t_liste_polygone_3d> getSlices(t_vect3 p_pointMinPlan, t_vect3 p_pointMaxPlan,
                                                   t_vect3 p_normalPlan,
                                                   const t_liste_reels& p_fonctionRepartion,
                                                   int32_t p_nbTranches);
    // Walks p_longueur across the mesh from p_point in p_triangle, straight ahead along
    // p_direction in the plane that also holds p_normal (both unit vectors), and gives the point
    // reached with its triangle. A walk that reaches the border ends there, with true. False, with
    // (-1, -1, -1) and nil, when the start triangle is nil or not held by the surface, when the
    // plane misses the mesh (a direction along the normal), or when the walk takes too many steps
    // (3 per shortest edge of the start triangle along the length, 30 to 1000).
    bool marcherSurSurface(ptr_triangleSurface p_triangle, t_vect3 p_point, t_vect3 p_direction,
                           t_vect3 p_normal, float p_longueur, t_vect3& pv_pointFin,
                           ptr_triangleSurface& pv_triangleFin);
    // The edge of the overlap beside a line laid on the surface: each point, in its triangle,
    // walked half of p_recouvrement across the line (along tangent x normal, the other way when
    // p_sensNormal is false), in the line's order or reversed when p_sensNormalParcourCoutour is
    // false. Repeated points go first; a point whose triangle is missing, nil or not held by the
    // surface, or whose walk fails, is left out; fewer than two points give an empty line. A
    // seam's overlap edge is PoserRecouvrementCouture (seams/surface_on_seams.h).
    std::unique_ptr<t_polygone_3d> OverlapEdge(const t_polygone_3d& p_ligne,
                                               const std::vector<ptr_triangleSurface>& p_triangles,
                                               float p_recouvrement, bool p_sensNormal,
                                               bool p_sensNormalParcourCoutour);

    // Geodesics. A shot: the straightest walk across the mesh from p_dep in p_triangleStart
    // along p_u, each step in the plane of the walking direction and p_normalContourZone. With
    // p_longueur >= 0 it stops at that developed length, otherwise once it passes to the negative
    // side of the plane a x + b y + c z + d = 0 (and ends on it). It ends early at the border, on
    // a step back, or after 2000 steps. p_refTriangle is cleared and receives the triangle of each
    // point. A start triangle nil or not held, or a direction that is not finite, gives the start
    // alone.
    std::unique_ptr<t_polygone_3d>
    TirGeodesic(t_vect3 p_dep, t_vect3 p_u, ptr_triangleSurface p_triangleStart, float p_aPlanRef,
                float p_bPlanRef, float p_cPlanRef, float p_dPlanRef, t_vect3 p_normalContourZone,
                std::vector<ptr_triangleSurface>& p_refTriangle, float p_longueur);
    // The geodesic between two points of a zone, their plane coordinates being their projections
    // on the zone's reference plane: by shots adjusted to reach the target within p_precision,
    // else by the shortest plane slice. p_refTriangle is cleared and receives the triangle of
    // each point. p_methodUsed tells the method (surface_geodesic.h), p_DebugInfoCalc receives
    // its markers. Null, with an empty list, when the ends coincide or one misses the surface.
    // p_debugParam has no effect. A seam's geodesic is geodesic_M2 (seams/surface_on_seams.h).
    std::unique_ptr<t_polygone_3d>
    geodesic_M1(t_vect3 p_pointDep, t_vect3 p_pointArr, ISurfaceZone* p_arbreZone,
                std::vector<ptr_triangleSurface>& p_refTriangle, float p_precision, int32_t p_nbIterationMax,
                int32_t& p_methodUsed, std::string& p_DebugInfoCalc, bool p_useLocalNormalVect,
                int32_t p_debugParam, bool p_AllowSliceLimitsOutOfMould,
                bool p_ForceHautePrecisionAuxExtremites, bool p_ForceMoyenne);
    // The shooting solver from p_ends.dep to p_ends.arr: the shot with the smallest miss (2D
    // distance from its end to the target), reported in pv_miss. Null when the ends coincide or
    // one misses the surface.
    std::unique_ptr<t_polygone_3d> geodesiqueParTirs(const GeodesicEnds& p_ends, ISurfaceZone& p_zone,
                                                     std::vector<ptr_triangleSurface>& p_refTriangle,
                                                     float p_precision, int32_t p_nbIterationMax,
                                                     bool p_useLocalNormalVect, int32_t& p_methodUsed,
                                                     float& pv_miss);
    // Shots from either end, their blend, and the slice method when they miss.
    std::unique_ptr<t_polygone_3d>
    resoudreGeodesique(const GeodesicEnds& p_ends, ISurfaceZone& p_zone,
                       std::vector<ptr_triangleSurface>& p_refTriangle, float p_precision,
                       int32_t p_nbIterationMax, int32_t& p_methodUsed, std::string& p_DebugInfoCalc,
                       bool p_useLocalNormalVect, bool p_AllowSliceLimitsOutOfMould,
                       bool p_ForceHautePrecisionAuxExtremites, bool p_ForceMoyenne);
    // The shortest plane slice between the ends that reaches the end's triangle, the plane turned
    // about the chord from the zone's reference normal; the slice in the plane of that normal on
    // the axis of a symmetric sail. Null when no slice reaches the end.
    std::unique_ptr<t_polygone_3d> geodesiqueParCoupes(const GeodesicEnds& p_ends, ISurfaceZone& p_zone,
                                                       std::vector<ptr_triangleSurface>& p_refTriangle,
                                                       bool p_useLocalNormalVect,
                                                       bool p_AllowSliceLimitsOutOfMould,
                                                       int32_t& p_methodUsed);

    // True when the triangle lies in the current triangle array of one of the patches (told by its
    // address alone; the triangle is not read).
    bool HoldsTriangle(const t_triangleSurface* p_triangle) const;
    // Changes whenever the patches are rebuilt, relinked or freed: a triangle taken before then
    // must not be used any more.
    uint64_t GetMeshGeneration() const { return f_meshGeneration; }
    // Frees the patches and every triangle pointer kept to them.
    void FreePatches();

    // Appends the frames of the edge polyline to pv_reperes.
    void ComputeEdgeFrames(const t_polygone_3d& p_poly, EdgeFrames& pv_reperes);

    // The area of the patches' triangles. When the skeleton has a section below the foot or above
    // the head, only the triangles above its foot and below its head count, margins left out.
    float superficie(bool p_avecRecouvrement);
    // The sail that owns the surface, else the definition's sail; nil when there is neither.
    ISailContext* GetSail() const;
    // The skeleton of that sail; nil without a sail or a skeleton.
    t_skeleton* GetSkeleton() const;

    // Curvature displays (surface_curvature.cpp), built when out of date and owned by the
    // surface. The Gaussian display colours every triangle corner by the Gaussian curvature
    // there; the principal display shows, at points spread over the sail, an outline whose
    // radius in each direction is how strongly the sail bends that way.
    t_elt3d_complexe* GetmaillageCourburesGauss();
    t_elt3d_complexe* GetmaillageCourburesPrincipales();
    // The outlines in model units with their inverse marks (the sail bends towards its normal in
    // some direction); progress goes to the notifier.
    void calculerCourburesPrincipales();
    // The outlines scaled about their centres by the display amplitude.
    void calculerCourburesPrincipalesAffichees();

    float Get_ScaleAffichageCourburesGauss() const { return f_ScaleAffichageCourburesGauss; }
    float Get_OffsetAffichageCourburesGauss() const { return f_OffsetAffichageCourburesGauss; }
    float Get_MinAffichageCourburesGauss() const { return f_minAffichageCourburesGauss; }
    float Get_MaxAffichageCourburesGauss() const { return f_maxAffichageCourburesGauss; }
    bool Get_AffichageCourburesGaussSmoothed() const { return f_AffichageCourburesGaussSmoothed; }
    int32_t Get_ModeCouleurAffichageCourburesGauss() const { return f_modeCouleurAffichageCourburesGauss; }
    void Set_ScaleAffichageCourburesGauss(float p_value);
    void Set_OffsetAffichageCourburesGauss(float p_value);
    void Set_MinAffichageCourburesGauss(float p_value);
    void Set_MaxAffichageCourburesGauss(float p_value);
    void Set_AffichageCourburesGaussSmoothed(bool p_value);
    void Set_ModeCouleurAffichageCourburesGauss(int32_t p_value);
    float GetamplituteAffichageCourburesPrincipales() const {
        return f_amplituteAffichageCourburesPrincipales;
    }
    void Set_AmplituteAffichageCourburesPrincipales(float p_value);
    // The distribution is borrowed, not copied.
    void SetProprietesVerticales(t_liste_reels* p_repartition, float p_factAmpl, bool p_volume);
    void GetProprietesVerticales(t_liste_reels*& p_repartition, float& p_factAmpl, bool& p_volume) const;
    void SetdistanceMaxPourDiffPanelMoule(float p_value) { f_distanceMaxPourDiffPanelMoule = p_value; }
    float GetHeadPennantLength() const { return f_headPennantLength; }
    void SetHeadPennantLength(float p_value) { f_headPennantLength = p_value; }

    ISailContext* Getparent() const { return f_parent; }
    void Setparent(ISailContext* p_value) { f_parent = p_value; }
    t_definition_surface* GetDefinition_surface() const { return f_definition_surface; }
    void SetDefinition_surface(t_definition_surface* p_value) { f_definition_surface = p_value; }
    int32_t GetSurfaceMode() const { return f_SurfaceMode; }
    void SetSurfaceMode(int32_t p_value) { f_SurfaceMode = p_value; }
    int32_t GetModePonderation() const { return f_modePonderation; }
    void SetModePonderation(int32_t p_value) { f_modePonderation = p_value; }
    float GetRecouvrementMaillageBordure() const { return f_recouvrementMaillageBordure; }
    void SetRecouvrementMaillageBordure(float p_value) { f_recouvrementMaillageBordure = p_value; }
    float GetRecouvrementMaillageTetiere() const { return f_recouvrementMaillageTetiere; }
    void SetRecouvrementMaillageTetiere(float p_value) { f_recouvrementMaillageTetiere = p_value; }
    float GetRecouvrementMaillageGuindant() const { return f_recouvrementMaillageGuindant; }
    void SetRecouvrementMaillageGuindant(float p_value) { f_recouvrementMaillageGuindant = p_value; }
    float GetseuilDistanceCarre() const { return f_seuilDistanceCarre; }

    // The fields are open to the sail-design code, whose operations on the surface read them.
    ISailContext* f_parent = nullptr;
    std::unique_ptr<t_elt3d_complexe> f_maillage3D;
    bool f_maillage3D_is_Ok = false;
    bool f_isSurfaceProjetee = false;
    std::unique_ptr<t_elt3d_complexe> f_maillage_courbures_principales;
    bool f_maillage_courbures_principales_is_Ok = false;
    std::unique_ptr<t_liste_polygone_3d> f_courburePrincipales;
    bool f_courbures_principales_is_Ok = false;
    std::unique_ptr<t_liste_Boolean> f_courburePrincipalesInverses;
    std::unique_ptr<t_liste_polygone_3d> f_courburePrincipalesAffichees;
    bool f_courbures_principales_affichees_is_Ok = false;
    t_type_visu_courbures f_type_visu_courbures = t_type_visu_courbures::ELIPSE;
    float f_amplituteAffichageCourburesPrincipales = 1.0f;
    float f_ScaleAffichageCourburesGauss = 1.0f;
    float f_OffsetAffichageCourburesGauss = 0.0f;
    float f_minAffichageCourburesGauss = 0.0f;
    float f_maxAffichageCourburesGauss = 0.005f;
    bool f_AffichageCourburesGaussSmoothed = true;
    int32_t f_modeCouleurAffichageCourburesGauss = 4;
    float f_distanceMaxPourDiffPanelMoule = -1.0f;
    std::unique_ptr<t_elt3d_complexe> f_maillage_courbures_gauss;
    bool f_maillage_courbures_gauss_is_Ok = false;
    t_definition_surface* f_definition_surface = nullptr;
    int32_t f_nbPatchHorizontaux = -1;
    int32_t f_nbPatchVerticaux = -1;
    std::unique_ptr<TOwnedList<t_patch>> f_patch_liste;
    int32_t f_currentIdPatch = 0;
    bool f_surface_is_OK = false;
    bool f_surface_basic_for_display_is_OK = false;
    std::unique_ptr<t_liste_indice> f_indices_coins;
    ptr_triangleSurface f_currentTriangle = nullptr;
    t_liste_reels* f_ptr_repartition = nullptr;
    float f_factAmpl = 0.0f;
    bool f_WithVolume = false;
    std::unique_ptr<t_elt3d_complexe> f_maillageVerticales;
    bool f_maillageVerticales_is_Ok = false;
    t_vect3 f_AmMoule{};
    t_vect3 f_EcMoule{};
    t_vect3 f_DrMoule{};
    t_vect3 f_CoMoule{};
    int32_t f_SurfaceMode = 0;
    float f_seuilDistanceCarre = 1.0f;
    int32_t f_modePonderation = 1;
    float f_headPennantLength = 0.0f;
    float f_recouvrementMaillageBordure = -1.0f;
    float f_recouvrementMaillageTetiere = -1.0f;
    float f_recouvrementMaillageGuindant = -1.0f;
    t_debug_surface_variable f_debug;
    // The search over every triangle goes through each patch's tree of boxes; false: through the
    // loop over its runs in order, which the tests and benchmarks compare it with.
    bool f_lineSearchByTree = true;

protected:
    [[noreturn]] void NotProvided(std::string_view p_operation) const;
    // Clears every start triangle kept to the patches and moves the mesh generation on.
    void ForgetTriangles();

private:
    // What both line crossings do first: the surface built, the call counted, and a start triangle
    // of patches freed since dropped. Returns the number of patches.
    int32_t BeginLineCrossing();
    // Hands out a line crossing's result and keeps its triangle as the next walk's start; on
    // failure the outputs are "no point" and nil and the start is dropped. Returns !p_error.
    bool EndLineCrossing(bool p_error, t_vect3 p_point, ptr_triangleSurface p_triangle, t_vect3& pv_point_res,
                         ptr_triangleSurface& pv_triangle);
    // Where a line crossing stands: the point and the triangle found, whether it failed so far,
    // and the steps its stages took.
    struct LineCrossing {
        t_vect3 X{};
        ptr_triangleSurface found = nullptr;
        bool error = true;
        int32_t iterations = 0;
    };
    // The stages a line crossing goes through. First the walk across the mesh: from the last
    // crossing's triangle, or else from the patch p_chooseStart gives (none: no walk). Then, as a
    // brute-force search, every triangle of the patches in p_order until one is crossed.
    void WalkToLineCrossing(t_vect3 p_point, t_vect3 p_dir, bool p_excludeMargin,
                            const std::function<t_patch*()>& p_chooseStart, LineCrossing& pv_crossing);
    void SearchLineCrossing(t_vect3 p_point, t_vect3 p_dir, bool p_excludeMargin,
                            const std::vector<t_patch*>& p_order, LineCrossing& pv_crossing);
    // The triangle of any patch nearest the line, within p_distance; none when none is.
    ptr_triangleSurface NearestTriangleOfAll(t_vect3 p_point, t_vect3 p_dir, float p_distance);

    uint64_t f_meshGeneration = 0;
};

} // namespace tv
