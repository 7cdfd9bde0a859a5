/*
 * Checks the chart model without a window: how contents become a framing, how that framing
 * converts between pixels and drawing units, and how zoom, pan and property writes change or
 * invalidate it. The framing tests configure a CountingChart, add elements, redraw, then compare
 * the t_cadrage read back with ranges worked out by hand. Elements made from point lists hold only
 * the list's address, so each list has to stay alive while its chart is in use. The counters tell
 * full redraws from mere repaint requests.
 */
#include "view/drawing2d/graphic_editor_model.h"

#include "chart_test_support.h"
#include "curves/courbe_cubik.h"
#include "view/drawing2d/chart_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::CountingChart;
using test::point_element;
using test::points;

// A margin of 10 pixels on each side leaves a plot of 200 x 100, the figures behind the expected
// scales: 11 units across give 200 / 11 = 18.18 pixels per unit.
constexpr int32_t kW = 220;
constexpr int32_t kH = 120;

// The field order matters, as expectations are written in braces without names. Scales and offsets
// are left out, so comparing two of these compares the visible range alone.
struct Range {
    float minX, minY, maxX, maxY;
};

Range range_of(const t_cadrage& c) {
    return {c.CadreMinX, c.CadreMinY, c.CadreMaxX, c.CadreMaxY};
}

// The tolerance is absolute, in drawing units; 0 demands identical bounds, as for a view that must
// not move.
void expect_range(const t_cadrage& c, Range r, float tol) {
    EXPECT_NEAR(c.CadreMinX, r.minX, tol);
    EXPECT_NEAR(c.CadreMinY, r.minY, tol);
    EXPECT_NEAR(c.CadreMaxX, r.maxX, tol);
    EXPECT_NEAR(c.CadreMaxY, r.maxY, tol);
}

// A cartesian chart (the control starts in the relative frame of section profiles).
void cartesian(GraphicEditorModel& chart) {
    chart.SetRepereRelatif(false);
}

// Returns a copy, so a test can keep it as the earlier state while it goes on changing the chart.
// The redraw raises the immediate counter.
t_cadrage framed(GraphicEditorModel& chart) {
    chart.Retracer(true);
    return chart.GetCadrage();
}

// ---------------------------------------------------------------------------------------------
// Framing
// ---------------------------------------------------------------------------------------------

