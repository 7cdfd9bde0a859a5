// The triangulation through the triangulator program: the input graph written, the switches, the
// results read back, the area bounds, and whole runs of the built program and of fake programs.
#include "surface/delaunay_ext.h"

#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/string_list.h"
#include "support/recording_notifier.h"
#include "support/source_paths.h"
#include "support/string_lists.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::lines_of;
using test::read_text;
using test::RecordingNotifier;
using test::TempDir;
using test::write_text;
using ::testing::ElementsAre;

t_liste_vect2 points(std::initializer_list<t_vect2> list) {
    t_liste_vect2 out;
    for (const t_vect2& p : list)
        out.Ajouter(p);
    return out;
}

TStringList text_lines(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    return lines;
}

// Lists the export numbers in list order, so a test can check numbering and order together.
std::vector<int32_t> export_numbers(const TListePoint& liste) {
    std::vector<int32_t> out;
    for (const TNoeudPoint* n = liste.LireTete(); n != nullptr; n = n->LireSuivant())
        out.push_back(n->indiceExport);
    return out;
}

// A ring repeats its first point at the end. InitialiseListePoint, called with false, leaves the
// repeat out, so these five entries give the four points 0 to 3.
const t_liste_vect2 kUnitSquare = points({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
const t_liste_vect2 kOuter = points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
const t_liste_vect2 kHole = points({{4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}});

// ---- lists -------------------------------------------------------------------------------------------

TEST(DelaunayLists, PointListsWalkSearchAndCopyInOrder) {
    TListeListePoint lists;
    auto a = std::make_unique<TListePoint>(0);
    a->Insere({1, 2}, 0, 7, 2);
    a->Insere({3, 4}, 1, 5, 2)->data1 = &lists;
    auto b = std::make_unique<TListePoint>(2);
    // This point shares index 1 with {3, 4} and export number 7 with {1, 2}, so the lookups below
    // can tell the first hit from a later one.
    b->Insere({5, 6}, 1, 7, 0);
    lists.ajouter(std::move(a));
    lists.ajouter(std::move(b));
    EXPECT_EQ(lists.RetourneNBPoints(), 3);
    // The first hit in list order.
    EXPECT_EQ(*lists.RechercheNoeudParIndice(1)->NLirePtrPoint(), (t_vect2{3, 4}));
    EXPECT_EQ(*lists.RechercheNoeudParIndiceExp(7)->NLirePtrPoint(), (t_vect2{1, 2}));
    EXPECT_EQ(lists.RechercheNoeudParIndice(9), nullptr);

    TListeListePoint copy;
    copy.TransfererFrom(lists);
    // Wiping the source after the copy shows that the numbers are not shared: index 0 can no
    // longer be found in the source, while the copy still holds 1 and 5.
    lists.ResetIndices();
    EXPECT_EQ(lists.RechercheNoeudParIndice(0), nullptr);
    ASSERT_EQ(copy.GetCount(), 2);
    const TNoeudPoint* second = copy.GetElement(0)->LireTete()->LireSuivant();
    EXPECT_EQ(second->indice, 1);
    EXPECT_EQ(second->indiceExport, 5);
    // data1 is carried over as the same pointer, whereas the point has storage of its own in the
    // copy, as the next check but one shows.
    EXPECT_EQ(second->data1, &lists);
    EXPECT_NE(second->NLirePtrPoint(), lists.GetElement(0)->LireTete()->LireSuivant()->NLirePtrPoint());
    EXPECT_EQ(copy.GetElement(1)->typeListe, 2);

    t_polygone_2d poly;
    copy.GetElement(0)->FillPoly(poly);
    EXPECT_THAT(poly.Elements(), ElementsAre(t_vect2{1, 2}, t_vect2{3, 4}));
    // With two lists, 2 is one past the last index; it throws, unlike the searches above, which
    // answer null when nothing matches.
    EXPECT_THROW(copy.GetElement(2), EListError);
}

TEST(DelaunayLists, TrianglesRunFromTheLastInsertedAndDrawTruncatedEdges) {
    TListePoint liste(0);
    TNoeudPoint* p1 = liste.Insere({0, 0}, 0, 0, 2);
    TNoeudPoint* p2 = liste.Insere({1, 0}, 1, 1, 2);
    TNoeudPoint* p3 = liste.Insere({0.5f, 1}, 2, 2, 2);
    TListeTriang triangles;
    triangles.Inserer(p1, p2, p3);
    triangles.Inserer(p3, p2, p1);
    EXPECT_EQ(triangles.RetourneNBTriangles(), 2);
    // Insertion is at the head, so the triangle starting at p3 stands before the one starting at
    // p1, which was inserted earlier.
    EXPECT_EQ(triangles.LireTete()->LireTriP1(), p3);
    EXPECT_EQ(triangles.LireTete()->LireSuivant()->LireTriP1(), p1);

    std::vector<std::array<int32_t, 4>> lines;
    LineCanvas canvas = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, t_coulRGB colour) {
        EXPECT_EQ(colour, (t_coulRGB{1, 2, 3}));
        lines.push_back({x1, y1, x2, y2});
    };
    // Offset y comes before offset x; points are scaled, shifted and truncated.
    triangles.LireTete()->LireSuivant()->Afficher({1, 2, 3}, canvas, 0.9f, -0.5f, 10.0f);
    // With scale 10, y offset 0.9 and x offset -0.5, the point (0, 0) becomes (-0.5, 0.9) and is
    // cut to (0, 0), since truncation goes toward zero and not down to -1. (1, 0) becomes (9.5,
    // 0.9), drawn at (9, 0), and (0.5, 1) becomes (4.5, 10.9), drawn at (4, 10).
    EXPECT_THAT(lines, ElementsAre(std::array<int32_t, 4>{0, 0, 9, 0}, std::array<int32_t, 4>{9, 0, 4, 10},
                                   std::array<int32_t, 4>{4, 10, 0, 0}));
    lines.clear();
    triangles.Afficher({1, 2, 3}, canvas, 0, 0, 1);
    // Two triangles of three edges each; the whole list is drawn, not just its head.
    EXPECT_EQ(lines.size(), 6u);
    triangles.Afficher({1, 2, 3}, LineCanvas{}, 0, 0, 1); // no canvas, nothing drawn

    triangles.SupprimeListe();
    EXPECT_EQ(triangles.LireTete(), nullptr);
    EXPECT_EQ(liste.RetourneNBPoints(), 3); // the points are not the triangles'
}

// ---- the input graph ---------------------------------------------------------------------------------

TEST(DelaunayInput, ClosedSquareWritesItsPointsOnceAndClosesTheRing) {
    t_delaunay_ext d;
    EXPECT_EQ(d.IndiceDernierPointAjouteManuellement, -1);
    // An empty input adds no list and returns -1. Otherwise the return value is the index of the
    // list just added, 0 for the first.
    EXPECT_EQ(d.InitialiseListePoint(t_liste_vect2(), 0, 0, false), -1);
    EXPECT_EQ(d.ListeListePoints.GetCount(), 0);
    EXPECT_EQ(d.InitialiseListePoint(kUnitSquare, 0, 0, false), 0);
    EXPECT_EQ(d.IndiceDernierPointAjouteManuellement, 3);
    TStringList lines;
    // Text left in the lines beforehand must vanish, because GenererFichierPoly replaces the
    // content instead of appending to it.
    lines.Add("stale");
    d.GenererFichierPoly(lines);
    EXPECT_EQ(lines.GetText(), "# input.poly\r\n"
                               "# les polys\r\n"
                               "4 2 1 1\r\n"
                               "# Closed Poly\r\n"
                               "0 0.00000000 0.00000000 0 2\r\n"
                               "1 1.00000000 0.00000000 1 2\r\n"
                               "2 1.00000000 1.00000000 2 2\r\n"
                               "3 0.00000000 1.00000000 3 2\r\n"
                               "\r\n"
                               "# segments\r\n"
                               "4 1\r\n"
                               "# Closed Poly\r\n"
                               "0 0 1 2\r\n"
                               "1 1 2 2\r\n"
                               "2 2 3 2\r\n"
                               "3 3 0 2\r\n"
                               "\r\n"
                               "# holes\r\n"
                               "0\r\n"
                               "\r\n"
                               "# of regional attributes and/or area constraints\r\n"
                               "0\r\n");
}

TEST(DelaunayInput, OpenPolylineFreePointsAndHoleGetTheirSegmentsMarkersAndInnerPoint) {
    t_delaunay_ext d;
    d.InitialiseListePoint(kOuter, 0, 0, false);
    // The second argument is the number of the first point, so it has to go on where the previous
    // call stopped: 0 to 3, 4 to 6, 7 and 8, then 9 to 12. With true the last point is kept, and
    // the four calls store 4 + 3 + 2 + 4 = 13 points.
    EXPECT_EQ(d.InitialiseListePoint(points({{1, 1}, {2, 1}, {2, 2}}), 4, 1, true), 1);
    EXPECT_EQ(d.InitialiseListePoint(points({{8, 8}, {9, 9}}), 7, 2, true), 2);
    EXPECT_EQ(d.InitialiseListePoint(kHole, 9, 3, false), 3);
    EXPECT_EQ(d.IndiceDernierPointAjouteManuellement, 12);
    TStringList lines;
    d.GenererFichierPoly(lines);
    const auto all = lines_of(lines);
    // Returns the line that stands offset lines after the first one equal to marker. The headings
    // of the polygons occur among the points and again among the segments; the first match is the
    // one among the points.
    auto line_after = [&](const std::string& marker, int offset) {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == marker)
                return all[i + size_t(offset)];
        return std::string("missing");
    };
    EXPECT_EQ(all[2], "13 2 1 1");
    // The last field depends on the kind of list given as third argument: kind 0, the outer ring,
    // writes 2, kind 1 writes 3, the free points of kind 2 write 0 and the hole, kind 3, writes 5.
    // The segment lines below carry the same values.
    EXPECT_EQ(line_after("# Open Poly", 1), "4 1.00000000 1.00000000 4 3");
    EXPECT_EQ(line_after("# Internal Pts", 2), "8 9.00000000 9.00000000 8 0");
    EXPECT_EQ(line_after("# Closed Hole", 1), "9 4.00000000 4.00000000 9 5");
    // 4 sides, 2 open segments, none for free points, 4 hole sides.
    const auto first = std::find(all.begin(), all.end(), "# segments");
    ASSERT_LE(first + 17, all.end());
    // Segment numbers run on across the lists while the ends name points. The open line therefore
    // stops at 5 5 6 without closing, and the hole's last side, number 9, joins point 12 back to
    // point 9.
    EXPECT_THAT(std::vector<std::string>(first, first + 17),
                ElementsAre("# segments", "10 1", "# Closed Poly", "0 0 1 2", "1 1 2 2", "2 2 3 2", "3 3 0 2",
                            "# Open Poly", "4 4 5 3", "5 5 6 3", "# Internal Pts", "# Closed Hole",
                            "6 9 10 5", "7 10 11 5", "8 11 12 5", "9 12 9 5", ""));
    // The hole's point lies beside the middle of its first edge, a hundredth of its size inside.
    EXPECT_EQ(line_after("# holes", 1), "1");
    // (4.02 as a float.)
    EXPECT_EQ(line_after("# holes", 2), "0 5.00000000 4.01999998");
}

