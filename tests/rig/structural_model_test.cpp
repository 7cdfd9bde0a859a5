/*
 * Checks the record of one structural build: how node names and placement matrices depend on the
 * model type, what state a new or reset build has, and how its tree of lists is filled, copied,
 * emptied and searched. The tree owns the nodes, while the lists around it hold plain pointers to
 * them, so both have to be cleared together. The lookup tests share a fixture that mixes matching
 * names with near misses, and the order in which it adds elements decides which match comes first.
 */
#include "rig/structural_model.h"

#include "cst_tree_lines.h"
#include "foundation/mat44.h"
#include "rig/structural_elements.h"
#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::cst_name;
using test::NearVec;

TEST(StructuralModel, ModelTypeFromInteger) {
    // Values on either side of 1 to 3, here -1, 0 and 4, fall back on MT_ZIZURODU instead of
    // failing.
    const std::vector<std::pair<int32_t, t_modelType>> cases = {
        {-1, t_modelType::MT_ZIZURODU}, {0, t_modelType::MT_ZIZURODU}, {1, t_modelType::MT_NASTRAN},
        {2, t_modelType::MT_EF},        {3, t_modelType::MT_IQ},       {4, t_modelType::MT_ZIZURODU}};
    for (const auto& [value, type] : cases)
        EXPECT_EQ(IntToModelType(value), type) << value;
}

TEST(StructuralModel, Names) {
    struct Case {
        t_modelType type;
        const char* point;
        const char* expected;
    };
    // EF and MT_ZIZURODU raise both parts to upper case, and EF keeps its separator even when the
    // point is empty. IQ keeps the case as given and drops its bar without a point. NASTRAN gives
    // an empty string.
    for (const Case& c :
         {Case{t_modelType::MT_EF, "hounds", "MAST - HOUNDS"},
          Case{t_modelType::MT_ZIZURODU, "hounds", "MAST - HOUNDS"},
          Case{t_modelType::MT_IQ, "hounds", "mast|hounds"}, Case{t_modelType::MT_IQ, "", "mast"},
          Case{t_modelType::MT_NASTRAN, "hounds", ""}, Case{t_modelType::MT_EF, "", "MAST - "}})
        EXPECT_EQ(MakeCSTNodeIdent("mast", c.point, c.type), c.expected) << c.point;

    // A closed note goes together with one adjoining blank, so the tail stays a single space away.
    // Without the closing bracket everything from the mark on is cut. A name with no mark keeps
    // even its outer blanks.
    for (const auto& [name, stripped] : std::vector<std::pair<std::string, std::string>>{
             {"MAST - HOUNDS [!--note] tail", "MAST - HOUNDS tail"},
             {"MAST - HOUNDS [!--unclosed", "MAST - HOUNDS"},
             {" plain name ", " plain name "}})
        EXPECT_EQ(StripCSTNameAnnotation(name), stripped) << name;

    EXPECT_EQ(AppendCSTNameComment("BEAM", "12.5"), "BEAM // 12.5");
    TStringList prefixes;
    // Both calls append to the same list: true adds three prefixes, including the "1bis" one, and
    // false adds two. GetText ends each line with CR LF, the last one included.
    AddCSTSailPrefixes(prefixes, true);
    AddCSTSailPrefixes(prefixes, false);
    EXPECT_EQ(prefixes.GetText(), "Sail_1_\r\nSail_1bis_\r\nSail_2_\r\nSail_1_\r\nSail_2_\r\n");
}

TEST(StructuralModel, PlacementMatrices) {
    struct Case {
        t_modelType type;
        bool mirror;
        t_vect3 image; // of (1, 2, 3)
    };
    // For IQ the mirror flag flips the sign of the third coordinate, 3 to -3. EF with the mirror
    // and MT_ZIZURODU without it give the same image.
    for (const Case& c :
         {Case{t_modelType::MT_ZIZURODU, false, {1, -3, 2}}, Case{t_modelType::MT_EF, true, {1, -3, 2}},
          Case{t_modelType::MT_NASTRAN, false, {-1, 3, 2}}, Case{t_modelType::MT_IQ, true, {-1, 2, -3}},
          Case{t_modelType::MT_IQ, false, {-1, 2, 3}}}) {
        const t_mat44 M = GetCSTPlacementMatrix(c.type, c.mirror);
        const t_mat44 inverse = GetCSTInversePlacementMatrix(c.type, c.mirror);
        EXPECT_EQ(mat44_transform_point(M, {1, 2, 3}), c.image);
        EXPECT_EQ(mat44_multiply(M, inverse), mat44_identity());
        EXPECT_EQ(mat44_multiply(inverse, M), mat44_identity());
    }
}

