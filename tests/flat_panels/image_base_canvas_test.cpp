/*
 * Builds small panels from typed point records, turns them into Bezier paths with
 * LireFromTypePoint, and checks the outline, cuts, traces, markings and stream bytes that result.
 * The helpers form a chain: plain_panel stores the records, canvas_points copies them into a
 * Bezier panel still in point form, and canvas_of builds the paths. Tests that set record
 * references therefore start from canvas_points and call the build themselves, because the build
 * turns record indices into outline ids. Path nodes are addressed by id throughout: 0 is the
 * start, 1 is the end, and 10, 20, 30 are the starts of the second, third and fourth elements.
 */
#include "flat_panels/image_base_canvas.h"

#include "clipper_offset.h"
#include "panel_fixtures.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/float_matchers.h"
#include "support/stamps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::block_of;
using test::ByteBuilder;
using test::NearVec;
using test::read_block;
using test::stamp_of;
using ::testing::ElementsAre;

constexpr float kPi = std::numbers::pi_v<float>;

// One typed point with the fields the paths take from it.
struct Rec {
    // Field order matters, because the tests fill records by position and leave off trailing
    // fields. A record written as {type, mode, x, y} has an empty layer, zero width, zero
    // densities and the default colour.
    int32_t tipe;
    int32_t mode;
    float x;
    float y;
    std::string layer = {};
    float width = 0.0f;
    float av = 0.0f;
    float ap = 0.0f;
    t_coulRGB couleur = kDefaultPointColour;
};

// Records are added in the order given, so a record's position in the vector is the index that
// seam, thread and marking references use before the build.
std::unique_ptr<t_ImageBase> plain_panel(const std::vector<Rec>& p_records) {
    auto panel = std::make_unique<t_ImageBase>();
    for (const Rec& r : p_records)
        panel->AjouteDetaille(r.tipe, r.mode, r.x, r.y, r.layer, "", r.width, r.av, r.ap, r.couleur);
    return panel;
}

// The Bezier panel of the records, in point form.
std::unique_ptr<t_ImageBase_canvas> canvas_points(const std::vector<Rec>& p_records) {
    // The plain panel is a temporary that is destroyed at the end of this statement, so the
    // returned canvas must hold its own copy of the points.
    return t_ImageBase_canvas::copie(*plain_panel(p_records), false);
}

std::unique_ptr<t_ImageBase_canvas> canvas_of(const std::vector<Rec>& p_records) {
    auto canvas = canvas_points(p_records);
    // With both flags false, neither the merging of touching traces nor the removal of zero-length
    // elements is done, so nodes can be compared one for one with the records.
    canvas->LireFromTypePoint(false, false);
    return canvas;
}

// Every element's start, then the path's end.
std::vector<t_vect2> nodes_of(const t_bezier& p_path) {
    // A path of n elements gives n + 1 nodes, and an empty path gives none. A closed path
    // therefore lists its first point twice, at the front and at the back.
    std::vector<t_vect2> out;
    for (int32_t i = 0; i < p_path.GetCount(); ++i)
        out.push_back(p_path.get_element(i)->get_point_controle(0));
    // The end has to be asked for by id 1, since the loop takes just the start of each element.
    if (p_path.GetCount() > 0)
        out.push_back(p_path.get_point_controle(1));
    return out;
}

void expect_nodes(const t_bezier& p_path, const std::vector<t_vect2>& p_expected, float p_tol = 1e-5f) {
    const std::vector<t_vect2> nodes = nodes_of(p_path);
    // The sizes are asserted first so that the loop can't index past p_expected. ASSERT_EQ in a
    // helper returns from the helper alone, so the calling test goes on after a mismatch.
    ASSERT_EQ(nodes.size(), p_expected.size()) << ::testing::PrintToString(nodes);
    for (size_t i = 0; i < nodes.size(); ++i)
        EXPECT_THAT(nodes[i], NearVec(p_expected[i], p_tol)) << "node " << i;
}

// A path of straight elements through the points.
std::unique_ptr<t_bezier> polyline_path(const std::vector<t_vect2>& p_points,
                                        const std::string& p_layer = "") {
    // n points give n - 1 elements, with no closing element added: two points make a single
    // straight element. The path is closed only if the caller repeats the first point.
    auto path = std::make_unique<t_bezier>();
    t_polygone_2d poly;
    for (const t_vect2& p : p_points)
        poly.Ajouter(p);
    path->initialise_from_poly(poly);
    path->SetBezierLayerIdent(p_layer);
    return path;
}

// The corners run counter-clockwise and the last one doesn't repeat the first, because the build
// closes the outline itself. Side 10 gives the area 100 and the length 40 that later tests expect.
const std::vector<Rec> kSquare = {{kTipeOutline, kModeOrdinary, 0.0f, 0.0f},
                                  {kTipeOutline, kModeOrdinary, 10.0f, 0.0f},
                                  {kTipeOutline, kModeOrdinary, 10.0f, 10.0f},
                                  {kTipeOutline, kModeOrdinary, 0.0f, 10.0f}};

// The outline comes first, so the corners keep record indices 0 to 3 whatever is appended.
std::vector<Rec> square_with(std::vector<Rec> p_more) {
    std::vector<Rec> out = kSquare;
    out.insert(out.end(), p_more.begin(), p_more.end());
    return out;
}

// ---- building from typed points ------------------------------------------------------------------

TEST(ImageBaseCanvasBuild, OneRecordGivesAZeroLengthOutlineAndStays) {
    // A single point is the smallest possible outline. Seam and marking references all name record
    // 0, so both ends of the marking fall on the same point and it has no direction.
    auto canvas = canvas_points({{kTipeOutline, kModeOrdinary, 2.0f, 3.0f}});
    canvas->Setpoints_coutures({0, 0, 0, 0, 0, 0});
    canvas->SetindicePosMarquage(0);
    canvas->SetindiceDirMarquage(0);
    // Both clean-up flags are on, yet the one zero-length element survives, so the panel still has
    // an outline afterwards.
    canvas->LireFromTypePoint(true, true);
    expect_nodes(*canvas->Getcontour(), {{2.0f, 3.0f}, {2.0f, 3.0f}});
    // The typed point is still there after the build, whereas the four records of the square are
    // gone after theirs.
    EXPECT_EQ(canvas->GetCount(), 1);
    EXPECT_FALSE(canvas->GetposdirMarquageOk());
    EXPECT_EQ(canvas->GetindicePosMarquage(), 0);
    EXPECT_EQ(canvas->Getdecoupes_internes()->GetCount(), 0);
}

