/*
 * Creates, copies, frees and invalidates a sail, whose parts form a chain: the skeleton, the
 * definition and mould surface made from it, then the panel surface, sleeve and plans that point
 * into them. Freeing runs from the borrowers back to the skeleton, while rebuilding runs the other
 * way, mould first and plans after. Computed results sit behind validity flags, and the code that
 * drops a result also clears its flag so that the next getter computes it again. Setters that
 * replace a part also erase the unread block kept for it, so old bytes cannot stand beside the new
 * object.
 */
#include "boat/sail/voile_sk.h"

#include "boat/project/stored_file.h"
#include "foundation/vect_math.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "surface/definition_surface.h"
#include "surface/groupe_tissu.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"
#include "surface/surface_from_skeleton.h"
#include "zones/additional_panels.h"
#include "zones/arbre_zones.h"
#include "zones/description_panneau.h"
#include "zones/fourreau.h"
#include "zones/groupe_laize.h"
#include "zones/plan_de_coupe.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tv {

namespace {

// What the reading of a copy would tell the user, the reading of the sail copied told already (a
// seam its zone cannot place, corners that changed): the copy's reading says it to the log only
// and passes everything else on, questions and progress included.
class SailCopyNotifier : public Notifier {
public:
    // The wrapped notifier is borrowed and must outlive this one.
    explicit SailCopyNotifier(Notifier& p_next) : f_next(p_next) {}
    void ShowMessage(const std::string& p_text) override { f_next.Log(p_text); }
    void Notice(const std::string& p_text) override { f_next.Log(p_text); }
    void Log(const std::string& p_text) override { f_next.Log(p_text); }
    TModalResult MessageDlg(const std::string& p_message, TMsgDlgType p_kind, const TMsgDlgButtons& p_buttons,
                            TMsgDlgBtn p_default) override {
        // The answer steers the reading, so it is returned unchanged and the user still decides.
        return f_next.MessageDlg(p_message, p_kind, p_buttons, p_default);
    }
    TModalResult MessageDlgCaptions(const std::string& p_message, TMsgDlgType p_kind,
                                    const TMsgDlgButtons& p_buttons,
                                    const std::vector<std::string>& p_captions,
                                    TMsgDlgBtn p_default) override {
        return f_next.MessageDlgCaptions(p_message, p_kind, p_buttons, p_captions, p_default);
    }
    bool Progress(const std::string& p_text, int p_percent) override {
        return f_next.Progress(p_text, p_percent);
    }
    void ProgressEnd() override { f_next.ProgressEnd(); }
    void ProcessMessages() override { f_next.ProcessMessages(); }
    void BeginBusy() override { f_next.BeginBusy(); }
    void EndBusy() override { f_next.EndBusy(); }

private:
    Notifier& f_next;
};

} // namespace

t_VoileSk::t_VoileSk() {
    // Many plain members have no initialiser in the class and get their first value here. The
    // freeing that InitDefauts starts with finds only null pointers in a new object.
    InitDefauts();
}

// copie goes through the design file: the sail is written to memory and read back.
t_VoileSk::t_VoileSk(const t_VoileSk& p_source) : t_ElementRig(p_source), ISailContext(p_source) {
    // This also clears the identifier that the base copy brought over, which is why it is set
    // again after the load.
    InitDefauts();
    // Replaces the default table just installed, so that the copy reads its blocks with the same
    // codecs the source writes them with. It has to be done before the load.
    f_blockCodecs = p_source.f_blockCodecs;
    TMemoryStream design;
    p_source.Ecrire_StreamVoile(design, false, "");
    {
        // The wrapper is declared before the scope object that installs it, so it is destroyed
        // after it and is still alive when the scope ends. The block limits the quieter messages
        // to this one load.
        SailCopyNotifier copie(current_notifier());
        const ScopedNotifier parCopie(copie);
        // No second memory copy is needed, as the design already lies in memory. The load resets
        // the texture identifiers, so the texture is taken from the source just below.
        Charger_Voile(design, t_OptionChargementVoile::Toutes(), false, true, true, true, false);
    }
    SetTextureProp(p_source.GetProprietesVoile().GetprojectionTexture());
    Setidentificateur(p_source.Getidentificateur());
    f_filename = p_source.f_filename;
    // Set after the load, because InitDefauts has marked the sail as modified and the copy must
    // show the state of its source.
    f_voileModified = p_source.f_voileModified;
    CopyTNFileSetFrom(p_source.f_TNFileSet.get());
    f_LastSailEdgesMeasurements = p_source.f_LastSailEdgesMeasurements;
    // Starting from a new list keeps out any name that the load may have added, so the copy ends
    // up with exactly the names of the source.
    f_listeVariableNamesUnChecked = std::make_unique<TStringList>();
    f_listeVariableNamesUnChecked->SetCaseSensitive(false);
    for (int32_t i = 0; i < p_source.f_listeVariableNamesUnChecked->GetCount(); ++i)
        f_listeVariableNamesUnChecked->Add((*p_source.f_listeVariableNamesUnChecked)[i]);
    // Only the pointers are copied: a change to the points made through one sail shows in the
    // other, while giving one sail a new list leaves the other alone.
    f_listePtsRefPanneau3d2d = p_source.f_listePtsRefPanneau3d2d;
    f_listeNomPtsRefPanneau3d2d = p_source.f_listeNomPtsRefPanneau3d2d;
}

