/*
 * Checks the state a sail holds: the defaults of a new one, the plans made for it, what its
 * settings and invalidation calls discard, and the batten, mast, file set and property data handed
 * to it. The helpers at the top work by planting marks, a valid flag in each plan or an edge in
 * the flat outlines; a test then makes a call and looks at which marks are left. Marks wiped by
 * one call must be planted again before the next check. The plan helpers follow the plan pointers
 * directly, so they need a sail whose five plans exist.
 */
#include "boat/sail/voile_sk.h"

#include "boat/project/stored_file.h"
#include "boat/voile_sk_fixtures.h"
#include "scene/elt3d_complexe.h"
#include "support/temp_dir.h"
#include "surface/surface_coons.h"
#include "zones/additional_panels.h"
#include "zones/arbre_zones.h"
#include "zones/fourreau.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

// The order matters: the flag vectors compared below follow it, with the batten plan at index 0
// and the cut plan at index 1.
std::vector<t_plan_de_coupe*> plans_of(const t_VoileSk& sail) {
    return {sail.GetPlanDeLattes(), sail.GetPlanDeCoupe(), sail.GetPlanDePatches(), sail.GetPlanFibres(),
            sail.GetPlanHabillage()};
}

// Marks a display cache of every plan valid, so that what is invalidated shows.
void mark_plan_displays(const t_VoileSk& sail) {
    // The flag claims a valid mesh without one being built, which is enough here because the tests
    // read back the flag alone.
    for (t_plan_de_coupe* plan : plans_of(sail))
        plan->f_maillage_coutures_ok = true;
}

std::vector<bool> plan_displays_valid(const t_VoileSk& sail) {
    std::vector<bool> valid;
    for (t_plan_de_coupe* plan : plans_of(sail))
        valid.push_back(plan->f_maillage_coutures_ok);
    return valid;
}

// Puts an edge into the outlines of each group, the real one included.
void fill_flat_outlines(t_VoileSk& sail) {
    // One outline stands for each group. The middle group gets a list entry as well, since a list
    // is emptied in another way than a pointer is reset.
    sail.GetDartPlanAfterBroadseaming().f_ChuteAfterBroadseaming = std::make_unique<t_polygone_2d>();
    sail.GetDartPlansBeforeBroadseaming().f_miterBeforeBroadseaming = std::make_unique<t_polygone_2d>();
    sail.GetDartPlansBeforeBroadseaming().f_liste_polyResultBeforeVert.Ajouter(
        std::make_unique<t_polygone_2d>());
    sail.GetRealDartPlanBeforeBroadseaming().f_chuteBeforeBroadseamingReel =
        std::make_unique<t_polygone_2d>();
}

bool flat_outlines_empty(t_VoileSk& sail) {
    // True only when all four marks are gone, so a false result means that at least one is left,
    // not that all of them are.
    return !sail.GetDartPlanAfterBroadseaming().f_ChuteAfterBroadseaming &&
           !sail.GetDartPlansBeforeBroadseaming().f_miterBeforeBroadseaming &&
           sail.GetDartPlansBeforeBroadseaming().f_liste_polyResultBeforeVert.GetCount() == 0 &&
           !sail.GetRealDartPlanBeforeBroadseaming().f_chuteBeforeBroadseamingReel;
}