TEST(ImageBaseCanvasBuild, SquareCornersGiveThreeStraightElementsAndTheClosingOne) {
    auto canvas = canvas_of(kSquare);
    const t_bezier& c = *canvas->Getcontour();
    // Four records give the nodes of three elements, and the fourth element leads from (0, 10)
    // back to (0, 0).
    expect_nodes(c, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // GetCount on the canvas counts typed points, not path elements. The build has used them up,
    // so it is 0 while the outline has four elements.
    EXPECT_EQ(canvas->GetCount(), 0);
    EXPECT_FLOAT_EQ(canvas->GetSurface(), 100.0f);
    EXPECT_EQ(canvas->Gettraces_internes()->GetCount(), 0);
}

TEST(ImageBaseCanvasBuild, ArcPointsBetweenCornersFollowTheCircleThroughThem) {
    // 1-5-5-5-1 on the unit circle: arcs through 1-5-5 and 5-5-1, then the straight closing.
    std::vector<Rec> records;
    // The angles are 0, 45, 90, 135 and 180 degrees. The two ends are corners and the three points
    // between them are arc points, which makes two arcs that meet at 90 degrees.
    for (int32_t k = 0; k <= 4; ++k) {
        const float a = kPi * static_cast<float>(k) / 4.0f;
        records.push_back(
            {k == 0 || k == 4 ? kTipeOutline : kTipeOutlineArc, kModeOrdinary, std::cos(a), std::sin(a)});
    }
    auto canvas = canvas_of(records);
    const t_bezier& c = *canvas->Getcontour();
    const t_element_bezier& closing = *c.get_element(c.GetCount() - 1);
    EXPECT_THAT(closing.get_point_controle(0), NearVec(t_vect2{-1.0f, 0.0f}, 1e-5f));
    EXPECT_THAT(closing.get_point_controle(3), NearVec(t_vect2{1.0f, 0.0f}, 1e-5f));
    // The arcs may be cut into more than one element, so the test doesn't fix their number. It
    // asks just that some element ends at (0, 1), the point the two arcs share.
    bool throughTop = false;
    // The bound i + 1 < GetCount leaves out the last element, which is the straight closing line
    // and runs through the middle of the circle.
    for (int32_t i = 0; i + 1 < c.GetCount(); ++i) {
        const t_element_bezier& e = *c.get_element(i);
        throughTop =
            throughTop || std::hypot(e.get_point_controle(3)[0], e.get_point_controle(3)[1] - 1.0f) < 1e-5f;
        // The tolerance is wider here than for the nodes because a cubic Bezier only approximates
        // a circle between its ends.
        for (const t_vect2& p : e.GetPolygone_precis().Elements())
            EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0f, 1e-3f);
    }
    EXPECT_TRUE(throughTop);
}