std::unique_ptr<t_element3D> t_VoileSk::get_copy() const {
    // The copy constructor is private, so std::make_unique could not reach it and the object is
    // created with new here.
    return std::unique_ptr<t_element3D>(new t_VoileSk(*this));
}

t_VoileSk::~t_VoileSk() {
    // Left to themselves, the members would go in reverse order of declaration, which destroys
    // f_defSurf before the mould surface that points into it. LibererTout imposes the right order
    // and leaves these pointers null.
    LibererTout();
}

void t_VoileSk::LibererTout() {
    // The plans and the sleeve point into the surfaces and the skeleton, the surfaces into their
    // definition, the definition into the skeleton's curves: each goes before what it uses. The
    // representation borrows from all of them.
    if (f_maillage_3D)
        ViderMaillage3D();
    LibererPlansEtFourreau();
    ViderPlansAPlat(false);
    // These two descriptions are the ones that ViderPlansAPlat leaves in place, so they are
    // released separately.
    for (auto* description :
         {&f_DescriptionRondChuteBeforeBroadseamingReel, &f_DescriptionRondGuindantBeforeBroadseamingReel})
        description->reset();
    f_CopieMaillagePanneauPourModeProjectionSurMaillagePanneau.reset();
    f_maillage_3D.reset();
    f_maillage_axe.reset();
    f_maillage_clew2d.reset();
    f_SurfacePanneaux.reset();
    // The count is taken before the surface goes, as it is lost with it. The running total is not
    // reset by InitDefauts, so a reset sail goes on counting.
    if (f_SurfaceMoule)
        f_constructionsSurfacesRemplacees += f_SurfaceMoule->GetNbConstructions();
    f_SurfaceMoule.reset();
    f_defSurf.reset();
    f_skeleton.reset();
    f_ListeGroupeLaize.reset();
    f_listeGroupeTissu.reset();
    f_listeDescriptionsPanneaux.reset();
    f_ProprietesVoile.reset();
    f_TNFileSet.reset();
    f_listeLongueurLatteCalibree.reset();
    f_listeLongueurLatteCalibreeFournisseurs.reset();
    f_listeVariableNamesUnChecked.reset();
    f_polyCintreMat.reset();
    f_CalcCoeffMeshAtPos_ListPoly3DLattes.reset();
    f_CalcCoeffMeshAtPos_ListPoly3DTelltales.reset();
}

