/*
 * Checks how a cable's parameters pass between description text, the t_pCable record and an
 * element in a scene. The short tests feed single lines to the record and look at its fields; the
 * longer ones write a whole element, read it back through the scene reader with the object kinds
 * registered, and expect a second writing to give the same lines. The record keeps all points of
 * the cable in one list, from first end to last, while the text puts both ends ahead of the
 * intermediate points. Anchor markers are spread over parallel lists, so one index must mean the
 * same marker in each, and the tests always extend those lists together.
 */
#include "scene_objects/pcable.h"

#include "platform/string_list.h"
#include "scene/des_reader.h"
#include "scene/des_vocabulary.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/cable.h"
#include "scene_objects/scene_object_kinds.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

Lines lines_of(const TStringList& p_liste) {
    return test::lines_of(p_liste);
}

// The reader hands a continued line over with the parameter of the line before.
void read_line(t_pCable& p, const std::string& p_ligne, bool* pv_suite = nullptr,
               t_parametre p_param = t_parametre::pa_rien) {
    // Only a view on p_ligne, which outlives the call; no text is copied.
    std::string_view copie = p_ligne;
    bool suite = false;
    // Without a given parameter the keyword at the start of the line decides. A continued line
    // such as "(c,4,5,6" has no keyword, so its caller must name the parameter.
    if (p_param == t_parametre::pa_rien)
        p_param = DesKeywordToParametre(p_ligne);
    EXPECT_TRUE(p.LireParamValueFromLigneFichierDES(p_param, copie, suite)) << p_ligne;
    if (pv_suite != nullptr)
        *pv_suite = suite;
}

// The one element of a description read into the scene, when it is a cable.
t_Cable* read_single_cable(const TStringList& p_text, t_elt3d_complexe& pv_scene) {
    // The registry must be in force while the description is read, since it is what makes the
    // [CABLE block known. The returned cable belongs to pv_scene, so the caller has to keep that
    // scene alive as long as it uses the pointer.
    ElementKindRegistry registry;
    register_scene_object_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    ReadDesScene("", &p_text, pv_scene, nullptr, nullptr, nullptr, "");
    EXPECT_EQ(pv_scene.Getelements().GetCount(), 1);
    // EXPECT_EQ records a failure but goes on, so this test keeps element 0 from being fetched
    // from an empty scene.
    if (pv_scene.Getelements().GetCount() != 1)
        return nullptr;
    return dynamic_cast<t_Cable*>(pv_scene.Getelements().get_element(0));
}

TEST(CableParams, Defaults) {
    t_pCable p;
    EXPECT_EQ(p.teinte, (t_coulRGB{50, 50, 50}));
    // A new record already has two unnamed ends, so code that builds its own list must clear both
    // lists first.
    EXPECT_EQ(lines_of(p.f_listeRefPt), (Lines{"", ""}));
    EXPECT_EQ(lines_of(p.f_listeRefInternePt), (Lines{"", ""}));
    EXPECT_EQ(p.f_IQ_TargetLength, -1000000.0f);
    EXPECT_EQ(p.f_StructureCalculateDragNGauss, 5);
    // The area and the torsional constant are scaled on writing: 78.54 in the record becomes
    // 7.854E-5, and 9.82 becomes 9.82E-10. The long digits are single-precision values printed
    // with 15 significant digits.
    EXPECT_EQ(
        cable_description_line(p),
        "description=(, , , , 0, 0, 1, 0,7.85400009155273E-5,9.81999969482422E-10,207,70,0.300000011920929,"
        "7910,0.00499999988824129,25000000,0.100000001490116,0,0,0,,0,,-1000000,0,0,5,0,25000000)");
    // The fifth value is the number of intermediate points, computed as the number of names minus
    // the two ends; with the list emptied it is 0 - 2 = -2.
    p.f_listeRefPt.Clear();
    EXPECT_EQ(cable_description_line(p).substr(0, 23), "description=(, , , , -2");
}

