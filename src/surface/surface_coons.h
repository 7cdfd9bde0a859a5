// The Coons surface of a sail: a grid of Coons patches spanned by the horizontal profiles (luff to
// leech, ordered foot to head) and the vertical curves (foot to head, ordered luff to leech) of
// its definition, each patch meshed with overlap margins along the sail's edges, and the lines of
// constant parameter across it.
#pragma once

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "surface/patch_coons.h"
#include "surface/surface_tarv.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class t_3dFilaire;
class t_courbe;
class t_definition_surface_coons;
class t_elt3d_complexe;

// Grid points of every patch mesh along s and along t, margins not counted.
inline constexpr int32_t kCoonsMeshPoints = 15;

// The margin widths along the sail's edges and how the head margin row is directed.
struct MargesBordsCoons {
    float foot = 0.0f;
    float head = 0.0f;
    // The luff margin is the fixed part plus a variable part that shrinks towards the ends.
    float luffFixed = 0.0f;
    float luffVariable = 0.0f;
    float leech = 0.0f;
    // From the head's start to its end.
    t_vect3 headChord{};
    // Upwards at the head.
    t_vect3 luffTangent{};
    // The whole head row takes headChord as its tangent, and luffTangent as its direction.
    bool useSameTgte = false;
    bool useSameDir = false;
};

class t_surface_coons : public t_surface_tarv {
public:
    t_surface_coons();
    ~t_surface_coons() override;

    std::string_view GetClassName() const override { return "t_surface_coons"; }

    // The threshold of the base, then the patch grid and its meshes, whatever the built flag.
    void BuildSurface() override;
    // How many times BuildSurface ran on this surface.
    int32_t GetNbConstructions() const { return f_nbConstructions; }
    t_vect3 Coord3D(int32_t p_idPatch, float p_s, float p_t) override;
    // A Coons surface is never cut by a plane this way: the result is empty.
    std::unique_ptr<t_polygone_3d_bicubic_surf> intersectionContourPlan(t_vect3 p_u, t_vect3 p_v,
                                                                        t_vect3 p_A) override;
    // The point at p_long from the start, measured perpendicular to the luff, on the start's
    // horizontal: coord, s the start's luff parameter, t the parameter in patch indice. Without
    // patches: (-1, -1, -1) with indice -1.
    t_bicubicSurfPoint point_aCondition_perpGu(const t_bicubicSurfPoint& p_ptDepart, float p_long) override;
    // The luff point at luff parameter p_t and the column-0 patch where it lies; (-1, -1, -1)
    // with -1 and -1 when p_t is outside 0..1 or no patch holds it.
    t_vect3 Surf_Pt_Guindant_a(float p_t, float& s_found, int32_t& idPatchFound) override;
    t_bicubicSurfPoint Surf_Pt_Guindant_a(float p_t) override;
    t_vect3 calculNormale(int32_t p_idPatch, float p_s, float p_t) override;
    void FillListPointSurfaceUsingVerticals(int32_t& pv_nbCol, int32_t& pv_nbRow,
                                            t_liste_vect3* p_destListePoints,
                                            t_liste_polygone_3d* p_destListeListePoints,
                                            bool p_progressif) override;
    void FillListPointSurfaceUsingHorizontals(int32_t& pv_nbCol, int32_t& pv_nbRow,
                                              t_liste_vect3* p_destListePoints,
                                              t_liste_polygone_3d* p_destListeListePoints,
                                              bool p_progressif) override;
    // The base transfer, then copies of the source's patches (linked at once), corner indices,
    // distributions and mesh counts when the source is a Coons surface.
    void transfererFrom(const t_surface_tarv& p_source) override;
    // The base part, then every patch's grid moved onto the mesh along z (t_patch::projeterMesh),
    // its triangles rebuilt, and the patches linked again (kept triangles are forgotten).
    void projeterMesh(t_elt3d_complexe* p_maillagePourProjection) override;

    void ajouterPatch(std::unique_ptr<t_patch_coons> p_patch);
    t_patch_coons* GetPatchCoons(int32_t i) const;
    // Frees and removes every patch.
    void viderPatchs();
    // The mould corners and the patch grid, with the border parameter ranges of every patch.
    void construirePatchs();
    // The p_nbPoints x p_nbPoints mesh of every patch (15 x 15 in a sail) with the margins along
    // foot, head, luff and leech, the margin columns stitched between rows, then the triangles
    // linked across the patches.
    void genererMaillagesPatchs(int32_t p_nbPoints = kCoonsMeshPoints);
    // The edge margins from the definition's values and this surface's factors; the definition
    // holds at least one curve of each family.
    MargesBordsCoons MargesBords(const t_definition_surface_coons& p_def) const;
    // The parameter of the curve nearest to the point, by four passes of finer sampling.
    static float parametreLePlusProche(const t_courbe& p_courbe, t_vect3 p_point);
    // The line at profile parameter p_t (taken into 0..1; NaN counts as 1) from foot to head, with
    // about p_nbPoint + 1 points (a count below 1 counts as 1). The column search starts at
    // p_idPatch1ereRangee and leaves the column found there, so that a sweep of increasing p_t
    // visits each column once. With p_normales, one normal per point. Empty without patches.
    std::unique_ptr<t_polygone_3d> calculerUneVerticale(int32_t p_nbPoint, float p_t,
                                                        int32_t& p_idPatch1ereRangee,
                                                        t_liste_vect3* p_normales);
    // The line at luff parameter p_s from luff to leech, with about p_nbPoint + 1 points (a count
    // below 1 counts as 1). The row search starts at p_idPatch1ereColonne and leaves the first
    // patch of the row found there. Empty without patches.
    std::unique_ptr<t_polygone_3d> calculerUneHorizontale(int32_t p_nbPoint, float p_s,
                                                          int32_t& p_idPatch1ereColonne);
    // The point of the start's horizontal at p_distance from the start, searched from the start's
    // patch towards the leech and no further than the row's last patch; (-1, -1, -1) when the
    // start's patch index is not a patch.
    t_vect3 pointADistanceSurHorizontale(const t_bicubicSurfPoint& p_ptDepart, float p_distance);

