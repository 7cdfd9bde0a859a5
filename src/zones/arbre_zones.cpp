/*
 * Builds, queries and tears down a zone of a cutting plan: its outline, its seams, its panels and
 * the nested layers. Panel data sits in parallel lists indexed by panel number, with a flag per
 * panel telling whether its contours are up to date; the pinces follow the same scheme with their
 * own flag list. Heavier work such as laying seams, shooting geodesics or rebuilding from the
 * script goes through tables of replaceable operations, and a call whose slot is empty falls back
 * to a neutral result or does nothing. The plan is held as a plain back pointer that may be null,
 * so what is read through it has a default.
 */
#include "zones/arbre_zones.h"

#include "curves/listes_polygones.h"
#include "curves/splines.h"
#include "layout_scripts/script_slides.h"
#include "layout_scripts/tapes.h"
#include "layout_scripts/tool_dpi_counter.h"
#include "platform/string_list.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "seams/a_developper.h"
#include "seams/infos_latte.h"
#include "seams/liste_coutures.h"
#include "seams/script_string_sail.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "zones/additional_panels.h"
#include "zones/couture3dl.h"
#include "zones/info_panneau.h"
#include "zones/lien_points_courbes.h"
#include "zones/modif_contour.h"
#include "zones/noeud_modif_contour.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"
#include "zones/zone_operations.h"

#include <utility>

