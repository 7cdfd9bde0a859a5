// The sail chart window on the offscreen platform: what a redraw puts into the chart control, where
// labels go, what presses, moves and releases do, control-point editing, files and dropped files,
// the read-only mode, new items, the picture and the window placement.
#include "view/windows/form_sail_chart.h"

#include "platform/jpeg_codec.h"
#include "platform/stream.h"
#include "settings/tarvano_software.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidgetAction>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::RecordingNotifier;
using test::TempDir;

// A zone (or curve) through the given control points; a zone's list is closed here. Every point is
// a corner, so the outline is the control polygon itself.
std::unique_ptr<t_ZoneSailChart> sc_item(const std::vector<t_vect2>& p_points, const std::string& p_name,
                                         const std::string& p_group = {}, int32_t p_type = 0,
                                         t_coulRGB p_colour = {200, 50, 50}) {
    auto zone = std::make_unique<t_ZoneSailChart>();
    for (const t_vect2& p : p_points) {
        // Points and kinds are parallel lists: each point needs its kind at the same index, here 1
        // for a corner.
        zone->f_PtsControleContour.Ajouter(p);
        zone->f_TypePtsControleContour.ajouter(1);
    }
    // Type 0 is a closed zone: its first point is repeated at the end, so four corners become five
    // entries. Other types stay open. p_points must not be empty.
    if (p_type == 0) {
        zone->f_PtsControleContour.Ajouter(p_points.front());
        zone->f_TypePtsControleContour.ajouter(1);
    }
    zone->f_nomZone = p_name;
    zone->f_groupZone = p_group;
    zone->f_typeZone = p_type;
    zone->f_couleurZone = p_colour;
    return zone;
}

std::unique_ptr<t_ZoneSailChart> sc_square(float p_x0, float p_y0, float p_x1, float p_y1,
                                           const std::string& p_name, const std::string& p_group = {}) {
    // The corners go round from (x0, y0), so in the closed list index 1 is (x1, y0), index 2 is
    // (x1, y1) and index 4 repeats index 0. Tests address points by these indexes.
    return sc_item({{p_x0, p_y0}, {p_x1, p_y0}, {p_x1, p_y1}, {p_x0, p_y1}}, p_name, p_group);
}

std::vector<int32_t> sc_selection(const TFormSailChart& p_window) {
    // The order is kept, because the first entry is the primary selection.
    std::vector<int32_t> result;
    for (int32_t k = 0; k < p_window.f_listeZoneSelected.GetCount(); ++k)
        result.push_back(p_window.f_listeZoneSelected.get_valeur(k));
    return result;
}

void sc_select(TFormSailChart& p_window, const std::vector<int32_t>& p_zones) {
    // Replaces the list only. The drawn elements and the tool panel follow at the next redraw, so
    // callers run Dessiner where they need them.
    p_window.f_listeZoneSelected.vider();
    for (int32_t zone : p_zones)
        p_window.f_listeZoneSelected.ajouter(zone);
}

// The outline elements of a redraw (every other element before the readout).
std::vector<t_GraphicElement> sc_outlines(TFormSailChart& p_window) {
    const t_liste_GraphicElement& elements = p_window.GetGraphicEditor().GetListeElements();
    std::vector<t_GraphicElement> result;
    // Each item gives two elements, its outline and its control points, and one readout ends the
    // list. Four items give 9 elements: 0, 2, 4 and 6 are taken, and 8 is left out because 8 + 1
    // is not below 9.
    for (int32_t k = 0; k + 1 < elements.GetCount(); k += 2)
        result.push_back(elements.get_element(k));
    return result;
}

// Answers the next file dialog with that file name.
void sc_answer_file_dialog(const QString& p_file) {
    // The command under test blocks inside the modal dialog, so the answer is queued first and
    // runs in the dialog's own event loop.
    QTimer::singleShot(0, [p_file] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(p_file);
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            // No file dialog is up yet: try again on the next turn of the loop. Without a dialog
            // to come this would go on for ever, so call it only right before a command that opens
            // one.
            sc_answer_file_dialog(p_file);
        }
    });
}

std::string sc_read_text(const std::string& p_file) {
    const std::vector<uint8_t> bytes = read_file_bytes(p_file);
    return {bytes.begin(), bytes.end()};
}

// Gives each test a shown chart window of fixed size, an empty chart and a notifier that records
// messages and answers questions. Settings are shared by the process, so they are saved first and
// put back last.
class FormSailChartTest : public testing::Test {
protected:
    void SetUp() override {
        f_saved = config();
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        // The values -1 stand for a placement never stored, so the window opens at its default
        // place.
        config().confWindows.confFormSailChart = {false, -1, -1, -1, -1, 0};
        config().Misc.InvertMouseWheelZoom = false;
        window = std::make_unique<TFormSailChart>();
        // The pointer tests count in pixels, and how much chart a pixel covers depends on this
        // size.
        window->resize(640, 480);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // Destroying the window stores its placement in the settings, so this must come before
        // they are restored.
        window.reset();
        config() = f_saved;
    }
    static t_configRecord& config() { return tarvano_software().GetSettings().f_config; }

    TGraphicEditor32& chart() { return window->GetGraphicEditor(); }
    t_SailChart& sail_chart() { return *window->f_SailChart; }

    // Two squares side by side: zone 0 over TWA 10..20, zone 1 over 30..40, TWS 10..20.
    void two_squares() {
        sail_chart().ajouter(sc_square(10, 10, 20, 20, "A"));
        sail_chart().ajouter(sc_square(30, 10, 40, 20, "B"));
        // The redraw creates the elements and the framing that pixel_of relies on.
        window->Dessiner();
    }
    // Pointer events work on whole pixels, so the result can be up to half a pixel from the exact
    // point on each axis.
    QPoint pixel_of(t_vect2 p_point) {
        const t_vect2 p = chart().ReelToCanvas(p_point);
        return {static_cast<int>(std::lround(p[0])), static_cast<int>(std::lround(p[1]))};
    }
    // p_button is the button that caused the event and p_buttons those held after it: a move has
    // no causing button and a release leaves none held. sendEvent returns after handling, so
    // results can be checked at once.
    void send(QEvent::Type p_type, Qt::MouseButton p_button, Qt::MouseButtons p_buttons,
              Qt::KeyboardModifiers p_modifiers, QPoint p_at) {
        QMouseEvent event(p_type, QPointF(p_at), chart().mapToGlobal(QPointF(p_at)), p_button, p_buttons,
                          p_modifiers);
        QApplication::sendEvent(&chart(), &event);
    }