TEST(DelaunayInput, HoleRunningClockwiseTakesTheRightSideOfItsFirstEdge) {
    // An L whose first edge runs up its left side: the left offset falls outside.
    t_delaunay_ext d;
    // The first edge has its middle at (0, 1) and the shape measures 2, so the candidates are
    // (-0.02, 1) on the left, outside the L, and (0.02, 1) on the right, inside it.
    d.InitialiseListePoint(points({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}), 0, 3, true);
    TStringList lines;
    d.GenererFichierPoly(lines);
    const auto all = lines_of(lines);
    // Three lines follow the hole's point: a blank one, the heading for regional attributes and
    // its count of 0. That puts the point fourth from the end.
    EXPECT_EQ(all[all.size() - 4], "0 0.02000000 1.00000000");
}

// ---- switches ---------------------------------------------------------------------------------------

struct SwitchCase {
    // A text that is not empty is taken instead of the built one. A refining run still needs its
    // r, which is appended if the text has none: -pq30 becomes -pq30r, while -rpq stays as it is.
    std::string custom;
    bool refine, conforming;
    // In the built text 0 gives Y and 1 gives YY, while -1 and 2 give no letter.
    int32_t steiner;
    bool angleFlag;
    // With angleFlag set, a positive angle is written with two decimals, 0 as q0 and a negative
    // one as a bare q. An area of 0 or less adds no a.
    float angle, area;
    // A refining run with an area file writes a bare a in place of a number, but still needs a
    // positive area: with -1 the a is left out.
    bool areaFile;
    std::string expected;
};

