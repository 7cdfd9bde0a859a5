// One sail as the program loads, shows, measures, adjusts and saves it. The sail owns its whole
// design: the skeleton, the mould surface built from it and the panel surface, the luff sleeve,
// the five cutting plans, the panel and material groups, the properties and the flat outlines of
// the broadseam dart plans. It is a rig element too, so that a rig can hang on the named points
// of the sail, and it is the context its surfaces, plans and seams ask about the sail.
//
// What the sail computes is kept behind validity flags and dropped at four levels, from the
// finest: the modified flag alone, the panel-check colouring, the 3D representations, and the
// whole geometry with the mould surface rebuilt (invaliderVSk).
#pragma once

#include "boat/sail/proprietes_voile.h"
#include "boat/sail/sail_block_codecs.h"
#include "boat/sail/sail_edges_measurements.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/triangle_tools.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "foundation/units.h"
#include "panels/dart_plan_records.h"
#include "platform/string_list.h"
#include "rig/element_rig.h"
#include "surface/sail_context.h"
#include "surface/surface_coons.h"
#include "surface/surface_records.h"
#include "surface/zone_enums.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class t_3dFilaire;
class t_ListeDescriptionsPanneaux;
class t_TNFileSet;
class t_bateau;
class t_definition_surface_coons;
class t_elt3d_complexe;
class t_fourreau;
class t_infoPanneau;
class t_liste_GroupeLaize;
class t_listeGroupTissu;
class t_plan_de_coupe;
class t_skeleton;
class TStream;
class t_sailStream;
struct SailBlockCodecs;

// What the sail's 3D representation shows and how: read by the view and the plans' meshes.
struct SailDisplaySettings {
    // Unit length.
    t_vect3 f_direction_eclatement{0, 0, 1};
    float f_amplitude_ecla = 0.05f;
    float f_ratio_fibreRepresentation = 100.0f;
    int32_t f_maxNumberDisplayedPasses = -1;
    bool f_visu_maillage_moule = false;
    bool f_visu_maillage_moulePanneaux = false;
    bool f_visu_maillage_triangle = false;
    bool f_visu_maillage_Squelette = false;
    bool f_visu_maillage_sailControls = false;
    bool f_visu_maillage_SqueletteCMax = false;
    bool f_visu_maillage_SqueletteCMaxCurve = false;
    bool f_visu_maillage_SqueletteFrontBackCurve = false;
    bool f_visu_maillage_SqueletteProfilsInduits = false;
    bool f_visu_maillage_verticales = false;
    bool f_visu_maillage_ContourVoile = false;
    bool f_visu_maillage_mat = false;
    bool f_visu_maillage_fourreau = false;
    bool f_visu_maillage_ligneCams = false;
    bool f_visu_maillage_contour_aPlat = false;
    bool f_visu_maillage_lattes = false;
    bool f_visu_maillage_coutures = false;
    bool f_visu_maillage_panneaux = false;
    bool f_visu_maillage_panneaux_with_outline = false;
    bool f_visu_maillage_patches = false;
    bool f_visu_maillage_Fibres = false;
    bool f_visu_maillage_habillage = false;
    bool f_visu_maillage_axe = false;
    bool f_visu_maillage_courbures_principales = false;
    bool f_visu_maillage_coupes = false;
    bool f_visu_maillage_panel_check = false;
    bool f_visu_maillage_courbures_gauss = false;
    int32_t f_visu_maillage_yarnsMode = 0;
    bool f_visu_maillage_yarnsAllBlack = false;
    int32_t f_couche_maillage_moule = 0;
    int32_t f_couche_maillage_triangle = 0;
    int32_t f_couche_maillage_Squelette = 0;
    int32_t f_couche_maillage_verticales = 0;
    int32_t f_couche_maillage_mat = 0;
    int32_t f_couche_maillage_fourreau = 0;
    int32_t f_couche_maillage_ligneCams = 0;
    int32_t f_couche_maillage_lattes = 0;
    int32_t f_couche_maillage_coutures = 0;
    int32_t f_couche_maillage_panneaux = 0;
    int32_t f_couche_maillage_patches = 0;
};

// What a load of a sail design file replaces (one bit per member, in this order).
enum t_OptionChargementVoileMembre : uint8_t { OCV_Skeleton, OCV_Surface, OCV_Plans, OCV_SailProperties };

class t_OptionChargementVoile {
public:
    constexpr t_OptionChargementVoile() = default;
    constexpr t_OptionChargementVoile(std::initializer_list<t_OptionChargementVoileMembre> p_membres) {
        for (const t_OptionChargementVoileMembre membre : p_membres)
            f_bits = static_cast<uint8_t>(f_bits | (1u << membre));
    }
    static constexpr t_OptionChargementVoile Toutes() {
        return {OCV_Skeleton, OCV_Surface, OCV_Plans, OCV_SailProperties};
    }
    constexpr bool Contient(t_OptionChargementVoileMembre p_membre) const {
        return (f_bits >> p_membre) & 1u;
    }
    constexpr uint8_t GetBits() const { return f_bits; }

private:
    uint8_t f_bits = 0;
};

// The prefix of the variables a merged layout brings in.
inline constexpr std::string_view kPrefixeNouvelleVariable = "##NewVar##";

// Blocks of a design file that the sail could not turn into objects (no class reads their kind
// yet, or its reader failed), kept as their plain contents so that writing the sail gives them
// back unchanged. All of them stand in the layout of one stamp.
struct SailKeptBlocks {
    t_chaine8 stamp{};
    std::map<uint8_t, std::vector<uint8_t>> blocks;
};

// Describes the rounds of a flat edge from its depth list p_creux (one polyline per stretch): per
// stretch, its chord as a percentage of the edge's chord and the chord itself, both signed by the
// stretch's direction along x on the side p_cote (+1 or -1; no direction counts +1). The
// percentage is 0 for an edge without length. Appended to pv_description.
void DecrireRonds(const t_liste_polygone_2d& p_creux, const t_polygone_2d& p_bord, int32_t p_cote,
                  t_liste_vect2& pv_description);

class t_VoileSk : public t_ElementRig, public ISailContext {
public:
    // An empty sail: every field at its default, no skeleton, surface, sleeve or plan.
    t_VoileSk();
    // Frees what borrows before what it borrows: the plans, the sleeve, the flat outlines and the
    // surfaces go before the skeleton they point into.
    ~t_VoileSk() override;
    t_VoileSk& operator=(const t_VoileSk&) = delete;

    std::string_view GetClassName() const override { return "t_VoileSk"; }
    // The sail written to a design file in memory and read back into a new sail with every part,
    // then its texture frame, identifier, file name, modified flag, stored files, last edge
    // measurements and unchecked names; the panel reference points are shared with this sail.
    std::unique_ptr<t_element3D> get_copy() const override;
    // The sail has no mesh of its own: its 3D representation is a separate container.
    void BuildMesh() override {}

    // Nil frees the sail's stored-file set; otherwise the set (made when missing) becomes a copy.
    void CopyTNFileSetFrom(const t_TNFileSet* p_source);
    // Frees the sleeve and the five plans and makes them anew, empty: the sleeve, then the batten,
    // cut, patch, fibre and details plans.
    void InitPlans();
    // The calibrated batten lengths of a file: one per line that reads as a number, with the name
    // of the supplier on the last line before it that did not ("" before the first). No file, or
    // one that cannot be read, leaves both lists empty.
    void InitialiseLongueurLattesCalibrees(const std::string& p_filename);
    void InitialiseLongueurLattesCalibreesFromStringList(const TStringList& p_stringList);
    // The mast information of the sail's positioning: the bend line's points move out of
    // p_polyCintreMat (nil empties the sail's); the base point and the frame are copied.
    void SetInfoMatEtPataras(t_polygone_3d* p_polyCintreMat, t_vect3 p_BasePataras,
                             const t_mat44& p_repInfosMatPataras);

