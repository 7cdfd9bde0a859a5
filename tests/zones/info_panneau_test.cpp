/*
 * Checks the panel record and the list that owns such records: starting values, copying, and a
 * binary form whose fields depend on the file's stamp. A record is written and read with the same
 * stamp, since the stream holds no field markers and a mismatch would shift everything after the
 * first difference. Fields the stamp lacks get fixed values on reading, and these can differ from
 * those of a new record. The list puts a count before its records and checks it on loading.
 */
#include "zones/info_panneau.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/stamps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::ByteBuilder;
using test::stamp_of;

// Every stored field away from its starting value.
std::unique_ptr<t_infoPanneau> distinct_record() {
    // Values that differ from the defaults let a test tell a field that was stored from one that
    // was merely left alone.
    auto i = std::make_unique<t_infoPanneau>();
    i->f_positionDroitFil = t_positionDroitFil::PDF_FIN_OU_NOEXTREMITE;
    i->f_directionDroitFil = 2;
    i->f_offsetAngleDroitFil = 0.25f;
    i->f_GroupeTissu = "Dacron 8 oz";
    i->f_InQuarnellXCutScript = true;
    i->f_FilmWidth = 1.5f;
    i->f_FilmOverlapWidth = 0.02f;
    i->f_NumberOfFilmPanelsPerSection = 4;
    i->f_SectionOutlineMargin = 0.06f;
    i->f_FlipPanel = true;
    i->f_QtyPanel = 3;
    i->f_RotatePanel = 12.5f;
    i->f_ThreadPatch = true;
    return i;
}

std::unique_ptr<t_infoPanneau> round_trip(const t_infoPanneau& p_info, const char* p_stamp,
                                          int64_t& pv_bytes) {
    TMemoryStream s;
    p_info.EcrireSurStream(s, stamp_of(p_stamp));
    // Taken before the extra integer is added, so it is the length of the record alone. The reader
    // must end on the same position.
    pv_bytes = s.GetSize();
    s.WriteInt32(0x7A7A7A7A); // what follows the record stays unread
    s.SetPosition(0);
    auto read = t_infoPanneau::LoadFromStream(s, stamp_of(p_stamp));
    EXPECT_EQ(s.GetPosition(), pv_bytes);
    return read;
}

TEST(InfoPanneau, NewRecordHasTheStartingValues) {
    const t_infoPanneau i;
    // A new record starts with another grain position than a record read from the oldest files,
    // which gets PDF_DEBUT.
    EXPECT_EQ(i.f_positionDroitFil, t_positionDroitFil::PDF_DEBUT_OU_EXTREMITE);
    EXPECT_EQ(i.f_FilmWidth, -1.0f);
    EXPECT_EQ(i.f_NumberOfFilmPanelsPerSection, -1);
    EXPECT_EQ(i.f_QtyPanel, 1);
    EXPECT_EQ(i.f_scriptSource, nullptr);
    EXPECT_EQ(i.f_zoneSource, nullptr);
}

