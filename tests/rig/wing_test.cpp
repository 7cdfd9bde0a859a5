// The wing mast element: the bend and heights along it, the rings between the levels (linear,
// smooth, morphed), named points, the mesh, its picture, scaling, references and the deformed rig.
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/bmp_codec.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "rig/rig_kinds.h"
#include "rig/structural_attachment.h"
#include "rig/structural_model.h"
#include "rig/wing.h"
#include "rig/wing_normalisation.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// A half outline of chord p_chord and thickness p_thick, symmetric about the x axis.
t_polygone_2d wing_half_outline(float p_chord, float p_thick) {
    t_polygone_2d outline;
    for (const t_vect2& point : {t_vect2{0, 0}, t_vect2{0.1f, 0.4f}, t_vect2{0.4f, 0.5f}, t_vect2{1, 0}})
        outline.Ajouter({point[0] * p_chord, point[1] * p_thick});
    return outline;
}

std::unique_ptr<t_WingSection> wing_test_section(int32_t p_level, int32_t p_part, float p_chord) {
    auto s = std::make_unique<t_WingSection>();
    s->f_idLevel = p_level;
    s->f_idPart = p_part;
    s->f_RefSection = "profile";
    s->f_PolySection.transfererFrom(wing_half_outline(p_chord, p_chord / 5));
    return s;
}

// Levels at the heights, part 0 of the given chords (one per level).
std::unique_ptr<t_pWing> wing_params(const std::vector<float>& p_heights, const std::vector<float>& p_chords,
                                     int32_t p_points = 12) {
    auto p = std::make_unique<t_pWing>();
    p->nom = "W";
    p->f_WingNPtsPerSec = p_points;
    for (size_t j = 0; j < p_heights.size(); ++j) {
        p->f_sections.f_LevelHeights.Ajouter(p_heights[j]);
        p->f_sections.ajouterSection(wing_test_section(int32_t(j), 0, p_chords[j]));
    }
    return p;
}

struct WingRings {
    t_sectionPointsArrays points;
    int32_t count = 0;
};

WingRings wing_rings(const t_Wing& p_wing) {
    WingRings rings;
    p_wing.CalculerPointsSections(rings.points, rings.count, nullptr, kWingDelta);
    return rings;
}

