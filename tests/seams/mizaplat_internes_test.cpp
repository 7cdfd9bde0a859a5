/*
 * Checks what a flattened panel receives from the mesh's internal nodes: rows clipped to the
 * outline, yarns and their tapes, and the marks of isolated nodes. The tests lay nodes in the
 * plane over rectangles whose corner is at the origin, develop them, and read the resulting lines
 * back by identifier or layer with Runs. The first panel covers x from -2 to 0 and y from 0 to 1,
 * so expected counts and distances follow from the coordinates given. The tape test is the
 * exception: it builds a shape by hand and calls the cleaning step directly.
 */
#include "seams/mizaplat.h"

#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "rectangle_panels.h"
#include "support/float_matchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::Develop;
using test::NearVec;
using test::RectanglePanels;
using test::Runs;

// Rows that reach the outline are left as they are, not extended to it.
constexpr float kSansProlongation = -10.0f;
// Size given to the mark figures; Steps divides by it, so expected lengths read as multiples of
// it.
constexpr float kCroix = 0.005f;

// The new node is the last one, so its index is the count less one. An attribute of 0 is used for
// the nodes of rows, other values for isolated marks.
int32_t AddNode(t_3dAdevelopper& p_mesh, t_vect2 p_point, int32_t p_attribut) {
    p_mesh.Ajouter_Noeud_interne({p_point[0], p_point[1], 0}, {0, 0, 1}, p_attribut);
    return p_mesh.Getnoeuds_internes_count() - 1;
}

// The row refers to its nodes by index, so each node is added to the mesh before the row that
// holds it. The default extension keeps a row as given; pass another value to test rows drawn on
// to the outline.
void AddRow(t_3dAdevelopper& p_mesh, const std::vector<t_vect2>& p_points, const std::string& p_ident,
            const std::string& p_filtre = "", int32_t p_section = -1,
            float p_prolongation = kSansProlongation) {
    auto row = std::make_unique<t_liste_Infopoint>();
    for (const t_vect2 p : p_points)
        row->Ajouter_element_Infopoint(AddNode(p_mesh, p, 0), 1, 1, 0, 0, -1);
    p_mesh.Ajouter_Maille_Interne(std::move(row), p_prolongation, p_ident, 0.0f, kDefaultPointColour,
                                  p_section, p_filtre);
}

// p_intervalles + 1 points evenly from p_a to p_b.
std::vector<t_vect2> StraightRow(t_vect2 p_a, t_vect2 p_b, int32_t p_intervalles) {
    std::vector<t_vect2> points;
    for (int32_t i = 0; i <= p_intervalles; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(p_intervalles);
        points.push_back({p_a[0] + s * (p_b[0] - p_a[0]), p_a[1] + s * (p_b[1] - p_a[1])});
    }
    return points;
}

// The distance comes back through the second argument of the search; the index of the nearest
// segment is not needed. It tells how near the outline a point is, not on which side.
float DistanceToOutline(const t_ImageBase& p_shape, t_vect2 p) {
    const std::unique_ptr<t_polygone_2d> outline = p_shape.GetPolyContourType1Mode1(nullptr);
    float distance = 0;
    outline->trouveIndiceDepSegmentPlusProche(p, distance);
    return distance;
}

// ---- internal rows --------------------------------------------------------------------------