TEST(StructuralModel, SpringStiffnessCap) {
    t_SuiviModelFile suivi(t_modelType::MT_EF, 0, false);
    // Both expected values fit length * 1e9 / 30: the starting 28 feet give about 9.33e8, and 3000
    // feet give 1e11, the f_MaxLSNStiffness of a fresh build.
    EXPECT_NEAR(GetCSTMaxSpringStiffness(suivi), 28e9 / 30, 1);
    suivi.f_BoatLengthFeet = 3000;
    EXPECT_EQ(GetCSTMaxSpringStiffness(suivi), 1e11);
}

TEST(StructuralModel, FreshBuild) {
    for (const t_modelType type : {t_modelType::MT_IQ, t_modelType::MT_EF}) {
        const t_SuiviModelFile suivi(type, 4, true);
        const bool iq = type == t_modelType::MT_IQ;
        // The starting counters depend on the type: IQ begins with RLS at 0 and VOI at -1, EF the
        // other way round.
        EXPECT_EQ(suivi.f_RLSIndex, iq ? 0 : -1);
        EXPECT_EQ(suivi.f_VOIIndex, iq ? -1 : 0);
        EXPECT_EQ(suivi.f_PTSIndex, -1);
        EXPECT_EQ(suivi.f_GIDIndex, 0);
        EXPECT_EQ(suivi.f_FollowerNodeIndex, 0);
        EXPECT_EQ(suivi.f_FSIVersion, 4);
        EXPECT_EQ(suivi.f_Version, "V7.1");
        EXPECT_EQ(suivi.f_MatMiseEnPlaceCST, GetCSTPlacementMatrix(type, true));
        EXPECT_EQ(suivi.GetListeObjRoot().nomCST, "***ROOT***");
        // The root is its own topliste, which gives a search "from the top" its starting point.
        EXPECT_EQ(suivi.GetListeObjRoot().topliste, &suivi.GetListeObjRoot());
        EXPECT_EQ(suivi.f_MaxLSNStiffness, 1e11);
        EXPECT_EQ(suivi.f_BoatLengthFeet, 28.0f);
        EXPECT_EQ(suivi.f_MinNbPtPerBatten, 3);
        EXPECT_TRUE(suivi.f_NonLinearFabric);
        EXPECT_TRUE(suivi.f_AeroUseMirrorEffect);
        EXPECT_TRUE(suivi.f_EF_Autowake);
    }
}

// Nodes held by the tree and referred to by the lists around it.
void fill(t_SuiviModelFile& p_suivi) {
    t_CST_listeObject& root = p_suivi.GetListeObjRoot();
    std::unique_ptr<t_elt3d_complexe> sub = root.Create_CST_listeObject("MAST");
    auto node = std::make_unique<t_CST_PTS>();
    node->SetNomCST("MAST - FOOT");
    t_CST_PTS* raw = node.get();
    sub->ajouter_element(std::move(node));
    root.ajouter_element(std::move(sub));
    p_suivi.f_ListeObjAEcrireALaFin.push_back(raw);
    p_suivi.f_IQ_listePTSPTD_LuffSpline1Points.push_back(raw);
    p_suivi.f_IQ_listePTSPTD_InTheMastPoints.push_back(raw);
    p_suivi.f_listePTSPTD_Battens_ParVoile.push_back({ElementRefs{raw}});
    auto sail = std::make_unique<t_SuiviModelSail>();
    sail->f_ListePTSPTDGuindant.push_back(raw);
    p_suivi.f_SailsInfos.ajouter(std::move(sail));
}