    // ---- the design file ------------------------------------------------------------------------
    // Loads what p_optionCV selects from a design file. A file later than the program's stamp is
    // refused (false) and changes nothing; false too when a selected skeleton is missing. With
    // p_UseTempStream the stream is read from a copy in memory.
    bool Charger_Voile(TStream& p_stream, t_OptionChargementVoile p_optionCV, bool p_UseTempStream,
                       bool p_fourreauActif, bool p_chargementPlanFibresAutorise, bool p_resetIdTexture,
                       bool p_optimisation_NoYarnScriptCalculation);
    // Writes the design file: skeleton, sleeve, plans 2, 1, 4, 5, 12, panel groups, material
    // groups, properties, each when present, and the kept blocks in their kinds' places. p_version
    // empty is the program's stamp; a sail holding kept bytes is written at their stamp instead.
    void Ecrire_StreamVoile(TStream& p_stream, bool p_compressedAndCrypted,
                            const std::string& p_version) const;
    // Replaces the sleeve, the five plans and both group lists with the file's.
    bool Charger_plans(TStream& p_stream, bool p_UseTempStream, bool p_fourreauActif,
                       bool p_chargementPlanFibresAutorise);
    // Takes the layout of one plan type (0, 1, 2, 3 or 7) from a design file, replacing the
    // sail's or merging it in (patches and fibres as a new layer, details into the tree), with
    // the file's material groups for the cut and patch plans (a group that differs comes in
    // under a new name, which its panels take) and the file's panel groups; then invalidates the
    // sail. With both lists given, the variables there before and those the merge brought in
    // (their names prefixed "##NewVar##") are reported.
    bool Charger_SLplans(TStream& p_stream, int32_t p_type_plan, bool p_remplaceLayoutExistant,
                         bool p_UseTempStream, bool p_chargementPlanFibresAutorise,
                         bool p_purgerTissuInitiaux, bool p_reconstruireApresInvalidation,
                         bool p_optimisation_NoYarnScriptCalculation, TStringList* p_listeVariablesBefore,
                         TStringList* p_listeVariablesAjoutees);
    // Merges the file's material groups into the sail's; no plan takes the new names.
    bool Charger_materials(TStream& p_stream, bool p_UseTempStream, bool p_overWriteExistingMaterials);
    // Writes the design file at p_filename, replacing the previous file only once the whole
    // design is written. Nothing without skeleton or name.
    void Ecrire_Voile(const std::string& p_filename, bool p_compressedAndCrypted) const;
    // The blocks kept unread, with their stamp.
    const SailKeptBlocks& GetKeptBlocks() const { return f_keptBlocks; }
    // The table the loaders and the writer use; nil restores the program's.
    void SetBlockCodecs(std::shared_ptr<const SailBlockCodecs> p_codecs);

    // ---- the 3D representation -----------------------------------------------------------------
    // The container refilled on every read with the meshes the switches select; they stay their
    // owners' (skeleton, surfaces, sleeve, plans). It carries the placement, the material, the
    // name and kind "Voile" and, written back into the properties, the texture frame. While
    // maillage_3D_actif is false it gets no sub-mesh.
    t_elt3d_complexe& GetMaillage_3D();
    // The line from (tack.x, 0, 0) to (clew.x, 0, 0), built when invalid.
    t_3dFilaire& GetMaillage_axe();
    // The line from the flat clew to the clew, built when invalid.
    t_3dFilaire& GetMaillage_clew2d();
    // Places the container without building any sub-mesh.
    void SetPositionMaillage_3D_sansLeCalculer(const t_mat44& p_position);
    t_mat44 GetPositionMaillage3dSansReCalcul() const override;
    // The texture's 3D frame from the reference plane of the cut plan's outline: centred on the
    // outline's corners for reference 0, on the tack for 1, centre unchanged otherwise.
    void FillProjectionTexture3DInfos(t_projectionTexture& pv_projTexture, int32_t p_projTextureRef);
    // Copies only the texture handle, ratio, offset and bitmap size into the properties' texture.
    void SetTextureProp(const t_projectionTexture& p_Texture);
    // The mould taken over and projected onto the cut plan's panel mesh, built when invalid; nil
    // when it could not be made, until the next invalidation.
    t_surface_tarv* GetsurfacePanneaux();
    // A copy of the cut plan's panel mesh kept for projections onto it; p_reset drops the kept
    // one first. Nil while the plan has no panel mesh.
    t_elt3d_complexe* GetCopieMaillagePanneauPourModeProjectionSurMaillagePanneau(bool p_reset) override;

