// What the sail-design code sees of the sail that owns a surface or a definition. The sail sits
// in a higher library; it implements every service of this interface (none has a default answer,
// so that a sail cannot miss one unseen) and hands itself to its surfaces.
#pragma once

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "scene/element3d.h"
#include "surface/zone_enums.h"

#include <memory>
#include <string>
#include <vector>

namespace tv {

class ISeamZone;
class TStringList;
class t_contour_zone;
class t_couture;
class t_elt3d_complexe;
class t_fourreau;
class t_listeGroupTissu;
class t_plan_de_coupe;
class t_skeleton;
class t_surface_tarv;

class ISailContext {
public:
    virtual ~ISailContext() = default;

    // The tack and the clew of the skeleton's triangle; false while the sail has no skeleton.
    virtual bool GetTackAndClew(t_vect3& pv_amure, t_vect3& pv_ecoute) const = 0;
    // The panel surface for type 1, the mould surface for any other type; nil when not built.
    virtual t_surface_tarv* GetSurfaceSuivantType(int32_t p_type) const = 0;
    virtual t_surface_tarv* GetsurfaceMoule() const = 0;
    // The sail's skeleton; nil while the sail has none.
    virtual t_skeleton* Getskeleton() const = 0;
    // The leech, the head, the luff and the foot as the sail's contour modifications leave them,
    // for a zone of the battens plan when p_planDeLattes, written into pv_poly (emptied first).
    // False when the sail gives no such edge.
    virtual bool FillPolysChute(t_polygone_3d& pv_poly, bool p_planDeLattes) const = 0;
    virtual bool FillPolysCorne(t_polygone_3d& pv_poly, bool p_planDeLattes) const = 0;
    virtual bool FillPolysGuindant(t_polygone_3d& pv_poly, bool p_planDeLattes) const = 0;
    virtual bool FillPolysBordure(t_polygone_3d& pv_poly, bool p_planDeLattes) const = 0;
    // The catalogue of calibrated battens: the lengths and the supplier of each, as the sail keeps
    // them (the two lists are handed out whatever their counts). False without a catalogue.
    virtual bool GetLongueursLattesCalibrees(std::vector<float>& pv_longueurs,
                                             std::vector<std::string>& pv_fournisseurs) const = 0;
    // The shortest geodesic on the mould from p_pointDep to the polyline, on the root zone of the
    // sail's main cutting plan, and the index of the polyline segment it reaches. A new polyline
    // for the caller; nil when there is none.
    virtual std::unique_ptr<t_polygone_3d>
    calculShortestGeodesicDistance(t_vect3 p_pointDep, const t_polygone_3d* p_polygoneArr,
                                   bool p_HighAccuracy, int32_t& p_indexOnPolyRef) const = 0;
    // The outline of the main cutting plan's root zone projected on its reference plane (the sail
    // makes and frees a temporary panels plan when it has none). Nil when the sail gives none.
    virtual std::unique_ptr<t_polygone_2d> GetPolygoneProjeteContourPlanPrincipal() const = 0;
    // The meshing method the sail gives the new zones of its seam layouts (every plan but the
    // patches and the fibres) and of its patch layouts (patches and fibres).
    virtual t_methode_maillage GetMethodeMailleurDefaultSeamLayout() const = 0;
    virtual t_methode_maillage GetMethodeMailleurDefaultPatchLayout() const = 0;
    // How many of a fibre script's real passes the 3D view shows, in percent, and the most passes
    // it shows of one script (below 1: no limit).
    virtual float Getratio_fibreRepresentation() const = 0;
    virtual int32_t GetmaxNumberDisplayedPasses() const = 0;
    // The named reference points that the battens, reefs and slides of the sail publish, and their
    // names in the same order; nil when the sail keeps none. Both stay the sail's.
    virtual const t_liste_vect3* GetlistePtsRefPanneau3d2d() const = 0;
    virtual const TStringList* GetlisteNomPtsRefPanneau3d2d() const = 0;
    // The root zone of the sail's cutting plan of kind p_typePlan (0 panels, 1 battens, 7
    // dressing), as its seams see it; nil when the sail has no such plan. The zone stays the
    // plan's.
    virtual ISeamZone* GetPlanRootZone(int32_t p_typePlan) const = 0;
    // The current outline of that root zone, as the surface sees it; nil when the sail has no such
    // plan or the zone no outline. The outline stays the zone's.
    virtual t_contour_zone* GetPlanRootContour(int32_t p_typePlan) const = 0;
    // The sail's cutting plan of kind p_typePlan (0 panels, 1 battens, 2 patches, 3 fibres, 7
    // details); nil when the sail has none. The plan stays the sail's.
    virtual t_plan_de_coupe* GetPlanOfKind(int32_t p_typePlan) const = 0;
    // The folder the sail's temporary files go to (the triangulator's and other external
    // programs' exchange files among them); empty when the sail has none.
    virtual std::string GetTempFolder() const = 0;
    // The sail's material groups; nil when it has none. The list stays the sail's.
    virtual const t_listeGroupTissu* GetListeGroupeTissu() const = 0;
    // Where the sail's mesh stands, as last computed (nothing recomputed).
    virtual t_mat44 GetPositionMaillage3dSansReCalcul() const = 0;
    // The sail's luff sleeve; nil when it has none. The sleeve stays the sail's.
    virtual t_fourreau* Getfourreau() const = 0;
    // Appends the corners, battens, reefs and slides along edge p_edge (0 to 3), sorted along it:
    // one point each, its kind (0 corner, 1 batten, 2 reef, 3 slide) and, when p_listeElems is
    // given, its seam (none for a corner; the seams stay their zones'). None without plans.
    virtual void FillListeSlidesBattensReefsOnEdge(int32_t p_edge, t_polygone_3d& p_listePts,
                                                   t_liste_indice& p_listeTypePts,
                                                   std::vector<t_couture*>* p_listeElems) const = 0;
    // The copy of the panels plan's panel mesh that the sail keeps as the target of projections
    // onto the panel mesh: made when none is kept, made again with p_reset. Nil when the sail
    // gives none; the copy stays the sail's.
    virtual t_elt3d_complexe* GetCopieMaillagePanneauPourModeProjectionSurMaillagePanneau(bool p_reset) = 0;
    // The path of the sail design file the sail came from or goes to; empty when none.
    virtual std::string Getfilename() const = 0;
    // The mast information of the sail's positioning: the mast bend line (nil when the sail gives
    // none; it stays the sail's), the backstay base point and the frame they are given in.
    virtual const t_polygone_3d* GetpolyCintreMat() const = 0;
    virtual t_vect3 GetBasePataras() const = 0;
    virtual t_mat44 GetrepInfosMatPataras() const = 0;
    // The sail's luff in the plane as its real plan before broadseaming lays it; it stays the
    // sail's. Nil when the sail has none.
    virtual const t_polygone_2d* GetguindantBeforeBroadSeamingReel() = 0;
    // Display options the plans' meshes read: panels drawn with their outline, and the yarns
    // drawn one by one (mode 1) and all black.
    virtual bool Getvisu_maillage_panneaux_with_outline() const = 0;
    virtual int32_t Getvisu_maillage_yarnsMode() const = 0;
    virtual bool Getvisu_maillage_yarnsAllBlack() const = 0;
    // The spreaders that the sail's spreader-patch measurements find on the leech: for each, its
    // 3D position, that position in the reference plane of p_arbre's outline, its name, its reef
    // index (-1) and the width of its patch, appended to the lists. Nothing without measurements.
    virtual void GetSpreaderPosFromSpreaderPatchesMeasurements(
        ISeamZone* p_arbre, t_liste_vect3& p_listeSpreaderPos, t_liste_vect2& p_listeSpreaderPosProj,
        TStringList& p_listeSpreaderInfo, t_liste_indice& p_listeIdRis,
        t_liste_reels& p_listeSpreaderPatchWidth) const = 0;
};

} // namespace tv