TEST(Sail, ANewSailHasItsDefaults) {
    const t_VoileSk sail;
    using Switch = bool (t_VoileSk::*)() const;
    const Switch switches[] = {
        &t_VoileSk::Getvisu_maillage_moule,
        &t_VoileSk::Getvisu_maillage_moulePanneaux,
        &t_VoileSk::Getvisu_maillage_triangle,
        &t_VoileSk::Getvisu_maillage_Squelette,
        &t_VoileSk::Getvisu_maillage_sailControls,
        &t_VoileSk::Getvisu_maillage_SqueletteCMax,
        &t_VoileSk::Getvisu_maillage_SqueletteCMaxCurve,
        &t_VoileSk::Getvisu_maillage_SqueletteFrontBackCurve,
        &t_VoileSk::Getvisu_maillage_SqueletteProfilsInduits,
        &t_VoileSk::Getvisu_maillage_verticales,
        &t_VoileSk::Getvisu_maillage_ContourVoile,
        &t_VoileSk::Getvisu_maillage_mat,
        &t_VoileSk::Getvisu_maillage_fourreau,
        &t_VoileSk::Getvisu_maillage_ligneCams,
        &t_VoileSk::Getvisu_maillage_contour_aPlat,
        &t_VoileSk::Getvisu_maillage_lattes,
        &t_VoileSk::Getvisu_maillage_coutures,
        &t_VoileSk::Getvisu_maillage_panneaux,
        &t_VoileSk::Getvisu_maillage_patches,
        &t_VoileSk::Getvisu_maillage_Fibres,
        &t_VoileSk::Getvisu_maillage_habillage,
        &t_VoileSk::Getvisu_maillage_axe,
        &t_VoileSk::Getvisu_maillage_courbure_principales,
        &t_VoileSk::Getvisu_maillage_coupes,
        &t_VoileSk::Getvisu_maillage_panel_check,
        &t_VoileSk::Getvisu_maillage_courbure_gauss,
        &t_VoileSk::GetinitOk,
        &t_VoileSk::GetSurfacePanneaux_ok,
        &t_VoileSk::Getplans_a_plat_ok,
        &t_VoileSk::Getplans_a_plat_reel_ok,
        &t_VoileSk::Getplans_a_plat_reelAvecRecou_ok,
        &t_VoileSk::GetancragesInduitsOk,
        &t_VoileSk::GetLongueurRefVoileOk,
        &t_VoileSk::Getmaillage_axe_ok,
        &t_VoileSk::Getmaillage_clew2d_ok,
        &t_VoileSk::GetutiliseDemiSpiPourCalculChute,
        &t_VoileSk::GetcalculeMiterAvecRondBordure,
    };
    int index = 0;
    for (const auto getter : switches) {
        // A member pointer carries no name to print, so a failure is traced by the getter's
        // position in the table, counted from 0.
        SCOPED_TRACE(index++);
        EXPECT_FALSE((sail.*getter)());
    }
    EXPECT_FALSE(sail.Getvisu_maillage_panneaux_with_outline());
    EXPECT_FALSE(sail.Getvisu_maillage_yarnsAllBlack());
    EXPECT_TRUE(sail.Getmaillage_3D_actif());
    EXPECT_TRUE(sail.GetVoileModified());
    EXPECT_TRUE(sail.GetmodePliBandeParallele());
    EXPECT_TRUE(sail.GetcalculeMiterAvecMoyenne());

    EXPECT_EQ(sail.Getidentificateur(), "");
    EXPECT_EQ(sail.Getfilename(), "");
    EXPECT_EQ(sail.Gettype_surface(), t_type_surface::SURFACE_HERMITE);
    EXPECT_EQ(sail.GetBeforeBroadseamingPanelsNumber(), 8);
    EXPECT_EQ(sail.GetedgesDivisionCount(), 8);
    EXPECT_EQ(sail.GetedgesDivisionCountForBeforeBroadseamingReel(), -1);
    for (float scale : {sail.GetscaleGu(), sail.GetscaleCh(), sail.GetscaleBo(), sail.GetscaleTe()})
        EXPECT_EQ(scale, 0.1f);
    EXPECT_EQ(sail.GetlimiteLargeurPanneauRatioCorde(), -1.0f);
    EXPECT_EQ(sail.Getdirection_eclatement(), (t_vect3{0, 0, 1}));
    EXPECT_EQ(sail.Getamplitude_ecla(), 0.05f);
    EXPECT_EQ(sail.Getratio_fibreRepresentation(), 100.0f);
    EXPECT_EQ(sail.GetmaxNumberDisplayedPasses(), -1);
    EXPECT_EQ(sail.Getvisu_maillage_yarnsMode(), 0);
    EXPECT_EQ(sail.Getcouche_maillage_patches(), 0);
    EXPECT_EQ(sail.GetMethodeMailleurDefaultSeamLayout(), t_methode_maillage::MAILLAGE_COUTURE);
    EXPECT_EQ(sail.GetMethodeMailleurDefaultPatchLayout(), t_methode_maillage::MAILLAGE_AUTO);
    // The measurements are compared whole with a default-built value, then two fields by number,
    // so that a change in the type's own defaults shows too.
    EXPECT_EQ(sail.GetLastSailEdgesMeasurements(), t_sailEdgesMeasurements{});
    EXPECT_EQ(sail.GetLastSailEdgesMeasurements().leechRoachCamberPosition, 0.5f);
    EXPECT_EQ(sail.GetLastSailEdgesMeasurements().clewThroatLength, -1.0f);
    EXPECT_EQ(sail.GetrepInfosMatPataras(), mat44_identity());
    EXPECT_EQ(sail.GetBasePataras(), (t_vect3{0, 0, 0}));
    EXPECT_EQ(sail.GetincrReloadLayout(), 0);
    EXPECT_EQ(sail.GetPointerBateau(), nullptr);

    // The sail owns empty lists and default properties, and nothing of the design yet.
    EXPECT_EQ(sail.GetProprietesVoile().GetQES_OrderId(), -1);
    EXPECT_EQ(sail.GetlisteLongueurLatteCalibree().GetCount(), 0);
    EXPECT_EQ(sail.GetpolyCintreMatListe().GetCount(), 0);
    EXPECT_EQ(sail.GetMaillage3DConteneur().Getelements().GetCount(), 0);
    EXPECT_FALSE(sail.GetlisteVariableNamesUnChecked().GetCaseSensitive());
    EXPECT_EQ(sail.GetTNFileSet(), nullptr);
    EXPECT_EQ(sail.Getskeleton(), nullptr);
    EXPECT_EQ(sail.GetsurfaceMoule(), nullptr);
    EXPECT_EQ(sail.Getfourreau(), nullptr);
    EXPECT_EQ(sail.GetlistePtsRefPanneau3d2d(), nullptr);
    // These are the five kinds that exist once the plans are initialised; a bare sail gives null
    // for each of them.
    for (int32_t kind : {0, 1, 2, 3, 7})
        EXPECT_EQ(sail.GetPlanOfKind(kind), nullptr);
    t_vect3 amure{}, ecoute{};
    // Without a design there are no corners to give, which the call reports by returning false.
    EXPECT_FALSE(sail.GetTackAndClew(amure, ecoute));
}