TEST(InfoPanneau, RecordLengthByStamp) {
    const struct {
        // Each step adds fields: 260 is the grain position (4) and the group name (256), then film
        // cross-cut 17, flip and quantity 5, offset angle 4, direction 4, thread patch 1 and
        // rotation 4, giving 295. The dates don't follow the stream order, as later fields were
        // inserted between older ones.
        const char* stamp;
        int64_t bytes;
    } cases[] = {{"17032003", 0},   {"18032003", 260}, {"12082005", 277},
                 {"25052007", 282}, {"30052008", 286}, {"07042009", 290},
                 {"07052013", 291}, {"19062017", 295}, {"03052024", 295}};
    const auto source = distinct_record();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        int64_t bytes = 0;
        round_trip(*source, c.stamp, bytes);
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(InfoPanneau, AbsentItemsTakeTheirOldValues) {
    const auto source = distinct_record();
    int64_t bytes = 0;
    // Nothing is stored up to 17032003.
    const auto oldest = round_trip(*source, "17032003", bytes);
    // Not the value a new record starts with. The reader sets it explicitly when the record is
    // absent.
    EXPECT_EQ(oldest->f_positionDroitFil, t_positionDroitFil::PDF_DEBUT);
    EXPECT_EQ(oldest->f_GroupeTissu, "");
    EXPECT_EQ(oldest->f_FilmWidth, -1.0f);
    EXPECT_EQ(oldest->f_FilmOverlapWidth, -1.0f);
    EXPECT_EQ(oldest->f_NumberOfFilmPanelsPerSection, -1);
    EXPECT_EQ(oldest->f_SectionOutlineMargin, -1.0f);
    EXPECT_EQ(oldest->f_QtyPanel, 1);
    EXPECT_FALSE(oldest->f_InQuarnellXCutScript);

    // The offset angle is stored from 29052008, the rotation only from 18062017 and the thread
    // patch from 06052013, although they come before it.
    const auto mid = round_trip(*source, "01012010", bytes);
    EXPECT_EQ(mid->f_offsetAngleDroitFil, 0.25f);
    EXPECT_EQ(mid->f_directionDroitFil, 2);
    EXPECT_EQ(mid->f_QtyPanel, 3);
    EXPECT_EQ(mid->f_RotatePanel, 0.0f);
    EXPECT_FALSE(mid->f_ThreadPatch);
}

// Items 1 to 13 in their stream order, by hand.
TEST(InfoPanneau, HandLaidRecordReadsAndWritesBack) {
    ByteBuilder b;
    b.i32(0x107); // grain position: its low byte, 7
    b.i32(5);     // direction
    // The name fills a fixed 256 bytes however short it is; the other items add up to 39, which
    // makes the 295 checked below.
    b.short_string("Mylar");
    b.boolean(true).single(1.1f).single(0.2f).i32(6).single(0.3f); // film cross-cut
    b.boolean(true).i32(4);                                        // flip, quantity
    b.single(-45.0f);                                              // rotation
    b.boolean(true);                                               // thread patch
    b.single(0.5f);                                                // offset angle
    auto s = b.stream();
    const auto i = t_infoPanneau::LoadFromStream(*s, stamp_of("03052024"));
    EXPECT_EQ(s->GetPosition(), 295);
    EXPECT_EQ(i->f_positionDroitFil, t_positionDroitFil::PDF_DIRECTION);
    EXPECT_EQ(i->f_directionDroitFil, 5);
    EXPECT_EQ(i->f_GroupeTissu, "Mylar");
    EXPECT_TRUE(i->f_InQuarnellXCutScript);
    EXPECT_EQ(i->f_FilmWidth, 1.1f);
    EXPECT_EQ(i->f_FilmOverlapWidth, 0.2f);
    EXPECT_EQ(i->f_NumberOfFilmPanelsPerSection, 6);
    EXPECT_EQ(i->f_SectionOutlineMargin, 0.3f);
    EXPECT_TRUE(i->f_FlipPanel);
    EXPECT_EQ(i->f_QtyPanel, 4);
    EXPECT_EQ(i->f_RotatePanel, -45.0f);
    EXPECT_TRUE(i->f_ThreadPatch);
    EXPECT_EQ(i->f_offsetAngleDroitFil, 0.5f);
    // This flag is not part of the stored record and is false after loading.
    EXPECT_FALSE(i->f_GroupeTissuFromScript);

    TMemoryStream out;
    i->EcrireSurStream(out, stamp_of("03052024"));
    std::vector<uint8_t> expected = b.data();
    // The integer 0x107 is laid low byte first, so byte 1 holds the part above the grain code. The
    // writer puts 0 there.
    expected[1] = 0; // only the low byte is kept
    EXPECT_EQ(out.Bytes(), expected);

    // A grain code this program does not know survives a round trip.
    i->f_positionDroitFil = static_cast<t_positionDroitFil>(200);
    int64_t bytes = 0;
    EXPECT_EQ(round_trip(*i, "03052024", bytes)->f_positionDroitFil, static_cast<t_positionDroitFil>(200));
}

TEST(InfoPanneau, CopiesKeepOrTakeTheSourceReferences) {
    // The records only refer to these blocks. They live on the stack, so a record must never
    // delete its source.
    T_BlocScriptDecoupe blocA;
    T_BlocScriptDecoupe blocB;
    auto source = distinct_record();
    source->f_offsetAngleDroitFil = 0.1f;
    source->f_RotatePanel = 90.0f;
    source->f_GroupeTissuFromScript = true;
    source->f_scriptSource = &blocA;

    t_infoPanneau target;
    target.f_scriptSource = &blocB;
    // With true the copy is mirrored: the offset angle and the rotation change sign, 90 becoming
    // -90. The target keeps its own script reference.
    target.CopyFromPartiel(*source, true);
    EXPECT_EQ(target.f_offsetAngleDroitFil, -0.1f);
    EXPECT_EQ(target.f_RotatePanel, -90.0f);
    EXPECT_EQ(target.f_GroupeTissu, source->f_GroupeTissu);
    EXPECT_TRUE(target.f_GroupeTissuFromScript);
    EXPECT_EQ(target.f_QtyPanel, 3);
    EXPECT_EQ(target.f_scriptSource, &blocB);

    // Copying again starts from the source's values, not from the mirrored ones, so the rotation
    // is back at 90.
    target.CopyFromPartiel(*source, false);
    EXPECT_EQ(target.f_RotatePanel, 90.0f);
    EXPECT_EQ(target.f_scriptSource, &blocB);
    // The full copy also takes over the script reference, as does the copy constructor below.
    target.CopyFrom(*source);
    EXPECT_EQ(target.f_scriptSource, &blocA);
    EXPECT_EQ(t_infoPanneau(*source).f_scriptSource, &blocA);

    // Resets only the film cross-cut fields to their unset values; the quantity stays at 3.
    target.Set_NotInQuarnellScript();
    EXPECT_FALSE(target.f_InQuarnellXCutScript);
    EXPECT_EQ(target.f_FilmWidth, -1.0f);
    EXPECT_EQ(target.f_FilmOverlapWidth, -1.0f);
    EXPECT_EQ(target.f_NumberOfFilmPanelsPerSection, -1);
    EXPECT_EQ(target.f_SectionOutlineMargin, -1.0f);
    EXPECT_EQ(target.f_QtyPanel, 3);
}

TEST(ListeInfoPanneau, SetReplacesOrAppends) {
    t_listeInfoPanneau list;
    list.set_InfoPanneau(0, std::make_unique<t_infoPanneau>());
    // An index beyond the end appends at the next position, so this record lands at 1 and not at
    // 5.
    list.set_InfoPanneau(5, distinct_record());
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.get_InfoPanneau(1)->f_QtyPanel, 3);
    list.set_InfoPanneau(0, distinct_record());
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.get_InfoPanneau(0)->f_QtyPanel, 3);
    EXPECT_THROW(list.get_InfoPanneau(2), EListError);

    // The copy has records of its own, so the later change to the original doesn't show in it.
    const t_listeInfoPanneau copy(list);
    list.get_InfoPanneau(0)->f_QtyPanel = 9;
    EXPECT_EQ(copy.get_InfoPanneau(0)->f_QtyPanel, 3);

    list.supprimer(0);
    EXPECT_EQ(list.GetCount(), 1);
    list.vider();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(ListeInfoPanneau, StreamByStamp) {
    t_listeInfoPanneau list;
    list.set_InfoPanneau(0, distinct_record());
    list.set_InfoPanneau(1, std::make_unique<t_infoPanneau>());

    // Up to 17032003 the list is not stored: nothing written, nothing read.
    TMemoryStream none;
    list.EcrireSurStream(none, stamp_of("17032003"));
    EXPECT_EQ(none.GetSize(), 0);
    // A plausible count is put in the stream, so a reader that ignored the stamp would move the
    // position or fail.
    none.WriteInt32(2);
    none.SetPosition(0);
    t_listeInfoPanneau empty;
    empty.LoadFromStream(none, stamp_of("17032003"));
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(none.GetPosition(), 0);

    TMemoryStream s;
    list.EcrireSurStream(s, stamp_of("03052024"));
    // A 4-byte count and two records of 295 bytes, 594 in all.
    EXPECT_EQ(s.GetSize(), 4 + 2 * 295);
    s.SetPosition(0);
    t_listeInfoPanneau read;
    read.LoadFromStream(s, stamp_of("03052024"));
    EXPECT_EQ(s.GetPosition(), s.GetSize());
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.get_InfoPanneau(0)->f_GroupeTissu, "Dacron 8 oz");
    // The second record has the default quantity and the first one 3, which shows that the order
    // is kept.
    EXPECT_EQ(read.get_InfoPanneau(1)->f_QtyPanel, 1);
}

