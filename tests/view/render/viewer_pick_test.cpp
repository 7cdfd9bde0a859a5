// The viewer's ray picks: the elements under the cursor in the scene's order, the depth of the
// nearest selectable one, rectangles drawn either way, the target moved to the clicked depth, and
// the release of a drag still picking.
#include "view/render/viewer_renderer.h"

#include "foundation/vect_math.h"
#include "platform/offscreen_context.h"
#include "scene/gl_api.h"
#include "support/hand_mesh.h"
#include "view/render/gl_control_setup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tv {
namespace {

// Looking down from (0, 0, 20) at the origin over a 400 x 300 frame: a small square at height 5
// over a large one at height 0.
class ViewerPickTest : public testing::Test {
protected:
    void SetUp() override {
        viewer.GetPositionOeil().Setxyz({0, 0, 20});
        viewer.GetPositionVisee().Setxyz({0, 0, 0});
        viewer.GetPositionHaut().Setxyz({0, 1, 0});
        auto nearSquare = std::make_unique<test::HandMesh>("near");
        nearSquare->square(-1, 1, -1, 1, 5);
        auto farSquare = std::make_unique<test::HandMesh>("far");
        farSquare->square(-6, 6, -6, 6, 0);
        nearMesh = nearSquare.get();
        farMesh = farSquare.get();
        viewer.GetScene().ajouter_element(std::move(nearSquare));
        viewer.GetScene().ajouter_element(std::move(farSquare));
        gl_control_setup(GlControlSettings{}, 400, 300);
        viewer.InitGL();
        gl_control_clear();
        viewer.Paint(400, 300);
    }
    void TearDown() override { viewer.FreeGL(); }

    std::vector<t_element3D*> Picked() { return viewer.GetElemsSelect(); }