TEST(ChartFraming, AutomaticRangesOfSimpleContents) {
    const t_liste_vect2 one = points({{5.0f, 7.0f}});
    // Only (1, 2) may count. The other two points must be dropped whole: keeping just their zero
    // coordinates would already pull the range down to 0.
    const t_liste_vect2 far = points({{1e8f, 0.0f}, {1.0f, 2.0f}, {0.0f, -1e9f}});
    const t_liste_vect2 two = points({{0.0f, 0.0f}, {10.0f, 20.0f}});
    struct Case {
        const char* name;
        const t_liste_vect2* list;
        t_vect2 scaleMin;
        bool orthonorme;
        Range expected;
    };
    // An extent of -1 sets no smallest size, and a range without width becomes 0.02 wide about its
    // centre. Smallest extents of 2 and 3 open an empty chart to 2 x 3 units about zero. Two
    // points spanning 10 x 20 gain 5 % per side, 0.5 and 1, which makes 11 x 22.
    const Case cases[] = {
        {"empty", nullptr, {-1.0f, -1.0f}, false, {-0.01f, -0.01f, 0.01f, 0.01f}},
        {"empty with smallest extents", nullptr, {2.0f, 3.0f}, false, {-1.0f, -1.5f, 1.0f, 1.5f}},
        {"one point", &one, {-1.0f, -1.0f}, false, {4.99f, 6.99f, 5.01f, 7.01f}},
        {"points at 1e8 left out", &far, {-1.0f, -1.0f}, false, {0.99f, 1.99f, 1.01f, 2.01f}},
        {"two points with the margin", &two, {-1.0f, -1.0f}, false, {-0.5f, -1.0f, 10.5f, 21.0f}},
        // 200 x 100 pixels for 11 x 22 units: x widened to 44 units about its centre.
        {"orthonormal", &two, {-1.0f, -1.0f}, true, {-17.0f, -1.0f, 27.0f, 21.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingChart chart(kW, kH);
        cartesian(chart);
        chart.SetScaleMin(c.scaleMin);
        chart.SetOrthonorme(c.orthonorme);
        if (c.list != nullptr)
            chart.GetListeElements().ajouter(point_element(*c.list));
        const t_cadrage f = framed(chart);
        EXPECT_TRUE(f.cadreOk);
        expect_range(f, c.expected, 1e-4f);
        EXPECT_EQ(f.decX, 10.0f);
        EXPECT_EQ(f.decY, 10.0f);
        EXPECT_NEAR(f.echX, 200.0f / (c.expected.maxX - c.expected.minX), 1e-2f);
        EXPECT_NEAR(f.echY, 100.0f / (c.expected.maxY - c.expected.minY), 1e-2f);
    }
}

TEST(ChartFraming, AccumulatedFrameKeepsTheViewUntilReset) {
    const t_liste_vect2 a = points({{0.0f, 0.0f}, {10.0f, 10.0f}});
    const t_liste_vect2 b = points({{30.0f, 20.0f}});
    CountingChart chart(kW, kH);
    cartesian(chart);
    chart.SetCadrageHistorique(true);
    chart.GetListeElements().ajouter(point_element(a));
    chart.GetListeElements().ajouter(point_element(b));
    const Range both = range_of(framed(chart));
    EXPECT_NEAR(both.maxX, 31.5f, 1e-4f);

    // The frame so far is the union of both elements, 30 units across plus 1.5 on each side.
    // Removing the second element must not shrink it; only the reset below does.
    chart.GetListeElements().supprimer(1);
    expect_range(framed(chart), both, 1e-4f);

    chart.ResetCadrageHistorique();
    expect_range(framed(chart), {-0.5f, -0.5f, 10.5f, 10.5f}, 1e-4f);
}

TEST(ChartFraming, RelativeFrameTakesTheCurvesDepthBox) {
    t_courbe_cubik curve({0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    curve.SetVa(0.12f);
    t_GraphicElement e = GraphicElementParDefaut;
    e.Courbe = &curve;
    CountingChart chart(kW, kH);
    chart.GetListeElements().ajouter(e);
    const t_cadrage f = framed(chart);
    // The assertion on this box is a precondition: a curve staying under 0.1 could fit the default
    // range, and the centring check would then say nothing about the curve.
    const t_cadre box = curve.GetPolygone2d_adim().cadre(true);
    ASSERT_GT(box.MaxY, 0.1f) << "the curve must reach beyond the default relative range";
    // The whole chord across; the height is widened about the curve's box to equal scales.
    EXPECT_NEAR(f.CadreMinX, 0.0f, 1e-6f);
    EXPECT_NEAR(f.CadreMaxX, 1.0f, 1e-6f);
    EXPECT_NEAR((f.CadreMinY + f.CadreMaxY) / 2.0f, (box.minY + box.MaxY) / 2.0f, 1e-5f);
    EXPECT_NEAR(f.echX, f.echY, 1e-3f);
}

TEST(ChartFraming, PolarContentBoxHoldsThePole) {
    // Two points on the 45 degree ray, far from the pole.
    const t_liste_vect2 list = points({{45.0f, 2.0f}, {45.0f, 3.0f}});
    CountingChart chart(kW, kH);
    cartesian(chart);
    chart.SetPolaire(true);
    chart.GetListeElements().ajouter(point_element(list));
    const t_cadrage f = framed(chart);
    // Each point is (angle, radius), so radius 3 at 45 degrees lies at x = y = 2.121. With the
    // pole as lower bound, y runs from -0.106 to 2.227; the two points alone would start it above
    // 1.
    const float far = 3.0f * std::sqrt(0.5f);
    // y from the pole to the far point with 5 % each side; x widened to equal scales.
    EXPECT_NEAR(f.CadreMinY, -0.05f * far, 1e-4f);
    EXPECT_NEAR(f.CadreMaxY, 1.05f * far, 1e-4f);
    EXPECT_NEAR((f.CadreMinX + f.CadreMaxX) / 2.0f, far / 2.0f, 1e-4f);
    EXPECT_NEAR(f.echX, f.echY, 1e-3f);
}

TEST(ChartFraming, TitleWidensACartesianFrameOnly) {
    const t_liste_vect2 list = points({{0.0f, 0.0f}, {10.0f, 10.0f}});
    t_GraphicElement titled = point_element(list);
    titled.DessinerTitre = true;
    titled.Titre = "A title wider than the chart's right margin";
    titled.PosTitre = {10.0f, 10.0f};
    for (const bool polar : {false, true}) {
        SCOPED_TRACE(polar ? "polar" : "cartesian");
        CountingChart bare(kW, kH);
        CountingChart with(kW, kH);
        for (CountingChart* chart : {&bare, &with}) {
            cartesian(*chart);
            chart->SetPolaire(polar);
        }
        bare.GetListeElements().ajouter(point_element(list));
        with.GetListeElements().ajouter(titled);
        const t_cadrage a = framed(bare);
        const t_cadrage b = framed(with);
        if (polar) {
            // In polar mode the title must not count at all, hence the zero tolerance.
            expect_range(b, range_of(a), 0.0f);
        } else {
            // The title's box starts at the content's top right corner and runs right (and down,
            // inside the content).
            EXPECT_GT(b.CadreMaxX, a.CadreMaxX + 1.0f);
            EXPECT_EQ(b.CadreMinY, a.CadreMinY);
        }
    }
}

TEST(ChartFraming, ExportFramingBelongsToItsOwnSize) {
    const t_liste_vect2 list = points({{0.0f, 0.0f}, {10.0f, 10.0f}});
    CountingChart chart(kW, kH);
    cartesian(chart);
    chart.GetListeElements().ajouter(point_element(list));
    const t_cadrage own = framed(chart);
    QImage picture(420, 320, QImage::Format_ARGB32_Premultiplied);
    t_cadrage exported;
    // The caller's t_cadrage receives the framing for the size passed in: 400 / 11 = 36.36 pixels
    // per unit across and 300 / 11 = 27.27 down, against 18.18 and 9.09 for the control itself.
    chart.DessinerSurCanvasOuBitmap32(picture, 420, 320, exported);
    EXPECT_TRUE(exported.cadreOk);
    EXPECT_NEAR(exported.echX, 400.0f / 11.0f, 1e-3f);
    EXPECT_NEAR(exported.echY, 300.0f / 11.0f, 1e-3f);
    // The control's own framing is left as it was.
    EXPECT_EQ(chart.GetCadrage().echX, own.echX);
}

// ---------------------------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------------------------

TEST(ChartConversions, PixelsRoundTripAndOrientation) {
    const t_liste_vect2 list = points({{-3.0f, 1.0f}, {8.0f, 12.0f}});
    CountingChart chart(kW, kH);
    cartesian(chart);
    chart.GetListeElements().ajouter(point_element(list));
    // Computed on first use, without a redraw.
    EXPECT_FALSE(chart.GetCadrage().cadreOk);
    // The result is not needed; the call makes the model compute its framing, and the counter then
    // shows that no redraw was involved.
    chart.ReelToCanvas({0.0f, 0.0f});
    EXPECT_TRUE(chart.GetCadrage().cadreOk);
    EXPECT_EQ(chart.immediate, 0);
    const t_cadrage f = chart.GetCadrage();
    const t_vect2 corner = chart.ReelToCanvas({f.CadreMinX, f.CadreMinY});
    // The range's lower-left corner sits at the margins, y counted down from the bottom.
    EXPECT_NEAR(corner[0], 10.0f, 1e-3f);
    EXPECT_NEAR(corner[1], 110.0f, 1e-3f);
    const t_vect2 top = chart.ReelToCanvas({f.CadreMaxX, f.CadreMaxY});
    EXPECT_NEAR(top[0], 210.0f, 1e-3f);
    EXPECT_NEAR(top[1], 10.0f, 1e-3f);
    // The last point lies outside the visible range: conversions carry on past the plot and do not
    // clamp.
    for (const t_vect2 p : {t_vect2{-3.0f, 1.0f}, t_vect2{2.5f, 7.25f}, t_vect2{100.0f, -50.0f}}) {
        const t_vect2 back = chart.CanvasToReel(chart.ReelToCanvas(p));
        EXPECT_NEAR(back[0], p[0], 1e-4f);
        EXPECT_NEAR(back[1], p[1], 1e-4f);
    }
    EXPECT_NEAR(chart.DistReelToCanvas(2.0f), 2.0f * f.echX, 1e-4f);
    // Three pixels along both axes, in drawing units.
    EXPECT_NEAR(chart.GetEpsilon(), std::hypot(3.0f / f.echX, 3.0f / f.echY), 1e-5f);
}

TEST(ChartConversions, PolarForms) {
    struct Case {
        bool vertical;
        bool clockwise;
        t_vect2 cartesian;
        t_vect2 polar;
    };
    // A polar pair is (degrees, radius). The plain angle runs counterclockwise from the x axis,
    // with 180 for (-1, 0) rather than -180. A vertical axis takes off 90, so 180 becomes 90 and 0
    // becomes -90. The clockwise sense then flips the sign: with both set, (1, 0) goes from 0 to
    // -90 to 90.
    const Case cases[] = {
        {false, false, {-1.0f, 0.0f}, {180.0f, 1.0f}},
        {false, false, {0.0f, 0.0f}, {0.0f, 0.0f}},
        {false, false, {0.0f, 2.0f}, {90.0f, 2.0f}},
        {false, false, {0.0f, -2.0f}, {-90.0f, 2.0f}},
        {false, false, {-1.0f, -1.0f}, {-135.0f, std::sqrt(2.0f)}},
        {true, false, {0.0f, 2.0f}, {0.0f, 2.0f}},
        {true, false, {-1.0f, 0.0f}, {90.0f, 1.0f}},
        {true, false, {1.0f, 0.0f}, {-90.0f, 1.0f}},
        {false, true, {0.0f, 2.0f}, {-90.0f, 2.0f}},
        {false, true, {0.0f, -2.0f}, {90.0f, 2.0f}},
        {true, true, {1.0f, 0.0f}, {90.0f, 1.0f}},
        {true, true, {-1.0f, 0.0f}, {-90.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cartesian[0]) + ", " + std::to_string(c.cartesian[1]) +
                     (c.vertical ? " vertical" : "") + (c.clockwise ? " clockwise" : ""));
        CountingChart chart(kW, kH);
        chart.SetAxeOriginePolaireVert(c.vertical);
        chart.SetSensPolaireInverse(c.clockwise);
        const t_vect2 polar = chart.ReelToPolaire(c.cartesian);
        EXPECT_NEAR(polar[0], c.polar[0], 1e-4f);
        EXPECT_NEAR(polar[1], c.polar[1], 1e-5f);
        const t_vect2 back = chart.PolaireToReel(polar);
        EXPECT_NEAR(back[0], c.cartesian[0], 1e-5f);
        EXPECT_NEAR(back[1], c.cartesian[1], 1e-5f);
    }
}

// ---------------------------------------------------------------------------------------------
// Zoom and pan
// ---------------------------------------------------------------------------------------------

TEST(ChartZoom, ZoomInKeepsThePointUnderThePointerAndStopsAtTheLimit) {
    const t_liste_vect2 list = points({{0.0f, 0.0f}, {10.0f, 10.0f}});
    CountingChart chart(kW, kH);
    cartesian(chart);
    chart.GetListeElements().ajouter(point_element(list));
    framed(chart);
    const t_vect2 under = chart.CanvasToReel({60.0f, 40.0f});
    // One step divides the visible width by 1.2, here from 11 to 9.17 units, about the given
    // pixel. The flag turns the limits on, and the last argument is the smallest share of the
    // content that may remain in view. Zooming also switches to fixed ranges and ends the
    // accumulated frame.
    chart.ZoomIn(60, 40, true, 0.5f);
    EXPECT_TRUE(chart.GetFixedRanges());
    EXPECT_FALSE(chart.GetCadrageHistorique());
    const t_vect2 after = chart.CanvasToReel({60.0f, 40.0f});
    EXPECT_NEAR(after[0], under[0], 1e-4f);
    EXPECT_NEAR(after[1], under[1], 1e-4f);
    EXPECT_NEAR(chart.GetCadrage().CadreMaxX - chart.GetCadrage().CadreMinX, 11.0f / 1.2f, 1e-4f);

    // The view never shows less than half of the 10-unit content: 11 / 1.2^4 is the last width
    // above 5.
    for (int i = 0; i < 10; ++i)
        chart.ZoomIn(60, 40, true, 0.5f);
    // The zoom before the loop was the first step, so three of the ten take effect; a fifth step
    // would leave 11 / 1.2^5 = 4.42 units and is refused.
    EXPECT_NEAR(chart.GetCadrage().CadreMaxX - chart.GetCadrage().CadreMinX, 11.0f / std::pow(1.2f, 4.0f),
                1e-4f);
}

TEST(ChartZoom, ZoomOutPastTheContentReturnsToAutomaticFramingOnce) {
    const t_liste_vect2 list = points({{0.0f, 0.0f}, {10.0f, 10.0f}});
    CountingChart chart(kW, kH);
    cartesian(chart);
    chart.GetListeElements().ajouter(point_element(list));
    const Range automatic = range_of(framed(chart));
    // Pixel (110, 60) is the centre of the 220 x 120 chart. The two steps take the width from 11
    // to 9.17 and then 7.64 units.
    chart.ZoomIn(110, 60, true, 0.001f);
    chart.ZoomIn(110, 60, true, 0.001f);
    chart.immediate = 0;

    // Back out: the first step still fits the content, the next ones would show more than it.
    chart.ZoomOut(110, 60, true, 0.001f);
    EXPECT_EQ(chart.immediate, 1);
    // This step would widen 9.17 units to 11, more than the 10 of the content, so the model gives
    // up the fixed ranges and frames automatically, with a single redraw.
    chart.ZoomOut(110, 60, true, 0.001f);
    EXPECT_EQ(chart.immediate, 2);
    EXPECT_FALSE(chart.GetFixedRanges());
    EXPECT_TRUE(chart.GetCadrageHistorique());
    expect_range(chart.GetCadrage(), automatic, 1e-4f);
    // The framing is automatic already, so nothing changes and the counter must stay at 2.
    chart.ZoomOut(110, 60, true, 0.001f);
    EXPECT_EQ(chart.immediate, 2);
    EXPECT_FALSE(chart.GetFixedRanges());
    expect_range(chart.GetCadrage(), automatic, 1e-4f);

    // Without limits the view does zoom out.
    chart.ZoomOut(110, 60, false, 0.001f);
    EXPECT_EQ(chart.immediate, 3);
    EXPECT_NEAR(chart.GetCadrage().CadreMaxX - chart.GetCadrage().CadreMinX, 11.0f * 1.2f, 1e-4f);
}

TEST(ChartZoom, RelativeFrameDoesNotMove) {
    CountingChart chart(kW, kH);
    const Range before = range_of(framed(chart));
    // Limits are off here, so it is the relative frame itself that holds the view. The fixed-range
    // flag is still set, though the bounds stay exactly equal.
    chart.ZoomIn(50, 50, false, 0.001f);
    chart.DeplacerVue(30, 10);
    EXPECT_TRUE(chart.GetFixedRanges());
    expect_range(chart.GetCadrage(), before, 0.0f);
}

TEST(ChartZoom, PanMovesByThePixelVector) {
    const t_liste_vect2 list = points({{0.0f, 0.0f}, {10.0f, 10.0f}});
    CountingChart chart(kW, kH);
    cartesian(chart);
    chart.GetListeElements().ajouter(point_element(list));
    const t_cadrage before = framed(chart);
    chart.DeplacerVue(20, 10);
    const t_cadrage after = chart.GetCadrage();
    EXPECT_TRUE(chart.GetFixedRanges());
    // The vector moves the window over the drawing: 20 pixels to the right raise the x bounds by
    // 20 / 18.18 = 1.1 units. Pixel y points down, so 10 pixels lower the y bounds by 10 / 9.09 =
    // 1.1.
    EXPECT_NEAR(after.CadreMinX - before.CadreMinX, 20.0f / before.echX, 1e-4f);
    EXPECT_NEAR(after.CadreMaxY - before.CadreMaxY, -10.0f / before.echY, 1e-4f);
    EXPECT_NEAR(after.echX, before.echX, 1e-3f);

    // Accumulation is on again after this call. The panned range, x from 0.6 to 11.6, must not
    // enter the accumulated frame, or the right bound would stay past 10.5.
    chart.Recadrer();
    EXPECT_FALSE(chart.GetFixedRanges());
    EXPECT_TRUE(chart.GetCadrageHistorique());
    expect_range(framed(chart), range_of(before), 1e-4f);
}

TEST(ChartProperties, FramingWritesInvalidateOthersOnlyRepaint) {
    const std::vector<std::pair<const char*, std::function<void(GraphicEditorModel&)>>> invalidating = {
        {"RepereRelatif", [](GraphicEditorModel& c) { c.SetRepereRelatif(false); }},
        {"AbsoluEnRelatif", [](GraphicEditorModel& c) { c.SetAbsoluEnRelatif(false); }},
        {"InverseXEnRelatif", [](GraphicEditorModel& c) { c.SetInverseXEnRelatif(true); }},
        {"DessinerLesAbscisses", [](GraphicEditorModel& c) { c.SetDessinerLesAbscisses(false); }},
        {"DessinerLesOrdonnees", [](GraphicEditorModel& c) { c.SetDessinerLesOrdonnees(false); }},
        {"DessinerLaGrille", [](GraphicEditorModel& c) { c.SetDessinerLaGrille(false); }},
        {"DessinerLesAxes", [](GraphicEditorModel& c) { c.SetDessinerLesAxes(false); }},
        {"DessinerUnCadre", [](GraphicEditorModel& c) { c.SetDessinerUnCadre(false); }},
        {"Marge", [](GraphicEditorModel& c) { c.SetMarge(4); }},
    };
    // Orthonorme and FixedRanges take part in framing, yet writing them leaves cadreOk true, so
    // that flag does not tell that one of them has changed.
    const std::vector<std::pair<const char*, std::function<void(GraphicEditorModel&)>>> repainting = {
        {"CadrageHistorique", [](GraphicEditorModel& c) { c.SetCadrageHistorique(true); }},
        {"Orthonorme", [](GraphicEditorModel& c) { c.SetOrthonorme(true); }},
        {"FixedRanges", [](GraphicEditorModel& c) { c.SetFixedRanges(true); }},
        {"CouleurFond", [](GraphicEditorModel& c) { c.SetCouleurFond(0xFF000000u); }},
    };
    // A fresh chart, already framed, is used for each write, so a cleared flag and the one
    // deferred request can be laid to that write alone.
    for (const auto& [name, write] : invalidating) {
        SCOPED_TRACE(name);
        CountingChart chart(kW, kH);
        framed(chart);
        write(chart);
        EXPECT_FALSE(chart.GetCadrage().cadreOk);
        EXPECT_EQ(chart.deferred, 1);
    }
    for (const auto& [name, write] : repainting) {
        SCOPED_TRACE(name);
        CountingChart chart(kW, kH);
        framed(chart);
        write(chart);
        EXPECT_TRUE(chart.GetCadrage().cadreOk);
        EXPECT_EQ(chart.deferred, 1);
    }
}

TEST(ChartProperties, RedrawClearsTheBitmapToTheBackground) {
    CountingChart chart(kW, kH);
    chart.SetCouleurFond(0xFF102030u);
    chart.Retracer(true);
    EXPECT_EQ(chart.GetBitmap().size(), QSize(kW, kH));
    // This pixel lies in the 10-pixel margin, outside the plot, where the plain background is
    // expected.
    EXPECT_EQ(chart.GetBitmap().pixel(5, 5), 0xFF102030u);
    EXPECT_EQ(chart.immediate, 1);
}

// Points become pixels at 96 to the inch: 8 * 96 / 72 = 10.67, rounded to 11. Results are held
// between 1 and 2000, so zero, negative and NaN sizes give 1, and a million points give 2000.
TEST(ChartText, PointSizesBecomeBoundedPixelSizes) {
    struct Case {
        double points;
        int32_t pixels;
    };
    // 1.875 points are 2.5 pixels, which round to the even 2.
    const Case cases[] = {{8.0, 11}, {7.5, 10}, {1.875, 2}, {0.0, 1}, {-4.0, 1}, {1e6, 2000}, {NAN, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(chart_pixel_size(c.points), c.pixels) << c.points;
    const QFont font = chart_font("MS Sans Serif", 8.0);
    EXPECT_EQ(font.pixelSize(), 11);
    const QSize eight = chart_text_extent(font, QStringLiteral("8p"));
    const QSize longer = chart_text_extent(font, QStringLiteral("8p8p"));
    EXPECT_GT(eight.height(), 0);
    // Exact doubling holds only if character widths add up with no kerning or rounding between the
    // repeats.
    EXPECT_EQ(longer.width(), 2 * eight.width());
    EXPECT_EQ(longer.height(), eight.height());
}

} // namespace
} // namespace tv