TEST(Sail, EverySettingDiscardsTheFlatOutlinesEvenAtItsValue) {
    t_VoileSk sail;
    // Most entries set the value the sail already has, including the last two, whose false and
    // true are the defaults. The others set a new value. Both sorts must discard the outlines.
    const std::vector<std::function<void(t_VoileSk&)>> setters = {
        [](t_VoileSk& s) { s.SetBeforeBroadseamingPanelsNumber(s.GetBeforeBroadseamingPanelsNumber()); },
        [](t_VoileSk& s) { s.SetedgesDivisionCount(s.GetedgesDivisionCount()); },
        [](t_VoileSk& s) {
            s.SetedgesDivisionCountForBeforeBroadseamingReel(
                s.GetedgesDivisionCountForBeforeBroadseamingReel());
        },
        [](t_VoileSk& s) { s.SetscaleGu(0.2f); },
        [](t_VoileSk& s) { s.SetscaleCh(s.GetscaleCh()); },
        [](t_VoileSk& s) { s.SetscaleBo(s.GetscaleBo()); },
        [](t_VoileSk& s) { s.SetscaleTe(s.GetscaleTe()); },
        [](t_VoileSk& s) { s.SetmodePliBandeParallele(false); },
        [](t_VoileSk& s) { s.SetlimiteLargeurPanneauRatioCorde(0.3f); },
        [](t_VoileSk& s) { s.SetutiliseDemiSpiPourCalculChute(true); },
        [](t_VoileSk& s) { s.SetcalculeMiterAvecRondBordure(false); },
        [](t_VoileSk& s) { s.SetcalculeMiterAvecMoyenne(true); },
    };
    for (size_t i = 0; i < setters.size(); ++i) {
        // The previous setter emptied the outlines, so they are filled again on each turn;
        // otherwise a setter that discards nothing would still pass. The index printed on failure
        // counts the setters from 0.
        fill_flat_outlines(sail);
        setters[i](sail);
        EXPECT_TRUE(flat_outlines_empty(sail)) << i;
    }
    EXPECT_EQ(sail.GetscaleGu(), 0.2f);
    EXPECT_EQ(sail.GetlimiteLargeurPanneauRatioCorde(), 0.3f);

    // The direction is kept as a unit vector: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). A
    // null vector has no direction, so setting it leaves the former one in place.
    sail.Setdirection_eclatement({0, 3, 4});
    EXPECT_EQ(sail.Getdirection_eclatement(), (t_vect3{0, 0.6f, 0.8f}));
    sail.Setdirection_eclatement({0, 0, 0});
    EXPECT_EQ(sail.Getdirection_eclatement(), (t_vect3{0, 0.6f, 0.8f}));
}