TEST(ImageBaseCanvasBuild, AnArcPointEndingTheOutlineGivesASmoothElementToTheLastCorner) {
    // The arc point (12, 5) has just one point after it. It shapes the element from (10, 0) to
    // (10, 10) without becoming a node, so four records give three elements including the closing
    // one.
    auto canvas = canvas_of({{kTipeOutline, kModeOrdinary, 0.0f, 0.0f},
                             {kTipeOutline, kModeOrdinary, 10.0f, 0.0f},
                             {kTipeOutlineArc, kModeOrdinary, 12.0f, 5.0f},
                             {kTipeOutline, kModeOrdinary, 10.0f, 10.0f}});
    const t_bezier& c = *canvas->Getcontour();
    expect_nodes(c, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    const t_element_bezier& smooth = *c.get_element(1);
    EXPECT_NEAR(smooth.get_point_controle(1)[1], 0.0f, 1e-5f); // continues along +x
    EXPECT_GT(smooth.get_point_controle(1)[0], 10.0f);
}

TEST(ImageBaseCanvasBuild, TracesEndOnMode5AndTakeTheAttributesOfTheirLastSegment) {
    const t_coulRGB red{255, 0, 0};
    // Each record has its own layer, width and densities, so the checks can tell which record an
    // attribute came from. The first trace is A, B, C, the second is D, E, and the mark stands
    // alone.
    auto canvas = canvas_of(square_with({{kTipeTrace, kModeOrdinary, 1, 1, "A", 0.1f, 1, 2},
                                         {kTipeTrace, kModeOrdinary, 2, 1, "B", 0.2f, 3, 4, red},
                                         {kTipeTrace, kModeElementEnd, 3, 1, "C", 0.3f, 5, 6},
                                         {kTipeTrace, kModeOrdinary, 1, 5, "D"},
                                         {kTipeTrace, kModeElementEnd, 2, 5, "E"},
                                         {kTipeInternalOther, kModeOrdinary, 7, 7},
                                         {kTipeMark, kModeElementEnd, 4, 4, "M", 0, 7, 8, red}}));
    const t_liste_bezier& traces = *canvas->Gettraces_internes();
    // Two traces and the mark make three. The record of the other internal type at (7, 7) adds no
    // path to either list.
    ASSERT_EQ(traces.GetCount(), 3);
    const t_bezier& first = *traces.get_element(0);
    expect_nodes(first, {{1, 1}, {2, 1}, {3, 1}});
    // The last segment of A, B, C runs from B to C, and the path takes its layer, width and colour
    // from the record that starts it, which is B. The two-point trace below has one segment, so
    // its start D gives the layer.
    EXPECT_EQ(first.GetBezierLayerIdent(), "B");
    EXPECT_FLOAT_EQ(first.GetWidth(), 0.2f);
    EXPECT_EQ(first.GetCouleur().R, 255);
    const t_element_bezier& second = *first.get_element(1);
    // Densities belong to element ends rather than to the path: the start of the second element
    // takes 3 and 4 from B, and its end takes 5 and 6 from C.
    EXPECT_THAT((std::vector<float>{second.GetDensiteP0Av(), second.GetDensiteP0Ap(), second.GetDensiteP3Av(),
                                    second.GetDensiteP3Ap()}),
                ElementsAre(3, 4, 5, 6));
    expect_nodes(*traces.get_element(1), {{1, 5}, {2, 5}});
    EXPECT_EQ(traces.get_element(1)->GetBezierLayerIdent(), "D");
    // The point mark: one zero-length element with the mark's densities on both ends.
    const t_bezier& mark = *traces.get_element(2);
    expect_nodes(mark, {{4, 4}, {4, 4}});
    EXPECT_EQ(mark.GetBezierLayerIdent(), "M");
    EXPECT_EQ(mark.GetCouleur().R, 255);
    const t_element_bezier& m = *mark.get_element(0);
    EXPECT_THAT(
        (std::vector<float>{m.GetDensiteP0Av(), m.GetDensiteP0Ap(), m.GetDensiteP3Av(), m.GetDensiteP3Ap()}),
        ElementsAre(7, 8, 7, 8));
    EXPECT_EQ(canvas->Getdecoupes_internes()->GetCount(), 0);
}

// Each cut closes by ending on its first corner. The small square comes first in the records, so
// taking simply the first closed cut as the outline would fail here.
TEST(ImageBaseCanvasBuild, WithoutOutlineTheEnclosingClosedCutBecomesTheOutline) {
    const auto square_cut = [](float lo, float hi) {
        return std::vector<Rec>{{kTipeCut, kModeOrdinary, lo, lo},
                                {kTipeCut, kModeOrdinary, hi, lo},
                                {kTipeCut, kModeOrdinary, hi, hi},
                                {kTipeCut, kModeOrdinary, lo, hi},
                                {kTipeCut, kModeElementEnd, lo, lo, "outer"}};
    };
    std::vector<Rec> records = square_cut(2, 4);
    for (const Rec& r : square_cut(0, 10))
        records.push_back(r);
    auto canvas = canvas_of(records);
    expect_nodes(*canvas->Getcontour(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // The chosen cut moves out of the cut list. Left in both places it would count as an inner cut
    // as well, and the list would hold two.
    ASSERT_EQ(canvas->Getdecoupes_internes()->GetCount(), 1);
    expect_nodes(*canvas->Getdecoupes_internes()->get_element(0), {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}});
}

TEST(ImageBaseCanvasBuild, WithOnlyOpenPathsTheOutlineIsTheRectangleRoundThem) {
    // Neither path is closed, so no cut can serve as the outline. Together the points span x from
    // -1 to 3 and y from 2 to 5, and those limits are the corners expected below.
    auto canvas = canvas_of({{kTipeTrace, kModeOrdinary, 1, 2},
                             {kTipeTrace, kModeElementEnd, 3, 5},
                             {kTipeCut, kModeOrdinary, -1, 4},
                             {kTipeCut, kModeElementEnd, 0, 3}});
    expect_nodes(*canvas->Getcontour(), {{-1, 2}, {-1, 5}, {3, 5}, {3, 2}, {-1, 2}});
    // The rectangle is an addition: unlike a closed cut that becomes the outline, the open paths
    // stay in their lists.
    EXPECT_EQ(canvas->Gettraces_internes()->GetCount(), 1);
    EXPECT_EQ(canvas->Getdecoupes_internes()->GetCount(), 1);
}

TEST(ImageBaseCanvasBuild, ACutEndingOnAnArcPointReadsNothingPastTheLastRecord) {
    // An arc point needs a following record to end its curve, and this one is the last of the
    // panel. The path stops at the corner (2, 1) and the arc point is dropped. No record carries
    // the end mode either, so running out of records also ends a path.
    auto canvas = canvas_of(square_with({{kTipeCut, kModeOrdinary, 1, 1},
                                         {kTipeCut, kModeOrdinary, 2, 1},
                                         {kTipeCutArc, kModeOrdinary, 3, 2}}));
    ASSERT_EQ(canvas->Getdecoupes_internes()->GetCount(), 1);
    expect_nodes(*canvas->Getdecoupes_internes()->get_element(0), {{1, 1}, {2, 1}});
}

TEST(ImageBaseCanvasBuild, MergingAndDuplicateRemovalAreDoneOnRequest) {
    // The corner (10, 0) twice: a zero-length outline element.
    std::vector<Rec> records = kSquare;
    records.insert(records.begin() + 1, {kTipeOutline, kModeOrdinary, 10, 0});
    // The first trace ends at (2, 1) and the second starts there, which is the condition for
    // joining them into one path.
    records.insert(records.end(), {{kTipeTrace, kModeOrdinary, 1, 1},
                                   {kTipeTrace, kModeElementEnd, 2, 1},
                                   {kTipeTrace, kModeOrdinary, 2, 1},
                                   {kTipeTrace, kModeElementEnd, 3, 1}});
    // The same records are built twice, first without clean-up and then with it, so the
    // differences come from the flags alone.
    auto plain = canvas_of(records);
    EXPECT_EQ(plain->Gettraces_internes()->GetCount(), 2);
    EXPECT_EQ(plain->Getcontour()->GetCount(), 5); // the repeated corner gives a zero-length element
    auto cleaned = canvas_points(records);
    // Merging leaves one trace with the shared point (2, 1) listed once, and the zero-length
    // outline element goes, which takes the outline from five elements to four.
    cleaned->LireFromTypePoint(true, true);
    ASSERT_EQ(cleaned->Gettraces_internes()->GetCount(), 1);
    expect_nodes(*cleaned->Gettraces_internes()->get_element(0), {{1, 1}, {2, 1}, {3, 1}});
    EXPECT_EQ(cleaned->Getcontour()->GetCount(), 4);
}

TEST(ImageBaseCanvasBuild, ReferencesBecomeOutlineIdsAndThoseNamingNoRecordMinusOne) {
    auto canvas = canvas_points(kSquare);
    // A record index k that names a corner becomes the id 10 * k, so 2 becomes 20 and 3 becomes
    // 30. Both -1 and 99, which is past the four records, come out as -1.
    canvas->Setpoints_coutures({0, 2, -1, 99, 1, 3});
    canvas->SetIdDroitFil1(0);
    canvas->SetIdDroitFil2(2);
    canvas->SetIdDroitFil3(-1);
    canvas->SetIdDroitFil4(99);
    canvas->SetindicePosMarquage(0);
    canvas->SetindiceDirMarquage(2);
    canvas->SetindicePosMarquage2(3);
    canvas->SetindiceDirMarquage2(99);
    canvas->LireFromTypePoint(false, false);

    EXPECT_EQ(canvas->Getpoints_coutures(), (t_indice_points_coutures{0, 20, -1, -1, 10, 30}));
    EXPECT_THAT((std::vector<int32_t>{canvas->GetIdDroitFil1(), canvas->GetIdDroitFil2(),
                                      canvas->GetIdDroitFil3(), canvas->GetIdDroitFil4(),
                                      canvas->GetindicePosMarquage(), canvas->GetindiceDirMarquage(),
                                      canvas->GetindicePosMarquage2(), canvas->GetindiceDirMarquage2()}),
                ElementsAre(0, 20, -1, -1, 0, 20, 30, -1));
    // The first marking runs from record 0 at (0, 0) to record 2 at (10, 10). Its direction is the
    // difference of the two and isn't scaled to unit length, hence (10, 10).
    EXPECT_TRUE(canvas->GetposdirMarquageOk());
    EXPECT_THAT(canvas->GetposMarquage(), NearVec(t_vect2{0, 0}, 0.0f));
    EXPECT_THAT(canvas->GetposFinMarquage(), NearVec(t_vect2{10, 10}, 0.0f));
    EXPECT_THAT(canvas->GetdirMarquage(), NearVec(t_vect2{10, 10}, 0.0f));
    // The second marking has a good position, id 30, but its direction names no record. One end is
    // not enough, so the marking isn't valid.
    EXPECT_FALSE(canvas->GetposdirMarquage2Ok());
}

// ---- copies, measures and the default shape ------------------------------------------------------

TEST(ImageBaseCanvas, CopiesAndTransfersTakeThePathsColoursAndMarkings) {
    // The source is given distinct values in each part that a copy has to carry: a trace, nine
    // different colours, a second marking, a selected node and an identifier.
    auto source =
        canvas_of(square_with({{kTipeTrace, kModeOrdinary, 1, 1}, {kTipeTrace, kModeElementEnd, 2, 2}}));
    source->Setcouleurs({1, 2, 3, 4, 5, 6, 7, 8, 9});
    source->SetposdirMarquage2Ok(true);
    source->SetposMarquage2({1, 2});
    source->Getcontour()->Getind_pt_select().ajouter(10);
    source->Setidentificateur("P1");

    auto withSelection = t_ImageBase_canvas::copie(*source, true);
    // The second argument of copie decides whether selected nodes come along. With true the node
    // of the outline is kept, and with false the copy further down has none.
    EXPECT_EQ(withSelection->Getcontour()->Getind_pt_select().GetCount(), 1);
    EXPECT_EQ(withSelection->Getcouleurs(), source->Getcouleurs());
    EXPECT_TRUE(withSelection->GetposdirMarquage2Ok());
    EXPECT_THAT(withSelection->GetposMarquage2(), NearVec(t_vect2{1, 2}, 0.0f));
    EXPECT_EQ(withSelection->Getidentificateur(), "P1");
    EXPECT_EQ(withSelection->Gettraces_internes()->GetCount(), 1);
    EXPECT_EQ(withSelection->Gettype_select(), 1);
    EXPECT_EQ(t_ImageBase_canvas::copie(*source, false)->Getcontour()->Getind_pt_select().GetCount(), 0);

    // From a plain panel: no paths until they are built.
    auto fromPlain = t_ImageBase_canvas::copie(*plain_panel(kSquare), false);
    // The null outline is the state before LireFromTypePoint, so code that takes a fresh copy must
    // build the paths or test for null first. The four typed points are there for that build.
    EXPECT_EQ(fromPlain->Getcontour(), nullptr);
    EXPECT_EQ(fromPlain->GetCount(), 4);

    t_ImageBase_canvas target;
    // The target starts with a shape and lists of its own, so the checks show that a transfer
    // replaces them and doesn't add to them.
    target.initialiseLaize();
    source->Setdecoupes_internes(nullptr);
    target.Transferer(*source);
    // A list that is null in the source becomes null in the target too, instead of leaving the
    // target's earlier list in place.
    EXPECT_EQ(target.Getdecoupes_internes(), nullptr);
    EXPECT_EQ(target.Getcontour()->GetCount(), 4);
    // Selection does not travel with a transfer, although node 10 is still selected in the source.
    EXPECT_EQ(target.Getcontour()->Getind_pt_select().GetCount(), 0);
    EXPECT_EQ(target.Getcouleurs().FondVueGlobale, 9u);
    EXPECT_EQ(target.Getidentificateur(), "P1");
}

TEST(ImageBaseCanvas, MeasuresAndFramesWithAndWithoutOutline) {
    t_ImageBase_canvas empty;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Without an outline the frame falls back to -1 to 1 on both axes, which gives a caller a
    // range with some width.
    empty.InitCadre(minX, maxX, minY, maxY);
    EXPECT_THAT((std::vector<float>{minX, maxX, minY, maxY}), ElementsAre(-1, 1, -1, 1));
    EXPECT_EQ(empty.GetSurface(), 0.0f);
    EXPECT_EQ(empty.GetLdev(), 0.0f);
    EXPECT_EQ(empty.CalcSurface(), 0.0f);
    EXPECT_THAT(empty.Getcentre(), NearVec(t_vect2{0, 0}, 0.0f));
    // Getcadre reports the opposite: a minimum of 1e10 above a maximum of -1e10. The bounds are
    // inverted, so a caller has to recognise this as no frame before using its width.
    EXPECT_EQ(empty.Getcadre().minX, 1e10f);
    EXPECT_EQ(empty.Getcadre().MaxY, -1e10f);

    // The trace runs from x = 5 to x = 15 and so sticks out of the square by 5, which makes the
    // two kinds of frame differ.
    auto canvas =
        canvas_of(square_with({{kTipeTrace, kModeOrdinary, 5, 5}, {kTipeTrace, kModeElementEnd, 15, 5}}));
    EXPECT_FLOAT_EQ(canvas->GetSurface(), 100.0f);
    EXPECT_FLOAT_EQ(canvas->GetLdev(), 40.0f);
    EXPECT_THAT(canvas->Getcentre(), NearVec(t_vect2{5, 5}, 1e-5f));
    EXPECT_EQ(canvas->Getcadre().MaxX, 10.0f);
    // The outline alone ends at 10, and the frame with the inner paths at 15. InitCadre below
    // agrees with the wider one, 0 to 15 by 0 to 10.
    EXPECT_EQ(canvas->GetcadreAvecElemsInternes().MaxX, 15.0f);
    canvas->InitCadre(minX, maxX, minY, maxY);
    EXPECT_THAT((std::vector<float>{minX, maxX, minY, maxY}), ElementsAre(0, 15, 0, 10));
}

TEST(ImageBaseCanvas, TheDefaultShapeIsACurveInTwoElements) {
    auto canvas =
        canvas_of(square_with({{kTipeTrace, kModeOrdinary, 1, 1}, {kTipeTrace, kModeElementEnd, 2, 2}}));
    // The canvas already has an outline and a trace, so this also checks that the default shape
    // replaces the outline and empties the trace list.
    canvas->initialiseLaize();
    const t_bezier& c = *canvas->Getcontour();
    ASSERT_EQ(c.GetCount(), 2);
    EXPECT_THAT(c.get_point_controle(0), NearVec(t_vect2{-0.5f, -0.5f}, 1e-6f));
    EXPECT_THAT(c.get_point_controle(1), NearVec(t_vect2{0.5f, -0.5f}, 1e-6f));
    // The middle of the cubic: (-0.5 + 3(-0.3) + 3(0.3) + 0.5) / 8, (-0.5 - 0.6 - 0.6 - 0.5) / 8.
    EXPECT_THAT(c.get_point_controle(10), NearVec(t_vect2{0.0f, -0.275f}, 1e-6f));
    EXPECT_EQ(canvas->Gettraces_internes()->GetCount(), 0);
}

// ---- transforms ----------------------------------------------------------------------------------

struct TransformCase {
    // One transform with its expected effect: apply runs the method under test, and the two
    // functions compute by hand where a position and a direction must end up.
    const char* name;
    std::function<void(t_ImageBase_canvas&)> apply;
    std::function<t_vect2(t_vect2)> point;
    // Directions take just the linear part of the transform. A shift or a centre of rotation drops
    // out, so a translation leaves a direction as it is.
    std::function<t_vect2(t_vect2)> direction;
};

// Counter-clockwise rotation about the origin for a positive angle: (1, 0) turned by a quarter
// becomes (0, 1).
t_vect2 turn(t_vect2 v, float a) {
    return {v[0] * std::cos(a) - v[1] * std::sin(a), v[0] * std::sin(a) + v[1] * std::cos(a)};
}

TEST(ImageBaseCanvas, TransformsMovePathsTextMarksAndMarkingsAlike) {
    const t_vect2 p1{1.0f, 1.0f};
    // Rotation about p1: the point is moved so that p1 is the origin, turned, and moved back. The
    // lambda returned captures p1 and a by value because it outlives this call.
    const auto about_p1 = [p1](float a) {
        return [p1, a](t_vect2 p) {
            const t_vect2 r = turn({p[0] - p1[0], p[1] - p1[1]}, a);
            return t_vect2{p1[0] + r[0], p1[1] + r[1]};
        };
    };
    const auto same = [](t_vect2 v) { return v; };
    const std::vector<TransformCase> cases = {
        {"Translation", [](t_ImageBase_canvas& c) { c.Translation(1, 2); },
         [](t_vect2 p) {
             // Translation subtracts its arguments: Translation(1, 2) takes (3, 3) to (2, 1). The
             // arguments are the position that becomes the new origin.
             return t_vect2{p[0] - 1, p[1] - 2};
         },
         same},
        {"ChangeEchelle X", [](t_ImageBase_canvas& c) { c.ChangeEchelle('X', 2); },
         [](t_vect2 p) {
             return t_vect2{2 * p[0], p[1]};
         },
         [](t_vect2 p) {
             return t_vect2{2 * p[0], p[1]};
         }},
        {"ChangeEchelle x", [](t_ImageBase_canvas& c) { c.ChangeEchelle('x', 2); },
         [](t_vect2 p) {
             // The case of the letter picks the axis: 'X' scales x, while 'x' scales y and leaves
             // x alone.
             return t_vect2{p[0], 2 * p[1]};
         },
         [](t_vect2 p) {
             return t_vect2{p[0], 2 * p[1]};
         }},
        {"ChangeEchelleXY", [](t_ImageBase_canvas& c) { c.ChangeEchelleXY(3); },
         [](t_vect2 p) {
             return t_vect2{3 * p[0], 3 * p[1]};
         },
         [](t_vect2 p) {
             return t_vect2{3 * p[0], 3 * p[1]};
         }},
        {"Pivote", [](t_ImageBase_canvas& c) { c.Pivote(kPi / 2); },
         [](t_vect2 p) { return turn(p, kPi / 2); }, [](t_vect2 p) { return turn(p, kPi / 2); }},
        {"RotationHoriz",
         [p1](t_ImageBase_canvas& c) {
             // The segment from (1, 1) to (1, 2) points straight up, so making it horizontal takes
             // a quarter turn clockwise about its first point, an angle of -pi / 2.
             c.RotationHoriz(p1, {1, 2});
         },
         about_p1(-kPi / 2), [](t_vect2 p) { return turn(p, -kPi / 2); }},
        {"Rotation3pts",
         [p1](t_ImageBase_canvas& c) {
             // Seen from p1, the second point lies along +x and the third along +y. The turn is
             // the angle from one to the other, a quarter counter-clockwise.
             c.Rotation3pts(p1, {2, 1}, {1, 2});
         },
         about_p1(kPi / 2), [](t_vect2 p) { return turn(p, kPi / 2); }},
        {"SymetrieAxeX2", [](t_ImageBase_canvas& c) { c.SymetrieAxeX2(1); },
         [](t_vect2 p) {
             // The mirror line is y = 1, so y becomes 2 * 1 - y, and (3, 3) goes to (3, -1). A
             // direction merely changes the sign of y, without the 2.
             return t_vect2{p[0], 2 - p[1]};
         },
         [](t_vect2 p) {
             return t_vect2{p[0], -p[1]};
         }},
        {"SymetrieAxeY2", [](t_ImageBase_canvas& c) { c.SymetrieAxeY2(1); },
         [](t_vect2 p) {
             return t_vect2{2 - p[0], p[1]};
         },
         [](t_vect2 p) {
             return t_vect2{-p[0], p[1]};
         }},
    };
    for (const TransformCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        // A fresh canvas for each case keeps the transforms from adding up. The shape is off the
        // origin and not symmetric, so a wrong centre or swapped axes would show in the positions.
        auto canvas = canvas_of({{kTipeOutline, kModeOrdinary, 3, 3},
                                 {kTipeOutline, kModeOrdinary, 13, 3},
                                 {kTipeOutline, kModeOrdinary, 13, 8},
                                 {kTipeCut, kModeOrdinary, 4, 4},
                                 {kTipeCut, kModeElementEnd, 5, 6},
                                 {kTipeMark, kModeElementEnd, 6, 4}});
        canvas->Getliste_ecriture().AjouterEcriture("A", {5, 7}, 0, 1, 1, false);
        // The markings are consistent before the transform: (4, 6) - (3, 4) is the direction (1,
        // 2), and (2, -3) - (-1, 5) is (3, -8). As directions map by the linear part, that
        // relation still holds afterwards.
        canvas->SetposMarquage({3, 4});
        canvas->SetposFinMarquage({4, 6});
        canvas->SetdirMarquage({1, 2});
        canvas->SetposMarquage2({-1, 5});
        canvas->SetposFinMarquage2({2, -3});
        canvas->SetdirMarquage2({3, -8});
        tc.apply(*canvas);
        const float tol = 1e-4f;
        EXPECT_THAT(canvas->Getcontour()->get_point_controle(0), NearVec(tc.point({3, 3}), tol));
        EXPECT_THAT(canvas->Getcontour()->get_point_controle(20), NearVec(tc.point({13, 8}), tol));
        EXPECT_THAT(canvas->Getdecoupes_internes()->get_element(0)->get_point_controle(1),
                    NearVec(tc.point({5, 6}), tol));
        // The mark record was built as a zero-length trace, so the trace list is where its moved
        // position is found.
        EXPECT_THAT(canvas->Gettraces_internes()->get_element(0)->get_point_controle(0),
                    NearVec(tc.point({6, 4}), tol));
        EXPECT_THAT(canvas->Getliste_ecriture().get_ecriture(0).E_position, NearVec(tc.point({5, 7}), tol));
        EXPECT_THAT(canvas->GetposMarquage(), NearVec(tc.point({3, 4}), tol));
        EXPECT_THAT(canvas->GetposFinMarquage(), NearVec(tc.point({4, 6}), tol));
        EXPECT_THAT(canvas->GetposMarquage2(), NearVec(tc.point({-1, 5}), tol));
        EXPECT_THAT(canvas->GetposFinMarquage2(), NearVec(tc.point({2, -3}), tol));
        EXPECT_THAT(canvas->GetdirMarquage(), NearVec(tc.direction({1, 2}), tol));
        EXPECT_THAT(canvas->GetdirMarquage2(), NearVec(tc.direction({3, -8}), tol));
    }
}

// ---- selection edits -----------------------------------------------------------------------------

// The square outline, two cuts and two traces, each of four elements.
std::unique_ptr<t_ImageBase_canvas> canvas_with_paths() {
    auto canvas = canvas_of(kSquare);
    // The paths are added after the build and rely on it having made both lists, though empty. In
    // each list the path at index 0 lies at y = 2 and the one at index 1 at y = 4, with nodes at x
    // = 1 to 5.
    for (t_liste_bezier* list : {canvas->Getdecoupes_internes(), canvas->Gettraces_internes()})
        for (float y : {2.0f, 4.0f})
            list->ajouter_element(polyline_path({{1, y}, {2, y}, {3, y}, {4, y}, {5, y}}, "L"));
    return canvas;
}

TEST(ImageBaseCanvasSelection, TheKindOfTheSelection) {
    // One selection and what is expected for it: kind is 1 for the outline, 2 for a cut, 3 for a
    // trace, 0 for a mixture and -1 for none. Index is the place of the path in its list, or -1
    // where no single inner path is meant.
    struct Case {
        bool contour;
        std::vector<int32_t> cuts;
        std::vector<int32_t> traces;
        int32_t kind;
        int32_t index;
    };
    // A list counts when exactly one of its paths has selected nodes. Cuts 0 and 1 together give
    // -1, as if nothing were selected, and with trace 0 added the answer is that trace, 3 and 0,
    // not a mixture.
    const std::vector<Case> cases = {
        {true, {}, {}, 1, -1},      {true, {1}, {}, 0, -1},   {false, {1}, {}, 2, 1},
        {false, {}, {1}, 3, 1},     {false, {0}, {1}, 0, -1}, {false, {0, 1}, {}, -1, -1},
        {false, {0, 1}, {0}, 3, 0}, {false, {}, {}, -1, -1},
    };
    for (const Case& c : cases) {
        auto canvas = canvas_with_paths();
        if (c.contour)
            canvas->Getcontour()->Getind_pt_select().ajouter(10);
        for (int32_t i : c.cuts)
            canvas->Getdecoupes_internes()->get_element(i)->Getind_pt_select().ajouter(0);
        for (int32_t i : c.traces)
            canvas->Gettraces_internes()->get_element(i)->Getind_pt_select().ajouter(0);
        EXPECT_EQ(canvas->Gettype_select(), c.kind);
        EXPECT_EQ(canvas->Getnum_interne_select(), c.index);
    }
}

TEST(ImageBaseCanvasSelection, DeletingFollowsTheLaterSelectedNodesAndDropsPathsLeftWithOneElement) {
    auto canvas = canvas_with_paths();
    // Trace 0: its start, then node 2 as first numbered, which is node 1 once the start is gone.
    t_liste_indice& first = canvas->Gettraces_internes()->get_element(0)->Getind_pt_select();
    // Trace 0 has its nodes at x = 1 to 5. Deleting the start removes 1, and id 20, which meant x
    // = 3, has by then moved to id 10. Following it leaves 2, 4, 5, whereas using 20 unchanged
    // would remove 4.
    first.ajouter(0);
    first.ajouter(20);
    // Cut 0: inner node 3, then the end: node 3 of three elements left becomes the end.
    t_liste_indice& cut = canvas->Getdecoupes_internes()->get_element(0)->Getind_pt_select();
    // Deleting node 10 removes x = 2 and moves x = 4 from id 30 to id 20. The later selection has
    // to follow it there, which leaves 1, 3, 5.
    cut.ajouter(10);
    cut.ajouter(30);
    // Trace 1 cut down to two elements, then its end deleted: it goes.
    t_bezier& second = *canvas->Gettraces_internes()->get_element(1);
    // Id 1 is the end, so two calls shorten the path from x = 1 to 5 down to 1 to 3.
    second.supprimer_point(1);
    second.supprimer_point(1);
    second.Getind_pt_select().ajouter(1);
    second.Getind_pt_select().ajouter(10);
    canvas->Getcontour()->Getind_pt_select().ajouter(20);
    canvas->Supprimer_Pt_Select();

    ASSERT_EQ(canvas->Gettraces_internes()->GetCount(), 1);
    expect_nodes(*canvas->Gettraces_internes()->get_element(0), {{2, 2}, {4, 2}, {5, 2}});
    expect_nodes(*canvas->Getdecoupes_internes()->get_element(0), {{1, 2}, {3, 2}, {5, 2}});
    // The outline loses its corner (10, 10) and stays closed, now as a triangle.
    expect_nodes(*canvas->Getcontour(), {{0, 0}, {10, 0}, {0, 10}, {0, 0}});
    // The deletion also clears the selection, so no stale ids remain that would name other nodes.
    EXPECT_EQ(canvas->Gettype_select(), -1);
}

TEST(ImageBaseCanvasSelection, MarkedPathsGoInTheOrderTheyWereMarked) {
    auto canvas = canvas_of(kSquare);
    for (float y : {1.0f, 2.0f, 3.0f}) {
        auto path = polyline_path({{1, y}, {2, y}, {3, y}});
        // Each path has two elements. The first and third lose their start, which leaves one
        // element and removes them. The middle one loses its inner node, and its two elements
        // become one straight element that stays.
        path->Getind_pt_select().ajouter(y == 2.0f ? 10 : 0);
        canvas->Gettraces_internes()->ajouter_element(std::move(path));
    }
    canvas->Supprimer_Pt_Select();
    // Taking out index 0 moves the third path from index 2 to index 1, so the removals have to
    // allow for the shift. That the path at y = 2 is the survivor shows the right two went.
    ASSERT_EQ(canvas->Gettraces_internes()->GetCount(), 1);
    expect_nodes(*canvas->Gettraces_internes()->get_element(0), {{1, 2}, {3, 2}});
}

TEST(ImageBaseCanvasSelection, AClosedPathRestartsAtItsSelectedNode) {
    auto canvas = canvas_with_paths();
    canvas->Getcontour()->Getind_pt_select().ajouter(20);
    // An open trace does not restart.
    canvas->Gettraces_internes()->get_element(0)->Getind_pt_select().ajouter(20);
    canvas->UtiliserPtSelectedCommePtDeDepartDeCourbe();
    // The same four corners in the same direction, starting now from node 20, which was (10, 10).
    // The shape doesn't change, but ids do: the old start (0, 0) is now node 20.
    expect_nodes(*canvas->Getcontour(), {{10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}});
    EXPECT_TRUE(canvas->Getcontour()->Getferme());
    expect_nodes(*canvas->Gettraces_internes()->get_element(0), {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}});
    // The selection is cleared on both paths, including the open trace that was left as it was.
    EXPECT_EQ(canvas->Gettype_select(), -1);
}

TEST(ImageBaseCanvasSelection, SplittingAtANodeAppendsTheTail) {
    auto canvas = canvas_with_paths();
    // Node 10 of cut 0 is x = 2, so the head keeps one element and the tail gets three. Node 30 of
    // trace 1 is x = 4, which splits it three to one.
    canvas->Getdecoupes_internes()->get_element(0)->Getind_pt_select().ajouter(10);
    canvas->Gettraces_internes()->get_element(1)->Getind_pt_select().ajouter(30);
    canvas->Getcontour()->Getind_pt_select().ajouter(20); // the outline is not split
    canvas->UtiliserPtSelectedPourCouperCourbe();
    const t_liste_bezier& cuts = *canvas->Getdecoupes_internes();
    ASSERT_EQ(cuts.GetCount(), 3);
    expect_nodes(*cuts.get_element(0), {{1, 2}, {2, 2}});
    // The tail goes to the end of the list, at index 2, so the path at index 1 keeps its place.
    // The split point belongs to both halves, and the tail carries over the layer.
    expect_nodes(*cuts.get_element(2), {{2, 2}, {3, 2}, {4, 2}, {5, 2}});
    EXPECT_EQ(cuts.get_element(2)->GetBezierLayerIdent(), "L");
    const t_liste_bezier& traces = *canvas->Gettraces_internes();
    ASSERT_EQ(traces.GetCount(), 3);
    expect_nodes(*traces.get_element(1), {{1, 4}, {2, 4}, {3, 4}, {4, 4}});
    expect_nodes(*traces.get_element(2), {{4, 4}, {5, 4}});
    EXPECT_EQ(canvas->Getcontour()->GetCount(), 4);
}

// ---- clipping ------------------------------------------------------------------------------------

TEST(ImageBaseCanvasClipping, TracesAndCutsKeepTheirPartsInsideTheMargin) {
    auto canvas = canvas_of(kSquare);
    // A margin of 1 shrinks the square to 1 to 9 on both axes. This trace passes right through it,
    // so both of its ends are cut.
    auto across = polyline_path({{-5, 5}, {15, 5}}, "T");
    across->SetWidth(0.5f);
    across->SetCouleur({1, 2, 3});
    canvas->Gettraces_internes()->ajouter_element(std::move(across));
    // This one starts inside, leaves through the top, crosses outside and comes back in, so a
    // single path has to yield two pieces.
    canvas->Gettraces_internes()->ajouter_element(polyline_path({{3, 5}, {3, 15}, {7, 15}, {7, 5}}, "U"));
    canvas->Gettraces_internes()->ajouter_element(polyline_path({{-5, 2}, {15, 2}}, "Yarn_Z_layout0"));
    // Wholly outside: it leaves no piece and vanishes from the list.
    canvas->Gettraces_internes()->ajouter_element(polyline_path({{20, 20}, {30, 20}}, "out"));
    canvas->Getdecoupes_internes()->ajouter_element(polyline_path({{5, -5}, {5, 15}}, "plain"));
    canvas->LimiterTracesEtDecoupesAuContourFin(1.0f, true);

    // Cut points lie within the sampling of the path parameter: length / 25000.
    const float tol = 20.0f / 25000.0f + 1e-5f;
    const t_liste_bezier& traces = *canvas->Gettraces_internes();
    // One piece from the crossing trace, two from the one that comes back, and the yarn trace
    // whole make four. Pieces take the place of their source path, so the order of the traces is
    // kept and layer, width and colour go with them.
    ASSERT_EQ(traces.GetCount(), 4);
    expect_nodes(*traces.get_element(0), {{1, 5}, {9, 5}}, tol);
    EXPECT_EQ(traces.get_element(0)->GetBezierLayerIdent(), "T");
    EXPECT_FLOAT_EQ(traces.get_element(0)->GetWidth(), 0.5f);
    EXPECT_EQ(traces.get_element(0)->GetCouleur().B, 3);
    expect_nodes(*traces.get_element(1), {{3, 5}, {3, 9}}, tol);
    expect_nodes(*traces.get_element(2), {{7, 9}, {7, 5}}, tol);
    EXPECT_EQ(traces.get_element(2)->GetBezierLayerIdent(), "U");
    expect_nodes(*traces.get_element(3), {{-5, 2}, {15, 2}}); // the yarn layer stays whole
    ASSERT_EQ(canvas->Getdecoupes_internes()->GetCount(), 1);
    expect_nodes(*canvas->Getdecoupes_internes()->get_element(0), {{5, 1}, {5, 9}}, tol);
}

TEST(ImageBaseCanvasClipping, WithoutTheExclusionYarnLayersAreClippedToo) {
    // The same line as in the case above, with the second argument now false, is cut back to x = 1
    // to 9 despite its layer.
    auto canvas = canvas_of(kSquare);
    canvas->Gettraces_internes()->ajouter_element(polyline_path({{-5, 2}, {15, 2}}, "YARN_Z"));
    canvas->LimiterTracesEtDecoupesAuContourFin(1.0f, false);
    expect_nodes(*canvas->Gettraces_internes()->get_element(0), {{1, 2}, {9, 2}}, 1e-3f);
}

TEST(ImageBaseCanvasClipping, ClippedEndsLieOnTheInwardOffsetOfAnIrregularOutline) {
    // The corner (5, 6) points inwards, so the top has a notch. The trace at y = 7.5 is inside on
    // both sides of it and outside between them.
    const std::vector<t_vect2> corners = {{0, 0}, {12, 1}, {10, 9}, {5, 6}, {1, 10}};
    std::vector<Rec> records;
    for (const t_vect2& c : corners)
        records.push_back({kTipeOutline, kModeOrdinary, c[0], c[1]});
    auto canvas = canvas_of(records);
    canvas->Gettraces_internes()->ajouter_element(polyline_path({{-2, 4}, {14, 5}}));
    canvas->Gettraces_internes()->ajouter_element(polyline_path({{-2, 7.5f}, {14, 7.5f}}));
    canvas->LimiterTracesEtDecoupesAuContourFin(0.8f, false);

    // The expected boundary comes from the Clipper library instead of the code under test. The
    // negative distance shrinks the polygon.
    const t_polygone_2d reference = test::clipper_offset(canvas->Getcontour()->GetPolygone(), -0.8);
    const auto distance_to = [&reference](t_vect2 p) {
        float best = 1e10f;
        const int32_t n = reference.GetCount();
        for (int32_t i = 0; i < n; ++i) {
            const t_vect2 a = reference.get_element(i);
            // The modulo joins the last point to the first, so the closing side is measured as
            // well.
            const t_vect2 b = reference.get_element((i + 1) % n);
            const float dx = b[0] - a[0], dy = b[1] - a[1];
            // t is the place of the nearest point along the side from a to b: 0 at a, 1 at b. It
            // can fall outside that range when p lies beyond an end.
            float t = ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / (dx * dx + dy * dy);
            // Clamping keeps the nearest point on the side instead of on its endless line. For a
            // zero-length side t is 0 / 0, and as fmin returns the other argument for NaN, t
            // becomes 1 and the distance is taken to that point.
            t = std::fmax(0.0f, std::fmin(1.0f, t));
            best = std::fmin(best, std::hypot(a[0] + t * dx - p[0], a[1] + t * dy - p[1]));
        }
        return best;
    };
    const t_liste_bezier& traces = *canvas->Gettraces_internes();
    ASSERT_GE(traces.GetCount(), 3); // the second one leaves through the notch and comes back
    for (int32_t i = 0; i < traces.GetCount(); ++i) {
        const t_bezier& path = *traces.get_element(i);
        EXPECT_LT(distance_to(path.get_point_controle(0)), 2e-3f) << "path " << i;
        EXPECT_LT(distance_to(path.get_point_controle(1)), 2e-3f) << "path " << i;
    }
}

TEST(ImageBaseCanvasClipping, WithoutOutlineOrRoomForTheMarginNothingChanges) {
    // The two margins stand for two cases: with 1 the outline is removed, and with 6 it stays but
    // a square of side 10 has no room, since 6 from both sides is more than its width.
    for (float margin : {1.0f, 6.0f}) {
        auto canvas = canvas_of(kSquare);
        if (margin == 1.0f)
            canvas->Setcontour(nullptr);
        canvas->Gettraces_internes()->ajouter_element(polyline_path({{-5, 5}, {15, 5}}));
        canvas->LimiterTracesEtDecoupesAuContourFin(margin, false);
        ASSERT_EQ(canvas->Gettraces_internes()->GetCount(), 1);
        expect_nodes(*canvas->Gettraces_internes()->get_element(0), {{-5, 5}, {15, 5}});
    }
}

// ---- followed points -----------------------------------------------------------------------------

TEST(ImageBaseCanvas, FollowedPointsComeBackAsTheSameIdsAfterAMove) {
    auto canvas = canvas_points(kSquare);
    // The references are record indices here and become ids in the build, so index 3 gives id 30.
    canvas->Setpoints_coutures({0, 1, 2, 3, 1, 2});
    canvas->SetIdDroitFil1(3);
    canvas->SetIdDroitFil2(-1);
    canvas->SetindicePosMarquage(1);
    canvas->SetindiceDirMarquage(2);
    canvas->LireFromTypePoint(false, false);

    t_liste_vect2 points;
    canvas->remplirListePointsASuivre(points);
    // Six seam points, four thread ids and two references for each of the two markings make
    // fourteen. The list has a fixed length, with a place even for references that aren't set.
    ASSERT_EQ(points.GetCount(), 14);
    EXPECT_THAT(points.get_element(1), NearVec(t_vect2{10, 0}, 0.0f));
    // A reference of -1 gives the point (1e10, 1e10). That filler keeps the later entries at their
    // places, and reading the list back turns it into -1 again.
    EXPECT_THAT(points.get_element(7), NearVec(t_vect2{1e10f, 1e10f}, 0.0f));
    EXPECT_THAT(points.get_element(13), NearVec(t_vect2{1e10f, 1e10f}, 0.0f));

    // The panel and the list are moved separately by the same amount, the list by hand, as a
    // caller that carries the points along would do. The filler points are left alone so that they
    // remain recognisable.
    canvas->Translation(1, 2);
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        const t_vect2 p = points.get_element(i);
        if (p[0] < 1e9f)
            points.set_element(i, {p[0] - 1, p[1] - 2});
    }
    canvas->recupererListePointsASuivre(points);
    // The ids are found again by looking up which outline node lies at each point, so the list has
    // to be moved exactly as the outline was.
    EXPECT_EQ(canvas->Getpoints_coutures(), (t_indice_points_coutures{0, 10, 20, 30, 10, 20}));
    EXPECT_THAT(
        (std::vector<int32_t>{canvas->GetIdDroitFil1(), canvas->GetIdDroitFil2(), canvas->GetIdDroitFil3(),
                              canvas->GetIdDroitFil4(), canvas->GetindicePosMarquage(),
                              canvas->GetindiceDirMarquage(), canvas->GetindicePosMarquage2()}),
        ElementsAre(30, -1, -1, -1, 10, 20, -1));
}