TEST(DelaunaySwitches, BuiltLetterByLetterOrTakenAsGiven) {
    const SwitchCase cases[] = {
        {"", false, false, 1, true, 25.0f, 0.5f, false, "-pq25.00YYa0.500000"},
        {"", false, true, -1, true, -1.0f, -1.0f, false, "-pDq"},
        {"", false, false, 2, true, 0.0f, 0.0f, false, "-pq0"},
        {"", false, false, 0, false, 30.0f, 0.0f, false, "-pY"},
        {"", true, false, -1, true, 20.5f, 0.25f, false, "-rpq20.50a0.250000"},
        {"", true, false, -1, false, 0.0f, 0.25f, true, "-rpa"},
        {"", true, false, -1, false, 0.0f, -1.0f, true, "-rp"},
        {"-pq30", true, false, 1, true, 5.0f, 1.0f, true, "-pq30r"},
        {"-rpq", true, false, 1, true, 5.0f, 1.0f, true, "-rpq"},
        {"-pq -Y", false, false, 1, true, 5.0f, 1.0f, false, "-pq -Y"},
    };
    for (const SwitchCase& c : cases)
        EXPECT_EQ(triangulator_switches(c.custom, c.refine, c.conforming, c.steiner, c.angleFlag, c.angle,
                                        c.area, c.areaFile),
                  c.expected)
            << c.expected;
}

TEST(DelaunaySwitches, OnlyPlainSwitchesAndIdentifiersReachTheProgram) {
    for (const char* good : {"", "-pq25.5", "-p  -Y\t-a0.5"})
        EXPECT_TRUE(triangulator_switches_acceptable(good)) << good;
    // A word must start with a dash and have something after it, so the lone dash and the x in "-p
    // x" are refused. Spaces and tabs may part two switches, but a line break may not.
    for (const char* bad : {"-p;x", "-p x", "-", "-p\"q", "-p$(x)", "-p\n-q", "--p/../"})
        EXPECT_FALSE(triangulator_switches_acceptable(bad)) << bad;
    for (const char* good : {"", "a_B-9"})
        EXPECT_TRUE(triangulator_file_ident_acceptable(good)) << good;
    // The identifier becomes part of file names such as inputR.poly, so a slash, a blank and even
    // a single dot are refused, and so is a letter outside ASCII.
    for (const char* bad : {"../x", "a b", "x/y", "é", "a.b"})
        EXPECT_FALSE(triangulator_file_ident_acceptable(bad)) << bad;
}

// ---- results read back -----------------------------------------------------------------------------