TEST(StructuralModel, ResetEmptiesTheBuildAndKeepsItsSetting) {
    t_SuiviModelFile suivi(t_modelType::MT_IQ, 3, false);
    fill(suivi);
    suivi.f_FSIRelease = "r2";
    suivi.f_TempFolder = "/tmp/x";
    suivi.f_HauteurPtLePlusHautDuRig = 21;
    suivi.f_GIDIndex = 40;
    suivi.f_PTSIndex = 7;
    suivi.f_BoatLengthFeet = 40;
    suivi.f_Title = "t";
    suivi.f_listeElemsAlreadyExported.Add("MAST");
    suivi.f_EF_RobustWake = true;
    suivi.f_debug_IQ = true;

    // The tree and the lists that point into it are emptied together; clearing the tree alone
    // would leave those lists with dangling pointers.
    suivi.RAZSuiviCST();
    EXPECT_EQ(suivi.GetListeObjRoot().Getelements().GetCount(), 0);
    EXPECT_TRUE(suivi.f_ListeObjAEcrireALaFin.empty());
    EXPECT_TRUE(suivi.f_IQ_listePTSPTD_LuffSpline1Points.empty());
    EXPECT_TRUE(suivi.f_listePTSPTD_Battens_ParVoile.empty());
    EXPECT_EQ(suivi.f_SailsInfos.GetCount(), 0);
    EXPECT_EQ(suivi.f_PTSIndex, -1);
    EXPECT_EQ(suivi.f_RLSIndex, 0);
    EXPECT_EQ(suivi.f_BoatLengthFeet, 28.0f);
    EXPECT_EQ(suivi.f_Title, "");
    EXPECT_EQ(suivi.f_listeElemsAlreadyExported.GetCount(), 0);
    EXPECT_FALSE(suivi.f_EF_RobustWake);
    EXPECT_FALSE(suivi.f_debug_IQ);
    // What a reset leaves alone.
    EXPECT_EQ(suivi.f_modelType, t_modelType::MT_IQ);
    EXPECT_EQ(suivi.f_FSIVersion, 3);
    EXPECT_EQ(suivi.f_FSIRelease, "r2");
    EXPECT_EQ(suivi.f_TempFolder, "/tmp/x");
    EXPECT_EQ(suivi.f_HauteurPtLePlusHautDuRig, 21.0f);
    // Unlike the PTS and RLS counters, f_GIDIndex stays at 40 and does not return to the 0 of a
    // fresh build.
    EXPECT_EQ(suivi.f_GIDIndex, 40);
    EXPECT_EQ(suivi.f_Version, "V7.1");
    EXPECT_EQ(suivi.f_MatMiseEnPlaceCST, GetCSTPlacementMatrix(t_modelType::MT_IQ, false));

    // Destroyed while the lists still refer to the tree: each node is freed once.
    auto other = std::make_unique<t_SuiviModelFile>(t_modelType::MT_EF, 0, false);
    fill(*other);
    other.reset();
}

TEST(StructuralModel, ListsOfTheTree) {
    t_SuiviModelFile suivi(t_modelType::MT_EF, 0, false);
    t_CST_listeObject& root = suivi.GetListeObjRoot();
    t_elt3d_complexe scene;
    // The scene is set before the sub-list is made, because a new list takes its scene and its
    // topliste from the list that creates it.
    root.reassigne_scene(&scene);

    // Asked through the element protocol, as the walk of a scene asks it.
    t_element3D& asElement = root;
    std::unique_ptr<t_elt3d_complexe> made = asElement.Create_CST_listeObject("BOOM");
    auto* sub = dynamic_cast<t_CST_listeObject*>(made.get());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->nomCST, "BOOM");
    EXPECT_EQ(sub->Getscene(), &scene);
    EXPECT_EQ(sub->topliste, &root);
    // Creating a list does not attach it: the caller owns it until it is passed to
    // ajouter_element. An element that is not a list, as in the next check, answers the request
    // with null.
    EXPECT_EQ(root.Getelements().GetCount(), 0);
    EXPECT_EQ(t_CST_NUL().Create_CST_listeObject("X"), nullptr);

    for (const char* name : {"A", "B", "C"}) {
        auto separator = std::make_unique<t_CST_NUL>();
        separator->nomCST = name;
        sub->ajouter_element(std::move(separator));
    }
    // A copy carries the children only.
    const std::unique_ptr<t_element3D> copy = sub->get_copy();
    const auto& copied = dynamic_cast<const t_CST_listeObject&>(*copy);
    EXPECT_EQ(copied.nomCST, "");
    // The name and the topliste stay behind, so code that relies on either must set them on the
    // copy first.
    EXPECT_EQ(copied.topliste, nullptr);
    ASSERT_EQ(copied.Getelements().GetCount(), 3);
    EXPECT_EQ(cst_name(copied.Getelements().get_element(2)), "C");

    // Ownership of the children passes to the vector, in their order. The second one goes back
    // into the list below and is destroyed by vider; the other two are freed with the vector.
    std::vector<std::unique_ptr<t_element3D>> taken = sub->viderSansDetruire();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(cst_name(taken[0].get()), "A");
    EXPECT_EQ(cst_name(taken[2].get()), "C");
    EXPECT_EQ(sub->Getelements().GetCount(), 0);
    sub->ajouter_element(std::move(taken[1]));
    sub->vider();
    EXPECT_EQ(sub->Getelements().GetCount(), 0);
}

