// One patch of a sail surface: the implementations give the exact point and normal at (s, t); the
// base samples the patch on a grid with optional margin rows and columns (the overlap that lets
// panels reach beyond the sail's edges) and splits every grid cell into two linked triangles.
#pragma once

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "surface/surface_records.h"

#include <array>
#include <memory>
#include <vector>

namespace tv {

class t_3dFilaire;
class t_elt3d_complexe;

class t_patch {
public:
    t_patch(int32_t p_id, int32_t p_modePonderation);
    // A copy that owns its mesh: the copied triangles point at this patch's vertices and
    // neighbours; links across patch borders are nil until the surface links its patches again.
    t_patch(const t_patch& p_source);
    t_patch& operator=(const t_patch&) = delete;
    virtual ~t_patch();

    // A copy of the actual class.
    virtual std::unique_ptr<t_patch> copie() const = 0;
    // Fills f_CoinsContour: points 0, 2, 4 and 6 are the four corners.
    virtual void calculerCoinsContour() = 0;
    // Fills f_Contour with the closed outline.
    virtual void calculerContour() = 0;
    virtual t_vect3 Surface(long double s, long double t) const = 0;
    // Writes Surface(i / (p_nbS - 1), j / (p_nbT - 1)) to the grid point (p_row + i, p_col + j) for
    // i < p_nbS and j < p_nbT. A patch that blends borders depending on s alone or on t alone may
    // evaluate each border once per row or column, with the same points to the bit.
    virtual void SurfaceGrid(int32_t p_nbS, int32_t p_nbT, int32_t p_row, int32_t p_col);
    virtual t_vect3 calculNormale(long double p_s, long double p_t) const = 0;

    // The outlines, built on first use.
    const t_polygone_3d& GetCoinsContour();
    const t_polygone_3d& GetContour();

    // Builds the grid points. Both counts must be at least 2 (a programming error otherwise).
    void genererMaillagePatchSurface(int32_t p_nbPointsForS, int32_t p_nbPointsForT,
                                     const t_info_recouvrement_patch& p_infoRecouvrementBas,
                                     const t_info_recouvrement_patch& p_infoRecouvrementHaut,
                                     const t_info_recouvrement_patch& p_infoRecouvrementGauche,
                                     const t_info_recouvrement_patch& p_infoRecouvrementDroite,
                                     bool p_useSameTgteVectorForHeadMargin, t_vect3 p_TgteVectorForHeadMargin,
                                     bool p_useSameDirVectorForHeadMargin, t_vect3 p_DirVectorForHeadMargin);
    // Builds the triangles of the grid with their links inside the patch.
    void updateTrianglesList();
    // Moves every grid point (margins included) to the crossing nearest it of the line through it
    // along z with the meshes of the composite (placements not applied); a point without one stays.
    // The triangles are the caller's to rebuild.
    void projeterMesh(t_elt3d_complexe* p_maillagePourProjection);

    void drawSurface2(t_3dFilaire& p_element3D, bool p_afficherRecouvrement) const;
    void drawSurface3(t_3dFilaire& p_element3D, bool p_afficherRecouvrement,
                      const t_polygone_3d* p_polyBordure, const t_liste_vect3* p_bordureTangentes,
                      const t_liste_vect3* p_bordureNormales, const t_liste_vect3* p_bordureTangentes2,
                      const t_polygone_3d* p_polyCorne, const t_liste_vect3* p_corneTangentes,
                      const t_liste_vect3* p_corneNormales, const t_liste_vect3* p_corneTangentes2) const;
    float superficie(bool p_avecRecouvrement) const;
    float superficieAuDessusEtAuDessousDe(
        const t_polygone_3d* p_polyBordure, const t_liste_vect3* p_bordureTangentes,
        const t_liste_vect3* p_bordureNormales, const t_liste_vect3* p_bordureTangentes2,
        const t_polygone_3d* p_polyCorne, const t_liste_vect3* p_corneTangentes,
        const t_liste_vect3* p_corneNormales, const t_liste_vect3* p_corneTangentes2) const;
    float distanceCarreAuCentre(t_vect3 P);

