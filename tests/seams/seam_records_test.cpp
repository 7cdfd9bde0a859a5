/*
 * Checks the byte layout of the seam records, how their fields come and go with the date stamp of
 * the data, and how the lists of records load, copy and fail. Expected bytes are assembled by hand
 * with ByteBuilder, so writing and reading are each compared with a fixed layout and not just with
 * one another. Writes go through block_of and most single-record reads through read_from, both of
 * which turn a day-month-year string into the stamp that selects the layout. The last test needs
 * no stream: it covers an in-memory list of values and its index rules.
 */
#include "seams/seam_records.h"

#include "seams/infos_latte.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/stamps.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::ByteBuilder;
using test::stamp_of;

// Writes the record to an empty memory stream under the given stamp, so the size and content of
// the result belong to that record alone.
template <class T> std::vector<uint8_t> block_of(const T& p_record, const char* p_stamp) {
    TMemoryStream stream;
    p_record.EcrireSurStream(stream, stamp_of(p_stamp));
    return stream.Bytes();
}

// Reads a record of its defaults from the bytes and checks that it took all of them.
template <class T> T read_from(const ByteBuilder& p_bytes, const char* p_stamp) {
    auto stream = p_bytes.stream();
    T record;
    record.LoadFromStream(*stream, stamp_of(p_stamp));
    // Leftover bytes mean the reader and the expected layout disagree on a field's width or
    // presence, even when the fields that were read look right.
    EXPECT_EQ(stream->Remaining(), 0);
    return record;
}

TEST(SeamRecords, ControlPointVariablesTakeCountedStringsAfterTheirDate) {
    t_VariablePointControle v;
    v.f_PointId = 20;
    // Before 13092019 each text fills a fixed 256-byte block whatever its length: 4 for the id + 2
    // * 256 = 516. From that date an empty text costs just its 4-byte zero count, which gives 12
    // bytes.
    EXPECT_EQ(block_of(v, "12092019").size(), 516u);
    EXPECT_EQ(block_of(v, "13092019"), ByteBuilder().i32(20).i32(0).i32(0).data());

    v.f_VariablePos = "pos";
    v.f_VariableCreux = "depth";
    EXPECT_EQ(block_of(v, "12092019"),
              ByteBuilder().i32(20).short_string("pos").short_string("depth").data());
    EXPECT_EQ(block_of(v, "13092019"),
              ByteBuilder().i32(20).utf16_string("pos").utf16_string("depth").data());

    const auto old = read_from<t_VariablePointControle>(
        ByteBuilder().i32(7).short_string("a").short_string("b"), "12092019");
    EXPECT_EQ(old.f_PointId, 7);
    EXPECT_EQ(old.f_VariablePos, "a");
    EXPECT_EQ(old.f_VariableCreux, "b");
    // A stamp well after the change still reads counted strings, so the date is a threshold and
    // not an exact match.
    const auto fresh = read_from<t_VariablePointControle>(
        ByteBuilder().i32(8).utf16_string("c").utf16_string("d"), "01012024");
    EXPECT_EQ(fresh.f_VariablePos, "c");
    EXPECT_EQ(fresh.f_VariableCreux, "d");
}

TEST(SeamRecords, FixedBlocksRoundTripAndCutLongTexts) {
    const std::string long_name(300, 'n');
    t_LienPointCourbeExterne link;
    link.f_CurveIdRef = long_name;
    link.f_PointIdToMove = 10;
    link.f_PointIdRef = 30;
    const auto link_bytes = block_of(link, "01012024");
    // 256 bytes of text block and two 4-byte ids: 256 + 4 + 4 = 264. The 300-character name must
    // not widen the block, or the ids after it would be read from the wrong place.
    EXPECT_EQ(link_bytes.size(), 264u);
    auto back = read_from<t_LienPointCourbeExterne>(
        ByteBuilder().raw({reinterpret_cast<const char*>(link_bytes.data()), link_bytes.size()}), "01012024");
    // The text block keeps the first 255 characters; the two ids after it come back intact.
    EXPECT_EQ(back.f_CurveIdRef, long_name.substr(0, 255));
    EXPECT_EQ(back.f_PointIdToMove, 10);
    EXPECT_EQ(back.f_PointIdRef, 30);

    t_BattenInternalPoint point;
    point.f_PointName = "P";
    point.f_positionRef = 1;
    point.f_position = 0.5f;
    point.f_offset = {0.1f, -0.2f};
    EXPECT_EQ(block_of(point, "01012024"),
              ByteBuilder().short_string("P").i32(1).single(0.5f).single(0.1f).single(-0.2f).data());
}