TEST(DelaunayResults, VerticesMatchByNumberAndPositionAndExtrasComeLast) {
    t_delaunay_ext d;
    d.InitialiseListePoint(kUnitSquare, 0, 0, false);
    // A vertex line holds its number, x, y, the index the point was written under, and a marker.
    // It is joined to an input point when index and position both agree; 1.0000001 still counts as
    // index 1.
    d.LireFichierNode(text_lines("9 2 1 1\n"
                                 "1 0 0 0 2\n"
                                 "2 1 0 1.0000001 2\n"
                                 "7 1.5 1 2 2\n" // number 2, elsewhere: a new point
                                 "3 1 1 2 5\n"
                                 "3 8 8 8 8\n" // a vertex number read before
                                 "not a vertex line\n"
                                 "4 0 1 3 2\n"
                                 "5 0.5 0.5 1.5 0\n"));
    // The count promised more lines than there are; the extra ones are simply not there.
    EXPECT_THAT(export_numbers(*d.ListeListePoints.GetElement(0)), ElementsAre(1, 2, 3, 4));
    // The marker read back lands in idPolySource, here the 5 from the line "3 1 1 2 5".
    EXPECT_EQ(d.ListeListePoints.GetElement(0)->RechercheNoeudParIndice(2)->idPolySource, 5);
    ASSERT_EQ(d.ListeListePoints.GetCount(), 2);
    const TListePoint& added = *d.ListeListePoints.GetElement(1);
    // Vertices that match no input point go into one new list, in file order. They keep the number
    // from the file and get index -1, so they cannot be mistaken for points of the input.
    EXPECT_THAT(export_numbers(added), ElementsAre(7, 5));
    EXPECT_EQ(added.LireTete()->indice, -1);
    EXPECT_EQ(*added.LireTete()->NLirePtrPoint(), (t_vect2{1.5f, 1.0f}));
    EXPECT_EQ(added.LireTete()->LireSuivant()->idPolySource, 0);

    // Reading again adds no empty list and renumbers nothing already numbered.
    d.LireFichierNode(text_lines("1 2 1 1\n9 0 0 0 2\n"));
    // Vertex 9 lies on input point 0, which already has number 1. It is therefore not joined to
    // that point and goes into a third list.
    EXPECT_EQ(d.ListeListePoints.GetCount(), 3);
    // The count line is not a number and vertex number 1 is already in use, so no fourth list
    // appears.
    d.LireFichierNode(text_lines("x\n1 0 0 0 2\n"));
    EXPECT_EQ(d.ListeListePoints.GetCount(), 3);
}

TEST(DelaunayResults, TrianglesComeBackReversedAndBadLinesAreToldInOneMessage) {
    t_delaunay_ext d;
    d.InitialiseListePoint(kUnitSquare, 0, 0, false);
    // The vertices are numbered from 1 here while the input indices start at 0, so the triangle 1
    // 3 4 is made of the points with indices 0, 2 and 3.
    d.LireFichierNode(text_lines("4 2 1 1\n1 0 0 0 2\n2 1 0 1 2\n3 1 1 2 2\n4 0 1 3 2\n"));
    ASSERT_TRUE(d.LireFichierEle(text_lines("2 3 0\n1 1 2 3\n2 1 3 4\n")));
    const TNoeudTriang* head = d.ListeTriang.LireTete();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->LireTriP2()->indice, 2); // the second line, 1 3 4
    EXPECT_EQ(head->LireTriP3()->indice, 3);
    EXPECT_EQ(head->LireSuivant()->LireTriP2()->indice, 1);
    EXPECT_EQ(d.ListeTriang.RetourneNBTriangles(), 2);

    RecordingNotifier notifier;
    // A line with a missing corner and one with a negative vertex each add a plain Error. The
    // unknown vertex 99 adds a line naming the three numbers. The last line is sound and gives the
    // one triangle kept.
    EXPECT_FALSE(d.LireFichierEle(text_lines("5 3 0\n"
                                             "1 1 2\n"
                                             "2 1 2 99\n"
                                             "3 -1 2 3\n"
                                             "4 2 3 4\n")));
    EXPECT_THAT(notifier.messages, ElementsAre("Error(s): Error\nTriangle error: 1,2,99\nError"));
    // The list was emptied first; the good triangle is kept although fewer came than promised.
    EXPECT_EQ(d.ListeTriang.RetourneNBTriangles(), 1);

    // No text at all counts as success with no triangles, and the triangle kept from the call
    // before is dropped.
    EXPECT_TRUE(d.LireFichierEle(text_lines("")));
    EXPECT_EQ(d.ListeTriang.LireTete(), nullptr);
}