TEST(Sail, InitPlansMakesTheSleeveAndTheFivePlansOfTheSail) {
    const auto sail = test::sail_with_plans();
    ASSERT_NE(sail->Getfourreau(), nullptr);
    // The sleeve, like each plan below, points back to the sail it was made for.
    EXPECT_EQ(sail->Getfourreau()->Getparent(), sail.get());
    for (int32_t kind : {0, 1, 2, 3, 7}) {
        t_plan_de_coupe* plan = sail->GetPlanOfKind(kind);
        // The pointer is followed just below, so a missing plan has to stop the test here.
        ASSERT_NE(plan, nullptr) << kind;
        EXPECT_EQ(plan->GetType_Plan(), kind);
        EXPECT_EQ(plan->Getparent(), sail.get());
    }
    // Kind 0 is the cut plan and kind 7 the one GetPlanHabillage returns. Kind 2 has a plan, as
    // the loop has just shown, yet its root zone comes back null: a null root zone does not mean
    // that the plan is missing.
    EXPECT_EQ(sail->GetPlanRootZone(0), sail->GetPlanDeCoupe()->Getarbre_zones());
    EXPECT_EQ(sail->GetPlanRootZone(7), sail->GetPlanHabillage()->Getarbre_zones());
    EXPECT_EQ(sail->GetPlanRootZone(2), nullptr);
    EXPECT_EQ(sail->GetPlanOfKind(4), nullptr);

    t_vect3 amure{}, ecoute{};
    ASSERT_TRUE(sail->GetTackAndClew(amure, ecoute));
    EXPECT_EQ(ecoute, test::default_corners().ecoute);
    // Type 0 gives the mould itself, the same object and not a copy.
    EXPECT_EQ(sail->GetSurfaceSuivantType(0), sail->GetsurfaceMoule());
    EXPECT_NE(sail->GetsurfaceMoule(), nullptr);
    EXPECT_NE(sail->GetSurfaceSuivantType(1), nullptr); // built on request
}