TEST(CableParams, DescriptionLines) {
    struct Case {
        const char* line;
        Lines refs;
        Lines anchors;
        int32_t subElements;
        float area;
        float young;
        float target;
        int32_t gauss;
        bool excluded;
    };
    // The marker for "no target length", expected wherever a line ends before that value.
    const float unset = kCableNoTargetLength;
    // After the two ends and their anchors comes the count of intermediate points, then a name and
    // an anchor for each, then the exclusion flag, the number of sub-elements and the track flag.
    // In the second case the count 2 takes x1/a1 and x2/blank, which go between A and B; then 1
    // excludes the cable and -3 sub-elements becomes 1.
    for (const Case& c :
         {Case{"description=(mast, Hull , top, bow, 0, 0, 2, 0,1e-6,0,200,70,0.3,7900,0.01,1,1,0,0,0,,0,,12)",
               {"MAST", "HULL"},
               {"TOP", "BOW"},
               2,
               1,
               200,
               12,
               5,
               false},
          Case{"description=(A, B, , , 2, x1, a1, x2, , 1, -3, 0)",
               {"A", "X1", "X2", "B"},
               {"", "A1", "", ""},
               1,
               0,
               0,
               unset,
               5,
               true},
          Case{"description=(A, B, , , 0, 0, 0, 1)", {"A", "B"}, {"", ""}, 1, 0, 0, unset, 5, false},
          // A count past the line's values stops where they end; a negative count is none.
          Case{"description=(A, B, , , 2147483647, X, Y)",
               {"A", "X", "B"},
               {"", "Y", ""},
               1,
               0,
               0,
               unset,
               5,
               false},
          Case{"description=(A, B, , , -5, 1)", {"A", "B"}, {"", ""}, 1, 0, 0, unset, 5, true},
          Case{"description=", {"", ""}, {"", ""}, 1, 0, 0, unset, 5, false}}) {
        SCOPED_TRACE(c.line);
        t_pCable p;
        p.DES_InitFromLigneDescription(c.line);
        EXPECT_EQ(lines_of(p.f_listeRefPt), c.refs);
        // There is one anchor for each point, blank where none is given, so both lists keep the
        // same length.
        EXPECT_EQ(lines_of(p.f_listeRefInternePt), c.anchors);
        EXPECT_EQ(p.f_SubElementNumber, c.subElements);
        // A missing area reads as 0, not as the default of a new record. The 1e-6 of the first
        // case is scaled back to 1, with rounding, hence the tolerant comparison.
        EXPECT_FLOAT_EQ(p.f_StructureSectionArea, c.area);
        EXPECT_EQ(p.f_StructureYoungModulusGpa, c.young);
        EXPECT_EQ(p.f_IQ_TargetLength, c.target);
        EXPECT_EQ(p.f_StructureCalculateDragNGauss, c.gauss);
        EXPECT_EQ(p.GetExcludedFromTrimmingPreProcess(), c.excluded);
    }
}

// A marker group is a name, three coordinates, the inversion flag, the default-colour flag and
// four colour bytes. A group may stop after the coordinates: "top" then gets no inversion, the
// cable's colour and a zero colour.
TEST(CableParams, AnchorGroups) {
    t_pCable p;
    bool suite = false;
    // The "/" at the end announces a continued line, which the reader reports through suite.
    read_line(p, "ancragesinduits=( top ,1,2,3)(b,2,0,0,1,0,255,0,0,255)/", &suite);
    EXPECT_TRUE(suite);
    // The continuation adds its group after the two already read, so C becomes the third marker
    // instead of replacing the list.
    read_line(p, "(c,4,5,6,0,1,300,2,3,4)", &suite, t_parametre::pa_ancragesinduits);
    EXPECT_FALSE(suite);
    read_line(p, "tailleancragesinduits=0.25");
    EXPECT_EQ(p.f_internalPointSize, 0.25f);

    EXPECT_EQ(lines_of(p.listeNoms), (Lines{"TOP", "B", "C"}));
    ASSERT_EQ(p.listePoints.GetCount(), 3);
    EXPECT_EQ(p.listePoints.Items(0), (t_vect3{1, 2, 3}));
    EXPECT_EQ(p.listePoints.Items(2), (t_vect3{4, 5, 6}));
    const std::vector<bool> reversed{false, true, false};
    const std::vector<bool> cableColour{true, false, true};
    // Colour parts are kept as single bytes: the 300 given for C wraps to 300 - 256 = 44.
    const std::vector<t_coul4Byte> colours{{0, 0, 0, 0}, {255, 0, 0, 255}, {44, 2, 3, 4}};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.listeRefPointsInverse.GET_valeur(i), reversed[size_t(i)]);
        EXPECT_EQ(p.listeCouleursDefault.GET_valeur(i), cableColour[size_t(i)]);
        EXPECT_EQ(p.listeCouleurs.get_element(i), colours[size_t(i)]);
    }
    // The writer gives the colour part only where the marker has a colour of its own.
    EXPECT_EQ(cable_anchors_line(p), "ancragesinduits=(TOP,1,2,3,0)(B,2,0,0,1,0,255,0,0,255)(C,4,5,6,0)");
}