TEST(FlatteningInternalRows, TracesClippedToThePanelWithTheirCrossingsPulledInside) {
    struct Case {
        const char* name;
        std::vector<t_vect2> points;
        std::vector<size_t> runSizes;
        // How far inside the outline every run starts and ends; unchecked when negative.
        float debut;
        float fin;
    };
    // Goes up at x = -1 and back down at x = -1.2 in steps of 0.3. Each leg has three points
    // inside, at 0.25, 0.55 and 0.85, and gains two crossings, hence two runs of 5.
    std::vector<t_vect2> outAndBack = StraightRow({-1.0f, -0.35f}, {-1.0f, 1.45f}, 6);
    for (const t_vect2 p : StraightRow({-1.2f, 1.45f}, {-1.2f, -0.35f}, 6))
        outAndBack.push_back(p);
    const Case cases[] = {
        {"all outside", StraightRow({-1, 1.2f}, {-1, 1.6f}, 2), {}, -1, -1},
        // Ten points inside and a crossing at each side.
        {"across", StraightRow({-1.05f, -0.45f}, {-1.05f, 1.45f}, 19), {12}, 0.001f, 0.001f},
        {"out and back", outAndBack, {5, 5}, 0.001f, 0.001f},
        // The crossing would land 0.0005 from the last inside point: none is added.
        {"crossing next to the inside point",
         {{-1, 0.5f}, {-1, 0.8f}, {-1, 0.9995f}, {-1, 1.2f}},
         {3},
         -1,
         0.0005f},
        {"crossing clear of the inside point",
         {{-1, 0.5f}, {-1, 0.8f}, {-1, 0.99f}, {-1, 1.2f}},
         {4},
         -1,
         0.001f},
    };
    // Crossings are laid 0.001 inside the edge, here at y = 0.999. From a last inside point at
    // 0.99 that is 0.009 away and the point is added, making 4; from 0.9995 it is only 0.0005
    // away, so the run stays at 3 and ends there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = RectanglePanels(1);
        AddRow(*mesh, c.points, "line");
        auto job = Develop(std::move(mesh));
        const t_ImageBase& shape = *job->get_element(0);
        const auto runs = Runs(shape, "line");
        ASSERT_EQ(runs.size(), c.runSizes.size());
        for (size_t r = 0; r < runs.size(); ++r) {
            EXPECT_EQ(runs[r].size(), c.runSizes[r]);
            if (c.debut >= 0) {
                EXPECT_NEAR(DistanceToOutline(shape, runs[r].front()), c.debut, 2e-5f);
            }
            if (c.fin >= 0) {
                EXPECT_NEAR(DistanceToOutline(shape, runs[r].back()), c.fin, 2e-5f);
            }
        }
    }
}

TEST(FlatteningInternalRows, ThousandsOfOutlinePointsTogetherArePassedOnce) {
    // The pile leaves the panel's outline where it was: a row across the panel is laid as on the
    // panel without one, beside the pile and across it.
    for (const float x : {-0.5f, -1.0f}) {
        SCOPED_TRACE(x);
        // Holds the runs without the pile at index 0 and with it at index 1, as copies that
        // outlive each job.
        std::vector<std::vector<std::vector<t_vect2>>> runs;
        for (const int32_t pile : {0, 3000}) {
            auto mesh = test::PiledPanel(3200, pile);
            AddRow(*mesh, StraightRow({x, -0.45f}, {x, 1.45f}, 19), "line");
            auto job = Develop(std::move(mesh));
            runs.push_back(Runs(*job->get_element(0), "line"));
        }
        ASSERT_EQ(runs[0].size(), 1u);
        ASSERT_EQ(runs[1].size(), 1u);
        // The sizes must agree before the points are compared, since the loop below uses one index
        // for both.
        ASSERT_EQ(runs[1][0].size(), runs[0][0].size());
        for (size_t k = 0; k < runs[0][0].size(); ++k)
            EXPECT_THAT(runs[1][0][k], NearVec(runs[0][0][k], 1e-5)) << "point " << k;
    }
}