TEST(ListeInfoPanneau, HostileCountsAndTruncationRaiseReadErrors) {
    TMemoryStream good;
    t_listeInfoPanneau two;
    two.set_InfoPanneau(0, distinct_record());
    two.set_InfoPanneau(1, distinct_record());
    two.EcrireSurStream(good, stamp_of("03052024"));
    const std::vector<uint8_t> bytes = good.Bytes();

    std::vector<ByteBuilder> hostile;
    // The 600 zero bytes would hold two whole records of 295, so the reader has real data to work
    // on and still must refuse the huge count.
    hostile.push_back(ByteBuilder().i32(std::numeric_limits<int32_t>::max()).raw(std::string(600, '\0')));
    hostile.push_back(ByteBuilder().i32(-1));
    // Two records announced, one byte short of them.
    hostile.push_back(ByteBuilder().raw(std::string(bytes.begin(), bytes.end() - 1)));
    for (size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(i);
        t_listeInfoPanneau list;
        list.set_InfoPanneau(0, std::make_unique<t_infoPanneau>());
        auto s = hostile[i].stream();
        EXPECT_THROW(list.LoadFromStream(*s, stamp_of("03052024")), EReadError);
        // A failed load leaves the earlier record in place. In the last case the first record is
        // complete, and even that one must not be added.
        EXPECT_EQ(list.GetCount(), 1);
    }
}

} // namespace
} // namespace tv