TEST(SeamRecords, EyeletBlockHoldsThePositionFlagsSwapped) {
    t_reefEyeletProp eyelet;
    eyelet.f_position = 0.25f;
    eyelet.f_VariablePosition = "pos";
    // The two position flags get opposite values, because equal ones would hide a change in their
    // order. In the bytes the relative flag comes before the from-start flag.
    eyelet.f_positionRefIsStart = true;
    eyelet.f_positionValueIsRelative = false;
    eyelet.f_offset = 0.05f;
    eyelet.f_offsetValueIsRelative = true;
    const ByteBuilder bytes = ByteBuilder()
                                  .single(0.25f)
                                  .short_string("pos")
                                  .boolean(false) // relative
                                  .boolean(true)  // from the start
                                  .single(0.05f)
                                  .short_string("")
                                  .boolean(true);
    // 4 + 256 + 1 + 1 + 4 + 256 + 1 = 523, which the list test further down uses again as the size
    // of one element.
    EXPECT_EQ(bytes.size(), 523u);
    EXPECT_EQ(block_of(eyelet, "01012024"), bytes.data());
    const auto back = read_from<t_reefEyeletProp>(bytes, "01012024");
    EXPECT_TRUE(back.f_positionRefIsStart);
    EXPECT_FALSE(back.f_positionValueIsRelative);
    EXPECT_TRUE(back.f_offsetValueIsRelative);
    EXPECT_EQ(back.f_VariablePosition, "pos");
}

TEST(SeamRecords, GatedBlocksAtTheirDates) {
    struct Case {
        const char* stamp;
        size_t batten;
        size_t seam;
        size_t mass;
    };
    // The stamps come in pairs, the day before a change and the day itself. The batten block
    // appears on 24012020 with 14 bytes (three 4-byte values and two flags) and gains a flag on
    // 07032023; the mass block appears on 05022020 with 3 * 4 + 3 * 256 = 780; the seam block
    // appears on 17062021 with its two flags.
    const Case cases[] = {
        {"04022020", 14, 0, 0}, {"05022020", 14, 0, 780}, {"16062021", 14, 0, 780}, {"17062021", 14, 2, 780},
        {"23012020", 0, 0, 0},  {"24012020", 14, 0, 0},   {"06032023", 14, 2, 780}, {"07032023", 15, 2, 780},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(block_of(t_battenFSISettings(), c.stamp).size(), c.batten) << c.stamp;
        EXPECT_EQ(block_of(t_additionalSeamFSISettings(), c.stamp).size(), c.seam) << c.stamp;
        EXPECT_EQ(block_of(t_additionalMassSettings(), c.stamp).size(), c.mass) << c.stamp;
    }

    // Five batten fields before the sliding flag; the flag keeps its default.
    const auto batten = read_from<t_battenFSISettings>(
        ByteBuilder().single(2.5f).single(0.1f).i32(12).boolean(false).boolean(true), "01012022");
    EXPECT_EQ(batten.f_BattenTrimmingCableStiffness, 2.5f);
    EXPECT_EQ(batten.f_ExtendBattenForStayAttachment, 0.1f);
    EXPECT_EQ(batten.f_MinNumberOfNodesPerBattenTubeForFSI, 12);
    EXPECT_FALSE(batten.f_FixRotationStart);
    EXPECT_TRUE(batten.f_FixRotationEnd);
    EXPECT_FALSE(batten.f_NonSlidingBatten);
    EXPECT_TRUE(
        read_from<t_battenFSISettings>(
            ByteBuilder().single(-1).single(-1).i32(-1).boolean(true).boolean(true).boolean(true), "07032023")
            .f_NonSlidingBatten);

    // A node count past what a batten needs would size the model's mesh: a read error.
    for (int32_t nodes : {kMaxNodesPerBattenTube + 1, INT32_MAX}) {
        // The stream holds a whole 14-byte block for this stamp, so the error must come from the
        // node count and not from running out of data.
        auto stream = ByteBuilder().single(-1).single(-1).i32(nodes).boolean(true).boolean(true).stream();
        t_battenFSISettings record;
        EXPECT_THROW(record.LoadFromStream(*stream, stamp_of("01012022")), EReadError) << nodes;
    }

    const auto seam =
        read_from<t_additionalSeamFSISettings>(ByteBuilder().boolean(false).boolean(true), "17062021");
    EXPECT_FALSE(seam.f_AdjustSeamStartFSI);
    EXPECT_TRUE(seam.f_AdjustSeamEndFSI);
    // One day before the block exists nothing is read from the empty stream, and the flag keeps
    // its default of true.
    EXPECT_TRUE(read_from<t_additionalSeamFSISettings>(ByteBuilder(), "16062021").f_AdjustSeamStartFSI);

    // The three masses come first and their three variable names after them, both in the order
    // start, end, linear.
    const auto mass = read_from<t_additionalMassSettings>(
        ByteBuilder().single(1).single(2).single(3).short_string("s").short_string("e").short_string("l"),
        "05022020");
    EXPECT_EQ(mass.f_StartExtMassKG, 1.0f);
    EXPECT_EQ(mass.f_EndExtMassKG, 2.0f);
    EXPECT_EQ(mass.f_LinearMassKGpM, 3.0f);
    EXPECT_EQ(mass.f_VariableStartExtMass, "s");
    EXPECT_EQ(mass.f_VariableEndExtMass, "e");
    EXPECT_EQ(mass.f_VariableLinearMass, "l");
    EXPECT_TRUE(read_from<t_additionalMassSettings>(ByteBuilder(), "04022020").isEmpty());
}