TEST(FlatteningInternalRows, PanelFilterByPlanTypeZoneAndPanel) {
    const struct {
        const char* filtre;
        bool panel0;
        bool panel1;
    } cases[] = {
        {"0:Z:1", false, true},  {"0:*:*", true, true}, {"1:*:*", false, false},
        {"0:Y:*", false, false}, {"a:b", true, true},   {"", true, true},
    };
    // The three fields are plan type, zone and panel, with * accepting anything. "0:Z:1" matches
    // both panels on the first two fields and then keeps only panel 1. A filter without three
    // fields, such as "a:b" or an empty one, holds nothing back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filtre);
        auto mesh = RectanglePanels(2);
        for (int32_t k = 0; k < 2; ++k) {
            mesh->Getinfo_Panneaux_Type_Plan().ajouter(0);
            mesh->Getinfo_Panneaux_IdentZone().Add("Z");
        }
        // Across both panels.
        AddRow(*mesh, StraightRow({-1, 0.05f}, {-1, 1.95f}, 19), "line", c.filtre);
        auto job = Develop(std::move(mesh));
        EXPECT_EQ(Runs(*job->get_element(0), "line").size(), c.panel0 ? 1u : 0u);
        EXPECT_EQ(Runs(*job->get_element(1), "line").size(), c.panel1 ? 1u : 0u);
    }
}

TEST(FlatteningInternalRows, YarnsByLengthAndPatch) {
    const struct {
        const char* ident;
        const char* patch;
        float longueur;
        bool traced;
    } cases[] = {
        {"Yarn_1", "", 0.6f, true},
        {"Yarn_1", "", 0.3f, false},
        {"yarn_P1_layout", "p1", 0.6f, true},
        {"yarn_P2_layout", "p1", 0.6f, false},
        // Not a yarn: neither the length nor the patch applies.
        {"line", "p1", 0.3f, true},
    };
    // With a minimum of 0.5, a yarn 0.6 long is drawn and one of 0.3 is not. A patch name has to
    // occur in the yarn's identifier, ignoring case: "p1" accepts "yarn_P1_layout" and refuses
    // "yarn_P2_layout". An empty patch lets "Yarn_1" through.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ident << " " << c.longueur);
        auto mesh = RectanglePanels(1);
        mesh->SetminimumYarnLength(0.5f);
        mesh->Getinfo_yarnPatches().Add(c.patch);
        AddRow(*mesh, StraightRow({-1, 0.2f}, {-1, 0.2f + c.longueur}, 6), c.ident);
        auto job = Develop(std::move(mesh));
        EXPECT_EQ(Runs(*job->get_element(0), c.ident).size(), c.traced ? 1u : 0u);
    }
}

TEST(FlatteningInternalRows, YarnsReachIntoTheMarginsOfThePanel) {
    // A yarn 0.03 above the upper edge, inside the panel only once the margin is laid there.
    const auto margin = [](int32_t p_action, float p_width, int32_t p_debut, int32_t p_fin) {
        t_postModifPanneau pm;
        pm.indiceNoeudDebut = test::NoeudHaut(0, p_debut);
        pm.indiceNoeudMid = test::NoeudHaut(0, 10);
        pm.indiceNoeudFin = test::NoeudHaut(0, p_fin);
        pm.action = p_action;
        pm.param1 = p_width;
        return pm;
    };
    const struct {
        const char* name;
        std::vector<t_postModifPanneau> records;
        bool traced;
    } cases[] = {
        {"no margin", {}, false},
        {"the widest margin counts, not the last", {margin(2, 0.05f, 0, 20), margin(3, 0.01f, 0, 20)}, true},
        {"a margin too narrow", {margin(3, 0.01f, 0, 20)}, false},
        // Its start and end are one point: the panel is not widened, the yarn never touches it.
        {"a margin without length", {margin(2, 0.05f, 10, 10)}, false},
    };
    // The yarn lies at y = 1.03. A margin of 0.05 takes the panel to 1.05 and covers it, one of
    // 0.01 stops at 1.01. In the second case the narrow margin comes last, so keeping the last
    // width would lose the yarn.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = RectanglePanels(1);
        auto liste = std::make_unique<t_liste_postModifPanneau>();
        for (const t_postModifPanneau& pm : c.records)
            liste->set_element(-1, pm);
        mesh->Getliste_liste_PostModifPanneau().set_element(0, std::move(liste));
        AddRow(*mesh, StraightRow({-0.5f, 1.03f}, {-1.5f, 1.03f}, 10), "yarn_m");
        auto job = Develop(std::move(mesh));
        EXPECT_EQ(Runs(*job->get_element(0), "yarn_m").size(), c.traced ? 1u : 0u);
    }
}

