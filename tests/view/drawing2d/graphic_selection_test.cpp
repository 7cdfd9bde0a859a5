#include "view/drawing2d/graphic_editor_model.h"

#include "chart_test_support.h"
#include "curves/courbe_bezier.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tv {
namespace {

using test::CountingChart;
using test::point_element;
using test::points;

// A 220 x 120 chart showing drawing units (0, 0)-(200, 100) at one pixel each: drawing (x, y) is
// pixel (x + 10, 110 - y).
class SceneChart : public CountingChart {
public:
    SceneChart() : CountingChart(220, 120) {
        SetRepereRelatif(false);
        SetFixedRanges(true);
        SetminXminY({0.0f, 0.0f});
        SetmaxXmaxY({200.0f, 100.0f});
    }
    // The drawing point under a pixel.
    static t_vect2 at(float px, float py) { return {px - 10.0f, 110.0f - py}; }
    // Elements are added in order; each keeps its point list alive in the scene.
    t_GraphicElement& add(std::initializer_list<t_vect2> pixels) {
        auto list = std::make_unique<t_liste_vect2>();
        for (const t_vect2& p : pixels)
            list->Edit()->push_back(at(p[0], p[1]));
        t_GraphicElement e = GraphicElementParDefaut;
        e.TaillePoint = 1.0f;
        GetListeElements().ajouter(e, std::move(list));
        return *GetListeElements().GetElementPtr(GetListeElements().GetCount() - 1);
    }
    t_selectionGraphicEditor pick(int32_t x, int32_t y, bool segments = true, bool pointsFirst = false,
                                  int32_t selected = -1) {
        return PointEn(x, y, 3, segments, pointsFirst, selected);
    }
};

void expect_empty(const t_selectionGraphicEditor& s) {
    EXPECT_EQ(s.idElement, -1);
    EXPECT_EQ(s.idPoint, -1);
    EXPECT_EQ(s.ptrGraphicElement, nullptr);
    EXPECT_EQ(s.GraphicElement.Tag1, GraphicElementParDefaut.Tag1);
    EXPECT_EQ(s.GraphicElement.TaillePoint, GraphicElementParDefaut.TaillePoint);
    EXPECT_EQ(s.GraphicElement.ListePoints, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Thresholds and priorities
// ---------------------------------------------------------------------------------------------

TEST(ChartSelection, PointAndSegmentThresholds) {
    SceneChart chart;
    chart.add({{50.0f, 50.0f}, {150.0f, 50.0f}}).TaillePoint = 6.0f;
    struct Case {
        int32_t x, y, seuil;
        int32_t idElement, idPoint;
    };
    const Case cases[] = {
        {53, 50, 3, 0, 0},                         // exactly the threshold away: hit
        {50, 56, 3, 0, 0},                         // within the marker's 6 pixels
        {50, 57, 3, -1, -1},                       // beyond both
        {100, 53, 3, 0, -1},                       // the segment within 3 pixels
        {100, 54, 3, -1, -1}, {100, 57, 7, 0, -1}, // a larger threshold widens the segment test too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        const t_selectionGraphicEditor s = chart.PointEn(c.x, c.y, c.seuil, true, false, -1);
        EXPECT_EQ(s.idElement, c.idElement);
        EXPECT_EQ(s.idPoint, c.idPoint);
    }
    // The hit refers to the record in the list and carries a copy of it.
    const t_selectionGraphicEditor hit = chart.pick(50, 50);
    EXPECT_EQ(hit.ptrGraphicElement, chart.GetListeElements().GetElementPtr(0));
    EXPECT_EQ(hit.GraphicElement.TaillePoint, 6.0f);
}

TEST(ChartSelection, PointPriorityOverAnEarlierNearerLine) {
    SceneChart chart;
    chart.add({{20.0f, 60.0f}, {180.0f, 60.0f}}).DessinerPointControle = false;
    chart.add({{100.0f, 64.0f}});
    // The line is 1 pixel away and found first; the point is 3 pixels away.
    const t_selectionGraphicEditor line = chart.pick(100, 61);
    EXPECT_EQ(line.idElement, 0);
    EXPECT_EQ(line.idPoint, -1);
    const t_selectionGraphicEditor point = chart.pick(100, 61, true, true);
    EXPECT_EQ(point.idElement, 1);
    EXPECT_EQ(point.idPoint, 0);
}

TEST(ChartSelection, PreferredElementWinsOverANearerEarlierPoint) {
    SceneChart chart;
    chart.add({{50.0f, 50.0f}});
    chart.add({{52.0f, 50.0f}});
    EXPECT_EQ(chart.pick(50, 50).idElement, 0);
    chart.GetListeElements().GetElementPtr(1)->SelectionnerEnPriorite = true;
    EXPECT_EQ(chart.pick(50, 50).idElement, 1);
    // Between two preferred elements the nearer one wins again.
    chart.GetListeElements().GetElementPtr(0)->SelectionnerEnPriorite = true;
    EXPECT_EQ(chart.pick(50, 50).idElement, 0);
}

TEST(ChartSelection, AllHitsThinToOneEntryPerElement) {
    SceneChart chart;
    chart.add({{50.0f, 50.0f}, {53.0f, 50.0f}});
    chart.add({{51.0f, 52.0f}});
    t_liste_selectionGraphicEditor hits;
    chart.SelectionEn(51, 50, 3, true, false, hits, false);
    // Element 0: two points and its segment, thinned to its first point hit; then element 1.
    ASSERT_EQ(hits.GetCount(), 2);
    EXPECT_EQ(hits.get_element(0).idElement, 0);
    EXPECT_EQ(hits.get_element(0).idPoint, 0);
    EXPECT_EQ(hits.get_element(1).idElement, 1);
    EXPECT_EQ(hits.get_element(1).idPoint, 0);

    // A segment hit followed by a point hit of the same element keeps the point.
    chart.GetListeElements().GetElementPtr(0)->DessinerPointControle = false;
    chart.SelectionEn(51, 50, 3, true, false, hits, false);
    ASSERT_EQ(hits.GetCount(), 2);
    EXPECT_EQ(hits.get_element(0).idPoint, -1);
}

TEST(ChartSelection, KeepsTheSelectedElementWhenItIsUnderThePointer) {
    SceneChart chart;
    chart.add({{50.0f, 50.0f}});
    chart.add({{150.0f, 50.0f}});
    chart.add({{52.0f, 50.0f}});
    EXPECT_EQ(chart.pick(50, 50, true, true, -1).idElement, 0);
    EXPECT_EQ(chart.pick(50, 50, true, true, 2).idElement, 2);
    // An element not under the pointer gives the first hit.
    EXPECT_EQ(chart.pick(50, 50, true, true, 1).idElement, 0);
}

TEST(ChartSelection, LimitsMasksAndSwitches) {
    SceneChart chart;
    t_GraphicElement& e = chart.add({{50.0f, 50.0f}, {100.0f, 50.0f}, {150.0f, 50.0f}});
    e.EditerSeulementLimites = true;
    EXPECT_EQ(chart.pick(50, 50, false).idPoint, 0);
    EXPECT_EQ(chart.pick(150, 50, false).idPoint, 2);
    expect_empty(chart.pick(100, 50, false));

    e.EditerSeulementLimites = false;
    t_liste_Boolean shown;
    for (const bool b : {true, false, true})
        shown.ajouter(b);
    e.ListePointsADessiner = &shown;
    expect_empty(chart.pick(100, 50, false));
    shown.ajouter(true); // another length: the mask no longer applies
    EXPECT_EQ(chart.pick(100, 50, false).idPoint, 1);

    e.Editer = false;
    expect_empty(chart.pick(100, 50));
    SceneChart empty;
    expect_empty(empty.pick(100, 50));
}

TEST(ChartSelection, CentreIsAWholeElementHit) {
    SceneChart chart;
    t_GraphicElement& e = chart.add({});
    e.DessinerCentre = true;
    e.Centre = SceneChart::at(70.0f, 40.0f);
    const t_selectionGraphicEditor s = chart.pick(72, 40);
    EXPECT_EQ(s.idElement, 0);
    EXPECT_EQ(s.idPoint, -1);
}

// ---------------------------------------------------------------------------------------------
// Curves and pictures
// ---------------------------------------------------------------------------------------------

TEST(ChartSelection, BezierNodesAndHandles) {
    // The curve in chord coordinates over a chart of (-0.1, -0.5)-(1.1, 0.5).
    t_courbe_bezier curve({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    curve.diviser(0.5f);
    ASSERT_EQ(curve.GetNbPointsControle(), 3);
    CountingChart chart(220, 120);
    chart.SetRepereRelatif(false);
    chart.SetFixedRanges(true);
    chart.SetminXminY({-0.1f, -0.5f});
    chart.SetmaxXmaxY({1.1f, 0.5f});
    t_GraphicElement e = GraphicElementParDefaut;
    e.Courbe = &curve;
    chart.GetListeElements().ajouter(e);
    const auto pick_at = [&](int32_t id) {
        const t_vect2 p = chart.ReelToCanvas(curve.get_point_controle_adim(id));
        return chart.PointEn(int32_t(Round(p[0])), int32_t(Round(p[1])), 2, false, true, -1).idPoint;
    };
    for (const int32_t node : {0, 2, 10})
        EXPECT_EQ(pick_at(node), node);
    EXPECT_EQ(pick_at(3), 3);
    EXPECT_EQ(pick_at(4), 4);
    EXPECT_EQ(pick_at(11), 16);
    EXPECT_EQ(pick_at(12), 17);

    curve.SetIsPolyline(true);
    for (const int32_t handle : {3, 4, 11, 12}) {
        const int32_t id = pick_at(handle);
        EXPECT_TRUE(id == -1 || id == 0 || id == 2 || id == 10) << handle << " gave " << id;
    }
}

TEST(ChartSelection, RotatedPictureIsHitInsideOnly) {
    SceneChart chart;
    QImage picture(20, 10, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    t_GraphicElement e = GraphicElementParDefaut;
    e.Bitmap32 = &picture;
    e.BitmapPosX = 50.0f;
    e.BitmapPosY = 30.0f;
    e.BitmapRotation = 90.0f;
    chart.GetListeElements().ajouter(e);
    // Turned a quarter about its centre (60, 35): it covers x 55..65 and y 25..45.
    const auto pixel = [](float x, float y) { return t_vect2{x + 10.0f, 110.0f - y}; };
    const t_vect2 inside = pixel(60.0f, 43.0f);
    const t_vect2 unturned = pixel(68.0f, 35.0f);
    const t_selectionGraphicEditor hit = chart.pick(int32_t(inside[0]), int32_t(inside[1]));
    EXPECT_EQ(hit.idElement, 0);
    EXPECT_EQ(hit.idPoint, -1);
    expect_empty(chart.pick(int32_t(unturned[0]), int32_t(unturned[1])));
}

TEST(ChartSelection, PinIsHitWhereItIsDrawnAtEveryZoom) {
    QImage pin(20, 10, QImage::Format_ARGB32_Premultiplied);
    pin.fill(Qt::blue);
    for (const float unitsAcross : {200.0f, 100.0f}) {
        SCOPED_TRACE(unitsAcross);
        SceneChart chart;
        chart.SetmaxXmaxY({unitsAcross, unitsAcross / 2.0f});
        t_GraphicElement e = GraphicElementParDefaut;
        e.Bitmap32 = &pin;
        e.Bitmap32Puce = true;
        e.BitmapPosX = 50.0f;
        e.BitmapPosY = 25.0f;
        chart.GetListeElements().ajouter(e);
        const t_vect2 c = chart.ReelToCanvas({50.0f, 25.0f});
        const auto cx = int32_t(Round(c[0]));
        const auto cy = int32_t(Round(c[1]));
        // 20 x 10 pixels centred on its position, whatever the scale.
        EXPECT_EQ(chart.pick(cx + 8, cy).idElement, 0);
        EXPECT_EQ(chart.pick(cx - 8, cy + 3).idElement, 0);
        expect_empty(chart.pick(cx + 12, cy));
        expect_empty(chart.pick(cx, cy + 7));
    }
}

// ---------------------------------------------------------------------------------------------
// Lists and colours
// ---------------------------------------------------------------------------------------------

TEST(ChartLists, ElementListAppendsReplacesAndOwnsOnlyWhatItWasGiven) {
    t_liste_GraphicElement list;
    t_GraphicElement e = GraphicElementParDefaut;
    e.Tag1 = 1;
    list.set_element(-1, e);
    e.Tag1 = 2;
    list.set_element(1, e);
    ASSERT_EQ(list.GetCount(), 2);
    t_GraphicElement* first = list.GetElementPtr(0);
    e.Tag1 = 3;
    list.set_element(1, e);
    for (int i = 0; i < 20; ++i)
        list.ajouter(e);
    // Records keep their place while the list grows.
    EXPECT_EQ(list.GetElementPtr(0), first);
    EXPECT_EQ(first->Tag1, 1);
    EXPECT_EQ(list.get_element(1).Tag1, 3);
    EXPECT_THROW(list.get_element(22), EListError);
    EXPECT_THROW(list.get_element(-1), EListError);
    EXPECT_THROW(list.supprimer(22), EListError);

    // A list handed over (here an empty one) is freed with its element; a list the client keeps
    // is left alive (the sanitizers would report either fault).
    const t_liste_vect2 kept = points({{1.0f, 2.0f}});
    list.vider();
    list.ajouter(e, std::make_unique<t_liste_vect2>());
    list.ajouter(point_element(kept));
    list.ajouter(e, std::make_unique<t_liste_vect2>(points({{3.0f, 4.0f}})));
    EXPECT_EQ(list.get_element(2).ListePoints->get_element(0)[1], 4.0f);
    list.supprimerEtDesallouer(0);
    list.viderEtDessalouer();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(kept.get_element(0)[1], 2.0f);
}

TEST(ChartLists, SelectionAndDimensionLists) {
    t_liste_selectionGraphicEditor hits;
    t_selectionGraphicEditor s;
    s.idElement = 4;
    hits.ajouter(s);
    EXPECT_EQ(hits.get_element(0).idElement, 4);
    EXPECT_THROW(hits.get_element(1), EListError);
    hits.supprimer(0);
    EXPECT_EQ(hits.GetCount(), 0);

    t_liste_GraphicCotation dims;
    t_GraphicCotation d;
    d.Text = "L";
    dims.Add(d);
    EXPECT_EQ(dims.get_element(0).Text, "L");
    EXPECT_THROW(dims.supprimer(3), EListError);
    dims.vider();
    EXPECT_EQ(dims.GetCount(), 0);
}

TEST(ChartColours, ElementColoursToArgb) {
    struct Case {
        TColor colour;
        int32_t opacity;
        uint32_t argb;
    };
    const Case cases[] = {
        {0x0000FF, 255, 0xFFFF0000u},            // red in the low byte
        {0x808000, 128, 0x80008080u},            // teal at half opacity
        {0x123456, 300, 0xFF563412u},            // opacity limited to 255
        {0xFFFFFF, -5, 0x00FFFFFFu},             // and to 0
        {TColor(0xFF0000FEu), 255, 0xFF000000u}, // a system colour without a role: black
    };
    for (const Case& c : cases)
        EXPECT_EQ(color_to_argb(c.colour, c.opacity), c.argb) << std::hex << c.colour;
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(color_to_argb(TColor(0xFF000005u), 255), palette.color(QPalette::Base).rgb());
    EXPECT_EQ(color_to_argb(TColor(0xFF00000Du), 255), palette.color(QPalette::Highlight).rgb());
    EXPECT_EQ(color_to_argb(TColor(0xFF000011u), 200) >> 24, 200u);
}

} // namespace
} // namespace tv