    // Where the line p_A + t p_uNorme (unit direction) meets the mesh. Both give the point hit and,
    // in pv_triangleIntersection, its triangle, with pv_error false; on failure (-1, -1, -1), nil
    // and pv_error true. pv_nbIteration grows by the triangles visited. Margin triangles are never
    // hit when p_ExcludeSurfaceMargin is set.
    // The walk: from pv_triangleIntersection when given, else from f_currentTriangle, across
    // neighbours (also into the linked patches) towards the line, at most 26 triangles.
    // f_currentTriangle follows the walk.
    t_vect3 intersectWithLine2(t_vect3 p_A, t_vect3 p_uNorme, bool& pv_error, int32_t& pv_nbIteration,
                               ptr_triangleSurface& pv_triangleIntersection, bool p_ExcludeSurfaceMargin);
    // Every triangle of this patch in index order; the first hit wins. The start triangle is not
    // read; f_currentTriangle is left on the last triangle tried. The triangles are found through
    // a tree of boxes over them, which passes over what the line cannot meet as if each of its
    // triangles had been tried: the answer, the count and f_currentTriangle are those of the loop
    // below.
    t_vect3 intersectWithLine2_all(t_vect3 p_A, t_vect3 p_uNorme, bool& pv_error, int32_t& pv_nbIteration,
                                   ptr_triangleSurface& pv_triangleIntersection, bool p_ExcludeSurfaceMargin);
    // The same by a loop over the runs of triangles in order, each run passed over when its box
    // lies beyond the line: what the tree must answer, kept for the tests and benchmarks.
    t_vect3 intersectWithLine2_inOrder(t_vect3 p_A, t_vect3 p_uNorme, bool& pv_error, int32_t& pv_nbIteration,
                                       ptr_triangleSurface& pv_triangleIntersection,
                                       bool p_ExcludeSurfaceMargin);
    // The triangle (margins included) with an edge or a vertex nearer the line than
    // pv_distMinFound: pv_triangleIntersection becomes it and pv_distMinFound its distance. Both
    // stay as they are when no triangle is nearer.
    void findNearestTriangle(t_vect3 p_A, t_vect3 p_uNorme, float& pv_distMinFound,
                             ptr_triangleSurface& pv_triangleIntersection);
    // The distance between the line and the outline of the patch (1e5 for an outline without
    // segments).
    float findDistanceDroiteContourPatch(t_vect3 p_A, t_vect3 p_uNorme);
    // A lower bound of findDistanceDroiteContourPatch, from the box of the outline's points: the
    // search for the nearest outline measures no patch whose bound is not below the nearest found.
    float DistanceMinDroiteContourPatch(t_vect3 p_A, t_vect3 p_uNorme);
    // Start-patch choice: f_currentTriangle becomes the middle triangle; true, with p_distCarre
    // lowered to it, when that triangle's first vertex lies nearer the line (squared distance)
    // than p_distCarre. False for a patch without triangles.
    bool ImAmTheNearestOfLine(t_vect3 p_A, t_vect3 p_uNorme, float& p_distCarre);
    // The same, for a middle vertex whose squared distance to p_A lies below p_seuilDistPointCarre.
    bool ImAmTheNearestOfLineAndPoint(t_vect3 p_A, t_vect3 p_uNorme, float& p_distCarreLine,
                                      float p_seuilDistPointCarre);

    // The grid point at row r (along s) and column c (along t).
    const t_vect3& GetPoint(int32_t r, int32_t c) const;
    int32_t GetNbTriangles() const { return static_cast<int32_t>(f_triangles.size()); }