TEST(SeamRecords, ComparisonsAndEmptiness) {
    t_battenFSISettings a;
    t_battenFSISettings b;
    a.f_BattenTrimmingCableStiffness = 1.0f;
    // Stiffnesses are compared with a tolerance: a difference of 0.00005 counts as equal, one of
    // 0.001 does not.
    b.f_BattenTrimmingCableStiffness = 1.00005f;
    EXPECT_TRUE(a.IsSameAs(b));
    b.f_BattenTrimmingCableStiffness = 1.001f;
    EXPECT_FALSE(a.IsSameAs(b));
    b = a;
    b.f_NonSlidingBatten = true;
    EXPECT_FALSE(a.IsSameAs(b));
    b.TransfererFrom(&a);
    EXPECT_TRUE(a.IsSameAs(b));
    // A null source resets the record to its defaults instead of leaving the old values; the
    // default stiffness is -1.
    b.TransfererFrom(nullptr);
    EXPECT_EQ(b.f_BattenTrimmingCableStiffness, -1.0f);

    t_additionalSeamFSISettings s;
    s.f_AdjustSeamEndFSI = false;
    EXPECT_FALSE(s.IsSameAs(t_additionalSeamFSISettings()));
    s.TransfererFrom(nullptr);
    EXPECT_TRUE(s.IsSameAs(t_additionalSeamFSISettings()));

    t_additionalMassSettings m;
    // Emptiness has a tolerance too: 0.0000005 kg still counts as no mass, while 0.00001 does not.
    m.f_StartExtMassKG = 0.0000005f;
    EXPECT_TRUE(m.isEmpty());
    m.f_LinearMassKGpM = 0.00001f;
    EXPECT_FALSE(m.isEmpty());
    m.RAZ();
    // With the masses reset, a variable name is enough to make the settings non-empty.
    m.f_VariableLinearMass = "kg";
    EXPECT_FALSE(m.isEmpty());
}

TEST(SeamRecordLists, BlockRoundTripAndDeepCopies) {
    t_listeReefEyeletProp list;
    for (float position : {0.1f, 0.5f}) {
        auto e = std::make_unique<t_reefEyeletProp>();
        e->f_position = position;
        list.ajouter(std::move(e));
    }
    TMemoryStream stream;
    list.EcrireSurStream(stream, stamp_of("01012024"));
    // A 4-byte count comes before the elements, so two eyelets take 4 + 2 * 523 = 1050 bytes.
    EXPECT_EQ(stream.GetSize(), 4 + 2 * 523);

    t_listeReefEyeletProp back;
    // The target starts with three elements, more than the two in the stream, so a load that
    // appended or overwrote in place would leave a wrong count.
    back.ajouter(std::make_unique<t_reefEyeletProp>());
    back.ajouter(std::make_unique<t_reefEyeletProp>());
    back.ajouter(std::make_unique<t_reefEyeletProp>());
    // Writing left the position at the end of the stream; without the rewind the load would find
    // no data.
    stream.SetPosition(0);
    back.LoadFromStream(stream, stamp_of("01012024"));
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.get_element(1)->f_position, 0.5f);
    // An index outside the list gives null at either end, unlike t_liste_infosLatte below, which
    // throws.
    EXPECT_EQ(back.get_element(2), nullptr);
    EXPECT_EQ(back.get_element(-1), nullptr);

    auto copy = t_listeReefEyeletProp::copie(list);
    ASSERT_EQ(copy->GetCount(), 2);
    // Different addresses with equal values show that the copy owns its own elements.
    EXPECT_NE(copy->get_element(0), list.get_element(0));
    EXPECT_EQ(copy->get_element(0)->f_position, 0.1f);

    // Removing an index past the end does nothing; removing index 0 then moves the 0.5 eyelet to
    // the front.
    back.supprimer(5);
    back.supprimer(0);
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.get_element(0)->f_position, 0.5f);
    back.CopierValeursFrom(list);
    EXPECT_EQ(back.GetCount(), 2);
    // Copying from a null list empties the target. The cast gives the null pointer its list type.
    back.CopierValeursFrom(static_cast<const t_listeReefEyeletProp*>(nullptr));
    EXPECT_EQ(back.GetCount(), 0);
}

