// Yarn density tools: the new tool, its record by stamp and the tool list of a zone.
#include "layout_scripts/tool_dpi_counter.h"

#include "curves/courbe_parabolik.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/stamps.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

using test::ByteBuilder;
using test::stamp_of;

// The stored fields are moved away from the values of a new tool, so a field lost on the way to
// the stream or back shows up. The ends of the curve, points 0 and 2, are set before the depth
// point 1, because the curve keeps its depth relative to them and moving an end later would shift
// the point.
std::unique_ptr<t_toolDPICounter> distinct_tool() {
    auto tool = std::make_unique<t_toolDPICounter>(true);
    t_courbe& curve = tool->GetcourbeControl();
    curve.set_point_controle(0, {-2.0f, 0.5f});
    curve.set_point_controle(2, {3.0f, 1.5f});
    // A depth point away from the middle of the chord.
    curve.set_point_controle(1, {1.5f, 2.5f});
    tool->SettoleranceAngulaireOuSeuilDistance(0.02f);
    tool->SetuseToleranceAngulaire(false);
    tool->Settitle("Leech DPI");
    tool->SetautoUpdateCalculationMethod(2);
    // The length, the valid flag and the result names are results. They are filled so that a test
    // can see that the record leaves them out.
    tool->SetToolLength(4.0f);
    tool->SetcalculatedValuesOk(true);
    tool->GetlisteResultNames().Add("dpi");
    return tool;
}

std::string written(const t_listeTools& p_list, const char* p_stamp) {
    TMemoryStream s;
    p_list.EcrireSurStream(s, stamp_of(p_stamp));
    // The length is passed explicitly because the bytes contain zeros, which would cut the string
    // short otherwise.
    return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.GetSize()));
}