void t_VoileSk::InitDefauts() {
    // Without this, the assignments below would destroy the old objects one by one in the order
    // they are written, some of them while plans still use them.
    LibererTout();
    Setidentificateur("");
    f_filename.clear();
    // GetProprietesVoile dereferences this pointer without a test, so it must not stay null after
    // this point.
    f_ProprietesVoile = std::make_unique<t_proprietesVoile>();
    // Holds only until the first call of ReconstruireSurfaceMoule, which switches the type to
    // Coons.
    f_type_surface = t_type_surface::SURFACE_HERMITE;
    f_SurfacePanneaux_ok = false;
    f_plans_a_plat_ok = false;
    f_plans_a_plat_reel_ok = false;
    f_plans_a_plat_reelAvecRecou_ok = false;
    f_DartPlanSettings = {};
    f_ListeGroupeLaize = std::make_unique<t_liste_GroupeLaize>();
    f_listeLongueurLatteCalibree = std::make_unique<t_liste_reels>();
    f_listeLongueurLatteCalibreeFournisseurs = std::make_unique<TStringList>();
    f_listeGroupeTissu = std::make_unique<t_listeGroupTissu>();
    f_listeDescriptionsPanneaux = std::make_unique<t_ListeDescriptionsPanneaux>();
    f_display = {};
    f_initOk = false;
    f_maillage_3D = std::make_unique<t_elt3d_complexe>();
    // The axis and clew lines stay null with their flags down: unlike the container above, they
    // are made on demand.
    f_maillage_axe_ok = false;
    f_maillage_clew2d_ok = false;
    f_maillage_3D_actif = true;
    f_voileModified = true;
    f_PointerBateau = nullptr;
    f_MethodeMailleurDefaultSeamLayout = t_methode_maillage::MAILLAGE_COUTURE;
    f_MethodeMailleurDefaultPatchLayout = t_methode_maillage::MAILLAGE_AUTO;
    f_LongueurRefVoile = 0.0f;
    f_LongueurRefVoileOk = false;
    f_ancragesInduitsOk = false;
    f_LastSailEdgesMeasurements = {};
    f_listeVariableNamesUnChecked = std::make_unique<TStringList>();
    f_incrReloadLayout = 0;
    f_TempFolder.clear();
    f_polyCintreMat = std::make_unique<t_polygone_3d>();
    f_BasePataras = {0, 0, 0};
    f_repInfosMatPataras = mat44_identity();
    // Gives up only this sail's share; a copy that holds the same lists keeps them.
    f_listePtsRefPanneau3d2d.reset();
    f_listeNomPtsRefPanneau3d2d.reset();
    f_CalcCoeffMeshAtPos2D_polyDev2D = nullptr;
    f_CalcCoeffMeshAtPos2D_polyDev3D = nullptr;
    f_CalcCoeffMeshAtPos2D_currentTriId = 0;
    f_DichoCalculeLDevPointPoly_idCourbe = 0;
    f_DichoCalculeLDevPointPoly_Poly = nullptr;
    f_DichoCalculeAngleProfile_idProfile = 0;
    f_DichoCalculeAngleProfile_uProfile = 0.0f;
    f_DichoCalculeAngleProfile_uGuindant = 0.0f;
    // Blocks kept from an earlier design must not be written out with a new one.
    f_keptBlocks = {};
    // LibererTout leaves the codec table alone, so a table chosen earlier survives a reset and
    // only an empty pointer receives the program's own.
    if (!f_blockCodecs)
        f_blockCodecs = sail_block_codecs();
}

// The container must exist. LibererTout tests for it first, because during construction there is
// none yet.
void t_VoileSk::ViderMaillage3D() {
    // Its elements are borrowed from the skeleton, the surfaces, the plans and the sleeve.
    f_maillage_3D->vider_elements();
}

// ---- construction -------------------------------------------------------------------------------

void t_VoileSk::CopyTNFileSetFrom(const t_TNFileSet* p_source) {
    if (p_source == nullptr) {
        f_TNFileSet.reset();
        return;
    }
    // An existing set is reused, so a pointer obtained from GetTNFileSet stays valid across the
    // copy.
    if (!f_TNFileSet)
        f_TNFileSet = std::make_unique<t_TNFileSet>();
    f_TNFileSet->CopyFrom(*p_source);
}

void t_VoileSk::LibererPlansEtFourreau() {
    f_PlanHabillage.reset();
    f_PlanFibres.reset();
    f_PlanDePatches.reset();
    f_PlanDeCoupe.reset();
    f_PlanDeLattes.reset();
    f_fourreau.reset();
}

void t_VoileSk::InitPlans() {
    // The old parts go before any new one is built, so a constructor below that asks the sail for
    // a plan finds a new one or null, not one about to be freed.
    LibererPlansEtFourreau();
    // New empty objects now stand for these six kinds, so their unread bytes are dropped. Blocks
    // kept for the skeleton or the properties are not affected.
    OublierBlocsGardes(
        {kBlockSleeve, kBlockBattens, kBlockPanels, kBlockPatches, kBlockFibres, kBlockDetails});
    // The batten plan first: the other plans' outlines take in its batten negatives.
    f_fourreau = std::make_unique<t_fourreau>(this);
    f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(this, kPlanKindBattens);
    f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(this, kPlanKindPanels);
    f_PlanDePatches = std::make_unique<t_plan_de_coupe>(this, kPlanKindPatches);
    f_PlanFibres = std::make_unique<t_plan_de_coupe>(this, kPlanKindFibres);
    f_PlanHabillage = std::make_unique<t_plan_de_coupe>(this, kPlanKindDetails);
}

void t_VoileSk::InitialiseLongueurLattesCalibrees(const std::string& p_filename) {
    TStringList lignes;
    // With an error code, the file test answers false for a path that cannot be examined instead
    // of throwing.
    std::error_code erreur;
    if (!p_filename.empty() && std::filesystem::is_regular_file(p_filename, erreur)) {
        try {
            lignes.LoadFromFile(p_filename);
        } catch (const Exception&) {
            // An unreadable catalogue is no catalogue.
            lignes.Clear();
        }
    }
    // Called even with no lines, so that the lengths of an earlier catalogue are cleared.
    InitialiseLongueurLattesCalibreesFromStringList(lignes);
}