TEST(StructuralModel, SailAndWingRecords) {
    t_SuiviModelSailList sails;
    t_CST_NUL main;
    main.Setidentificateur("Main");
    sails.ajouter(std::make_unique<t_SuiviModelSail>());
    sails.ajouter(std::make_unique<t_SuiviModelSail>());
    // Record 0 is given no sail object, so the lookup has to pass over it. f_SailObject does not
    // own what it points to: main lives on the stack.
    sails.get_element(1)->f_SailObject = &main;
    EXPECT_EQ(sails.GetIndiceVoileFromStringIdent("MAIN"), 1);
    EXPECT_EQ(sails.GetIndiceVoileFromStringIdent("Genoa"), -1);
    // Indices are positions, not fixed keys: removing record 0 moves the record of "Main" from 1
    // to 0.
    sails.supprimerElement(0);
    EXPECT_EQ(sails.GetIndiceVoileFromStringIdent("main"), 0);
    sails.vider();
    EXPECT_EQ(sails.GetCount(), 0);

    t_SuiviModelWingList wings;
    EXPECT_EQ(wings.ajouter(std::make_unique<t_SuiviModelWing>()), 0);
    EXPECT_EQ(wings.get_element(0)->f_WingMode, -1);
    wings.supprimerElement(0);
    EXPECT_EQ(wings.GetCount(), 0);
}

// root
//   MAST (list): FOOT position node with its rotation node; HOUNDS relative node (annotated);
//                a rotation node named like a position; three beams; the physical beam "MASTBEAM"
//   RIG (list): two track lines, a contact segment, two cables, the position node "iq_head"
//   the physical beam "LAST", directly under the root
class LookupTree : public ::testing::Test {
protected:
    // Elements are added so that the target of each link already exists: the rotation node first,
    // then FOOT, then HOUNDS. Searches and TreeLines see this same order, so a change here alters
    // their expected results.
    LookupTree() : suivi(t_modelType::MT_EF, 0, false) {
        t_CST_listeObject& root = suivi.GetListeObjRoot();
        mast = Sub(root, "MAST");
        rig = Sub(root, "RIG");

        rotation = Add<t_CST_PTS>(*mast, [](t_CST_PTS& n) {
            n.SetNomCST("MAST - FOOT ROT");
            n.Nature = t_NaturePTS::NPTS_Rot;
        });
        foot = Add<t_CST_PTS>(*mast, [&](t_CST_PTS& n) {
            n.SetNomCST("MAST - FOOT");
            n.Pos = {0, 0, 1};
            n.lienPAssoc = rotation;
        });
        hounds = Add<t_CST_PTD>(*mast, [&](t_CST_PTD& n) {
            n.SetNomCST("MAST - HOUNDS[!--note]");
            n.lienP = foot;
            n.lienPr = rotation;
            n.SetPos({0, 0, 10}, false);
        });
        Add<t_CST_PTS>(*mast, [](t_CST_PTS& n) {
            n.SetNomCST("MAST - TOP");
            n.Nature = t_NaturePTS::NPTS_Rot;
        });
        // The first three match "spreader1" in different ways: as the whole name without its outer
        // blanks, as a quoted part, and as a quoted part behind "iq_". SPREADER12 merely begins
        // with it and must not match.
        for (const char* name :
             {" SPREADER1 ", "beam \"spreader1\" of mast", "x \"iq_spreader1\"", "SPREADER12"})
            Add<t_CST_PRL>(*mast, [&](t_CST_PRL& b) { b.nomCST = name; });
        Add<t_CST_PhysicalBeam>(*mast, [](t_CST_PhysicalBeam& b) { b.nomCST = "MASTBEAM"; });

        for (const char* name : {"Track", "rail \"track\" port"})
            Add<t_CST_RLS>(*rig, [&](t_CST_RLS& l) { l.nomCST = name; });
        Add<t_CST_BLSEG>(*rig, [](t_CST_BLSEG& s) { s.nomCST = "SEG"; });
        Add<t_CST_SFT>(*rig, [](t_CST_SFT& c) { c.nomCST = "shroud"; });
        Add<t_CST_SFT>(*rig, [](t_CST_SFT& c) { c.nomCST = "stay \"iq_forestay\""; });
        head = Add<t_CST_PTS>(*rig, [](t_CST_PTS& n) {
            n.SetNomCST("iq_head");
            n.Pos = {0, 0, 20};
        });
        Add<t_CST_PhysicalBeam>(root, [](t_CST_PhysicalBeam& b) { b.nomCST = "LAST"; });
    }