    // Declared before the window, so it is in place before the window is built and lasts until the
    // window is gone.
    RecordingNotifier notifier;
    std::unique_ptr<TFormSailChart> window;

private:
    t_configRecord f_saved;
};

// ---- redraw ---------------------------------------------------------------------------------

TEST_F(FormSailChartTest, RedrawColoursOpacitiesAndPassOrder) {
    // Zones and curves alternate in the chart (0 zone, 1 curve, 2 zone, 3 curve), so an order by
    // passes differs from the order of the list.
    sail_chart().ajouter(sc_square(10, 10, 20, 20, "White", {}));
    sail_chart().get_element(0)->f_couleurZone = {255, 255, 255};
    sail_chart().ajouter(sc_item({{0, 5}, {20, 8}, {40, 5}}, "Reef", {}, 1));
    sail_chart().ajouter(sc_square(30, 10, 40, 20, "Red"));
    sail_chart().ajouter(sc_item({{0, 25}, {20, 28}, {40, 25}}, "Reef2", {}, 1));
    window->Dessiner();

    std::vector<t_GraphicElement> outlines = sc_outlines(*window);
    ASSERT_EQ(outlines.size(), 4u);
    EXPECT_EQ(outlines[0].CouleurRemplissage, 0xDCDCDC); // near-white zone filled light grey
    // Colours are packed with red in the lowest byte: red 200 is C8, green and blue 50 are 32,
    // giving 0x3232C8.
    EXPECT_EQ(outlines[1].CouleurRemplissage, 0x3232C8);
    for (const t_GraphicElement& e : outlines)
        EXPECT_EQ(e.TransparenceRemplissage, 100);
    EXPECT_EQ(chart().GetListeElements().get_element(8).Titre, ""); // the readout comes last
    EXPECT_FALSE(chart().GetListeElements().get_element(8).UtilisePourCadrage);

    // Primary zone 2, secondary curve 1: unselected zones, unselected curves, selected zones, then
    // selected curves.
    sc_select(*window, {2, 1});
    window->Dessiner();
    outlines = sc_outlines(*window);
    std::vector<int32_t> order;
    for (const t_GraphicElement& e : outlines)
        order.push_back(e.Tag2);
    // Tag2 holds the item's index in the chart. Item 0 is the unselected zone, 3 the unselected
    // curve, 2 the selected zone and 1 the selected curve, each group drawn over the one before.
    EXPECT_EQ(order, (std::vector<int32_t>{0, 3, 2, 1}));
    // With a selection the unselected zone fades from 100 to 80 and the selected zone rises to
    // 200, while the selected curve is at 80 and is not filled.
    EXPECT_EQ(outlines[0].TransparenceRemplissage, 80);
    EXPECT_EQ(outlines[2].TransparenceRemplissage, 200);
    EXPECT_EQ(outlines[2].CouleurCourbe, 0x000000); // the primary zone's black line
    EXPECT_EQ(outlines[3].TransparenceRemplissage, 80);
    EXPECT_FALSE(outlines[3].Remplir);
    EXPECT_EQ(outlines[3].CentrageTitreVerti, CTV_Bottom);
    // The redraw also writes the first selected index into the chart, the field that read-only
    // mode takes its selection from.
    EXPECT_EQ(sail_chart().f_selectedZone, 2);

    // A primary curve is drawn thicker.
    sc_select(*window, {1});
    window->Dessiner();
    outlines = sc_outlines(*window);
    // Selected curves are the last pass, so this curve is the last outline, element 6, and its
    // control points are element 7.
    EXPECT_EQ(outlines.back().Tag2, 1);
    EXPECT_FLOAT_EQ(outlines.back().TailleCourbe, 2.0f);
    EXPECT_FLOAT_EQ(outlines.back().TaillePoint, 4.0f);
    const t_GraphicElement points = chart().GetListeElements().get_element(7);
    EXPECT_FLOAT_EQ(points.TaillePoint, 3.0f);
    EXPECT_EQ(points.CouleurPoints, 0x000000);
}

TEST_F(FormSailChartTest, GroupFilterShowsMatchingGroupsAndDropsVanishedEntries) {
    sail_chart().ajouter(sc_square(10, 10, 20, 20, "Genoa", "Jib"));
    sail_chart().ajouter(sc_square(30, 10, 40, 20, "Main1", "Main"));
    sail_chart().ajouter(sc_square(50, 10, 60, 20, "Blade", "jib"));
    // The filter holds upper-case names and compares without regard to case, so JIB matches both
    // Jib and jib.
    window->f_listeZoneGroupFilter = {"JIB", "KITE"};
    window->Dessiner();

    // KITE names no zone's group any more.
    EXPECT_EQ(window->f_listeZoneGroupFilter, (std::vector<std::string>{"JIB"}));
    std::vector<int32_t> shown;
    for (const t_GraphicElement& e : sc_outlines(*window))
        shown.push_back(e.Tag2);
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 2}));

    QMenu* menu = window->GetCommands().selectZone;
    window->TBXSubmenuItemSelectZonePopup();
    ASSERT_EQ(menu->actions().size(), 3);
    const auto box_of = [&](int k) {
        // Each entry is a check box inside a widget action, and its position is the item's index
        // in the chart.
        return qobject_cast<QCheckBox*>(qobject_cast<QWidgetAction*>(menu->actions()[k])->defaultWidget());
    };
    EXPECT_EQ(box_of(1)->text(), "Main1");
    // A zone hidden by the filter stays in the menu, in grey, and can still be selected from
    // there.
    EXPECT_EQ(box_of(1)->palette().color(QPalette::WindowText), QColor(Qt::gray));
    EXPECT_NE(box_of(0)->palette().color(QPalette::WindowText), QColor(Qt::gray));
    menu->actions()[1]->trigger();
    EXPECT_EQ(sc_selection(*window), (std::vector<int32_t>{1}));

    window->GetCommands().groupFilterSelectNone->trigger();
    // An empty filter hides nothing, so all three items are drawn.
    EXPECT_EQ(sc_outlines(*window).size(), 3u);

    window->GetCommands().groupFilterSelectAll->trigger();
    // The two spellings of one group give a single entry.
    EXPECT_EQ(window->f_listeZoneGroupFilter, (std::vector<std::string>{"JIB", "MAIN"}));
    QMenu* groups = window->GetCommands().groupFilter;
    window->TBXSubmenuItemGroupFilterPopup();
    window->TBXSubmenuItemGroupFilterPopup(); // rebuilt, not appended
    // Three fixed entries come before the groups, so the groups start at index 3. Two calls still
    // give five entries.
    ASSERT_EQ(groups->actions().size(), 5);
    EXPECT_EQ(groups->actions()[3]->text(), "JIB");
    groups->actions()[4]->trigger(); // MAIN leaves the filter
    EXPECT_EQ(window->f_listeZoneGroupFilter, (std::vector<std::string>{"JIB"}));
}