void t_VoileSk::InitialiseLongueurLattesCalibreesFromStringList(const TStringList& p_stringList) {
    // The two lists are filled in step: entry i of one is the supplier of length i in the other.
    f_listeLongueurLatteCalibree->vider();
    f_listeLongueurLatteCalibreeFournisseurs->Clear();
    std::string fournisseur;
    for (int i = 0; i < p_stringList.GetCount(); ++i) {
        const std::string ligne = trim_text(p_stringList[i]);
        // A blank line does not end a supplier's section; the lengths after it still belong to the
        // last name read.
        if (ligne.empty())
            continue;
        double longueur = 0;
        // For the lines "A", "2.5", "3", "B", "4" the lengths are 2.5, 3 and 4 and the suppliers
        // A, A and B. File order and duplicates are kept, and a supplier name that reads as a
        // number would be taken for a length.
        if (read_plain_real(ligne, longueur)) {
            f_listeLongueurLatteCalibree->Ajouter(static_cast<float>(longueur));
            f_listeLongueurLatteCalibreeFournisseurs->Add(fournisseur);
        } else {
            fournisseur = ligne;
        }
    }
}

// Only stores the values: no validity flag is lowered, so a caller that needs results recomputed
// has to ask for it.
void t_VoileSk::SetInfoMatEtPataras(t_polygone_3d* p_polyCintreMat, t_vect3 p_BasePataras,
                                    const t_mat44& p_repInfosMatPataras) {
    f_polyCintreMat->vider();
    if (p_polyCintreMat != nullptr) {
        f_polyCintreMat->transfererFrom(*p_polyCintreMat);
        // Leaves the caller's line empty whatever the transfer left in it.
        p_polyCintreMat->vider();
    }
    f_BasePataras = p_BasePataras;
    f_repInfosMatPataras = p_repInfosMatPataras;
}

// ---- invalidation ---------------------------------------------------------------------------------

void t_VoileSk::invaliderCouleurMaillageCheckPanel() {
    if (f_PlanDeCoupe)
        f_PlanDeCoupe->invaliderCouleurMaillageCheckPanel();
}

// The mould, the panel surface and the flat outlines keep their validity here. What goes is the
// flat clew line, the induced anchors and the representations of the plans present, and the panels
// are numbered anew.
void t_VoileSk::invaliderRepresentation3dVSk(bool p_voileModified) {
    f_maillage_clew2d_ok = false;
    InvaliderAncragesInduits();
    Raffraichir_identification_globale();
    if (f_PlanDeLattes)
        f_PlanDeLattes->invaliderRepresentation3d(true);
    if (f_PlanDeCoupe)
        f_PlanDeCoupe->invaliderRepresentation3d(true);
    // The fairing is invalidated only while it is in use.
    if (f_fourreau && f_fourreau->Getcarenage().Getest_utilise())
        f_fourreau->Getcarenage().invalider();
    for (t_plan_de_coupe* plan : {f_PlanDePatches.get(), f_PlanFibres.get(), f_PlanHabillage.get()})
        if (plan != nullptr)
            plan->invaliderRepresentation3d(true);
    // The flag is only ever raised here: passing false leaves an already modified sail modified.
    if (p_voileModified)
        f_voileModified = true;
}

void t_VoileSk::invaliderVSk(bool p_reconstruire, bool p_ForcerReconstructionPlanLattes,
                             bool p_squeletteParSesReglages) {
    f_maillage_clew2d_ok = false;
    InvaliderAncragesInduits();
    // A skeleton changed through its own setters has already invalidated itself, so it is spared a
    // second time.
    if (f_skeleton && !p_squeletteParSesReglages)
        f_skeleton->invalider();
    // The surface remembers the skeleton revision it was made from. If that was 7 and a setter
    // moved the skeleton to 8, the mould is rebuilt; if it is still 7, the mould is kept. The null
    // tests come first because the revision is read through the skeleton pointer.
    if (!p_squeletteParSesReglages || !f_SurfaceMoule || !f_skeleton ||
        f_revisionSqueletteMoule != f_skeleton->GetRevision()) {
        ReconstruireSurfaceMoule();
    } else {
        // The mould still fits the skeleton; what is derived from it is recomputed all the same.
        f_LongueurRefVoileOk = false;
        ViderSurfacePanneaux();
    }
    // The flat outlines are dropped in both cases, the real ones included; they come back when a
    // getter next asks for them.
    ViderPlansAPlat(false);
    if (p_reconstruire) {
        if (f_fourreau)
            f_fourreau->invalider();
        // The batten plan leads because the outlines of the others take in its batten negatives.
        t_plan_de_coupe* const ordre[] = {f_PlanDeLattes.get(), f_PlanDeCoupe.get(), f_PlanDePatches.get(),
                                          f_PlanFibres.get(), f_PlanHabillage.get()};
        // Two passes, not one: every plan is invalidated before any is rebuilt, so a plan that
        // consults another during its rebuild does not meet one still marked valid from the old
        // geometry.
        for (t_plan_de_coupe* plan : ordre)
            if (plan != nullptr)
                plan->invalider();
        for (t_plan_de_coupe* plan : ordre)
            if (plan != nullptr)
                plan->reconstruire();
        // Comes after the rebuild, which may have changed the number of panels and zones.
        Raffraichir_identification_globale();
    } else if (p_ForcerReconstructionPlanLattes && f_PlanDeLattes) {
        // The other four plans are neither invalidated nor rebuilt on this path. No renumbering
        // follows, since the batten plan takes no part in it.
        f_PlanDeLattes->invalider();
        f_PlanDeLattes->reconstruire();
    }
    f_voileModified = true;
}

