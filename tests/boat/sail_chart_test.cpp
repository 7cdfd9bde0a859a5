/*
 * Checks sail charts from four sides: the outline computed from a zone's control points, the
 * binary stream, the XML file, and the list operations on the chart itself. zone_with builds
 * single zones, and sample_chart builds a chart with one filled zone that the storage tests write,
 * alter and read back into a second chart. A point holds TWA at index 0 and TWS at index 1. The
 * storage tests also feed in damaged or hand-written input and look at what the target chart holds
 * afterwards.
 */
#include "boat/project/sail_chart.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/recording_notifier.h"
#include "support/stamps.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace tv {
namespace {

using test::stamp_of;

// A zone through the given points, closed by repeating the first, with the given kinds.
std::unique_ptr<t_ZoneSailChart> zone_with(std::vector<t_vect2> points, std::vector<int32_t> kinds = {},
                                           int32_t type = 0) {
    auto z = std::make_unique<t_ZoneSailChart>();
    // Points go in as given and no closing point is added here, so a caller that wants a closed
    // zone lists the first point again itself, as kSquare does.
    for (const t_vect2& p : points)
        z->f_PtsControleContour.Ajouter(p);
    for (int32_t k : kinds)
        z->f_TypePtsControleContour.ajouter(k);
    z->f_typeZone = type;
    return z;
}

// Four corners in five entries, since index 4 repeats index 0 to close the ring. Kind lists for it
// run over the same five indexes.
const std::vector<t_vect2> kSquare = {{40, 5}, {80, 5}, {80, 15}, {40, 15}, {40, 5}};

TEST(SailChartOutline, FewPointsAreCopiedAndSplinesSampled) {
    auto two = zone_with({{30, 4}, {90, -2}});
    const t_polygone_2d& outline = two->GetPolyContourOrtho();
    ASSERT_EQ(outline.GetCount(), 2);
    EXPECT_EQ(outline.get_element(0), (t_vect2{30, 4}));
    EXPECT_EQ(outline.get_element(1), (t_vect2{90, 0})); // clamped at TWS 0

    auto closed = zone_with(kSquare);
    const t_polygone_2d& ring = closed->GetPolyContourOrtho();
    // Without breaks the outline is one sampled curve of 200 points: the start and 199 more. The
    // counts in the break cases further down build on that 199.
    ASSERT_EQ(ring.GetCount(), 200);
    // The ring has to close, but its two ends are compared with a tolerance; the open curve below
    // must end exactly on its last control point.
    EXPECT_NEAR(ring.get_element(0)[0], ring.get_element(199)[0], 1e-3);
    EXPECT_NEAR(ring.get_element(0)[1], ring.get_element(199)[1], 1e-3);

    auto open = zone_with({{40, 1}, {60, -3}, {80, 2}}, {}, 1);
    const t_polygone_2d& curve = open->GetPolyContourOrtho();
    ASSERT_EQ(curve.GetCount(), 200);
    EXPECT_EQ(curve.get_element(199), (t_vect2{80, 2}));
    // The middle control point lies at TWS -3, so the clamp has to hold for the sampled points and
    // not just for copied ones.
    for (const t_vect2& p : curve)
        EXPECT_GE(p[1], 0.0f);
}

// Breaks cut the outline into pieces that share their end points. The count is one starting point,
// plus 199 for a piece sampled as a curve, plus 1 for a piece of just two points, which stays a
// straight edge.
TEST(SailChartOutline, BreakPointsSplitTheOutline) {
    struct Case {
        const char* name;
        std::vector<t_vect2> points;
        std::vector<int32_t> kinds;
        int32_t type;
        int32_t count;
        t_vect2 first;
    };
    // In "closed two breaks" the breaks sit at corners 1 and 3, so the pieces are 1-2-3 and 3-0-1,
    // giving 1 + 199 + 199 = 399 points from {80, 5}. In "open last segment straight" points 0-1-2
    // form a curve and 2-3 an edge, giving 1 + 199 + 1 = 201.
    const std::vector<Case> cases = {
        // Every corner a break: straight edges from the first break round to it again.
        {"closed corners", kSquare, {1, 1, 1, 1, 1}, 0, 5, {40, 5}},
        // The walk starts at the lowest break and goes once round.
        {"closed two breaks", kSquare, {0, 1, 0, 1, 0}, 0, 1 + 199 + 199, {80, 5}},
        // A break on the repeated point counts for point 0; missing kinds are smooth.
        {"closed break on repeat", kSquare, {0, 0, 0, 0, 2}, 0, 1 + 199, {40, 5}},
        {"closed short kind list", kSquare, {0, 0, 1}, 0, 1 + 199, {80, 15}},
        {"open middle break",
         {{0, 1}, {10, 2}, {20, 3}, {30, 2}, {40, 1}},
         {0, 0, 1, 0, 0},
         1,
         1 + 199 + 199,
         {0, 1}},
        {"open last segment straight",
         {{0, 1}, {10, 2}, {20, 3}, {30, 2}},
         {0, 0, 1},
         1,
         1 + 199 + 1,
         {0, 1}},
    };
    for (const Case& c : cases) {
        auto z = zone_with(c.points, c.kinds, c.type);
        const t_polygone_2d& outline = z->GetPolyContourOrtho();
        EXPECT_EQ(outline.GetCount(), c.count) << c.name;
        EXPECT_EQ(outline.get_element(0), c.first) << c.name;
        // An open outline ends on its last control point, while a closed one comes back to the
        // break it started from, which need not be control point 0.
        EXPECT_EQ(outline.dernier(), c.type == 1 ? c.points.back() : c.first) << c.name;
    }
    // A change of the inputs needs invalider; readers do it themselves.
    auto z = zone_with(kSquare, {1, 1, 1, 1, 1});
    EXPECT_EQ(z->GetPolyContourOrtho().GetCount(), 5);
    // Building the ortho outline does not fill the polar one: for a zone made by the helper alone
    // it stays empty.
    EXPECT_TRUE(z->GetPolyContourPolaire().Elements().empty());
}

// One zone with recognisable values in its fields, so that a field lost or swapped in storage
// shows up. Its type is 1, yet its last point repeats the first, and point 1 is a break. The chart
// owns the zone once it is added.
std::unique_ptr<t_SailChart> sample_chart() {
    auto chart = std::make_unique<t_SailChart>();
    auto z = zone_with({{40, 5}, {80, 5}, {80, 15}, {40, 5}}, {0, 1, 0, 0}, 1);
    z->f_nomZone = "Code 0";
    z->f_groupZone = "Light";
    z->f_couleurZone = {10, 20, 30};
    z->f_couleurTexteZone = {1, 2, 3};
    z->f_OffsetText = {1.5f, -2.0f};
    z->f_styleCourbe = 2;
    z->f_createdBy = "designer";
    z->f_dateCreated = "2024-05-01";
    z->f_visible = false;
    chart->ajouter(std::move(z));
    chart->f_selectedZone = 0;
    chart->f_defaultCoordinatesMode = 1;
    return chart;
}

// The stamp handed to the writer selects the layout: the same chart takes 331 bytes under the 2017
// stamp and 1120 under the 2023 one. If one of these sizes changes, so has the layout stored under
// that stamp.
TEST(SailChartStream, SizesFollowTheGatesAndTheNewestFormRoundTrips) {
    auto chart = sample_chart();
    TMemoryStream at2017;
    chart->EcrireChartSurStream(at2017, stamp_of("16102017"));
    EXPECT_EQ(at2017.GetSize(), 331);
    TMemoryStream at2023;
    chart->EcrireChartSurStream(at2023, stamp_of("27102023"));
    EXPECT_EQ(at2023.GetSize(), 1120);

    at2023.Seek(0, soBeginning);
    t_SailChart back;
    t_chaine8 stamp{};
    back.LoadChartFromStream(at2023, stamp);
    // The stamp argument is an output: it starts out blank and receives the one found in the
    // stream.
    EXPECT_EQ(stamp, stamp_of("27102023"));
    ASSERT_EQ(back.GetCount(), 1);
    const t_ZoneSailChart& z = *back.get_element(0);
    const t_ZoneSailChart& s = *chart->get_element(0);
    EXPECT_EQ(z.f_nomZone, s.f_nomZone);
    EXPECT_EQ(z.f_groupZone, s.f_groupZone);
    EXPECT_EQ(z.f_couleurZone, s.f_couleurZone);
    EXPECT_EQ(z.f_couleurTexteZone, s.f_couleurTexteZone);
    EXPECT_EQ(z.f_OffsetText, s.f_OffsetText);
    EXPECT_EQ(z.f_styleCourbe, 2);
    EXPECT_EQ(z.f_typeZone, 1);
    EXPECT_EQ(z.f_createdBy, "designer");
    EXPECT_EQ(z.f_dateCreated, "2024-05-01");
    EXPECT_FALSE(z.f_visible);
    EXPECT_EQ(z.f_PtsControleContour.Elements(), s.f_PtsControleContour.Elements());
    EXPECT_EQ(z.KindOf(1), 1);
    EXPECT_EQ(back.f_selectedZone, 0);
    EXPECT_EQ(back.f_defaultCoordinatesMode, 1);
}

TEST(SailChartStream, SelectionAndCoordinateModeGates) {
    auto chart = sample_chart();
    // Stamps are day, month, year, so these are two neighbouring days on either side of the gate
    // for the selected zone. From 16102017 on the selection is stored; a day earlier it is left
    // out and reads as -1.
    for (const char* digits : {"15102017", "16102017"}) {
        TMemoryStream stream;
        chart->EcrireChartSurStream(stream, stamp_of(digits));
        stream.Seek(0, soBeginning);
        t_SailChart back;
        // Neither stamp stores the coordinate mode, so this odd value must survive the load. A
        // reader that reset the mode would be caught here.
        back.f_defaultCoordinatesMode = 7;
        t_chaine8 stamp{};
        back.LoadChartFromStream(stream, stamp);
        // Nothing may be left over: reader and writer have to apply the same gates, or one of them
        // would be ahead of the other in the stream.
        EXPECT_EQ(stream.Remaining(), 0) << digits;
        EXPECT_EQ(back.f_selectedZone, std::string(digits) == "15102017" ? -1 : 0) << digits;
        EXPECT_EQ(back.f_defaultCoordinatesMode, 7) << digits;
        // Before 10092017-gated kinds were written, kinds came back as 0; here they are stored.
        EXPECT_EQ(back.get_element(0)->KindOf(1), 1) << digits;
    }
}

TEST(SailChartStream, ASelectedZoneThatNamesNoZoneReadsAsNone) {
    // The chart holds one zone; the selection is the last Int32 before the coordinate mode.
    for (int32_t stored : {1, 7, INT32_MAX, -5, INT32_MIN}) {
        auto chart = sample_chart();
        // With one zone, index 0 is the valid selection. The values tried are the first index past
        // the end, a larger one, both Int32 extremes and a plain negative.
        chart->f_selectedZone = stored;
        TMemoryStream stream;
        chart->EcrireChartSurStream(stream, stamp_of("27102023"));
        stream.Seek(0, soBeginning);
        t_SailChart back;
        t_chaine8 stamp{};
        back.LoadChartFromStream(stream, stamp);
        EXPECT_EQ(back.f_selectedZone, -1) << stored;
        // The mode is stored after the selection, so reading it correctly shows that a bad
        // selection is replaced without disturbing the rest of the load.
        EXPECT_EQ(back.f_defaultCoordinatesMode, 1) << stored;
        EXPECT_EQ(back.GetCount(), 1) << stored;
    }
}

TEST(SailChartStream, DamagedStreamsRaiseAndKeepTheChart) {
    auto chart = sample_chart();
    TMemoryStream good;
    chart->EcrireChartSurStream(good, stamp_of("27102023"));
    const std::vector<uint8_t> bytes = good.Bytes();
    std::vector<std::vector<uint8_t>> damaged;
    damaged.emplace_back(bytes.begin(), bytes.end() - 6); // cut short
    std::vector<uint8_t> huge_zones = bytes;
    // The stamp fills bytes 0 to 8, so the zone count is the little-endian Int32 at 9 to 12. These
    // bytes make it 2147483647, far more zones than the data could hold.
    huge_zones.at(9) = 0xFF, huge_zones.at(10) = 0xFF, huge_zones.at(11) = 0xFF, huge_zones.at(12) = 0x7F;
    damaged.push_back(huge_zones);
    std::vector<uint8_t> huge_points = bytes;
    const size_t count_at = 9 + 4 + 256 + 6;
    // The point count of the first zone starts at 9 + 4 + 256 + 6 = 275. Changing its lowest and
    // highest byte turns 4 into 0x7F0000FF, about 2.1 billion points.
    huge_points.at(count_at) = 0xFF, huge_points.at(count_at + 3) = 0x7F;
    damaged.push_back(huge_points);
    for (const auto& d : damaged) {
        TMemoryStream s;
        s.WriteBuffer(d.data(), static_cast<int64_t>(d.size()));
        s.Seek(0, soBeginning);
        t_SailChart target;
        // The target starts with a zone and a known stamp, so that a load which clears or half
        // fills them before failing can be told from one that leaves them alone.
        target.CopierValeursFrom(chart.get());
        t_chaine8 stamp = stamp_of("01012000");
        EXPECT_THROW(target.LoadChartFromStream(s, stamp), EReadError);
        EXPECT_EQ(target.GetCount(), 1);
        EXPECT_EQ(stamp, stamp_of("01012000"));
    }
}

TEST(SailChartXml, PointsAreWrittenWithoutTheRepeatAndReadBackClosed) {
    test::TempDir dir;
    auto chart = sample_chart();
    // Moves the break point to values that show how numbers are formatted: TWA gets two decimals
    // and TWS three, so 5.25 is written as 5.250.
    chart->get_element(0)->f_PtsControleContour.set_element(1, {120.0f, 5.25f});
    const std::string file = dir.file("chart.xml");
    chart->SaveToXMLFile(file);
    const std::string text = test::read_text(file);
    EXPECT_NE(text.find("<crossoverchart>"), std::string::npos);
    EXPECT_NE(text.find("tws=\"5.250\" twa=\"120.00\""), std::string::npos);
    EXPECT_NE(text.find("<visible val=\"False\""), std::string::npos);
    EXPECT_NE(text.find("<labelfont r=\"1\" g=\"2\" b=\"3\""), std::string::npos);
    EXPECT_NE(text.find("<shapeopacity val=\"40\""), std::string::npos);
    // The zone has four points but three are written, because the last equals the first. The
    // reader adds it again, which brings the count back to 4.
    size_t points = 0;
    for (size_t at = text.find("<point "); at != std::string::npos; at = text.find("<point ", at + 1))
        ++points;
    EXPECT_EQ(points, 3u);

    t_SailChart back;
    // A leftover selection that the load has to clear: it would otherwise point into the zones of
    // the previous chart.
    back.f_selectedZone = 3;
    back.LoadFromXMLFile("  " + file + " "); // the name is trimmed
    EXPECT_EQ(back.f_selectedZone, -1);
    ASSERT_EQ(back.GetCount(), 1);
    const t_ZoneSailChart& z = *back.get_element(0);
    ASSERT_EQ(z.f_PtsControleContour.GetCount(), 4);
    EXPECT_EQ(z.f_PtsControleContour.get_element(3), z.f_PtsControleContour.get_element(0));
    EXPECT_EQ(z.f_PtsControleContour.get_element(1), (t_vect2{120.0f, 5.25f}));
    // Point 1 was a break in the source. XML does not carry the kinds, so after a round trip
    // through it the point is smooth.
    EXPECT_EQ(z.KindOf(1), 0);
    EXPECT_EQ(z.f_nomZone, "Code 0");
    EXPECT_EQ(z.f_groupZone, "Light");
    EXPECT_EQ(z.f_typeZone, 1);
    EXPECT_EQ(z.f_couleurZone, (t_coulRGB{10, 20, 30}));
    EXPECT_EQ(z.f_couleurTexteZone, (t_coulRGB{1, 2, 3}));
    EXPECT_EQ(z.f_OffsetText, (t_vect2{1.5f, -2.0f}));
    EXPECT_EQ(z.f_styleCourbe, 2);
    EXPECT_FALSE(z.f_visible);
}

// An open curve keeps every point, its last one too; a file without the mark of an open list
// reads as it always has, closed by its first point.
TEST(SailChartXml, OpenCurvesKeepTheirPoints) {
    test::TempDir dir;
    t_SailChart chart;
    // First and last point differ here, so the file needs the open mark; without it the reader
    // would add {40, 1} again at the end.
    chart.ajouter(zone_with({{40, 1}, {60, -3}, {80, 2}}, {}, 1));
    const std::string file = dir.file("curve.xml");
    chart.SaveToXMLFile(file);
    EXPECT_NE(test::read_text(file).find("<bezierpoints open=\"True\">"), std::string::npos);
    t_SailChart back;
    back.LoadFromXMLFile(file);
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.get_element(0)->f_PtsControleContour.Elements(),
              chart.get_element(0)->f_PtsControleContour.Elements());

