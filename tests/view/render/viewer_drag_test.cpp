// The viewer's mouse drags: which drag a press starts, the sphere and camera rotations, the
// look-around, the zoom and roll drags, the rubber band, and the cursor put back on the anchor.
#include "view/render/viewer_renderer.h"

#include "foundation/vect_math.h"
#include "platform/offscreen_context.h"
#include "view/render/gl_control_setup.h"
#include "view/render/opengl_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tv {
namespace {

// Records what the viewer does with the cursor; MoveCursor succeeds unless told otherwise.
class DragTestCursor : public t_curseurVisionneuse {
public:
    void HideCursor() override { ++hidden; }
    void RestoreCursor() override { ++restored; }
    bool MoveCursor(int32_t p_x, int32_t p_y) override {
        // The request is recorded before the answer is given, so refused moves are counted as
        // well.
        moves.push_back({p_x, p_y});
        return movable;
    }
    bool movable = true;
    int hidden = 0;
    int restored = 0;
    std::vector<TPoint> moves;
};

double DragDistanceToLine(t_vect3 p_point, t_vect3 p_origin, t_vect3 p_direction) {
    // Measures to the foot of the perpendicular on the line, so the direction need not be pointed
    // towards the point.
    return vect3_distance(p_point, pied_perpendiculaire(p_point, p_origin, p_direction));
}

double DragAngleDegrees(t_vect3 p_a, t_vect3 p_b) {
    return vect3_angle(p_a, p_b) * 180 / std::numbers::pi;
}

// A viewer that drew one 400 x 300 frame, looking from (12, -5, 4) at (1, 2, 0.5).
class ViewerDragTest : public testing::Test {
protected:
    void SetUp() override {
        viewer.GetPositionOeil().Setxyz({12, -5, 4});
        viewer.GetPositionVisee().Setxyz({1, 2, 0.5f});
        viewer.GetPositionHaut().Setxyz({0, 0, 1});
        viewer.SetCurseur(&cursor);
        gl_control_setup(GlControlSettings{}, 400, 300);
        viewer.InitGL();
        gl_control_clear();
        viewer.Paint(400, 300);
        // Taken after the first paint, so Restart goes back to a camera that has already been
        // through a frame.
        start = viewer.GetViewPoint();
    }
    // Runs before the fixture's members are destroyed, while the GL context still exists.
    void TearDown() override { viewer.FreeGL(); }
    // Back to the first camera, no drag, a fresh cursor.
    void Restart() {
        // The drag is ended before the camera is put back, so that the later move to (0, 0) turns
        // nothing and only sets the last known position. The cursor is reset last, which wipes the
        // calls recorded by the release. It is assigned in place, so the pointer given to the
        // viewer in SetUp stays valid.
        viewer.MouseUp(false, 0, 0);
        viewer.SetViewPoint(start);
        viewer.SetRayonSphere(4);
        viewer.SetFactRotation(1);
        viewer.MouseMove(0, 0);
        cursor = DragTestCursor{};
    }

    void Ray(TPoint p_pixel, t_vect3& p_origin, t_vect3& p_direction) const {
        viewer.GetRayonSouris(p_pixel, p_origin, p_direction);
    }
    t_vect3 Eye() { return viewer.GetPositionOeil().Getxyz(); }
    t_vect3 Target() { return viewer.GetPositionVisee().Getxyz(); }
    t_vect3 Up() { return viewer.GetPositionHaut().Getxyz(); }