void t_VoileSk::ReconstruireSurfaceMoule() {
    f_LongueurRefVoileOk = false;
    // The panel surface is made from the mould, and the reference length is kept only as long as
    // the mould, so both are dropped before the rebuild.
    ViderSurfacePanneaux();
    f_type_surface = t_type_surface::SURFACE_COONS;
    // Has to precede the replacement, while the builds of the old surface can still be read.
    if (f_SurfaceMoule)
        f_constructionsSurfacesRemplacees += f_SurfaceMoule->GetNbConstructions();
    if (f_skeleton) {
        RebuildSurfaceFromSkeleton(this, *f_skeleton, f_defSurf, f_SurfaceMoule);
        // This is the stamp that invaliderVSk compares to decide whether the mould still fits.
        f_revisionSqueletteMoule = f_skeleton->GetRevision();
    } else {
        // The surface goes before the definition it points into. Without a skeleton the sail has
        // no mould, and GetsurfaceMoule returns null.
        f_SurfaceMoule.reset();
        f_defSurf.reset();
    }
}

// If the replaced surfaces were built 3 times in all and the present one twice, the result is 5.
// Since replaced builds are added to the total, the difference between two readings tells how many
// builds an operation caused.
int32_t t_VoileSk::GetNbConstructionsSurfaceMoule() const {
    return f_constructionsSurfacesRemplacees + (f_SurfaceMoule ? f_SurfaceMoule->GetNbConstructions() : 0);
}

// The flag has to fall with the surface: a raised flag with a null surface stands for a failed
// build, which is not tried again until the flag is cleared.
void t_VoileSk::ViderSurfacePanneaux() {
    f_SurfacePanneaux.reset();
    f_SurfacePanneaux_ok = false;
}

