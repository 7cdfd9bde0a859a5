// The fluid-structure batch results set: its frame written and read back, and the variables and
// log its parameters may carry.
#include "des_text.h"
#include "scene_objects/ancrage.h"
#include "scene_objects/fsi_batch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// Returns the element's description as lines. The destination is the folder the description is
// meant for, and file folders are written relative to it: a batch file lying in that same folder
// gets an empty chemin.
Lines written_to(t_element3D& p_element, const std::string& p_destination) {
    TStringList text;
    p_element.Ecrire_DansStringList(text, p_destination, nullptr, false, false);
    return test::lines_of(text);
}

// Reads the lines as a description lying in /proj.
t_elt3d_complexe& read_in_proj(const Lines& p_lines, t_elt3d_complexe& p_scene) {
    // The kinds are installed for this reading only. The registry has to outlive the scoped
    // object, which the order of declaration ensures.
    ElementKindRegistry registry;
    register_scene_object_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    TStringList text;
    for (const std::string& line : p_lines)
        text.Add(line);
    // The text comes from the list, so nothing has to exist on disk. The last path only supplies
    // the folder /proj, which an empty chemin stands for.
    ReadDesScene("", &text, p_scene, nullptr, nullptr, nullptr, "/proj/scene.des");
    return p_scene;
}

// Each case sets a batch file path, checks how it is split into folder and name when written for
// /proj, then reads those lines back and checks the path put together again.
TEST(FSIBatchResultsSet, BatchFileFolderRoundTrip) {
    struct FsiFolderCase {
        std::string fichier;
        std::string chemin;
        std::string description;
        std::string relu;
    };
    // A file in the destination folder is written by name alone. /PROJ counts as the same folder
    // despite its case, so that path comes back spelled /proj. A file elsewhere keeps its full
    // folder with the closing slash.
    for (const FsiFolderCase& c :
         {FsiFolderCase{"/proj/Run.fsi", "chemin=", "description=(Run.fsi)", "/proj/Run.fsi"},
          FsiFolderCase{"/PROJ/run.fsi", "chemin=", "description=(run.fsi)", "/proj/run.fsi"},
          FsiFolderCase{"/data/runs/b.fsi", "chemin=/data/runs/", "description=(b.fsi)", "/data/runs/b.fsi"},
          FsiFolderCase{"", "chemin=", "description=()", "/proj"}}) {
        SCOPED_TRACE(c.fichier);
        auto p = std::make_unique<t_pFSIBatchResultsSet>();
        // The fields are filled before the move, since the frame takes ownership of the parameters
        // and leaves p null.
        p->nom = "RUNS";
        p->BatchFilename = c.fichier;
        t_FSIBatchResultsSet frame(std::move(p));
        const Lines lines = written_to(frame, "/proj");
        // The size is unsigned, so with fewer than three lines the indexes counted from the end
        // below would wrap around.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front(), "{FSIBATCH");
        EXPECT_EQ(lines.back(), "}");
        // The folder and the description are the last two lines before the closing brace.
        EXPECT_EQ(lines[lines.size() - 3], c.chemin);
        EXPECT_EQ(lines[lines.size() - 2], c.description);

        t_elt3d_complexe scene;
        read_in_proj(lines, scene);
        ASSERT_EQ(scene.Getelements().GetCount(), 1);
        auto* relu = dynamic_cast<t_FSIBatchResultsSet*>(scene.Getelements().get_element(0));
        ASSERT_NE(relu, nullptr);
        EXPECT_EQ(relu->pFSIBatchResultsSet().BatchFilename, c.relu);
        EXPECT_EQ(relu->Getgenre(), "FSIBATCH");
        // The selected variable and the variable list are not restored from a description: a frame
        // just read has index -1 and no list.
        EXPECT_EQ(relu->GetindexVarSelected(), -1);
        EXPECT_EQ(relu->pFSIBatchResultsSet().FSIVariableList, nullptr);
    }
}