    test::write_text(file, "<crossoverchart><elements><element typezone=\"1\"><bezierpoints>"
                           "<point twa=\"25\" tws=\"8\"/><point twa=\"40\" tws=\"10\"/>"
                           "</bezierpoints></element></elements></crossoverchart>");
    back.LoadFromXMLFile(file);
    // Two points in the file become three, although typezone is 1: the mark on the point list
    // decides about closing, not the zone type.
    ASSERT_EQ(back.get_element(0)->f_PtsControleContour.GetCount(), 3);
    EXPECT_EQ(back.get_element(0)->f_PtsControleContour.get_element(2), (t_vect2{25, 8}));
}

TEST(SailChartXml, AttributesIgnoreCaseVisibleWordsAndMissingParts) {
    test::TempDir dir;
    const std::string file = dir.file("hand.xml");
    // Attribute names match in any case, but element names do not: "Element" at the end is
    // skipped, leaving five zones of six. An unreadable type gives 0, and the missing g and b of
    // the colour give 0 as well.
    test::write_text(file,
                     "<crossoverchart><elements>"
                     "<element NAME=\"A\" TypeZone=\"x\"><visible val=\"Yes\"/><colour r=\"7\"/></element>"
                     "<element><visible VAL=\"TRUE\"/></element>"
                     "<element><visible val=\"1\"/><bezierpoints><point twa=\"abc\" tws=\"2\"/>"
                     "<Point twa=\"5\" tws=\"5\"/></bezierpoints></element>"
                     "<element><visible val=\"no\"/></element>"
                     "<element><visible val=\"0\"/></element>"
                     "<Element name=\"ignored\"/>"
                     "</elements></crossoverchart>");
    t_SailChart chart;
    chart.LoadFromXMLFile(file);
    ASSERT_EQ(chart.GetCount(), 5);
    EXPECT_EQ(chart.get_element(0)->f_nomZone, "A");
    EXPECT_EQ(chart.get_element(0)->f_typeZone, 0);
    EXPECT_EQ(chart.get_element(0)->f_couleurZone, (t_coulRGB{7, 0, 0}));
    EXPECT_EQ(chart.get_element(0)->f_dateCreated, "2000-01-01");
    // In file order: Yes, TRUE and 1 count as visible, no and 0 as hidden.
    const bool visible[] = {true, true, true, false, false};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(chart.get_element(i)->f_visible, visible[i]) << i;
    // "point" must match exactly; a number that is not one reads as 0.
    const t_ZoneSailChart& z = *chart.get_element(2);
    // One point is accepted, as "Point" with a capital is skipped, and closing the list repeats
    // it, hence 2.
    ASSERT_EQ(z.f_PtsControleContour.GetCount(), 2);
    EXPECT_EQ(z.f_PtsControleContour.get_element(0), (t_vect2{0, 2}));

    test::write_text(file, "<crossoverchart/>");
    // A root without elements is a valid, empty chart, so the five zones loaded before must go.
    chart.LoadFromXMLFile(file);
    EXPECT_EQ(chart.GetCount(), 0);

    // A file that does not parse leaves the chart alone.
    chart.ajouter(std::make_unique<t_ZoneSailChart>());
    // The zone just added makes the difference visible between a chart left alone and one emptied
    // by the failed load. A missing file must behave in the same way as this unclosed one.
    test::write_text(file, "<crossoverchart><elements>");
    EXPECT_THROW(chart.LoadFromXMLFile(file), Exception);
    EXPECT_THROW(chart.LoadFromXMLFile(dir.file("none.xml")), Exception);
    EXPECT_EQ(chart.GetCount(), 1);
}

