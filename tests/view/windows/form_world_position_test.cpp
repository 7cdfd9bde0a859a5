// The world position window: the compiled-in map, picking a position with a press or a left drag
// (also beyond the map), the marker, the wheel zoom about the pointer and its inversion.
#include "view/windows/form_world_position.h"

#include "settings/tarvano_software.h"
#include "view/drawing2d/graphic_editor32.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace tv {
namespace {

class WorldPositionWindow : public ::testing::Test {
protected:
    void SetUp() override {
        f_saved = config();
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        f_window = std::make_unique<TFormWorldPosition>();
        f_window->f_OnUpdatePosition = [this](TFormWorldPosition&) { ++f_updates; };
        f_window->resize(720, 400);
        f_window->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        f_window.reset();
        config() = f_saved;
    }
    static t_configRecord& config() { return tarvano_software().GetSettings().f_config; }
    TGraphicEditor32& Editor() const { return *f_window->GetGraphicEditor(); }
    // The widget pixel over a point of the map's drawing coordinates.
    QPoint PixelOf(t_vect2 p_drawing) const {
        const t_vect2 pixel = Editor().ReelToCanvas(p_drawing);
        return {static_cast<int>(std::lround(pixel[0])), static_cast<int>(std::lround(pixel[1]))};
    }
    void Press(QPoint p_pixel) const {
        Editor().GetOnMouseDown()(Editor(), Qt::LeftButton, Qt::NoModifier, p_pixel.x(), p_pixel.y());
    }
    float Width() const { return static_cast<float>(f_window->GetBitmap().width()); }
    float Height() const { return static_cast<float>(f_window->GetBitmap().height()); }
    // The width of the range the wheel zooms.
    float RangeWidth() const { return Editor().GetmaxXmaxY()[0] - Editor().GetminXminY()[0]; }

    std::unique_ptr<TFormWorldPosition> f_window;
    int f_updates = 0;

private:
    t_configRecord f_saved;
};

TEST_F(WorldPositionWindow, TheMapIsCompiledInAndFramesTheDrawing) {
    EXPECT_EQ(f_window->windowTitle().toStdString(), "Click on the map to define your position...");
    ASSERT_GE(f_window->GetBitmap().width(), 1024);
    EXPECT_EQ(f_window->GetBitmap().width(), 2 * f_window->GetBitmap().height());
    f_window->MAJ(true);
    EXPECT_EQ(Editor().GetminXminY(), (t_vect2{0, 0}));
    EXPECT_EQ(Editor().GetmaxXmaxY(), (t_vect2{Width(), Height()}));
    EXPECT_EQ(Editor().GetListeElements().GetCount(), 2);
}

TEST_F(WorldPositionWindow, APressPicksThePositionUnderThePointer) {
    // One pixel is a few drawing units: the positions come within a degree.
    struct WorldPickCase {
        t_vect2 drawing;
        t_vect2 expected;
    };
    const WorldPickCase cases[] = {
        {{0, Height() / 2}, {-180, 0}},
        {{Width(), Height() / 2}, {180, 0}},
        {{Width() / 2, Height() / 2}, {0, 0}},
        {{Width() / 4, Height() * 3 / 4}, {-90, 45}},
    };
    for (const WorldPickCase& c : cases) {
        Press(PixelOf(c.drawing));
        EXPECT_NEAR(f_window->f_GPSPosition[0], c.expected[0], 1.0) << c.drawing[0];
        EXPECT_NEAR(f_window->f_GPSPosition[1], c.expected[1], 1.0) << c.drawing[1];
    }
    EXPECT_EQ(f_updates, 4);
    // The marker stands where the position maps to.
    const t_vect2 centre = Editor().GetListeElements().get_element(1).Centre;
    EXPECT_EQ(centre, f_window->PositionToDrawing(f_window->f_GPSPosition));

    // The window is wider than 2:1 is not: above the map lies more than 90 degrees north.
    Press({Editor().width() / 2, 0});
    EXPECT_GT(f_window->f_GPSPosition[1], 90.0f);
    const t_vect2 back = f_window->DrawingToPosition(f_window->PositionToDrawing({-200, 100}));
    EXPECT_NEAR(back[0], -200, 1e-3);
    EXPECT_NEAR(back[1], 100, 1e-3);
}

TEST_F(WorldPositionWindow, ALeftDragMovesTheMarkerAndTellsTheOwnerAtEveryMove) {
    const QPoint start = PixelOf({Width() / 2, Height() / 2});
    Press(start);
    t_vect2 previous = Editor().GetListeElements().get_element(1).Centre;
    for (int step = 1; step <= 3; ++step) {
        Editor().GetOnMouseMove()(Editor(), Qt::LeftButton, Qt::NoModifier, start.x() + 20 * step, start.y());
        const t_vect2 centre = Editor().GetListeElements().get_element(1).Centre;
        EXPECT_GT(centre[0], previous[0]);
        previous = centre;
    }
    EXPECT_EQ(f_updates, 4);
    // Moving without the left button picks nothing.
    Editor().GetOnMouseMove()(Editor(), Qt::NoButton, Qt::NoModifier, start.x(), start.y());
    EXPECT_EQ(f_updates, 4);
}

TEST_F(WorldPositionWindow, TheWheelZoomsAboutThePointerTheOtherWayWhenInverted) {
    const QPoint pointer = PixelOf({Width() / 4, Height() / 3});
    const t_vect2 under = Editor().CanvasToReel({float(pointer.x()), float(pointer.y())});
    // Wheel up zooms in: the range shrinks about the point under the pointer.
    ASSERT_TRUE(Editor().GetOnMouseWheel()(Editor(), Qt::NoModifier, 120, pointer));
    const float zoomedIn = RangeWidth();
    EXPECT_NEAR(zoomedIn, Width() / 1.2f, 1.0f);
    const float share = (under[0] - Editor().GetminXminY()[0]) / zoomedIn;
    EXPECT_NEAR(Editor().GetminXminY()[0] + share * zoomedIn, under[0], 1.0f);
    EXPECT_NEAR(share, under[0] / Width(), 0.01f);
    // Wheel down zooms out again.
    Editor().GetOnMouseWheel()(Editor(), Qt::NoModifier, -120, pointer);
    EXPECT_GT(RangeWidth(), zoomedIn);

    // Inverted: wheel down zooms in.
    f_window->MAJ(true);
    config().Misc.InvertMouseWheelZoom = true;
    Editor().GetOnMouseWheel()(Editor(), Qt::NoModifier, -120, pointer);
    EXPECT_NEAR(RangeWidth(), Width() / 1.2f, 1.0f);
    // Outside the control the wheel is not handled.
    EXPECT_FALSE(Editor().GetOnMouseWheel()(Editor(), Qt::NoModifier, 120, QPoint(-5, -5)));
}

TEST_F(WorldPositionWindow, PictureForALook) {
    const char* out = std::getenv("TV_TEST_OUTPUT");
    if (out == nullptr)
        GTEST_SKIP() << "TV_TEST_OUTPUT names the folder of the pictures";
    f_window->f_GPSPosition = {-4.5f, 48.4f};
    f_window->MAJ(true);
    QApplication::processEvents();
    f_window->grab().save(QString::fromStdString(std::string(out) + "/world_position.png"));
}

} // namespace
} // namespace tv