TEST(ToolDPICounter, NewTool) {
    const t_toolDPICounter tool;
    const t_courbe& curve = tool.GetcourbeControl();
    EXPECT_NE(dynamic_cast<const t_courbe_parabolik*>(&curve), nullptr);
    EXPECT_EQ(curve.GetPoint1(), (t_vect3{-1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(curve.GetPoint2(), (t_vect3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(curve.Getvectdir(), (t_vect3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(curve.GetprecisionCourbe(), 20);
    // The tolerance has two meanings, an angle or a distance, and the flag on the next line tells
    // which; a new tool uses the angle.
    EXPECT_EQ(tool.GettoleranceAngulaireOuSeuilDistance(), 8.0f);
    EXPECT_TRUE(tool.GetuseToleranceAngulaire());
    EXPECT_EQ(tool.Gettitle(), "Tool name...");
    EXPECT_EQ(tool.Getpolygone_3d().GetCount(), 0);
    EXPECT_EQ(tool.GetToolLength(), 0.0f);
    EXPECT_FALSE(tool.GetcalculatedValuesOk());
    EXPECT_EQ(tool.GetautoUpdateCalculationMethod(), -1);
    EXPECT_EQ(tool.GetlistePolysMesures().GetCount(), 0);
    EXPECT_EQ(tool.GetlisteResultNames().GetCount(), 0);
    EXPECT_EQ(tool.GetlisteResultValues().GetCount(), 0);
    EXPECT_EQ(tool.GetlisteResultValueTypes().GetCount(), 0);
}

TEST(ToolDPICounter, ListBytesByStamp) {
    // The count takes 4 bytes. A full record takes 289: 24 for three points, 4 for the tolerance,
    // 1 for the flag, 256 for the title and 4 for the method. The second stamp lacks the method,
    // which gives 4 + 285 = 289 for the list, and the first writes nothing, not even the count.
    const struct {
        const char* stamp;
        size_t one, none;
    } cases[] = {{"30052012", 0, 0}, {"31052012", 289, 4}, {"22102015", 293, 4}, {"03052024", 293, 4}};
    t_listeTools empty, one;
    one.Ajouter(distinct_tool());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        EXPECT_EQ(written(empty, c.stamp).size(), c.none);
        const std::string bytes = written(one, c.stamp);
        EXPECT_EQ(bytes.size(), c.one);
        TMemoryStream s;
        s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        s.SetPosition(0);
        t_listeTools read;
        // The list holds a tool before loading, so the test can tell a list that was emptied from
        // one that was simply left alone.
        read.Ajouter(std::make_unique<t_toolDPICounter>());
        read.LoadFromStream(s, stamp_of(c.stamp));
        // Reading must stop exactly at the end of the record, or whatever follows in a larger
        // stream would be read from the wrong place.
        EXPECT_EQ(s.GetPosition(), s.GetSize());
        EXPECT_EQ(read.GetCount(), c.one == 0 ? 0 : 1) << "emptied whatever the stamp";
        EXPECT_EQ(written(read, c.stamp), bytes);
    }
}

TEST(ToolDPICounter, RecordReadsBackAsWritten) {
    // Laid out by hand: start, end, depth point, tolerance, flag, title, method.
    const auto tool = distinct_tool();
    // The depth point is asked back from the curve instead of being typed in: the curve recomputes
    // it, its last bits can differ from 1.5 and 2.5, and the comparison below is byte for byte.
    const t_vect2 depth = tool->GetcourbeControl().get_point_controle(1);
    ByteBuilder b;
    // The leading 1 is the number of tools; the fields of the single tool follow.
    b.i32(1).single(-2.0f).single(0.5f).single(3.0f).single(1.5f).single(depth[0]).single(depth[1]);
    b.single(0.02f).boolean(false).short_string("Leech DPI").i32(2);
    t_listeTools one;
    one.Ajouter(distinct_tool());
    EXPECT_EQ(written(one, "03052024"), b.str());

    auto s = b.stream();
    t_listeTools read;
    read.LoadFromStream(*s, stamp_of("03052024"));
    ASSERT_EQ(read.GetCount(), 1);
    const t_toolDPICounter& back = *read.get_element(0);
    for (int32_t id : {0, 1, 2}) {
        const t_vect2 expected = tool->GetcourbeControl().get_point_controle(id);
        const t_vect2 got = back.GetcourbeControl().get_point_controle(id);
        EXPECT_NEAR(got[0], expected[0], 1e-5) << id;
        EXPECT_NEAR(got[1], expected[1], 1e-5) << id;
    }
    EXPECT_NEAR(depth[0], 1.5f, 1e-5) << "the depth point is where it was set";
    EXPECT_NEAR(depth[1], 2.5f, 1e-5);
    EXPECT_EQ(back.GettoleranceAngulaireOuSeuilDistance(), 0.02f);
    EXPECT_FALSE(back.GetuseToleranceAngulaire());
    EXPECT_EQ(back.Gettitle(), "Leech DPI");
    EXPECT_EQ(back.GetautoUpdateCalculationMethod(), 2);
    EXPECT_EQ(back.GetToolLength(), 0.0f) << "results are not stored";
    EXPECT_FALSE(back.GetcalculatedValuesOk());
    EXPECT_EQ(back.GetlisteResultNames().GetCount(), 0);

    // Before the method existed the tool never updates by itself.
    t_toolDPICounter older;
    // The 5 makes the check meaningful: loading has to set -1 itself, since a field left untouched
    // would still read 5.
    older.SetautoUpdateCalculationMethod(5);
    TMemoryStream s2;
    // This writes one tool without the list's count, and it must be read back by the tool, not by
    // a list.
    tool->EcrireSurStream(s2, stamp_of("21102015"));
    s2.SetPosition(0);
    older.LoadFromStream(s2, stamp_of("21102015"));
    EXPECT_EQ(older.GetautoUpdateCalculationMethod(), -1);
    EXPECT_EQ(older.Gettitle(), "Leech DPI");
}

TEST(ToolDPICounter, StoredDepthPointIsWrittenAsReadUntilTheCurveMoves) {
    // The curve keeps the depth as its own values; the point computed back from them misses the
    // stored one in the last bits for depths like these.
    const t_vect2 depths[] = {{0.1f, 0.3f}, {1.0e-17f, 2.0e-17f}, {-0.7f, 1.3e-7f}, {0.33333334f, 0.1f}};
    for (const t_vect2& depth : depths) {
        SCOPED_TRACE(depth[1]);
        ByteBuilder b;
        b.i32(1).single(-1.0f).single(0.1f).single(1.3f).single(-0.2f).single(depth[0]).single(depth[1]);
        b.single(8.0f).boolean(true).short_string("Tool name...").i32(-1);
        auto s = b.stream();
        t_listeTools read;
        read.LoadFromStream(*s, stamp_of("03052024"));
        ASSERT_EQ(read.GetCount(), 1);
        // Equal bytes require that the depth point read from the stream is kept and written again
        // as long as the curve is unchanged.
        EXPECT_EQ(written(read, "03052024"), b.str());

        // An end moved: the depth point is the curve's again, not the stale stored one.
        t_courbe& curve = read.get_element(0)->GetcourbeControl();
        curve.set_point_controle(2, {2.0f, -0.2f});
        const t_vect2 now = curve.get_point_controle(1);
        TMemoryStream out;
        read.EcrireSurStream(out, stamp_of("03052024"));
        // Skips the count, 4 bytes, and the two ends of two singles, 8 bytes each. Position 20 is
        // the x of the depth point, with y right behind it.
        out.SetPosition(4 + 2 * 8);
        EXPECT_EQ(out.ReadSingle(), now[0]);
        EXPECT_EQ(out.ReadSingle(), now[1]);
    }
}

TEST(ToolDPICounter, ListOperationsAndDamagedLists) {
    t_listeTools list;
    list.Ajouter(distinct_tool());
    list.Ajouter(nullptr);
    list.Ajouter(std::make_unique<t_toolDPICounter>());
    // The null entry takes a place like the others: removing index 1 leaves the two real tools.
    // Had it been ignored, one tool would remain.
    list.supprimer(1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.get_element(0)->Gettitle(), "Leech DPI");
    EXPECT_THROW(list.get_element(2), EListError);

    const std::string two = written(list, "03052024");
    // The real count is replaced while the two records stay intact. A count far above the data and
    // a negative one must both end in EReadError and an empty list.
    for (int32_t count : {0x7FFFFFFF, -1}) {
        auto s = ByteBuilder().i32(count).raw(two.substr(4)).stream();
        t_listeTools target;
        target.Ajouter(distinct_tool());
        EXPECT_THROW(target.LoadFromStream(*s, stamp_of("03052024")), EReadError) << count;
        EXPECT_EQ(target.GetCount(), 0);
    }
    TMemoryStream cut;
    // The first record ends at byte 293, so the cut at 397 falls 104 bytes into the second. The
    // first tool is complete by then, yet it must not stay in the list.
    cut.WriteBuffer(two.data(), 4 + 293 + 100); // inside the second tool
    cut.SetPosition(0);
    t_listeTools target;
    EXPECT_THROW(target.LoadFromStream(cut, stamp_of("03052024")), EReadError);
    EXPECT_EQ(target.GetCount(), 0) << "a list that fails is emptied";
}

} // namespace
} // namespace tv
