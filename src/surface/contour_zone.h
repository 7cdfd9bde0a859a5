// The outline of a zone on the sail, with the zone's reference plane.
//
// A contour holds the zone's outline as a closed 3D polygon (its last point repeats its first),
// the zone's corners in order around it with their indices in the outline, and the same corners
// moved outwards by the seam overlap. The corner lists are closed too: their last entry repeats
// the first corner, at the outline's closing index. From these it derives, on first use, a mean normal, the
// length-weighted centre of the corner polyline and a reference plane through that centre whose
// first axis follows the sail's clew-to-tack direction. Panels, seams and additional panels
// work in the 2D coordinates of that plane: the contour projects points and polygons onto it and
// lifts plane coordinates back to 3D.
//
// The derived values are cached. The contour hands out its polygons and indices read-only: they
// change through the write accessors and FreeAndNil*, which invalidate the caches, or through the
// editor of Edit(), which invalidates them when it ends. What the contour cannot see (the
// skeleton's normal method, the sail's mould) is followed by an explicit invaliderContourZone().
#pragma once

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>

namespace tv {

class t_skeleton;

enum class t_mode_projection : uint8_t { MP_CLASSIQUE = 0, MP_TWISTREF = 1 };

// The in-plane axes of a zone's reference plane through p_origine with unit normal p_normale:
// U follows the sail's clew-to-tack direction, turned about the normal by minus the sail's
// default orientation, projected on the plane; the x axis stands in without a skeleton or when
// tack and clew lie within 0.01 of each other. A direction along the normal falls back to the
// x axis, then to the y axis, so that U never vanishes. V = normal x U.
void ComputePlanRefAxes(const t_skeleton* p_skeleton, t_vect3 p_origine, t_vect3 p_normale, t_vect3& pv_U,
                        t_vect3& pv_V);

class t_contour_zone {
public:
    // Takes ownership of everything given. Without corners with overlap, a copy of the corners
    // stands in for them; without indices with overlap, a copy of the corner indices. Overlap
    // width 0, normal method 1, classic projection, not flat, nothing cached.
    t_contour_zone(std::unique_ptr<t_polygone_3d> p_coins, std::unique_ptr<t_polygone_3d> p_polygone,
                   std::unique_ptr<t_liste_indice> p_indices_coins,
                   std::unique_ptr<t_polygone_3d> p_coinsAvecRecou,
                   std::unique_ptr<t_liste_indice> p_indices_coinsAvecRecou, t_skeleton* p_skeletonParent);
    t_contour_zone(const t_contour_zone&) = delete;
    t_contour_zone& operator=(const t_contour_zone&) = delete;
    ~t_contour_zone();

    // A contour of the same outline and corners, on the same skeleton. Its overlap versions are
    // copies of the source's plain corners and indices, not of the source's overlap versions.
    // The mode, the overlap width, the normal and the barycentre with their validity, the normal
    // method and the flat flag come along; the plane and the projections are recomputed.
    static std::unique_ptr<t_contour_zone> copie(const t_contour_zone& p_source);

    // Drops the projections and marks the projections, barycentre, normal and plane invalid.
    void invaliderContourZone();

    // ------------------------------------------------------------------------------------------
    // Owned polygons and indices (nullptr after FreeAndNilPolyAndIndices)
    // ------------------------------------------------------------------------------------------

    const t_polygone_3d* Getcoins() const { return f_coins.get(); }
    const t_polygone_3d* Getpolygone() const { return f_polygone.get(); }
    const t_liste_indice* Getindices_coins() const { return f_indices_coins.get(); }
    const t_polygone_3d* GetcoinsAvecRecou() const { return f_coinsAvecRecou.get(); }
    const t_liste_indice* Getindices_coinsAvecRecou() const { return f_indices_coinsAvecRecou.get(); }
    // Take the new object and free the previous one. The object given must not be the one the
    // contour holds (it would have two owners). Each invalidates the contour.
    void Setcoins(std::unique_ptr<t_polygone_3d> p_coins);
    void Setpolygone(std::unique_ptr<t_polygone_3d> p_polygone);
    // Also replaces the indices with overlap by a copy of the new list.
    void Setindices_coins(std::unique_ptr<t_liste_indice> p_indices);
    void SetcoinsAvecRecou(std::unique_ptr<t_polygone_3d> p_coinsAvecRecou);
    void Setindices_coinsAvecRecou(std::unique_ptr<t_liste_indice> p_indices);
    // Frees the corners, the outline, the indices and both overlap versions.
    void FreeAndNilPolyAndIndices();
    // Frees the corners with overlap and their indices only.
    void FreeAndNilCoinAndIndiceAvecRecou();