namespace tv {

namespace {

// The kind of the contour modifications a battens-plan zone starts with.
constexpr int32_t kTypeCourbeModifContourDefaut = 0;

// Gives null as soon as the plan or its own parent is missing, which lets the constructor build
// the outline of a zone that has no plan. It runs inside the initializer list, so it takes the
// plan as an argument and reads no member of the zone.
t_skeleton* skeleton_of(const t_plan_de_coupe* p_plan) {
    if (p_plan == nullptr || p_plan->Getparent() == nullptr)
        return nullptr;
    return p_plan->Getparent()->Getskeleton();
}

} // namespace

// Takes ownership of the outlines and corner indices by moving them into the contour zone, so the
// caller's pointers are empty afterwards. The plan is only pointed at and may be null: the
// skeleton is then null and both outline flags start false. The containers are created here, so
// the methods below use them without testing for null.
t_arbre_zones::t_arbre_zones(std::unique_ptr<t_polygone_3d> p_coins,
                             std::unique_ptr<t_liste_indice> p_indices_coins,
                             std::unique_ptr<t_polygone_3d> p_poly_contour, t_plan_de_coupe* p_parent,
                             std::unique_ptr<t_polygone_3d> p_coinsAvecRecou,
                             std::unique_ptr<t_liste_indice> p_indices_coinsAvecRecou)
    : f_parent(p_parent),
      f_contour_zone(std::make_unique<t_contour_zone>(
          std::move(p_coins), std::move(p_poly_contour), std::move(p_indices_coins),
          std::move(p_coinsAvecRecou), std::move(p_indices_coinsAvecRecou), skeleton_of(p_parent))),
      f_coutures(std::make_unique<t_liste_coutures>()),
      f_patchesInternes(std::make_unique<t_liste_coutures>()),
      f_scriptDecoupe(std::make_unique<T_ScriptDecoupe>()), f_layers(std::make_unique<t_Liste_arbre_zones>()),
      f_coutures3DL(std::make_unique<t_liste_coutures3DL>()),
      f_courbesStringSail(std::make_unique<t_liste_coutures>()),
      f_ListeScriptStringSail(std::make_unique<t_liste_ScriptStringSail>()),
      f_coutures_modifs_contour(std::make_unique<t_liste_modifContour>()),
      f_contoursInternes(std::make_unique<t_liste_polygone_2d>()),
      f_contoursInternesSansRecou(std::make_unique<t_liste_polygone_2d>()),
      f_coinsInternes(std::make_unique<t_liste_polygone_2d>()),
      f_coinsInternesAvecRecou(std::make_unique<t_liste_polygone_2d>()),
      f_contoursInternes3D(std::make_unique<t_liste_polygone_3d>()),
      f_contoursInternes3DSansRecou(std::make_unique<t_liste_polygone_3d>()),
      f_coinsInternes3D(std::make_unique<t_liste_polygone_3d>()),
      f_coinsInternes3DAvecRecou(std::make_unique<t_liste_polygone_3d>()),
      f_indicesPositionsCoutureSurContourInterne(std::make_unique<t_Mat_entiers>()),
      f_indicesPositionsCoutureSurContourInterneSansRecou(std::make_unique<t_Mat_entiers>()),
      f_indicesPositionCoutureVirtuelleSurContourInterne(std::make_unique<t_Mat_entiers>()),
      f_contoursEtCoinsInternes_ok(std::make_unique<t_liste_Boolean>()),
      f_liste_infosPanneaux(std::make_unique<t_listeInfoPanneau>()),
      f_liste_infosPatchesInternes(std::make_unique<t_listeInfoPanneau>()),
      f_liste_nbInfosPatch_par_CoutPatchInterne(std::make_unique<t_liste_indice>()),
      f_contoursPatchesInternes(std::make_unique<t_liste_liste_polygone_2d>()),
      f_coinsPatchesInternes(std::make_unique<t_liste_liste_polygone_2d>()),
      f_contoursPatchesInternes3D(std::make_unique<t_liste_liste_polygone_3d>()),
      f_coinsPatchesInternes3D(std::make_unique<t_liste_liste_polygone_3d>()),
      f_contoursEtCoinsPatchesInternes_ok(std::make_unique<t_liste_liste_Boolean>()),
      f_indicesPositionsCoutureSurPatchInterne(std::make_unique<t_liste_Mat_entiers>()),
      f_indicesPositionCoutureVirtuelleSurPatchInterne(std::make_unique<t_liste_Mat_entiers>()),
      f_indicesPanneauxSupport(std::make_unique<t_liste_liste_indice>()),
      f_ListeNoeudPourModifContour(std::make_unique<t_liste_NoeudModifContour>()),
      f_listeSplinePinceAvant(std::make_unique<T_ListeSpline>()),
      f_listeSplinePinceApres(std::make_unique<T_ListeSpline>()),
      f_listeSplinePince(std::make_unique<T_ListeSpline>()), f_pince_ok(std::make_unique<t_liste_Boolean>()),
      f_splinePinceCoutureFille(std::make_unique<T_Spolaire>()),
      f_ListeInfosLatte(std::make_unique<t_liste_infosLatte>()),
      f_ListeInfosRis(std::make_unique<t_liste_infosLatte>()),
      f_ListeInfosBandeVisu(std::make_unique<t_liste_infosLatte>()),
      f_ListeInfosPenons(std::make_unique<t_liste_infosLatte>()),
      f_ListeInfosSlides(std::make_unique<t_liste_infosLatte>()),
      f_scriptSlidesHead(std::make_unique<T_ScriptSlides>()),
      f_scriptSlidesLuff(std::make_unique<T_ScriptSlides>()),
      f_scriptSlidesFoot(std::make_unique<T_ScriptSlides>()),
      f_scriptSlidesLeech(std::make_unique<T_ScriptSlides>()),
      f_listeDPITools(std::make_unique<t_listeTools>()),
      f_useOutlineWithNegatives(p_parent != nullptr && p_parent->GetuseOutlineWithNegatives()),
      f_useOutlineWithMastSleeve(p_parent != nullptr && p_parent->GetuseOutlineWithMastSleeve()),
      f_liste_tape(std::make_unique<t_liste_tape>()),
      f_ListeLienPointsCourbes_NOTUSEDANYMORE(std::make_unique<t_ListeLienPointsCourbes>()) {
    // A zone without seams still has one panel, the whole outline, so the first row of the panel
    // lists is added at once. This must come after the initializer list, since it writes into
    // lists created there.
    AjouterPanneau();
    // Only a battens plan starts with contour modifications. Each one receives this zone as its
    // owner, which is why they are made in the body, once the members exist.
    if (GetType_Plan() == kPlanKindBattens)
        for (int32_t i = 0; i < kNbModifsContourInitiales; ++i)
            f_coutures_modifs_contour->Add(
                std::make_unique<t_modifContour>(this, kTypeCourbeModifContourDefaut));
    // Runs last, when the outline, the seam lists and the first panel row are already in place.
    creerCoutureMailleurDefaut();
}

// The cache invalidation must stay first, while the paths those caches point at still exist and
// the plan can still be reached. Each reset leaves its pointer empty, so the automatic destruction
// of the members that follows has nothing left to free for them. A new owned member that depends
// on the order needs its own line here, otherwise it goes after all of these, in reverse order of
// declaration. The plan itself is not freed, as the zone does not own it.
t_arbre_zones::~t_arbre_zones() {
    // The gathered caches above this zone point at its paths.
    InvaliderCheminsStringSailsDuPlan();
    // Freed in this order rather than the reverse of the declarations: the branches and seams go
    // before the outlines they were laid on.
    f_branche_a.reset();
    f_branche_b.reset();
    f_couture_fille.reset();
    f_contour_zone.reset();
    f_contour_zone_refendue.reset();
    f_polyChuteVirtuelleZoneRefendue.reset();
    f_polyCorneVirtuelleZoneRefendue.reset();
    f_polyGuindantVirtuelleZoneRefendue.reset();
    f_polyBordureVirtuelleZoneRefendue.reset();
    f_coutures.reset();
    f_patchesInternes.reset();
    f_coutures_modifs_contour.reset();
    // The layers are zones too, so freeing the list runs this same destructor for the zones it
    // owns, including their own cache invalidation. That happens while the string sail members of
    // this zone are still alive, because those are released further down.
    f_layers.reset();
    f_polygone_contour_modifie.reset();
    f_scriptDecoupe.reset();
    f_couture_mailleur.reset();

    f_contoursInternes.reset();
    f_contoursInternesSansRecou.reset();
    f_coinsInternes.reset();
    f_coinsInternesAvecRecou.reset();
    f_contoursInternes3D.reset();
    f_contoursInternes3DSansRecou.reset();
    f_coinsInternes3D.reset();
    f_coinsInternes3DAvecRecou.reset();
    f_indicesPositionsCoutureSurContourInterne.reset();
    f_indicesPositionsCoutureSurContourInterneSansRecou.reset();
    f_indicesPositionCoutureVirtuelleSurContourInterne.reset();
    f_contoursEtCoinsInternes_ok.reset();
    f_liste_infosPanneaux.reset();
    f_liste_infosPatchesInternes.reset();
    f_liste_nbInfosPatch_par_CoutPatchInterne.reset();
    f_contoursPatchesInternes.reset();
    f_coinsPatchesInternes.reset();
    f_contoursPatchesInternes3D.reset();
    f_coinsPatchesInternes3D.reset();
    f_contoursEtCoinsPatchesInternes_ok.reset();
    f_indicesPositionsCoutureSurPatchInterne.reset();
    f_indicesPositionCoutureVirtuelleSurPatchInterne.reset();
    f_indicesPanneauxSupport.reset();
    f_liste_3dAdevelopperCoutures.reset();
    f_3dAdevelopperCoutures.reset();
    f_elt3d_complexe_panneaux_finaux.reset();
    f_elt3d_complexe_panneaux_finaux_tri.reset();
    f_elt3d_complexe_patchesInternes_finaux.reset();
    f_elt3d_complexe_patchesInternes_finaux_tri.reset();
    f_elt3d_complexe_diff_moule_panneaux_finaux.reset();
    f_elt3d_complexe_AdditionalPanels_finaux.reset();
    f_elt3d_complexe_coutures.reset();
    f_elt3d_complexe_ContoursInternes.reset();
    f_elt3d_complexe_ContoursInternesLoc.reset();
    f_liste_3dAdevelopperPatchesInternes.reset();
    f_3dAdevelopperPatchesInternes.reset();
    f_ListeNoeudPourModifContour.reset();

    f_coutures3DL.reset();
    f_courbesStringSail.reset();
    f_ListeScriptStringSail.reset();
    f_listeSplinePinceAvant.reset();
    f_listeSplinePinceApres.reset();
    f_listeSplinePince.reset();
    f_pince_ok.reset();
    f_splinePinceCoutureFille.reset();
    f_ListeInfosLatte.reset();
    f_ListeInfosRis.reset();
    f_ListeInfosBandeVisu.reset();
    f_ListeInfosPenons.reset();
    f_ListeInfosSlides.reset();
    f_visuMailles_shift.reset();

    // The reference lists only point at paths and scripts that the zones own.
    f_RealStringSailsPaths.reset();
    f_RealStringSailsPathsNormales.reset();
    f_RealStringSailsPathsProjeteZoneMere.reset();
    f_RealStringSailsId.reset();
    f_RealStringSailsRefScript.reset();
    f_RealStringSailIdSection.reset();
    f_RealStringSailIdPass.reset();
    f_RecurseRealStringSailsPaths.reset();
    f_RecurseRealStringSailsPathsNormales.reset();
    f_RecurseRealStringSailsPathsProjeteZoneMere.reset();
    f_RecurseRealStringSailsId.reset();
    f_RecurseRealStringSailsRefScript.reset();

    f_scriptSlidesHead.reset();
    f_scriptSlidesLuff.reset();
    f_scriptSlidesFoot.reset();
    f_scriptSlidesLeech.reset();
    f_listeDPITools.reset();
    f_listepolyProjetePourRechercheCoutureParallele.reset();
    f_liste_tape.reset();
    f_ListeLienPointsCourbes_NOTUSEDANYMORE.reset();
    f_AdditionalPanelList.reset();
}

// ---------------------------------------------------------------------------------------------
// The zone as its seams see it
// ---------------------------------------------------------------------------------------------

ISailContext* t_arbre_zones::GetVoile() {
    // The sail context is the parent of the plan, not of the zone, so a zone without a plan
    // answers null and callers must test for it.
    return f_parent != nullptr ? f_parent->Getparent() : nullptr;
}

// Answers -1 when there is no plan, so callers can compare the result with a plan kind without
// checking the parent first.
int32_t t_arbre_zones::GetType_Plan() {
    return f_parent != nullptr ? f_parent->GetType_Plan() : -1;
}

// Compares addresses: the zone is the root only if the plan's own zone pointer is this very
// object. A layer or branch attached to the same plan therefore answers false, and so does a zone
// without a plan.
bool t_arbre_zones::EstZoneRacineDuPlan() {
    return f_parent != nullptr && f_parent->Getarbre_zones() == this;
}

// Unlike the test above, this hands back the root whichever zone of the plan is asked, and null
// without a plan.
ISeamZone* t_arbre_zones::GetZoneRacinePlan() {
    return f_parent != nullptr ? f_parent->Getarbre_zones() : nullptr;
}

// Copies the nine furling and margin settings of this zone into the caller's structure and reports
// success in every case. A setting added to the zone must also be copied here, or the caller keeps
// whatever value its structure held before.
bool t_arbre_zones::GetUVParams(t_UVParams& pv_params) {
    pv_params.f_UVParamsFurlingMode = f_UVParamsFurlingMode;
    pv_params.f_UVParamsDiametreTubeEnroulement = f_UVParamsDiametreTubeEnroulement;
    pv_params.f_UVParamsDeltaDiametrePremierTour = f_UVParamsDeltaDiametrePremierTour;
    pv_params.f_UVParamsDeltaDiametreMoyen = f_UVParamsDeltaDiametreMoyen;
    pv_params.f_UVParamsCoeffMargeFixeLeech = f_UVParamsCoeffMargeFixeLeech;
    pv_params.f_UVParamsCoeffMargeFixeExtraTopLeech = f_UVParamsCoeffMargeFixeExtraTopLeech;
    pv_params.f_UVParamsCoeffMargeLeech = f_UVParamsCoeffMargeLeech;
    pv_params.f_UVParamsCoeffMargeFixeFoot = f_UVParamsCoeffMargeFixeFoot;
    pv_params.f_UVParamsCoeffMargeFoot = f_UVParamsCoeffMargeFoot;
    return true;
}

// The computation lives in a replaceable slot that is looked up again on each call, so a slot
// installed later takes effect at once. With an empty slot the result is null and the normals list
// is left as it was, so callers must check the returned path before using it.
std::unique_ptr<t_polygone_3d> t_arbre_zones::ShootGeodesic(t_vect3 p_start, t_vect3 p_direction,
                                                            float p_length, t_liste_vect3* p_normals,
                                                            const t_polygone_3d* p_limit, bool p_stop,
                                                            float p_snap,
                                                            ptr_triangleSurface p_startTriangle) {
    const auto& slot = GetZoneScriptOperations().ShootGeodesic;
    if (!slot)
        return nullptr;
    return slot(*this, p_start, p_direction, p_length, p_normals, p_limit, p_stop, p_snap, p_startTriangle);
}

// Same forwarding as for the geodesics: the new seam belongs to the caller and is not added to
// this zone's seam list here. Null comes back when no slot is installed.
std::unique_ptr<t_couture>
t_arbre_zones::CreerCouture(float p_recou, t_type_courbe p_type_courbe, t_vect2 p_point, t_vect2 p_dir,
                            const t_couture* p_coutureReference,
                            bool p_adapteOrientationPourEviterIntersection, bool p_coutureReferenceSymAxis,
                            int32_t p_precision_polygone_specifique, bool p_UseGeodesikAsReference) {
    const auto& slot = GetZoneScriptOperations().CreerCouture;
    if (!slot)
        return nullptr;
    return slot(*this, p_recou, p_type_courbe, p_point, p_dir, p_coutureReference,
                p_adapteOrientationPourEviterIntersection, p_coutureReferenceSymAxis,
                p_precision_polygone_specifique, p_UseGeodesikAsReference);
}

// With an empty slot the reference is left exactly as the caller passed it, so it should hold a
// usable starting value beforehand.
void t_arbre_zones::Script_RechercherReference(t_reference_decoupe& p_reference,
                                               T_BlocScriptDecoupe& p_BlocScript) {
    if (const auto& slot = GetZoneScriptOperations().Script_RechercherReference)
        slot(*this, p_reference, p_BlocScript);
}

void t_arbre_zones::Script_GetInfosOffsetPatchBloc(const t_reference_decoupe& p_reference,
                                                   const T_BlocScriptDecoupe& p_BlocScript,
                                                   int32_t p_NbCouturesPoseesDansBloc,
                                                   bool& pv_PRefDebIsOnReef, t_vect2& pv_directionOffset,
                                                   t_polygone_2d* p_polyPortionContourReefAvecOffset) {
    // Both outputs are reset before the slot is looked up, so they have a defined value even when
    // nothing is installed, and the slot itself starts from these values. The optional polygon is
    // not reset here; only the slot can touch it.
    pv_PRefDebIsOnReef = false;
    pv_directionOffset = {0.0f, 0.0f};
    if (const auto& slot = GetZoneScriptOperations().Script_GetInfosOffsetPatchBloc)
        slot(*this, p_reference, p_BlocScript, p_NbCouturesPoseesDansBloc, pv_PRefDebIsOnReef,
             pv_directionOffset, p_polyPortionContourReefAvecOffset);
}

// Uses the panel operations table, not the script one used by its neighbours, so installing the
// script operations alone does not enable it. This zone is the branch whose contour is handled,
// and the parent zone is passed separately.
void t_arbre_zones::CloseBranchContourAlongZoneSeam(t_couture& p_couture, t_arbre_zones& p_zoneParent,
                                                    bool p_option, float p_demiRecou) {
    if (const auto& slot = GetZonePanelOperations().CloseBranchContourAlongZoneSeam)
        slot(*this, p_couture, p_zoneParent, p_option, p_demiRecou);
}

// Does nothing, and reports nothing, when the slot is empty: the caller cannot tell from this call
// whether a rebuild took place. The backup list is a pointer that is passed on unchanged, null
// included.
void t_arbre_zones::Script_reconstruire_selon_script(bool p_recupManual_GroupTissu,
                                                     const TStringList* p_stringListCurveIdsBackup) {
    if (const auto& slot = GetZoneScriptOperations().Script_reconstruire_selon_script)
        slot(*this, p_recupManual_GroupTissu, p_stringListCurveIdsBackup);
}

// Also silent when its slot is empty; whether nested zones are covered is left to the slot through
// the flag.
void t_arbre_zones::Reconstruire_StringSail(bool p_recurse) {
    if (const auto& slot = GetZoneScriptOperations().Reconstruire_StringSail)
        slot(*this, p_recurse);
}

// ---------------------------------------------------------------------------------------------
// Accessors
// ---------------------------------------------------------------------------------------------

t_couture* t_arbre_zones::get_couture(int32_t i_couture) const {
    return f_coutures->get_element(i_couture);
}

int32_t t_arbre_zones::NbCoutures() const {
    return f_coutures->GetCount();
}

int32_t t_arbre_zones::GetIndiceCouture(const t_couture* p_couture) const {
    return f_coutures->GetIndiceCouture(p_couture);
}

t_couture* t_arbre_zones::get_PatchInterne(int32_t i_Patch) const {
    return f_patchesInternes->get_element(i_Patch);
}

int32_t t_arbre_zones::NbPatchesInternes() const {
    return f_patchesInternes->GetCount();
}

// The installed operation has priority; otherwise the count is the number of contours stored for
// that patch seam. The index is not checked here, so it must lie between 0 and NbPatchesInternes()
// - 1. The induced patch numbering below rests entirely on this count.
int32_t t_arbre_zones::get_NbContourPatchInterne(int32_t p_indice) {
    const auto& slot = GetZonePanelOperations().get_NbContourPatchInterne;
    if (slot)
        return slot(*this, p_indice);
    return f_contoursPatchesInternes->get_element(p_indice)->GetCount();
}

// One patch seam can yield several contours, or none, so the number of induced patches is the sum
// over the seams and may differ from NbPatchesInternes().
int32_t t_arbre_zones::NbPatchesInternesInduits() {
    int32_t total = 0;
    for (int32_t i = 0; i < NbPatchesInternes(); ++i)
        total += get_NbContourPatchInterne(i);
    return total;
}

// Turns a flat induced patch number into a patch seam and a rank within that seam. Both outputs
// stay at -1 when the number is negative or past the last induced patch, so callers should test
// for -1 before indexing.
void t_arbre_zones::IndicesCorrespondantPatchInterneInduit(int32_t p_idPatchInterneInduit,
                                                           int32_t& p_idCouturePatchInterne,
                                                           int32_t& p_idSousPatch) {
    p_idCouturePatchInterne = -1;
    p_idSousPatch = -1;
    if (p_idPatchInterneInduit < 0)
        return;
    // First flat number belonging to the seam being examined. With counts 2, 0 and 3, number 3
    // fails against 2 twice, since the empty seam adds nothing, then passes against 2 + 3 = 5,
    // giving seam 2 and rank 3 - 2 = 1.
    int32_t premier = 0;
    for (int32_t i = 0; i < NbPatchesInternes(); ++i) {
        const int32_t n = get_NbContourPatchInterne(i);
        if (p_idPatchInterneInduit < premier + n) {
            p_idCouturePatchInterne = i;
            p_idSousPatch = p_idPatchInterneInduit - premier;
            return;
        }
        premier += n;
    }
}

// Inverse of the method above: adds the contours of all earlier seams to the rank. With counts 2,
// 0 and 3, seam 2 and rank 1 give 1 + 2 + 0 = 3. The rank is not checked against the seam's own
// count, so one that is too large yields a number belonging to a later seam.
int32_t
t_arbre_zones::Get_IndicePatchInterneInduit_With_IndiceCoutPatch_IndiceSousPatch(int32_t p_indiceCoutPatch,
                                                                                 int32_t p_indiceSousPatch) {
    int32_t indice = p_indiceSousPatch;
    for (int32_t i = 0; i < p_indiceCoutPatch && i < NbPatchesInternes(); ++i)
        indice += get_NbContourPatchInterne(i);
    return indice;
}

t_couture* t_arbre_zones::get_courbeStringSail(int32_t p_indice) const {
    return f_courbesStringSail->get_element(p_indice);
}

int32_t t_arbre_zones::NbCourbeStringSail() const {
    return f_courbesStringSail->GetCount();
}

// Fills the node list on first use and then returns the same list until the flag is cleared. Code
// that changes what the nodes are derived from must clear that flag, or stale nodes are returned.
// The reference points at the zone's own list, so it must not outlive the zone.
t_liste_NoeudModifContour& t_arbre_zones::GetListeNoeudPourModifContour() {
    if (!f_ListeNoeudPourModifContour_ok) {
        FillContourModifNodes(*f_ListeNoeudPourModifContour, true, true, true);
        f_ListeNoeudPourModifContour_ok = true;
    }
    return *f_ListeNoeudPourModifContour;
}

// ---------------------------------------------------------------------------------------------
// Panels
// ---------------------------------------------------------------------------------------------

int32_t t_arbre_zones::GetTypeDelimitationPanneau() const {
    // The plan kind decides which rule applies, and a zone without a plan takes the non-fibre
    // path.
    const int32_t typePlan = f_parent != nullptr ? f_parent->GetType_Plan() : -1;
    if (typePlan == kPlanKindFibres) {
        // In a fibre plan a single H_Sangle seam is enough to give 3, wherever it stands in the
        // list; without one the answer is 2. The cutting script is not consulted in this case.
        for (int32_t i = 0; i < NbCoutures(); ++i)
            if (get_couture(i)->GetTypeCouture() == t_TypeCouture::H_Sangle)
                return 3;
        return 2;
    }
    // Without any script block there is nothing to deduce the type from, so the value stored on
    // the zone is used.
    if (f_scriptDecoupe->GetCount() == 0)
        return f_TypeDelimitationPanneauPourPose;
    int32_t type = 0;
    for (int32_t i = 0; i < f_scriptDecoupe->GetCount(); ++i) {
        // The families are recognised as ranges of enumerator values, hence the casts to integers.
        // This relies on the BG to HD members of each family staying contiguous: an enumerator
        // inserted between them would silently join the family, and reordering them would break
        // the test.
        const auto k = static_cast<int32_t>(f_scriptDecoupe->get_element(i)->f_typeDecoupe);
        const bool etoile = k >= static_cast<int32_t>(T_TypeDecoupe::TD_PatchEtoileBG) &&
                            k <= static_cast<int32_t>(T_TypeDecoupe::TD_PatchEtoileHD);
        const bool doigts = k >= static_cast<int32_t>(T_TypeDecoupe::TD_PatchDoigtsBG) &&
                            k <= static_cast<int32_t>(T_TypeDecoupe::TD_PatchDoigtsHD);
        const bool bloc = k >= static_cast<int32_t>(T_TypeDecoupe::TD_PatchBlocBG) &&
                          k <= static_cast<int32_t>(T_TypeDecoupe::TD_PatchBlocHD);
        // The last block that belongs to a family decides, because the loop does not stop at the
        // first match. A star block followed by a bloc one gives 2, the reverse order gives 1, and
        // a block of another kind leaves the earlier result alone. If none matches, the type stays
        // 0.
        if (etoile || doigts)
            type = 1;
        else if (bloc)
            type = 2;
    }
    return type;
}

// Derives the number from the seams and scripts, not from the length of the panel lists. Code that
// adds or removes seams therefore has to keep those lists in step through AjouterPanneau and
// SupprimerPanneau.
int32_t t_arbre_zones::GetNbPanneaux() const {
    const int32_t typePlan = f_parent != nullptr ? f_parent->GetType_Plan() : -1;
    if (typePlan != kPlanKindFibres) {
        const int32_t n = NbCoutures();
        // Ordinarily each seam splits off one more panel, so 4 seams make 5. With type 1 the seams
        // count in pairs: 4 seams make 4 / 2 + 1 = 3, and 5 also make 3 because the division drops
        // the odd one. No seam gives 1 either way.
        return GetTypeDelimitationPanneau() == 1 ? n / 2 + 1 : n + 1;
    }
    int32_t sangles = 0;
    for (int32_t i = 0; i < NbCoutures(); ++i)
        if (get_couture(i)->GetTypeCouture() == t_TypeCouture::H_Sangle)
            ++sangles;
    // In a fibre plan each H_Sangle seam counts as a panel of its own, with no extra one added.
    if (sangles > 0)
        return sangles;
    // Failing that, one script plotted on patches is enough for a single panel, and further ones
    // do not raise the number. Otherwise a fibre zone has none.
    for (int32_t i = 0; i < f_ListeScriptStringSail->GetCount(); ++i)
        if (f_ListeScriptStringSail->get_ScriptStringSail(i)->f_PlotOnPatches)
            return 1;
    return 0;
}

// An index outside the stored panel information gives an empty string instead of an error, so a
// caller may ask before the lists have caught up with the seams.
std::string t_arbre_zones::GetGroupeTissuPanneau(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= f_liste_infosPanneaux->GetCount())
        return {};
    return f_liste_infosPanneaux->get_InfoPanneau(p_indice)->f_GroupeTissu;
}

