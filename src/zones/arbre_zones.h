// A zone of a cutting plan: a region of the sail outline that carries a layout. The seams divide
// it into panels; the cutting script generated them; internal patches, string-sail curves and
// scripts, paired seams and contour modifications lie over it; edge settings and one panel record
// per panel go with it. A zone seam can cut the zone into two branches, each a complete zone
// again, and layers (further zone trees over the same outline) can lie on it. The plan owns the
// root of the tree.
//
// The zone keeps caches per panel and per internal patch that must stay in step with its seams:
// seams, patches, paired seams and string-sail curves come and go only through the operations
// of this class, which add and drop the matching entries. The panel code and the layout scripts
// compute the cached contents and reach the fields directly; they do it through the operation
// tables of zone_operations.h.
#pragma once

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/owned_or_borrowed.h"
#include "foundation/types.h"
#include "platform/exceptions.h"
#include "seams/seam_zone.h"
#include "surface/surface_records.h"
#include "surface/zone_enums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class ISailContext;
class TStream;
struct GeneratrixCrossings;
struct MeshPlane;
class TStringList;
class T_ListeSpline;
class T_BlocScriptDecoupe;
class T_ScriptDecoupe;
class T_ScriptSlides;
class T_BlocScriptDecoupe;
struct t_VariableTables;
class t_reference_decoupe;
class t_3dAdevelopper;
class t_3dFilaire;
class t_Liste_arbre_zones;
class t_ListeLienPointsCourbes;
class t_ScriptStringSail;
class t_reference_decoupe;
class t_Spline;
class t_courbe_spolaire;
class t_additionalPanelList;
class t_contour_zone;
class t_couture;
class t_couture3DL;
class t_elt3d_complexe;
class t_liste_3dAdevelopper;
struct ZoneMarkingOptions;
class t_liste_NoeudModifContour;
struct t_NoeudModifContour;
class t_modifContour;
class t_liste_ScriptStringSail;
class t_liste_coutures;
class t_liste_coutures3DL;
class t_liste_infosLatte;
class t_liste_liste_polygone_2d;
class t_liste_liste_polygone_3d;
class t_liste_modifContour;
class t_liste_polygone_2d;
class t_liste_polygone_3d;
class t_liste_postModifPanneau;
class t_liste_recouvrement;
class t_liste_tape;
class t_listeInfoPanneau;
class t_listeTools;
class t_plan_de_coupe;
class t_reference_decoupe;
class t_surface_tarv;
class t_infoPanneau;
class t_listeGroupTissu;
class t_ImageBase;
class t_liste_ImageBase;
enum class t_type_courbe : uint8_t;
struct ZoneOutlineEdges;
struct t_demandePanneauDeveloppe;
struct t_forcageElementsInternes;

// Zone records nest through branches and layers: a record nested deeper than this is refused.
inline constexpr int32_t kMaxZoneTreeDepth = 256;
// The largest magnitude of a zone's mesh precision factor a record may hold: the factor multiplies
// into the number of stations a panel is meshed at (40 per unit), which it must not make unbounded.
inline constexpr float kMaxMeshPrecisionFactor = 100.0f;

// The alias of the temporary copy a split zone is developed through starts with this, followed
// by the zone's identifier, so that the copy finds the zone it stands for.
inline constexpr char kPrefixeCopieZoneRefendue[] = "_tempCopyForZoneRefendue_";

// The seam-limit pass after a plan rebuild or read: each zone's own switches and threshold (the
// forced threshold is then not used).
inline constexpr int32_t kSeamLimitsOwnSwitches = -1;
inline constexpr float kSeamLimitsPlanThreshold = 0.0001f;

// A zone seam that does not end on the outline of the zone it should cut. Zone seams come from
// files: the cut refuses them before the zone changes.
class EZoneSeamOffOutline : public Exception {
public:
    using Exception::Exception;
    // Names the zone, the outline segments of the seam's two ends and the last valid segment.
    static EZoneSeamOffOutline ForZone(const std::string& p_identificateurZone, int32_t p_ip1, int32_t p_ip2,
                                       int32_t p_dernierSegment);
};

class t_arbre_zones : public ISeamZone {
public:
    // A zone of the plan p_parent (none for a zone of its own) on the outline p_poly_contour with
    // the corners p_coins at p_indices_coins, and the corners moved out by the seam overlap with
    // their indices (none: copies of the plain ones); the outline lies on the plan's sail's
    // skeleton and takes ownership of all five. The zone starts with one empty panel, four
    // parabolic contour modifications in a battens plan, and its default meshing guide.
    t_arbre_zones(std::unique_ptr<t_polygone_3d> p_coins, std::unique_ptr<t_liste_indice> p_indices_coins,
                  std::unique_ptr<t_polygone_3d> p_poly_contour, t_plan_de_coupe* p_parent,
                  std::unique_ptr<t_polygone_3d> p_coinsAvecRecou,
                  std::unique_ptr<t_liste_indice> p_indices_coinsAvecRecou);
    t_arbre_zones(const t_arbre_zones&) = delete;
    t_arbre_zones& operator=(const t_arbre_zones&) = delete;
    // Frees the branches, the zone seam, the outlines and so on down to the additional panels.
    // Display objects and lists that only refer to what others own are emptied first without
    // freeing their entries.
    ~t_arbre_zones() override;

    // ---- the zone as its seams see it ---------------------------------------------------------
    // The outline the zone's seams and panels work on: the zone's own one, or for a split zone
    // the outline of its single flat panel, built on the first read after an invalidation (see
    // ConstruireContourZoneRefendue). It stays the zone's.
    t_contour_zone* Getcontour() override;
    t_contour_zone* Getcontour_zone() override { return f_contour_zone.get(); }
    // The plan's sail; nil without plan or sail.
    ISailContext* GetVoile() override;
    int32_t GetSurfaceReferenceType() override { return f_SurfaceReferenceType; }
    // The plan's kind; -1 without plan.
    int32_t GetType_Plan() override;
    // Whether the plan holds this zone as the root of its tree.
    bool EstZoneRacineDuPlan() override;
    // The plan's root zone; nil without plan.
    ISeamZone* GetZoneRacinePlan() override;
    // The zone's own furling-strip fields.
    bool GetUVParams(t_UVParams& pv_params) override;
    // The projections between the reference plane and the surface. A split zone, and every zone
    // under one, is flat: its points stay in the plane. A zone whose outline has no skeleton, or
    // whose sail has no surface of its kind, misses: (-1, -1, -1), off the surface, no triangle.
    using ISeamZone::Point_PlanRef_To_Surface;
    t_vect3 Point_PlanRef_To_Surface(t_vect2 p_Point, bool& pv_out,
                                     ptr_triangleSurface& pv_ptr_triangleSurface, bool& pv_interOnMould,
                                     t_vect3& pv_normale, bool p_UseNearestTriangleIfNoInterFound,
                                     bool p_flatVoileSk, bool p_forceCalculNonFlatZone,
                                     t_vect3 p_RefPlanOriginReplacementPoint,
                                     bool p_UseRefPlanOriginReplacementPoint,
                                     bool p_ExcludeSurfaceMargin) override;
    t_vect3 Point3d_To_Surface_WithLocalNormalVect(t_vect3 p_Point, bool& p_out,
                                                   ptr_triangleSurface& p_ptr_triangleSurface) override;
    t_vect3 Point3d_To_Surface(t_vect3 p_Point, bool& p_out,
                               ptr_triangleSurface& p_ptr_triangleSurface) override;
    // The plane point on the surface without triangle or normal.
    t_vect3 Point_PlanRef_To_Surface(t_vect2 p_Point, bool& pv_out, bool& pv_interOnMould,
                                     bool p_UseNearestTriangleIfNoInterFound, bool p_flatVoileSk,
                                     bool p_forceCalculNonFlatZone);
    // p_poly3dDest (emptied first) receives, in order, the surface points of the source's points
    // that fall on the surface.
    void Polygone_PlanRef_To_Surface(const t_polygone_2d& p_poly2dSource, t_polygone_3d& p_poly3dDest);
    // The approximate normal of the zone's surface near the point; the plane normal without that
    // surface.
    t_vect3 CalculNormaleLocaleApprox(t_vect3 p_pointProcheSurface);
    // On the zone's surface; in a flat zone the straight line of 21 points between the seam's ends.
    std::unique_ptr<t_polygone_3d>
    geodesic(t_couture& p_couture, std::vector<ptr_triangleSurface>& p_refTriangle, float p_precision,
             int32_t p_nbIterationMax, int32_t& p_methodUsed, std::string& p_DebugInfoCalc,
             bool p_useLocalNormalVect, int32_t p_debugParam, bool p_ForceHautePrecisionAuxExtremites,
             bool p_ForceMoyenne) override;
    // The seams of the given kinds in the tree (every seam with the empty set), as the full
    // listing below orders them; zone seams are not among them.
    void RemplirListePolysCoutures(t_setTypeCouture p_typeCouture,
                                   std::vector<t_couture*>& p_liste_ElemCouturesOut) override;
    // Through the script operations' slot; none while it is empty.
    std::unique_ptr<t_polygone_3d> ShootGeodesic(t_vect3 p_start, t_vect3 p_direction, float p_length,
                                                 t_liste_vect3* p_normals, const t_polygone_3d* p_limit,
                                                 bool p_stop, float p_snap,
                                                 ptr_triangleSurface p_startTriangle) override;

    // ---- seams, internal patches, paired seams, string-sail curves ----------------------------
    // The seam at the index, still the zone's; EListError outside the list.
    t_couture* get_couture(int32_t i_couture) const;
    int32_t NbCoutures() const;
    // The seam's index; -1 when it is not one of the zone's seams.
    int32_t GetIndiceCouture(const t_couture* p_couture) const override;
    t_couture* get_PatchInterne(int32_t i_Patch) const;
    int32_t NbPatchesInternes() const;
    // The sub-patches over all patch seams.
    int32_t NbPatchesInternesInduits();
    // The patch seam and the sub-patch of the induced patch p_idPatchInterneInduit, counting the
    // sub-patches of each patch seam in turn; -1 and -1 at or past the total.
    void IndicesCorrespondantPatchInterneInduit(int32_t p_idPatchInterneInduit,
                                                int32_t& p_idCouturePatchInterne, int32_t& p_idSousPatch);
    // The sub-patches of the patch seams before p_indiceCoutPatch, plus p_indiceSousPatch.
    int32_t Get_IndicePatchInterneInduit_With_IndiceCoutPatch_IndiceSousPatch(int32_t p_indiceCoutPatch,
                                                                              int32_t p_indiceSousPatch);
    t_couture* get_courbeStringSail(int32_t p_indice) const;
    int32_t NbCourbeStringSail() const;
    // Through the panel operations' slot; without it, the entries of the seam's contour list.
    int32_t get_NbContourPatchInterne(int32_t p_indice);

    // Appends the seam, which the zone owns from then on, and the panel, dart and contour
    // modification entries it brings; returns its index. In a plan whose panels lie between
    // seams, a seam that cannot bound panels (RaisonCoutureNonPlacable) is refused: it is kept
    // aside (f_couturesRefusees), the reason is logged and -1 returned, so that the panels of the
    // seams accepted still tile the zone.
    int32_t ajouter_couture(std::unique_ptr<t_couture> p_couture);
    // ajouter_couture for a caller that keeps no pointer to the seam: a seam refused is freed at
    // once rather than kept aside for the zone's life.
    int32_t AjouterCoutureOuLiberer(std::unique_ptr<t_couture> p_couture);
    // Appends a seam read from a file as ajouter_couture does, but keeps it even when it cannot
    // bound panels: what the file holds is written back as it was read, and its panels are those
    // the zone makes of it. pv_raison says why it cannot (RaisonCoutureNonPlacable), or is empty.
    int32_t AjouterCoutureLue(std::unique_ptr<t_couture> p_couture, std::string& pv_raison);
    // Why the seam cannot bound panels of this zone: an end that lies on no segment of the zone's
    // outline (a line that missed the outline gives no crossings), or two ends at one point.
    // Empty when it can, or when the zone has no outline to judge by.
    std::string RaisonCoutureNonPlacable(const t_couture& p_couture);
    // Takes the seam out with the entries it brought. The seam is handed back, or freed (and
    // nothing handed back) with p_DestroyCouture. An index outside the list, or a seam that is
    // not the zone's, changes nothing; such a seam stays the caller's. A seam the zone refused is
    // handed back (or freed) alone.
    std::unique_ptr<t_couture> retirer_couture(int32_t p_indexCouture, bool p_DestroyCouture);
    std::unique_ptr<t_couture> retirer_couture(const t_couture* p_couture, bool p_DestroyCouture);
    // Appends the patch seam with its per-patch entries and one panel record; returns its index.
    int32_t ajouter_couture_patchInterne(std::unique_ptr<t_couture> p_couture);
    // Frees the patch seam with its entries and the records of its sub-patches. An index outside
    // the list changes nothing.
    void retirer_couture_patchInterne(int32_t p_indexCouture);
    int32_t ajouter_couture3DL(std::unique_ptr<t_couture3DL> p_couture3DL);
    // Frees the pair; an index outside the list changes nothing.
    void retirer_couture3DL(int32_t p_indexCouture3DL);
    int32_t ajouter_courbeStringSail(std::unique_ptr<t_couture> p_courbeStringSail);
    // A new seam across the zone, the caller's (not added to the zone), through p_point along
    // p_dir, its ends where that line crosses the zone's projected outline: of kind p_type_courbe
    // with overlap p_recou, or a copy of p_coutureReference (mirrored with
    // p_coutureReferenceSymAxis) moved onto those crossings. With
    // p_adapteOrientationPourEviterIntersection it runs along the zone's last seam instead,
    // through its last panel. Through the script operations' slot; none while it is empty or
    // when the line misses the outline.
    std::unique_ptr<t_couture> CreerCouture(float p_recou, t_type_courbe p_type_courbe, t_vect2 p_point,
                                            t_vect2 p_dir, const t_couture* p_coutureReference,
                                            bool p_adapteOrientationPourEviterIntersection,
                                            bool p_coutureReferenceSymAxis,
                                            int32_t p_precision_polygone_specifique,
                                            bool p_UseGeodesikAsReference);
    // The offset of the next patch of a patch block and whether the reference polyline's first
    // end lies on the reef (see the layout scripts' Script_GetInfosOffsetPatchBloc). Through the
    // script operations' slot; while it is empty no offset, the first end not on the reef and
    // nothing appended.
    // Finds the reference of the block's next placement step (see the layout scripts'
    // Script_RechercherReference). Through the script operations' slot; the reference stays as it
    // is while it is empty.
    void Script_RechercherReference(t_reference_decoupe& p_reference, T_BlocScriptDecoupe& p_BlocScript);
    void Script_GetInfosOffsetPatchBloc(const t_reference_decoupe& p_reference,
                                        const T_BlocScriptDecoupe& p_BlocScript,
                                        int32_t p_NbCouturesPoseesDansBloc, bool& pv_PRefDebIsOnReef,
                                        t_vect2& pv_directionOffset,
                                        t_polygone_2d* p_polyPortionContourReefAvecOffset);

    // Lays p_NbSeams geodesic seams evenly across the zone, between the points of the sail's
    // luff and leech at the same height with p_planHoriz, else between the points of its head and
    // foot at the same ratio; a line that misses the zone's outline lays none. Then rebuilds the
    // zone as moved.
    void CreateSeamsForPlanBeforeBroadseaming(bool p_planHoriz, int32_t p_NbSeams);

    // ---- split and merge ---------------------------------------------------------------------
    // Cuts the zone in two along the zone seam p_couture, which the zone owns from then on (none:
    // along the zone seam it holds; nothing happens when it holds none either), with the overlap
    // p_recou. Branch A lies on the outline walked backwards from the seam's start to its end,
    // branch B on the rest; existing branches keep their contents and take the new outlines.
    // Both branches are rebuilt, their own split zones too when
    // p_rebuildChildElemsInZoneRefendueRecurse. A seam ending off the outline raises
    // EZoneSeamOffOutline, the zone unchanged (the seam given is freed).
    void Couper_Zone(std::unique_ptr<t_couture> p_couture, float p_recou,
                     bool p_rebuildChildElemsInZoneRefendueRecurse);
    // Frees both branches, the zone seam and the split display mesh; the zone is a leaf again,
    // everything invalid.
    void Coller_Zones();
    // Keeps the zone seams that run across the sail from luff to leech (in a split zone: those
    // within 45 degrees of the foot), merges away every other one with its branches, and goes on
    // into the branches kept. Nothing without a sail or skeleton.
    void supprimerCouturesFillesNonXCut();