// Follows a frame holding a child through reading, copying, writing and a second reading, then
// reads the bracketed form of the same keyword.
TEST(FSIBatchResultsSet, FrameWithAChildAndElementForm) {
    // The braces make a frame that may contain other elements; the ANCRAGE block sits inside it,
    // before the closing brace.
    const Lines block{"{FSIBATCH",           "nom=RUNS", "chemin=/data/",
                      "description=(b.fsi)", "[ANCRAGE", "nom=P",
                      "position=(1,2,3)",    "]",        "}"};
    t_elt3d_complexe scene;
    read_in_proj(block, scene);
    ASSERT_EQ(scene.Getelements().GetCount(), 1);
    auto& frame = dynamic_cast<t_FSIBatchResultsSet&>(*scene.Getelements().get_element(0));
    ASSERT_EQ(frame.Getelements().GetCount(), 1);
    EXPECT_NE(dynamic_cast<t_Ancrage*>(frame.Getelements().get_element(0)), nullptr);
    // A value other than the default -1, so that finding 3 in the copy proves the selection is
    // carried over.
    frame.SetindexVarSelected(3);
    const std::unique_ptr<t_element3D> copie = frame.get_copy();
    auto& double_ = dynamic_cast<t_FSIBatchResultsSet&>(*copie);
    EXPECT_EQ(double_.Getelements().GetCount(), 1);
    EXPECT_EQ(double_.GetindexVarSelected(), 3);
    const Lines lines = written_to(frame, "/proj");
    // Comparing the written text covers the child and the parameters of the copy in one go.
    EXPECT_EQ(written_to(double_, "/proj"), lines);
    t_elt3d_complexe again;
    read_in_proj(lines, again);
    auto& relu = dynamic_cast<t_FSIBatchResultsSet&>(*again.Getelements().get_element(0));
    EXPECT_EQ(relu.pFSIBatchResultsSet().BatchFilename, "/data/b.fsi");
    ASSERT_EQ(relu.Getelements().GetCount(), 1);
    EXPECT_EQ(relu.Getelements().get_element(0)->Getidentificateur(), "P");

    // The element keyword reads into the same class.
    t_elt3d_complexe seul;
    read_in_proj({"[FSIBATCH", "chemin=/data/", "description=(c.fsi)", "]"}, seul);
    ASSERT_EQ(seul.Getelements().GetCount(), 1);
    auto* element = dynamic_cast<t_FSIBatchResultsSet*>(seul.Getelements().get_element(0));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->pFSIBatchResultsSet().BatchFilename, "/data/c.fsi");
}

// Builds a log entry with one value and one evolution of half that value, so log_elem(4, 40) holds
// 40 and 20.
std::unique_ptr<t_logBatchElem> log_elem(int32_t p_id, float p_valeur) {
    auto elem = std::make_unique<t_logBatchElem>();
    elem->SetidCalc(p_id);
    elem->listeValueVars().Ajouter(p_valeur);
    elem->listeEvoValueVars().Ajouter(p_valeur / 2);
    return elem;
}

// Checks the starting values, the residuals used by the search, and which fields TransfererFrom
// carries over.
TEST(FSIVariables, DefaultsAndResiduals) {
    t_FSIVariable v;
    EXPECT_FLOAT_EQ(v.GetValue(), -1e10f);
    EXPECT_FLOAT_EQ(v.GetFlyingShapeTarget_EvoStepIni(), 0.05f);
    // The minimum starts above the maximum, so the default pair describes an empty range.
    EXPECT_FLOAT_EQ(v.GetFlyingShapeTarget_EvoSecuMin(), 1e10f);
    EXPECT_FLOAT_EQ(v.GetFlyingShapeTarget_EvoSecuMax(), -1e10f);
    EXPECT_FLOAT_EQ(v.GetFlyingShapeTarget_TargetAccuracy(), 0.1f);
    EXPECT_EQ(v.Brent_FS(), 0);
    EXPECT_EQ(v.Brent_FA(), 0);
    // A residual is the shape value less the target: 2.5 - 2 = 0.5 for the current value and 1 - 2
    // = -1 for bound B.
    v.SetFlyingShapeTarget_TargetValue(2);
    v.SetFlyingShapeValue(2.5f);
    v.f_BrentFlyingShapeValB = 1;
    EXPECT_FLOAT_EQ(v.Brent_FS(), 0.5f);
    EXPECT_FLOAT_EQ(v.Brent_FB(), -1);

    // The definition and value move over; the measurement and the search state stay.
    t_FSIVariable source;
    source.SetNomVariable("TWS");
    source.SetFormula("a+b");
    source.SetValue(7);
    source.GetPredifinedValues().Ajouter(4);
    source.SetFlyingShapeValue(9);
    source.SetPreviousValue(8);
    source.SetFlyingShapeValueOk(true);
    source.f_BrentIndexIter = 5;
    source.f_BrentMethodUsed = "bisection";
    t_FSIVariable cible;
    cible.TransfererFrom(source);
    EXPECT_EQ(cible.GetNomVariable(), "TWS");
    EXPECT_EQ(cible.GetFormula(), "a+b");
    EXPECT_FLOAT_EQ(cible.GetValue(), 7);
    ASSERT_EQ(cible.GetPredifinedValues().GetCount(), 1);
    // The source is changed after the transfer; the target still reads 4 because it holds its own
    // list of values.
    source.GetPredifinedValues().SET_valeur(0, 5);
    EXPECT_FLOAT_EQ(cible.GetPredifinedValues().GET_valeur(0), 4);
    EXPECT_FLOAT_EQ(cible.GetFlyingShapeValue(), 0);
    EXPECT_FLOAT_EQ(cible.GetPreviousValue(), 0);
    EXPECT_FALSE(cible.GetFlyingShapeValueOk());
    EXPECT_EQ(cible.f_BrentIndexIter, 0);
    EXPECT_EQ(cible.f_BrentMethodUsed, "");
}