TEST(SailChartXml, NumbersNoFloatHoldsAreNeitherReadNorWritten) {
    test::TempDir dir;
    const std::string file = dir.file("numbers.xml");
    test::write_text(file, "<crossoverchart><elements><element><offsetText X=\"1e39\" Y=\"-2\"/>"
                           "<bezierpoints><point twa=\"3\" tws=\"-1E39\"/></bezierpoints></element>"
                           "</elements></crossoverchart>");
    t_SailChart chart;
    {
        // The notifier is handed to nobody; it collects notices while it is alive. Two are
        // expected, one for X and one for tws, since 1e39 is beyond the largest float of about
        // 3.4e38. Both values read as 0.
        test::RecordingNotifier notifier;
        chart.LoadFromXMLFile(file);
        ASSERT_EQ(notifier.notices.size(), 2u);
        EXPECT_NE(notifier.notices[0].find("X=\"1e39\""), std::string::npos) << notifier.notices[0];
    }
    ASSERT_EQ(chart.GetCount(), 1);
    t_ZoneSailChart& z = *chart.get_element(0);
    EXPECT_EQ(z.f_OffsetText, (t_vect2{0, -2}));
    EXPECT_EQ(z.f_PtsControleContour.get_element(0), (t_vect2{3, 0}));

    // What a computation left infinite or undefined is written as a number that reads back.
    z.f_OffsetText = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    // Infinity goes out as the largest float and an undefined value as 0, so the program's own
    // files do not trip the reader's range check.
    chart.SaveToXMLFile(file);
    const std::string text = test::read_text(file);
    EXPECT_EQ(text.find("INF"), std::string::npos);
    EXPECT_EQ(text.find("NAN"), std::string::npos);
    t_SailChart back;
    back.LoadFromXMLFile(file);
    EXPECT_EQ(back.get_element(0)->f_OffsetText, (t_vect2{std::numeric_limits<float>::max(), 0}));
}