    OffscreenContext context{400, 300};
    ViewerRenderer viewer;
    test::HandMesh* nearMesh = nullptr;
    test::HandMesh* farMesh = nullptr;
};

TEST_F(ViewerPickTest, BothElementsUnderTheCursorAndTheDepthOfTheNearestSelectableOne) {
    const double nearPlane = viewer.GetNearClipPlanDist();
    viewer.PickByRayAtPoint(200, 150, false);
    EXPECT_EQ(Picked(), (std::vector<t_element3D*>{nearMesh, farMesh}));
    EXPECT_FALSE(viewer.GetSelectionV3D().modeOpenGL);
    EXPECT_NEAR(viewer.GetZClic(), 15 - nearPlane, 1e-3);

    // A non-selectable element is left out and its depth does not count.
    nearMesh->SetestSelectionnable(false);
    viewer.PickByRayAtPoint(200, 150, false);
    EXPECT_EQ(Picked(), std::vector<t_element3D*>{farMesh});
    EXPECT_NEAR(viewer.GetZClic(), 20 - nearPlane, 1e-3);

    // Nothing under the cursor: the list empties, the depth stays.
    viewer.PickByRayAtPoint(2, 2, false);
    EXPECT_TRUE(Picked().empty());
    EXPECT_NEAR(viewer.GetZClic(), 20 - nearPlane, 1e-3);
}

TEST_F(ViewerPickTest, ARectangleDrawnEitherWayPicksTheSame) {
    viewer.PickByRayInRectangle(150, 100, 250, 200);
    const std::vector<t_element3D*> forward = Picked();
    EXPECT_EQ(forward.size(), 2u);
    viewer.PickByRayInRectangle(250, 200, 150, 100);
    EXPECT_EQ(Picked(), forward);
    viewer.PickByRayInRectangle(0, 0, 10, 10);
    EXPECT_TRUE(Picked().empty());
}

TEST_F(ViewerPickTest, AClickMovesTheTargetToThePickedDepthOnTheViewAxis) {
    viewer.PickByRayAtPoint(205, 148, false);
    viewer.UpdatePositionViseeApresClickSouris();
    const t_vect3 target = viewer.GetPositionVisee().Getxyz();
    EXPECT_NEAR(target[0], 0, 1e-4);
    EXPECT_NEAR(target[1], 0, 1e-4);
    EXPECT_NEAR(target[2], 5, 1e-2);
}

TEST_F(ViewerPickTest, TheReleaseOfADragPicksAndTheRubberBandPicksInside) {
    viewer.MouseDown(false, false, false, false, 200, 150);
    viewer.MouseMove(215, 150);
    viewer.MouseUp(false, 215, 150);
    EXPECT_FALSE(Picked().empty());

    viewer.GetPositionOeil().Setxyz({0, 0, 20});
    viewer.GetPositionVisee().Setxyz({0, 0, 0});
    viewer.GetPositionHaut().Setxyz({0, 1, 0});
    viewer.MouseDown(false, false, false, true, 10, 10);
    viewer.MouseMove(20, 20);
    viewer.MouseUp(false, 20, 20);
    EXPECT_TRUE(Picked().empty());
    viewer.MouseDown(false, false, false, true, 190, 140);
    viewer.MouseMove(210, 160);
    viewer.MouseUp(false, 210, 160);
    EXPECT_EQ(Picked().size(), 2u);

    // With picking off, a release leaves the list alone.
    viewer.SetSelection3DActive(false);
    viewer.MouseDown(false, false, false, false, 5, 5);
    viewer.MouseUp(false, 5, 5);
    EXPECT_EQ(Picked().size(), 2u);
}

// ---- OpenGL selection ----

TEST_F(ViewerPickTest, SelectionModeListsEachElementOnceInFirstHitOrderWithTheNearestDepth) {
    viewer.PickOpenGLAtPoint(200, 150, false);
    // Facets, edges and points each leave a hit record of the same element.
    EXPECT_GT(viewer.GetSelectionV3D().nombre, 2);
    EXPECT_TRUE(viewer.GetSelectionV3D().modeOpenGL);
    EXPECT_EQ(Picked(), (std::vector<t_element3D*>{nearMesh, farMesh}));
    EXPECT_NEAR(viewer.GetZClic(), 15, 1e-2);

    // A non-selectable element is left out, but it is what the click met first.
    nearMesh->SetestSelectionnable(false);
    viewer.PickOpenGLAtPoint(200, 150, false);
    EXPECT_EQ(Picked(), std::vector<t_element3D*>{farMesh});
    EXPECT_NEAR(viewer.GetZClic(), 15, 1e-2);

    // Nothing under the cursor: the list empties, the depth stays.
    viewer.PickOpenGLAtPoint(2, 2, false);
    EXPECT_EQ(viewer.GetSelectionV3D().nombre, 0);
    EXPECT_TRUE(Picked().empty());
    EXPECT_NEAR(viewer.GetZClic(), 15, 1e-2);
}

TEST_F(ViewerPickTest, SelectionModeDepthInOrthographicProjection) {
    viewer.SetModeProjection(t_modeProjection::MPOrtho);
    viewer.SetLargeurChampOrtho(20);
    viewer.Paint(400, 300);
    viewer.PickOpenGLAtPoint(200, 150, false);
    EXPECT_EQ(Picked(), (std::vector<t_element3D*>{nearMesh, farMesh}));
    EXPECT_NEAR(viewer.GetZClic(), 15, 1e-2);
}

TEST_F(ViewerPickTest, SelectionModeRectanglesEitherWayAndAsThinAsALine) {
    viewer.PickOpenGLInRectangle(150, 100, 250, 200);
    EXPECT_EQ(Picked(), (std::vector<t_element3D*>{nearMesh, farMesh}));
    EXPECT_EQ(viewer.GetSelectionV3D().x, 200);
    viewer.PickOpenGLInRectangle(250, 200, 150, 100);
    EXPECT_EQ(Picked(), (std::vector<t_element3D*>{nearMesh, farMesh}));
    // The centre's halves go to the even neighbour.
    viewer.PickOpenGLInRectangle(150, 100, 251, 203);
    EXPECT_EQ(viewer.GetSelectionV3D().x, 200);
    EXPECT_EQ(viewer.GetSelectionV3D().y, 152);
    // A rectangle of no height in a corner meets nothing (not the whole view).
    viewer.PickOpenGLInRectangle(0, 2, 30, 2);
    EXPECT_TRUE(Picked().empty());
}

TEST_F(ViewerPickTest, TheSelectionSwitchChoosesHowAClickPicks) {
    for (const bool openGL : {true, false}) {
        viewer.SetSelection3DOpenGL(openGL);
        viewer.MouseDown(false, false, false, false, 200, 150);
        viewer.MouseUp(false, 200, 150);
        EXPECT_EQ(viewer.GetSelectionV3D().modeOpenGL, openGL);
        EXPECT_EQ(Picked().size(), 2u);
        viewer.MouseDown(false, false, false, true, 190, 140);
        viewer.MouseMove(210, 160);
        viewer.MouseUp(false, 210, 160);
        EXPECT_EQ(viewer.GetSelectionV3D().modeOpenGL, openGL);
        EXPECT_EQ(Picked().size(), 2u);
    }
}

// Reports an overflow of the selection buffer when selection mode ends.
class OverflowingSelection : public GlApi {
public:
    GLint RenderMode(GLenum p_mode) override {
        const GLint hits = GlApi::RenderMode(p_mode);
        return p_mode == GL_RENDER ? -1 : hits;
    }
};

TEST_F(ViewerPickTest, AnOverflowOfTheSelectionBufferLeavesNoHit) {
    viewer.PickOpenGLAtPoint(200, 150, false);
    const double depth = viewer.GetZClic();
    OverflowingSelection overflow;
    const ScopedGlApi installed(overflow);
    viewer.PickOpenGLAtPoint(205, 148, false);
    EXPECT_EQ(viewer.GetSelectionV3D().nombre, 0);
    EXPECT_TRUE(Picked().empty());
    EXPECT_EQ(viewer.GetZClic(), depth);
}

TEST_F(ViewerPickTest, ElementsAreNumberedDepthFirstFromTheRoot) {
    auto group = std::make_unique<t_elt3d_complexe>();
    auto inner = std::make_unique<test::HandMesh>("inner");
    t_element3D* innerMesh = inner.get();
    group->ajouter_element(std::move(inner));
    t_element3D* groupElement = group.get();
    viewer.GetScene().ajouter_element(std::move(group));
    viewer.NumberSceneElements();
    EXPECT_EQ(viewer.GetScene().Getnumero(), 1);
    EXPECT_EQ(nearMesh->Getnumero(), 2);
    EXPECT_EQ(farMesh->Getnumero(), 3);
    EXPECT_EQ(groupElement->Getnumero(), 4);
    EXPECT_EQ(viewer.FindElementByNumber(5), innerMesh);
    EXPECT_EQ(viewer.FindElementByNumber(1), &viewer.GetScene());
    EXPECT_EQ(viewer.FindElementByNumber(6), nullptr);
}

} // namespace
} // namespace tv