// Covers the limits of the lists' indexes and the ownership of what they hold, then copies
// parameters with and without a variable list in both directions.
TEST(FSIVariables, ListsAndDeepCopies) {
    t_FSIVariableList liste;
    auto v = std::make_unique<t_FSIVariable>();
    v->SetNomVariable("A");
    liste.ajouter(std::move(v));
    // With one variable, -1 and 1 both lie outside the list: reading gives null and removing does
    // nothing.
    EXPECT_EQ(liste.get_Variable(-1), nullptr);
    EXPECT_EQ(liste.get_Variable(1), nullptr);
    liste.supprimer(-1);
    liste.supprimer(1);
    EXPECT_EQ(liste.GetCount(), 1);

    t_listeLogBatchElem log;
    log.ajouter(log_elem(1, 10));
    // Index 1 equals the count, so this appends; the call below at index 0 replaces the entry
    // already there.
    log.SET_valeur(1, log_elem(2, 20));
    EXPECT_EQ(log.GetCount(), 2);
    log.SET_valeur(0, log_elem(3, 30));
    EXPECT_EQ(log.GET_valeur(0)->GetidCalc(), 3);
    EXPECT_EQ(log.GET_valeur(2), nullptr);

    // Parameters without a list copy without one; with one, deeply.
    t_pFSIBatchResultsSet sans;
    sans.BatchFilename = "/a/b.fsi";
    EXPECT_EQ(t_pFSIBatchResultsSet(sans).FSIVariableList, nullptr);
    t_pFSIBatchResultsSet avec;
    avec.FSIVariableList = std::make_unique<t_FSIVariableList>();
    t_FSIVariableList& l = *avec.FSIVariableList;
    l.SetidentifiantResultatsBatch("BATCH");
    auto w = std::make_unique<t_FSIVariable>();
    w->SetNomVariable("TWA");
    l.ajouter(std::move(w));
    auto valeurs = std::make_unique<t_liste_reels>();
    valeurs->Ajouter(1.5f);
    l.logBatchValues().ajouter(std::move(valeurs));
    std::unique_ptr<t_logBatchElem> elem = log_elem(4, 40);
    // An entry nests a log of its own, so a copy has to descend through the steps as well.
    elem->listeStepsForShapeTargetReaching().ajouter(log_elem(5, 50));
    l.listeLogBatchElem().ajouter(std::move(elem));

    std::unique_ptr<t_pElt> copie = avec.get_copy();
    auto& c = dynamic_cast<t_pFSIBatchResultsSet&>(*copie);
    ASSERT_NE(c.FSIVariableList, nullptr);
    // The source is altered at three depths after the copy: a variable's name, a logged value and
    // the id of a nested step. Anything shared between the two would show the new values below.
    l.get_Variable(0)->SetNomVariable("CHANGED");
    l.logBatchValues().get_liste_reels(0)->SET_valeur(0, 9);
    l.listeLogBatchElem().GET_valeur(0)->listeStepsForShapeTargetReaching().GET_valeur(0)->SetidCalc(99);
    const t_FSIVariableList& cl = *c.FSIVariableList;
    EXPECT_EQ(cl.GetidentifiantResultatsBatch(), "BATCH");
    ASSERT_EQ(cl.GetCount(), 1);
    EXPECT_EQ(cl.get_Variable(0)->GetNomVariable(), "TWA");
    EXPECT_FLOAT_EQ(cl.logBatchValues().get_liste_reels(0)->GET_valeur(0), 1.5f);
    const t_logBatchElem& e = *cl.listeLogBatchElem().GET_valeur(0);
    EXPECT_EQ(e.GetidCalc(), 4);
    EXPECT_FLOAT_EQ(e.listeValueVars().GET_valeur(0), 40);
    EXPECT_EQ(e.listeStepsForShapeTargetReaching().GET_valeur(0)->GetidCalc(), 5);

    // Copied onto parameters: the list is filled from the source's, or freed.
    c.copie(sans);
    EXPECT_EQ(c.FSIVariableList, nullptr);
    EXPECT_EQ(c.BatchFilename, "/a/b.fsi");
    // The target had no list and gets one of its own. It reads CHANGED because the source was
    // renamed above.
    sans.copie(avec);
    ASSERT_NE(sans.FSIVariableList, nullptr);
    EXPECT_EQ(sans.FSIVariableList->get_Variable(0)->GetNomVariable(), "CHANGED");
    liste.vider();
    EXPECT_EQ(liste.GetCount(), 0);
}

} // namespace
} // namespace tv