    // ---- invalidation and rebuild ----------------------------------------------------------
    // Drops what depends on the part p_typeInvalidation names (p_elementModifie: the seam that
    // changed, or none), in the branches too from PI_RECURSE and in the layers with PI_ALL.
    // Nothing is recomputed.
    void invaliderZone(t_type_invalidation p_typeInvalidation, const t_couture* p_elementModifie,
                       t_propagation_invalidation p_propagationInvalidation);
    // Marks the display objects out of date, here and in the whole subtree; frees nothing.
    void invaliderRepresentation3d();
    // Marks every dart out of date.
    void invaliderPinces();
    // Places the zone's seams, patches and curves again after its outline or a setting changed:
    // by their positions when p_IsZoneModified (the outline moved), else from their constraints;
    // cuts the zone again along its zone seam and, with MR_ALL, gives the layers the zone's
    // outline and rebuilds them. p_elementModifie is the seam that changed (none); the slides
    // above it are spaced again with p_moveUpperSlides. Seams of a split zone or of a zone under
    // one stay as they are unless p_rebuildChildElemsInZoneRefendueRecurse.
    void reconstruireZone(t_type_invalidation p_typeInvalidation, bool p_IsZoneModified,
                          t_mode_reconstruction p_ModeReconstruction, t_couture* p_elementModifie,
                          bool p_rebuildChildElemsInZoneRefendueRecurse, bool p_moveUpperSlides);
    // Takes copies of the outline, corners and indices (with and without overlap) of p_zone's
    // current outline; everything invalid after.
    void CopierContourZone(t_arbre_zones& p_zone);
    // A top layer of the plan (not the root) takes the plan's outline variant again: the sleeve
    // outline, or the outline with or without batten negatives. Any other zone is left alone.
    void ActualiserContourDepuisPlan();

    // ---- the zone record of the sail design stream ---------------------------------------------
    // Reads the record written with the stamp p_version into this zone, depth first: settings,
    // then the zone seam with branches A and B or the leaf contents, then the layers, created on
    // p_arbreParentPourAjoutLayers (none: on this zone) and thrown away again unless
    // p_LireLayers. p_optimisation_NoYarnScriptCalculation skips the string-sail rebuild;
    // p_useSeamCornerIdsFromFile goes to every seam read. The plan's root ends with the split
    // zone, seam limit and symmetry passes. A damaged record (cut short, a count beyond the
    // bytes left, a kind out of range, nesting beyond kMaxZoneTreeDepth, a zone seam off the
    // outline) raises EReadError, the zone then holding part of the record.
    void LireZoneFromStream(TStream& p_stream, const t_chaine8& p_version,
                            t_arbre_zones* p_arbreParentPourAjoutLayers, bool p_LireLayers,
                            bool p_optimisation_NoYarnScriptCalculation, bool p_useSeamCornerIdsFromFile);
    // Writes the record in the format of the stamp p_version, each group under the gate it is
    // read with. With p_allManual the cutting script goes out without blocks and every seam
    // explicitly, so that a reader takes them as laid by hand; branches and layers are written
    // without it. The reference points go to every seam writer. A zone that has no meshing guide
    // gets its default one first; one that still has none raises EWriteError naming the zone.
    void EcrireZoneToStream(TStream& p_stream, const t_chaine8& p_version, bool p_allManual,
                            const t_liste_vect3* p_listePtsReferenceSource,
                            const TStringList* p_listePtsReferenceIDSource);

    // ---- layers --------------------------------------------------------------------------------
    // A layer on the zone: a new zone of the plan on copies of the zone's current outline, laid on
    // this zone, with the zone's split ancestry, meshing guide (copied), offset angle, meshing
    // method, precision and corner angle threshold, and the plan's outline variant when this is
    // the root. With p_AddToLayerList it is appended to the layers (identifiers renumbered) and
    // stays theirs; otherwise it lies on the zone's own outline and the caller owns it.
    OwnedOrBorrowed<t_arbre_zones> CreateNewLayer(bool p_AddToLayerList);
    // Names the subtree after this zone: branches "_A" and "_B", layer i "-i", recursively.
    void MAJIdentificateurs();
    // Frees layer p_idLayer, its own layers taking its place in order (whatever p_keepSubLayers
    // says), and renumbers; nothing for an index outside the layers.
    void DeleteLayer(int32_t p_idLayer, bool p_keepSubLayers);
    // The zone of the subtree whose identifier or sail-wide label is the text: this zone, then each
    // layer and what lies in it, then branch A's subtree and branch B's. False and none when no
    // zone has it.
    bool rechercher_arbre_par_identificateurZone(const std::string& p_identificateur,
                                                 t_arbre_zones*& pv_arbre);
    // The zone that p_arbre is a branch of, with none as layer; for a branch of a layer, the zone
    // the layer lies on, with the layer. False (both none) when p_arbre is no branch in the
    // subtree.
    bool rechercher_parent_arbre(const t_arbre_zones* p_arbre, t_arbre_zones*& pv_arbreParent,
                                 t_arbre_zones*& pv_Layer);
    // The same by identifier; a layer named so gives the zone it lies on with itself as layer.
    // p_SelfIsLayer changes nothing.
    bool rechercher_parent_arbre_par_identificateurZone(const std::string& p_identificateur,
                                                        t_arbre_zones*& pv_arbreParent,
                                                        t_arbre_zones*& pv_Layer, bool p_SelfIsLayer);
    // Gathers copies of the additional panels of the subtree (this zone, branch A's subtree,
    // branch B's, then each layer's) into this zone's list, freeing every other list; none
    // when nothing was gathered.
    void MergeAndCleanAdditionalPanelList();

    // ---- passes over the tree after it is read or rebuilt --------------------------------------
    // Rebuilds the split zones of the subtree; p_coutureFilleModifiee tells whether a zone seam
    // curve changed (cleared first with p_root).
    void RebuildZoneRefendueRecurse(bool p_forced, int32_t p_useSide, bool& p_coutureFilleModifiee,
                                    bool p_root, bool p_coutureRedresseOk);
    // Snaps seam ends to nearby corners and seam ends over the subtree: p_forced 0 or more forces
    // every end with p_forcedThreshold, a negative value follows each zone's switches.
    void AdjustSeamLimitsRecurse(bool p_checkNonCroisement, int32_t p_forced, float p_forcedThreshold,
                                 t_arbre_zones* p_arbreRef);
    // Mirrors the symmetric zones of the subtree from their sisters: the zone, then branch A's
    // subtree and branch B's when it is cut, then each layer's; the first zone rebuilt, or none.
    // p_forced and p_arbreRef are not used.
    t_arbre_zones* RebuildZoneSymmetricRecurse(bool p_forced, t_arbre_zones* p_arbreRef);
    // The three passes a rebuilt or read tree ends with, over this zone's subtree in this order:
    // split zones, seam limits (the zones' own switches, crossing seams joined), symmetric zones.
    void RebuildSplitLimitsAndSymmetry();

    // ---- symmetric zones -------------------------------------------------------------------------
    // A zone marked symmetric is the mirror image of its sister branch across the plane through
    // the parent's zone seam and the parent's mean normal. Mirrors this zone when it is marked,
    // its parent is found from the plan's root and is cut; the zone, else none. A plane that
    // cannot be found (zone seam ends together, or along the mean normal) leaves it as it is.
    t_arbre_zones* RebuildZoneSymmetric(bool p_forced, t_arbre_zones* p_arbreRef);
    // Whether a zone above this one (through branches and layers, up to the plan's root) is
    // marked symmetric.
    bool isParentSymmetricRecurse();
    bool GetIsZoneSymmetric() const { return f_IsZoneSymmetric; }
    // The same value changes nothing; true under a symmetric ancestor is ignored. Marking clears
    // the mark of every zone below through branches; any change invalidates the zone entirely.
    void SetIsZoneSymmetric(bool p_value);
    // Branch A and branch B unmarked through the setter, and their branches; layers keep theirs.
    void SetChildsNotSymmetricRecurse();
    // Makes the zone the mirror image of p_brancheOpposee across the plane through p_PtAxeSym
    // with the unit normal p_normalePlanSym: its seams, internal patches and script removed and
    // its branches merged, then the opposite zone's settings copied and its zone seam (branches
    // following, sides exchanged), seams, internal patches and meshing guide mirrored onto this
    // zone's outline, with the mirrored part of their panel records. Seams whose mirror misses the
    // outline are left out. Built with the panels (src/panels/zone_symmetry.cpp).
    void ReproduireSymetriquement(t_arbre_zones& p_brancheOpposee, t_vect3 p_PtAxeSym,
                                  t_vect3 p_normalePlanSym);

    // ---- seam limits ---------------------------------------------------------------------------
    // The switches and threshold are stored only; the next adjustment reads them.
    bool GetadjustSeamStart() const { return f_adjustSeamStart; }
    void SetadjustSeamStart(bool p_value) { f_adjustSeamStart = p_value; }
    bool GetadjustSeamEnd() const { return f_adjustSeamEnd; }
    void SetadjustSeamEnd(bool p_value) { f_adjustSeamEnd = p_value; }
    float GetSeamAdjustementThreshold() const { return f_SeamAdjustementThreshold; }
    void SetSeamAdjustementThreshold(float p_value) { f_SeamAdjustementThreshold = p_value; }
    // Pulls the ends of this zone's seams and zone seam onto the nearest corner or other seam end
    // closer than the threshold on every axis (p_forced 0 or more: every end with
    // p_forcedThreshold; negative: the zone's switches and threshold), then onto the outline.
    // Script seams that reuse a snap point or shrink to nothing are removed; with
    // p_checkNonCroisement consecutive crossing seams are joined. p_arbreRef (none: this zone)
    // gives the plane and the tree of the snap points.
    void AdjustSeamLimits(bool p_checkNonCroisement, int32_t p_forced, float p_forcedThreshold,
                          t_arbre_zones* p_arbreRef);

    // ---- bulk edits and seam listing -----------------------------------------------------------
    // Makes the layouts of the zone hand-made: seams lose their script marks, the cutting script
    // or the thread scripts go, panel records lose their script flags; the zone is then rebuilt.
    // A patches-plan zone with a block-patch script (unless p_AlsoForBlocPatches) or with no seam
    // (unless p_alsoForOtherPatchesWithNoSeams) is left alone. p_recurse goes on through branches
    // and layers; the root call (p_root) with p_invalideEtReconstruit ends with
    // RebuildSplitLimitsAndSymmetry.
    void SetAllScriptsToManual(bool p_recurse, bool p_root, bool p_invalideEtReconstruit,
                               bool p_AlsoForBlocPatches, bool p_alsoForOtherPatchesWithNoSeams);
    // Every seam and the zone seam get no overlap; the zone is rebuilt; recursion and the ending
    // passes as SetAllScriptsToManual.
    void SetSeamWidthTo0(bool p_recurse, bool p_root, bool p_invalideEtReconstruit);
    // The material-from-script flag of every panel record of the zone.
    void SetGroupeTissuFromScript(bool p_value);
    // Lists the seams of the subtree with their polylines (new objects appended to the lists
    // given, which own them) and labels. With an empty kind set the zone seams are listed first
    // (into the "Filles" lists, then the branches), every seam with its materials and grain
    // sides ("Seam<n> ($mat1 = ...)($mat2 = ...)" and the side texts); with a set, only seams of
    // those kinds at real length, labelled "Slide <i>" or "Batten <i>" when the set holds those
    // kinds. Layers come last. Every list may be nil; seams stay the zones'.
    void RemplirListePolysCoutures(t_liste_polygone_3d* p_liste_PolyCouturesFilles,
                                   t_liste_polygone_3d* p_liste_PolyCoutures,
                                   TStringList* p_stringListinfoPanneau,
                                   t_liste_polygone_3d* p_liste_PolyCouturesFillesNormales,
                                   t_liste_polygone_3d* p_liste_PolyCouturesNormales,
                                   t_setTypeCouture p_typeCouture,
                                   std::vector<t_couture*>* p_liste_ElemCouturesFillesOut,
                                   std::vector<t_couture*>* p_liste_ElemCouturesOut);
    // Frees the projected polylines the script placement searches parallel seams in.
    void Script_PreparerPoseCoutureScript();
    // The internal 3D contour (with overlaps) of the panel, through the panel operations' slot;
    // while it is empty, the zone's cached contour, built first when out of date (nil outside the
    // panels). It stays the zone's.
    const t_polygone_3d* get_contour_interne3D(int32_t p_indicePanneau);

    // ---- string-sail path caches ---------------------------------------------------------------
    // Each zone caches the paths its own thread scripts lay (the own lists own them) and the
    // paths gathered over its subtree (the recursive lists only point at the own lists' paths).
    // Whenever an own cache is emptied, and when a zone is destroyed, the recursive caches of the
    // whole plan are invalidated first, so no valid recursive list keeps a pointer to a freed
    // path.
    //
    // Appends, to each list given, the own cache's items of this zone (laid first when out of
    // date), then recursively of branch A and B when cut and of each layer. Paths, normals and
    // scripts are appended as pointers: they stay the zones'.
    void Recuperer_poly3d_strings(std::vector<t_polygone_3d*>* p_listePoly3dExport,
                                  std::vector<t_polygone_3d*>* p_listePoly3dNormalesExport,
                                  TStringList* p_listeLayerIdent,
                                  std::vector<t_ScriptStringSail*>* p_listeRefScript,
                                  t_liste_indice* p_listeIdSection, t_liste_indice* p_listeIdPass,
                                  bool p_modeRepresentation, bool p_pourMiseAPlat2D);
    // The gathered paths, normals, layer identifiers and scripts of the subtree, gathered again
    // when out of date; valid until the next invalidation of any zone of the plan.
    const std::vector<t_polygone_3d*>& GetRecurseRealStringSailsPaths();
    const std::vector<t_polygone_3d*>& GetRecurseRealStringSailsPathsNormales();
    const TStringList& GetRecurseRealStringSailsId();
    const std::vector<t_ScriptStringSail*>& GetRecurseRealStringSailsRefScript();
    // Marks the gathered caches of this zone and of every zone of the plan's tree out of date.
    void InvaliderCheminsStringSailsDuPlan();
    // The zone's strap scripts (only those on seams with p_onlySanglesSurCoutures), with
    // p_recurse those of the whole subtree too.
    int32_t ReturnSanglesScriptCount(bool p_onlySanglesSurCoutures, bool p_recurse);
    // The tape scripts of the subtree (only those with a scarf overlap of 0 or more with
    // p_onlyWithScarf).
    int32_t ReturnTapesStringSailsScriptCount(bool p_onlyWithScarf);

    // ---- sail-wide numbering -------------------------------------------------------------------
    // Numbers the zones and panels of the subtree from the two running counters, which move on.
    void Raffraichir_identification_globale_Coutures(int32_t& pv_indicePanneau, int32_t& pv_indiceZone);
    // Numbers the internal patches of the subtree from the panel counter, which moves on.
    void Raffraichir_identification_globale_PatchesInternes(int32_t& pv_indicePanneau,
                                                            int32_t& pv_indiceZone);
    // "Z", "P" or "S" and the sail-wide zone number in a panels, patches or fibres plan; "-"
    // without a number or in any other plan.
    std::string GetidentificateurZoneGlobal();
    // The alias (when asked for and not blank) or the label, "P" first for an internal patch,
    // then "_" and the panel, and "_" and the sub-patch when it is not negative.
    std::string GetNomPanneau(int32_t p_idPanneauInterne, int32_t p_idSousPatch, bool p_patchInterne,
                              bool p_UseAlias);
    // The panel or internal-patch record named p_nom (case ignored) in the subtree, with its index
    // in p_idPanneau and this zone as its source; none when no record has that name.
    t_infoPanneau* RechercheInfoPanneauOuPatchInterne(const std::string& p_nom, int32_t& p_idPanneau);

    // ---- split zones ---------------------------------------------------------------------------
    // The split zone this zone lies in; the zone itself when it lies in none.
    t_arbre_zones* GetRefZoneRefendue();
    // The plan's straight-edge threshold; 0.0002 without plan.
    float GetSeuilStraightEdge() const;
    // The identifiers the zone's branches take.
    std::string GetIdentificateurBrancheA() const { return f_identificateurZone + "_A"; }
    std::string GetIdentificateurBrancheB() const { return f_identificateurZone + "_B"; }
    // Which side of the zone seams stays straight, from the zone's switches: left panel 0, right
    // panel 1, top seam 2, bottom seam 3, the first one set; -1 when none is.
    int32_t GetCoteStraightEdge() const;
    // Straightens the zone seam of this zone when it is forced and separates split zones on both
    // sides: p_coutureFilleModifiee is set when its curve changed, p_coutureRedresseOk tells
    // whether the straightening converged (true when nothing was to be done).
    void RebuildZoneRefendue(bool p_forced, int32_t p_useSide, bool& p_coutureRedresseOk,
                             bool& p_coutureFilleModifiee);
    // Whether each tested branch holds a split zone that the zone seam borders; false without a
    // zone seam.
    bool IsCoutureFilleFlatZoneSeparation(bool p_testBrancheA, bool p_testBrancheB);
    // The split zone under this zone that the zone seam p_coutureFille borders; none when a seam
    // ends in the middle of this zone's own zone seam, so that the area is not one piece.
    t_arbre_zones* FindZoneRefendueAdjacente(t_couture& p_coutureFille);
    // Whether one of p_extremites lies within p_tolerance of p_separation nearest to one of its
    // vertices other than the first and the last.
    static bool ExtremiteSurInterieur(const t_polygone_3d& p_separation, float p_tolerance,
                                      const t_liste_vect3& p_extremites);
    // The whole zone developed as one flat panel, through a temporary copy without its seams;
    // none when it cannot be developed. The caller owns the panel.
    std::unique_ptr<t_ImageBase> CalculerPanneauZoneRefendue(bool p_AddElementsInternes, bool p_suiviCouture,
                                                             t_couture* p_coutureRef,
                                                             bool p_nouvelleMethodePourOurletsZoneRefendue);
    // Appends copies of the developed panels of every leaf reached through branches, A before B;
    // layers are not visited.
    void FillListePanneauxRecurse(t_liste_ImageBase& p_listePanneaux);
    // The virtual outline of a split zone from its developed panel p_panneau (none: a flat copy
    // of the zone's own outline); the four virtual edge polylines are filled on the way.
    std::unique_ptr<t_contour_zone> ConstruireContourZoneRefendue(const t_ImageBase* p_panneau);