TEST(DelaunayResults, AreaBoundsFollowTheCoefficientInReadOrder) {
    TempDir temp;
    t_delaunay_ext d;
    d.InitialiseListePoint(kUnitSquare, 0, 0, false);
    d.LireFichierNode(text_lines("4 2 1 1\n0 0 0 0 2\n1 1 0 1 2\n2 1 1 2 2\n3 0 1 3 2\n"));
    d.LireFichierEle(text_lines("2 3 0\n0 0 1 2\n1 0 2 3\n"));
    std::vector<t_vect2> asked;
    ASSERT_TRUE(d.GenererFichierArea(
        temp.file("a.area"), 0.5f,
        [&](const void* sender, const t_vect2& p, int32_t method, float& coef) {
            EXPECT_EQ(sender, nullptr);
            EXPECT_EQ(method, 0);
            // The coefficient comes in as 1, which stands for the bound as given; the callback
            // changes it in place.
            EXPECT_EQ(coef, 1.0f);
            asked.push_back(p);
            coef = p[0] > 0.5f ? 2.0f : 1.0f;
        },
        false));
    // The bound is the area divided by the square of the coefficient. Triangle 0 has its centre at
    // x = 0.667, gets 2 and is written as 0.5 / (2 * 2) = 0.125; triangle 1, centred at x = 0.333,
    // keeps 1 and so 0.5.
    EXPECT_EQ(read_text(temp.file("a.area")), "2\n0 0.1250\n1 0.5000\n");
    ASSERT_EQ(asked.size(), 2u);
    // The first point asked about is the centre of triangle 0: (0 + 1 + 1) / 3 and (0 + 0 + 1) /
    // 3. The callback thus follows the numbering of the element file, although the list holds the
    // last triangle first.
    EXPECT_FLOAT_EQ(asked[0][0], 2.0f * 0.33333334f);
    EXPECT_FLOAT_EQ(asked[0][1], 0.33333334f);

    ASSERT_TRUE(d.GenererFichierArea(
        temp.file("b.area"), 0.5f, [](const void*, const t_vect2&, int32_t, float& coef) { coef = 2.0f; },
        false));
    EXPECT_EQ(read_text(temp.file("b.area")), "2\n0 0.1250\n1 0.1250\n");
    // A coefficient of 0 lifts the bound, which the file writes as 0.
    ASSERT_TRUE(d.GenererFichierArea(
        temp.file("c.area"), 0.5f, [](const void*, const t_vect2&, int32_t, float& coef) { coef = 0.0f; },
        false));
    EXPECT_EQ(read_text(temp.file("c.area")), "2\n0 0.0000\n1 0.0000\n");
    // A fine bound keeps the decimals that make it one.
    ASSERT_TRUE(d.GenererFichierArea(
        temp.file("d.area"), 0.5f, [](const void*, const t_vect2&, int32_t, float& coef) { coef = 200.0f; },
        false));
    // 0.5 / (200 * 200) is 0.0000125. With four decimals it would read 0.0000, the same text as
    // the lifted bound above, so more decimals are written.
    EXPECT_EQ(read_text(temp.file("d.area")), "2\n0 0.00001250\n1 0.00001250\n");
}

// ---- whole runs ----------------------------------------------------------------------------------------

class DelaunayRun : public ::testing::Test {
protected:
    // Makes the temporary bin folder pass for the executable's folder, where the run looks for the
    // triangulator. Each test then decides what lies there: the real program, a script or nothing.
    void SetUp() override {
        std::filesystem::create_directories(bin());
        FolderOverrides overrides;
        overrides.executable = bin();
        set_folder_overrides(overrides);
    }
    // The folder overrides and the timeout outlive the fixture object, so both are put back here;
    // otherwise a shortened timeout would carry over into later tests.
    void TearDown() override {
        clear_folder_overrides();
        set_triangulator_timeout(kTriangulatorTimeout);
    }

    std::string bin() const { return temp.file("bin"); }
    // The fixture does not create this folder. A run makes it, and a refused run must leave it
    // absent.
    std::string work() const { return temp.file("work"); }
    std::string program() const { return bin() + "/" + kTriangulatorProgram; }

    void use_real_program() {
        // create_symlink fails if the path already exists, so an earlier program has to go first.
        std::filesystem::remove(program());
        std::filesystem::create_symlink(TV_TRIANGULATOR_PROGRAM, program());
    }
    void use_script(const std::string& body) {
        // The path may still be the link to the real program. Without the removal the script's
        // text could be written through the link into that program.
        std::filesystem::remove(program());
        write_text(program(), "#!/bin/sh\n" + body);
        // A newly written file is normally not executable, and the run could not start it.
        std::filesystem::permissions(program(), std::filesystem::perms::owner_all);
    }
    // The files in the private folders made inside the work folder.
    std::vector<std::string> work_files() const {
        std::vector<std::string> files;
        // directory_iterator throws when the folder is absent, so this may be called only after a
        // run that created the work folder.
        for (const auto& folder : std::filesystem::directory_iterator(work()))
            for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
                files.push_back(entry.path().filename().string());
        return files;
    }

    // Fixes the arguments that these tests do not vary. The defaults ask for a fresh run without
    // area bound or refinement pass, whose files are removed afterwards.
    bool run(t_delaunay_ext& d, float area = -1.0f, int32_t passes = 0,
             const t_getCoefAtPoint2DEvent& coef = {}, const std::string& ident = "", bool reuse = false,
             bool remove = true, const std::string& custom = "", const LineCanvas& canvas = {}) {
        return d.TriangulerV2(canvas, work(), true, -1, true, -1.0f, 1.0f, 0.0f, 0.0f, area, custom, true,
                              false, passes, coef, ident, reuse, remove);
    }

    static void square_with_hole(t_delaunay_ext& d) {
        d.InitialiseListePoint(kOuter, 0, 0, false);
        d.InitialiseListePoint(kHole, 4, 3, false);
    }