// ---- labels ---------------------------------------------------------------------------------

TEST(SailChartLabels, UncoveredPartCentroidAndCurveVertex) {
    t_polygone_2d zone;
    for (t_vect2 p : std::vector<t_vect2>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})
        zone.Ajouter(p);
    t_polygone_2d cover; // the right half of the zone, and beyond
    for (t_vect2 p : std::vector<t_vect2>{{5, -5}, {15, -5}, {15, 15}, {5, 15}})
        cover.Ajouter(p);
    // The right half of the zone lies under the cover. What remains spans 0 to 5 by 0 to 10, and
    // its middle is (2.5, 5).
    const t_vect2 half = TFormSailChart::ComputeZoneLabelPosition(0, zone, {&zone, &cover});
    EXPECT_NEAR(half[0], 2.5f, 1e-3f);
    EXPECT_NEAR(half[1], 5.0f, 1e-3f);

    // Not an obstacle (not shown): the centroid.
    const t_vect2 alone = TFormSailChart::ComputeZoneLabelPosition(0, zone, {&cover});
    EXPECT_NEAR(alone[0], 5.0f, 1e-4f);
    EXPECT_NEAR(alone[1], 5.0f, 1e-4f);

    // Wholly covered: the centroid.
    t_polygone_2d inner;
    for (t_vect2 p : std::vector<t_vect2>{{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}})
        inner.Ajouter(p);
    // Here the covering zone stands before the covered one, above it stood after: both orders
    // count as covering.
    const t_vect2 covered = TFormSailChart::ComputeZoneLabelPosition(0, inner, {&zone, &inner});
    EXPECT_NEAR(covered[0], 3.0f, 1e-4f);
    EXPECT_NEAR(covered[1], 3.0f, 1e-4f);

    // A curve: the vertex nearest the mean of its vertices.
    t_polygone_2d curve;
    for (t_vect2 p : std::vector<t_vect2>{{0, 0}, {4, 3}, {10, 0}, {12, 0}})
        curve.Ajouter(p);
    const t_vect2 vertex = TFormSailChart::ComputeZoneLabelPosition(1, curve, {&zone});
    // The mean is (6.5, 0.75). The vertex (4, 3) is about 3.36 away and (10, 0) about 3.58, so (4,
    // 3) is chosen.
    EXPECT_EQ(vertex, (t_vect2{4, 3}));
}

// ---- pointer --------------------------------------------------------------------------------

struct SailChartPointerStep {
    QEvent::Type type;
    Qt::MouseButton button; // of a press or release; the button held for a move
    Qt::KeyboardModifiers modifiers;
    t_vect2 at;   // chart point
    QPoint shift; // then pixels added
};

// One scripted gesture with the state before and after. A null QPoint in the last two fields means
// that the zone, or its first point, is not expected to be dragged.
struct SailChartPointerCase {
    const char* name;
    std::vector<int32_t> selectionBefore;
    bool locked;
    std::vector<SailChartPointerStep> steps;
    std::vector<int32_t> selectionAfter;
    // Zone 0 translated by the chart vector of these pixels.
    QPoint zoneMovedBy;
    // Zone 0's first (and so last) control point moved to its pixel plus these.
    QPoint firstPointMovedBy;
};