void t_VoileSk::ViderPlansAPlat(bool p_seulementReels) {
    // One flag covers the theoretical outlines both before and after broadseaming, so the two
    // groups are always discarded together.
    if (!p_seulementReels) {
        f_DartPlansBeforeBroadseaming.f_planDePinceHorizBeforeBroadseaming.reset();
        f_DartPlansBeforeBroadseaming.f_planDePinceVertBeforeBroadseaming.reset();
        f_DartPlanAfterBroadseaming.f_planDePinceAfterBroadseaming.reset();
        for (std::unique_ptr<t_polygone_2d>* bord :
             {&f_DartPlansBeforeBroadseaming.f_chuteBeforeBroadseaming,
              &f_DartPlansBeforeBroadseaming.f_guindantBeforeBroadSeaming,
              &f_DartPlansBeforeBroadseaming.f_miterBeforeBroadseaming,
              &f_DartPlansBeforeBroadseaming.f_BordureBeforeBroadSeaming,
              &f_DartPlansBeforeBroadseaming.f_TetiereBeforeBroadSeaming,
              &f_DartPlanAfterBroadseaming.f_ChuteAfterBroadseaming,
              &f_DartPlanAfterBroadseaming.f_GuindantAfterBroadseaming,
              &f_DartPlanAfterBroadseaming.f_BordureAfterBroadseaming,
              &f_DartPlanAfterBroadseaming.f_TetiereAfterBroadseaming})
            bord->reset();
        // These lists are held by value and emptied in place, so references to them stay valid but
        // see no polylines. Pointers obtained earlier to the plans and edges freed above do not
        // survive.
        for (t_liste_polygone_2d* liste : {&f_DartPlansBeforeBroadseaming.f_listePolyCreuxChuteBefore,
                                           &f_DartPlansBeforeBroadseaming.f_listePolyCreuxGuindantBefore,
                                           &f_DartPlansBeforeBroadseaming.f_listePolyCreuxMiterBefore,
                                           &f_DartPlansBeforeBroadseaming.f_listePolyCreuxBordureBefore,
                                           &f_DartPlansBeforeBroadseaming.f_listePolyCreuxTetiereBefore,
                                           &f_DartPlansBeforeBroadseaming.f_liste_polyResultBeforeHoriz,
                                           &f_DartPlansBeforeBroadseaming.f_liste_polyResultBeforeVert,
                                           &f_DartPlansBeforeBroadseaming.f_liste_couturesDevBeforeHoriz,
                                           &f_DartPlansBeforeBroadseaming.f_liste_couturesDevBeforeVert,
                                           &f_DartPlanAfterBroadseaming.f_listePolyCreuxChuteAfter,
                                           &f_DartPlanAfterBroadseaming.f_listePolyCreuxGuindantAfter,
                                           &f_DartPlanAfterBroadseaming.f_listePolyCreuxBordureAfter,
                                           &f_DartPlanAfterBroadseaming.f_listePolyCreuxTetiereAfter})
            liste->vider();
        for (std::unique_ptr<t_liste_vect2>* description :
             {&f_DescriptionRondChuteBeforeBroadseaming, &f_DescriptionRondGuindantBeforeBroadseaming,
              &f_DescriptionRondBordureBeforeBroadseaming, &f_DescriptionRondTetiereBeforeBroadseaming,
              &f_DescriptionMiterBeforeBroadseaming, &f_DescriptionRondChuteAfterBroadseaming,
              &f_DescriptionRondGuindantAfterBroadseaming, &f_DescriptionRondBordureAfterBroadseaming,
              &f_DescriptionRondTetiereAfterBroadseaming})
            description->reset();
        f_plans_a_plat_ok = false;
    }
    // The real rounds' descriptions stay: their next computation replaces them.
    t_RealDartPlanBeforeBroadseaming& reel = f_RealDartPlanBeforeBroadseaming;
    // Runs whatever the argument, so the real plans go even when the theoretical ones are kept.
    reel.f_planDePinceBeforeBroadseamingReel.reset();
    reel.f_planDePinceBeforeBroadseamingReelAvecRecou.reset();
    reel.f_chuteBeforeBroadseamingReel.reset();
    reel.f_guindantBeforeBroadSeamingReel.reset();
    reel.f_liste_polyResultBeforeHorizReel.vider();
    reel.f_listePolyCreuxGuindantBeforeReel.vider();
    reel.f_listePolyCreuxChuteBeforeReel.vider();
    // The plan with seam overlaps has its own flag because it is computed separately; both plans
    // were freed above, so both flags fall.
    f_plans_a_plat_reel_ok = false;
    f_plans_a_plat_reelAvecRecou_ok = false;
}

// Positions, rotations and names are emptied together so that their entries keep matching by
// index.
void t_VoileSk::InvaliderAncragesInduits() {
    f_ancragesInduits.vider();
    f_rotAncragesInduits.Clear();
    f_NomAncragesInduits.Clear();
    f_ancragesInduitsOk = false;
}

void t_VoileSk::Raffraichir_identification_globale() {
    // The same two counters run through all the plans, so numbers do not restart: if the cut plan
    // ends at panel 10, the next panel in the patch plan gets 11. The batten and details plans are
    // not numbered.
    int32_t panneau = 1;
    int32_t zone = 1;
    for (t_plan_de_coupe* plan : {f_PlanDeCoupe.get(), f_PlanDePatches.get(), f_PlanFibres.get()})
        if (plan != nullptr)
            plan->Raffraichir_identification_globale(panneau, zone);
    // The additional panels belong to the patch plan but are numbered last, after the fibre plan's
    // panels. They carry on the panel count only, and the list may be null.
    if (f_PlanDePatches)
        if (t_additionalPanelList* panneaux = f_PlanDePatches->Getarbre_zones()->GetAdditionalPanelList())
            panneaux->Raffraichir_identification_globale(panneau);
}

// ---- the sail as its parts see it ---------------------------------------------------------------

bool t_VoileSk::GetTackAndClew(t_vect3& pv_amure, t_vect3& pv_ecoute) const {
    // On false both outputs keep the values the caller gave them.
    if (!f_skeleton)
        return false;
    pv_amure = f_skeleton->Gettriangle().amure;
    pv_ecoute = f_skeleton->Gettriangle().ecoute;
    return true;
}