    static std::vector<double> triangle_areas(const t_delaunay_ext& d) {
        std::vector<double> areas;
        for (const TNoeudTriang* t = d.ListeTriang.LireTete(); t != nullptr; t = t->LireSuivant()) {
            const t_vect2& a = *t->LireTriP1()->NLirePtrPoint();
            const t_vect2& b = *t->LireTriP2()->NLirePtrPoint();
            const t_vect2& c = *t->LireTriP3()->NLirePtrPoint();
            // Half the cross product of two sides; abs makes the order of the corners irrelevant.
            // For (0, 0), (10, 0) and (10, 10) it is half of 10 * 10 - 0 * 10, that is 50.
            areas.push_back(
                0.5 * std::abs(double(b[0] - a[0]) * (c[1] - a[1]) - double(b[1] - a[1]) * (c[0] - a[0])));
        }
        return areas;
    }

    // Holds both bin and work. As a member it is destroyed after TearDown, when the folder
    // override no longer points into it.
    TempDir temp;
};

TEST_F(DelaunayRun, SquareWithHoleIsMeshedAroundTheHoleAndItsFilesRemoved) {
    use_real_program();
    t_delaunay_ext d;
    square_with_hole(d);
    int drawn = 0;
    LineCanvas canvas = [&](int32_t, int32_t, int32_t, int32_t, t_coulRGB colour) {
        EXPECT_EQ(colour, (t_coulRGB{255, 255, 255}));
        ++drawn;
    };
    ASSERT_TRUE(run(d, -1.0f, 0, {}, "", false, true, "", canvas));

    // Every input point carries the number it was written under.
    for (int32_t l = 0; l < 2; ++l)
        for (const TNoeudPoint* n = d.ListeListePoints.GetElement(l)->LireTete(); n; n = n->LireSuivant())
            EXPECT_EQ(n->indiceExport, n->indice);
    double total = 0;
    for (double a : triangle_areas(d))
        total += a;
    // The outer square has 10 * 10 = 100 and the hole 2 * 2 = 4.
    EXPECT_NEAR(total, 96.0, 1e-3);
    for (const TNoeudTriang* t = d.ListeTriang.LireTete(); t; t = t->LireSuivant()) {
        const float cx = ((*t->LireTriP1()->NLirePtrPoint())[0] + (*t->LireTriP2()->NLirePtrPoint())[0] +
                          (*t->LireTriP3()->NLirePtrPoint())[0]) /
                         3.0f;
        const float cy = ((*t->LireTriP1()->NLirePtrPoint())[1] + (*t->LireTriP2()->NLirePtrPoint())[1] +
                          (*t->LireTriP3()->NLirePtrPoint())[1]) /
                         3.0f;
        // The sum of the areas cannot tell where the gap lies, so the centre of every triangle is
        // also checked against the hole.
        EXPECT_FALSE(cx > 4 && cx < 6 && cy > 4 && cy < 6);
    }
    // An edge shared by two triangles is drawn once for each of them.
    EXPECT_EQ(drawn, 3 * d.ListeTriang.RetourneNBTriangles());
    EXPECT_TRUE(work_files().empty());
    // The work folder is this process's own.
    for (const auto& folder : std::filesystem::directory_iterator(work()))
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
}

TEST_F(DelaunayRun, RefinementPassMakesTheTrianglesSmallerWhereTheCoefficientAsks) {
    use_real_program();
    t_delaunay_ext coarse;
    square_with_hole(coarse);
    ASSERT_TRUE(run(coarse, 4.0f));
    t_delaunay_ext fine;
    square_with_hole(fine);
    ASSERT_TRUE(run(fine, 4.0f, 1, [](const void*, const t_vect2&, int32_t, float& coef) { coef = 2.0f; }));

    const auto coarse_areas = triangle_areas(coarse);
    const auto fine_areas = triangle_areas(fine);
    EXPECT_GT(fine_areas.size(), coarse_areas.size());
    // The pass divides the bound of 4 by the square of the coefficient: 4 / (2 * 2) = 1. The small
    // margin allows for rounding.
    for (double a : fine_areas)
        EXPECT_LE(a, 1.0 + 1e-4);
    // The points the program added come last, numbered by it and not by us.
    ASSERT_EQ(fine.ListeListePoints.GetCount(), 3);
    EXPECT_EQ(fine.ListeListePoints.GetElement(2)->LireTete()->indice, -1);
    EXPECT_TRUE(work_files().empty());
}