    int32_t f_id = 0;
    int32_t f_n = 0;
    int32_t f_ns = 0;
    int32_t f_nt = 0;
    t_info_recouvrement_patch f_infoRecouvrementGauche;
    t_info_recouvrement_patch f_infoRecouvrementDroite;
    t_info_recouvrement_patch f_infoRecouvrementBas;
    t_info_recouvrement_patch f_infoRecouvrementHaut;
    std::unique_ptr<t_polygone_3d> f_CoinsContour;
    bool f_CoinsContour_is_ok = false;
    std::unique_ptr<t_polygone_3d> f_Contour;
    bool f_Contour_is_ok = false;
    int32_t f_tailleMaillageForS = 0;
    int32_t f_tailleMaillageForT = 0;
    // Sized once per grid build: the triangles point into it.
    std::vector<t_vect3> f_vertex;
    std::vector<t_vect3> f_edges;
    std::vector<t_triangleSurface> f_triangles;
    t_liste_reels f_distancesTriangle;
    std::unique_ptr<t_3dFilaire> f_3dFilaireMaillageIntersections;
    ptr_triangleSurface f_currentTriangle = nullptr;
    int32_t f_indexMiddle_s = 0;
    int32_t f_indexMiddle_t = 0;
    int32_t f_modePonderation = 0;

private:
    // A run of consecutive triangles (a piece of a row of grid cells) with the box of their
    // vertices: the search over every triangle passes over the runs that a line cannot hit.
    struct TriangleRun {
        t_vect3 lo{};
        t_vect3 hi{};
        // The longest vertex difference of a triangle of the run, as a sum of magnitudes.
        float edgeL1 = 0.0f;
        // The box of the triangles' edge products (triangle_edges_cross).
        std::array<double, 3> crossLo{};
        std::array<double, 3> crossHi{};
        int32_t first = 0;
        int32_t count = 0;
        // The triangles of the run that are not margin triangles, and the last of them (-1 when
        // none): those the search tries when margins are excluded.
        int32_t notMargin = 0;
        int32_t lastNotMargin = -1;
    };
    // A node of the tree of boxes over the runs, in depth-first order, the earlier runs first: a
    // leaf holds one run, an inner node the runs of the nodes that follow it up to `next`.
    struct RunTreeNode {
        t_vect3 lo{};
        t_vect3 hi{};
        float edgeL1 = 0.0f;
        std::array<double, 3> crossLo{};
        std::array<double, 3> crossHi{};
        // The triangles below that the line may cross (those without a vertex that is no number),
        // which alone the boxes hold.
        int32_t crossable = 0;
        // The leaf's run; -1 for an inner node.
        int32_t run = -1;
        // The node after this one's subtree.
        int32_t next = 0;
    };
    // Built on first use after the triangles, with the tree over them.
    void BuildTriangleRuns();
    // The nodes of the tree over the runs first to last - 1 (at least one), appended in depth-first
    // order; returns the subtree's root.
    int32_t BuildRunTree(int32_t p_first, int32_t p_last);
    // The triangles the search tries up to triangle p_index, that one included.
    int32_t TriedUpTo(int32_t p_index, bool p_ExcludeSurfaceMargin) const;
    // findNearestTriangle's test of one triangle against the squared distance pv_bound.
    static void NearerTriangle(t_triangleSurface& t, t_vect3 p_A, t_vect3 p_uNorme, double& pv_bound,
                               ptr_triangleSurface& pv_triangleIntersection);
    // What trying every triangle of the run and missing leaves: the count and the last triangle.
    void PassOverRun(const TriangleRun& p_run, bool p_ExcludeSurfaceMargin, int32_t& pv_nbIteration);

    t_vect3& P(int32_t r, int32_t c);
    bool IsMargeCell(int32_t j, int32_t k) const;
    void SideMarginColumn(int32_t p_margeCol, int32_t p_realCol, int32_t p_innerCol, float p_largeur,
                          int32_t p_firstRow, int32_t p_nbRows);
    // The foot and head tests of the area between foot and head.
    static bool PassesFootAndHead(const t_triangleSurface& p_tri, const t_polygone_3d* p_polyBordure,
                                  const t_liste_vect3* p_bordureTangentes2, const t_polygone_3d* p_polyCorne,
                                  const t_liste_vect3* p_corneTangentes2);

    std::vector<TriangleRun> f_triangleRuns;
    // Each run's triangles that a line may cross, and for each triangle whether it is one of them.
    std::vector<TriangleRun> f_crossableRuns;
    std::vector<uint8_t> f_crossable;
    std::vector<RunTreeNode> f_runTree;
    // The triangles that are not margin triangles before each index (one more entry than triangles).
    std::vector<int32_t> f_notMarginBefore;
    TriangleRun f_allTriangles;
    bool f_triangleRunsOk = false;
    // The box of the outline's points, taken again after the outline.
    t_vect3 f_contourLo{};
    t_vect3 f_contourHi{};
    bool f_contourBoxOk = false;
};

// The area of the triangle ABC; 0 when B = A.
float triangle_area(t_vect3 A, t_vect3 B, t_vect3 C);

} // namespace tv