t_surface_tarv* t_VoileSk::GetSurfaceSuivantType(int32_t p_type) const {
    // The panel surface is a cache: building it changes nothing the sail's readers see.
    if (p_type == 1)
        return const_cast<t_VoileSk*>(this)->GetsurfacePanneaux();
    return f_SurfaceMoule.get();
}

// Both outputs are replaced. Without calibrated lengths they come back empty and the result is
// false.
bool t_VoileSk::GetLongueursLattesCalibrees(std::vector<float>& pv_longueurs,
                                            std::vector<std::string>& pv_fournisseurs) const {
    pv_longueurs.assign(f_listeLongueurLatteCalibree->begin(), f_listeLongueurLatteCalibree->end());
    pv_fournisseurs.clear();
    for (int i = 0; i < f_listeLongueurLatteCalibreeFournisseurs->GetCount(); ++i)
        pv_fournisseurs.push_back((*f_listeLongueurLatteCalibreeFournisseurs)[i]);
    return !pv_longueurs.empty();
}

// The plan stays the sail's. Null means either an unknown kind or a plan not yet made, whereas
// PlanSlot raises an error for an unknown kind.
t_plan_de_coupe* t_VoileSk::GetPlanOfKind(int32_t p_typePlan) const {
    switch (p_typePlan) {
    case kPlanKindPanels:
        return f_PlanDeCoupe.get();
    case kPlanKindBattens:
        return f_PlanDeLattes.get();
    case kPlanKindPatches:
        return f_PlanDePatches.get();
    case kPlanKindFibres:
        return f_PlanFibres.get();
    case kPlanKindDetails:
        return f_PlanHabillage.get();
    default:
        return nullptr;
    }
}

ISeamZone* t_VoileSk::GetPlanRootZone(int32_t p_typePlan) const {
    // The patch and fibre kinds give null even when their plans exist; only these three kinds
    // offer a root zone here.
    if (p_typePlan != kPlanKindPanels && p_typePlan != kPlanKindBattens && p_typePlan != kPlanKindDetails)
        return nullptr;
    const t_plan_de_coupe* plan = GetPlanOfKind(p_typePlan);
    return plan != nullptr ? plan->Getarbre_zones() : nullptr;
}

t_contour_zone* t_VoileSk::GetPlanRootContour(int32_t p_typePlan) const {
    ISeamZone* zone = GetPlanRootZone(p_typePlan);
    return zone != nullptr ? zone->Getcontour() : nullptr;
}

// ---- properties -----------------------------------------------------------------------------------

void t_VoileSk::SetProprietesVoile(std::unique_ptr<t_proprietesVoile> p_value) {
    if (p_value) {
        // The old properties are destroyed here, so a reference taken earlier from
        // GetProprietesVoile must not be used afterwards.
        f_ProprietesVoile = std::move(p_value);
        f_keptBlocks.blocks.erase(kBlockSailProperties);
    }
}

// The old skeleton is destroyed at once, but the mould and the plans are not touched, so
// invaliderVSk has to follow. Its p_squeletteParSesReglages should stay false then: the stored
// revision belongs to the old skeleton and could equal the new one's by chance.
void t_VoileSk::Setskeleton(std::unique_ptr<t_skeleton> p_value) {
    f_skeleton = std::move(p_value);
    f_keptBlocks.blocks.erase(kBlockSkeleton);
}

void t_VoileSk::Setfourreau(std::unique_ptr<t_fourreau> p_value) {
    // Null is accepted and leaves the sail without a sleeve; the kept block is erased in that case
    // too.
    f_fourreau = std::move(p_value);
    f_keptBlocks.blocks.erase(kBlockSleeve);
}

void t_VoileSk::SetTextureProp(const t_projectionTexture& p_Texture) {
    // Works on the present texture record so that its other fields, such as the 3D frame, are
    // written back as they were.
    t_projectionTexture texture = f_ProprietesVoile->GetprojectionTexture();
    texture.idTexture = p_Texture.idTexture;
    texture.ratioTexture = p_Texture.ratioTexture;
    texture.offsetTexture = p_Texture.offsetTexture;
    texture.sizeBitmap = p_Texture.sizeBitmap;
    f_ProprietesVoile->SetprojectionTexture(texture);
}

// Returns the owning pointer itself, so that assigning to the result frees the old plan and stores
// the new one.
std::unique_ptr<t_plan_de_coupe>& t_VoileSk::PlanSlot(int32_t p_typePlan) {
    switch (p_typePlan) {
    case kPlanKindPanels:
        return f_PlanDeCoupe;
    case kPlanKindBattens:
        return f_PlanDeLattes;
    case kPlanKindPatches:
        return f_PlanDePatches;
    case kPlanKindFibres:
        return f_PlanFibres;
    case kPlanKindDetails:
        return f_PlanHabillage;
    default:
        // A reference cannot stand for "none", so an unknown kind has to raise an error.
        throw EListError::IndexOutOfBounds(p_typePlan);
    }
}