    // The 3D outline, built with the corner indices when either is asked for after the surface
    // was (re)built: closed, its corners clew, peak, head, tack and clew again (tack, clew, peak,
    // head and tack when the foot is a profile). Owned by the surface.
    t_polygone_3d* GetContour3D() override;
    t_liste_indice* Getindices_coins() override;
    // Appends the foot, the leech and the head (backwards) to p_poly3d: the outline without the
    // luff, each piece without its last point.
    void remplir_Poly3D_avec_contour_sans_guindant(t_polygone_3d& p_poly3d) override;
    // Appends to p_poly the curve's points at i / n (i = 0..n, or n..0 against the curve's sense),
    // without the first or last of that order unless asked (n below 1 counts as 1). Projected
    // points move to the surface along the tilt direction of an outline edge, else along z; a
    // point whose projection fails is left out.
    void ajouterPointsCourbe(t_polygone_3d& p_poly, const t_courbe& p_courbe, bool p_sensDirect,
                             int32_t p_nbIntervalles, bool p_projeter, bool p_avecPremier,
                             bool p_avecDernier);

    // ---- displays and exports (surface_coons_displays.cpp) -----------------------------------
    // The three display distributions, computed together on first use: 41 luff-to-leech values
    // (0.025 apart), 28 foot-to-head values (denser at both ends) and 101 regular values.
    void calculerRepartitions();
    const t_liste_reels& GetrepartitionHorizontale();
    const t_liste_reels& GetrepartitionHorizontaleReg();
    const t_liste_reels& GetrepartitionVerticale();
    // The surface display in the current display mode (0 and 5 or more: the mould mesh by plane
    // cuts; 1 verticals and profiles; 2 the patch meshes; 3 the profile wire; 4 verticals with
    // their normals), rebuilt when out of date. Owned by the surface.
    t_elt3d_complexe* GetMaillage3D() override;
    // The verticals at the borrowed distribution, with their depth amplified and joined by
    // facets as set; nil without a distribution.
    t_elt3d_complexe* get_maillageVerticales() override;
    // The outline and the horizontal profiles as one wire mesh.
    t_elt3d_complexe* GetMaillage_skelette() override;
    // The patch meshes, margins included, as a point file (x, y, z tab-separated, 10 decimals)
    // and as a finite-element triangle file of the mesh's nodes and triangles.
    void ExportSurfaceTriangle(const std::string& p_filename) override;
    void ExportSurfaceTriangle2(const std::string& p_filename) override;
    // The mould mesh by plane cuts: columns along the verticals cut by planes through the luff.
    std::unique_ptr<t_3dFilaire> MaillageMoule();
    // Marks every display out of date; the next request frees and rebuilds it.
    void InvaliderAffichages();

    std::unique_ptr<t_elt3d_complexe> f_skelette;
    std::unique_ptr<t_polygone_3d> f_contour_3D;
    bool f_contour3D_is_Ok = false;
    bool f_skelette_is_Ok = false;
    std::unique_ptr<t_liste_reels> f_repartitionHorizontale;
    std::unique_ptr<t_liste_reels> f_repartitionHorizontaleReg;
    std::unique_ptr<t_liste_reels> f_repartitionVerticale;
    bool f_repartitionIsOk = false;
    int32_t f_n = 50;
    int32_t f_nt = 10;
    int32_t f_ns = 10;

private:
    t_definition_surface_coons* Definition() const;
    void EnsureBuilt();
    // Sets the grid sizes from the definition's counts.
    void TaillesGrille(const t_definition_surface_coons& p_def);
    // The point at p_distance and where it lies: the patch index and the patch parameter t.
    t_vect3 PointADistance(const t_bicubicSurfPoint& p_ptDepart, float p_distance, int32_t& pv_patch,
                           float& pv_t);
    // The stitching of the margin columns between rows and of the head margin row.
    void CoudreMarges();
    void CalculerContour3D();
    // The patch meshes drawn with margins into one mesh, as both exports write them.
    std::unique_ptr<t_3dFilaire> MaillagePatchs();
    // The mesh of one display mode.
    std::unique_ptr<t_3dFilaire> MaillageVerticalesEtProfils();
    std::unique_ptr<t_3dFilaire> MaillageProfils(int32_t p_nbPoints);
    std::unique_ptr<t_3dFilaire> MaillageNormales();

    int32_t f_nbConstructions = 0;
};

// Writes the mesh's nodes and facet rows (the first three nodes of each) as a finite-element
// triangle file.
void EcrireMaillageTecplot(t_3dFilaire& p_mesh, const std::string& p_filename);

} // namespace tv