// Appends one row to each of the thirteen lists that share the panel index: flag, four 2D and four
// 3D outlines, three index matrices and the panel information. They must grow together, or an
// index would point at different panels depending on the list. The flag starts false because the
// new outlines are still empty.
void t_arbre_zones::AjouterPanneau() {
    f_contoursEtCoinsInternes_ok->ajouter(false);
    for (t_liste_polygone_2d* liste : {f_contoursInternes.get(), f_contoursInternesSansRecou.get(),
                                       f_coinsInternes.get(), f_coinsInternesAvecRecou.get()})
        liste->Ajouter(std::make_unique<t_polygone_2d>());
    for (t_liste_polygone_3d* liste : {f_contoursInternes3D.get(), f_contoursInternes3DSansRecou.get(),
                                       f_coinsInternes3D.get(), f_coinsInternes3DAvecRecou.get()})
        liste->ajouter(std::make_unique<t_polygone_3d>());
    for (t_Mat_entiers* matrice : {f_indicesPositionsCoutureSurContourInterne.get(),
                                   f_indicesPositionsCoutureSurContourInterneSansRecou.get(),
                                   f_indicesPositionCoutureVirtuelleSurContourInterne.get()})
        matrice->Ajouter_liste(std::make_unique<t_liste_entiers>());
    auto info = std::make_unique<t_infoPanneau>();
    info->f_positionDroitFil = t_positionDroitFil::PDF_DEBUT;
    info->f_offsetAngleDroitFil = 0.0f;
    // Writing at the index equal to the current count is how the new entry lands at the end,
    // aligned with the rows added above.
    f_liste_infosPanneaux->set_InfoPanneau(f_liste_infosPanneaux->GetCount(), std::move(info));
}