TEST(FlatteningInternalRows, YarnsMayStopInsideThePanel) {
    // Without leave to stop inside, a yarn is drawn on to the outline.
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        auto mesh = RectanglePanels(1);
        mesh->SetAllowFiberPathToStopInTheMiddleOfAPanel(stop);
        // An extension of 0 replaces the default here, so that the row may be drawn on to the
        // edge.
        AddRow(*mesh, StraightRow({-1, 0.2f}, {-1, 0.6f}, 4), "yarn_s", "", -1, 0.0f);
        auto job = Develop(std::move(mesh));
        const t_ImageBase& shape = *job->get_element(0);
        const auto runs = Runs(shape, "yarn_s");
        ASSERT_EQ(runs.size(), 1u);
        // The yarn runs from y = 0.2 to y = 0.6, so when it may stop inside, its ends stay 0.2
        // from the lower edge and 0.4 from the upper one.
        EXPECT_NEAR(DistanceToOutline(shape, runs[0].front()), stop ? 0.2f : 0.0f, 1e-4f);
        EXPECT_NEAR(DistanceToOutline(shape, runs[0].back()), stop ? 0.4f : 0.0f, 1e-4f);
    }
}

TEST(FlatteningInternalRows, StructuralExportBridgesShortGapsAndAddsNoCrossings) {
    // Two points inside, two at the height p_gap beyond the upper edge, then two inside again.
    const auto row = [](float p_gap) {
        return std::vector<t_vect2>{{-0.5f, 0.97f}, {-0.7f, 0.99f}, {-0.9f, p_gap},
                                    {-1.1f, p_gap}, {-1.3f, 0.99f}, {-1.5f, 0.97f}};
    };
    const struct {
        const char* name;
        bool exportCST;
        float gap;
        std::vector<size_t> runSizes;
    } cases[] = {
        {"a short gap, crossings added", false, 1.03f, {3, 3}},
        {"a short gap bridged for the export", true, 1.03f, {6}},
        {"a wide gap in the export", true, 1.3f, {2, 2}},
    };
    // Normally each side keeps its two inside points and gains a crossing, giving 3 and 3. For the
    // export no crossing is added: points 0.03 outside are kept and the row stays whole with 6,
    // while points 0.3 outside are cut and leave 2 and 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = RectanglePanels(1);
        mesh->SetmodeExportCST(c.exportCST);
        AddRow(*mesh, row(c.gap), "line");
        auto job = Develop(std::move(mesh));
        std::vector<size_t> sizes;
        for (const auto& run : Runs(*job->get_element(0), "line"))
            sizes.push_back(run.size());
        EXPECT_EQ(sizes, c.runSizes);
    }
}