TEST(SailChart, CopiesListsAndRemoval) {
    auto source = sample_chart();
    // A chart may hold null entries, and copying keeps them in place so that indexes still match.
    source->ajouter(nullptr);
    t_SailChart copy;
    copy.CopierValeursFrom(source.get());
    ASSERT_EQ(copy.GetCount(), 2);
    // Zones are duplicated, not shared: each chart owns its own objects.
    EXPECT_NE(copy.get_element(0), source->get_element(0));
    EXPECT_EQ(copy.get_element(0)->f_nomZone, "Code 0");
    EXPECT_EQ(copy.get_element(1), nullptr);
    EXPECT_EQ(copy.f_defaultCoordinatesMode, 1);
    // Copying onto itself must not clear the list before reading from it.
    copy.CopierValeursFrom(&copy);
    EXPECT_EQ(copy.GetCount(), 2);
    // An index past the end is harmless: reading gives null and removing does nothing.
    EXPECT_EQ(copy.get_element(5), nullptr);
    copy.supprimer(5);
    copy.supprimer(1);
    EXPECT_EQ(copy.GetCount(), 1);
    // Empties the chart but hands its zones to the caller, who now owns them. The selection goes
    // back to -1, as there is nothing left to select.
    std::vector<std::unique_ptr<t_ZoneSailChart>> taken = copy.viderSansDetruire();
    EXPECT_EQ(taken.size(), 1u);
    EXPECT_EQ(copy.f_selectedZone, -1);
    copy.CopierValeursFrom(nullptr);
    EXPECT_EQ(copy.GetCount(), 0);
}

} // namespace
} // namespace tv