// Counterpart of AjouterPanneau: the same row leaves every one of the parallel lists, so a list
// added there must be added here as well. An index out of range changes nothing. Later panels move
// down by one, so indices held by callers go stale, while the flags of the remaining panels keep
// their values.
void t_arbre_zones::SupprimerPanneau(int32_t p_indice) {
    if (p_indice < 0 || p_indice >= f_contoursEtCoinsInternes_ok->GetCount())
        return;
    f_contoursEtCoinsInternes_ok->supprime(p_indice);
    for (t_liste_polygone_2d* liste : {f_contoursInternes.get(), f_contoursInternesSansRecou.get(),
                                       f_coinsInternes.get(), f_coinsInternesAvecRecou.get()})
        liste->supprimer(p_indice);
    for (t_liste_polygone_3d* liste : {f_contoursInternes3D.get(), f_contoursInternes3DSansRecou.get(),
                                       f_coinsInternes3D.get(), f_coinsInternes3DAvecRecou.get()})
        liste->supprimer(p_indice);
    for (t_Mat_entiers* matrice : {f_indicesPositionsCoutureSurContourInterne.get(),
                                   f_indicesPositionsCoutureSurContourInterneSansRecou.get(),
                                   f_indicesPositionCoutureVirtuelleSurContourInterne.get()})
        matrice->supprimerLigne(p_indice);
    f_liste_infosPanneaux->supprimer(p_indice);
}