    // The raw pointer is taken before the parent list receives ownership. The static cast relies
    // on a t_CST_listeObject creating lists of its own class.
    static t_CST_listeObject* Sub(t_CST_listeObject& p_parent, const std::string& p_nom) {
        std::unique_ptr<t_elt3d_complexe> made = p_parent.Create_CST_listeObject(p_nom);
        auto* raw = static_cast<t_CST_listeObject*>(made.get());
        p_parent.ajouter_element(std::move(made));
        return raw;
    }

    template <class T, class F> static T* Add(t_CST_listeObject& p_liste, F p_init) {
        auto objet = std::make_unique<T>();
        p_init(*objet);
        T* raw = objet.get();
        p_liste.ajouter_element(std::move(objet));
        return raw;
    }

    static std::vector<std::string> Names(const ElementRefs& p_refs) {
        std::vector<std::string> names;
        for (const t_element3D* e : p_refs)
            names.push_back(cst_name(e));
        return names;
    }

    t_SuiviModelFile suivi;
    t_CST_listeObject* mast = nullptr;
    t_CST_listeObject* rig = nullptr;
    t_CST_PTS* rotation = nullptr;
    t_CST_PTS* foot = nullptr;
    t_CST_PTD* hounds = nullptr;
    t_CST_PTS* head = nullptr;
};

TEST_F(LookupTree, NodesByName) {
    t_CST_listeObject& root = suivi.GetListeObjRoot();
    // This lookup ignores both case and the bracketed note. The first two flags are recursion and
    // the "iq_" form.
    EXPECT_EQ(root.RecherchePTDPTSByIdent("mast - hounds", true, false, false), hounds);
    EXPECT_EQ(root.RecherchePTDPTSByIdent("MAST - FOOT", true, false, false), foot);
    // A rotation node is never returned, whatever its name.
    EXPECT_EQ(root.RecherchePTDPTSByIdent("mast - top", true, false, false), nullptr);
    EXPECT_EQ(root.RecherchePTDPTSByIdent("MAST - FOOT ROT", true, false, false), nullptr);
    // Not below the root itself without recursion.
    EXPECT_EQ(root.RecherchePTDPTSByIdent("mast - foot", false, false, false), nullptr);
    // The "iq_" form only when asked.
    EXPECT_EQ(root.RecherchePTDPTSByIdent("HEAD", true, true, false), head);
    EXPECT_EQ(root.RecherchePTDPTSByIdent("HEAD", true, false, false), nullptr);
    // The relative-node lookup compares the names as they stand.
    EXPECT_EQ(root.RecherchePTDByIdent("mast - hounds[!--NOTE]", true, false), hounds);
    EXPECT_EQ(root.RecherchePTDByIdent("mast - hounds", true, false), nullptr);
    // From a sub-list, "from the top" searches the whole build.
    EXPECT_EQ(rig->RecherchePTDByIdent("MAST - HOUNDS[!--note]", true, false), nullptr);
    EXPECT_EQ(rig->RecherchePTDByIdent("MAST - HOUNDS[!--note]", true, true), hounds);
}