    // ---- invalidation, from the finest level ------------------------------------------------
    void SetVoileModified(bool p_value) { f_voileModified = p_value; }
    // The panel-check colouring of the cut plan's mesh.
    void invaliderCouleurMaillageCheckPanel();
    // The 3D representations only; the geometry stays valid.
    void invaliderRepresentation3dVSk(bool p_voileModified);
    // The computed geometry: the skeleton is invalidated and the mould surface rebuilt; with
    // p_reconstruire every plan is invalidated and rebuilt, else with
    // p_ForcerReconstructionPlanLattes the batten plan. The sail is marked modified.
    // p_squeletteParSesReglages says that the skeleton was changed, if at all, only through its own
    // setters, which invalidate it themselves (fitting the sail onto a positioning, reading
    // layouts): it is not invalidated again, and the mould surface is rebuilt only when the
    // skeleton's revision moved since the surface was made.
    void invaliderVSk(bool p_reconstruire, bool p_ForcerReconstructionPlanLattes,
                      bool p_squeletteParSesReglages = false);
    // How many times the sail's mould surfaces were built (their patch grids and meshes), the
    // surfaces replaced since the sail was made included.
    int32_t GetNbConstructionsSurfaceMoule() const;
    // Frees the flat outlines: the real ones always, with them the theoretical ones and those after
    // broadseaming unless p_seulementReels.
    void ViderPlansAPlat(bool p_seulementReels);
    void InvaliderAncragesInduits();
    // The named points a rig can hang on, in the frame of the representation's placement:
    // corners, battens (ends and internal points), slides, shape stripes, reefs and their
    // eyelets, telltales and the flat clew. Computed when not valid.
    // The rig element's point per induced anchor, the anchors computed first, on a copy of the
    // frame.
    void CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_bloc, bool p_onlyVisibleElems,
                                      bool p_doubleFacettes) override;
    const t_liste_vect3& GetAncragesInduits() override;
    const t_liste_mat44& GetRotAncragesInduits() override;
    const TStringList& GetNomAncragesInduits() override;
    // Numbers the panels and zones of the whole sail from 1: the cut, patch and fibre plans in
    // turn, then the patch plan's additional panels.
    void Raffraichir_identification_globale();
    // Frees the panel surface.
    void ViderSurfacePanneaux();

    // ---- the sail as its surfaces, plans and seams see it -------------------------------------
    bool GetTackAndClew(t_vect3& pv_amure, t_vect3& pv_ecoute) const override;
    // The panel surface for type 1 (built when invalid), the mould surface otherwise.
    t_surface_tarv* GetSurfaceSuivantType(int32_t p_type) const override;
    t_surface_coons* GetsurfaceMoule() const override { return f_SurfaceMoule.get(); }
    t_skeleton* Getskeleton() const override { return f_skeleton.get(); }
    std::string GetTempFolder() const override { return f_TempFolder; }
    bool GetLongueursLattesCalibrees(std::vector<float>& pv_longueurs,
                                     std::vector<std::string>& pv_fournisseurs) const override;
    t_methode_maillage GetMethodeMailleurDefaultSeamLayout() const override {
        return f_MethodeMailleurDefaultSeamLayout;
    }
    t_methode_maillage GetMethodeMailleurDefaultPatchLayout() const override {
        return f_MethodeMailleurDefaultPatchLayout;
    }
    const t_liste_vect3* GetlistePtsRefPanneau3d2d() const override { return f_listePtsRefPanneau3d2d.get(); }
    const TStringList* GetlisteNomPtsRefPanneau3d2d() const override {
        return f_listeNomPtsRefPanneau3d2d.get();
    }
    ISeamZone* GetPlanRootZone(int32_t p_typePlan) const override;
    t_contour_zone* GetPlanRootContour(int32_t p_typePlan) const override;
    t_plan_de_coupe* GetPlanOfKind(int32_t p_typePlan) const override;
    t_fourreau* Getfourreau() const override { return f_fourreau.get(); }
    std::string Getfilename() const override { return f_filename; }
    const t_polygone_3d* GetpolyCintreMat() const override { return f_polyCintreMat.get(); }
    t_vect3 GetBasePataras() const override { return f_BasePataras; }
    t_mat44 GetrepInfosMatPataras() const override { return f_repInfosMatPataras; }
    const t_polygone_2d* GetguindantBeforeBroadSeamingReel() override {
        AssurerPlansAPlatReels();
        return f_RealDartPlanBeforeBroadseaming.f_guindantBeforeBroadSeamingReel.get();
    }

    // ---- material groups ----------------------------------------------------------------------
    // The sail's material groups, first completed with a default group (material "Default", RGB
    // (89, 89, 127)) for each name the layouts use that the list lacks.
    const t_listeGroupTissu* GetListeGroupeTissu() const override;
    t_listeGroupTissu* GetListeGroupeTissu();
    // Nil gives an empty list.
    void SetListeGroupeTissu(std::unique_ptr<t_listeGroupTissu> p_value);
    // Removes the groups no layout uses: all of them for a negative index (the first group stays
    // when it is the only one), else only that group. False only when that group is in use.
    bool PurgerListeGroupTissu(int32_t p_idTissuToDelete);
    // Adds the groups of another list: a new name is appended; a different group of a known name
    // replaces the sail's with p_overWriteExistingMaterials, else comes in under a unique name,
    // reported in p_oldNames and p_newNames.
    void MergeListeGroupTissu(const t_listeGroupTissu& p_listeGroupeTissu, TStringList& p_oldNames,
                              TStringList& p_newNames, bool p_overWriteExistingMaterials);

    // The descriptions of the developed panels of the cut, patch and fibre plans, without their
    // internal marks, with their zone, group, flip, rotation, quantity and recut values from
    // their records, then of the patch plan's additional panels. Made anew on every call; the
    // list stays the sail's until the next.
    t_ListeDescriptionsPanneaux& GetListeDescriptionsPanneaux();
    // The panel or internal-patch record of that name ("Z1_0") in the cutting plan, then in the
    // patches plan; none when neither has it.
    t_infoPanneau* FindPanelInfo(const std::string& p_name);

    // ---- corners ------------------------------------------------------------------------------
    // The longer of the tack to aft head point and clew to forward head point distances; kept
    // until the mould is rebuilt. 0 without skeleton.
    float GetLongueurRefVoile();
    // The corners of the skeleton's triangle; the tack and clew at the ends of the reef when the
    // sail's boat entry attaches it reefed (attachment mode 2 and above: reef mode - 2).
    void GetCornerPointsFctRis(t_vect3& pv_Tack3D, t_vect3& pv_Clew3D, t_vect3& pv_HeadFwd3D,
                               t_vect3& pv_HeadAft3D) const;
    // The skeleton's triangle with two corners at the ends of reef p_idRis of the details plan:
    // tack and clew for a reef closer to the foot's direction, else tack and head; the tack at the
    // reef's end nearer the tack along that edge.
    t_triangle GetTriangleRis(int32_t p_idRis) const;
    // The clew laid flat: the triangle of the luff and the geodesic lengths on the mould from the
    // tack and from the forward head point to the clew, in the plane of the three corners. The 3D
    // clew when the lengths make no triangle.
    t_vect3 CalculerClew2D(t_vect3 p_Tack3D, t_vect3 p_HeadFwd3D, t_vect3 p_Clew3D);
    // Each spreader-patch measurement (x, y, width), named "Spreader" and its rank from 1: the
    // point of the leech at distance x from the tack and M - y from the luff point at the maximum
    // hoist M; measurements that find no such point are left out.
    void GetSpreaderPosFromSpreaderPatchesMeasurements(
        ISeamZone* p_arbre, t_liste_vect3& p_listeSpreaderPos, t_liste_vect2& p_listeSpreaderPosProj,
        TStringList& p_listeSpreaderInfo, t_liste_indice& p_listeIdRis,
        t_liste_reels& p_listeSpreaderPatchWidth) const override;

    // ---- edges ----------------------------------------------------------------------------------
    // The foot (the leech) of the skeleton outline into p_*Initiale; as the battens that change
    // the outline bend it into p_*Modifie: geodesics on the mould from the edge's start through
    // the battens' points on it to its end (a geodesic that cannot be made adds nothing); and the
    // reference plan's outline between the edge's corners into p_*Finale. Without such battens
    // both are copies of the skeleton's edge. The reference plan is p_planDeCoupeTempRef, else a
    // temporary plan of kind p_typePlanParDefaut. Nil polylines are not filled.
    void FillPolysBordure(t_polygone_3d* p_bordureInitiale, t_polygone_3d* p_bordureModifie,
                          t_polygone_3d* p_bordureFinale, t_plan_de_coupe* p_planDeCoupeTempRef,
                          int32_t p_typePlanParDefaut);
    void FillPolysChute(t_polygone_3d* p_chuteInitiale, t_polygone_3d* p_chuteModifie,
                        t_polygone_3d* p_chuteFinale, t_plan_de_coupe* p_planDeCoupeTempRef,
                        int32_t p_typePlanParDefaut);
    // The luff (the head) of the skeleton outline and the reference plan's outline from tack to
    // forward head point (from forward to aft head point).
    void FillPolysGuindant(t_polygone_3d* p_guindantMoule, t_polygone_3d* p_guindantFinal,
                           t_plan_de_coupe* p_planDeCoupeTempRef, int32_t p_typePlanParDefaut);
    void FillPolysCorne(t_polygone_3d* p_corneMoule, t_polygone_3d* p_corneFinale,
                        t_plan_de_coupe* p_planDeCoupeTempRef, int32_t p_typePlanParDefaut);
    // The bent leech and foot, the cut luff and head, on the battens plan with p_planDeLattes,
    // else on the cutting plan (a temporary one when the sail has none).
    bool FillPolysChute(t_polygone_3d& pv_poly, bool p_planDeLattes) const override;
    bool FillPolysCorne(t_polygone_3d& pv_poly, bool p_planDeLattes) const override;
    bool FillPolysGuindant(t_polygone_3d& pv_poly, bool p_planDeLattes) const override;
    bool FillPolysBordure(t_polygone_3d& pv_poly, bool p_planDeLattes) const override;
    // The outline of the cutting plan's root zone projected on its reference plane (a temporary
    // cutting plan's when the sail has none); nil when that zone has no outline.
    std::unique_ptr<t_polygone_2d> GetPolygoneProjeteContourPlanPrincipal() const override;
    // Edge p_edge, between corners 2 and 3, 1 and 2, 3 and 4, 0 and 1 of the zone outline for 0 to
    // 3 (the edges of the zones' slide lists: luff, head, foot, leech): its two corners (kind 0),
    // the ends of the battens plan's battens (1) and of the details plan's reefs (2) that start
    // or, for full battens and reefs, end on it, and its slides (3), sorted from its first corner
    // to its last. Other edges give nothing.
    void FillListeSlidesBattensReefsOnEdge(int32_t p_edge, t_polygone_3d& p_listePts,
                                           t_liste_indice& p_listeTypePts,
                                           std::vector<t_couture*>* p_listeElems) const override;

    // ---- flat outlines ----------------------------------------------------------------------------
    // Each getter computes its group when the group is not valid and returns the field itself:
    // the plans after then before broadseaming, the real plan, the real plan with seam overlaps.
    // The settings' setters and ViderPlansAPlat discard them.
    t_plan_de_coupe* GetplanDePinceHorizBeforeBroadseaming() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_planDePinceHorizBeforeBroadseaming.get();
    }
    t_plan_de_coupe* GetplanDePinceVertBeforeBroadseaming() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_planDePinceVertBeforeBroadseaming.get();
    }
    t_polygone_2d* GetchuteBeforeBroadseaming() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_chuteBeforeBroadseaming.get();
    }
    t_polygone_2d* GetguindantBeforeBroadSeaming() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_guindantBeforeBroadSeaming.get();
    }
    t_polygone_2d* GetmiterBeforeBroadseaming() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_miterBeforeBroadseaming.get();
    }
    t_polygone_2d* GetBordureBeforeBroadseaming() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_BordureBeforeBroadSeaming.get();
    }
    t_polygone_2d* GetTetiereBeforeBroadseaming() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_TetiereBeforeBroadSeaming.get();
    }
    t_liste_polygone_2d& GetlistePolyCreuxChuteBefore() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_listePolyCreuxChuteBefore;
    }
    t_liste_polygone_2d& GetlistePolyCreuxGuindantBefore() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_listePolyCreuxGuindantBefore;
    }
    t_liste_polygone_2d& GetlistePolyCreuxMiterBefore() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_listePolyCreuxMiterBefore;
    }
    t_liste_polygone_2d& GetlistePolyCreuxBordureBefore() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_listePolyCreuxBordureBefore;
    }
    t_liste_polygone_2d& GetlistePolyCreuxTetiereBefore() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_listePolyCreuxTetiereBefore;
    }
    t_liste_polygone_2d& Getliste_polyResultBeforeHoriz() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_liste_polyResultBeforeHoriz;
    }
    t_liste_polygone_2d& Getliste_polyResultBeforeVert() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_liste_polyResultBeforeVert;
    }
    t_liste_polygone_2d& Getliste_couturesDevBeforeHoriz() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_liste_couturesDevBeforeHoriz;
    }
    t_liste_polygone_2d& Getliste_couturesDevBeforeVert() {
        AssurerPlansAPlat();
        return f_DartPlansBeforeBroadseaming.f_liste_couturesDevBeforeVert;
    }
    t_liste_vect2* GetDescriptionRondChuteBeforeBroadseaming() {
        AssurerPlansAPlat();
        return f_DescriptionRondChuteBeforeBroadseaming.get();
    }
    t_liste_vect2* GetDescriptionRondGuindantBeforeBroadseaming() {
        AssurerPlansAPlat();
        return f_DescriptionRondGuindantBeforeBroadseaming.get();
    }
    t_liste_vect2* GetDescriptionRondBordureBeforeBroadseaming() {
        AssurerPlansAPlat();
        return f_DescriptionRondBordureBeforeBroadseaming.get();
    }
    t_liste_vect2* GetDescriptionRondTetiereBeforeBroadseaming() {
        AssurerPlansAPlat();
        return f_DescriptionRondTetiereBeforeBroadseaming.get();
    }
    t_liste_vect2* GetDescriptionMiterBeforeBroadseaming() {
        AssurerPlansAPlat();
        return f_DescriptionMiterBeforeBroadseaming.get();
    }
    t_plan_de_coupe* GetplanDePinceAfterBroadseaming() {
        AssurerPlansAPlat();
        return f_DartPlanAfterBroadseaming.f_planDePinceAfterBroadseaming.get();
    }
    t_polygone_2d* GetChuteAfterBroadseaming() {
        AssurerPlansAPlat();
        return f_DartPlanAfterBroadseaming.f_ChuteAfterBroadseaming.get();
    }
    t_polygone_2d* GetGuindantAfterBroadseaming() {
        AssurerPlansAPlat();
        return f_DartPlanAfterBroadseaming.f_GuindantAfterBroadseaming.get();
    }
    t_polygone_2d* GetBordureAfterBroadseaming() {
        AssurerPlansAPlat();
        return f_DartPlanAfterBroadseaming.f_BordureAfterBroadseaming.get();
    }
    t_polygone_2d* GetTetiereAfterBroadseaming() {
        AssurerPlansAPlat();
        return f_DartPlanAfterBroadseaming.f_TetiereAfterBroadseaming.get();
    }
    t_liste_polygone_2d& GetlistePolyCreuxChuteAfter() {
        AssurerPlansAPlat();
        return f_DartPlanAfterBroadseaming.f_listePolyCreuxChuteAfter;
    }
    t_liste_polygone_2d& GetlistePolyCreuxGuindantAfter() {
        AssurerPlansAPlat();
        return f_DartPlanAfterBroadseaming.f_listePolyCreuxGuindantAfter;
    }
    t_liste_polygone_2d& GetlistePolyCreuxBordureAfter() {
        AssurerPlansAPlat();
        return f_DartPlanAfterBroadseaming.f_listePolyCreuxBordureAfter;
    }
    t_liste_polygone_2d& GetlistePolyCreuxTetiereAfter() {
        AssurerPlansAPlat();
        return f_DartPlanAfterBroadseaming.f_listePolyCreuxTetiereAfter;
    }
    t_liste_vect2* GetDescriptionRondChuteAfterBroadseaming() {
        AssurerPlansAPlat();
        return f_DescriptionRondChuteAfterBroadseaming.get();
    }
    t_liste_vect2* GetDescriptionRondGuindantAfterBroadseaming() {
        AssurerPlansAPlat();
        return f_DescriptionRondGuindantAfterBroadseaming.get();
    }
    t_liste_vect2* GetDescriptionRondBordureAfterBroadseaming() {
        AssurerPlansAPlat();
        return f_DescriptionRondBordureAfterBroadseaming.get();
    }
    t_liste_vect2* GetDescriptionRondTetiereAfterBroadseaming() {
        AssurerPlansAPlat();
        return f_DescriptionRondTetiereAfterBroadseaming.get();
    }
    t_plan_de_coupe* GetplanDePinceBeforeBroadseamingReel() {
        AssurerPlansAPlatReels();
        return f_RealDartPlanBeforeBroadseaming.f_planDePinceBeforeBroadseamingReel.get();
    }
    t_polygone_2d* GetchuteBeforeBroadseamingReel() {
        AssurerPlansAPlatReels();
        return f_RealDartPlanBeforeBroadseaming.f_chuteBeforeBroadseamingReel.get();
    }
    t_liste_polygone_2d& GetlistePolyCreuxChuteBeforeReel() {
        AssurerPlansAPlatReels();
        return f_RealDartPlanBeforeBroadseaming.f_listePolyCreuxChuteBeforeReel;
    }
    t_liste_polygone_2d& GetlistePolyCreuxGuindantBeforeReel() {
        AssurerPlansAPlatReels();
        return f_RealDartPlanBeforeBroadseaming.f_listePolyCreuxGuindantBeforeReel;
    }
    t_liste_polygone_2d& Getliste_polyResultBeforeHorizReel() {
        AssurerPlansAPlatReels();
        return f_RealDartPlanBeforeBroadseaming.f_liste_polyResultBeforeHorizReel;
    }
    t_liste_vect2* GetDescriptionRondChuteBeforeBroadseamingReel() {
        AssurerPlansAPlatReels();
        return f_DescriptionRondChuteBeforeBroadseamingReel.get();
    }
    t_liste_vect2* GetDescriptionRondGuindantBeforeBroadseamingReel() {
        AssurerPlansAPlatReels();
        return f_DescriptionRondGuindantBeforeBroadseamingReel.get();
    }
    t_plan_de_coupe* GetplanDePinceBeforeBroadseamingReelAvecRecou() {
        AssurerPlanAPlatReelAvecRecou();
        return f_RealDartPlanBeforeBroadseaming.f_planDePinceBeforeBroadseamingReelAvecRecou.get();
    }

    // ---- measurements and variables --------------------------------------------------------------
    // The flat angle between two edges at the corner they share (radians): the sum of the angles
    // seen from the corner (or, with p_PolyRef, from the matching points along it) between 15
    // points of the geodesic joining the points p_distancePourMesureAngleAPlat along each edge,
    // measured from the first point of an edge whose sense flag is set, else from its last. -1
    // when no geodesic joins them.
    float calculerAngleAPlat(const t_polygone_3d& p_polygone1, const t_polygone_3d& p_polygone2,
                             bool p_sensNormalPolygone1, bool p_sensNormalPolygone2,
                             const t_polygone_3d* p_PolyRef, bool p_sensNormalPolyRef,
                             float p_distancePourMesureAngleAPlat) const;
    // The angle between the edges' chords, each run from its first point when its flag is set.
    float calculerAngleCorde(const t_polygone_3d& p_polygone1, const t_polygone_3d& p_polygone2,
                             bool p_sensNormalPolygone1, bool p_sensNormalPolygone2) const;
    // The corner angles laid flat (measured 0.5 m along the edges) and between the chords.
    float GetTackAngle() const { return AngleCoin(t_CoinVoile::Amure, true); }
    float GetClewAngle() const { return AngleCoin(t_CoinVoile::Ecoute, true); }
    float GetHeadFwdAngle() const { return AngleCoin(t_CoinVoile::DrisseAvant, true); }
    float GetHeadAftAngle() const { return AngleCoin(t_CoinVoile::CorneArriere, true); }
    float GetHeadAngle() const { return AngleCoin(t_CoinVoile::Tetiere, true); }
    float GetGeometryTackAngle() const { return AngleCoin(t_CoinVoile::Amure, false); }
    float GetGeometryClewAngle() const { return AngleCoin(t_CoinVoile::Ecoute, false); }
    float GetGeometryHeadFwdAngle() const { return AngleCoin(t_CoinVoile::DrisseAvant, false); }
    float GetGeometryHeadAftAngle() const { return AngleCoin(t_CoinVoile::CorneArriere, false); }
    float GetGeometryHeadAngle() const { return AngleCoin(t_CoinVoile::Tetiere, false); }
    // The shortest geodesic on the mould, on p_arbreRef's tree, from p_pointDep to the polyline
    // (both projected on the mould along the normal of the tree's reference plane), and in
    // p_indexOnPolyRef the segment it reaches: windows of ten samples narrowed round the best, at
    // most 16 passes, ending early unless p_HighAccuracy once a pass's lengths agree within
    // 0.001. Nil without target, without projection of the start, or when no sample has one.
    std::unique_ptr<t_polygone_3d> calculShortestGeodesicDistance(ISeamZone* p_arbreRef, t_vect3 p_pointDep,
                                                                  const t_polygone_3d* p_polygoneArr,
                                                                  bool p_HighAccuracy,
                                                                  int32_t& p_indexOnPolyRef) const;
    std::unique_ptr<t_polygone_3d> calculShortestGeodesicDistance(t_vect3 p_pointDep,
                                                                  const t_polygone_3d* p_polygoneArr,
                                                                  bool p_HighAccuracy,
                                                                  int32_t& p_indexOnPolyRef) const override;
    // Appends the names of the sail's computed measurements ("Luff" ... "RedPtEdgeDevLength"),
    // their values and "%0.4f" texts when a value list is given (only for the names of
    // p_listeVarsToCalculate when given), and whether the caller computes each one on use.
    void AjouterCalculatedVars(TStringList& p_variableList, t_liste_reels* p_defaultValues,
                               TStringList* p_defaultValuesText, t_liste_Boolean* p_variableNeedRecalc,
                               TStringList* p_listeVarsToCalculate);
    // The variables of the five layouts (battens, seams, patches, yarns, details), sorted without
    // regard to case, with their values, texts, kinds (an undefined kind as unitless), units and
    // flags in the same order; the unsorted names and "used by" lists when asked, and the names
    // left unchecked.
    void FillVariableListVSK(TStringList& p_variableList, t_liste_reels& p_defaultValues,
                             TStringList& p_defaultValuesText, t_listeTypeMesure& p_typeMesureList,
                             t_listeUniteMesure& p_uniteMesureList, t_liste_Boolean& p_UseLargeUnitList,
                             t_liste_Boolean* p_VarFromFormula, TStringList* p_listeVarsUnChecked,
                             TStringList* p_usedByNotSorted, t_liste_liste_reels* p_usedByValuesListNotSorted,
                             t_liste_liste_Boolean* p_usedByInFormulaListNotSorted,
                             TStringList* p_variableListNotSorted);
    // Gives the five layouts the values and rebuilds each (twice when its update asks for a
    // recalculation), then numbers the panels anew; the sail is modified.
    void UpdateVariables(const TStringList& p_variableList, t_liste_reels& p_variableValues,
                         TStringList& p_variableValuesText, const t_liste_Boolean& p_variableNeedRecalc,
                         const TStringList* p_listeVarsUnChecked);

    // ---- properties ---------------------------------------------------------------------------
    void Setfilename(const std::string& p_value) { f_filename = p_value; }
    t_proprietesVoile& GetProprietesVoile() const { return *f_ProprietesVoile; }
    // Nil keeps the present properties: the sail always has some.
    void SetProprietesVoile(std::unique_ptr<t_proprietesVoile> p_value);
    t_TNFileSet* GetTNFileSet() const { return f_TNFileSet.get(); }
    void Setskeleton(std::unique_ptr<t_skeleton> p_value);
    t_type_surface Gettype_surface() const { return f_type_surface; }
    t_definition_surface_coons* GetdefSurf() const { return f_defSurf.get(); }
    void Setfourreau(std::unique_ptr<t_fourreau> p_value);
    t_plan_de_coupe* GetPlanDeCoupe() const { return f_PlanDeCoupe.get(); }
    t_plan_de_coupe* GetPlanDeLattes() const { return f_PlanDeLattes.get(); }
    t_plan_de_coupe* GetPlanDePatches() const { return f_PlanDePatches.get(); }
    t_plan_de_coupe* GetPlanFibres() const { return f_PlanFibres.get(); }
    t_plan_de_coupe* GetPlanHabillage() const { return f_PlanHabillage.get(); }
    // Replaces the plan of that kind (0, 1, 2, 3 or 7); another kind raises EListError. These
    // setters drop the bytes kept for their block.
    void SetPlanOfKind(int32_t p_typePlan, std::unique_ptr<t_plan_de_coupe> p_plan);
    t_liste_GroupeLaize& GetListeGroupeLaize() const { return *f_ListeGroupeLaize; }
    t_liste_reels& GetlisteLongueurLatteCalibree() const { return *f_listeLongueurLatteCalibree; }
    TStringList& GetlisteLongueurLatteCalibreeFournisseurs() const {
        return *f_listeLongueurLatteCalibreeFournisseurs;
    }
    bool Getmaillage_3D_actif() const { return f_maillage_3D_actif; }
    void Setmaillage_3D_actif(bool p_value) { f_maillage_3D_actif = p_value; }
    bool GetinitOk() const { return f_initOk; }
    void SetinitOk(bool p_value) { f_initOk = p_value; }
    bool GetVoileModified() const { return f_voileModified; }
    t_bateau* GetPointerBateau() const { return f_PointerBateau; }
    void SetPointerBateau(t_bateau* p_value) { f_PointerBateau = p_value; }
    void SetMethodeMailleurDefaultSeamLayout(t_methode_maillage p_value) {
        f_MethodeMailleurDefaultSeamLayout = p_value;
    }
    void SetMethodeMailleurDefaultPatchLayout(t_methode_maillage p_value) {
        f_MethodeMailleurDefaultPatchLayout = p_value;
    }
    const t_sailEdgesMeasurements& GetLastSailEdgesMeasurements() const {
        return f_LastSailEdgesMeasurements;
    }
    void SetLastSailEdgesMeasurements(const t_sailEdgesMeasurements& p_value) {
        f_LastSailEdgesMeasurements = p_value;
    }
    TStringList& GetlisteVariableNamesUnChecked() const { return *f_listeVariableNamesUnChecked; }
    t_polygone_3d& GetpolyCintreMatListe() const { return *f_polyCintreMat; }
    // Shared, not copied: a copy of the sail refers to the same lists.
    std::shared_ptr<t_liste_vect3> GetlistePtsRefPanneau3d2dPartage() const {
        return f_listePtsRefPanneau3d2d;
    }
    void SetlistePtsRefPanneau3d2d(std::shared_ptr<t_liste_vect3> p_value) {
        f_listePtsRefPanneau3d2d = std::move(p_value);
    }
    std::shared_ptr<TStringList> GetlisteNomPtsRefPanneau3d2dPartage() const {
        return f_listeNomPtsRefPanneau3d2d;
    }
    void SetlisteNomPtsRefPanneau3d2d(std::shared_ptr<TStringList> p_value) {
        f_listeNomPtsRefPanneau3d2d = std::move(p_value);
    }
    void SetTempFolder(const std::string& p_value) { f_TempFolder = p_value; }
    int32_t GetincrReloadLayout() const { return f_incrReloadLayout; }
    void SetincrReloadLayout(int32_t p_value) { f_incrReloadLayout = p_value; }
    bool GetancragesInduitsOk() const { return f_ancragesInduitsOk; }
    bool Getplans_a_plat_ok() const { return f_plans_a_plat_ok; }
    bool Getplans_a_plat_reel_ok() const { return f_plans_a_plat_reel_ok; }
    bool Getplans_a_plat_reelAvecRecou_ok() const { return f_plans_a_plat_reelAvecRecou_ok; }
    bool GetSurfacePanneaux_ok() const { return f_SurfacePanneaux_ok; }
    bool GetLongueurRefVoileOk() const { return f_LongueurRefVoileOk; }
    bool Getmaillage_axe_ok() const { return f_maillage_axe_ok; }
    bool Getmaillage_clew2d_ok() const { return f_maillage_clew2d_ok; }
    t_elt3d_complexe& GetMaillage3DConteneur() const { return *f_maillage_3D; }

    // The flat outlines as the dart plan computations fill them.
    t_DartPlansBeforeBroadseaming& GetDartPlansBeforeBroadseaming() { return f_DartPlansBeforeBroadseaming; }
    t_DartPlanAfterBroadseaming& GetDartPlanAfterBroadseaming() { return f_DartPlanAfterBroadseaming; }
    t_RealDartPlanBeforeBroadseaming& GetRealDartPlanBeforeBroadseaming() {
        return f_RealDartPlanBeforeBroadseaming;
    }
    const t_DartPlanSettings& GetDartPlanSettings() const { return f_DartPlanSettings; }

    // The twelve settings of the flat outlines: each write discards them, even of the same value.
    int32_t GetBeforeBroadseamingPanelsNumber() const {
        return f_DartPlanSettings.f_BeforeBroadseamingPanelsNumber;
    }
    void SetBeforeBroadseamingPanelsNumber(int32_t p_value);
    int32_t GetedgesDivisionCount() const { return f_DartPlanSettings.f_edgesDivisionCount; }
    void SetedgesDivisionCount(int32_t p_value);
    int32_t GetedgesDivisionCountForBeforeBroadseamingReel() const {
        return f_DartPlanSettings.f_edgesDivisionCountForBeforeBroadseamingReel;
    }
    void SetedgesDivisionCountForBeforeBroadseamingReel(int32_t p_value);
    float GetscaleGu() const { return f_DartPlanSettings.f_scaleGu; }
    void SetscaleGu(float p_value);
    float GetscaleCh() const { return f_DartPlanSettings.f_scaleCh; }
    void SetscaleCh(float p_value);
    float GetscaleBo() const { return f_DartPlanSettings.f_scaleBo; }
    void SetscaleBo(float p_value);
    float GetscaleTe() const { return f_DartPlanSettings.f_scaleTe; }
    void SetscaleTe(float p_value);
    bool GetmodePliBandeParallele() const { return f_DartPlanSettings.f_modePliBandeParallele; }
    void SetmodePliBandeParallele(bool p_value);
    float GetlimiteLargeurPanneauRatioCorde() const {
        return f_DartPlanSettings.f_limiteLargeurPanneauRatioCorde;
    }
    void SetlimiteLargeurPanneauRatioCorde(float p_value);
    bool GetutiliseDemiSpiPourCalculChute() const {
        return f_DartPlanSettings.f_utiliseDemiSpiPourCalculChute;
    }
    void SetutiliseDemiSpiPourCalculChute(bool p_value);
    bool GetcalculeMiterAvecRondBordure() const { return f_DartPlanSettings.f_calculeMiterAvecRondBordure; }
    void SetcalculeMiterAvecRondBordure(bool p_value);
    bool GetcalculeMiterAvecMoyenne() const { return f_DartPlanSettings.f_calculeMiterAvecMoyenne; }
    void SetcalculeMiterAvecMoyenne(bool p_value);

    // ---- display ------------------------------------------------------------------------------
    t_vect3 Getdirection_eclatement() const { return f_display.f_direction_eclatement; }
    // Stored at unit length; a zero vector changes nothing.
    void Setdirection_eclatement(t_vect3 p_value);
    float Getamplitude_ecla() const { return f_display.f_amplitude_ecla; }
    void Setamplitude_ecla(float p_value) { f_display.f_amplitude_ecla = p_value; }
    float Getratio_fibreRepresentation() const override { return f_display.f_ratio_fibreRepresentation; }
    void Setratio_fibreRepresentation(float p_value) { f_display.f_ratio_fibreRepresentation = p_value; }
    int32_t GetmaxNumberDisplayedPasses() const override { return f_display.f_maxNumberDisplayedPasses; }
    void SetmaxNumberDisplayedPasses(int32_t p_value) { f_display.f_maxNumberDisplayedPasses = p_value; }
    // The switches store their value; the three that the plans' meshes read invalidate the 3D
    // representations when their value changes.
    bool Getvisu_maillage_moule() const { return f_display.f_visu_maillage_moule; }
    void Setvisu_maillage_moule(bool p_value) { f_display.f_visu_maillage_moule = p_value; }
    bool Getvisu_maillage_moulePanneaux() const { return f_display.f_visu_maillage_moulePanneaux; }
    void Setvisu_maillage_moulePanneaux(bool p_value) { f_display.f_visu_maillage_moulePanneaux = p_value; }
    bool Getvisu_maillage_triangle() const { return f_display.f_visu_maillage_triangle; }
    void Setvisu_maillage_triangle(bool p_value) { f_display.f_visu_maillage_triangle = p_value; }
    bool Getvisu_maillage_Squelette() const { return f_display.f_visu_maillage_Squelette; }
    void Setvisu_maillage_Squelette(bool p_value) { f_display.f_visu_maillage_Squelette = p_value; }
    bool Getvisu_maillage_sailControls() const { return f_display.f_visu_maillage_sailControls; }
    void Setvisu_maillage_sailControls(bool p_value) { f_display.f_visu_maillage_sailControls = p_value; }
    bool Getvisu_maillage_SqueletteCMax() const { return f_display.f_visu_maillage_SqueletteCMax; }
    void Setvisu_maillage_SqueletteCMax(bool p_value) { f_display.f_visu_maillage_SqueletteCMax = p_value; }
    bool Getvisu_maillage_SqueletteCMaxCurve() const { return f_display.f_visu_maillage_SqueletteCMaxCurve; }
    void Setvisu_maillage_SqueletteCMaxCurve(bool p_value) {
        f_display.f_visu_maillage_SqueletteCMaxCurve = p_value;
    }
    bool Getvisu_maillage_SqueletteFrontBackCurve() const {
        return f_display.f_visu_maillage_SqueletteFrontBackCurve;
    }
    void Setvisu_maillage_SqueletteFrontBackCurve(bool p_value) {
        f_display.f_visu_maillage_SqueletteFrontBackCurve = p_value;
    }
    bool Getvisu_maillage_SqueletteProfilsInduits() const {
        return f_display.f_visu_maillage_SqueletteProfilsInduits;
    }
    void Setvisu_maillage_SqueletteProfilsInduits(bool p_value) {
        f_display.f_visu_maillage_SqueletteProfilsInduits = p_value;
    }
    bool Getvisu_maillage_verticales() const { return f_display.f_visu_maillage_verticales; }
    void Setvisu_maillage_verticales(bool p_value) { f_display.f_visu_maillage_verticales = p_value; }
    bool Getvisu_maillage_ContourVoile() const { return f_display.f_visu_maillage_ContourVoile; }
    void Setvisu_maillage_ContourVoile(bool p_value) { f_display.f_visu_maillage_ContourVoile = p_value; }
    bool Getvisu_maillage_mat() const { return f_display.f_visu_maillage_mat; }
    void Setvisu_maillage_mat(bool p_value) { f_display.f_visu_maillage_mat = p_value; }
    bool Getvisu_maillage_fourreau() const { return f_display.f_visu_maillage_fourreau; }
    void Setvisu_maillage_fourreau(bool p_value) { f_display.f_visu_maillage_fourreau = p_value; }
    bool Getvisu_maillage_ligneCams() const { return f_display.f_visu_maillage_ligneCams; }
    void Setvisu_maillage_ligneCams(bool p_value) { f_display.f_visu_maillage_ligneCams = p_value; }
    bool Getvisu_maillage_contour_aPlat() const { return f_display.f_visu_maillage_contour_aPlat; }
    void Setvisu_maillage_contour_aPlat(bool p_value) { f_display.f_visu_maillage_contour_aPlat = p_value; }
    bool Getvisu_maillage_lattes() const { return f_display.f_visu_maillage_lattes; }
    void Setvisu_maillage_lattes(bool p_value) { f_display.f_visu_maillage_lattes = p_value; }
    bool Getvisu_maillage_coutures() const { return f_display.f_visu_maillage_coutures; }
    void Setvisu_maillage_coutures(bool p_value) { f_display.f_visu_maillage_coutures = p_value; }
    bool Getvisu_maillage_panneaux() const { return f_display.f_visu_maillage_panneaux; }
    void Setvisu_maillage_panneaux(bool p_value) { f_display.f_visu_maillage_panneaux = p_value; }
    bool Getvisu_maillage_panneaux_with_outline() const override {
        return f_display.f_visu_maillage_panneaux_with_outline;
    }
    void Setvisu_maillage_panneaux_with_outline(bool p_value);
    bool Getvisu_maillage_patches() const { return f_display.f_visu_maillage_patches; }
    void Setvisu_maillage_patches(bool p_value) { f_display.f_visu_maillage_patches = p_value; }
    bool Getvisu_maillage_Fibres() const { return f_display.f_visu_maillage_Fibres; }
    void Setvisu_maillage_Fibres(bool p_value) { f_display.f_visu_maillage_Fibres = p_value; }
    bool Getvisu_maillage_habillage() const { return f_display.f_visu_maillage_habillage; }
    void Setvisu_maillage_habillage(bool p_value) { f_display.f_visu_maillage_habillage = p_value; }
    bool Getvisu_maillage_axe() const { return f_display.f_visu_maillage_axe; }
    void Setvisu_maillage_axe(bool p_value) { f_display.f_visu_maillage_axe = p_value; }
    bool Getvisu_maillage_courbure_principales() const {
        return f_display.f_visu_maillage_courbures_principales;
    }
    void Setvisu_maillage_courbure_principales(bool p_value) {
        f_display.f_visu_maillage_courbures_principales = p_value;
    }
    bool Getvisu_maillage_coupes() const { return f_display.f_visu_maillage_coupes; }
    void Setvisu_maillage_coupes(bool p_value) { f_display.f_visu_maillage_coupes = p_value; }
    bool Getvisu_maillage_panel_check() const { return f_display.f_visu_maillage_panel_check; }
    void Setvisu_maillage_panel_check(bool p_value) { f_display.f_visu_maillage_panel_check = p_value; }
    bool Getvisu_maillage_courbure_gauss() const { return f_display.f_visu_maillage_courbures_gauss; }
    void Setvisu_maillage_courbure_gauss(bool p_value) {
        f_display.f_visu_maillage_courbures_gauss = p_value;
    }
    int32_t Getvisu_maillage_yarnsMode() const override { return f_display.f_visu_maillage_yarnsMode; }
    void Setvisu_maillage_yarnsMode(int32_t p_value);
    bool Getvisu_maillage_yarnsAllBlack() const override { return f_display.f_visu_maillage_yarnsAllBlack; }
    void Setvisu_maillage_yarnsAllBlack(bool p_value);
    int32_t Getcouche_maillage_moule() const { return f_display.f_couche_maillage_moule; }
    void Setcouche_maillage_moule(int32_t p_value) { f_display.f_couche_maillage_moule = p_value; }
    int32_t Getcouche_maillage_triangle() const { return f_display.f_couche_maillage_triangle; }
    void Setcouche_maillage_triangle(int32_t p_value) { f_display.f_couche_maillage_triangle = p_value; }
    int32_t Getcouche_maillage_Squelette() const { return f_display.f_couche_maillage_Squelette; }
    void Setcouche_maillage_Squelette(int32_t p_value) { f_display.f_couche_maillage_Squelette = p_value; }
    int32_t Getcouche_maillage_verticales() const { return f_display.f_couche_maillage_verticales; }
    void Setcouche_maillage_verticales(int32_t p_value) { f_display.f_couche_maillage_verticales = p_value; }
    int32_t Getcouche_maillage_mat() const { return f_display.f_couche_maillage_mat; }
    void Setcouche_maillage_mat(int32_t p_value) { f_display.f_couche_maillage_mat = p_value; }
    int32_t Getcouche_maillage_fourreau() const { return f_display.f_couche_maillage_fourreau; }
    void Setcouche_maillage_fourreau(int32_t p_value) { f_display.f_couche_maillage_fourreau = p_value; }
    int32_t Getcouche_maillage_ligneCams() const { return f_display.f_couche_maillage_ligneCams; }
    void Setcouche_maillage_ligneCams(int32_t p_value) { f_display.f_couche_maillage_ligneCams = p_value; }
    int32_t Getcouche_maillage_lattes() const { return f_display.f_couche_maillage_lattes; }
    void Setcouche_maillage_lattes(int32_t p_value) { f_display.f_couche_maillage_lattes = p_value; }
    int32_t Getcouche_maillage_coutures() const { return f_display.f_couche_maillage_coutures; }
    void Setcouche_maillage_coutures(int32_t p_value) { f_display.f_couche_maillage_coutures = p_value; }
    int32_t Getcouche_maillage_panneaux() const { return f_display.f_couche_maillage_panneaux; }
    void Setcouche_maillage_panneaux(int32_t p_value) { f_display.f_couche_maillage_panneaux = p_value; }
    int32_t Getcouche_maillage_patches() const { return f_display.f_couche_maillage_patches; }
    void Setcouche_maillage_patches(int32_t p_value) { f_display.f_couche_maillage_patches = p_value; }