TEST_F(DelaunayRun, ReuseReadsTheEarlierResultsWithoutStartingTheProgram) {
    use_real_program();
    t_delaunay_ext first;
    square_with_hole(first);
    // The last argument keeps the files for the second run. The identifier R goes between "input"
    // and the rest of the names.
    ASSERT_TRUE(run(first, -1.0f, 0, {}, "R", false, false));
    EXPECT_THAT(work_files(), ::testing::UnorderedElementsAre("inputR.poly", "inputR.1.node", "inputR.1.ele",
                                                              "inputR.1.poly"));

    const std::string count = temp.file("count");
    // The real program is replaced by one that only records its start and writes no mesh. If it
    // were started, the count file would give it away.
    use_script("echo run >> " + count + "\n");
    t_delaunay_ext second;
    square_with_hole(second);
    // The files are found again because the identifier is the same. This run then removes them,
    // which sets up the case after it.
    ASSERT_TRUE(run(second, -1.0f, 0, {}, "R", true, true));
    EXPECT_EQ(second.ListeTriang.RetourneNBTriangles(), first.ListeTriang.RetourneNBTriangles());
    EXPECT_FALSE(std::filesystem::exists(count));
    EXPECT_TRUE(work_files().empty());

    // Without results to reuse the program runs.
    t_delaunay_ext third;
    square_with_hole(third);
    RecordingNotifier notifier;
    // With the files gone the script is started, once, and as it leaves no mesh behind the run
    // fails.
    EXPECT_FALSE(run(third, -1.0f, 0, {}, "R", true, true));
    EXPECT_EQ(read_text(count), "run\n");
}

TEST_F(DelaunayRun, MissingSilentAndSlowProgramsFailWithTheirMessages) {
    struct Case {
        const char* script; // nullptr: no program at all
        const char* message;
    };
    const std::string pid_file = temp.file("pid");
    // $$ is the shell's own process number, kept outside the work folder so that it survives the
    // cleaning up. The sleep of 30 seconds is far longer than the 300 ms set below. The cases hold
    // a pointer into this string, so it must not change while they are in use.
    const std::string sleeper = "echo $$ > " + pid_file + "\nsleep 30\n";
    const Case cases[] = {
        {nullptr, "Triangulation error (V2) - Module not found!"},
        {"exit 0\n", "Triangulation error (V2) - Process problem!"},
        {sleeper.c_str(), "Triangulation error (V2) - Process problem!"},
    };
    set_triangulator_timeout(std::chrono::milliseconds(300));
    for (const Case& c : cases) {
        std::filesystem::remove(program());
        if (c.script)
            use_script(c.script);
        RecordingNotifier notifier;
        t_delaunay_ext d;
        square_with_hole(d);
        EXPECT_FALSE(run(d)) << c.message;
        EXPECT_THAT(notifier.messages, ElementsAre(c.message));
        EXPECT_EQ(d.ListeTriang.LireTete(), nullptr);
        EXPECT_TRUE(work_files().empty());
    }
    // The sleeper was stopped, with what it started.
    const std::string pid_text = read_text(pid_file);
    // stol would throw on empty text. The file is filled only if the shell got as far as its first
    // command before the timeout.
    ASSERT_FALSE(pid_text.empty());
    const pid_t pid = static_cast<pid_t>(std::stol(pid_text));
    // Signal 0 sends nothing and just tells whether the process exists. One that has ended but was
    // not yet waited for would still count as existing.
    EXPECT_NE(::kill(pid, 0), 0);
    EXPECT_TRUE(started_processes().empty());
}

TEST_F(DelaunayRun, PauseMessageComesBeforeTheRun) {
    use_real_program();
    RecordingNotifier notifier;
    t_delaunay_ext d;
    square_with_hole(d);
    EXPECT_TRUE(d.TriangulerV2({}, work(), false, -1, false, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, "", true, true, 0,
                               {}, "", false, true));
    // Matching the one message exactly also shows that the successful run after it reports
    // nothing.
    EXPECT_THAT(notifier.messages, ElementsAre("Press \"ok\" to run the process."));
}

TEST_F(DelaunayRun, UnsafeIdentifierOrSwitchesWriteNothingAndStartNothing) {
    const std::string count = temp.file("count");
    use_script("echo run >> " + count + "\n");
    for (const auto& [ident, custom] : {std::pair<std::string, std::string>{"../x", ""}, {"", "-p;x"}}) {
        RecordingNotifier notifier;
        t_delaunay_ext d;
        square_with_hole(d);
        // Removal is switched off, so a file written by mistake would still be there for the
        // checks below.
        EXPECT_FALSE(run(d, -1.0f, 0, {}, ident, false, false, custom));
        EXPECT_THAT(notifier.messages, ElementsAre("Triangulation error (V2) - Process problem!"));
    }
    // Not even the work folder exists, so the refusal comes before the run prepares anything.
    EXPECT_FALSE(std::filesystem::exists(work()));
    EXPECT_FALSE(std::filesystem::exists(temp.file("x.poly")));
    EXPECT_FALSE(std::filesystem::exists(count));
}

TEST_F(DelaunayRun, BadResultFilesGiveFalseAndKeepWhatCouldBeBuilt) {
    // A program that writes a mesh with one triangle naming a vertex that does not exist.
    use_script("printf '3 2 1 1\\n0 0 0 0 2\\n1 10 0 1 2\\n2 10 10 2 2\\n' > input.1.node\n"
               "printf '2 3 0\\n0 0 1 2\\n1 0 2 7\\n' > input.1.ele\n");
    // The script writes to bare file names, so it depends on being started inside the private
    // folder. It supplies the vertices 0 to 2, and its second triangle asks for vertex 7.
    RecordingNotifier notifier;
    t_delaunay_ext d;
    d.InitialiseListePoint(kOuter, 0, 0, false);
    EXPECT_FALSE(run(d));
    EXPECT_THAT(notifier.messages, ElementsAre("Error(s): Triangle error: 0,2,7"));
    // A failed run can therefore leave part of a mesh in the list; the return value tells whether
    // it is complete, not the presence of triangles.
    EXPECT_EQ(d.ListeTriang.RetourneNBTriangles(), 1);
}