TEST_F(LookupTree, BeamsLinesAndCables) {
    t_CST_listeObject& root = suivi.GetListeObjRoot();
    ElementRefs beams;
    root.RecherchePRLByIdent("Spreader1", true, beams, false);
    EXPECT_EQ(Names(beams),
              (std::vector<std::string>{" SPREADER1 ", "beam \"spreader1\" of mast", "x \"iq_spreader1\""}));

    // Own children before those of the child lists: the root's beam comes first.
    EXPECT_EQ(cst_name(root.RecherchePhysicalBeamByIdent("", true, false)), "LAST");
    EXPECT_EQ(cst_name(mast->RecherchePhysicalBeamByIdent("", true, false)), "MASTBEAM");
    EXPECT_EQ(cst_name(rig->RecherchePhysicalBeamByIdent("mastbeam", true, true)), "MASTBEAM");
    EXPECT_EQ(rig->RecherchePhysicalBeamByIdent("mastbeam", true, false), nullptr);

    ElementRefs lines;
    root.RechercheRLSByIdent("TRACK", true, lines, false);
    EXPECT_EQ(Names(lines), (std::vector<std::string>{"Track", "rail \"track\" port"}));
    // Cleared so that the count below belongs to the next search alone. That search takes an empty
    // name as any line and, without recursion, finds the two held directly by RIG.
    lines.clear();
    rig->RechercheRLSByIdent("", false, lines, false);
    EXPECT_EQ(lines.size(), 2u);
    // One lookup serves both contact segments and track lines. For "track" two lines match, and
    // the first in the list is returned.
    EXPECT_EQ(cst_name(root.RechercheRLSorBLSEGByIdent("seg", true, false)), "SEG");
    EXPECT_EQ(cst_name(root.RechercheRLSorBLSEGByIdent("track", true, false)), "Track");

    EXPECT_EQ(cst_name(root.RechercheSFTByIdent("SHROUD", true, false)), "shroud");
    EXPECT_EQ(cst_name(root.RechercheSFTByIdent("Forestay", true, false)), "stay \"iq_forestay\"");
    // "stay" occurs in a cable's name, but outside the quotes, and that is not enough for a match.
    EXPECT_EQ(root.RechercheSFTByIdent("stay", true, false), nullptr);
}

TEST_F(LookupTree, NearestNode) {
    t_CST_listeObject& root = suivi.GetListeObjRoot();
    t_CST_PTS* rot = foot;
    // minimum goes in as the distance to beat and comes out as the one found. FOOT lies exactly at
    // (0, 0, 1), but 0 is not less than 0, so nothing is found and rot is cleared.
    float minimum = 0;
    EXPECT_EQ(root.RecherchePTDPTSPosPlusProche({0, 0, 1}, minimum, rot, false, true), nullptr);
    EXPECT_EQ(rot, nullptr);

    minimum = 1e10f;
    // From (0, 0, 12) the distances are 11 to FOOT, 1 to HOUNDS and 8 to iq_head. rot receives the
    // winner's rotation node, held in lienPr for a relative node and in lienPAssoc for FOOT.
    EXPECT_EQ(root.RecherchePTDPTSPosPlusProche({0, 0, 12}, minimum, rot, false, true), hounds);
    EXPECT_EQ(rot, rotation);
    EXPECT_FLOAT_EQ(minimum, 1.0f);
    minimum = 1e10f;
    // The rotation nodes of MAST stand at (0, 0, 0), at distance 0, and are still passed over in
    // favour of FOOT at distance 1.
    EXPECT_EQ(mast->RecherchePTDPTSPosPlusProche({0, 0, 0}, minimum, rot, false, true), foot);
    EXPECT_EQ(rot, rotation);
    // Set again before the search, as the 1 left by the last one would shut out FOOT, which is no
    // closer than that. The first flag starts the search from the top, since FOOT is not in RIG.
    minimum = 1e10f;
    EXPECT_EQ(rig->RecherchePTDPTSPosPlusProche({0, 0, 0}, minimum, rot, true, true), foot);
}

TEST_F(LookupTree, TreeLines) {
    // The fields begin with depth, class and name and end with position and links. HOUNDS shows
    // its resolved position, 1 + 10 = 11, not its stored offset of 10, and its name keeps the
    // note.
    EXPECT_EQ(test::cst_tree_lines(*mast),
              (std::vector<std::string>{
                  "0|t_CST_listeObject|MAST|||",
                  "1|t_CST_PTS|MAST - FOOT ROT||0,0,0|",
                  "1|t_CST_PTS|MAST - FOOT||0,0,1|lienPAssoc=MAST - FOOT ROT",
                  "1|t_CST_PTD|MAST - HOUNDS[!--note]||0,0,11|lienP=MAST - FOOT;lienPr=MAST - FOOT ROT",
                  "1|t_CST_PTS|MAST - TOP||0,0,0|",
                  "1|t_CST_PRL| SPREADER1 |||",
                  "1|t_CST_PRL|beam \"spreader1\" of mast|||",
                  "1|t_CST_PRL|x \"iq_spreader1\"|||",
                  "1|t_CST_PRL|SPREADER12|||",
                  "1|t_CST_PhysicalBeam|MASTBEAM|||",
              }));
}

} // namespace
} // namespace tv