    // ---- place in the tree --------------------------------------------------------------------
    // Whether p_arbre is this zone or lies in its branches (searched with their layers), or, with
    // p_TestFirstLayers, in this zone's layers.
    bool ArbreIsChild(const t_arbre_zones* p_arbre, bool p_TestFirstLayers) const;
    // The layer of the plan's root that holds the zone: the root for the root and its branches,
    // else the first of the root's layers that holds it; nil when none does or without plan.
    t_arbre_zones* GetTopLayerReference();

    // ---- operations of the panel code and the layout scripts (see zone_operations.h) -----------
    void CloseBranchContourAlongZoneSeam(t_couture& p_couture, t_arbre_zones& p_zoneParent, bool p_option,
                                         float p_demiRecou);
    // Spaces the slides above the moved slide p_couture evenly up to the next batten, reef or
    // corner of each sail edge the sail lists it on, no nearer to a batten or reef than the
    // zone's minimum distance (when set), and places them again on p_contour. Nothing for a seam
    // that is not a slide, or without sail.
    void AjusterPositionSlidesSuperieurs(t_couture* p_couture, t_contour_zone* p_contour);
    // Turns the script seam p_couture (panel p_indiceCouture lies below it) about its start until
    // the developed panel's upper edge makes the block's angular offset with its lower edge: at
    // most five turns, the first by the whole misfit, later ones by three quarters of it; the
    // turns made go to pv_nbIterations. Nothing (0 turns) when the block laid one seam or none,
    // or without a developed panel.
    void AjusterAngleCouture(int32_t p_indiceCouture, t_couture& p_couture, int32_t& pv_nbIterations,
                             int32_t p_nbCouturesPoseesDansBloc, t_reference_decoupe* p_reference,
                             const T_BlocScriptDecoupe& p_bloc);
    // Gives every seam the dispositions p_dispoContraintes without placing it again: the meshing
    // guide, the seams, the string-sail curves and the zone seam, then (p_recurse) branch A,
    // branch B and the layers; each then takes them from where it lies with
    // p_MAJDispoContraintesSelonPositionCourante.
    void ResetDispoContraintesAllSeamsSansReconstruire(bool p_recurse, t_dispoContraintes p_dispoContraintes,
                                                       bool p_MAJDispoContraintesSelonPositionCourante);
    // This zone's panels for the panel check ("DiffPanel_" and the identifier): each row pair of
    // its panel elements refined into bands about a hundredth of the clew-to-head distance wide,
    // each facet coloured by its distance to the zone's reference surface along its normal, from
    // blue (touching) to red (the plan's maximum distance or more), transparent without one.
    // Built on first read after an invalidation; a new maximum of the plan only recolours it.
    t_elt3d_complexe& elt3d_complexe_diff_moule_panneaux_finaux();
    // A new element, the caller's: a copy of the element above, or for a zone cut by a zone seam
    // (a split zone shown as one piece excepted) the gathered elements of its two branches.
    std::unique_ptr<t_elt3d_complexe> elt3d_complexe_diff_moule_panneaux();
    void Script_reconstruire_selon_script(bool p_recupManual_GroupTissu,
                                          const TStringList* p_stringListCurveIdsBackup);
    void Reconstruire_StringSail(bool p_recurse);
    // Panel (strap, in a zone of straps) p_indicePanneau developed flat through a mesh of its own,
    // as a new shape for the caller; none, after "Error : no developed panel", when it gives no
    // single shape (an index outside the panels or straps included). With p_exportePolyDev the
    // developed outline and its 3D outline come back in p_polyDev and p_polyDev3D (each may be
    // nil). The seams' ends are followed with p_suiviExtremitesCoutures (those of p_coutureRef
    // when given), hems laid with p_avecOurlets in panels and patches plans, seam overlaps with
    // p_AvecTracesRecouvrements (from the plan's root with p_pourCalculerPanneauZoneRefendue);
    // p_avecRecouvrementCouture changes nothing. The polylines p_listePoly (with their normals,
    // types and first-point numbers) are laid in as internal lines when all three lists are given;
    // the plan's internal elements with p_AddElementsInternes, as p_forcage forces them. A panel
    // that did not mesh is told after the development, whose shape is still returned.
    std::unique_ptr<t_ImageBase>
    PanneauDeveloppe(int32_t p_indicePanneau, std::unique_ptr<t_polygone_2d>* p_polyDev,
                     std::unique_ptr<t_polygone_3d>* p_polyDev3D, bool p_exportePolyDev,
                     bool p_suiviExtremitesCoutures, bool p_avecRecouvrementCouture, bool p_avecOurlets,
                     const t_reference_decoupe* p_reference, const t_liste_polygone_3d* p_listePoly,
                     const t_liste_polygone_3d* p_listePolyNormales, const t_liste_reels* p_listeTypePoly,
                     const t_liste_reels* p_listeIndicePremierPtPoly, bool p_AddElementsInternes,
                     t_couture* p_coutureRef, float p_seuilAngleRechercheExtCoutures,
                     bool p_AvecTracesRecouvrements, bool p_useRepereLocalProjection,
                     const t_forcageElementsInternes& p_forcage, bool p_ForceInterSectionElemInterneContour,
                     bool p_avecLissagePince, bool p_pourCalculerPanneauZoneRefendue);
    // The ruled strip between panel p_indicePanneau's two seams developed flat, 50 stations a side
    // (p_polyAv standing for a missing lower seam, p_polyAp for a missing upper one, else the
    // sail's foot and head), its grain along the upper side; none after "Error : no developped
    // panel" when it gives no single shape.
    std::unique_ptr<t_ImageBase> PanneauDeveloppeSelonCoutures(int32_t p_indicePanneau,
                                                               bool p_suiviExtremitesCoutures,
                                                               const t_polygone_3d* p_polyAv,
                                                               const t_polygone_3d* p_polyAp);
    // The developed width of panel p_indicePanneau laid from p_reference (may be nil): across its
    // grain (mode 0), its largest (1) or for radial panels (2); 0 for any other mode. Raises
    // Exception "Error : no developed panel" when the panel does not develop. p_debugOutputFile
    // names a diagnostic drawing of the shape (none when empty).
    float LargeurPanneau(int32_t p_indicePanneau, const t_reference_decoupe* p_reference, int32_t p_mode,
                         const std::string& p_debugOutputFile = {});
    // The development of the request's panel by the panel code (or the slot standing in for it).
    std::unique_ptr<t_ImageBase> DevelopperPanneau(const t_demandePanneauDeveloppe& p_demande);
    // Gives seam pv_couture a polar spline curve (not parametrised) converted from its own. A
    // geodesic seam cannot carry one: a plain copy of it takes the curve and its place in the
    // zone, the geodesic seam is freed and pv_couture points to the copy.
    void ConvertSeamTypeToSPolaire(t_couture*& pv_couture);
    // The developed edge along seam p_indiceCouture (-1: the zone seam) that a straightening
    // keeps straight, in the frame of its own chord, as a spline and as a polyline: the upper edge
    // of the panel before the seam with p_coteAvant, else the lower edge of the panel after it;
    // for the zone seam, the split zone beside it on the p_coteAvant (right) side or the other.
    // False, both emptied, in a zone delimited by seam pairs, for a zone seam without a split zone
    // beside it, or when the panel does not develop.
    bool CalcSplinePincePourRedressementCouture(int32_t p_indiceCouture, t_Spline& pv_spline, bool p_debug,
                                                bool p_coteAvant, t_polygone_2d& pv_poles);
    // Moves the inner control points of p_couture (seam p_indiceCouture of the zone, -1 for the
    // zone seam), whose polar spline curve is p_courbe, across the seam until the developed edge
    // on the p_coteAvant side deviates from its chord by less than p_seuil / 1.5 everywhere. A
    // curve that does not have 40 control points gets them first. Stops after 351 rounds or when
    // the deviation grows; the best positions met are kept then. pv_succes tells whether it
    // ended within p_seuil.
    void RedresserSPolaire(int32_t p_indiceCouture, t_courbe_spolaire& p_courbe, float p_seuil,
                           bool p_coteAvant, t_couture& p_couture, bool& pv_courbeModifiee,
                           int32_t& pv_nbIterations, bool& pv_succes);
    // Appends the end points of the zone's own seams (p_coutures), of its zone seam
    // (p_couturesFilles) and, with p_recursif, the same for its branches and layers.
    void FillListeExtremitesCoutures(t_liste_vect3& pv_liste, bool p_couturesFilles, bool p_recursif,
                                     bool p_coutures);
    // Whether a seam of the branches asked for (their zone seams, branches and layers included)
    // ends on the interior of this zone's zone seam; false without a zone seam.
    bool ExtremiteSurCoutureFille(bool p_brancheA, bool p_brancheB);
    void FillOutlineEdges3D(t_liste_polygone_3d& pv_edges);

    // ---- passes the zone's rebuild runs ------------------------------------------------------
    // Lays the slide seams again from the four slide scripts (head, luff, foot, leech, each
    // between its two sail corners), reusing the zone's slide seams in order. When the zone had
    // slide seams or placed some: those not reused go, the batten seams come first in the list,
    // every seam is placed again on the outline and the zone is invalidated completely. Without
    // a sail nothing changes; an edge without corner nodes at its ends gets no slide.
    void Script_reconstruire_Slides();
    // The slides of the edge from the sail corner p_start3d to p_end3d by p_ScriptSlides, between
    // the corner nodes of p_listeNoeudBattensCorners (corners and full-batten ends, sorted along
    // the outline) at its ends. p_iSlide counts the slide seams made or reused; the first
    // p_nbSlidesIni are the zone's slide seams at the indices p_listeIndicesSlides, reused in
    // turn. With p_ParamUpperIsStart the top slide lies at the start (not on the leech); the seams
    // are made nearest first from the start with p_ListeFinaleSensIndicesCroissants, else from
    // the end. p_dirsupport is not used. A spacing of 0 or less places no slide between the ends.
    void Script_reconstruire_Slides_OneSide(const T_ScriptSlides& p_ScriptSlides, t_vect3 p_start3d,
                                            t_vect3 p_end3d, int32_t& p_iSlide, int32_t p_nbSlidesIni,
                                            const t_liste_indice& p_listeIndicesSlides,
                                            const t_liste_NoeudModifContour& p_listeNoeudBattensCorners,
                                            t_vect2 p_dirsupport, bool p_ParamUpperIsStart,
                                            bool p_ListeFinaleSensIndicesCroissants);
    // The slide seam at the outline point p_point3d across the outline tangent p_tgte3d: both
    // projected on the reference plane for the plane form.
    t_couture* NouvelleCoutureSlide(t_vect3 p_point3d, t_vect3 p_tgte3d, int32_t& p_iSlide,
                                    int32_t p_nbSlidesIni, const t_liste_indice& p_listeIndicesSlides,
                                    float p_offSet, int32_t p_OffsetMode, bool p_SansModifContour);
    // A slide seam from the outline point p_point2d1 straight across the zone, perpendicular to
    // the direction to p_point2d2 and towards the plane's origin, to where it leaves the outline;
    // a point where that line only touches the outline is moved 0.001 along the edge to find
    // the far end. The slide seam listed at p_iSlide is moved there while p_iSlide is below
    // p_nbSlidesIni, else a new slide seam is added; it takes the offset, its mode and the
    // no-contour-change switch, and p_iSlide moves on. None, p_iSlide unchanged, when the line
    // does not cross the outline or the zone refuses the new slide.
    t_couture* NouvelleCoutureSlide(t_vect2 p_point2d1, t_vect2 p_point2d2, int32_t& p_iSlide,
                                    int32_t p_nbSlidesIni, const t_liste_indice& p_listeIndicesSlides,
                                    float p_offSet, int32_t p_OffsetMode, bool p_SansModifContour);
    // The shape curves' control points set by formula variables; they are set where the variables
    // are read, so nothing moves here.
    void AjusterShapeCurvesControlPointsWithVariables(bool p_reconstruireSelonContrainte,
                                                      t_contour_zone* p_contour_zone);
    // Moves the curve points linked to other curves, in the order of their links, and places the
    // moved curves again on p_contour_zone (from their constraints with
    // p_reconstruireSelonContrainte); only the zone seam's links with p_SeulementCoutureFille. A
    // batten reference gives its last end for point 1, else its first, at real length.
    void AjusterShapeCurvesAvecLienCourbes(bool p_reconstruireSelonContrainte, t_contour_zone* p_contour_zone,
                                           bool p_SeulementCoutureFille);
    // The zone's point links resolved into curve pairs (p_liste emptied first), each reference
    // curve before the curves linked to it: the string-sail curves' and the seams' links unless
    // p_SeulementCoutureFille, then the zone seam's when the zone is cut. A reference is looked for
    // among the string-sail curves, the seams, then the battens of the sail's battens plan
    // ("Batten_" and the rank); links to no curve are dropped. Links in a cycle come out last
    // first.
    void ConstruireLiensCourbesOrdonnes(t_ListeLienPointsCourbes& p_liste, bool p_SeulementCoutureFille);
    // The older rebuild of a zone holding paired seams: its seams replaced by those interpolated
    // between each pair.
    void OLD_reconstruire_3DL();

    // ---- battens, reefs, slides, telltales and bands along the edges ---------------------------
    // One record per element of the kind, filled on first read and kept until the zone's
    // invalidation; the list stays the zone's.
    const t_liste_infosLatte& ListeInfosLatte();
    const t_liste_infosLatte& ListeInfosRis();
    const t_liste_infosLatte& ListeInfosSlides() override;
    const t_liste_infosLatte& ListeInfosPenons() override;
    const t_liste_infosLatte& ListeInfosBandeVisu();
    // Appends the zone's reef seams, then orders the whole list by the height of the seams'
    // middles, lowest first. The seams stay the zone's.
    void RemplirReefList(std::vector<t_couture*>& p_listeReef);
    // Appends the slide seams whose first end lies on edge p_edge of the outline (0 luff, 1 head,
    // 2 foot, 3 leech), from the corner that starts it up to the next one; any other edge
    // appends nothing.
    void RemplirListeSlideOnEdge(std::vector<t_couture*>& p_listeSlide, int32_t p_edge);
    // Appends the zone's seams, then those of branch A, branch B and each layer, recursively.
    void RemplirListFinalSeams(std::vector<t_couture*>& p_listeSeams);
    // Replaces the list of the kind (either batten kind for the battens) by a new one: empty
    // unless the zone lies in a battens plan (battens, slides) or a details plan (reefs,
    // telltales, bands); else one record per seam of the kind, along the foot from the tack, up
    // the leech from the clew, along the head from the peak, then the seams not on those edges
    // in list order.
    void RemplirListesInfosBords(t_TypeCouture p_type);