// Type 1 makes a link, 2 a weld and 3 both, but the number of points counts as well: a type 1
// cable with three names is no link, and type 3 with a single name is neither link nor weld.
TEST(CableParams, LinksAndWelds) {
    struct Case {
        int32_t type;
        int32_t names;
        bool link;
        bool weld;
    };
    for (const Case& c : {Case{0, 2, false, false}, Case{1, 2, true, false}, Case{1, 3, false, false},
                          Case{2, 2, false, true}, Case{3, 2, true, true}, Case{3, 1, false, false}}) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.names));
        t_pCable p;
        p.f_StructureCableType = c.type;
        // The two unnamed ends of a new record would otherwise be counted with the names added
        // here.
        p.f_listeRefPt.Clear();
        for (int32_t i = 0; i < c.names; ++i)
            p.f_listeRefPt.Add("E");
        EXPECT_EQ(p.CableIsLink(), c.link);
        EXPECT_EQ(p.CableIsWeld(), c.weld);
    }
}

TEST(CableParams, WrittenReadAndCopied) {
    auto p = std::make_unique<t_pCable>();
    p->nom = "STAY";
    p->teinte = {10, 20, 30};
    p->f_listeRefPt.Clear();
    p->f_listeRefInternePt.Clear();
    for (const char* ref : {"DECK", "SPREADER", "HOUNDS", "MAST"})
        p->f_listeRefPt.Add(ref);
    // Paired by position with the names above: SPREADER has ANC_0 and MAST has ANC_1, while DECK
    // and HOUNDS have none.
    for (const char* anchor : {"", "ANC_0", "", "ANC_1"})
        p->f_listeRefInternePt.Add(anchor);
    // Each marker needs one entry in all five lists. LOW takes the cable's colour, so its colour
    // entry is only there to keep the indexes in step and is not written.
    p->listePoints.ajouter({2, 0.5f, 0});
    p->listeNoms.Add("LOW");
    p->listeRefPointsInverse.ajouter(false);
    p->listeCouleursDefault.ajouter(true);
    p->listeCouleurs.ajouter({0, 0, 0, 0});
    p->listePoints.ajouter({1.5f, 0, 0});
    p->listeNoms.Add("HIGH");
    p->listeRefPointsInverse.ajouter(true);
    p->listeCouleursDefault.ajouter(false);
    p->listeCouleurs.ajouter({0, 128, 255, 64});
    p->f_internalPointSize = 0.125f;
    p->f_StructureCableReference = "Dyform 6,5; 1x19";
    p->f_IQ_System = "Sail_1_";
    p->f_StructureTrimmingMode = 1;
    p->f_StructureTrimmingInitialStressN = 1500;
    p->f_StructureCableType = 2;
    p->f_SubElementNumber = 4;
    p->f_GenerateTrackOnCable = true;
    p->f_StructureCalculateDragCd0 = 0.75f;
    p->f_IQ_TargetLength = 12.5f;
    t_Cable cable(std::move(p));
    TStringList text;
    cable.Ecrire_DansStringList(text, "", nullptr, false, false);
    const Lines written = lines_of(text);
    // An assertion that stops the test, since the lines are then indexed up to 9.
    ASSERT_EQ(written.size(), 10u);
    EXPECT_EQ(written[0], "[CABLE");
    EXPECT_EQ(written[1], "nom=STAY");
    EXPECT_EQ(written[3], "couleur=(10,20,30,255)");
    EXPECT_EQ(written[6], "ancragesinduits=(LOW,2,0.5,0,0)(HIGH,1.5,0,0,1,0,0,128,255,64)");
    EXPECT_EQ(written[7], "tailleancragesinduits=0.125");
    // "," and ";" of the reference written "_"; the area in m², the torsional constant in m⁴.
    EXPECT_EQ(written[8],
              "description=(DECK, MAST, , ANC_1, 2, SPREADER, ANC_0, HOUNDS, , 0, 4, 1,7.85400009155273E-5,"
              "9.81999969482422E-10,207,70,0.300000011920929,7910,0.00499999988824129,25000000,"
              "0.100000001490116,1,1500,0,Dyform 6_5_ 1x19,2,Sail_1_,12.5,0,0.75,5,0,25000000)");
    EXPECT_EQ(written[9], "]");

    t_elt3d_complexe scene;
    t_Cable* read = read_single_cable(text, scene);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Getgenre(), "CABLE");
    const t_pCable& r = read->GetpCable();
    EXPECT_EQ(lines_of(r.f_listeRefPt), (Lines{"DECK", "SPREADER", "HOUNDS", "MAST"}));
    EXPECT_EQ(lines_of(r.f_listeRefInternePt), (Lines{"", "ANC_0", "", "ANC_1"}));
    EXPECT_EQ(r.f_StructureSectionArea, 78.54f);
    EXPECT_EQ(r.f_StructureTorsionalConstant, 9.82f);
    // The replaced characters are not restored, but the replaced text no longer changes, which is
    // why the second writing can equal the first.
    EXPECT_EQ(r.f_StructureCableReference, "Dyform 6_5_ 1x19");
    EXPECT_EQ(r.f_IQ_System, "Sail_1_");
    EXPECT_EQ(r.f_StructureTrimmingInitialStressN, 1500.0f);
    EXPECT_EQ(r.listeCouleurs.get_element(1), (t_coul4Byte{0, 128, 255, 64}));
    EXPECT_TRUE(r.listeRefPointsInverse.GET_valeur(1));
    TStringList again;
    read->Ecrire_DansStringList(again, "", nullptr, false, false);
    EXPECT_EQ(lines_of(again), written);

    // The copy is handed over as a more general type. The reference cast throws if it is not a
    // t_pCable, so a copy that loses its type fails the test.
    const auto copy = r.get_copy();
    const auto& c = dynamic_cast<const t_pCable&>(*copy);
    EXPECT_EQ(lines_of(c.f_listeRefPt), lines_of(r.f_listeRefPt));
    EXPECT_EQ(lines_of(c.listeNoms), (Lines{"LOW", "HIGH"}));
    EXPECT_EQ(c.f_StructureCalculateDragCd0, 0.75f);
    EXPECT_EQ(c.f_SubElementNumber, 4);
    EXPECT_TRUE(c.f_GenerateTrackOnCable);
}