void expect_wing_vect(t_vect3 p_actual, t_vect3 p_expected, float p_tol = 1e-4f) {
    for (size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(p_actual[c], p_expected[c], p_tol) << c;
}

struct WingRingCase {
    const char* what;
    std::vector<float> heights;
    std::vector<float> chords;
    int32_t rings;
};

TEST(WingRings, RingCountsPerPart) {
    const std::vector<WingRingCase> cases = {
        {"two levels", {0, 10}, {1, 1}, 31},
        {"a level between", {0, 5, 10}, {1, 1, 1}, 31},
        {"levels close together", {0, 0.0005f}, {1, 1}, 2},
        {"very different sizes close together", {0, 0.3f}, {1, 3}, 5},
        // A damaged file's levels out of order: 17 and 15 rings over 10 and 9 m, not the 301 and
        // 271 that the span of the first and last levels (1 m) would give.
        {"levels out of order", {0, 10, 1}, {1, 1, 1}, 31},
    };
    for (const WingRingCase& c : cases) {
        t_Wing wing(wing_params(c.heights, c.chords));
        const WingRings rings = wing_rings(wing);
        EXPECT_EQ(rings.count, c.rings) << c.what;
        ASSERT_EQ(int32_t(rings.points.size()), c.rings) << c.what;
        for (const auto& ring : rings.points)
            EXPECT_EQ(ring[0].size(), 13u) << c.what;
    }
}

TEST(WingRings, MorphEndsOnTheUpperOutline) {
    // The morphed pair's last ring is the upper level's outline as a pair of equal sections
    // gives it.
    t_Wing morphed(wing_params({0, 0.3f}, {1, 3}));
    t_Wing plain(wing_params({0, 0.3f}, {3, 3}));
    const WingRings a = wing_rings(morphed);
    const WingRings b = wing_rings(plain);
    ASSERT_EQ(a.points.size(), 5u);
    for (size_t k = 0; k < a.points.back()[0].size(); ++k)
        expect_wing_vect(a.points.back()[0][k], b.points.back()[0][k]);
    // The rings between lie within the larger outline's chord.
    for (const t_vect3& point : a.points[2][0])
        EXPECT_LE(std::fabs(point[0]), 3.0f + 1e-3f);
}

TEST(WingRings, LinearRingsLieBetweenTheLevels) {
    auto params = wing_params({0, 10}, {1, 1.5f});
    params->SmoothSections = false;
    t_Wing wing(std::move(params));
    const WingRings rings = wing_rings(wing);
    const auto& first = rings.points.front()[0];
    const auto& last = rings.points.back()[0];
    // A straight spar: the section's x along +X, its y along -Z.
    for (size_t r = 1; r + 1 < rings.points.size(); ++r)
        for (size_t k = 0; k < first.size(); ++k) {
            const t_vect3 a = first[k];
            const t_vect3 b = last[k];
            const t_vect3 p = rings.points[r][0][k];
            const float cross = (b[0] - a[0]) * (p[2] - a[2]) - (b[2] - a[2]) * (p[0] - a[0]);
            EXPECT_NEAR(cross, 0, 1e-5f) << r << " " << k;
            EXPECT_GE(p[0], std::min(a[0], b[0]) - 1e-5f);
            EXPECT_LE(p[0], std::max(a[0], b[0]) + 1e-5f);
            EXPECT_NEAR(p[1], 10.0f * float(r) / 30.0f, 1e-3f);
        }
    // Section y goes to -Z.
    float zMin = 0;
    for (const t_vect3& point : first)
        zMin = std::min(zMin, point[2]);
    EXPECT_LT(zMin, -0.02f);
}

TEST(WingRings, SmoothRingsPassThroughEveryLevel) {
    // Three levels of different chords: the smooth rings meet each level's outline, as the linear
    // ones do, and bow between them where the linear ones run straight.
    auto smoothParams = wing_params({0, 5, 10}, {1, 1.6f, 1});
    auto linearParams = wing_params({0, 5, 10}, {1, 1.6f, 1});
    linearParams->SmoothSections = false;
    t_Wing smooth(std::move(smoothParams));
    t_Wing linear(std::move(linearParams));
    const WingRings a = wing_rings(smooth);
    const WingRings b = wing_rings(linear);
    ASSERT_EQ(a.points.size(), 31u);
    ASSERT_EQ(b.points.size(), 31u);
    for (const size_t r : {size_t(0), size_t(15), size_t(30)})
        for (size_t k = 0; k < a.points[r][0].size(); ++k)
            expect_wing_vect(a.points[r][0][k], b.points[r][0][k]);
    // Ring point 0 lies at the far end of the chord: on the quadratic through the three levels
    // (1, 1.6, 1 at 0, 5, 10) a quarter of the way up, above the straight line's 1.3.
    EXPECT_NEAR(b.points[7][0][0][0], 1.0f + 0.6f * 7.0f / 15.0f, 1e-4f);
    const float h = 10.0f * 7.0f / 30.0f;
    EXPECT_NEAR(a.points[7][0][0][0], 1.0f + 0.6f * (1 - (h - 5) * (h - 5) / 25), 1e-3f);
}

TEST(WingRings, MissingPartGivesRingsAtTheOrigin) {
    auto params = wing_params({0, 10}, {1, 1});
    auto hung = wing_test_section(0, 1, 0.5f);
    params->f_sections.ajouterSection(std::move(hung));
    t_Wing wing(std::move(params));
    const WingRings rings = wing_rings(wing);
    ASSERT_EQ(rings.points.size(), 31u);
    for (const auto& ring : rings.points) {
        ASSERT_EQ(ring.size(), 2u);
        for (const t_vect3& point : ring[1])
            EXPECT_EQ(point, (t_vect3{0, 0, 0}));
        EXPECT_NE(ring[0][3], (t_vect3{0, 0, 0}));
    }
}

TEST(WingBend, HeightsAlongTheBentSpar) {
    t_Wing straight(wing_params({0, 10}, {1, 1}));
    expect_wing_vect(straight.PointAtParam(1), {0, 10, 0});
    EXPECT_NEAR(straight.ParamAtHeight(5), 0.5f, 1e-4f);
    // Below the foot along the start tangent.
    EXPECT_NEAR(straight.ParamAtHeight(-2), -0.2f, 1e-5f);
    expect_wing_vect(straight.PointAtParam(-0.2f), {0, -2, 0});

    auto params = wing_params({0, 10}, {1, 1});
    params->f_vaCintre = 0.08f;
    params->f_poCintre = 0.4f;
    t_Wing bent(std::move(params));
    const float length = bent.GetCintre().GetPolygone3d().longueur_dev();
    EXPECT_NEAR(length, 10.0f, 1e-3f);
    EXPECT_GT(bent.PointAtParam(0.4f)[0], 0.1f);
    EXPECT_LT(bent.ParamAtHeight(-1), 0);
    // A point below the foot lies on the start tangent line.
    const t_vect3 foot = bent.PointAtParam(0);
    const t_vect3 below = bent.PointAtParam(-0.1f);
    const t_vect3 down = point3d_sub(foot, bent.PointAtParam(kWingDelta));
    EXPECT_NEAR(vect3_length(vect3_cross(point3d_sub(below, foot), down)), 0, 1e-4f);
    EXPECT_LT(below[1], 0);
    // Heights past the top end at parameter 1; the walk reaches the height asked for.
    EXPECT_EQ(bent.ParamAtHeight(50), 1.0f);
    const float u = bent.ParamAtHeight(3);
    float walked = 0;
    for (int32_t i = 0; i < 1000; ++i)
        walked += vect3_distance(bent.PointAtParam(u * float(i) / 1000),
                                 bent.PointAtParam(u * float(i + 1) / 1000));
    EXPECT_NEAR(walked, 3.0f, 2e-3f);
}

TEST(WingBend, NamedPointsOnTheSpar) {
    auto params = wing_params({0, 10}, {1, 1});
    params->f_vaCintre = 0.08f;
    params->f_poCintre = 0.4f;
    params->listePoints.ajouter({0.3f, 0.2f, 0});
    params->listeNoms.Add("FOOT");
    params->listePoints.ajouter({0, 0, 12});
    params->listeNoms.Add("ABOVE");
    t_Wing wing(std::move(params));
    const t_liste_vect3& anchors = wing.GetAncragesInduits();
    const TStringList& names = wing.GetNomAncragesInduits();
    ASSERT_EQ(anchors.GetCount(), 4);
    EXPECT_EQ(names[0], "Anc_0");
    EXPECT_EQ(names[3], "ABOVE");
    const t_vect3 foot = anchors.Items(0);
    const t_vect3 tangentFoot = point3d_sub(wing.PointAtParam(kWingDelta), foot);
    EXPECT_NEAR(vect3_dot(point3d_sub(anchors.Items(2), foot), tangentFoot), 0, 1e-6f);
    // The point's y goes to +Z.
    EXPECT_NEAR(anchors.Items(2)[2], 0.2f, 1e-4f);
    const t_vect3 head = anchors.Items(1);
    t_vect3 top = point3d_sub(head, wing.PointAtParam(1 - kWingDelta));
    vect3_normalize(top);
    expect_wing_vect(anchors.Items(3), vect3_add_scaled(head, top, 2), 1e-3f);
}

TEST(WingElement, MeshScalingAndReferences) {
    // No fixed bound on the points of a section.
    auto params = wing_params({0, 10}, {1, 1}, 150);
    params->f_WingNbMeshSections = 4;
    params->f_RefPt1 = "MAST";
    t_Wing wing(std::move(params));
    const t_Mat_entiers& mailles = wing.GetMailles();
    ASSERT_GE(mailles.GetCount(), 5);
    EXPECT_EQ(mailles.GET_count(0), 151);
    EXPECT_EQ(mailles.GET_valeur(0, 150), 150);
    EXPECT_EQ(wing.GetNbSecGlob(), 5);
    // Two anchor markers of twelve facets each.
    EXPECT_EQ(wing.Getfacettes().GetCount(), 4 * 150 * 2 + 2 * 12);
    // Ring outlines seen along the spar.
    EXPECT_GE(wing.GetlistePolySectionProjete().GetCount(), 5);

    wing.SetNomRefElementDependant(1, "OTHER");
    EXPECT_EQ(wing.GetpWing().f_RefPt1, "MAST");
    wing.SetNomRefElementDependant(0, "OTHER");
    EXPECT_EQ(wing.GetpWing().f_RefPt1, "OTHER");

    wing.GetpWing().listePoints.ajouter({0, 0, 5});
    wing.GetpWing().listeNoms.Add("MID");
    wing.GetpWing().posi = {1, 0, 0};
    wing.ScaleElem(2, nullptr);
    EXPECT_EQ(wing.GetpWing().f_sections.f_LevelHeights.GET_valeur(1), 20.0f);
    EXPECT_EQ(wing.GetpWing().posi, (t_vect3{2, 0, 0}));
    EXPECT_EQ(wing.GetpWing().listePoints.Items(0), (t_vect3{0, 0, 10}));
    expect_wing_vect(wing.PointAtParam(1), {0, 20, 0});
    wing.Recalculer3D();
    expect_wing_vect(wing.GetAncragesInduits().Items(2), {0, 10, 0});
}

TEST(WingElement, WithoutLevelsEverythingStandsAtTheFoot) {
    auto params = std::make_unique<t_pWing>();
    params->listePoints.ajouter({1, 1, 3});
    params->listeNoms.Add("P");
    t_Wing wing(std::move(params));
    EXPECT_EQ(wing.GetAncragesInduits().GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(wing.GetAncragesInduits().Items(i), (t_vect3{0, 0, 0}));
    EXPECT_EQ(wing.Getfacettes().GetCount(), 3 * 12);
    EXPECT_EQ(wing.GetNbSecGlob(), 0);
}

TEST(WingElement, AnchorsOfADeformedRig) {
    t_elt3d_complexe scene;
    auto params = wing_params({0, 10}, {1, 1});
    params->posi = {0, 5, 0};
    auto owned = std::make_unique<t_Wing>(std::move(params));
    t_Wing& wing = *owned;
    scene.ajouter_element(std::move(owned));
    scene.reassigne_scene(&scene);
    wing.ReInitFromParams(true);

    t_SuiviModelFile suivi(t_modelType::MT_EF, 1, false);
    t_CST_listeObject& root = suivi.GetListeObjRoot();
    t_CST_PTS& centre = append_cst_pts(root, "W", "W - CENTRE", t_NaturePTS::NPTS_Pos, 1, {0, 5, 0}, -1);
    t_CST_PTS& rotation = append_cst_pts(root, "W", "W - ROT", t_NaturePTS::NPTS_Rot, 1, {0, 0, 0}, -1);
    auto node = std::make_unique<t_CST_PTD>();
    node->SetNomCST("W - ANC_1");
    node->lienP = &centre;
    node->lienPr = &rotation;
    node->SetPos({0, 0, 2}, false);
    root.ajouter_element(std::move(node));

    expect_wing_vect(wing.GetAncragesInduits().Items(1), {0, 10, 0});
    wing.setListeObjRigDeforme(&root, nullptr, mat44_identity(), 2);
    wing.Recalculer3D();
    expect_wing_vect(wing.GetAncragesInduits().Items(1), {0, 0, 2});
    expect_wing_vect(wing.GetAncragesInduits().Items(0), {0, 0, 0});
}

class WingSceneTest : public test::TempDirTest {
protected:
    t_Wing& Read(const std::vector<std::string>& p_block) {
        std::string text;
        for (const std::string& line : p_block)
            text += line + "\r\n";
        const std::string description = temp.file("project/rig.des");
        std::filesystem::create_directories(temp.file("project"));
        test::write_text(description, text);
        ElementKindRegistry registry;
        register_rig_kinds(registry);
        ScopedElementKindRegistry scoped(registry);
        ReadDesScene(description, nullptr, scene, nullptr, nullptr, nullptr, description);
        scene.Setchemin(description);
        scene.reassigne_scene(&scene);
        auto* wing =
            dynamic_cast<t_Wing*>(scene.Getelements().get_element(scene.Getelements().GetCount() - 1));
        if (wing == nullptr)
            throw std::logic_error("no wing read");
        return *wing;
    }
    std::vector<std::string> Block(const std::string& p_picture) const {
        auto params = wing_params({0, 10}, {1, 1.2f});
        params->PictureFilename = p_picture;
        params->listePoints.ajouter({0.1f, 0, 4});
        params->listeNoms.Add("MID");
        TStringList text;
        write_wing_block(text, *params, {"nom=W", "visible=1"});
        return test::lines_of(text);
    }

    t_elt3d_complexe scene;
};

TEST_F(WingSceneTest, BlockReadsBackAndPictureLoadsOnce) {
    RgbaPicture picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels.assign(16, 128);
    const std::vector<uint8_t> bmp = encode_bmp(picture);
    std::filesystem::create_directories(temp.file("project"));
    write_file_atomically(temp.file("project/pic.bmp"), bmp.data(), bmp.size());

    const std::vector<std::string> block = Block("pic.bmp");
    t_Wing& wing = Read(block);
    EXPECT_EQ(wing.Getgenre(), "WING");
    TStringList written;
    wing.Ecrire_DansStringList(written, "", nullptr, false, false);
    EXPECT_EQ(test::lines_of(written), block);

    EXPECT_TRUE(wing.HasTexture());
    wing.GetNoeuds();
    auto& stream = dynamic_cast<TMemoryStream&>(*wing.GetStreamTexture());
    EXPECT_EQ(stream.Bytes(), bmp);
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_FALSE(wing.GetpWing().PictureChanged);
    const t_projectionTexture& t = wing.GetprojectionTexture();
    EXPECT_EQ(t.idTexture, -1);
    EXPECT_EQ(t.textureRef, 3);
    EXPECT_EQ(t.projection3DVector, (t_vect3{0, 0, -1}));
    EXPECT_EQ(t.projection3DRefU, (t_vect3{1, 0, 0}));
    EXPECT_EQ(t.projection3DRefV, (t_vect3{0, 1, 0}));
    EXPECT_EQ(t.ProjectiveDef_DstPt3, (t_vect2{640, 480}));
    const t_cadre cadre = wing.GetlistePolySectionProjete().cadre();
    EXPECT_EQ(t.ProjectiveDef_SrcRef, (t_vect2{cadre.minX, cadre.minY}));
    EXPECT_GT(t.ProjectiveDef_SrcSize[0], 1.0f);

    // A second build reads no file.
    std::filesystem::remove(temp.file("project/pic.bmp"));
    wing.Recalculer3D();
    EXPECT_EQ(dynamic_cast<TMemoryStream&>(*wing.GetStreamTexture()).Bytes(), bmp);
    // A copy keeps the whole stream.
    auto copy = wing.get_copy();
    EXPECT_EQ(dynamic_cast<TMemoryStream&>(*copy->GetStreamTexture()).Bytes(), bmp);
}

TEST_F(WingSceneTest, MissingPictureLeavesTheStreamEmpty) {
    t_Wing& wing = Read(Block("missing.bmp"));
    wing.GetNoeuds();
    EXPECT_TRUE(wing.HasTexture());
    EXPECT_EQ(wing.GetStreamTexture()->GetSize(), 0);
}

// A description asking for more points and rings than a wing takes is built with the most it
// takes, and says so. Its one part is drawn at the foot only, so that every facet of the build at
// those counts has no area: mended by a search of the degenerate list at every step, that build
// took hours; it also runs alone under a time limit (tests/rig/CMakeLists.txt).
TEST_F(WingSceneTest, CountsAboveTheirBoundsAreHeldToThem) {
    auto params = std::make_unique<t_pWing>();
    params->f_sections.f_LevelHeights.Ajouter(0);
    params->f_sections.f_LevelHeights.Ajouter(10);
    params->f_sections.ajouterSection(wing_test_section(0, 0, 1));
    params->f_WingNPtsPerSec = 640;
    params->f_WingNbMeshSections = 100000;
    TStringList text;
    write_wing_block(text, *params, {"nom=W", "visible=1"});
    test::RecordingNotifier notifier;
    t_Wing& wing = Read(test::lines_of(text));
    EXPECT_EQ(wing.GetpWing().f_WingNPtsPerSec, kWingMaxPointsPerSection);
    EXPECT_EQ(wing.GetpWing().f_WingNbMeshSections, kWingMaxMeshSections);
    EXPECT_THAT(notifier.notices, ::testing::ElementsAre(
                                      "The wing \"W\" asks for 640 points per section; it is built with 502, "
                                      "the most a wing takes.",
                                      "The wing \"W\" asks for 100000 mesh rings; it is built with 500, the "
                                      "most a wing takes."));

    wing.GetNoeuds();
    EXPECT_EQ(wing.GetNbSecGlob(), kWingMaxMeshSections + 1);
    EXPECT_EQ(wing.GetMailles().GET_count(0), kWingMaxPointsPerSection + 1);
    // Two anchor markers of twelve facets each.
    EXPECT_EQ(wing.Getfacettes().GetCount(), kWingMaxMeshSections * kWingMaxPointsPerSection * 2 + 2 * 12);
}

// Eight parts at the largest counts would hold eight times the ring points of one: such a wing
// takes the rings that one part's points leave each of them, and says so. A wing of fewer points
// keeps its rings.
TEST_F(WingSceneTest, ManyPartsAtTheLargestCountsShareOnePartsRingPoints) {
    struct Cas {
        int32_t points;
        int32_t rings;
        int32_t built;
    };
    for (const Cas c : {Cas{640, 100000, 62}, Cas{72, 30, 30}}) {
        SCOPED_TRACE(c.points);
        auto params = std::make_unique<t_pWing>();
        params->f_sections.f_LevelHeights.Ajouter(0);
        params->f_sections.f_LevelHeights.Ajouter(10);
        for (int32_t part = 0; part < kWingMaxParts; ++part)
            for (int32_t level = 0; level < 2; ++level)
                params->f_sections.ajouterSection(wing_test_section(level, part, 1));
        params->f_WingNPtsPerSec = c.points;
        params->f_WingNbMeshSections = c.rings;
        TStringList text;
        write_wing_block(text, *params, {"nom=W", "visible=1"});
        test::RecordingNotifier notifier;
        t_Wing& wing = Read(test::lines_of(text));
        wing.GetNoeuds();
        EXPECT_EQ(wing.GetNbSecGlob(), c.built + 1);
        const std::string notice = "The wing \"W\" has 8 parts of 502 points per section; it is built with "
                                   "62 mesh rings, the most a wing of that size takes.";
        EXPECT_EQ(std::count(notifier.notices.begin(), notifier.notices.end(), notice),
                  c.built == 62 ? 1 : 0);
    }
}

} // namespace
} // namespace tv