TEST(Sail, InvalidationLevels) {
    const auto sail = test::sail_with_plans();
    // This reference is to the surface that the first invaliderVSk call replaces, so it must not
    // be used after that call.
    t_surface_coons& before = *sail->GetsurfaceMoule();
    auto repartition = std::make_unique<t_liste_reels>();
    repartition->Ajouter(0.5f);
    before.SetProprietesVerticales(repartition.get(), 2.5f, false);
    before.Set_ScaleAffichageCourburesGauss(7.0f);

    // The mould only: a new surface with the settings of the old one, no flat outlines, plans
    // untouched.
    fill_flat_outlines(*sail);
    mark_plan_displays(*sail);
    // A new sail counts as modified, so the flag is cleared to let the check below show that the
    // call raises it.
    sail->SetVoileModified(false);
    sail->invaliderVSk(false, false);
    ASSERT_NE(sail->GetsurfaceMoule(), nullptr);
    EXPECT_EQ(sail->Gettype_surface(), t_type_surface::SURFACE_COONS);
    // The three start at values other than the expected ones, so an output left unwritten makes a
    // check fail.
    t_liste_reels* keptRepartition = nullptr;
    float factAmpl = 0;
    bool volume = true;
    sail->GetsurfaceMoule()->GetProprietesVerticales(keptRepartition, factAmpl, volume);
    // The address is the same: the pointer is carried over to the new surface, while the list
    // itself still belongs to the test.
    EXPECT_EQ(keptRepartition, repartition.get());
    EXPECT_EQ(factAmpl, 2.5f);
    EXPECT_FALSE(volume);
    EXPECT_EQ(sail->GetsurfaceMoule()->Get_ScaleAffichageCourburesGauss(), 7.0f);
    EXPECT_TRUE(flat_outlines_empty(*sail));
    EXPECT_EQ(plan_displays_valid(*sail), std::vector<bool>(5, true));
    EXPECT_TRUE(sail->GetVoileModified());

    // The marks planted before the first call are all still there, so they serve again. With the
    // second argument true, one plan is reached, the batten plan at index 0.
    sail->invaliderVSk(false, true);
    EXPECT_EQ(plan_displays_valid(*sail), (std::vector<bool>{false, true, true, true, true}));

    // Every plan rebuilt, then the sail-wide numbering.
    mark_plan_displays(*sail);
    t_arbre_zones& coupe = *sail->GetPlanDeCoupe()->Getarbre_zones();
    t_arbre_zones& patches = *sail->GetPlanDePatches()->Getarbre_zones();
    t_arbre_zones& fibres = *sail->GetPlanFibres()->Getarbre_zones();
    // -1 is planted so that the 1 found afterwards can only come from the renumbering.
    coupe.f_indicePanneau0DansVoile = -1;
    patches.f_AdditionalPanelList = std::make_unique<t_additionalPanelList>();
    patches.f_AdditionalPanelList->ajouter(t_additionalPanel::create());
    // With the first argument true the five plans are rebuilt and the numbers run on through the
    // sail, from 1. The cut plan takes panel 1 and zone 1, so the fibre plan's zones start at 2
    // and the additional panel, the next panel made, is number 2.
    sail->invaliderVSk(true, false);
    EXPECT_EQ(plan_displays_valid(*sail), std::vector<bool>(5, false));
    EXPECT_EQ(coupe.f_indicePanneau0DansVoile, 1);
    EXPECT_EQ(coupe.f_indiceZoneDansVoile, 1);
    // The empty patch and fibre plans make no panel: the patch plan's additional panel is the
    // first after the cut plan's.
    EXPECT_EQ(fibres.f_indiceZoneDansVoile, 2);
    EXPECT_EQ(patches.f_AdditionalPanelList->f_indicePanneau0DansVoile, 2);

    // The 3D representations only.
    mark_plan_displays(*sail);
    // These outlines must outlast the call below: dropping the 3D representations clears the
    // display flag of the five plans but not the flat outlines.
    fill_flat_outlines(*sail);
    sail->SetVoileModified(false);
    sail->invaliderRepresentation3dVSk(false);
    EXPECT_EQ(plan_displays_valid(*sail), std::vector<bool>(5, false));
    EXPECT_FALSE(flat_outlines_empty(*sail));
    EXPECT_FALSE(sail->GetVoileModified());
    // The argument alone decides whether the sail is flagged as modified; with false, just above,
    // the flag stayed down.
    sail->invaliderRepresentation3dVSk(true);
    EXPECT_TRUE(sail->GetVoileModified());

    // The switches the plans' meshes read invalidate only on a new value, leaving the flag alone.
    sail->SetVoileModified(false);
    mark_plan_displays(*sail);
    // 0 and false are the values already held, so the marks stay, and the single planting also
    // serves for the change to 1 that clears the five of them.
    sail->Setvisu_maillage_yarnsMode(0);
    sail->Setvisu_maillage_panneaux_with_outline(false);
    EXPECT_EQ(plan_displays_valid(*sail), std::vector<bool>(5, true));
    sail->Setvisu_maillage_yarnsMode(1);
    EXPECT_EQ(plan_displays_valid(*sail), std::vector<bool>(5, false));
    EXPECT_FALSE(sail->GetVoileModified());
    EXPECT_EQ(sail->Getvisu_maillage_yarnsMode(), 1);
}