TEST_F(FormSailChartTest, ScriptedPresses) {
    constexpr auto P = QEvent::MouseButtonPress;
    constexpr auto M = QEvent::MouseMove;
    constexpr auto R = QEvent::MouseButtonRelease;
    constexpr auto L = Qt::LeftButton;
    constexpr auto S = Qt::ShiftModifier;
    constexpr Qt::KeyboardModifiers N = Qt::NoModifier;
    const t_vect2 insideA{15, 15};
    const t_vect2 insideB{35, 15};
    const t_vect2 leftOfB{28.5f, 15}; // 40 pixels further lies inside B
    const t_vect2 leftEdgeOfA{10, 15};
    const std::vector<SailChartPointerCase> cases = {
        {"click on a zone selects it",
         {1},
         false,
         {{P, L, N, insideA, {}}, {R, L, N, insideA, {}}},
         {0},
         {},
         {}},
        {"shift-click adds", {0}, false, {{P, L, S, insideB, {}}, {R, L, S, insideB, {}}}, {0, 1}, {}, {}},
        {"shift-click on a selected zone removes it",
         {0, 1},
         false,
         {{P, L, S, insideB, {}}, {R, L, S, insideB, {}}},
         {0},
         {},
         {}},
        {"a 40-pixel drag from empty space into a zone is no click",
         {0},
         false,
         {{P, L, N, leftOfB, {}}, {M, L, N, leftOfB, {40, 0}}, {R, L, N, leftOfB, {40, 0}}},
         {},
         {},
         {}},
        // Locked, the outline is not hit, so a press just outside a zone starts no drag.
        {"a 2-pixel move from outside into a zone is a click",
         {1},
         true,
         {{P, L, N, leftEdgeOfA, {-1, 0}}, {M, L, N, leftEdgeOfA, {1, 0}}, {R, L, N, leftEdgeOfA, {1, 0}}},
         {0},
         {},
         {}},
        {"dragging a selected zone moves its points",
         {0},
         false,
         {{P, L, N, insideA, {}}, {M, L, N, insideA, {20, 0}}, {R, L, N, insideA, {20, 0}}},
         {0},
         {20, 0},
         {}},
        {"dragging a zone's first point moves the last with it",
         {},
         false,
         {{P, L, N, {10, 10}, {}}, {M, L, N, {10, 10}, {-15, 10}}, {R, L, N, {10, 10}, {-15, 10}}},
         {0},
         {},
         {-15, 10}},
        {"locked, nothing moves",
         {0},
         true,
         {{P, L, N, insideA, {}}, {M, L, N, insideA, {20, 0}}, {R, L, N, insideA, {20, 0}}},
         {0},
         {},
         {}},
    };
    for (const SailChartPointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from fresh squares, since an earlier one may have moved points;
        // two_squares only appends.
        sail_chart().vider();
        two_squares();
        window->f_locked = c.locked;
        sc_select(*window, c.selectionBefore);
        window->Dessiner();
        // What the pixels mean before anything moves.
        const QPoint firstPixel = pixel_of({10, 10}) + c.firstPointMovedBy;
        const t_vect2 firstTo = chart().CanvasToReel({float(firstPixel.x()), float(firstPixel.y())});
        // A pixel distance becomes a chart vector as the difference of two converted points. The
        // base of (100, 100) cancels out; 20 pixels to the right give a step on x alone.
        const t_vect2 origin = chart().CanvasToReel({100, 100});
        const t_vect2 moved =
            chart().CanvasToReel({float(100 + c.zoneMovedBy.x()), float(100 + c.zoneMovedBy.y())});
        const t_vect2 step{moved[0] - origin[0], moved[1] - origin[1]};
        for (const SailChartPointerStep& s : c.steps) {
            const QPoint at = pixel_of(s.at) + s.shift;
            // A move names no causing button; the step's button goes in as the held one.
            if (s.type == M)
                send(M, Qt::NoButton, s.button, s.modifiers, at);
            else
                send(s.type, s.button, s.type == P ? Qt::MouseButtons(s.button) : Qt::NoButton, s.modifiers,
                     at);
        }
        EXPECT_EQ(sc_selection(*window), c.selectionAfter);
        const t_polygone_2d& points = sail_chart().get_element(0)->f_PtsControleContour;
        // A dragged first point must end where its target pixel points. In the other cases it is
        // (10, 10) plus the step, and the step is zero unless the zone was dragged.
        const t_vect2 first = c.firstPointMovedBy.isNull() ? t_vect2{10 + step[0], 10 + step[1]} : firstTo;
        EXPECT_NEAR(points.premier()[0], first[0], 1e-3);
        EXPECT_NEAR(points.premier()[1], first[1], 1e-3);
        EXPECT_EQ(points.premier(), points.dernier());
        // The second point moves only with the whole zone, so it stays at (20, 10) when the first
        // point alone is dragged.
        EXPECT_NEAR(points.get_element(1)[0], 20 + step[0], 1e-3);
        EXPECT_NEAR(points.get_element(1)[1], 10 + step[1], 1e-3);
    }
}

TEST_F(FormSailChartTest, RightDragPansAndTheReadoutFollowsThePointer) {
    two_squares();
    sc_select(*window, {1});
    window->Dessiner();
    const float minX = chart().GetCadrage().CadreMinX;
    const QPoint start = pixel_of({15, 15});
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::NoModifier, start);
    send(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, Qt::NoModifier, start + QPoint(30, 0));
    send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::NoModifier, start + QPoint(30, 0));
    EXPECT_LT(chart().GetCadrage().CadreMinX, minX - 1.0f); // the chart followed the pointer right
    EXPECT_EQ(sc_selection(*window), (std::vector<int32_t>{1}));

    const QPoint at = pixel_of({45, 12});
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier, at);
    const t_liste_GraphicElement& elements = chart().GetListeElements();
    const std::string text = elements.get_element(elements.GetCount() - 1).Titre;
    // "TWS: " number " kn", a line break, "TWA: " number "°", each number with two decimals.
    const size_t mid = text.find(" kn\nTWA: ");
    ASSERT_TRUE(text.rfind("TWS: ", 0) == 0 && mid != std::string::npos && text.ends_with("°")) << text;
    // For the text "TWS: 12.00 kn", a line break and "TWA: 45.00°" the mark is found at 10, so
    // this takes 5 characters from index 5.
    const std::string tws = text.substr(5, mid - 5);
    // The mark is 9 characters long, so in that example the second number starts at 19. The degree
    // sign takes more than one byte in UTF-8, so its length is measured.
    const std::string twa = text.substr(mid + 9, text.size() - mid - 9 - std::string("°").size());
    for (const std::string& number : {tws, twa}) {
        ASSERT_GE(number.size(), 4u) << number;
        EXPECT_EQ(number[number.size() - 3], '.') << number;
    }
    // pixel_of rounds by up to half a pixel, here turned into chart units, and two decimals round
    // by up to 0.005 more.
    const float halfPixel = 0.5f / chart().GetCadrage().echX + 0.005f;
    EXPECT_NEAR(std::stof(tws), 12.0f, halfPixel);
    EXPECT_NEAR(std::stof(twa), 45.0f, halfPixel);
    EXPECT_EQ(chart().cursor().shape(), Qt::CrossCursor);
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier, pixel_of({35, 15}));
    EXPECT_EQ(window->f_idZoneOver, 1);
    // Zone 1 is selected and can be dragged from here, hence the other cursor.
    EXPECT_EQ(chart().cursor().shape(), Qt::SizeAllCursor);
}