    // Write access to the polygons and indices held, for changes in place: the contour is
    // invalidated when the editor ends (also when an exception ends it). Keep it no longer than
    // the change: `{ auto edit = contour.Edit(); edit.Getcoins()->ajouter(P); }`. A pointer it
    // hands out is nullptr where the contour holds nothing.
    class Editor {
    public:
        explicit Editor(t_contour_zone& p_contour) : f_contour(p_contour) {}
        Editor(const Editor&) = delete;
        Editor& operator=(const Editor&) = delete;
        ~Editor() { f_contour.invaliderContourZone(); }

        t_polygone_3d* Getcoins() { return f_contour.f_coins.get(); }
        t_polygone_3d* Getpolygone() { return f_contour.f_polygone.get(); }
        t_liste_indice* Getindices_coins() { return f_contour.f_indices_coins.get(); }
        t_polygone_3d* GetcoinsAvecRecou() { return f_contour.f_coinsAvecRecou.get(); }
        t_liste_indice* Getindices_coinsAvecRecou() { return f_contour.f_indices_coinsAvecRecou.get(); }

    private:
        t_contour_zone& f_contour;
    };
    Editor Edit() { return Editor(*this); }

    // ------------------------------------------------------------------------------------------
    // Settings
    // ------------------------------------------------------------------------------------------

    t_skeleton* GetskeletonParent() const { return f_skeletonParent; }
    // The skeleton of another sail (or none): the plane and the normal follow it again.
    void SetskeletonParent(t_skeleton* p_value) {
        f_skeletonParent = p_value;
        invaliderContourZone();
    }
    // The overlap width and the projection mode enter none of the cached values (both modes
    // project alike), so changing them keeps the caches.
    float Getrecou_zone() const { return f_recou_zone; }
    void Setrecou_zone(float p_value) { f_recou_zone = p_value; }
    t_mode_projection Getmode_projection() const { return f_mode_projection; }
    void Setmode_projection(t_mode_projection p_value) { f_mode_projection = p_value; }
    bool Getis_contour_FlatZone() const { return f_is_contour_FlatZone; }
    // A change of the flag changes the normal: the contour is invalidated then.
    void Setis_contour_FlatZone(bool p_value);
    int32_t GetMethodForNormaleMoyenne() const { return f_MethodForNormaleMoyenne; }
    // Stores the method and invalidates the contour.
    void SetMethodForNormaleMoyenne(int32_t p_value);

    // ------------------------------------------------------------------------------------------
    // Derived values, computed on first read
    // ------------------------------------------------------------------------------------------

    // Mean normal: (0, 0, 1) for a flat zone; otherwise from the surface normals along the
    // outline (method 2 on a sail with a mould) or from the corner polygon or the outline, turned
    // to the side of (head - tack) x (clew - tack) when there is a skeleton.
    t_vect3 GetNormale_Moyenne();
    // Centre of the corner polyline: the midpoints of consecutive corners weighted by the lengths
    // of their edges; the mean of the corners when they all coincide; the origin without corners.
    t_vect3 GetBarycentre_coins();
    t_vect3 GetPlanRef_Normale();
    t_vect3 GetPlanRef_U();
    t_vect3 GetPlanRef_V();
    // The projections on the reference plane of the outline, the corners and the corners with
    // overlap, built together (still owned by the contour).
    const t_polygone_2d& Getpolygone_projete();
    const t_polygone_2d& Getcoins_projete();
    const t_polygone_2d& GetcoinsAvecRecou_projete();