// Names holding the characters that structure the lines must survive a write and a read unchanged.
// The record is compared as well as the text, since two equal writings alone would not show a name
// altered in the first one.
TEST(CableParams, NamesWithListSeparatorsComeBack) {
    auto p = std::make_unique<t_pCable>();
    p->nom = "STAY";
    p->f_listeRefPt.Clear();
    p->f_listeRefInternePt.Clear();
    for (const char* ref : {"DECK,1", "SPREADER)", "(HOUNDS", "MAST;2"})
        p->f_listeRefPt.Add(ref);
    for (const char* anchor : {"ANC\t0", "", "A)(B", ""})
        p->f_listeRefInternePt.Add(anchor);
    for (const char* name : {"LOW,A", "(HIGH"}) {
        p->listePoints.ajouter({1, 2, 3});
        p->listeNoms.Add(name);
        p->listeRefPointsInverse.ajouter(false);
        p->listeCouleursDefault.ajouter(true);
        p->listeCouleurs.ajouter({0, 0, 0, 0});
    }
    // Parentheses and a tab in the cable reference come back as they were, unlike "," and ";"
    // there, which are replaced. The comma in f_IQ_System does come back.
    p->f_StructureCableReference = "Dyform (6)\t1x19";
    p->f_IQ_System = "Sys, 2)";
    p->f_IQ_TargetLength = 12.5f;
    t_Cable cable(std::move(p));
    TStringList text;
    cable.Ecrire_DansStringList(text, "", nullptr, false, false);

    t_elt3d_complexe scene;
    t_Cable* read = read_single_cable(text, scene);
    ASSERT_NE(read, nullptr);
    const t_pCable& r = read->GetpCable();
    EXPECT_EQ(lines_of(r.f_listeRefPt), (Lines{"DECK,1", "SPREADER)", "(HOUNDS", "MAST;2"}));
    EXPECT_EQ(lines_of(r.f_listeRefInternePt), (Lines{"ANC\t0", "", "A)(B", ""}));
    EXPECT_EQ(lines_of(r.listeNoms), (Lines{"LOW,A", "(HIGH"}));
    // The coordinates follow the name "(HIGH" in the group, so a name cut at its parenthesis would
    // shift or lose them.
    EXPECT_EQ(r.listePoints.Items(1), (t_vect3{1, 2, 3}));
    EXPECT_EQ(r.f_StructureCableReference, "Dyform (6)\t1x19");
    EXPECT_EQ(r.f_IQ_System, "Sys, 2)");
    // The target length is the value right after f_IQ_System, so a line split at the comma of
    // "Sys, 2)" would put a wrong value here.
    EXPECT_EQ(r.f_IQ_TargetLength, 12.5f);
    TStringList again;
    read->Ecrire_DansStringList(again, "", nullptr, false, false);
    EXPECT_EQ(lines_of(again), lines_of(text));
}

} // namespace
} // namespace tv
