/*
 * Drives the chart as a live widget and follows events into it. A resize has to pass through
 * framing and bitmap before the client's callback sees the chart, and simulated mouse and wheel
 * events have to reach the hooks with their positions unchanged. The tests build no QApplication
 * themselves, so one must exist before they run.
 */
#include "view/drawing2d/graphic_editor32.h"

#include "chart_test_support.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(GraphicEditor32, ResizeReframesBeforeTheHostsHandler) {
    QWidget host;
    auto* chart = new TGraphicEditor32(&host);
    chart->SetRepereRelatif(false);
    const t_liste_vect2 list = test::points({{0.0f, 0.0f}, {10.0f, 10.0f}});
    chart->GetListeElements().ajouter(test::point_element(list));
    int calls = 0;
    t_cadrage seen;
    QSize bitmap;
    chart->SetOnResize([&](TGraphicEditor32& sender) {
        ++calls;
        seen = sender.GetCadrage();
        bitmap = sender.GetBitmap().size();
    });
    host.resize(400, 300);
    chart->setGeometry(0, 0, 220, 120);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Setting the geometry and showing the host may already have called the handler; from here
    // only the resize below is counted.
    calls = 0;

    chart->resize(320, 220);
    QApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seen.cadreOk);
    // Ten units plus 5 % on each side make 11; 320 pixels less two margins of 10 leave 300 across,
    // and 220 leave 200 down.
    EXPECT_NEAR(seen.echX, 300.0f / 11.0f, 1e-3f);
    EXPECT_NEAR(seen.echY, 200.0f / 11.0f, 1e-3f);
    EXPECT_EQ(bitmap, QSize(320, 220));

    // Writing Marge invalidates the framing; writing CouleurFond does not.
    chart->SetCouleurFond(0xFF223344u);
    EXPECT_TRUE(chart->GetCadrage().cadreOk);
    chart->SetMarge(20);
    EXPECT_FALSE(chart->GetCadrage().cadreOk);
    chart->Retracer(false);
    // With a margin of 20 the same 11 units get 320 - 2 * 20 = 280 pixels.
    EXPECT_NEAR(chart->GetCadrage().echX, 280.0f / 11.0f, 1e-3f);
    EXPECT_EQ(chart->GetBitmap().pixel(3, 3), 0xFF223344u);
    // What the widget shows is its bitmap.
    EXPECT_EQ(chart->grab().toImage().pixel(3, 3), 0xFF223344u);
}

TEST(GraphicEditor32, MouseAndWheelGoToTheHooks) {
    TGraphicEditor32 chart;
    chart.resize(200, 100);
    struct Seen {
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        int x = -1;
        int y = -1;
    };
    Seen down;
    Seen up;
    int wheelDelta = 0;
    QPoint wheelAt;
    chart.SetOnMouseDown([&](TGraphicEditor32&, Qt::MouseButtons b, Qt::KeyboardModifiers m, int x, int y) {
        down = {b, m, x, y};
    });
    chart.SetOnMouseUp([&](TGraphicEditor32&, Qt::MouseButtons b, Qt::KeyboardModifiers m, int x, int y) {
        up = {b, m, x, y};
    });
    chart.SetOnMouseWheel([&](TGraphicEditor32&, Qt::KeyboardModifiers, int delta, QPoint at) {
        wheelDelta = delta;
        wheelAt = at;
        return true;
    });
    QTest::mousePress(&chart, Qt::RightButton, Qt::ShiftModifier, QPoint(30, 40));
    // Released at another pixel than the press, so a position kept from the press would show.
    QTest::mouseRelease(&chart, Qt::RightButton, Qt::ShiftModifier, QPoint(31, 42));
    EXPECT_EQ(down.buttons, Qt::RightButton);
    EXPECT_EQ(down.modifiers, Qt::ShiftModifier);
    EXPECT_EQ(down.x, 30);
    EXPECT_EQ(down.y, 40);
    EXPECT_EQ(up.buttons, Qt::RightButton);
    EXPECT_EQ(up.x, 31);
    EXPECT_EQ(up.y, 42);

    // The empty QPoint is the pixel delta and (0, 120) the angle delta; the hook's delta must come
    // from the second.
    QWheelEvent wheel(QPointF(12, 34), chart.mapToGlobal(QPointF(12, 34)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart, &wheel);
    EXPECT_EQ(wheelDelta, 120);
    EXPECT_EQ(wheelAt, QPoint(12, 34));
    EXPECT_TRUE(wheel.isAccepted());
}

} // namespace
} // namespace tv