// The triangles as their corners' coordinates, in list order.
std::vector<float> corners_of(const t_delaunay_ext& d) {
    // Six floats for each triangle. The tests compare these vectors exactly, so equality means the
    // same triangles in the same order, with the same corner first.
    std::vector<float> out;
    for (const TNoeudTriang* t = d.ListeTriang.LireTete(); t != nullptr; t = t->LireSuivant())
        for (const TNoeudPoint* p : {t->LireTriP1(), t->LireTriP2(), t->LireTriP3()})
            out.insert(out.end(), {(*p->NLirePtrPoint())[0], (*p->NLirePtrPoint())[1]});
    return out;
}

TEST_F(DelaunayRun, SharedRunsGiveWhatRunsAloneGiveAndAFailingRunFailsAlone) {
    use_real_program();
    // Triangles centred in the right half get a quarter of the area bound, the others keep it, so
    // the result depends on the callback being used in shared runs too.
    const auto coef = [](const void*, const t_vect2& p, int32_t, float& c) { c = p[0] > 5 ? 2.0f : 1.0f; };
    t_delaunay_ext plain;
    square_with_hole(plain);
    ASSERT_TRUE(run(plain, 4.0f));
    t_delaunay_ext refined;
    square_with_hole(refined);
    ASSERT_TRUE(run(refined, 4.0f, 2, coef));
    {
        // While such an object lives, runs are handed to one program that stays up between them. A
        // nested one adds no second program, and after the scope ends none is left.
        const TriangulatorRunsShared shared;
        const TriangulatorRunsShared nested;
        for (int k = 0; k < 2; ++k) {
            t_delaunay_ext d;
            square_with_hole(d);
            ASSERT_TRUE(run(d, 4.0f));
            EXPECT_EQ(corners_of(d), corners_of(plain));
            t_delaunay_ext r;
            square_with_hole(r);
            ASSERT_TRUE(run(r, 4.0f, 2, coef));
            EXPECT_EQ(corners_of(r), corners_of(refined));
            // The refined run needs the program more than once, yet the count stays at one, in the
            // second round as well as the first.
            EXPECT_EQ(started_processes().size(), 1u);
        }
        // A run the program cannot do (a refinement without a mesh) fails with its message, and
        // the same program takes the next run.
        RecordingNotifier notifier;
        t_delaunay_ext bad;
        square_with_hole(bad);
        EXPECT_FALSE(run(bad, -1.0f, 0, {}, "", false, true, "-r"));
        EXPECT_THAT(notifier.messages, ElementsAre("Triangulation error (V2) - Process problem!"));
        t_delaunay_ext after;
        square_with_hole(after);
        ASSERT_TRUE(run(after, 4.0f));
        EXPECT_EQ(corners_of(after), corners_of(plain));
        EXPECT_EQ(started_processes().size(), 1u);
        EXPECT_TRUE(work_files().empty());
    }
    EXPECT_TRUE(started_processes().empty());
}

// Programs that do not serve runs, that hang over one or that end without answering: every run
// fails alone with the process message, and nothing is left running. A program that does not
// serve is started once a run after its one refusal; one that hangs or ends is started afresh.
TEST_F(DelaunayRun, SharedRunsOfProgramsThatDoNotServeHangOrEndFailRunByRun) {
    const std::string starts = temp.file("starts");
    const std::string started = "echo start >> " + starts + "\n";
    // The greeting line is what marks a program as one that serves. The read then waits for a
    // request, so the hanging and the ending script both fail with a run already in their hands.
    const std::string greeting = "echo 'tv-triangulator serving'\nread request\n";
    const struct {
        std::string script;
        // Starts expected over the two runs. 3 is one start that gives no greeting plus one
        // ordinary start for each run; 2 is one start for each run, since the program that hung or
        // ended is replaced.
        size_t starts;
    } cases[] = {
        {started, 3},
        {started + greeting + "sleep 30\n", 2},
        {started + greeting + "exit 3\n", 2},
    };
    // Long enough for a loaded machine to start a shell and greet, which the count relies on.
    set_triangulator_timeout(std::chrono::milliseconds(1000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The scripts append to this file, so lines from the case before would be added to the
        // count.
        std::filesystem::remove(starts);
        use_script(c.script);
        {
            const TriangulatorRunsShared shared;
            for (int k = 0; k < 2; ++k) {
                RecordingNotifier notifier;
                t_delaunay_ext d;
                square_with_hole(d);
                EXPECT_FALSE(run(d));
                EXPECT_THAT(notifier.messages, ElementsAre("Triangulation error (V2) - Process problem!"));
                // Checked while the runs are still shared: the failed program has to be gone right
                // after its run, not just when the scope ends.
                EXPECT_TRUE(started_processes().empty());
            }
        }
        const std::string lines = read_text(starts);
        // Every start appends one line, so the number of line breaks is the number of starts.
        EXPECT_EQ(static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n')), c.starts);
        EXPECT_TRUE(work_files().empty());
    }
}

} // namespace
} // namespace tv