    // ------------------------------------------------------------------------------------------
    // Projections
    // ------------------------------------------------------------------------------------------

    // Plane coordinates of the point's projection on the reference plane.
    t_vect2 Projeter_Point3d_Sur_PlanRef(t_vect3 p_point);
    std::unique_ptr<t_polygone_2d> Projeter_Poly3d_Sur_PlanRef(const t_polygone_3d& p_poly);
    // The point of the reference plane at the plane coordinates.
    t_vect3 Coord3D_PointProjete(t_vect2 p_point);

    // ------------------------------------------------------------------------------------------
    // Corners along the outline
    // ------------------------------------------------------------------------------------------

    // The corner before the outline point p_indice (the last corner, short of the last one,
    // whose outline index is not above it; 0 when none) and the corner after it (the next one,
    // or corner 0 after the last).
    void get_indiceCoinAvantEtApres(int32_t p_indice, int32_t& pv_coinAvant, int32_t& pv_coinApres) const;

    // Where p_point lies along the outline between two corners. pv_longueurDev receives the
    // developed length of the outline from the corner before to the corner after; pv_position the
    // point's distance from the corner before along it. p_indiceSegment is the outline segment
    // that holds the point. Anchored on the extended contour, the point is measured along the
    // segment's projection on the reference plane: from the corner before when the segment
    // starts there, else from the corner after plus the developed length (points on the
    // prolongations of the outline beyond its corners). Otherwise, with the seam in the
    // projection plane, the point is first carried to the outline segment at the same ratio as
    // along the segment's projection; then it is measured along the segment in 3D.
    void get_PositionPointParRapportAuxCoinsDonnes(t_vect3 p_point, int32_t p_indiceSegment,
                                                   int32_t p_coinAvant, int32_t p_coinApres,
                                                   bool p_ancreSurContourEtendu,
                                                   bool p_coutureDansPlanProjection, float& pv_longueurDev,
                                                   float& pv_position);

    // Rays that prolong the outline at its sharp corners (turning by more than 36 degrees in the
    // reference plane), two per corner with overlap: the incoming edge prolonged beyond the
    // corner, with the index of the outline point before it, and the outgoing edge prolonged
    // backwards, with the corner's own index. Each ray is as long as the mean of the height and
    // width of the projected corners with overlap. Appended to the lists given.
    void get_ExtensionsPolyContour(t_liste_polygone_2d* p_extensions, t_liste_indice* p_indices);

private:
    void BuildProjections();
    void BuildPlanRef();
    t_vect3 ComputeNormale();
    // The outline point index of corner p_coin, or -1 when the corner has none.
    int32_t OutlineIndexOfCorner(int32_t p_coin) const;

    float f_recou_zone = 0.0f;
    std::unique_ptr<t_polygone_3d> f_coins;
    std::unique_ptr<t_polygone_3d> f_polygone;
    std::unique_ptr<t_liste_indice> f_indices_coins;
    std::unique_ptr<t_liste_indice> f_indices_coinsAvecRecou;
    std::unique_ptr<t_polygone_3d> f_coinsAvecRecou;
    t_skeleton* f_skeletonParent = nullptr;
    std::unique_ptr<t_polygone_2d> f_coins_projete;
    std::unique_ptr<t_polygone_2d> f_polygone_projete;
    std::unique_ptr<t_polygone_2d> f_coinsAvecRecou_projete;
    bool f_coins_projete_ok = false;
    bool f_polygone_projete_ok = false;
    bool f_coinsAvecRecou_projete_ok = false;
    t_vect3 f_normale_moyenne{};
    bool f_normale_moyenne_ok = false;
    int32_t f_MethodForNormaleMoyenne = 1;
    t_vect3 f_barycentre_coins{};
    bool f_barycentre_coins_ok = false;
    t_vect3 f_PlanRef_U{};
    t_vect3 f_PlanRef_V{};
    t_vect3 f_PlanRef_Norm{};
    bool f_PlanRef_ok = false;
    t_mode_projection f_mode_projection = t_mode_projection::MP_CLASSIQUE;
    bool f_is_contour_FlatZone = false;
};

} // namespace tv