    // ---- panels ----------------------------------------------------------------------------------
    // How the seams bound the panels: 0 one seam between two panels, 1 a panel between the two
    // seams of each pair (star and finger patches), 2 patch blocks, 3 straps of a fibres plan (2
    // there without straps).
    int32_t GetTypeDelimitationPanneau() const override;
    // Whether the star and finger patches of the script overlap their neighbours by a negative
    // amount (1) or not (0); the stored option without script blocks, 0 in a fibres plan.
    int32_t GetOptionDelimitationPanneau() const;
    int32_t GetNbPanneaux() const override;
    // The material group of panel p_indice's record; empty when the zone has no such record.
    std::string GetGroupeTissuPanneau(int32_t p_indice) const override;
    // The outline points (of the projected outline) that place the grain-line reference and the
    // patch reference: a stored index as it is, else the point nearest the stored point, stored.
    // In a patch-block zone split from its parent that holds seams of its own, the point where
    // the line from the middle of the parent's zone seam through the middle of seam 0 leaves the
    // outline, found again on every call and not stored.
    int32_t GetIndicePointReferenceDroitFilPanneauPourPose();
    int32_t GetIndicePointReferencePanneauPourPose2();
    // The identifier of the zone holding p_u (a point of this zone's reference plane): with
    // p_selectFinalChildZone the deepest zone met that contains it (searched in this zone's
    // branches, then from the plan's root with p_startFromTopIfNotFound), else the first. With
    // p_listeIdent, every zone carrying a layout that contains the point is gathered into it and
    // into p_listeZones (may be none; the zones stay in their tree). "" when no zone holds it.
    std::string Get_Ident_Zone(t_vect2 p_u, bool p_selectFinalChildZone, bool p_startFromTopIfNotFound,
                               TStringList* p_listeIdent, std::vector<t_arbre_zones*>* p_listeZones);
    int32_t NbCoutures3DL() const;
    // The pair at the index, still the zone's; EListError outside the list.
    t_couture3DL* get_couture3DL(int32_t p_indice) const;
    // Puts p_NewCouture in the place of p_OldCouture among the seams, or, when p_OldCouture is the
    // zone seam, cuts the zone again along p_NewCouture with its overlap. The displaced seam is
    // handed back; none (and p_NewCouture freed) when p_OldCouture is neither. A zone seam off
    // the outline raises EZoneSeamOffOutline, the zone keeping its old zone seam.
    std::unique_ptr<t_couture> RemplacerCouture(const t_couture* p_OldCouture,
                                                std::unique_ptr<t_couture> p_NewCouture);
    // The panel holding p_u (a point of this zone's reference plane), looked for from the last
    // panel down in the internal contours, or in their 3D contours seen in p_arbreProjection's
    // reference plane when it is given; -1 when none holds it or the zone is cut.
    int32_t Get_Id_Panneau(t_vect2 p_u, t_arbre_zones* p_arbreProjection);

    // ---- internal contour display ----------------------------------------------------------------
    // A new display of p_arbreZone's panel contours (through its branches with p_recursivite),
    // kept by this zone in place of the one before: a composite "ee" of kind "tt" at the origin
    // drawing polylines, filled by maillageContoursInternesGraphique with the sail's material
    // groups.
    t_elt3d_complexe& TestContoursInternes(t_arbre_zones& p_arbreZone, bool p_recursivite,
                                           int32_t p_numPanneau, bool p_dessinerContoursInternes,
                                           bool p_dessinerCoinsInternes);
    // Adds to p_element a copy of p_arbreZone's cached wireframes, or with p_recursivite on a zone
    // cut by a zone seam those of branch A then branch B instead. The cache, built when out of
    // date, holds for each panel (all with p_numPanneau -1, else that one) a wireframe of its 3D
    // contour with overlaps and one of its 3D corner polygon, as asked, in the colours of its
    // material group in p_listeGroupTissu; it serves every later request until the zone is
    // invalidated, whatever is asked then.
    static void maillageContoursInternesGraphique(t_arbre_zones& p_arbreZone, t_elt3d_complexe& p_element,
                                                  bool p_recursivite, int32_t p_numPanneau,
                                                  bool p_dessinerContoursInternes,
                                                  bool p_dessinerCoinsInternes,
                                                  const t_listeGroupTissu* p_listeGroupTissu);

    // ---- internal contours of the panels ---------------------------------------------------------
    // The cached contours of panel p_indice, built first when out of date; they stay the zone's
    // until the next invalidation. EListError for an index outside the panel caches. Contours and
    // corners are closed; the seam positions are the start and end indices of each bounding seam
    // on the contour with overlaps, the virtual ends are indices of its points in pairs.
    const t_polygone_2d& get_contour_interne(int32_t p_indice);
    const t_polygone_2d& get_contour_interneSansRecou(int32_t p_indice);
    const t_polygone_2d& get_coins_interne(int32_t p_indice);
    const t_polygone_2d& get_coins_interne_avec_recou(int32_t p_indice);
    const t_polygone_3d& get_coins_interne3D(int32_t p_indice);
    const t_polygone_3d& get_coins_interne3D_avec_recou(int32_t p_indice);
    const t_liste_entiers& Get_indicesPositionsCoutureSurContourInterne(int32_t p_indice);
    const t_liste_entiers& Get_indicesPositionCoutureVirtuelleSurContourInterne(int32_t p_indice);
    // Builds every cache entry of panel p_indice for the delimitation kind and option given and
    // marks it valid; patch blocks (kind 2) are placed from the outline point
    // p_indicePointReference. May move an end of a bounding seam whose anchors cross those of
    // the seam on the panel's other side.
    void BuildPanelInternalContours(int32_t p_indice, int32_t p_typeDelimitation,
                                    int32_t p_optionDelimitation, int32_t p_indicePointReference);
    // The contours of panel p_indice of a patch-block zone and of a strap of a fibres plan.
    void BuildPatchBlockPanelContour(int32_t p_indice, int32_t p_indicePointReference);
    void BuildStrapPanelContour(int32_t p_indice);

    // ---- internal patch contours -----------------------------------------------------------------
    // The cached contours of sub-patch p_indicePatch of patch seam p_indiceCouturePatch, the whole
    // patch built first when that sub-patch is out of date or not there; they stay the zone's until
    // the next invalidation. EListError for a patch seam or sub-patch that is not there. Contours
    // and corners are closed. The support panel is the panel the sub-patch was cut from, -1 for a
    // standalone patch.
    const t_polygone_2d& get_contour_patchInterne(int32_t p_indiceCouturePatch, int32_t p_indicePatch);
    const t_polygone_2d& get_coins_patchInterne(int32_t p_indiceCouturePatch, int32_t p_indicePatch);
    const t_polygone_3d& get_contour_patchInterne3D(int32_t p_indiceCouturePatch, int32_t p_indicePatch);
    const t_polygone_3d& get_coins_patchInterne3D(int32_t p_indiceCouturePatch, int32_t p_indicePatch);
    int32_t get_indicesPanneauxSupport(int32_t p_indiceCouturePatch, int32_t p_indicePatch);
    // Builds every sub-patch of patch seam p_indiceCouturePatch: one for a standalone patch (kind
    // 0), else one per panel the patch covers; the patch's panel records follow the sub-patch
    // count and take the patch seam's quantity.
    void BuildInternalPatchContours(int32_t p_indiceCouturePatch);

    // ---- panel meshes and their display elements -------------------------------------------------
    // Meshes the zone's panels into pv_maillage, numbering seam nodes from pv_iNoeud and
    // extremity nodes from pv_iExt: by the plan kind (a zone cut by a zone seam meshes only in
    // the strings and patches plans), a split zone shown as one piece through an unsplit copy of
    // it (p_forceCreationPanneauPourAffichageMaillageZoneRefenduePatch meshes a patches-plan zone
    // of one panel all the same). A panel that does not mesh stops the meshing of the panels
    // after it and is told to the user once. pv_NumPano and p_calculs2d are only passed on.
    void calculer_panneaux(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                           int32_t& pv_NumPano, bool p_calculs2d,
                           bool p_forceCreationPanneauPourAffichageMaillageZoneRefenduePatch);
    // The same for the sub-patches of the zone's internal patches.
    void calculer_patchInterne(t_3dAdevelopper& pv_maillage, int32_t& pv_inoeud, int32_t& pv_iExt,
                               int32_t& pv_NumPano, bool p_calculs2d);
    // The meshes of the subtree's panels (this zone's, its branches' when it is cut, then its
    // layers'), and of its internal patches (without layers), gathered again on every read; the
    // meshes stay the zones'.
    t_liste_3dAdevelopper& liste_3dAdevelopperCoutures();
    t_liste_3dAdevelopper& liste_3dAdevelopperPatchesInternes();
    // This zone's internal-patch mesh, meshed on first read after an invalidation.
    t_3dAdevelopper& M3dAdevelopperPatchesInternes();
    // This zone's display elements, built on first read after an invalidation and kept: its
    // panels ("Panel_" and the identifier, coloured by their material groups), its panels
    // triangulated on the surface, its internal patches ("Patch_"), an empty element named like
    // those, and its additional panels ("AdditionalPanels_").
    t_elt3d_complexe& elt3d_complexe_panneaux_finaux();
    t_elt3d_complexe& elt3d_complexe_panneaux_finaux_tri();
    t_elt3d_complexe& elt3d_complexe_patchesInternes_finaux();
    t_elt3d_complexe& elt3d_complexe_patchesInternes_finaux_tri();
    t_elt3d_complexe& elt3d_complexe_AdditionalPanels_finaux();
    // Never built: none.
    t_elt3d_complexe* elt3d_complexe_coutures();
    // New elements, the caller's, gathering a copy of this zone's element and the gathered
    // elements of its branches (not for a split zone shown as one piece) and, for the panels,
    // of its layers.
    std::unique_ptr<t_elt3d_complexe> elt3d_complexe_panneaux();
    std::unique_ptr<t_elt3d_complexe> elt3d_complexe_panneaux_tri();
    std::unique_ptr<t_elt3d_complexe> elt3d_complexe_patchesInternes();
    std::unique_ptr<t_elt3d_complexe> elt3d_complexe_patchesInternes_tri();
    std::unique_ptr<t_elt3d_complexe> elt3d_complexe_AdditionalPanels();
    // The closed polygon of the zone's plane meshed and laid on the zone's surface, through the
    // script operations' slot; none while it is empty. Raises Exception when a node misses the
    // surface.
    std::unique_ptr<t_3dFilaire> TriangulatePolygonOnSurface(const t_polygone_2d& p_polygon);
    // The dart spline of seam p_indiceCouture, the zone's dart splines computed first when its
    // are out of date; an empty spline for a seam the zone does not hold. It stays the zone's.
    const t_Spline* get_SplinePince(int32_t p_indiceCouture);
    // Develops every panel and lays, for every seam, the splines through the developed edges on
    // either side of it and the dart between them. Nothing in a zone delimited by seam pairs.
    void CalculerSplinesPince();
    // The dart spline of the zone seam, computed again: exact from the panels developed on either
    // side of it, or, when a seam of a branch ends on it, approximated from strips developed along
    // it. An empty spline without a zone seam. It stays the zone's.
    const t_Spline& GetSplinePinceCoutureFille();
    bool GetSplinePinceCoutureFilleIsApprox() const { return f_splinePinceCoutureFilleIsApprox; }

    // ---- overlaps, post-modifications and records of a panel mesh --------------------------------
    // Appends to pv_polys the zone seams of p_startZone's subtree (the plan's root zone when nil)
    // seen in this zone's plane, except this zone's own and those below it, each with its overlap
    // value and flags into the lists given (each may be nil).
    void CollectZoneSeamPolys2D(t_arbre_zones* p_startZone, t_liste_polygone_2d& pv_polys,
                                t_liste_reels* pv_valeurs, t_liste_Boolean* pv_traces,
                                t_liste_Boolean* pv_recou2Cotes, t_liste_Boolean* pv_recouADroite);
    // Appends the seams bounding panel p_indice (only seam p_indice with p_seuleCouture) seen in
    // this zone's plane, with their overlap values and flags.
    void CollectPanelSeamPolys2D(int32_t p_indice, t_liste_polygone_2d& pv_polys, t_liste_reels* pv_valeurs,
                                 t_liste_Boolean* pv_recouADroite, t_liste_Boolean* pv_recou2Cotes,
                                 t_liste_Boolean* pv_traces, bool p_seuleCouture);
    // Appends the sail outline's four edges (leech, head, luff, foot) in this zone's plane.
    void FillOutlineEdges2D(t_liste_polygone_2d& pv_bords);
    // Appends the overlaps the seams p_polys lay along panel p_indice (sub-patch
    // p_indiceSousPatch of internal patch p_indice when not -1).
    void FillPanelOverlaps(int32_t p_indice, const t_liste_polygone_2d& p_polys, bool p_PourRecouCouturesZone,
                           int32_t p_indiceSousPatch, t_liste_recouvrement& pv_recouvrements,
                           const t_liste_Boolean* p_traces, const t_liste_Boolean* p_recou2Cotes,
                           const t_liste_Boolean* p_recouADroite, const t_liste_reels& p_valeurs);
    // Appends the hems (p_type 0), drawing widths (1) and yarn extensions (2) of the outline edges
    // p_bords that panel p_indice runs along; p_longueurMin leaves out panel edges shorter than
    // the plan's minimum.
    void AddHemmingPostModifs(int32_t p_indice, const t_liste_polygone_2d& p_bords,
                              t_liste_postModifPanneau& pv_postModifs, int32_t p_type, bool p_longueurMin);
    // Appends the yarn extensions at the seams p_polys crossing panel p_indice.
    void AddYarnsExtSeamsPostModifs(int32_t p_indice, const t_liste_polygone_2d& p_polys,
                                    const t_liste_reels& p_valeurs, t_liste_postModifPanneau& pv_postModifs,
                                    int32_t p_action);
    // Puts the post-modifications of panel p_indice into the mesh (a new entry, or entry p_indice,
    // emptied first with p_vider), tied to the panel's nodes from p_iNoeud0 and p_iExt0 on.
    void TransferPostModifsToMesh(t_3dAdevelopper& pv_maillage, int32_t p_indice,
                                  const t_liste_postModifPanneau& p_postModifs, int32_t p_iNoeud0,
                                  int32_t p_iExt0, bool p_nouvelleEntree, bool p_vider);
    // Puts the overlaps into the mesh's entry p_indiceEntree (or a new one), emptied first, tied
    // to the nodes of the panel (or of sub-patch p_indiceSousPatch of patch seam
    // p_indiceCouturePatch when not -1) from p_iNoeud0 and p_iExt0 on.
    void TransferOverlapsToMesh(t_3dAdevelopper& pv_maillage, int32_t p_indiceEntree,
                                const t_liste_recouvrement& p_recouvrements, int32_t p_iNoeud0,
                                int32_t p_iExt0, bool p_nouvelleEntree, int32_t p_indiceCouturePatch,
                                int32_t p_indiceSousPatch);
    // Append panel p_indice's seam-info record, and sub-patch p_indiceSousPatch's of patch seam
    // p_indiceCouture, their nodes searched from p_iNoeud0 and p_iExt0 on.
    void FillPanelSeamInfos(t_3dAdevelopper& pv_maillage, int32_t p_indice, int32_t p_iNoeud0,
                            int32_t p_iExt0, const t_polygone_3d* p_polyBas, const t_polygone_3d* p_polyHaut);
    void FillPatchSeamInfos(t_3dAdevelopper& pv_maillage, int32_t p_indiceCouture, int32_t p_indiceSousPatch,
                            int32_t p_iNoeud0, int32_t p_iExt0);
    // Appends the panel's name, plan kind, delimitation, zone identifier, alias and yarn-patch
    // marker to the mesh's identity lists.
    void AddPanelIdentInfo(t_3dAdevelopper& pv_maillage, int32_t p_indice, int32_t p_indiceSousPatch,
                           bool p_patchInterne);
    // The grain line pv_G1-pv_G2 and the complementary line pv_C1-pv_C2 of panel p_indice, points
    // on the surface: by the panel's grain setting, along the cutting-script reference when given
    // (else the one of the script's last block) in a zone without seams. A panel none of whose
    // rules finds a line takes the two longest edges of its corners, which the log tells.
    void CalculerPointsDroitFil(int32_t p_indice, const t_reference_decoupe* p_reference, t_vect3& pv_C2,
                                t_vect3& pv_C1, t_vect3& pv_G2, t_vect3& pv_G1);
    // Append the grain and complementary nodes of panel p_indice (along the cutting-script
    // reference when given), and the grain nodes of sub-patch p_indiceSousPatch of internal
    // patch p_indice, searched from p_iExt0 and p_iNoeud0 on.
    void AddPanelGrainInfo(t_3dAdevelopper& pv_maillage, int32_t p_indice,
                           const t_reference_decoupe* p_reference, int32_t p_iExt0, int32_t p_iNoeud0);
    void AddPatchGrainInfo(t_3dAdevelopper& pv_maillage, int32_t p_indice, int32_t p_iExt0, int32_t p_iNoeud0,
                           int32_t p_indiceSousPatch);

    // ---- display objects of the plan ---------------------------------------------------------------
    // Each adds scene elements to pv_maillage for a plan of kind p_type, walking the tree. A leaf's
    // normal: a line from the barycentre of its outline's corners along the outline's mean normal,
    // named by the zone; branches are walked, layers not.
    void calculer_maillage_normales(t_elt3d_complexe& pv_maillage);
    // The seams and internal patch seams of the leaves; of a cut zone its own seams and internal
    // patch seams in a patches or fibres plan, its zone seam in the other plans; then the
    // branches and the layers.
    void calculer_maillage_coutures(t_elt3d_complexe& pv_maillage, int32_t p_type);
    // The string-sail curves of every zone, branches and layers included.
    void calculer_maillage_courbesStringSail(t_elt3d_complexe& pv_maillage, int32_t p_type);
    // The tapes of the leaves, and of a cut zone in a fibres plan, moved by p_explodeVect when
    // p_explode; then the branches and the layers.
    void calculer_maillage_tapes(t_elt3d_complexe& pv_maillage, int32_t p_type, bool p_explode,
                                 t_vect3 p_explodeVect);
    // The zone seams of the cut zones, branches and layers included.
    void calculer_maillage_couturesFilles(t_elt3d_complexe& pv_maillage, int32_t p_type);
    // The full battens of the tree laid flat from the mast in the plane of the mast's bend, each
    // as long as the batten plus the luff tape offset; nothing without a sail or a mast bend.
    void calculer_maillage_lattesAPlat(t_elt3d_complexe& pv_maillage, int32_t p_type);
    // One polyline through every point of the zone's modified outline, in the skeleton's colour.
    void calculer_maillage_outline(t_elt3d_complexe& pv_maillage);