TEST_F(FormSailChartTest, WheelZoomsAboutThePointerAndTheSettingReversesIt) {
    two_squares();
    // The visible width on x measures the zoom: a smaller width means zoomed in.
    const float width = chart().GetCadrage().CadreMaxX - chart().GetCadrage().CadreMinX;
    EXPECT_TRUE(window->GraphicEditorMouseWheel(Qt::NoModifier, 120, pixel_of({25, 15})));
    const float zoomedIn = chart().GetCadrage().CadreMaxX - chart().GetCadrage().CadreMinX;
    EXPECT_LT(zoomedIn, width);
    config().Misc.InvertMouseWheelZoom = true;
    // The sign and the setting are both reversed, so this zooms in again. The pixel is worked out
    // anew, because the first zoom changed the mapping.
    EXPECT_TRUE(window->GraphicEditorMouseWheel(Qt::NoModifier, -120, pixel_of({25, 15})));
    EXPECT_LT(chart().GetCadrage().CadreMaxX - chart().GetCadrage().CadreMinX, zoomedIn - 1.0f);
    // Outside the control the wheel is not taken and false is returned.
    EXPECT_FALSE(window->GraphicEditorMouseWheel(Qt::NoModifier, 120, QPoint(-5, -5)));
}

TEST_F(FormSailChartTest, PolarClicksWorkInWindAngleAndSpeed) {
    two_squares();
    window->GetTabControlGraphMode()->setCurrentIndex(1);
    EXPECT_TRUE(chart().GetPolaire());
    EXPECT_EQ(sail_chart().f_defaultCoordinatesMode, 1);
    // TWA 35, TWS 15 lies inside zone 1 once turned into the polar plane.
    const QPoint at = pixel_of(chart().PolaireToReel({35, 15}));
    // The chart keeps its points as angle and speed, so the hit test must turn the pointer back
    // from the polar plane.
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, at);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, at);
    EXPECT_EQ(sc_selection(*window), (std::vector<int32_t>{1}));
}

TEST_F(FormSailChartTest, ToolPanelEditsThePrimarySelection) {
    two_squares();
    // Zone 1 comes first and is the primary one. Zone 0 is selected too, so that a colour edit
    // reaching more than the primary selection would show.
    sc_select(*window, {1, 0});
    window->Dessiner();
    t_ZoneSailChart& zone = *sail_chart().get_element(1);

    auto* name = window->findChild<QLineEdit*>("EditSailID");
    EXPECT_EQ(name->text(), "B");
    name->setText("Code 0");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(zone.f_nomZone, "Code 0");

    auto* group = window->findChild<QComboBox*>("ComboBoxGroup");
    sail_chart().get_element(0)->f_groupZone = "jib";
    zone.f_groupZone = "Code";
    window->ComboBoxGroupDropDown();
    QStringList items;
    for (int k = 0; k < group->count(); ++k)
        items << group->itemText(k);
    // The groups of the chart are joined with ready-made ones in one sorted list: Code comes from
    // zone 1, Kite and Main from no zone, and jib appears once, as Jib.
    EXPECT_EQ(items, (QStringList{"Code", "Jib", "Kite", "Main"}));
    group->setEditText("Kite");
    EXPECT_EQ(zone.f_groupZone, "Kite");

    window->findChild<QComboBox*>("ComboBoxExOutlineCurveStyle")->setCurrentIndex(1);
    EXPECT_EQ(zone.f_styleCourbe, 1);
    EXPECT_EQ(sc_outlines(*window).back().PenStyleCourbe, psDash);

    window->findChild<QCheckBox*>("CheckBoxVisible")->click();
    EXPECT_FALSE(zone.f_visible);
    // A hidden item is not drawn at all but stays selected, as the colour edit below still reaches
    // it.
    EXPECT_EQ(sc_outlines(*window).size(), 1u);

    // The colour dialog, answered with green.
    QTimer::singleShot(0, [] {
        // Unlike sc_answer_file_dialog this does not try again, so the dialog must be up when the
        // timer fires.
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            dialog->setCurrentColor(QColor(0, 200, 0));
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    // The click comes back only after the dialog has closed, so the timer had to be set before it.
    QTest::mouseClick(window->findChild<QWidget*>("LabelT1"), Qt::LeftButton);
    EXPECT_EQ(zone.f_couleurTexteZone, (t_coulRGB{0, 200, 0}));
    EXPECT_EQ(sail_chart().get_element(0)->f_couleurTexteZone, (t_coulRGB{255, 255, 255}));

    // Without a selection the panel is off and edits nothing.
    sc_select(*window, {});
    window->Dessiner();
    EXPECT_FALSE(name->isEnabled());
    EXPECT_EQ(name->text(), "");
}

TEST_F(FormSailChartTest, ClipboardPictureAndCloseMessage) {
    two_squares();
    window->GetCommands().copyToClipboard->trigger();
    EXPECT_EQ(notifier.messages, (std::vector<std::string>{"Saved in clipboard!"}));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), chart().size());

    auto* line = window->findChild<QWidget*>("LabelCloseMessage");
    EXPECT_FALSE(line->isVisible());
    window->ShowCloseMessage(true);
    EXPECT_TRUE(line->isVisible());
}

// ---- control points -------------------------------------------------------------------------