void t_VoileSk::SetPlanOfKind(int32_t p_typePlan, std::unique_ptr<t_plan_de_coupe> p_plan) {
    // An unknown kind throws here, before any kept block is erased.
    PlanSlot(p_typePlan) = std::move(p_plan);
    // Blocks and plans are numbered differently, so the block to forget is found by asking which
    // plan kind each one maps to.
    for (const uint8_t kind : {kBlockPanels, kBlockBattens, kBlockPatches, kBlockFibres, kBlockDetails})
        if (plan_kind_of_block(kind) == p_typePlan)
            f_keptBlocks.blocks.erase(kind);
}

// Discards the outlines without computing them, so several settings changed in a row cost a single
// computation, at the next getter. The modified flag is left as it was.
template <class T> void t_VoileSk::StockerReglage(T& pv_field, T p_value) {
    pv_field = p_value;
    ViderPlansAPlat(false);
}

void t_VoileSk::SetBeforeBroadseamingPanelsNumber(int32_t p_value) {
    StockerReglage(f_DartPlanSettings.f_BeforeBroadseamingPanelsNumber, p_value);
}
void t_VoileSk::SetedgesDivisionCount(int32_t p_value) {
    StockerReglage(f_DartPlanSettings.f_edgesDivisionCount, p_value);
}
void t_VoileSk::SetedgesDivisionCountForBeforeBroadseamingReel(int32_t p_value) {
    StockerReglage(f_DartPlanSettings.f_edgesDivisionCountForBeforeBroadseamingReel, p_value);
}
void t_VoileSk::SetscaleGu(float p_value) {
    StockerReglage(f_DartPlanSettings.f_scaleGu, p_value);
}
void t_VoileSk::SetscaleCh(float p_value) {
    StockerReglage(f_DartPlanSettings.f_scaleCh, p_value);
}
void t_VoileSk::SetscaleBo(float p_value) {
    StockerReglage(f_DartPlanSettings.f_scaleBo, p_value);
}
void t_VoileSk::SetscaleTe(float p_value) {
    StockerReglage(f_DartPlanSettings.f_scaleTe, p_value);
}
void t_VoileSk::SetmodePliBandeParallele(bool p_value) {
    StockerReglage(f_DartPlanSettings.f_modePliBandeParallele, p_value);
}
void t_VoileSk::SetlimiteLargeurPanneauRatioCorde(float p_value) {
    StockerReglage(f_DartPlanSettings.f_limiteLargeurPanneauRatioCorde, p_value);
}
void t_VoileSk::SetutiliseDemiSpiPourCalculChute(bool p_value) {
    StockerReglage(f_DartPlanSettings.f_utiliseDemiSpiPourCalculChute, p_value);
}
void t_VoileSk::SetcalculeMiterAvecRondBordure(bool p_value) {
    StockerReglage(f_DartPlanSettings.f_calculeMiterAvecRondBordure, p_value);
}
void t_VoileSk::SetcalculeMiterAvecMoyenne(bool p_value) {
    StockerReglage(f_DartPlanSettings.f_calculeMiterAvecMoyenne, p_value);
}

void t_VoileSk::Setdirection_eclatement(t_vect3 p_value) {
    // p_value is a copy that is normalised in place, and the call gives its former length: (0, 0,
    // 2) gives 2 and is stored as (0, 0, 1). A zero vector gives 0 and the old direction stays.
    if (vect3_normalize(p_value) > 0.0f)
        f_display.f_direction_eclatement = p_value;
}

template <class T> void t_VoileSk::StockerReglageAffichage(T& pv_field, T p_value) {
    // Without this test, setting the same value again would throw away valid representations.
    if (pv_field == p_value)
        return;
    pv_field = p_value;
    // With false, a change of display does not mark the sail as modified.
    invaliderRepresentation3dVSk(false);
}

void t_VoileSk::Setvisu_maillage_panneaux_with_outline(bool p_value) {
    StockerReglageAffichage(f_display.f_visu_maillage_panneaux_with_outline, p_value);
}
void t_VoileSk::Setvisu_maillage_yarnsMode(int32_t p_value) {
    StockerReglageAffichage(f_display.f_visu_maillage_yarnsMode, p_value);
}
void t_VoileSk::Setvisu_maillage_yarnsAllBlack(bool p_value) {
    StockerReglageAffichage(f_display.f_visu_maillage_yarnsAllBlack, p_value);
}

} // namespace tv