    // ---- production marks on the panels of other plans ------------------------------------------
    // For source plan kind 2 only: the outline marks of each of the zone's additional panels into
    // the meshes to develop (drawn in black). The tree is not walked.
    void Ajouter_points_marquage_additionalPanels(t_liste_3dAdevelopper& pv_liste_maillage, bool p_calculs2d,
                                                  int32_t p_typePlanSource, int32_t p_typePlanDest,
                                                  bool p_flipped, bool p_exportSettingsPoseMarquage);
    // The sail's outline is not traced on the panels: nothing is added.
    void Ajouter_trace_contour_voile(t_liste_3dAdevelopper& pv_liste_maillage);
    // The marks of the tree's elements for the plan kind p_options.seams.p_typePlanSource on the
    // panels of kind p_typePlanDest (8 as source: the panels plan carrying internal patches,
    // whose patch seams alone are marked): seams, string-sail passes and tapes, zone seams in
    // grey, then the branches and the layers.
    void Ajouter_points_marquage_zone(t_liste_3dAdevelopper& pv_liste_maillage,
                                      const ZoneMarkingOptions& p_options);
    // The assembly notches of the leaves' seams; layers are not visited.
    void Ajouter_points_marquage_crans_montage_coutures(t_liste_3dAdevelopper& pv_liste_maillage,
                                                        int32_t p_SeamAssemblingMarks);
    // The named points of the zone's battens, reefs and slides as surface marks, each kind
    // numbered from 0 in list order. Branches and layers are not visited.
    void Ajouter_points_marquage_PtsReference_zone(t_liste_3dAdevelopper& pv_liste_maillage, bool p_calculs2d,
                                                   int32_t p_typePlanSource, int32_t p_typePlanDest);
    // Seven "Mark_FL" marks across the luff at the depths of the sail's real luff before
    // broadseaming, measured along geodesics from the luff; only in a sail's plan.
    void Ajouter_marques_Guindant_Before_Broadseaming(t_liste_3dAdevelopper& pv_liste_maillage);
    // One named point mark: the point brought onto the surface along the zone's local normal
    // (itself with the reference plane's normal when it misses), a one-point black row named
    // p_nom. p_type is not used.
    void AddSurfaceMarkPoint(t_liste_3dAdevelopper& pv_liste_maillage, int32_t p_type, t_vect3 p_point,
                             const std::string& p_nom);

    // ---- material groups -----------------------------------------------------------------------
    // Adds to p_stringList (nothing without one) the capitals of the group names that the panel
    // and internal-patch records of the subtree use, each once by the list's own search. Names
    // are not trimmed; an empty name counts like any other.
    void RemplirListeMaterialGroups(TStringList* p_stringList) const;
    // Gives the name p_new to the groups of the subtree named p_old (any name with p_all): the
    // panel records and the script blocks' groups with p_Panels, the internal-patch records with
    // p_InternalPatches. A name matches when, without the blanks around it, it is p_old ignoring
    // case.
    void RemplacerMaterialGroups(const std::string& p_old, const std::string& p_new, bool p_all,
                                 bool p_Panels, bool p_InternalPatches);

    // ---- meshing guide -------------------------------------------------------------------------
    // The meshing method of the plan's kind (the sail's default for it when there is a sail) and
    // a straight guide at angle 0 (offset angle 0).
    void creerCoutureMailleurDefaut();
    // A straight cubic guide across the zone on the line through the plane's origin at
    // p_angleRad, or at 45 degrees when that line does not cross the outline exactly twice on
    // two segments; none when neither does.
    void creerCoutureMailleurDroite(float p_angleRad);
    t_couture* Getcouture_mailleur() const { return f_couture_mailleur.get(); }
    // Frees the guide and keeps p_couture (another object) instead.
    void Setcouture_mailleur(std::unique_ptr<t_couture> p_couture);

    // ---- panel mesh lines (bodies in src/panels/) ----------------------------------------------
    // For the seam-following methods (MAILLAGE_COUTURE, MAILLAGE_COUTURE_PLUS) the plane fitted
    // to the panel's closed 3D contour: origin at its length-weighted centroid, normal as the
    // sail's mould faces, axes of the zone's reference plane; left undefined for the others.
    void ComputeMeanZonePlane(t_methode_maillage p_methode, const t_polygone_3d& p_contour3D,
                              MeshPlane& pv_plan) const;
    // The point's coordinates in the mesh plane, or in the zone's reference plane when the plane
    // is undefined.
    t_vect2 ProjectToMeshPlane(const MeshPlane& p_plan, t_vect3 p_point) const;
    std::unique_ptr<t_polygone_2d> ProjectToMeshPlane(const MeshPlane& p_plan,
                                                      const t_polygone_3d& p_poly) const;
    // The generatrices of the zone's meshing method across the panel's closed 2D contour, as
    // crossing records (emptied first). A zone without a guide curve meshes by MAILLAGE_AUTO
    // where its method needs the guide, and says so in the log. The seam-following methods lay
    // none.
    void LayGeneratrices(const t_polygone_2d& p_contour, const t_polygone_2d& p_coins,
                         const t_liste_entiers& p_positionsCoutures, GeneratrixCrossings& pv_records) const;

    // Meshes one panel (or sub-patch) into p_maillage: two seam rows facing node for node along
    // its long sides, by the zone's meshing method, then one extremity row at each end. The
    // counters number the new seam and extremity nodes and move on. The contours are closed and
    // share their indexing; the seam positions (0, 2 or 4 contour indices) and the virtual ones
    // bound the panel; the corner polygons are the zone's and come back as they were; batten ends
    // that become nodes are taken out of pv_finsLattes. p_indice and p_patch are the caller's.
    // False when the points of an end or between two generatrices could not be ordered (the
    // rows are made all the same).
    bool MeshPanel(t_3dAdevelopper& pv_maillage, int32_t& pv_compteurExtremites, int32_t& pv_compteurCoutures,
                   const t_polygone_2d& p_contour2D, t_polygone_2d& pv_coins2D,
                   const t_polygone_3d& p_contour3D, t_polygone_3d& pv_coins3D,
                   const t_liste_entiers& p_positionsCoutures, const t_liste_entiers& p_positionsVirtuelles,
                   t_polygone_3d& pv_finsLattes, int32_t p_indice, bool p_patch);
    // The two seam rows of MeshPanel in p_plan, appended to the mesh with the panel's row count
    // and a row of overlaps (0, 0). May add a far corner at each end of a generatrix family to
    // the corner polygons (BuildExtremityRows takes them away again).
    bool BuildSeamRows(t_3dAdevelopper& pv_maillage, int32_t& pv_compteurExtremites,
                       int32_t& pv_compteurCoutures, const t_polygone_2d& p_contour2D,
                       t_polygone_2d& pv_coins2D, const t_polygone_3d& p_contour3D, t_polygone_3d& pv_coins3D,
                       const t_liste_entiers& p_positionsCoutures,
                       const t_liste_entiers& p_positionsVirtuelles, t_polygone_3d& pv_finsLattes,
                       const MeshPlane& p_plan);
    // Closes both ends of the mesh's last two seam rows: the outline beyond each end paired onto
    // the rows, its middle point in the end's extremity row (two rows, empty ones when the rows
    // are too short); for MAILLAGE_COUTURE_PLUS the flat strip at each end between the end edge
    // and a chord across the seams, with its nodes (counted from p_compteurExtremites0 and
    // p_compteurCoutures0). The corner polygons come back closed.
    bool BuildExtremityRows(t_3dAdevelopper& pv_maillage, int32_t& pv_compteurExtremites,
                            const MeshPlane& p_plan, int32_t p_compteurExtremites0,
                            int32_t p_compteurCoutures0, const t_polygone_3d& p_contour3D,
                            t_polygone_3d& pv_finsLattes, t_polygone_3d& pv_coins3D,
                            t_polygone_2d& pv_coins2D, int32_t& pv_compteurCoutures);

    // The ends of the sail's battens (the seams of its battens plan's root zone) that lie on the
    // closed 3D contour, in the contour's order, each once: a batten end is its polyline's end,
    // or, when the batten is set off from the outline corner at that end, the point of this
    // plan's root outline nearest the end's contour-modification node. A new polygon for the
    // caller; empty without a sail or battens plan.
    std::unique_ptr<t_polygone_3d> GetBattenEndsOnContour3D(const t_polygone_3d& p_contour);
    // The same on the 3D internal contour of panel p_indice (the zone's own 3D outline for a
    // negative index), and on the 3D contour of a sub-patch of an internal patch.
    std::unique_ptr<t_polygone_3d> GetBattenEndsOnPanelContour3D(int32_t p_indice);
    std::unique_ptr<t_polygone_3d> GetBattenEndsOnPatchContour3D(int32_t p_indiceCouturePatch,
                                                                 int32_t p_indicePatch);

    // ---- contour modification nodes ------------------------------------------------------------
    // The nodes of the outline between which the contour modifications apply, filled with every
    // kind of node when not current; the list stays the zone's.
    t_liste_NoeudModifContour& GetListeNoeudPourModifContour();
    // Fills pv_liste (emptied first) with the nodes of the projected outline, sorted along it:
    // between battens, the start of each batten (p_lattes) and slide (p_slides) not kept out of
    // the modifications and the end of each full batten (p_lattes), moved along the outline by
    // the seam's corner offset over the sine of its angle to the outline; between zone seams, the
    // ends of the subtree's zone seams that lie on the outline; then the corners (p_coins). An
    // element end lying on the corner beside it takes the corner's point and index.
    void FillContourModifNodes(t_liste_NoeudModifContour& pv_liste, bool p_lattes, bool p_slides,
                               bool p_coins);
    // 0 outside a battens plan; else 4 (the corners), and 1 per batten and slide and 2 per full
    // batten not kept out of the modifications.
    int32_t GetNbModifsContour();
    // Modification i of the zone; EListError outside the list.
    t_modifContour* get_modifContour(int32_t i_modif) const;
    // One of the zone's modifications (the first GetNbModifsContour) is active.
    bool IsAtLeastOneModifContourActive();
    // The outline point p_pointSource of the stretch from node p_NoeudA to p_NoeudB as
    // p_ModifContour moves it: pv_PointRefCalcule is the point it is measured from (the point
    // itself along the straight chord; in the geodesic mode the geodesic between the nodes, seen in
    // the plane, crossed across the chord), pv_PointModifieCalcule that point moved across the
    // chord by the curve's depth at the point's place along the chord. pv_geoProjetee keeps the
    // stretch's geodesic for its following points (the caller drops it for a new stretch); both
    // outputs are the point itself without a geodesic or a chord.
    void GetElementsCalculContourProjeteModifie(t_vect2 p_pointSource, const t_NoeudModifContour& p_NoeudA,
                                                const t_NoeudModifContour& p_NoeudB,
                                                const t_modifContour& p_ModifContour,
                                                std::unique_ptr<t_polygone_2d>& pv_geoProjetee,
                                                t_vect2& pv_PointRefCalcule, t_vect2& pv_PointModifieCalcule);
    // The projected outline with every point of an active modification's stretch moved and the
    // outline points at the nodes moved onto them, closed; runs of moved points under a Bezier
    // curve of more than two poles smoothed when longer than 20 points. The runs (with the point
    // before and after each) are appended to p_listePolysModifes when given. A zone without seams
    // gives its projected outline.
    void Get_Polygone_Contour_projete_modifie(t_polygone_2d& p_Polygone_Contour_projete_modifie,
                                              t_liste_polygone_2d* p_listePolysModifes);
    // The modified outline lifted onto the surface (the projected outline point, then the 3D
    // outline point where it falls off) into p_polyContourModifie (may be nil), and the signed
    // area between the outline and it, positive where the outline is cut into. Without seams or
    // an active modification: the 3D outline and 0. p_reefLine is not used.
    void calc_Polygone_Contour_modifie_et_surface_modifs_contour(t_polygone_3d* p_polyContourModifie,
                                                                 float& pv_surfaceModContour,
                                                                 const t_polygone_3d* p_reefLine);
    // The outline as the contour modifications change it, computed when not current; it stays the
    // zone's.
    const t_polygone_3d& Get_Polygone_Contour_modifie();
    // The area the contour modifications take (see calc_Polygone_Contour_modifie_et_surface_modifs_contour),
    // computed with the modified outline; on a battens plan's root zone, the sail's batten
    // negatives.
    float Get_surface_modifs_contour();
    float SurfaceNegatifLattes();

    // ---- plain properties ----------------------------------------------------------------------
    t_plan_de_coupe* Getparent() const { return f_parent; }
    void Setparent(t_plan_de_coupe* p_value) { f_parent = p_value; }
    t_couture* Getcouture_fille() const { return f_couture_fille.get(); }
    float Getorientation() const { return f_orientation; }
    void Setorientation(float p_value) { f_orientation = p_value; }
    std::string GetidentificateurZone() override { return f_identificateurZone; }
    void SetidentificateurZone(const std::string& p_value) { f_identificateurZone = p_value; }
    const std::string& GetAlias_utilisateur() const { return f_alias_utilisateur; }
    void SetAlias_utilisateur(const std::string& p_value) { f_alias_utilisateur = p_value; }
    t_arbre_zones* Getbranche_a() const { return f_branche_a.get(); }
    t_arbre_zones* Getbranche_b() const { return f_branche_b.get(); }
    t_Liste_arbre_zones& GetLayers() const { return *f_layers; }
    t_arbre_zones* GetLayerReference() const { return f_LayerReference; }
    void SetLayerReference(t_arbre_zones* p_value) { f_LayerReference = p_value; }
    T_ScriptDecoupe& GetscriptDecoupe() const { return *f_scriptDecoupe; }
    t_listeInfoPanneau& Getliste_infosPanneaux() const { return *f_liste_infosPanneaux; }
    t_listeInfoPanneau& Getliste_infosPatchesInternes() const { return *f_liste_infosPatchesInternes; }
    float Getangle_decalage_generatrice() const { return f_angle_decalage_generatrice; }
    void Setangle_decalage_generatrice(float p_value) { f_angle_decalage_generatrice = p_value; }
    int32_t GetTypeDelimitationPanneauPourPose() const { return f_TypeDelimitationPanneauPourPose; }
    void SetTypeDelimitationPanneauPourPose(int32_t p_value) { f_TypeDelimitationPanneauPourPose = p_value; }
    int32_t GetOptionDelimitationPanneauPourPose() const { return f_OptionDelimitationPanneauPourPose; }
    void SetOptionDelimitationPanneauPourPose(int32_t p_value) {
        f_OptionDelimitationPanneauPourPose = p_value;
    }
    int32_t GetidMaillageUtilisePourCalculPince() const { return f_idMaillageUtilisePourCalculPince; }
    void SetidMaillageUtilisePourCalculPince(int32_t p_value) {
        f_idMaillageUtilisePourCalculPince = p_value;
    }
    bool GetScriptSlidesActifs() const { return f_scriptSlidesActifs; }
    void SetScriptSlidesActifs(bool p_value) { f_scriptSlidesActifs = p_value; }
    T_ScriptSlides& GetScriptSlidesHead() const { return *f_scriptSlidesHead; }
    T_ScriptSlides& GetScriptSlidesLuff() const { return *f_scriptSlidesLuff; }
    T_ScriptSlides& GetScriptSlidesFoot() const { return *f_scriptSlidesFoot; }
    T_ScriptSlides& GetScriptSlidesLeech() const { return *f_scriptSlidesLeech; }
    int32_t GetNbPanneauxProduits() const { return f_nbPanneauxProduits; }
    void SetNbPanneauxProduits(int32_t p_value) { f_nbPanneauxProduits = p_value; }
    int32_t GetNbPatchesInternesProduits() const { return f_nbPatchesInternesProduits; }
    void SetNbPatchesInternesProduits(int32_t p_value) { f_nbPatchesInternesProduits = p_value; }
    t_listeTools& GetlisteDPITools() const { return *f_listeDPITools; }
    float GetLeechEdgeDrawingSize() const { return f_LeechEdgeDrawingSize; }
    void SetLeechEdgeDrawingSize(float p_value) { f_LeechEdgeDrawingSize = p_value; }
    float GetHeadEdgeDrawingSize() const { return f_HeadEdgeDrawingSize; }
    void SetHeadEdgeDrawingSize(float p_value) { f_HeadEdgeDrawingSize = p_value; }
    float GetLuffEdgeDrawingSize() const { return f_LuffEdgeDrawingSize; }
    void SetLuffEdgeDrawingSize(float p_value) { f_LuffEdgeDrawingSize = p_value; }
    float GetFootEdgeDrawingSize() const { return f_FootEdgeDrawingSize; }
    void SetFootEdgeDrawingSize(float p_value) { f_FootEdgeDrawingSize = p_value; }
    t_arbre_zones* GetRefZoneSymmetricReference() const { return f_RefZoneSymmetricReference; }
    void SetRefZoneSymmetricReference(t_arbre_zones* p_value) { f_RefZoneSymmetricReference = p_value; }
    t_liste_tape& GetListe_tape() const { return *f_liste_tape; }
    t_additionalPanelList* GetAdditionalPanelList() const { return f_AdditionalPanelList.get(); }
    void SetSurfaceReferenceType(int32_t p_value) { f_SurfaceReferenceType = p_value; }
    t_vect2 GetPointDansContourProjetePourReferencePanneauPourPose2() const {
        return f_PointDansContourProjetePourReferencePanneauPourPose2;
    }
    void SetPointDansContourProjetePourReferencePanneauPourPose2(t_vect2 p_value) {
        f_PointDansContourProjetePourReferencePanneauPourPose2 = p_value;
    }