TEST(SeamRecordLists, ABadBlockRaisesAndLeavesTheListEmpty) {
    const t_chaine8 stamp = stamp_of("01012024");
    // Each load starts from a list that already holds an element, so an empty result proves that
    // the old content was dropped.
    auto filled = [] {
        auto list = std::make_unique<t_ListeLienPointCourbeExterne>();
        list->ajouter(std::make_unique<t_LienPointCourbeExterne>());
        return list;
    };

    auto list = filled();
    list->LoadFromStream(*ByteBuilder().i32(0).stream(), stamp);
    EXPECT_EQ(list->GetCount(), 0);

    // The bytes after the count make one 264-byte block. A count of 2 would need 528, so it must
    // fail just as the negative and the huge one do.
    for (int32_t count : {-1, 2, 1000000000}) {
        // One whole block follows: any count that asks for more than that is refused.
        ByteBuilder bytes;
        bytes.i32(count).short_string("x").i32(1).i32(2);
        list = filled();
        EXPECT_THROW(list->LoadFromStream(*bytes.stream(), stamp), EReadError) << count;
        EXPECT_EQ(list->GetCount(), 0) << count;
    }

    // A counted string that runs past the end after a count that fitted.
    t_ListeVariablePointControle vars;
    vars.ajouter(std::make_unique<t_VariablePointControle>());
    // Count 1 is accepted because the 12 bytes that follow could hold the smallest record, an id
    // and two zero counts. Here the id is 3 and the first text claims 500 characters with 4 bytes
    // left, so the failure comes in the middle of an element, and the list must still end up
    // empty.
    EXPECT_THROW(vars.LoadFromStream(*ByteBuilder().i32(1).i32(3).i32(500).i32(0).stream(), stamp),
                 EReadError);
    EXPECT_EQ(vars.GetCount(), 0);
}

TEST(InfosLatte, RecordsByValue) {
    t_liste_infosLatte list;
    t_infoLatte info;
    info.indiceElem = 4;
    info.longueur = 1.0f;
    list.set_InfoLatte(0, info);
    info.longueur = 2.0f;
    // An index past the end appends: 7 lands at position 1, and the next call's 2 equals the count
    // by then and appends as well, giving three entries. The list keeps values, so info can be
    // changed and used again.
    list.set_InfoLatte(7, info);
    info.indiceElem = 5;
    list.set_InfoLatte(2, info);
    ASSERT_EQ(list.GetCount(), 3);
    // Entries 0 and 1 both carry element 4; the search returns the first.
    EXPECT_EQ(list.RetourneIndiceInfoPanneauFromIndiceElem(4), 0);
    EXPECT_EQ(list.RetourneIndiceInfoPanneauFromIndiceElem(5), 2);
    EXPECT_EQ(list.RetourneIndiceInfoPanneauFromIndiceElem(6), -1);

    info.longueur = 3.0f;
    // An index inside the list replaces the whole entry. Since info now carries element 5, entry 1
    // no longer belongs to element 4, which is why removing entry 0 below leaves no match for 4.
    list.set_InfoLatte(1, info);
    EXPECT_EQ(list.get_InfoLatte(1).longueur, 3.0f);
    // The index equal to the count is already out of range for reading, although set_InfoLatte
    // accepts it as an append.
    EXPECT_THROW(list.get_InfoLatte(3), EListError);
    EXPECT_THROW(list.supprimer(-1), EListError);
    list.supprimer(0);
    EXPECT_EQ(list.RetourneIndiceInfoPanneauFromIndiceElem(4), -1);
    list.vider();
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace
} // namespace tv