TEST_F(FormSailChartTest, EditControlPointKindsDeletionsAndInsertion) {
    // EditControlPoint takes the item, the point's index, the keys and the target position. Alt
    // changes the kind, Ctrl deletes, Shift inserts and no key moves.
    sail_chart().ajouter(sc_square(10, 10, 20, 20, "A"));
    sail_chart().ajouter(sc_item({{0, 5}, {20, 8}, {40, 5}}, "Reef", {}, 1));
    t_ZoneSailChart& zone = *sail_chart().get_element(0);
    t_ZoneSailChart& curve = *sail_chart().get_element(1);

    // Alt on a zone's first point changes both ends.
    window->EditControlPoint(0, 0, Qt::AltModifier, {});
    EXPECT_EQ(zone.KindOf(0), 0);
    // Index 4 repeats index 0, so their kinds must agree as well as their positions.
    EXPECT_EQ(zone.KindOf(4), 0);
    EXPECT_EQ(zone.KindOf(1), 1);

    // Ctrl on a curve's end does nothing; on its middle point deletes it.
    window->EditControlPoint(1, 0, Qt::ControlModifier, {});
    window->EditControlPoint(1, 2, Qt::ControlModifier, {});
    EXPECT_EQ(curve.f_PtsControleContour.GetCount(), 3);
    window->EditControlPoint(1, 1, Qt::ControlModifier, {});
    EXPECT_EQ(curve.f_PtsControleContour.GetCount(), 2);
    EXPECT_EQ(curve.f_PtsControleContour.dernier(), (t_vect2{40, 5}));

    // Ctrl on a zone's first point: the polygon starts at the former second point and stays closed.
    window->EditControlPoint(0, 0, Qt::ControlModifier, {});
    // Five entries become four: (20, 10), (20, 20), (10, 20) and (20, 10) again as the closing
    // point.
    ASSERT_EQ(zone.f_PtsControleContour.GetCount(), 4);
    EXPECT_EQ(zone.f_PtsControleContour.premier(), (t_vect2{20, 10}));
    EXPECT_EQ(zone.f_PtsControleContour.dernier(), (t_vect2{20, 10}));
    EXPECT_EQ(zone.f_PtsControleContour.get_element(2), (t_vect2{10, 20}));
    // The list of kinds has to shrink with the points, or the two would no longer match by index.
    EXPECT_EQ(zone.f_TypePtsControleContour.GetCount(), 4);

    // Shift away from every point inserts a smooth point after the nearest segment's start.
    window->EditControlPoint(0, -1, Qt::ShiftModifier, {15, 21});
    // The nearest segment runs from (20, 20) at index 1 to (10, 20) at index 2, so the new point
    // takes index 2.
    ASSERT_EQ(zone.f_PtsControleContour.GetCount(), 5);
    EXPECT_EQ(zone.f_PtsControleContour.get_element(2), (t_vect2{15, 21}));
    EXPECT_EQ(zone.KindOf(2), 0);
    EXPECT_EQ(zone.KindOf(1), 1);

    // A plain move of the last point moves the first too; locked, nothing changes.
    window->EditControlPoint(0, 4, Qt::NoModifier, {22, 9});
    // Index 4 is the closing point; moving it alone would open the zone.
    EXPECT_EQ(zone.f_PtsControleContour.premier(), (t_vect2{22, 9}));
    window->f_locked = true;
    window->EditControlPoint(0, 1, Qt::NoModifier, {0, 0});
    EXPECT_EQ(zone.f_PtsControleContour.get_element(1), (t_vect2{20, 20}));
}

TEST_F(FormSailChartTest, ShiftClickOnTheOutlineInsertsAPoint) {
    two_squares();
    sc_select(*window, {0});
    window->Dessiner();
    const QPoint onEdge = pixel_of({15, 20});
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier, onEdge);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier, onEdge);
    const t_polygone_2d& points = sail_chart().get_element(0)->f_PtsControleContour;
    // The edge runs from index 2, (20, 20), to index 3, (10, 20), so the new point becomes index 3
    // and the five entries become six.
    ASSERT_EQ(points.GetCount(), 6);
    EXPECT_NEAR(points.get_element(3)[0], 15.0f, 0.2f);
    EXPECT_NEAR(points.get_element(3)[1], 20.0f, 0.2f);
    // Shift on the outline inserts a point, whereas Shift inside a selected zone would deselect
    // it.
    EXPECT_EQ(sc_selection(*window), (std::vector<int32_t>{0}));
}

// ---- files ----------------------------------------------------------------------------------

TEST_F(FormSailChartTest, SaveCommandNamesAndFormats) {
    TempDir temp;
    two_squares();
    sc_answer_file_dialog(QString::fromStdString(temp.file("chart.txt")));
    window->GetCommands().saveChart->trigger();
    EXPECT_FALSE(std::filesystem::exists(temp.file("chart.txt")));
    ASSERT_TRUE(std::filesystem::exists(temp.file("chart.sc")));
    EXPECT_EQ(config().Paths.LastSavedFile, temp.file("chart.sc"));
    // rfind with position 0 tests the beginning only: the .sc form is not plain XML text, the .XML
    // form below is.
    EXPECT_NE(sc_read_text(temp.file("chart.sc")).rfind("<?xml", 0), 0u);

    // The extension is recognised in upper case and the name is left as typed.
    sc_answer_file_dialog(QString::fromStdString(temp.file("chart.XML")));
    window->GetCommands().saveChart->trigger();
    EXPECT_EQ(sc_read_text(temp.file("chart.XML")).rfind("<?xml", 0), 0u);

    // Both read back: open replaces, import appends without recording the name.
    TFormSailChart other;
    other.f_SailChart->ajouter(sc_square(0, 0, 1, 1, "Old"));
    other.LoadChartFromFile(temp.file("chart.sc"), false);
    ASSERT_EQ(other.f_SailChart->GetCount(), 2);
    EXPECT_EQ(other.f_SailChart->get_element(1)->f_nomZone, "B");
    // Emptied first, so that a name recorded by the import would show.
    config().Paths.LastOpenedFile.clear();
    other.LoadChartFromFile(temp.file("chart.XML"), true);
    ASSERT_EQ(other.f_SailChart->GetCount(), 4);
    // Items 0 and 1 are from the first file; the import adds A and B as 2 and 3.
    EXPECT_EQ(other.f_SailChart->get_element(2)->f_nomZone, "A");
    EXPECT_EQ(config().Paths.LastOpenedFile, "");
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(FormSailChartTest, UnreadableFilesLeaveTheChartAndUnwritableFoldersWriteNothing) {
    TempDir temp;
    two_squares();
    sc_select(*window, {1});
    {
        std::ofstream damaged(temp.file("damaged.sc"), std::ios::binary);
        damaged << "27102023garbage";
    }
    // Three ways to fail: unreadable content, no file, and an extension that is not a chart's.
    for (const std::string& file :
         {temp.file("damaged.sc"), temp.file("missing.sc"), temp.file("other.txt")}) {
        SCOPED_TRACE(file);
        notifier.messages.clear();
        if (file.ends_with(".txt"))
            std::ofstream(file) << "text";
        window->LoadChartFromFile(file, false);
        EXPECT_EQ(sail_chart().GetCount(), 2);
        // A failed open must give up before it clears anything, so items and selection are as
        // before.
        EXPECT_EQ(sc_selection(*window), (std::vector<int32_t>{1}));
        ASSERT_EQ(notifier.messages.size(), 1u);
        EXPECT_EQ(notifier.messages[0].rfind("Cannot open the sail chart file: " + file, 0), 0u);
    }

    notifier.messages.clear();
    // A plain file where a folder is needed makes the save fail for every user, whatever the
    // access rights.
    std::ofstream(temp.file("plain")) << "a file where a folder should be";
    const std::string target = temp.file("plain") + "/sub/chart.sc";
    EXPECT_FALSE(window->SaveChartToFile(target, "27102023"));
    EXPECT_FALSE(std::filesystem::exists(target));
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].rfind("Cannot save the sail chart file: " + target, 0), 0u);

    // A missing folder is created.
    EXPECT_TRUE(window->SaveChartToFile(temp.file("new/folder/chart.sc"), "27102023"));
    EXPECT_TRUE(std::filesystem::exists(temp.file("new/folder/chart.sc")));
}