    // ---- layout settings --------------------------------------------------------------------------
    // The split, straight-edge, broadseam and slide-distance settings shape the seams: each store
    // invalidates the zone's seams, even of the same value. The number position and the meshing
    // method invalidate everything, only when they change.
    bool GetZoneRefendue() const { return f_ZoneRefendue; }
    void SetZoneRefendue(bool p_value) { StockerReglageCoutures(f_ZoneRefendue, p_value); }
    bool GetZoneRefendueChecked() const { return f_ZoneRefendueChecked; }
    void SetZoneRefendueChecked(bool p_value) { StockerReglageCoutures(f_ZoneRefendueChecked, p_value); }
    bool GetParentZoneRefendue() const { return f_ParentZoneRefendue; }
    void SetParentZoneRefendue(bool p_value) { StockerReglageCoutures(f_ParentZoneRefendue, p_value); }
    t_arbre_zones* GetRefParentZoneRefendue() const { return f_RefParentZoneRefendue; }
    void SetRefParentZoneRefendue(t_arbre_zones* p_value) {
        StockerReglageCoutures(f_RefParentZoneRefendue, p_value);
    }
    bool GetShowMaillageZoneRefendue() const { return f_ShowMaillageZoneRefendue; }
    void SetShowMaillageZoneRefendue(bool p_value) {
        StockerReglageCoutures(f_ShowMaillageZoneRefendue, p_value);
    }
    bool GetStraightEdgeOnTopSeam() const { return f_StraightEdgeOnTopSeam; }
    void SetStraightEdgeOnTopSeam(bool p_value) { StockerReglageCoutures(f_StraightEdgeOnTopSeam, p_value); }
    bool GetStraightEdgeOnBottomSeam() const { return f_StraightEdgeOnBottomSeam; }
    void SetStraightEdgeOnBottomSeam(bool p_value) {
        StockerReglageCoutures(f_StraightEdgeOnBottomSeam, p_value);
    }
    bool GetStraightEdgeOnLeftPanelOfZoneSeams() const { return f_StraightEdgeOnLeftPanelOfZoneSeams; }
    void SetStraightEdgeOnLeftPanelOfZoneSeams(bool p_value) {
        StockerReglageCoutures(f_StraightEdgeOnLeftPanelOfZoneSeams, p_value);
    }
    bool GetStraightEdgeOnRightPanelOfZoneSeams() const { return f_StraightEdgeOnRightPanelOfZoneSeams; }
    void SetStraightEdgeOnRightPanelOfZoneSeams(bool p_value) {
        StockerReglageCoutures(f_StraightEdgeOnRightPanelOfZoneSeams, p_value);
    }
    bool GetRemoveBroadseams() const { return f_RemoveBroadseams; }
    void SetRemoveBroadseams(bool p_value) { StockerReglageCoutures(f_RemoveBroadseams, p_value); }
    bool GetRemoveNegativeBroadseams() const { return f_RemoveNegativeBroadseams; }
    void SetRemoveNegativeBroadseams(bool p_value) {
        StockerReglageCoutures(f_RemoveNegativeBroadseams, p_value);
    }
    bool GetSmoothBroadseamsStart() const { return f_SmoothBroadseamsStart; }
    void SetSmoothBroadseamsStart(bool p_value) { StockerReglageCoutures(f_SmoothBroadseamsStart, p_value); }
    bool GetSmoothBroadseamsEnd() const { return f_SmoothBroadseamsEnd; }
    void SetSmoothBroadseamsEnd(bool p_value) { StockerReglageCoutures(f_SmoothBroadseamsEnd, p_value); }
    float GetSlideMinDistanceFromReef() const { return f_SlideMinDistanceFromReef; }
    void SetSlideMinDistanceFromReef(float p_value) {
        StockerReglageCoutures(f_SlideMinDistanceFromReef, p_value);
    }
    float GetSlideMinDistanceFromFullBatten() const { return f_SlideMinDistanceFromFullBatten; }
    void SetSlideMinDistanceFromFullBatten(float p_value) {
        StockerReglageCoutures(f_SlideMinDistanceFromFullBatten, p_value);
    }
    // The outline variant of a top layer, the meshing precision and the corner angle threshold
    // shape the whole zone: a change invalidates everything.
    bool GetuseOutlineWithNegatives() const { return f_useOutlineWithNegatives; }
    void SetuseOutlineWithNegatives(bool p_value) { StockerReglageZone(f_useOutlineWithNegatives, p_value); }
    bool GetuseOutlineWithMastSleeve() const { return f_useOutlineWithMastSleeve; }
    void SetuseOutlineWithMastSleeve(bool p_value) {
        StockerReglageZone(f_useOutlineWithMastSleeve, p_value);
    }
    float Getfacteur_precision_maillage() const { return f_facteur_precision_maillage; }
    void Setfacteur_precision_maillage(float p_value) {
        StockerReglageZoneReel(f_facteur_precision_maillage, p_value);
    }
    float GetSeamToSeamCornerAngleThresholdRad() const { return f_SeamToSeamCornerAngleThresholdRad; }
    void SetSeamToSeamCornerAngleThresholdRad(float p_value) {
        StockerReglageZoneReel(f_SeamToSeamCornerAngleThresholdRad, p_value);
    }
    bool GetModeZoneRefendueEnabled() const { return f_ModeZoneRefendueEnabled; }
    void SetModeZoneRefendueEnabled(bool p_value) { f_ModeZoneRefendueEnabled = p_value; }
    bool GetNumberPosOnSeamLineSide() const { return f_NumberPosOnSeamLineSide; }
    void SetNumberPosOnSeamLineSide(bool p_value) { StockerReglageZone(f_NumberPosOnSeamLineSide, p_value); }
    t_methode_maillage GetMethodeMailleur() const { return f_methodeMailleur; }
    void SetMethodeMailleur(t_methode_maillage p_value) { StockerReglageZone(f_methodeMailleur, p_value); }

    // ---- edge, hemming and furling-strip settings ------------------------------------------------
    // Cords and hemmings are drawn along the panels' edges: each store invalidates the zone's
    // seams, even of the same value. The number position, the furling strip and the variable
    // texts shape the whole zone: only a change invalidates everything (floats compared exactly,
    // not-a-number always a change).
    float GetLeechCordEA() const { return f_LeechCordEA; }
    void SetLeechCordEA(float p_value) { StockerReglageCoutures(f_LeechCordEA, p_value); }
    float GetHeadCordEA() const { return f_HeadCordEA; }
    void SetHeadCordEA(float p_value) { StockerReglageCoutures(f_HeadCordEA, p_value); }
    float GetLuffCordEA() const { return f_LuffCordEA; }
    void SetLuffCordEA(float p_value) { StockerReglageCoutures(f_LuffCordEA, p_value); }
    float GetFootCordEA() const { return f_FootCordEA; }
    void SetFootCordEA(float p_value) { StockerReglageCoutures(f_FootCordEA, p_value); }
    const std::string& GetLeechCordSplitAt() const { return f_LeechCordSplitAt; }
    void SetLeechCordSplitAt(const std::string& p_value) {
        StockerReglageCoutures(f_LeechCordSplitAt, p_value);
    }
    const std::string& GetHeadCordSplitAt() const { return f_HeadCordSplitAt; }
    void SetHeadCordSplitAt(const std::string& p_value) {
        StockerReglageCoutures(f_HeadCordSplitAt, p_value);
    }
    const std::string& GetLuffCordSplitAt() const { return f_LuffCordSplitAt; }
    void SetLuffCordSplitAt(const std::string& p_value) {
        StockerReglageCoutures(f_LuffCordSplitAt, p_value);
    }
    const std::string& GetFootCordSplitAt() const { return f_FootCordSplitAt; }
    void SetFootCordSplitAt(const std::string& p_value) {
        StockerReglageCoutures(f_FootCordSplitAt, p_value);
    }
    float GetFootHemming() const { return f_FootHemming; }
    void SetFootHemming(float p_value) { StockerReglageCoutures(f_FootHemming, p_value); }
    float GetHeadHemming() const { return f_HeadHemming; }
    void SetHeadHemming(float p_value) { StockerReglageCoutures(f_HeadHemming, p_value); }
    float GetLeechHemming() const { return f_LeechHemming; }
    void SetLeechHemming(float p_value) { StockerReglageCoutures(f_LeechHemming, p_value); }
    float GetLuffHemming() const { return f_LuffHemming; }
    void SetLuffHemming(float p_value) { StockerReglageCoutures(f_LuffHemming, p_value); }
    bool GetMarkFootHemming() const { return f_MarkFootHemming; }
    void SetMarkFootHemming(bool p_value) { StockerReglageCoutures(f_MarkFootHemming, p_value); }
    bool GetMarkHeadHemming() const { return f_MarkHeadHemming; }
    void SetMarkHeadHemming(bool p_value) { StockerReglageCoutures(f_MarkHeadHemming, p_value); }
    bool GetMarkLeechHemming() const { return f_MarkLeechHemming; }
    void SetMarkLeechHemming(bool p_value) { StockerReglageCoutures(f_MarkLeechHemming, p_value); }
    bool GetMarkLuffHemming() const { return f_MarkLuffHemming; }
    void SetMarkLuffHemming(bool p_value) { StockerReglageCoutures(f_MarkLuffHemming, p_value); }
    float GetHemmingsMinimumPanelEdgeLength() const { return f_HemmingsMinimumPanelEdgeLength; }
    void SetHemmingsMinimumPanelEdgeLength(float p_value) {
        StockerReglageCoutures(f_HemmingsMinimumPanelEdgeLength, p_value);
    }
    int32_t GetHemmingsMinimumPanelEdgeLengthUnit() const { return f_HemmingsMinimumPanelEdgeLengthUnit; }
    void SetHemmingsMinimumPanelEdgeLengthUnit(int32_t p_value) {
        StockerReglageCoutures(f_HemmingsMinimumPanelEdgeLengthUnit, p_value);
    }
    float GetHemmingsSeamAngleThresholdLuff() const { return f_HemmingsSeamAngleThresholdLuff; }
    void SetHemmingsSeamAngleThresholdLuff(float p_value) {
        StockerReglageCoutures(f_HemmingsSeamAngleThresholdLuff, p_value);
    }
    float GetHemmingsSeamAngleThresholdLeech() const { return f_HemmingsSeamAngleThresholdLeech; }
    void SetHemmingsSeamAngleThresholdLeech(float p_value) {
        StockerReglageCoutures(f_HemmingsSeamAngleThresholdLeech, p_value);
    }
    float GetHemmingsSeamAngleThresholdHead() const { return f_HemmingsSeamAngleThresholdHead; }
    void SetHemmingsSeamAngleThresholdHead(float p_value) {
        StockerReglageCoutures(f_HemmingsSeamAngleThresholdHead, p_value);
    }
    float GetHemmingsSeamAngleThresholdFoot() const { return f_HemmingsSeamAngleThresholdFoot; }
    void SetHemmingsSeamAngleThresholdFoot(float p_value) {
        StockerReglageCoutures(f_HemmingsSeamAngleThresholdFoot, p_value);
    }
    bool GetInvertNumberPos() const { return f_InvertNumberPos; }
    void SetInvertNumberPos(bool p_value) { StockerReglageZone(f_InvertNumberPos, p_value); }
    int32_t GetUVParamsFurlingMode() const { return f_UVParamsFurlingMode; }
    void SetUVParamsFurlingMode(int32_t p_value) { StockerReglageZone(f_UVParamsFurlingMode, p_value); }
    float GetUVParamsDiametreTubeEnroulement() const { return f_UVParamsDiametreTubeEnroulement; }
    void SetUVParamsDiametreTubeEnroulement(float p_value) {
        StockerReglageZoneReel(f_UVParamsDiametreTubeEnroulement, p_value);
    }
    float GetUVParamsDeltaDiametrePremierTour() const { return f_UVParamsDeltaDiametrePremierTour; }
    void SetUVParamsDeltaDiametrePremierTour(float p_value) {
        StockerReglageZoneReel(f_UVParamsDeltaDiametrePremierTour, p_value);
    }
    float GetUVParamsDeltaDiametreMoyen() const { return f_UVParamsDeltaDiametreMoyen; }
    void SetUVParamsDeltaDiametreMoyen(float p_value) {
        StockerReglageZoneReel(f_UVParamsDeltaDiametreMoyen, p_value);
    }
    float GetUVParamsCoeffMargeFixeLeech() const { return f_UVParamsCoeffMargeFixeLeech; }
    void SetUVParamsCoeffMargeFixeLeech(float p_value) {
        StockerReglageZoneReel(f_UVParamsCoeffMargeFixeLeech, p_value);
    }
    float GetUVParamsCoeffMargeFixeExtraTopLeech() const { return f_UVParamsCoeffMargeFixeExtraTopLeech; }
    void SetUVParamsCoeffMargeFixeExtraTopLeech(float p_value) {
        StockerReglageZoneReel(f_UVParamsCoeffMargeFixeExtraTopLeech, p_value);
    }
    float GetUVParamsCoeffMargeLeech() const { return f_UVParamsCoeffMargeLeech; }
    void SetUVParamsCoeffMargeLeech(float p_value) {
        StockerReglageZoneReel(f_UVParamsCoeffMargeLeech, p_value);
    }
    float GetUVParamsCoeffMargeFixeFoot() const { return f_UVParamsCoeffMargeFixeFoot; }
    void SetUVParamsCoeffMargeFixeFoot(float p_value) {
        StockerReglageZoneReel(f_UVParamsCoeffMargeFixeFoot, p_value);
    }
    float GetUVParamsCoeffMargeFoot() const { return f_UVParamsCoeffMargeFoot; }
    void SetUVParamsCoeffMargeFoot(float p_value) {
        StockerReglageZoneReel(f_UVParamsCoeffMargeFoot, p_value);
    }
    const std::string& GetVariableLeechHemming() const { return f_VariableLeechHemming; }
    void SetVariableLeechHemming(const std::string& p_value) {
        StockerReglageZone(f_VariableLeechHemming, p_value);
    }
    const std::string& GetVariableHeadHemming() const { return f_VariableHeadHemming; }
    void SetVariableHeadHemming(const std::string& p_value) {
        StockerReglageZone(f_VariableHeadHemming, p_value);
    }
    const std::string& GetVariableLuffHemming() const { return f_VariableLuffHemming; }
    void SetVariableLuffHemming(const std::string& p_value) {
        StockerReglageZone(f_VariableLuffHemming, p_value);
    }
    const std::string& GetVariableFootHemming() const { return f_VariableFootHemming; }
    void SetVariableFootHemming(const std::string& p_value) {
        StockerReglageZone(f_VariableFootHemming, p_value);
    }
    const std::string& GetVariableLeechOutline() const { return f_VariableLeechOutline; }
    void SetVariableLeechOutline(const std::string& p_value) {
        StockerReglageZone(f_VariableLeechOutline, p_value);
    }
    const std::string& GetVariableHeadOutline() const { return f_VariableHeadOutline; }
    void SetVariableHeadOutline(const std::string& p_value) {
        StockerReglageZone(f_VariableHeadOutline, p_value);
    }
    const std::string& GetVariableLuffOutline() const { return f_VariableLuffOutline; }
    void SetVariableLuffOutline(const std::string& p_value) {
        StockerReglageZone(f_VariableLuffOutline, p_value);
    }
    const std::string& GetVariableFootOutline() const { return f_VariableFootOutline; }
    void SetVariableFootOutline(const std::string& p_value) {
        StockerReglageZone(f_VariableFootOutline, p_value);
    }
    const std::string& GetVariableSlideMinDistanceFromReef() const {
        return f_VariableSlideMinDistanceFromReef;
    }
    void SetVariableSlideMinDistanceFromReef(const std::string& p_value) {
        StockerReglageZone(f_VariableSlideMinDistanceFromReef, p_value);
    }
    const std::string& GetVariableSlideMinDistanceFromFullBatten() const {
        return f_VariableSlideMinDistanceFromFullBatten;
    }
    void SetVariableSlideMinDistanceFromFullBatten(const std::string& p_value) {
        StockerReglageZone(f_VariableSlideMinDistanceFromFullBatten, p_value);
    }
    const std::string& GetVariableUVParamsDiametreTubeEnroulement() const {
        return f_VariableUVParamsDiametreTubeEnroulement;
    }
    void SetVariableUVParamsDiametreTubeEnroulement(const std::string& p_value) {
        StockerReglageZone(f_VariableUVParamsDiametreTubeEnroulement, p_value);
    }
    const std::string& GetVariableUVParamsDeltaDiametrePremierTour() const {
        return f_VariableUVParamsDeltaDiametrePremierTour;
    }
    void SetVariableUVParamsDeltaDiametrePremierTour(const std::string& p_value) {
        StockerReglageZone(f_VariableUVParamsDeltaDiametrePremierTour, p_value);
    }
    const std::string& GetVariableUVParamsDeltaDiametreMoyen() const {
        return f_VariableUVParamsDeltaDiametreMoyen;
    }
    void SetVariableUVParamsDeltaDiametreMoyen(const std::string& p_value) {
        StockerReglageZone(f_VariableUVParamsDeltaDiametreMoyen, p_value);
    }
    const std::string& GetVariableUVParamsCoeffMargeFixeLeech() const {
        return f_VariableUVParamsCoeffMargeFixeLeech;
    }
    void SetVariableUVParamsCoeffMargeFixeLeech(const std::string& p_value) {
        StockerReglageZone(f_VariableUVParamsCoeffMargeFixeLeech, p_value);
    }
    const std::string& GetVariableUVParamsCoeffMargeFixeExtraTopLeech() const {
        return f_VariableUVParamsCoeffMargeFixeExtraTopLeech;
    }
    void SetVariableUVParamsCoeffMargeFixeExtraTopLeech(const std::string& p_value) {
        StockerReglageZone(f_VariableUVParamsCoeffMargeFixeExtraTopLeech, p_value);
    }
    const std::string& GetVariableUVParamsCoeffMargeLeech() const {
        return f_VariableUVParamsCoeffMargeLeech;
    }
    void SetVariableUVParamsCoeffMargeLeech(const std::string& p_value) {
        StockerReglageZone(f_VariableUVParamsCoeffMargeLeech, p_value);
    }
    const std::string& GetVariableUVParamsCoeffMargeFixeFoot() const {
        return f_VariableUVParamsCoeffMargeFixeFoot;
    }
    void SetVariableUVParamsCoeffMargeFixeFoot(const std::string& p_value) {
        StockerReglageZone(f_VariableUVParamsCoeffMargeFixeFoot, p_value);
    }
    const std::string& GetVariableUVParamsCoeffMargeFoot() const { return f_VariableUVParamsCoeffMargeFoot; }
    void SetVariableUVParamsCoeffMargeFoot(const std::string& p_value) {
        StockerReglageZone(f_VariableUVParamsCoeffMargeFoot, p_value);
    }