// Only clears the flag; the old outlines stay in the lists and must not be relied on until they
// are computed again. An index out of range is ignored, so callers may pass a neighbour's index
// without checking it.
void t_arbre_zones::InvaliderPanneau(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < f_contoursEtCoinsInternes_ok->GetCount())
        f_contoursEtCoinsInternes_ok->SET_valeur(p_indice, false);
}

// For changes that touch the whole zone. The rows themselves stay, so the number of panels is
// unaffected.
void t_arbre_zones::InvaliderPanneaux() {
    for (int32_t i = 0; i < f_contoursEtCoinsInternes_ok->GetCount(); ++i)
        f_contoursEtCoinsInternes_ok->SET_valeur(i, false);
}

// Adds an empty spline to each of the three pince lists and a matching flag, which must remain the
// same length.
void t_arbre_zones::AjouterPince() {
    f_listeSplinePinceAvant->Ajouter(std::make_unique<T_Spolaire>());
    f_listeSplinePinceApres->Ajouter(std::make_unique<T_Spolaire>());
    f_listeSplinePince->Ajouter(std::make_unique<T_Spolaire>());
    // Called before the new flag is added, so the index is that of the pince that was last until
    // now: with 3 pinces, number 2 is invalidated and the new one becomes number 3. In an empty
    // list the index is -1, which InvaliderPince ignores.
    InvaliderPince(f_pince_ok->GetCount() - 1);
    f_pince_ok->ajouter(false);
}