TEST_F(FormSailChartTest, DroppedFilesOpenOrImport) {
    TempDir temp;
    two_squares();
    ASSERT_TRUE(window->SaveChartToFile(temp.file("two.sc"), "27102023"));
    sail_chart().vider();
    sail_chart().ajouter(sc_square(0, 0, 5, 5, "Solo"));
    ASSERT_TRUE(window->SaveChartToFile(temp.file("one.xml"), "27102023"));

    // DropFiles asks its question and waits, so the answer is queued beforehand.
    notifier.Answer(mrNo); // "Import"
    window->DropFiles({temp.file("two.sc")});
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_EQ(notifier.dialogs[0].message, "Open file or import file?");
    ASSERT_EQ(sail_chart().GetCount(), 3);
    EXPECT_EQ(sail_chart().get_element(2)->f_nomZone, "B");

    window->DropFiles({temp.file("one.xml"), temp.file("two.sc")});
    EXPECT_EQ(notifier.dialogs.size(), 1u); // no question for several files
    // Several files are all imported: the three items present, then Solo, then A and B make six.
    ASSERT_EQ(sail_chart().GetCount(), 6);
    EXPECT_EQ(sail_chart().get_element(3)->f_nomZone, "Solo");
    EXPECT_EQ(sail_chart().get_element(5)->f_nomZone, "B");

    notifier.Answer(mrYes); // "Open"
    window->DropFiles({temp.file("one.xml")});
    // Opening replaces the six items by the single one of the file.
    EXPECT_EQ(sail_chart().GetCount(), 1);
    EXPECT_EQ(config().Paths.LastOpenedFile, temp.file("one.xml"));
    notifier.Answer(mrCancel);
    window->DropFiles({temp.file("two.sc")});
    EXPECT_EQ(sail_chart().GetCount(), 1);
}

TEST_F(FormSailChartTest, DroppedUrlsAreImportedInDropOrder) {
    TempDir temp;
    sail_chart().ajouter(sc_square(0, 0, 5, 5, "First"));
    ASSERT_TRUE(window->SaveChartToFile(temp.file("first.sc"), "27102023"));
    sail_chart().get_element(0)->f_nomZone = "Second";
    ASSERT_TRUE(window->SaveChartToFile(temp.file("second.xml"), "27102023"));
    sail_chart().vider();

    QMimeData mime;
    // The file saved last comes first, so the order must come from the drop and not from names or
    // times.
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(temp.file("second.xml"))),
                  QUrl::fromLocalFile(QString::fromStdString(temp.file("first.sc")))});
    // The event only points to the mime data, which must therefore live until it is handled.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window's handler: the application delivers drops only during a drag.
    static_cast<QObject*>(window.get())->event(&drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(sail_chart().GetCount(), 2);
    EXPECT_EQ(sail_chart().get_element(0)->f_nomZone, "Second");
    EXPECT_EQ(sail_chart().get_element(1)->f_nomZone, "First");
}

// ---- modes, new items, picture, placement ---------------------------------------------------

TEST_F(FormSailChartTest, ReadOnlyModeTakesSelectionAndTabFromTheChart) {
    two_squares();
    // Both values are set in the chart, and SetModeLectureSeule carries them over to the selection
    // list and the tab.
    sail_chart().f_selectedZone = 1;
    sail_chart().f_defaultCoordinatesMode = 1;
    window->SetModeLectureSeule();
    EXPECT_EQ(sc_selection(*window), (std::vector<int32_t>{1}));
    EXPECT_EQ(window->GetTabControlGraphMode()->currentIndex(), 1);
    EXPECT_TRUE(chart().GetPolaire());
    EXPECT_TRUE(chart().GetOrthonorme());
    EXPECT_TRUE(window->f_locked);
    // Two flags work together: f_locked stops editing and this one stops clicks from changing the
    // selection.
    EXPECT_FALSE(window->f_zoneSelectionAllowed);
    EXPECT_FALSE(window->findChild<QWidget*>("PanelTools")->isVisible());
    EXPECT_TRUE(window->findChild<QWidget*>("ButtonClose")->isVisible());
    EXPECT_TRUE(window->findChild<QWidget*>("PanelLeft")->isVisible());
    for (const t_GraphicElement& e : sc_outlines(*window))
        EXPECT_FALSE(e.Editer);

    // A click selects nothing any more.
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, pixel_of({15, 15}));
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, pixel_of({15, 15}));
    EXPECT_EQ(sc_selection(*window), (std::vector<int32_t>{1}));

    // -1 means no selected item; the old selection must be cleared, not kept.
    sail_chart().f_selectedZone = -1;
    window->SetModeLectureSeule();
    EXPECT_TRUE(sc_selection(*window).empty());
}