    // Copies the furling mode, the eight furling values and their variable texts of p_source,
    // without invalidating anything: the caller does when the strip is to be laid again.
    void CopyUVParamsFrom(const t_arbre_zones& p_source);
    // Whether a curve of the subtree takes its shape from the furling strip (a UV outline curve
    // type of 0 or more): the zone seam, the seams, the layers, then branch A and branch B.
    bool isCurveUsingUVParamsFound() const;
    // The high-precision switch of the geodesic seams, given to the zone seam and the branches,
    // the zone's geodesic seams and the layers; the zone is then invalidated completely.
    bool GetCouturesHautePrecision() const { return f_couturesHautePrecision; }
    void SetCouturesHautePrecision(bool p_value);
    // No layer, script block, zone seam, thread script, seam, string-sail curve or internal patch.
    bool GetIsEmpty() const;

    // ---- design variables -------------------------------------------------------------------------
    // Registers every bound setting of the subtree in the variable table: the zone's own (the
    // furling strip only with p_isZoneRoot), its seams, internal patches, script blocks, thread
    // scripts, shape curves and zone seam, branch A and B, the layers, the slide scripts and
    // (root) the additional panels. The owner label is p_reference, "(" alias ")" when the zone
    // has one, " ¤ " and the setting's key; sub-zones append "_A", "_B" or "_Layer[" j "]" to
    // the reference and are never root.
    void FillVariableList(const t_VariableTables& p_tables, bool p_isZoneRoot,
                          const std::string& p_reference);
    // Renames the variable in every reference text of the subtree; the zone's own texts go
    // through their setters, so a changed one invalidates the zone.
    void RenameVariable(const std::string& p_oldName, const std::string& p_newName);
    // Gives every bound setting of the subtree the value its reference resolves to; a setting
    // whose reference does not resolve keeps its value. Counts are rounded (halves to even);
    // seams whose deletion value turns negative are removed, and a zone seam in that state
    // merges the branches back.
    void UpdateVariables(const TStringList& p_variableList, t_liste_reels& p_variableValues,
                         TStringList& p_variableValuesText, const t_liste_Boolean& p_variableNeedRecalc,
                         bool p_isZoneRoot, bool& pv_needRecalc, const TStringList* p_listeVarsUnChecked);

    // ---- fields, in their stored order ---------------------------------------------------------
    // "Owned" objects are freed with the zone; references are not. Objects the constructor
    // creates are never nil.