TEST(Sail, CalibratedBattenLengthsWithTheirSuppliers) {
    t_VoileSk sail;
    TStringList lignes;
    // A line that reads as a number is a length; other text names the supplier of the lengths that
    // follow. Outer spaces are trimmed and blank lines skipped. 1.05 comes before any supplier and
    // gets an empty name, while 1.20 and 1.35 both belong to Lattes Nord, since the blank line
    // between them does not end its run.
    lignes.SetText("1.05\n  Lattes Nord \n1.20\n\n1.35\nSecond\n  2.10  \n");
    sail.InitialiseLongueurLattesCalibreesFromStringList(lignes);
    std::vector<float> longueurs;
    std::vector<std::string> fournisseurs;
    // The two vectors run in parallel: the supplier at an index goes with the length at the same
    // index.
    ASSERT_TRUE(sail.GetLongueursLattesCalibrees(longueurs, fournisseurs));
    EXPECT_EQ(longueurs, (std::vector<float>{1.05f, 1.2f, 1.35f, 2.1f}));
    EXPECT_EQ(fournisseurs, (std::vector<std::string>{"", "Lattes Nord", "Lattes Nord", "Second"}));

    test::TempDir dossier;
    const std::string fichier = dossier.file("battens.txt");
    // The stream is a temporary destroyed at the end of this statement, so the file is written out
    // and closed before the sail reads it. The lines end in CR LF, and the CR must not get into
    // the supplier names compared below.
    std::ofstream(fichier) << "Supplier A\r\n1.20\r\n1.35\r\nSupplier B\r\n2.10\r\n";
    sail.InitialiseLongueurLattesCalibrees(fichier);
    // 3 and not 7: reading a file replaces the four lengths held until then.
    EXPECT_EQ(sail.GetlisteLongueurLatteCalibree().GetCount(), 3);
    EXPECT_EQ(sail.GetlisteLongueurLatteCalibree().GET_valeur(2), 2.1f);
    EXPECT_EQ(sail.GetlisteLongueurLatteCalibreeFournisseurs()[1], "Supplier A");
    EXPECT_EQ(sail.GetlisteLongueurLatteCalibreeFournisseurs()[2], "Supplier B");

    // A file that cannot be read does not leave the former lengths in place: both lists end up
    // empty, and the call below returns false.
    sail.InitialiseLongueurLattesCalibrees(dossier.file("missing.txt"));
    EXPECT_FALSE(sail.GetLongueursLattesCalibrees(longueurs, fournisseurs));
    EXPECT_EQ(sail.GetlisteLongueurLatteCalibreeFournisseurs().GetCount(), 0);
}

TEST(Sail, MastInformationStoredFileSetAndProperties) {
    t_VoileSk sail;
    t_polygone_3d cintre;
    cintre.ajouter({0, 0, 0});
    cintre.ajouter({0, 10, 0.2f});
    t_mat44 repere = mat44_identity();
    // This moves the matrix away from the identity, the value a new sail holds, so that the
    // comparison below proves it was stored.
    repere[3][0] = 4;
    // The curve's points are taken over, not copied: cintre is empty afterwards, so a caller that
    // still needs them must keep its own copy.
    sail.SetInfoMatEtPataras(&cintre, {-1, 0, 0}, repere);
    EXPECT_EQ(sail.GetpolyCintreMat()->GetCount(), 2);
    EXPECT_EQ(cintre.GetCount(), 0);
    EXPECT_EQ(sail.GetBasePataras(), (t_vect3{-1, 0, 0}));
    EXPECT_EQ(sail.GetrepInfosMatPataras(), repere);
    // A null curve empties the one held; the getter still gives a list, with no points in it.
    sail.SetInfoMatEtPataras(nullptr, {0, 0, 0}, repere);
    EXPECT_EQ(sail.GetpolyCintreMat()->GetCount(), 0);

    t_TNFileSet set;
    set.f_identificateur = "design";
    sail.CopyTNFileSetFrom(&set);
    ASSERT_NE(sail.GetTNFileSet(), nullptr);
    EXPECT_EQ(sail.GetTNFileSet()->f_identificateur, "design");
    // A null source drops the file set held before, and the getter goes back to null as on a new
    // sail.
    sail.CopyTNFileSetFrom(nullptr);
    EXPECT_EQ(sail.GetTNFileSet(), nullptr);

    sail.GetProprietesVoile().SetFabSheet_Boat("boat");
    // Null is ignored here, unlike for the file set above: the properties already held, with their
    // boat name, stay in place.
    sail.SetProprietesVoile(nullptr);
    EXPECT_EQ(sail.GetProprietesVoile().GetFabSheet_Boat(), "boat");
}

} // namespace
} // namespace tv