// Removes the same row from the three spline lists and the flags, and does nothing for an index
// out of range.
void t_arbre_zones::SupprimerPince(int32_t p_indice) {
    if (p_indice < 0 || p_indice >= f_pince_ok->GetCount())
        return;
    f_listeSplinePinceAvant->SupprimeElement(p_indice);
    f_listeSplinePinceApres->SupprimeElement(p_indice);
    f_listeSplinePince->SupprimeElement(p_indice);
    f_pince_ok->supprime(p_indice);
    // The pince before the removed one gets a new neighbour, so it is marked for recalculation, as
    // in AjouterPince. Removing number 2 invalidates number 1; the one that slides into place 2
    // keeps its flag. Removing number 0 passes -1, which has no effect.
    InvaliderPince(p_indice - 1);
}

// The bounds test is part of the contract: both methods above rely on it to pass -1 when there is
// no previous pince.
void t_arbre_zones::InvaliderPince(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < f_pince_ok->GetCount())
        f_pince_ok->SET_valeur(p_indice, false);
}

// ---------------------------------------------------------------------------------------------
// Layers
// ---------------------------------------------------------------------------------------------

void t_Liste_arbre_zones::inserer(std::unique_ptr<t_arbre_zones> p_layer, int32_t p_index) {
    // Any index at or past the end appends, so with 3 layers both 3 and 10 put the new one in
    // fourth place, and no gap can appear. The list takes ownership of the zone in both branches.
    if (p_index >= GetCount())
        f_zones.Add(std::move(p_layer));
    else
        f_zones.Insert(p_index, std::move(p_layer));
}

} // namespace tv