    // The owning plan; every zone of a tree has the same one.
    t_plan_de_coupe* f_parent = nullptr;
    std::unique_ptr<t_contour_zone> f_contour_zone;
    // The outline of a split zone, built on demand.
    std::unique_ptr<t_contour_zone> f_contour_zone_refendue;
    // The zone seam and the two branches it cuts the zone into: all three set or all three nil.
    std::unique_ptr<t_couture> f_couture_fille;
    std::unique_ptr<t_arbre_zones> f_branche_a;
    std::unique_ptr<t_arbre_zones> f_branche_b;
    std::unique_ptr<t_liste_coutures> f_coutures;
    // Seams ajouter_couture refused. They stay here, out of every list the panels are built from,
    // until the zone goes or retirer_couture asks for one, so that a pointer a caller kept to a
    // seam it handed over still names a seam.
    std::vector<std::unique_ptr<t_couture>> f_couturesRefusees;
    std::unique_ptr<t_liste_coutures> f_patchesInternes;
    std::unique_ptr<T_ScriptDecoupe> f_scriptDecoupe;
    std::unique_ptr<t_Liste_arbre_zones> f_layers;
    // For a layer, the zone it lies on.
    t_arbre_zones* f_LayerReference = nullptr;
    std::unique_ptr<t_liste_coutures3DL> f_coutures3DL;
    std::unique_ptr<t_liste_coutures> f_courbesStringSail;
    std::unique_ptr<t_liste_ScriptStringSail> f_ListeScriptStringSail;
    // One contour modification per outline stretch between two nodes.
    std::unique_ptr<t_liste_modifContour> f_coutures_modifs_contour;
    std::unique_ptr<t_polygone_3d> f_polygone_contour_modifie;
    float f_surface_modifs_contour = 0.0f;
    bool f_Polygone_Contour_modifie_ok = false;
    // 30 degrees.
    float f_orientation = 0.5235988f;
    std::unique_ptr<t_3dFilaire> f_visuMailles_shift;
    std::string f_identificateurZone;
    std::string f_alias_utilisateur;
    int32_t f_indiceZoneDansVoile = -1;
    int32_t f_indicePanneau0DansVoile = -1;
    int32_t f_indicePatchInterne0DansVoile = -1;
    // The seam that guides the panel meshing (not one of the zone's seams); nil when the zone has
    // no straight line across it.
    std::unique_ptr<t_couture> f_couture_mailleur;
    float f_angle_decalage_generatrice = 0.0f;
    t_methode_maillage f_methodeMailleur = t_methode_maillage::MAILLAGE_ORTHOGONAL;
    bool f_ZoneRefendue = false;
    bool f_ZoneRefendueChecked = false;
    bool f_ModeZoneRefendueEnabled = true;
    bool f_ParentZoneRefendue = false;
    t_arbre_zones* f_RefParentZoneRefendue = nullptr;
    bool f_ShowMaillageZoneRefendue = false;
    // 1 the sail's panel surface, any other value the mould.
    int32_t f_SurfaceReferenceType = 0;
    std::unique_ptr<t_polygone_3d> f_polyChuteVirtuelleZoneRefendue;
    std::unique_ptr<t_polygone_3d> f_polyCorneVirtuelleZoneRefendue;
    std::unique_ptr<t_polygone_3d> f_polyGuindantVirtuelleZoneRefendue;
    std::unique_ptr<t_polygone_3d> f_polyBordureVirtuelleZoneRefendue;
    bool f_RemoveBroadseams = false;
    bool f_RemoveNegativeBroadseams = false;
    bool f_SmoothBroadseamsStart = false;
    bool f_SmoothBroadseamsEnd = false;
    bool f_StraightEdgeOnLeftPanelOfZoneSeams = false;
    bool f_StraightEdgeOnRightPanelOfZoneSeams = false;
    bool f_StraightEdgeOnTopSeam = false;
    bool f_StraightEdgeOnBottomSeam = false;
    // Per panel (the twelve lists below and the panel records grow and shrink together).
    std::unique_ptr<t_liste_polygone_2d> f_contoursInternes;
    std::unique_ptr<t_liste_polygone_2d> f_contoursInternesSansRecou;
    std::unique_ptr<t_liste_polygone_2d> f_coinsInternes;
    std::unique_ptr<t_liste_polygone_2d> f_coinsInternesAvecRecou;
    std::unique_ptr<t_liste_polygone_3d> f_contoursInternes3D;
    std::unique_ptr<t_liste_polygone_3d> f_contoursInternes3DSansRecou;
    std::unique_ptr<t_liste_polygone_3d> f_coinsInternes3D;
    std::unique_ptr<t_liste_polygone_3d> f_coinsInternes3DAvecRecou;
    std::unique_ptr<t_Mat_entiers> f_indicesPositionsCoutureSurContourInterne;
    std::unique_ptr<t_Mat_entiers> f_indicesPositionsCoutureSurContourInterneSansRecou;
    std::unique_ptr<t_Mat_entiers> f_indicesPositionCoutureVirtuelleSurContourInterne;
    std::unique_ptr<t_liste_Boolean> f_contoursEtCoinsInternes_ok;
    std::unique_ptr<t_listeInfoPanneau> f_liste_infosPanneaux;
    // One record per induced internal patch, and per patch seam the number of its records.
    std::unique_ptr<t_listeInfoPanneau> f_liste_infosPatchesInternes;
    std::unique_ptr<t_liste_indice> f_liste_nbInfosPatch_par_CoutPatchInterne;
    // The delimitation kind and option used while the zone has no cutting script.
    int32_t f_TypeDelimitationPanneauPourPose = 0;
    int32_t f_OptionDelimitationPanneauPourPose = 0;
    // -1: use the stored point.
    int32_t f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose = -1;
    t_vect2 f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose{};
    int32_t f_IndicePointDansContourProjetePourReferencePanneauPourPose2 = -1;
    t_vect2 f_PointDansContourProjetePourReferencePanneauPourPose2{};
    // Per patch seam: its sub-patches' contours, corners, flags, seam positions and carrying
    // panels (-1 none).
    std::unique_ptr<t_liste_liste_polygone_2d> f_contoursPatchesInternes;
    std::unique_ptr<t_liste_liste_polygone_2d> f_coinsPatchesInternes;
    std::unique_ptr<t_liste_liste_polygone_3d> f_contoursPatchesInternes3D;
    std::unique_ptr<t_liste_liste_polygone_3d> f_coinsPatchesInternes3D;
    std::unique_ptr<t_liste_liste_Boolean> f_contoursEtCoinsPatchesInternes_ok;
    std::unique_ptr<t_liste_Mat_entiers> f_indicesPositionsCoutureSurPatchInterne;
    std::unique_ptr<t_liste_Mat_entiers> f_indicesPositionCoutureVirtuelleSurPatchInterne;
    std::unique_ptr<t_liste_liste_indice> f_indicesPanneauxSupport;
    // Meshes of the panels to develop, and display objects, with their flags.
    std::unique_ptr<t_liste_3dAdevelopper> f_liste_3dAdevelopperCoutures;
    bool f_liste_3dAdevelopperCoutures_ok = false;
    std::unique_ptr<t_3dAdevelopper> f_3dAdevelopperCoutures;
    bool f_3dAdevelopperCoutures_ok = false;
    std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_panneaux_finaux;
    bool f_elt3d_complexe_panneaux_finaux_ok = false;
    std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_panneaux_finaux_tri;
    bool f_elt3d_complexe_panneaux_finaux_tri_ok = false;
    std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_patchesInternes_finaux;
    bool f_elt3d_complexe_patchesInternes_finaux_ok = false;
    std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_patchesInternes_finaux_tri;
    bool f_elt3d_complexe_patchesInternes_finaux_tri_ok = false;
    std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_diff_moule_panneaux_finaux;
    bool f_elt3d_complexe_diff_moule_panneaux_finaux_ok = false;
    float f_LastdistMouldPanelMax = -1.0f;
    // Per refined wire element of the panel-check element, the distance of each facet to the
    // reference surface; -1 where none was found.
    std::vector<std::vector<float>> f_tabDistancesPanelsMould;
    std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_AdditionalPanels_finaux;
    bool f_elt3d_complexe_AdditionalPanels_finaux_ok = false;
    std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_coutures;
    bool f_elt3d_complexe_coutures_ok = false;
    // The inner-contour display last handed out. Its children are copies of the zones' cached
    // wireframes (f_elt3d_complexe_ContoursInternesLoc), so that it never points into a cache
    // rebuilt or freed since.
    std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_ContoursInternes;
    std::unique_ptr<t_elt3d_complexe> f_elt3d_complexe_ContoursInternesLoc;
    bool f_elt3d_complexe_ContoursInternesLoc_ok = false;
    std::unique_ptr<t_liste_3dAdevelopper> f_liste_3dAdevelopperPatchesInternes;
    bool f_liste_3dAdevelopperPatchesInternes_ok = false;
    std::unique_ptr<t_3dAdevelopper> f_3dAdevelopperPatchesInternes;
    bool f_3dAdevelopperPatchesInternes_ok = false;
    std::unique_ptr<t_liste_NoeudModifContour> f_ListeNoeudPourModifContour;
    bool f_ListeNoeudPourModifContour_ok = false;
    t_mode_modif_contour f_mode_modif_contour = MODIF_CONTOUR_ENTRE_LATTES;
    // Per seam while the delimitation kind is not 1: the dart curves before, after, the dart and
    // whether it is current.
    std::unique_ptr<T_ListeSpline> f_listeSplinePinceAvant;
    std::unique_ptr<T_ListeSpline> f_listeSplinePinceApres;
    std::unique_ptr<T_ListeSpline> f_listeSplinePince;
    std::unique_ptr<t_liste_Boolean> f_pince_ok;
    int32_t f_idMaillageUtilisePourCalculPince = 0;
    std::unique_ptr<t_Spline> f_splinePinceCoutureFille;
    bool f_splinePinceCoutureFilleIsApprox = true;
    std::unique_ptr<t_liste_infosLatte> f_ListeInfosLatte;
    bool f_ListeInfosLatte_ok = false;
    std::unique_ptr<t_liste_infosLatte> f_ListeInfosRis;
    bool f_ListeInfosRis_ok = false;
    std::unique_ptr<t_liste_infosLatte> f_ListeInfosBandeVisu;
    bool f_ListeInfosBandeVisu_ok = false;
    std::unique_ptr<t_liste_infosLatte> f_ListeInfosPenons;
    bool f_ListeInfosPenons_ok = false;
    std::unique_ptr<t_liste_infosLatte> f_ListeInfosSlides;
    bool f_ListeInfosSlides_ok = false;
    // How many times an edge list was filled.
    int32_t f_nbRemplissagesInfosBords = 0;
    float f_LeechHemming = 0.0f;
    float f_HeadHemming = 0.0f;
    float f_LuffHemming = 0.0f;
    float f_FootHemming = 0.0f;
    bool f_MarkFootHemming = true;
    bool f_MarkLuffHemming = true;
    bool f_MarkHeadHemming = true;
    bool f_MarkLeechHemming = true;
    float f_HemmingsMinimumPanelEdgeLength = 0.01f;
    int32_t f_HemmingsMinimumPanelEdgeLengthUnit = 1;
    // pi / 8.
    float f_HemmingsSeamAngleThresholdLuff = 0.3926991f;
    float f_HemmingsSeamAngleThresholdLeech = 0.3926991f;
    float f_HemmingsSeamAngleThresholdHead = 0.3926991f;
    float f_HemmingsSeamAngleThresholdFoot = 0.3926991f;
    bool f_adjustSeamEnd = false;
    bool f_adjustSeamStart = false;
    float f_SeamAdjustementThreshold = 0.1f;
    // The fibre paths the zone's own scripts lay, and what they came from. The script list refers
    // to scripts the zones own.
    bool f_RealStringSailsPathsValid = false;
    std::unique_ptr<t_liste_polygone_3d> f_RealStringSailsPaths;
    std::unique_ptr<t_liste_polygone_3d> f_RealStringSailsPathsNormales;
    std::unique_ptr<t_liste_polygone_2d> f_RealStringSailsPathsProjeteZoneMere;
    std::unique_ptr<TStringList> f_RealStringSailsId;
    std::unique_ptr<std::vector<t_ScriptStringSail*>> f_RealStringSailsRefScript;
    std::unique_ptr<t_liste_indice> f_RealStringSailIdSection;
    std::unique_ptr<t_liste_indice> f_RealStringSailIdPass;
    // The same gathered over the subtree: the paths and scripts stay their zones'.
    bool f_RecurseRealStringSailsPathsValid = false;
    std::unique_ptr<std::vector<t_polygone_3d*>> f_RecurseRealStringSailsPaths;
    std::unique_ptr<std::vector<t_polygone_3d*>> f_RecurseRealStringSailsPathsNormales;
    std::unique_ptr<std::vector<t_polygone_2d*>> f_RecurseRealStringSailsPathsProjeteZoneMere;
    std::unique_ptr<TStringList> f_RecurseRealStringSailsId;
    std::unique_ptr<std::vector<t_ScriptStringSail*>> f_RecurseRealStringSailsRefScript;
    bool f_scriptSlidesActifs = false;
    std::unique_ptr<T_ScriptSlides> f_scriptSlidesHead;
    std::unique_ptr<T_ScriptSlides> f_scriptSlidesLuff;
    std::unique_ptr<T_ScriptSlides> f_scriptSlidesFoot;
    std::unique_ptr<T_ScriptSlides> f_scriptSlidesLeech;
    int32_t f_nbPanneauxProduits = 0;
    int32_t f_nbPatchesInternesProduits = 0;
    float f_facteur_precision_maillage = 1.0f;
    float f_SeamToSeamCornerAngleThresholdRad = 0.0f;
    std::unique_ptr<t_listeTools> f_listeDPITools;
    float f_LeechEdgeDrawingSize = 0.0f;
    float f_HeadEdgeDrawingSize = 0.0f;
    float f_LuffEdgeDrawingSize = 0.0f;
    float f_FootEdgeDrawingSize = 0.0f;
    bool f_couturesHautePrecision = false;
    // The outline variant of a top layer, from the plan.
    bool f_useOutlineWithNegatives = false;
    bool f_useOutlineWithMastSleeve = false;
    bool f_InvertNumberPos = false;
    bool f_NumberPosOnSeamLineSide = true;
    std::unique_ptr<t_liste_polygone_2d> f_listepolyProjetePourRechercheCoutureParallele;
    bool f_IsZoneSymmetric = false;
    t_arbre_zones* f_RefZoneSymmetricReference = nullptr;
    std::string f_VariableLeechHemming;
    std::string f_VariableHeadHemming;
    std::string f_VariableLuffHemming;
    std::string f_VariableFootHemming;
    std::string f_VariableLeechOutline;
    std::string f_VariableHeadOutline;
    std::string f_VariableLuffOutline;
    std::string f_VariableFootOutline;
    int32_t f_UVParamsFurlingMode = kDefaultUVParams.f_UVParamsFurlingMode;
    float f_UVParamsDiametreTubeEnroulement = kDefaultUVParams.f_UVParamsDiametreTubeEnroulement;
    float f_UVParamsDeltaDiametrePremierTour = kDefaultUVParams.f_UVParamsDeltaDiametrePremierTour;
    float f_UVParamsDeltaDiametreMoyen = kDefaultUVParams.f_UVParamsDeltaDiametreMoyen;
    float f_UVParamsCoeffMargeFixeLeech = kDefaultUVParams.f_UVParamsCoeffMargeFixeLeech;
    float f_UVParamsCoeffMargeFixeExtraTopLeech = kDefaultUVParams.f_UVParamsCoeffMargeFixeExtraTopLeech;
    float f_UVParamsCoeffMargeLeech = kDefaultUVParams.f_UVParamsCoeffMargeLeech;
    float f_UVParamsCoeffMargeFixeFoot = kDefaultUVParams.f_UVParamsCoeffMargeFixeFoot;
    float f_UVParamsCoeffMargeFoot = kDefaultUVParams.f_UVParamsCoeffMargeFoot;
    std::string f_VariableUVParamsDiametreTubeEnroulement;
    std::string f_VariableUVParamsDeltaDiametrePremierTour;
    std::string f_VariableUVParamsDeltaDiametreMoyen;
    std::string f_VariableUVParamsCoeffMargeFixeLeech;
    std::string f_VariableUVParamsCoeffMargeFixeExtraTopLeech;
    std::string f_VariableUVParamsCoeffMargeLeech;
    std::string f_VariableUVParamsCoeffMargeFixeFoot;
    std::string f_VariableUVParamsCoeffMargeFoot;
    std::unique_ptr<t_liste_tape> f_liste_tape;
    float f_LeechCordEA = 0.0f;
    float f_HeadCordEA = 0.0f;
    float f_LuffCordEA = 0.0f;
    float f_FootCordEA = 0.0f;
    std::string f_LeechCordSplitAt;
    std::string f_HeadCordSplitAt;
    std::string f_LuffCordSplitAt;
    std::string f_FootCordSplitAt;
    // Kept only to be read and written again.
    std::unique_ptr<t_ListeLienPointsCourbes> f_ListeLienPointsCourbes_NOTUSEDANYMORE;
    std::unique_ptr<t_additionalPanelList> f_AdditionalPanelList;
    // Negative: none.
    float f_SlideMinDistanceFromReef = -1.0f;
    float f_SlideMinDistanceFromFullBatten = -1.0f;
    std::string f_VariableSlideMinDistanceFromReef;
    std::string f_VariableSlideMinDistanceFromFullBatten;

private:
    // The panel-check element built again with the maximum p_max, and recoloured for it.
    void ConstruireDiffMoulePanneaux(float p_max);
    void RecolorerDiffMoulePanneaux(float p_max);
    // This zone's panel mesh, meshed on first read after an invalidation (marked valid first).
    t_3dAdevelopper& Get3dAdevelopperCoutures();
    // The meshing by plan kind; false when a panel failed to mesh.
    bool MeshPanelsPlan(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                        const t_liste_polygone_2d& p_bords);
    bool MeshPatchesPlan(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                         const t_liste_polygone_2d& p_bords, bool p_force);
    bool MeshStringsPlan(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                         const t_liste_polygone_2d& p_bords);
    // Meshes panel p_indice from its contours (copies of its corners) with the battens ending on
    // it, the nodes numbered on from the counters; false when the mesher failed or raised.
    bool MeshPanelOnContours(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                             int32_t p_indice);
    // Meshes panel p_indice (unless pv_succes has already fallen, which then stays false) and
    // adds its grain, seam and identity records, the nodes numbered on from the counters.
    void MeshPanelWithRecords(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                              int32_t p_indice, bool& pv_succes);
    // A patches-plan panel: meshed with its records, the overlaps of its own seams and its hems.
    void MeshPatchesPlanPanel(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                              const t_liste_polygone_2d& p_bords, int32_t p_indice, bool& pv_succes);
    // Meshes an unsplit copy of this split zone into the mesh; false when the copy could not be
    // made. The copy tells its own meshing failure.
    bool MeshSplitZoneCopy(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                           int32_t& pv_NumPano, bool p_calculs2d);
    // The split-zone and broadseam settings the flattening of the mesh reads.
    void WriteZoneFieldsToMesh(t_3dAdevelopper& pv_maillage);
    // Set while the virtual outline is being built: a read of the outline meanwhile (the
    // development reaches back through the temporary copy) answers the zone's own one.
    bool f_construitContourRefendue = false;
    // Cut by a zone seam into two branches.
    bool EstCoupee() const { return f_couture_fille && f_branche_a && f_branche_b; }
    // Points stay in the plane: a split zone unless forced, and any zone under a split one.
    bool EstZonePlate(bool p_forceCalculNonFlatZone) const;
    // Where a plane point starts its way to the surface: on the zone's own outline when the
    // non-flat computation is forced on a split zone, else on the current one (also, with a
    // note in the log, for a twisted reference); whether it stays in the plane.
    struct PointDuPlan {
        t_contour_zone* contour = nullptr;
        t_vect3 point{};
        bool dansLePlan = false;
        bool tordu = false;
    };
    PointDuPlan PreparerProjection(t_vect2 p_Point, bool p_flatVoileSk, bool p_forceCalculNonFlatZone);
    // The surface search along the current outline's plane normal, the nearest triangle taken
    // when the line misses.
    t_vect3 RechercherSurSurface(t_vect3 p_Point, bool& p_out, ptr_triangleSurface& p_ptr_triangleSurface);
    t_surface_tarv* SurfaceDeReference();
    void NumeroterZone(int32_t& pv_indiceZone);
    void AttribuerPanneaux(int32_t& pv_indicePanneau);
    // The edge list of the kind, filled when out of date; the list and its flag.
    const t_liste_infosLatte& ListeInfos(t_TypeCouture p_type);
    std::unique_ptr<t_liste_infosLatte>* ListeEtDrapeauInfos(t_TypeCouture p_type, bool*& pv_ok);
    // Marks the five edge lists out of date: they are made from the seam list.
    void OublierInfosBords();
    // Appends the seam with the entries it brings, placeable or not.
    int32_t InsererCouture(std::unique_ptr<t_couture> p_couture);
    // The three ways a setting is stored: always, invalidating the seams; on a change,
    // invalidating everything; and the same for a float, where not-a-number always counts as a
    // change.
    template <class T> void StockerReglageCoutures(T& pv_champ, T p_valeur) {
        pv_champ = p_valeur;
        invaliderZone(t_type_invalidation::INVALIDE_COUTURES, nullptr, t_propagation_invalidation::PI_ALL);
    }
    template <class T> void StockerReglageZone(T& pv_champ, T p_valeur) {
        if (pv_champ == p_valeur)
            return;
        pv_champ = p_valeur;
        invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_ALL);
    }
    void StockerReglageZoneReel(float& pv_champ, float p_valeur);
    // The zone's own variable reference texts.
    std::vector<std::string*> ReferencesVariablesZone();
    // The zone record, read at nesting depth p_profondeur (the record the caller reads is 1), and
    // its leaf contents.
    void LireZone(TStream& p_stream, const t_chaine8& p_version, t_arbre_zones* p_arbreParentPourAjoutLayers,
                  bool p_LireLayers, bool p_optimisation_NoYarnScriptCalculation,
                  bool p_useSeamCornerIdsFromFile, int32_t p_profondeur);
    void LireContenuFeuille(TStream& p_stream, const t_chaine8& p_version,
                            bool p_optimisation_NoYarnScriptCalculation, bool p_useSeamCornerIdsFromFile);
    // Every seam of the subtree (branches and layers too) measures its read ends again, once the
    // tree it was read into has settled.
    void RemesurerExtremitesLuesRecurse();
    void EcrireContenuFeuille(TStream& p_stream, const t_chaine8& p_version, bool p_allManual,
                              const t_liste_vect3* p_listePtsReferenceSource,
                              const TStringList* p_listePtsReferenceIDSource);
    // The stored panel and internal-patch records merged into those the zone now has; the
    // records per patch seam in p_nbInfosPatch (as stored) lay out the patch records.
    void FusionnerInfosPanneauxStockes(const t_listeInfoPanneau& p_panneaux,
                                       const t_listeInfoPanneau& p_patches,
                                       const std::vector<int32_t>& p_nbInfosPatch);
    // A branch's outline cut from the current outline by the zone seam, and the branch made or
    // given it (p_brancheA: branch A, else B).
    void PreparerBranche(bool p_brancheA, t_couture& p_couture);
    // The listing label of seam p_indice, numbered p_numero: its materials, the panel before it
    // first unless the panel lies on the other side of the seam, and the sides where the grain
    // runs along it.
    std::string LibelleCouture(int32_t p_indice, int32_t p_numero);
    // Whether SetAllScriptsToManual changes the zone.
    bool ScriptsManuelsApplicables(bool p_AlsoForBlocPatches, bool p_alsoForOtherPatchesWithNoSeams) const;
    // The own string-sail cache laid again when out of date.
    void ValiderCheminsStringSailsPropres(bool p_modeRepresentation, bool p_pourMiseAPlat2D);
    // The gathered string-sail cache gathered again when out of date.
    void ValiderCheminsStringSailsRecursifs();

    // The entries of one more panel, at the end: an empty polygon in each polygon list, an empty
    // row in each matrix, a false flag and a panel record.
    void AjouterPanneau();
    // Frees the entries of panel p_indice; nothing outside the panels.
    void SupprimerPanneau(int32_t p_indice);
    // Builds the internal contours of panel p_indice when they are out of date; EListError outside
    // the panel caches.
    void PreparerContoursInternes(int32_t p_indice);
    // The same for a sub-patch of an internal patch (the whole patch is built).
    void PreparerContoursPatchInterne(int32_t p_indiceCouturePatch, int32_t p_indicePatch);
    // Marks the cached contours of panel p_indice out of date; nothing outside the panels.
    void InvaliderPanneau(int32_t p_indice);
    void InvaliderPanneaux();
    // The entries of one more dart: an empty curve in each curve list, the last dart out of date
    // and a false flag.
    void AjouterPince();
    // Frees the entries of dart p_indice and marks the dart before it out of date; nothing
    // outside the darts.
    void SupprimerPince(int32_t p_indice);
    void InvaliderPince(int32_t p_indice);
    // The contour modifications a new batten brings (battens plan).
    void AjouterModifsContourLatte(const t_liste_NoeudModifContour& p_reference);
    // The contour modifications of a removed batten whose nodes were at p_j0 and p_j1 (-1: not
    // found), battens plan.
    void RetirerModifsContourLatte(int32_t p_j0, int32_t p_j1);
};

// The parts of a tree a copy takes along: the zone seam, the seams and the cutting scripts of the
// two branches, all owned.
class t_bufferCopiePortionArbre {
public:
    t_bufferCopiePortionArbre();
    t_bufferCopiePortionArbre(const t_bufferCopiePortionArbre&) = delete;
    t_bufferCopiePortionArbre& operator=(const t_bufferCopiePortionArbre&) = delete;
    ~t_bufferCopiePortionArbre();

    std::unique_ptr<t_couture> f_couture_fille;
    std::unique_ptr<t_liste_coutures> f_coutures_branche_a;
    std::unique_ptr<t_liste_coutures> f_coutures_branche_b;
    std::unique_ptr<T_ScriptDecoupe> f_script_branche_a;
    std::unique_ptr<T_ScriptDecoupe> f_script_branche_b;
};

// p_visiter on p_zone and on every zone under it: branch A and branch B when the zone is cut,
// then the layers in order.
void parcourir_arbre(t_arbre_zones& p_zone, const std::function<void(t_arbre_zones&)>& p_visiter);

// The layers of a zone: zone trees laid over its outline, owned with their trees, in order.
class t_Liste_arbre_zones {
public:
    t_Liste_arbre_zones() = default;
    t_Liste_arbre_zones(const t_Liste_arbre_zones&) = delete;
    t_Liste_arbre_zones& operator=(const t_Liste_arbre_zones&) = delete;
    ~t_Liste_arbre_zones() { vider(); }

    int32_t GetCount() const { return f_zones.GetCount(); }
    // The tree at the index, still the list's; EListError outside the list.
    t_arbre_zones* get_element(int32_t p_indice) const { return f_zones.Items(p_indice); }
    // Appends the tree and owns it.
    void ajouter(std::unique_ptr<t_arbre_zones> p_layer) { f_zones.Add(std::move(p_layer)); }
    // Inserts the tree before p_index, or appends it when p_index is at or past the end.
    void inserer(std::unique_ptr<t_arbre_zones> p_layer, int32_t p_index);
    // Frees the tree and removes it; EListError outside the list.
    void supprimer(int32_t p_indice) { f_zones.Delete(p_indice); }
    // Removes the tree and hands it back; EListError outside the list.
    std::unique_ptr<t_arbre_zones> supprimerSansDetruire(int32_t p_indice) {
        return f_zones.Extract(p_indice);
    }
    // Frees every tree, from the last.
    void vider() { f_zones.Clear(); }

private:
    TOwnedList<t_arbre_zones> f_zones;
};

} // namespace tv