private:
    // copie: the rig element's copy, then the design read back through a design file.
    t_VoileSk(const t_VoileSk& p_source);

    // Runs p_lecture on a reader of the stream, or of a copy of it in memory with p_UseTempStream.
    void LireFichier(TStream& p_stream, bool p_UseTempStream,
                     const std::function<void(t_sailStream&)>& p_lecture);
    // The object of block p_kind through p_codec, or p_vide() when the block is absent or cannot
    // be turned into an object. Contents that no codec reads, or whose reader fails, are kept
    // when p_garder allows and the file's stamp matches the bytes already kept.
    template <class T, class Vide>
    std::unique_ptr<T> LireBloc(t_sailStream& p_stream, uint8_t p_kind, const TSailBlockCodec<T>* p_codec,
                                bool p_garder, Vide&& p_vide);
    // Drops the bytes kept for those kinds: the sail receives objects for them.
    void OublierBlocsGardes(std::initializer_list<uint8_t> p_kinds);
    const TSailBlockCodec<t_plan_de_coupe>* CodecPlan(uint8_t p_kind) const;
    // Where the plan of that type (0, 1, 2, 3 or 7) is held; another type raises EListError.
    std::unique_ptr<t_plan_de_coupe>& PlanSlot(int32_t p_typePlan);
    // The file's plan of block p_kind, or a new empty plan of the sail.
    std::unique_ptr<t_plan_de_coupe> LirePlan(t_sailStream& p_stream, uint8_t p_kind, bool p_garder);
    // Rebuilds the fibre plan's string sail when the plans are there and the fibre layout has a
    // tape or strap script.
    void ReconstruireStringSailSiScripts();
    // The file's sleeve (with p_lire; its lines out of use unless p_fourreauActif), then the
    // batten, details, fibre (a new one when not allowed), cut and patch plans (with p_lire).
    // False when a plan is missing.
    bool LirePlansEtFourreau(t_sailStream& p_stream, bool p_fourreauActif,
                             bool p_chargementPlanFibresAutorise, bool p_lire);
    // The file's panel groups, then its material groups.
    void LireGroupes(t_sailStream& p_stream);
    // Merges the file's material groups into the sail's; each group that came in under a new
    // name is passed to p_renommer with its old name.
    void FusionnerGroupesTissu(t_sailStream& p_stream,
                               const std::function<void(const std::string&, const std::string&)>& p_renommer);
    // Merges the file's layout of block p_kind into p_plan: as a new layer for patches and fibres
    // (the index of the first layer added is returned; the empty ones are dropped), into the
    // tree itself for details (-1). p_apresInventaire runs once the variables before are listed.
    int32_t FusionnerLayout(t_sailStream& p_stream, uint8_t p_kind, t_plan_de_coupe& p_plan,
                            TStringList* p_listeVariablesBefore, TStringList* p_listeVariablesAjoutees,
                            const std::function<void()>& p_apresInventaire);

    // The group names the layouts use, upper case, each once: cut plan, patch plan, sleeve (when
    // it makes panels), fibre plan, the patch plan's additional panels.
    TStringList NomsGroupesTissuUtilises() const;
    // The flat outlines' computations, each group's rounds described from what it holds.
    void CalculerPlansAPlatApres();
    void CalculerPlansAPlatAvant();
    void CalculerPlansAPlatReels();
    void CalculerPlanAPlatReelAvecRecou();
    // Each computes its group when not valid.
    void AssurerPlansAPlat();
    void AssurerPlansAPlatReels();
    void AssurerPlanAPlatReelAvecRecou();
    // The sail's corners whose angles are measured.
    enum class t_CoinVoile { Amure, Ecoute, DrisseAvant, CorneArriere, Tetiere };
    float AngleCoin(t_CoinVoile p_coin, bool p_aPlat) const;
    // Whether the clew lies where a luff perpendicular makes sense: the foot stays on one side of
    // the plane through the clew square to the way to the luff.
    bool TestEcoutePourLP() const;
    // The geodesic on the mould between two points on p_zone's tree (at most 30 shots, local
    // normals); nil when none is made.
    std::unique_ptr<t_polygone_3d> GeodesiqueMoule(t_vect3 p_depart, t_vect3 p_arrivee, ISeamZone* p_zone,
                                                   float p_precision) const;
    // The developed positions on the leech (the foot) of the battens that change the outline,
    // ascending.
    std::vector<float> PositionsLattesSurBord(bool p_chute);
    void FillPolysBordOuChute(bool p_chute, t_polygone_3d* p_initial, t_polygone_3d* p_modifie,
                              t_polygone_3d* p_final, t_plan_de_coupe* p_planDeCoupeTempRef,
                              int32_t p_typePlanParDefaut);
    void FillPolysGuindantOuCorne(bool p_corne, t_polygone_3d* p_moule, t_polygone_3d* p_final,
                                  t_plan_de_coupe* p_planDeCoupeTempRef, int32_t p_typePlanParDefaut);
    // The battens plan or the cutting plan when it has a zone tree; nil otherwise.
    t_plan_de_coupe* PlanReferenceBords(bool p_planDeLattes) const;
    // The length of the geodesic on the mould between two points; 0.001 when there is none.
    float LongueurGeodesiqueMoule(t_vect3 p_depart, t_vect3 p_arrivee, ISeamZone* p_zone) const;
    // The values of a new sail; what the sail owned before is freed first.
    void InitDefauts();
    // Invalidates the cut, batten, patch, fibre and details plans present.
    void InvaliderPlans();
    // Fills the anchor lists.
    void CalculerAncragesInduits();
    // Frees the five plans, then the sleeve.
    void LibererPlansEtFourreau();
    // Frees every owned object, in the order that keeps borrowers from outliving their sources.
    void LibererTout();
    // Rebuilds the mould surface from the skeleton, keeping the display settings of the old one.
    void ReconstruireSurfaceMoule();
    // Empties the representation container without freeing its elements, which are not its own.
    void ViderMaillage3D();
    // Stores a flat-outline setting and discards the flat outlines.
    template <class T> void StockerReglage(T& pv_field, T p_value);
    // Stores a switch read by the plans' meshes; a new value invalidates the representations.
    template <class T> void StockerReglageAffichage(T& pv_field, T p_value);

    std::string f_filename;
    std::unique_ptr<t_proprietesVoile> f_ProprietesVoile;
    std::unique_ptr<t_TNFileSet> f_TNFileSet;
    std::unique_ptr<t_skeleton> f_skeleton;
    t_type_surface f_type_surface;
    // Only Coons surfaces are built.
    std::unique_ptr<t_surface_coons> f_SurfaceMoule;
    // The skeleton revision the mould surface was made from.
    uint64_t f_revisionSqueletteMoule = 0;
    // The builds of the mould surfaces replaced so far.
    int32_t f_constructionsSurfacesRemplacees = 0;
    std::unique_ptr<t_definition_surface_coons> f_defSurf;
    std::unique_ptr<t_surface_coons> f_SurfacePanneaux;
    bool f_SurfacePanneaux_ok;
    std::unique_ptr<t_fourreau> f_fourreau;
    std::unique_ptr<t_plan_de_coupe> f_PlanDeCoupe;
    std::unique_ptr<t_plan_de_coupe> f_PlanDeLattes;
    std::unique_ptr<t_plan_de_coupe> f_PlanDePatches;
    std::unique_ptr<t_plan_de_coupe> f_PlanFibres;
    std::unique_ptr<t_plan_de_coupe> f_PlanHabillage;
    t_DartPlansBeforeBroadseaming f_DartPlansBeforeBroadseaming;
    t_DartPlanAfterBroadseaming f_DartPlanAfterBroadseaming;
    t_RealDartPlanBeforeBroadseaming f_RealDartPlanBeforeBroadseaming;
    // The rounds of the flat edges, described from their depth lists.
    std::unique_ptr<t_liste_vect2> f_DescriptionRondChuteBeforeBroadseaming;
    std::unique_ptr<t_liste_vect2> f_DescriptionRondGuindantBeforeBroadseaming;
    std::unique_ptr<t_liste_vect2> f_DescriptionRondBordureBeforeBroadseaming;
    std::unique_ptr<t_liste_vect2> f_DescriptionRondTetiereBeforeBroadseaming;
    std::unique_ptr<t_liste_vect2> f_DescriptionMiterBeforeBroadseaming;
    std::unique_ptr<t_liste_vect2> f_DescriptionRondChuteBeforeBroadseamingReel;
    std::unique_ptr<t_liste_vect2> f_DescriptionRondGuindantBeforeBroadseamingReel;
    std::unique_ptr<t_liste_vect2> f_DescriptionRondChuteAfterBroadseaming;
    std::unique_ptr<t_liste_vect2> f_DescriptionRondGuindantAfterBroadseaming;
    std::unique_ptr<t_liste_vect2> f_DescriptionRondBordureAfterBroadseaming;
    std::unique_ptr<t_liste_vect2> f_DescriptionRondTetiereAfterBroadseaming;
    bool f_plans_a_plat_ok;
    bool f_plans_a_plat_reel_ok;
    bool f_plans_a_plat_reelAvecRecou_ok;
    t_DartPlanSettings f_DartPlanSettings;
    std::unique_ptr<t_liste_GroupeLaize> f_ListeGroupeLaize;
    std::unique_ptr<t_liste_reels> f_listeLongueurLatteCalibree;
    std::unique_ptr<TStringList> f_listeLongueurLatteCalibreeFournisseurs;
    std::unique_ptr<t_listeGroupTissu> f_listeGroupeTissu;
    std::unique_ptr<t_ListeDescriptionsPanneaux> f_listeDescriptionsPanneaux;
    SailDisplaySettings f_display;
    bool f_initOk;
    std::unique_ptr<t_elt3d_complexe> f_maillage_3D;
    std::unique_ptr<t_3dFilaire> f_maillage_axe;
    bool f_maillage_axe_ok;
    std::unique_ptr<t_3dFilaire> f_maillage_clew2d;
    bool f_maillage_clew2d_ok;
    bool f_maillage_3D_actif;
    bool f_voileModified;
    t_bateau* f_PointerBateau;
    t_methode_maillage f_MethodeMailleurDefaultSeamLayout;
    t_methode_maillage f_MethodeMailleurDefaultPatchLayout;
    float f_LongueurRefVoile;
    bool f_LongueurRefVoileOk;
    bool f_ancragesInduitsOk;
    t_sailEdgesMeasurements f_LastSailEdgesMeasurements;
    std::unique_ptr<TStringList> f_listeVariableNamesUnChecked;
    int32_t f_incrReloadLayout;
    std::unique_ptr<t_elt3d_complexe> f_CopieMaillagePanneauPourModeProjectionSurMaillagePanneau;
    std::string f_TempFolder;
    std::unique_ptr<t_polygone_3d> f_polyCintreMat;
    t_vect3 f_BasePataras;
    t_mat44 f_repInfosMatPataras;
    std::shared_ptr<t_liste_vect3> f_listePtsRefPanneau3d2d;
    std::shared_ptr<TStringList> f_listeNomPtsRefPanneau3d2d;
    // Working state of the position-coefficient computations on the panel mesh; the polygons are
    // borrowed.
    const t_polygone_2d* f_CalcCoeffMeshAtPos2D_polyDev2D;
    const t_polygone_3d* f_CalcCoeffMeshAtPos2D_polyDev3D;
    int32_t f_CalcCoeffMeshAtPos2D_currentTriId;
    int32_t f_DichoCalculeLDevPointPoly_idCourbe;
    const t_polygone_3d* f_DichoCalculeLDevPointPoly_Poly;
    int32_t f_DichoCalculeAngleProfile_idProfile;
    float f_DichoCalculeAngleProfile_uProfile;
    float f_DichoCalculeAngleProfile_uGuindant;
    std::unique_ptr<t_liste_polygone_3d> f_CalcCoeffMeshAtPos_ListPoly3DLattes;
    std::unique_ptr<t_liste_polygone_3d> f_CalcCoeffMeshAtPos_ListPoly3DTelltales;
    SailKeptBlocks f_keptBlocks;
    std::shared_ptr<const SailBlockCodecs> f_blockCodecs;
};

} // namespace tv