// ---- stream block --------------------------------------------------------------------------------

TEST(ImageBaseCanvasStream, TheBlockIsTheStampThePlainBlockAndTheBezierFields) {
    t_ImageBase_canvas canvas;
    // The stamp selects the layout of the block: the same empty canvas takes 128 bytes fewer under
    // the second stamp.
    EXPECT_EQ(block_of(canvas, "03052024").size(), 2555u);
    EXPECT_EQ(block_of(canvas, "01012017").size(), 2427u);

    canvas.Setcouleurs({1, 2, 3, 4, 5, 6, 7, 8, 9});
    canvas.SetposdirMarquage2Ok(true);
    canvas.SetposMarquage2({0.5f, -2.0f});
    // An empty list is not the same as a null one: it is written as present with a count of 0.
    canvas.Settraces_internes(std::make_unique<t_liste_bezier>());
    const std::vector<uint8_t> plain = block_of(t_ImageBase(), "03052024");
    ByteBuilder expected;
    expected.stamp("03052024")
        .raw(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
    // The values 1 to 7 are the first seven colours. The eighth and ninth are set above but aren't
    // in the block.
    expected.i32(1).i32(-1).u32(1).u32(2).u32(3).u32(4).u32(5).u32(6).u32(7);
    // Presence flags come ahead of the paths: no outline, no cuts, and traces present, followed by
    // the count 0 of the empty list.
    expected.boolean(false).boolean(false).boolean(true).i32(0);
    // Each marking is a flag and three coordinate pairs. The first marking is unset, so its pairs
    // are zeros; in the second the position comes first, then the two pairs left at zero.
    expected.boolean(false);
    for (int i = 0; i < 6; ++i)
        expected.extended(0.0f);
    expected.boolean(true).extended(0.5f).extended(-2.0f);
    for (int i = 0; i < 4; ++i)
        expected.extended(0.0f);
    EXPECT_EQ(block_of(canvas, "03052024"), expected.data());

    auto square = canvas_of(kSquare);
    square->Settraces_internes(nullptr);
    square->Setdecoupes_internes(nullptr);
    // With both lists null, the whole growth of 792 bytes comes from the outline and its four
    // elements.
    EXPECT_EQ(block_of(*square, "03052024").size(), 2555u + 792u);
}

TEST(ImageBaseCanvasStream, EveryFieldComesBackAndWritesTheSameBytes) {
    // The panel has an entry in each kind of path, with layer, width and densities on the trace
    // and an arc in the cut, so most of the block holds values other than the defaults.
    auto canvas = canvas_of(square_with({{kTipeTrace, kModeOrdinary, 1, 1, "T", 0.5f, 1, 2},
                                         {kTipeTrace, kModeElementEnd, 2, 2},
                                         {kTipeCut, kModeOrdinary, 3, 3},
                                         {kTipeCutArc, kModeOrdinary, 4, 5},
                                         {kTipeCut, kModeElementEnd, 5, 3}}));
    canvas->Setcouleurs({1, 2, 3, 4, 5, 6, 7, 0, 0});
    canvas->Setidentificateur("P7");
    canvas->Getliste_ecriture().AjouterEcriture("AB", {1, 2}, 0.5f, 1, 1, true);
    canvas->Getcontour()->Getind_pt_select().ajouter(10);
    canvas->Gettype_select();
    canvas->SetposdirMarquageOk(true);
    canvas->SetposMarquage({1, 2});
    canvas->SetdirMarquage({3, 4});
    canvas->SetposFinMarquage({5, 6});
    canvas->SetposdirMarquage2Ok(true);
    canvas->SetposMarquage2({-1, -2});
    canvas->SetdirMarquage2({-3, -4});
    canvas->SetposFinMarquage2({-5, -6});
    const std::vector<uint8_t> bytes = block_of(*canvas, "03052024");

    t_ImageBase_canvas back;
    // The target is given the two colours that the block doesn't hold. After the read it must have
    // 1 to 7 from the block and still its own 8 and 9.
    back.Setcouleurs({0, 0, 0, 0, 0, 0, 0, 8, 9});
    read_block(back, bytes, "03052024");
    // Writing the read panel again and comparing the bytes covers the fields that have no check of
    // their own. A field that is read wrongly or skipped shows up as a difference.
    EXPECT_EQ(block_of(back, "03052024"), bytes);
    EXPECT_EQ(back.Getcouleurs(), (TCouleurs{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(back.Getidentificateur(), "P7");
    EXPECT_EQ(back.Getliste_ecriture().GetCount(), 1);
    expect_nodes(*back.Getcontour(), nodes_of(*canvas->Getcontour()));
    EXPECT_EQ(back.Gettraces_internes()->get_element(0)->GetBezierLayerIdent(), "T");
    EXPECT_EQ(back.Getdecoupes_internes()->get_element(0)->GetCount(),
              canvas->Getdecoupes_internes()->get_element(0)->GetCount());
    EXPECT_EQ(back.Gettype_select(), 1);
    EXPECT_THAT(back.GetposFinMarquage(), NearVec(t_vect2{5, 6}, 0.0f));
    EXPECT_THAT(back.GetdirMarquage2(), NearVec(t_vect2{-3, -4}, 0.0f));
    EXPECT_TRUE(back.GetposdirMarquage2Ok());

    // An absent contour in the block removes the one the panel has.
    read_block(back, block_of(t_ImageBase_canvas(), "03052024"), "03052024");
    EXPECT_EQ(back.Getcontour(), nullptr);
    EXPECT_EQ(back.Gettraces_internes(), nullptr);
}

TEST(ImageBaseCanvasStream, ABlockCutShortRaisesTheReadErrorAndChangesNothing) {
    auto canvas = canvas_of(kSquare);
    const std::vector<uint8_t> bytes = block_of(*canvas, "03052024");
    // The block is cut after a few bytes, at 2600, which is more than a panel without paths takes,
    // and 61 bytes before its end. In the last case most of the block has been read before the
    // error comes.
    for (size_t keep : {size_t(5), size_t(2600), bytes.size() - 61}) {
        t_ImageBase_canvas target;
        target.initialiseLaize();
        target.Setidentificateur("kept");
        TMemoryStream s;
        s.WriteBuffer(bytes.data(), int64_t(keep));
        s.SetPosition(0);
        EXPECT_THROW(target.LireLaizeFromStream(s, stamp_of("03052024")), EReadError) << keep;
        // The identifier and the two-element default shape are those set before the read. To keep
        // them after a late failure, the read must not touch the panel until the whole block is
        // in.
        EXPECT_EQ(target.Getidentificateur(), "kept");
        EXPECT_EQ(target.Getcontour()->GetCount(), 2);
    }
}

// ---- the list ------------------------------------------------------------------------------------

TEST(ImageBaseCanvasList, SumsThePanelsAndOwnsThem) {
    t_ListeImageBaseCanvas list;
    EXPECT_EQ(list.GetSurface(), 0.0f);
    EXPECT_EQ(list.GetLdev(), 0.0f);
    // A new list already has the selection {0}, even though there is no panel at index 0 yet.
    EXPECT_THAT(test::values_of(list.Getind_lz_select()), ElementsAre(0));
    // A panel without an outline adds 0 to both sums and still counts as a member of the list.
    list.ajoute(std::make_unique<t_ImageBase_canvas>());
    EXPECT_EQ(list.GetSurface(), 0.0f);
    EXPECT_EQ(list.GetLdev(), 0.0f);
    list.ajoute(canvas_of(kSquare));
    auto small = canvas_of({{kTipeOutline, kModeOrdinary, 0, 0},
                            {kTipeOutline, kModeOrdinary, 2, 0},
                            {kTipeOutline, kModeOrdinary, 2, 1},
                            {kTipeOutline, kModeOrdinary, 0, 1}});
    list.ajoute(std::move(small));
    // The square gives area 100 and length 40, and the 2 by 1 rectangle gives 2 and 6, hence 102
    // and 46.
    EXPECT_FLOAT_EQ(list.GetSurface(), 102.0f);
    EXPECT_FLOAT_EQ(list.GetLdev(), 46.0f);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_NE(list.get_element(2), nullptr);
    // Indices run from 0 to 2 here. One past the end or below zero gives null instead of an
    // exception, so a caller has to test the result.
    EXPECT_EQ(list.get_element(3), nullptr);
    EXPECT_EQ(list.get_element(-1), nullptr);
}

} // namespace
} // namespace tv