TEST_F(FormSailChartTest, NewItemsAndToolPanel) {
    // These two names are joined into the creator of a new item, "Loft - Ann" below.
    config().FabrikSheet.FabricsName = "Loft";
    config().FabrikSheet.DesignersName = "Ann";
    window->GetCommands().newSailZone->trigger();
    window->GetCommands().newCurve->trigger();
    ASSERT_EQ(sail_chart().GetCount(), 2);
    const t_ZoneSailChart& sail = *sail_chart().get_element(0);
    EXPECT_EQ(sail.f_nomZone, "Sail_");
    EXPECT_EQ(sail.f_typeZone, 0);
    // Three points and the first repeated, since a sail is a zone; the curve below has three
    // points and no closing one.
    EXPECT_EQ(sail.f_PtsControleContour.Elements(),
              (std::vector<t_vect2>{{30, 10}, {45, 15}, {60, 10}, {30, 10}}));
    EXPECT_EQ(sail.f_couleurZone, (t_coulRGB{255, 100, 100}));
    EXPECT_EQ(sail.f_couleurTexteZone, (t_coulRGB{0, 0, 0}));
    EXPECT_EQ(sail.f_createdBy, "Loft - Ann");
    EXPECT_EQ(sail.f_dateCreated, QDate::currentDate().toString("yyyy-MM-dd").toStdString());
    EXPECT_EQ(sail.KindOf(1), 0);
    const t_ZoneSailChart& curve = *sail_chart().get_element(1);
    EXPECT_EQ(curve.f_nomZone, "Reef_");
    EXPECT_EQ(curve.f_PtsControleContour.Elements(), (std::vector<t_vect2>{{25, 8}, {40, 10}, {55, 8}}));
    EXPECT_EQ(curve.f_couleurZone, (t_coulRGB{0, 0, 0}));

    // The panel follows the primary selection; its hints carry the label offset.
    auto* up = window->findChild<QWidget*>("JvSpeedButtonMoveTextUp");
    auto* left = window->findChild<QWidget*>("JvSpeedButtonMoveTextLeft");
    // Creating items does not switch the panel on; that needs a selection.
    EXPECT_FALSE(up->isEnabled());
    sc_select(*window, {0});
    window->MoveText(0, -1);
    window->MoveText(0, -1);
    window->MoveText(1, 0);
    // The moves add up: 1 on x, and -1 twice gives -2 on y.
    EXPECT_EQ(sail_chart().get_element(0)->f_OffsetText, (t_vect2{1, -2}));
    EXPECT_TRUE(up->isEnabled());
    EXPECT_EQ(up->toolTip(), "Move text up [-2]");
    EXPECT_EQ(left->toolTip(), "Move text left [+1]");

    notifier.Answer(mrYes);
    window->GetCommands().deleteSailZone->trigger();
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_EQ(notifier.dialogs[0].message, "Delete \"Sail_\"?");
    EXPECT_EQ(sail_chart().GetCount(), 1);
    // The indexes after a deleted item shift, so the old selection is dropped.
    EXPECT_TRUE(sc_selection(*window).empty());
}

TEST_F(FormSailChartTest, PictureIsAJpegOfTheControlsSizeOnWhite) {
    TempDir temp;
    two_squares();
    EXPECT_EQ(window->SaveSailChartPicture(0, temp.file("chart.jpg")), 1);
    const std::string bytes = sc_read_text(temp.file("chart.jpg"));
    RgbaPicture picture;
    ASSERT_TRUE(decode_jpeg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture));
    EXPECT_EQ(picture.width, chart().width());
    EXPECT_EQ(picture.height, chart().height());
    // JPEG is lossy, so white may come back slightly below 255. Alpha is not looked at.
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_GE(picture.At(0, 0)[channel], 245);
}

TEST_F(FormSailChartTest, LeftStripWidensAnEmbeddedWindowKeepingItsRightEdge) {
    QWidget host;
    host.resize(900, 500);
    auto* embedded = new TFormSailChart(&host);
    embedded->setGeometry(300, 0, 500, 400);
    host.show();
    embedded->SetModeLectureSeule();
    QApplication::processEvents();
    QWidget* strip = embedded->findChild<QWidget*>("PanelLeft");
    ASSERT_TRUE(strip->isVisible());
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, QPoint(2, 50));
    QMouseEvent drag(QEvent::MouseMove, QPointF(2 - 60, 50), strip->mapToGlobal(QPointF(2 - 60, 50)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &drag);
    QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, QPoint(2 - 60, 50));
    EXPECT_EQ(embedded->width(), 560);
    // 60 pixels to the left widen the window from 500 to 560 and move it from 300 to 240, so the
    // right edge stays at 240 + 560 = 800.
    EXPECT_EQ(embedded->x() + embedded->width(), 800);
}

TEST_F(FormSailChartTest, PlacementReadAtCreationAndStoredAtDestruction) {
    EXPECT_EQ(window->pos(), QPoint(300, 100)); // never stored
    // The record holds visible, width, height, top, left and screen in this order, so 120 is the
    // top and 80 the left.
    config().confWindows.confFormSailChart = {true, 500, 400, 120, 80, 0};
    auto placed = std::make_unique<TFormSailChart>();
    EXPECT_EQ(placed->pos(), QPoint(80, 120));
    EXPECT_EQ(placed->size(), QSize(500, 400));
    placed->move(60, 70);
    placed->resize(450, 350);
    // The placement is written when the window is destroyed, so it is read only after this.
    placed.reset();
    const t_configWindow& stored = config().confWindows.confFormSailChart;
    EXPECT_EQ(stored.left, 60);
    EXPECT_EQ(stored.top, 70);
    EXPECT_EQ(stored.width, 450);
    EXPECT_EQ(stored.height, 350);
}

} // namespace
} // namespace tv