    // Members are destroyed in reverse order: the viewer goes before the cursor it points to and
    // before the context it draws in. Keep the context first.
    OffscreenContext context{400, 300};
    DragTestCursor cursor;
    ViewerRenderer viewer;
    t_viewPoint start;
};

TEST_F(ViewerDragTest, TheFirstModifierDecidesTheDrag) {
    struct DragRuleCase {
        const char* name;
        bool right, ctrl, shift, alt;
        bool zoomed, rolled, band, eyeMoved;
    };
    // The first four flags are what is held at the press, the last four what the move must change.
    // The first row holds everything and still expects a zoom, and each later row drops the
    // modifier that won before it.
    const DragRuleCase cases[] = {
        {"ctrl before all", true, true, true, true, true, false, false, true},
        {"shift before alt", true, false, true, true, false, true, false, false},
        {"alt before right", true, false, false, true, false, false, true, false},
        {"right pans", true, false, false, false, false, false, false, true},
        {"plain rotates", false, false, false, false, false, false, false, true},
    };
    for (const DragRuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        const t_viewPoint before = viewer.GetViewPoint();
        viewer.MouseDown(c.right, c.ctrl, c.shift, c.alt, 200, 150);
        EXPECT_TRUE(viewer.MouseMove(230, 170));
        const t_viewPoint after = viewer.GetViewPoint();
        // The width of the orthographic field is the sign of a zoom, which is expected to move the
        // eye as well.
        EXPECT_EQ(after.largeurChampOrtho != before.largeurChampOrtho, c.zoomed);
        // A changed up vector alone does not prove a roll, since a rotation may change it too. The
        // eye must also have stayed exactly where it was.
        EXPECT_EQ(c.rolled, after.posOeil == before.posOeil && after.posHaut != before.posHaut);
        EXPECT_EQ(viewer.GetDrawFenSelect(), c.band);
        EXPECT_EQ(after.posOeil != before.posOeil, c.eyeMoved);
        viewer.MouseUp(false, 230, 170);
        EXPECT_FALSE(viewer.GetDeplacementEnCours());
        EXPECT_FALSE(viewer.GetDrawFenSelect());
    }
}

TEST_F(ViewerDragTest, MovesAreIgnoredWhenThePositionDidNotChange) {
    viewer.SetModeRotation(t_modeRotation::MRPhotoModeler);
    viewer.SetHideMouseOn3DViewRotation(false);
    // This move also leaves (50, 60) as the last position, which is where the press and the first
    // dragged move then fall.
    EXPECT_TRUE(viewer.MouseMove(50, 60)); // not dragging: nothing moves, the move counts
    viewer.MouseDown(false, false, false, false, 50, 60);
    EXPECT_FALSE(viewer.MouseMove(50, 60));
    EXPECT_TRUE(viewer.MouseMove(70, 60));
    const t_viewPoint turned = viewer.GetViewPoint();
    EXPECT_NE(turned.posOeil, t_vect3({12, -5, 4}));
    // The repeated position must return false and leave the view exactly equal to the one saved
    // after the real move.
    EXPECT_FALSE(viewer.MouseMove(70, 60));
    EXPECT_EQ(viewer.GetViewPoint(), turned);
    // Without the rotation allowed a plain drag does nothing.
    viewer.MouseUp(false, 70, 60);
    viewer.SetRotationAllowed(false);
    viewer.MouseDown(false, false, false, false, 70, 60);
    // The move is large, 80 pixels across and 50 up, so a rotation that slipped through would show
    // in the exact comparison.
    viewer.MouseMove(150, 10);
    EXPECT_EQ(viewer.GetViewPoint(), turned);
}

TEST_F(ViewerDragTest, TheGrabbedSpherePointStaysUnderTheCursorInBothProjections) {
    for (const t_modeProjection projection : {t_modeProjection::MPPerspective, t_modeProjection::MPOrtho}) {
        SCOPED_TRACE(static_cast<int>(projection));
        Restart();
        viewer.SetModeProjection(projection);
        viewer.SetLargeurChampOrtho(12);
        // The eye is 13.5 from the target, the length of (11, -7, 3.5), so a sphere of radius 6
        // leaves it outside and a ray near the middle of the picture crosses the surface twice.
        viewer.SetRayonSphere(6);
        viewer.Paint(400, 300);
        t_vect3 origin{}, direction{};
        Ray({210, 140}, origin, direction);
        // The expected point is computed from the ray of the pixel pressed below, separately from
        // the contacts the viewer keeps for its own drag. Both contacts are needed for the choice
        // that follows, hence the ASSERT.
        const t_resultat_contact_sphere_droite hit = contact_sphere_droite(Target(), origin, direction, 6);
        ASSERT_EQ(hit.nombre, 2);
        // The contact nearer to the eye.
        const t_vect3 grabbed = vect3_distance(Eye(), hit.point[0]) < vect3_distance(Eye(), hit.point[1])
                                    ? hit.point[0]
                                    : hit.point[1];
        const t_vect3 target = Target();
        viewer.MouseDown(false, false, false, false, 210, 140);
        EXPECT_EQ(viewer.GetContacts().nombre, 2);
        // All moves are held against the one point grabbed at the press, so an error building up
        // from move to move would show. After each move the ray is taken again from the turned
        // camera and must still pass through that point.
        for (const TPoint p : {TPoint{240, 160}, TPoint{260, 120}, TPoint{190, 130}}) {
            ASSERT_TRUE(viewer.MouseMove(p.x, p.y));
            Ray(p, origin, direction);
            EXPECT_LT(DragDistanceToLine(grabbed, origin, direction), 1e-3);
        }
        // The sphere is centred on the target, so turning it must leave the target in place.
        EXPECT_LT(vect3_distance(Target(), target), 1e-5);
    }
}

TEST_F(ViewerDragTest, CameraRotationCountsFromTheAnchorWhenTheCursorIsPutBack) {
    // Two moves to one point with the cursor put back in between turn as one move twice as far;
    // without putting it back (or when the platform refuses) the second move turns nothing.
    viewer.SetFactRotation(0.5f);
    viewer.StartRotationScene(100, 100);
    // Ten pixels at 0.5 times 2 make 10 degrees. The cursor goes back to (100, 100), so the same
    // call counts ten pixels again and the total is 20.
    viewer.RotationScene(110, 100, true, 2);
    viewer.RotationScene(110, 100, true, 2);
    EXPECT_EQ(cursor.hidden, 2);
    ASSERT_EQ(cursor.moves.size(), 2u);
    EXPECT_EQ(cursor.moves[1], (TPoint{100, 100}));
    const t_viewPoint twice = viewer.GetViewPoint();
    // The angle is the pixel distance in degrees times FactRotation times the sensitivity, about the
    // target: the eye turned by 20 degrees.
    EXPECT_NEAR(DragAngleDegrees(vect3_sub(Target(), Eye()), vect3_sub(Target(), t_vect3{12, -5, 4})), 20,
                1e-3);

    // The two passes reach the same result by different ways: with a movable cursor no recall is
    // asked for, and with a refusing one the recall is asked for and fails. Either way (120, 100)
    // becomes the new starting point.
    for (const bool movable : {true, false}) {
        SCOPED_TRACE(movable);
        Restart();
        cursor.movable = movable;
        viewer.SetFactRotation(0.5f);
        viewer.StartRotationScene(100, 100);
        const bool recall = !movable;
        // Twenty pixels at 0.5 times 2 make 20 degrees in one step, the same turn as the two
        // recalled moves above.
        viewer.RotationScene(120, 100, recall, 2);
        const t_viewPoint once = viewer.GetViewPoint();
        viewer.RotationScene(120, 100, recall, 2);
        // The second call starts from where it ends, so the distance is zero and the view must be
        // exactly unchanged.
        EXPECT_EQ(viewer.GetViewPoint(), once);
        EXPECT_LT(vect3_distance(once.posOeil, twice.posOeil), 1e-4);
    }
}

TEST_F(ViewerDragTest, AHorizontalRotationTurnsAboutTheScreenUpAndANullMoveNothing) {
    viewer.GetPositionOeil().Setxyz({10, 0, 0});
    viewer.GetPositionVisee().Setxyz({0, 0, 0});
    viewer.StartRotationScene(100, 100);
    // With no distance there is no direction to turn in, and the eye must keep its exact
    // coordinates.
    viewer.RotationScene(100, 100, false, 1);
    EXPECT_EQ(Eye(), t_vect3({10, 0, 0}));
    // Ninety pixels at factor 1 and sensitivity 1 give 90 degrees, carrying the eye from (10, 0,
    // 0) onto the y axis. The check takes the absolute value, so either sense of turn passes.
    viewer.RotationScene(190, 100, false, 1);
    // A quarter turn about z: the eye goes round in the horizontal plane, up stays.
    EXPECT_NEAR(Eye()[2], 0, 1e-4);
    EXPECT_NEAR(std::abs(Eye()[1]), 10, 1e-4);
    EXPECT_NEAR(DragAngleDegrees(Up(), {0, 0, 1}), 0, 1e-2);
}

TEST_F(ViewerDragTest, LookAroundKeepsTheEyeAndPutsTheCursorBack) {
    viewer.SetModeRotation(t_modeRotation::MRBougePointVise);
    const t_vect3 eye = Eye();
    // Kept before the drag because only the target moves; the angle between the old and new sight
    // lines is the turn.
    const t_vect3 sight = vect3_sub(eye, Target());
    viewer.MouseDown(false, false, false, false, 200, 150);
    ASSERT_TRUE(viewer.MouseMove(200, 230)); // 80 pixels: 10 degrees
    EXPECT_EQ(Eye(), eye);
    EXPECT_NEAR(DragAngleDegrees(sight, vect3_sub(eye, Target())), 10, 1e-3);
    EXPECT_EQ(cursor.hidden, 1);
    ASSERT_EQ(cursor.moves.size(), 1u);
    // The cursor goes back to the press position, so the following move is again measured from
    // there.
    EXPECT_EQ(cursor.moves[0], (TPoint{200, 150}));
    viewer.MouseUp(false, 200, 150);
    EXPECT_EQ(cursor.restored, 1);
}

TEST_F(ViewerDragTest, ZoomAndRollDragsFollowTheLargerMove) {
    viewer.SetFactMouvement(0.5f);
    viewer.MouseDown(false, true, false, false, 100, 100);
    // The argument comes to 50, and the field grows from 10 to 10 * 1.05 * 1.05 = 11.025.
    viewer.MouseMove(105, 125); // the vertical 25 wins: ZoomVue3D(4 * 25 * 0.5)
    EXPECT_NEAR(viewer.GetLargeurChampOrtho(), 10 * std::pow(1.05, 2), 1e-4);
    // Measured from the last position the move is 25 upwards, which undoes the zoom. Measured from
    // the press it would be 0 vertically and 5 across, and the width would not return to 10.
    viewer.MouseMove(105, 125 - 25); // counted from the last position: back
    EXPECT_NEAR(viewer.GetLargeurChampOrtho(), 10, 1e-4);
    viewer.MouseUp(false, 105, 100);

    // Up across the view axis, so that its turn is the roll angle itself.
    viewer.GetPositionOeil().Setxyz({10, 0, 0});
    viewer.GetPositionVisee().Setxyz({0, 0, 0});
    const t_vect3 up = Up();
    viewer.MouseDown(false, false, true, false, 100, 100);
    viewer.MouseMove(130, 110); // the horizontal 30 wins: half a degree about the view axis
    EXPECT_NEAR(DragAngleDegrees(up, Up()), 0.5, 1e-3);
    // The change in the up vector has no part along the view axis, which shows that the turn was
    // made about that axis.
    EXPECT_NEAR(vect3_dot(vect3_sub(up, Up()), vect3_sub(Eye(), Target())), 0, 1e-4);
    EXPECT_NEAR(vect3_length(Up()), 1, 1e-5);
}

TEST_F(ViewerDragTest, AScenePointProjectsBackToThePixelOfItsRayInBothProjections) {
    for (const t_modeProjection projection : {t_modeProjection::MPPerspective, t_modeProjection::MPOrtho}) {
        SCOPED_TRACE(static_cast<int>(projection));
        viewer.SetModeProjection(projection);
        for (const TPoint pixel : {TPoint{0, 0}, TPoint{200, 150}, TPoint{371, 42}}) {
            t_vect3 origin{}, direction{};
            Ray(pixel, origin, direction);
            // Points at different depths along one ray must fall on the same pixel. The pixels
            // tried are a corner, the centre and one off both middle lines, so an offset or a
            // swapped axis cannot hide.
            for (const float along : {0.0f, 3.0f, 40.0f}) {
                t_vect2 projected{};
                viewer.GetPositionPtProj(vect3_add_scaled(origin, direction, along), projected);
                EXPECT_NEAR(projected[0], pixel.x, 1e-2);
                EXPECT_NEAR(projected[1], pixel.y, 1e-2);
            }
        }
    }
}

TEST_F(ViewerDragTest, TheRubberBandFollowsTheCursorUntilRelease) {
    viewer.MouseDown(false, false, false, true, 40, 50);
    // The press alone only fixes the start; the band appears with the first move.
    EXPECT_FALSE(viewer.GetDrawFenSelect());
    viewer.MouseMove(90, 20);
    EXPECT_TRUE(viewer.GetDrawFenSelect());
    EXPECT_EQ(viewer.GetXFinFenSelect(), 90);
    EXPECT_EQ(viewer.GetYFinFenSelect(), 20);
    // The release comes at a new position without a move before it, and the band's end must still
    // follow to x = 95 while the band itself is hidden.
    viewer.MouseUp(false, 95, 25);
    EXPECT_FALSE(viewer.GetDrawFenSelect());
    EXPECT_EQ(viewer.GetXFinFenSelect(), 95);
}

} // namespace
} // namespace tv
