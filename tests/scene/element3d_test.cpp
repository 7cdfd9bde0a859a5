/*
 * Checks the behaviour that elements inherit from t_element3D, using a leaf class that adds
 * nothing but an optional parameter object. The element holds its own name, colour, placement and
 * code. ReInitFromParams overwrites them from the parameter object and derives the material
 * colours, so direct changes to the element can be replaced by a later call. Copies duplicate the
 * parameter object but share the scene pointer and the resource set. Searches append to the list
 * they are given, which is why the tests clear it between checks.
 */
#include "scene/element3d.h"
#include "scene/pelt.h"

#include "foundation/mat44.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "support/byte_builder.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tv {
namespace {

constexpr float kPiElement3d = std::numbers::pi_v<float>;

// The smallest concrete parameter object: get_copy goes through the private copy constructor, so a
// copy made from a t_pElt pointer keeps its type.
class TestParamsElement3d : public t_pElt {
public:
    TestParamsElement3d() = default;
    std::unique_ptr<t_pElt> get_copy() const override {
        return std::unique_ptr<t_pElt>(new TestParamsElement3d(*this));
    }

private:
    TestParamsElement3d(const TestParamsElement3d&) = default;
};

// A leaf element, optionally with a parameter object, as the element kinds of the program are.
class TestElement : public t_element3D {
public:
    TestElement() = default;
    explicit TestElement(std::unique_ptr<t_pElt> p_params) : f_params(std::move(p_params)) {}
    std::string_view GetClassName() const override { return "TestElement"; }
    std::unique_ptr<t_element3D> get_copy() const override {
        return std::unique_ptr<t_element3D>(new TestElement(*this));
    }
    // The element keeps ownership. The result is null for an element built without parameters, so
    // callers have to check it.
    t_pElt* GetpElt() const override { return f_params.get(); }

private:
    // A unique_ptr cannot be copied, so the parameters are cloned through get_copy and the two
    // elements can then change independently. A null stays null.
    TestElement(const TestElement& p_source)
        : t_element3D(p_source), f_params(p_source.f_params ? p_source.f_params->get_copy() : nullptr) {}
    std::unique_ptr<t_pElt> f_params;
};

using test::lines_of;

void expect_identity(const t_mat44& m) {
    EXPECT_EQ(m, mat44_identity());
}

TEST(Element3DTest, DefaultsOfANewElement) {
    TestElement e;
    EXPECT_TRUE(e.GetaDessiner());
    EXPECT_EQ(e.Getensemble_a_dessiner(), t_ensemble_a_dessiner::All());
    // Comparing with All() alone would not show that All() really contains these parts.
    for (DrawPart part : {DrawPart::DMAILLAGE, DrawPart::DFACETTE, DrawPart::DFACETTESFILAIRES,
                          DrawPart::DPOINTS, DrawPart::DNORMALE})
        EXPECT_TRUE(e.Getensemble_a_dessiner().Contains(part));
    EXPECT_EQ(e.Getcouleur(), (t_coulRGB{255, 0, 0}));
    EXPECT_EQ(e.GetcouleurAlpha(), 255);
    EXPECT_EQ(e.GetcouleurSpec(), (t_coul4{0.95f, 0.95f, 0.95f, 0.99f}));
    expect_identity(e.Getposition());
    EXPECT_EQ(e.GetLayerEclatement(), 0);
    EXPECT_EQ(e.GetDessinGroupeIsElemSecondaire(), -1);
    EXPECT_TRUE(e.GetuseLighting());
    EXPECT_TRUE(e.GetdessinerCouleurs());
    EXPECT_TRUE(e.Getexportable());
    EXPECT_TRUE(e.GetUseTransparency());
    EXPECT_TRUE(e.GetestSelectionnable());
    EXPECT_FALSE(e.GetDraw3dOutline());
    EXPECT_FALSE(e.GetDessinGroupe());
    EXPECT_FALSE(e.GetpositionnementGlobal());
    // The colour is already red, but the ambient colour stays zero until UpdateMatiere derives it.
    EXPECT_EQ(e.GetCouleurAmbiante(), (t_coul4{0, 0, 0, 0}));
    EXPECT_EQ(e.Getscene(), nullptr);
    EXPECT_EQ(e.GetlisteRessources(), nullptr);
}

TEST(Element3DTest, CopyTransfersEveryBaseField) {
    // Declared before e, so it is destroyed after the element that points to it.
    TestElement scene;
    TestElement e;
    e.reassigne_scene(&scene);
    e.Setidentificateur("Mast");
    e.Setgenre("MAT");
    e.Setcode("ECRIRE3DP");
    e.Setnumero(17);
    e.Setposition(mat44_translation({1, 2, 3}));
    e.Setcouleur({1, 2, 3});
    e.SetcouleurAlpha(100);
    e.SetLayerEclatement(3);
    e.set_vecteur_eclatement({0, 1, 0});
    e.SetDessinGroupeIsElemSecondaire(2);
    e.SetpositionnementGlobal(true);
    e.Setchemin("/tmp");
    // Derives the diffuse colour from (1,2,3) and alpha 100 before copying, so the copy is
    // compared with a material that has been set.
    e.UpdateMatiere(false);
    const std::unique_ptr<t_element3D> copy = e.get_copy();
    // The copy belongs to the same scene: the pointer is carried over and the scene is not
    // duplicated.
    EXPECT_EQ(copy->Getscene(), &scene);
    EXPECT_EQ(copy->Getidentificateur(), "Mast");
    EXPECT_EQ(copy->Getgenre(), "MAT");
    EXPECT_EQ(copy->Getcode(), "ECRIRE3DP");
    EXPECT_EQ(copy->Getnumero(), 17);
    EXPECT_EQ(copy->Getposition(), e.Getposition());
    EXPECT_EQ(copy->Getcouleur(), (t_coulRGB{1, 2, 3}));
    EXPECT_EQ(copy->GetcouleurAlpha(), 100);
    EXPECT_EQ(copy->GetCouleurDiffuse(), e.GetCouleurDiffuse());
    EXPECT_EQ(copy->GetLayerEclatement(), 3);
    EXPECT_EQ(copy->Getvecteur_eclatement(), (t_vect3{0, 1, 0}));
    EXPECT_EQ(copy->GetDessinGroupeIsElemSecondaire(), 2);
    EXPECT_TRUE(copy->GetpositionnementGlobal());
    EXPECT_EQ(copy->Getchemin(), "/tmp");
}

TEST(Element3DTest, CopiesShareTheResourcesAndStillReadThemWhenTheOriginalIsGone) {
    auto resources = std::make_shared<ResourceSet>();
    resources->Add("hull.png", test::ByteBuilder().u32(0xCAFE).stream());
    auto original = std::make_unique<TestElement>();
    original->SetlisteRessources(resources);
    std::unique_ptr<t_element3D> copy = original->get_copy();
    // With the local handle and the original both gone, the copy holds the last reference and must
    // keep the streams alive by itself.
    resources.reset();
    original.reset();

    const std::shared_ptr<const ResourceSet>& shared = copy->GetlisteRessources();
    ASSERT_NE(shared, nullptr);
    // Resource names are found whatever their letter case, and an unknown name gives -1 rather
    // than an exception.
    const int32_t index = shared->IndexOfName("HULL.PNG");
    ASSERT_EQ(index, 0);
    TStream& stream = shared->GetStream(index);
    EXPECT_EQ(stream.ReadUInt32(), 0xCAFEu);
    // Every reader starts at the beginning, wherever the last one stopped.
    EXPECT_EQ(shared->GetStream(index).ReadUInt32(), 0xCAFEu);
    EXPECT_EQ(shared->IndexOfName("other"), -1);
    // One stream was added, so 1 is the first index past the end.
    EXPECT_THROW(shared->GetStream(1), EListError);
}

TEST(Element3DTest, UpdateMatiereDerivesTheMaterialFromTheColour) {
    TestElement e;
    e.Setcouleur({255, 51, 0});
    e.SetcouleurAlpha(102);
    e.SetcouleurSpec({0.1f, 0.2f, 0.3f, 0.4f});
    // Set to a non-zero value on purpose: UpdateMatiere has to put the emission back to zero.
    e.SetCouleurEmission({1, 1, 1, 1});
    e.UpdateMatiere(true);
    // Each byte is divided by 255: 51 gives 0.2, and alpha 102 gives 0.4 as the fourth component.
    const t_coul4 expected{1.0f, 0.2f, 0.0f, 0.4f};
    EXPECT_EQ(e.GetCouleurAmbiante(), expected);
    EXPECT_EQ(e.GetCouleurDiffuse(), expected);
    EXPECT_EQ(e.GetCouleurSpeculaire(), (t_coul4{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(e.GetCouleurEmission(), (t_coul4{0, 0, 0, 0}));
}

TEST(Element3DTest, FrameIsTheCallersFrameTimesThePlacementUnlessGlobal) {
    TestElement e;
    e.Setidentificateur("Boom");
    e.Setposition(mat44_translation({0, 0, 2}));
    const t_mat44 parent = mat44_translation({1, 0, 0});
    t_mat44 frame{};
    ASSERT_TRUE(e.trouve_chgt_repere("BOOM", parent, frame));
    // The caller's (1,0,0) and the element's own (0,0,2) combine into (1,0,2). The name matches
    // although its case differs.
    EXPECT_EQ(mat44_get_translation(frame), (t_vect3{1, 0, 2}));
    ASSERT_TRUE(e.trouve_chgt_repere_elem(&e, parent, frame));
    EXPECT_EQ(mat44_get_translation(frame), (t_vect3{1, 0, 2}));

    // A failed search resets the output to identity, so the frame of the previous hit does not
    // linger.
    EXPECT_FALSE(e.trouve_chgt_repere("Mast", parent, frame));
    expect_identity(frame);
    TestElement other;
    EXPECT_FALSE(e.trouve_chgt_repere_elem(&other, parent, frame));
    expect_identity(frame);

    e.SetpositionnementGlobal(true);
    ASSERT_TRUE(e.trouve_chgt_repere("boom", parent, frame));
    // A globally placed element ignores the caller's frame, and its own translation by 2 in z does
    // not appear either.
    expect_identity(frame);
}

TEST(Element3DTest, SearchesOfALeaf) {
    TestElement e;
    e.Setidentificateur("Forestay");
    e.Setgenre("CABLE");
    // This search wants the full name but ignores case, while the substring search below does the
    // opposite.
    EXPECT_EQ(e.trouve_element("FORESTAY", false), &e);
    EXPECT_EQ(e.trouve_element("Fore", false), nullptr);

    ElementRefs found;
    e.trouve_elements_identContientString("stay", found, false, true, true);
    EXPECT_EQ(found, ElementRefs{&e});
    found.clear();
    e.trouve_elements_identContientString("STAY", found, false, true, true);
    EXPECT_TRUE(found.empty()) << "the name test counts letter case";

    e.trouve_elements_genre("cable", found, true);
    e.trouve_elements_classe("testelement", found, true);
    // A plain leaf adds nothing here. The list holds e twice because the two searches before it
    // each appended it and repeats are not removed.
    e.trouve_elements_repere_cplx(found, false);
    EXPECT_EQ(found, (ElementRefs{&e, &e}));

    e.SetaDessiner(false);
    found.clear();
    e.trouve_elements_genre("CABLE", found, true);
    e.trouve_elements_classe("TestElement", found, true);
    e.trouve_elements_identContientString("Fore", found, true, true, true);
    EXPECT_TRUE(found.empty());
    // With false as last argument a hidden element is found as well.
    e.trouve_elements_genre("CABLE", found, false);
    EXPECT_EQ(found.size(), 1u);

    EXPECT_FALSE(e.IsElementVisible(&e));
    e.SetaDessiner(true);
    EXPECT_TRUE(e.IsElementVisible(&e));
    TestElement other;
    // Being drawn is not enough: the element asked about must also be the leaf itself.
    EXPECT_FALSE(e.IsElementVisible(&other));
}

TEST(Element3DTest, ListeAndReportLines) {
    TestElement e;
    e.Setidentificateur("Spreader");
    TStringList list;
    e.Liste(list, 0, "--");
    // The prefix is repeated once per level, so level 3 gives six dashes and level 0 gives none.
    e.Liste(list, 3, "--");
    e.ExportToReport(list, true);
    EXPECT_EQ(lines_of(list),
              (std::vector<std::string>{"Spreader", "------Spreader", "  <b>Spreader</b><br />"}));
}

TEST(Element3DTest, DescriptionBaseLines) {
    struct Case {
        const char* name;
        bool visible;
        std::vector<std::string> lines;
    };
    // A name made only of blanks is left out altogether, but one with some text is written with
    // its outer blanks.
    const Case cases[] = {
        {"Mast", true, {"nom=Mast", "visible=1"}},
        {" Mast ", false, {"nom= Mast ", "visible=0"}}, // written untrimmed
        {"   ", true, {"visible=1"}},
        {"", false, {"visible=0"}},
    };
    for (const Case& c : cases) {
        TestElement e;
        e.Setidentificateur(c.name);
        e.SetaDessiner(c.visible);
        TStringList list;
        e.Ecrire_DansStringList(list, "", nullptr, false, false);
        EXPECT_EQ(lines_of(list), c.lines) << c.name;
    }

    // With a parameter object, its name is written.
    auto params = std::make_unique<TestParamsElement3d>();
    params->nom = "Boom";
    TestElement with_params(std::move(params));
    with_params.Setidentificateur("ignored");
    TMemoryStream file;
    // The same lines go to a stream here, each closed by CR LF. The element's own identifier gives
    // way to the name in its parameters.
    with_params.Ecrire_DansfichierDes(file);
    const std::vector<uint8_t> bytes = file.Bytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "nom=Boom\r\nvisible=1\r\n");
}

TEST(Element3DTest, ReInitFromParamsAppliesTheParameterObject) {
    auto owned = std::make_unique<TestParamsElement3d>();
    // The later std::move passes on the pointer, not the object, so this reference stays valid
    // while e lives and the test can change the parameters in place.
    TestParamsElement3d& params = *owned;
    params.nom = "Tack";
    params.teinte = {0, 255, 0};
    params.alpha = 51;
    params.coulSpec = {0.5f, 0.5f, 0.5f, 1.0f};
    params.posi = {1, 2, 3};
    params.angles = {0, kPiElement3d / 2, 0};
    params.visible = false;
    params.Developpement = true;
    params.Symetrique = true;
    TestElement e(std::move(owned));
    e.Setcode("OLD");
    e.ReInitFromParams(false);
    EXPECT_EQ(e.Getidentificateur(), "Tack");
    EXPECT_EQ(e.Getcouleur(), (t_coulRGB{0, 255, 0}));
    EXPECT_EQ(e.GetcouleurAlpha(), 51);
    EXPECT_EQ(e.GetcouleurSpec(), params.coulSpec);
    // Developpement and Symetrique are both set, but an element has one code, and Developpement
    // comes before Symetrique.
    EXPECT_EQ(e.Getcode(), "DEVELOPPEMENT");
    EXPECT_FALSE(e.GetaDessiner());
    EXPECT_EQ(e.Getposition(), mat44_from_angles_translation(params.angles, params.posi, true));
    // The material is derived in the same call: 51 / 255 gives the alpha of 0.2.
    EXPECT_EQ(e.GetCouleurDiffuse(), (t_coul4{0, 1, 0, 0.2f}));
    const t_vect3 angles = e.GetRotationLocale({9, 9, 9});
    // The 9s passed in must not come back: y has to be the pi/2 of the parameters, with some room
    // for rounding.
    EXPECT_NEAR(angles[1], kPiElement3d / 2, 1e-3f);

    struct Case {
        bool intersections, developpement, ecrire3dp, symetrique;
        const char* code;
    };
    // Intersections wins over all the others, and Ecrire3DP over Symetrique. With no flag set the
    // code is not cleared but left as it was.
    const Case cases[] = {{true, true, true, true, "INTERSECTIONS"},
                          {false, false, true, true, "ECRIRE3DP"},
                          {false, false, false, true, "SYMETRIQUE"},
                          {false, false, false, false, "UNCHANGED"}};
    for (const Case& c : cases) {
        params.intersections = c.intersections;
        params.Developpement = c.developpement;
        params.Ecrire3DP = c.ecrire3dp;
        params.Symetrique = c.symetrique;
        // Set again before each row, so that the last one can tell an untouched code from the
        // result of the row before.
        e.Setcode("UNCHANGED");
        e.ReInitFromParams(true);
        EXPECT_EQ(e.Getcode(), c.code);
    }

    // Without a parameter object only the material is derived again.
    TestElement plain;
    plain.Setidentificateur("Keep");
    plain.ReInitFromParams(false);
    EXPECT_EQ(plain.Getidentificateur(), "Keep");
    // Default red with alpha 255 becomes (1,0,0,1), so the material is derived even without
    // parameters.
    EXPECT_EQ(plain.GetCouleurAmbiante(), (t_coul4{1, 0, 0, 1}));
}

TEST(Element3DTest, UpdateCouleurAlsoColoursTheParameterObject) {
    TestElement e(std::make_unique<TestParamsElement3d>());
    e.UpdateCouleur({1, 2, 3}, 4, {0, 0, 0, 1}, false);
    EXPECT_EQ(e.Getcouleur(), (t_coulRGB{1, 2, 3}));
    // The parameters must take the new colour too, or the next ReInitFromParams would bring the
    // old one back.
    EXPECT_EQ(e.GetpElt()->teinte, (t_coulRGB{1, 2, 3}));
    EXPECT_EQ(e.GetpElt()->alpha, 4);
    EXPECT_EQ(e.GetcouleurSpec(), (t_coul4{0, 0, 0, 1}));
}

TEST(Element3DTest, BaseDefaultsOfTheRemainingProtocol) {
    TestElement e;
    // Starts as true so that the false below proves the call wrote it. The mass and centre
    // likewise start away from zero, since the base version must clear them.
    bool result = true;
    e.ScaleElemVect3({2, 2, 2}, true, true, result);
    EXPECT_FALSE(result);
    float mass = 5;
    t_vect3 centre{1, 1, 1};
    e.CalculeMasseEtBarycentre(mat44_identity(), 0, nullptr, mass, centre);
    EXPECT_EQ(mass, 0.0f);
    EXPECT_EQ(centre, (t_vect3{0, 0, 0}));
    EXPECT_TRUE(e.GetInfosZones().empty());
    EXPECT_FALSE(e.HasTexture());
    EXPECT_EQ(e.GetStreamTexture(), nullptr);
    EXPECT_FALSE(e.GetExcludedFromTrimmingPreProcess());
}

} // namespace
} // namespace tv