TEST(FlatteningInternalRows, YarnTapesMissingThePanelAreRemovedTheOthersEndTheShape) {
    t_ImageBase shape;
    for (const t_vect2 p : {t_vect2{0, 0}, t_vect2{1, 0}, t_vect2{1, 1}, t_vect2{0, 1}})
        shape.Ajoute(kTipeOutline, kModeOrdinary, p[0], p[1]);
    const t_coulRGB rouge{255, 0, 0};
    // A tape is three points, the last closing the element. The densities run from 1 to 6 so that
    // each point can be told apart after it has been moved.
    auto tape = [&](const std::string& p_elem, float y, float x0, float x1) {
        shape.AjouteDetaille(kTipeTrace, kModeOrdinary, x0, y, "tapes", p_elem, 0.05f, 1, 2, rouge);
        shape.AjouteDetaille(kTipeTrace, kModeOrdinary, (x0 + x1) / 2, y, "tapes", p_elem, 0.05f, 3, 4,
                             rouge);
        shape.AjouteDetaille(kTipeTrace, kModeElementEnd, x1, y, "tapes", p_elem, 0.05f, 5, 6, rouge);
    };
    // Half the width of 0.05 is 0.025. The tape at 1.02 therefore reaches down to 0.995, inside
    // the square, while the one at 1.1 stops at 1.075 and is removed.
    tape("YarnTape_across", 0.5f, -0.5f, 1.5f);
    tape("YarnTape_beside", 1.1f, 0.2f, 0.8f);
    // Its band reaches the outline although the tape itself lies outside.
    tape("YarnTape_touching", 1.02f, 0.2f, 0.8f);
    shape.AjouteDetaille(kTipeTrace, kModeOrdinary, 0.2f, 0.2f, "lines", "line", 0, 0, 0, rouge);
    shape.AjouteDetaille(kTipeTrace, kModeElementEnd, 0.8f, 0.2f, "lines", "line", 0, 0, 0, rouge);
    shape.AjouteAvecLayer(kTipeMark, kModeElementEnd, 0.5f, 0.5f, "Slide");
    const std::unique_ptr<t_polygone_2d> outline = shape.GetPolyContourType1Mode1(nullptr);

    t_mizaplat::NettoyageTapesPosesEn3D(shape, *outline);

    std::vector<std::string> order;
    // The first four points are the square's outline, so the reading starts after them. Marks have
    // no element identifier and are listed by their layer.
    for (int32_t i = 4; i < shape.GetCount(); ++i) {
        const t_pointQuorsel p = shape.get_element(i);
        order.push_back(p.ElemIdent.empty() ? p.LayerIdent : p.ElemIdent);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"line", "line", "Slide", "YarnTape_across", "YarnTape_across",
                                               "YarnTape_across", "YarnTape_touching", "YarnTape_touching",
                                               "YarnTape_touching"}));
    // A tape that is moved to the end must keep its layer, width, colour and densities; 5 and 6
    // are those given to the closing point.
    const t_pointQuorsel last = shape.get_element(shape.GetCount() - 1);
    EXPECT_EQ(last.Mode, kModeElementEnd);
    EXPECT_EQ(last.Tipe, kTipeTrace);
    EXPECT_EQ(last.LayerIdent, "tapes");
    EXPECT_EQ(last.Width, 0.05f);
    EXPECT_EQ(last.DensiteAv, 5.0f);
    EXPECT_EQ(last.DensiteAp, 6.0f);
    EXPECT_EQ(last.Couleur, rouge);
    EXPECT_EQ(shape.get_element(shape.GetCount() - 2).Mode, kModeOrdinary);
}

// ---- marks of the isolated nodes ----------------------------------------------------------

TEST(FlatteningMarks, WithoutCrossesOnePointPerIsolatedNodeInside) {
    auto mesh = RectanglePanels(1);
    const struct {
        int32_t attribut;
        const char* layer;
    } kinds[] = {{1, "Slide"}, {2, "ReefEyelet"}, {3, "Telltale"}, {4, "RecoveryPatch"}, {7, ""}};
    // The nodes stand 0.3 apart from x = -0.3 to x = -1.5, all inside. Attribute 7 has no layer of
    // its own but still leaves a mark, with an empty layer name.
    for (size_t i = 0; i < std::size(kinds); ++i)
        AddNode(*mesh, {-0.3f * static_cast<float>(i + 1), 0.5f}, kinds[i].attribut);
    // Outside the panel, and a row's nodes: no mark.
    AddNode(*mesh, {-1, -0.5f}, 1);
    AddRow(*mesh, {{-1, 0.2f}, {-1.5f, 0.2f}}, "line");
    auto job = Develop(std::move(mesh));
    const t_ImageBase& shape = *job->get_element(0);
    std::vector<std::string> layers;
    for (int32_t i = 0; i < shape.GetCount(); ++i) {
        const t_pointQuorsel p = shape.get_element(i);
        if (p.Tipe == kTipeMark) {
            EXPECT_EQ(p.Mode, kModeElementEnd);
            layers.push_back(p.LayerIdent);
        }
    }
    EXPECT_EQ(layers, (std::vector<std::string>{"Slide", "ReefEyelet", "Telltale", "RecoveryPatch", ""}));
}

// Lengths between neighbouring points do not depend on how the panel is placed in the plane, so
// figures can be compared without knowing their position. A run of n points gives n - 1 steps.
std::vector<float> Steps(const std::vector<t_vect2>& p_run) {
    std::vector<float> steps;
    for (size_t i = 1; i < p_run.size(); ++i)
        steps.push_back(vect2_distance(p_run[i - 1], p_run[i]) / kCroix);
    return steps;
}

TEST(FlatteningMarks, FiguresKeptInsideTheOutline) {
    auto mesh = RectanglePanels(1);
    mesh->SetMarkToCross(true);
    mesh->SetCrossSize(kCroix);
    // A slide cross just above the lower edge, an eyelet's hourglass in the corner at the origin,
    // a telltale's square too near the lower edge to pull its lower corners in, and a patch
    // outside.
    AddNode(*mesh, {-1, 0.002f}, 1);
    AddNode(*mesh, {-0.003f, 0.003f}, 2);
    AddNode(*mesh, {-1.5f, 0.0003f}, 3);
    AddNode(*mesh, {-1, -0.5f}, 4);
    auto job = Develop(std::move(mesh));
    const t_ImageBase& shape = *job->get_element(0);
    // Lists of different lengths are unequal, which also keeps the loop from reading past the
    // shorter one.
    auto near = [](const std::vector<float>& a, const std::vector<float>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i] - b[i]) > 2e-3f)
                return false;
        return true;
    };
    // In units of the cross size, a corner lies the square root of 2 from the centre and a whole
    // side measures 2.
    const float r2 = std::sqrt(2.0f);

    // The vertical arm starts c/5 above the centre, the horizontal one is whole.
    const auto cross = Runs(shape, "Slide", true);
    ASSERT_EQ(cross.size(), 2u);
    // The upper end is still one unit from the centre, so the arm measures 1 - 0.2 = 0.8.
    EXPECT_TRUE(near(Steps(cross[0]), {0.8f}));
    EXPECT_TRUE(near(Steps(cross[1]), {2.0f}));

    // Three corners pulled to 0.75^2 of the way out, the fourth whole: c1 c2 c3 c4 c1.
    const auto hourglass = Runs(shape, "ReefEyelet", true);
    ASSERT_EQ(hourglass.size(), 1u);
    // The centre is 0.003 from both edges and the corners are offset by 0.005. One reduction by
    // 0.75 gives 0.00375, still outside; the second gives 0.0028, inside, so the factor is 0.75
    // squared.
    const float f = 0.5625f;
    // c1, c2 and c4 are the pulled corners and c3 the whole one. The steps are a short side, a
    // diagonal from a pulled to the whole corner, a side whose ends differ, and a diagonal between
    // two pulled corners.
    EXPECT_TRUE(near(Steps(hourglass[0]),
                     {2 * f, (1 + f) * r2, std::sqrt((1 + f) * (1 + f) + (1 - f) * (1 - f)), 2 * f * r2}));

    // Turned: the upper corners with the centre, c3 c4 centre c4 c3 centre.
    const auto square = Runs(shape, "Telltale", true);
    ASSERT_EQ(square.size(), 1u);
    // The centre is only 0.0003 above the edge, so the lower corners would have to shrink below
    // 0.06 of their offset. The centre takes their place, leaving one upper side and the lines
    // from it to the centre, drawn twice.
    EXPECT_TRUE(near(Steps(square[0]), {2, r2, r2, 2, r2}));
    EXPECT_EQ(square[0][0], square[0][4]);
    EXPECT_EQ(square[0][2], square[0][5]);

    EXPECT_TRUE(Runs(shape, "RecoveryPatch", true).empty());
}

} // namespace
} // namespace tv
