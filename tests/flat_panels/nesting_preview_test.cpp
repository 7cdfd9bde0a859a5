/*
 * Checks the stored form, the geometry and the copying of nesting previews, which nest in three
 * levels: a t_NestingPreviewList holds t_PanelInfoListForNP objects, and each of those holds
 * t_PanelInfoForNP panels. The stream layout depends on a version stamp, so the same stamp has to
 * be passed when writing and when reading. Most stream tests write a block, read it back with
 * read_exactly and compare fields or bytes. Others patch single bytes at known offsets, so a
 * change to the layout also means changing the offsets computed here.
 */
#include "flat_panels/nesting_preview.h"

#include "flat_panels/image_base_canvas.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/stamps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::stamp_of;

constexpr float kPiNestingPreview = std::numbers::pi_v<float>;

void expect_near(t_vect2 p_actual, t_vect2 p_expected) {
    EXPECT_NEAR(p_actual[0], p_expected[0], 1e-5f);
    EXPECT_NEAR(p_actual[1], p_expected[1], 1e-5f);
}

std::vector<uint8_t> bytes_of(const t_PanelInfoForNP& p_panel, const t_chaine8& p_v) {
    TMemoryStream s;
    p_panel.ecrire_sur_stream(s, p_v);
    return s.Bytes();
}

// Reads a block and checks that the reader stops exactly at its end. Four extra bytes follow the
// block, so a reader that takes too much moves past the expected position instead of simply
// running out of data.
template <class T>
std::unique_ptr<T> read_exactly(const std::vector<uint8_t>& p_bytes, const t_chaine8& p_v) {
    TMemoryStream s;
    s.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
    s.WriteInt32(0x7A7A7A7A);
    // Writing leaves the position at the end, so it has to go back before the read.
    s.SetPosition(0);
    auto result = T::LoadFromStream(s, p_v);
    EXPECT_EQ(s.GetPosition(), static_cast<int64_t>(p_bytes.size()));
    return result;
}

// A panel with every stored field away from its initial value.
std::unique_ptr<t_PanelInfoForNP> placed_panel() {
    auto p = std::make_unique<t_PanelInfoForNP>();
    p->SetTypePlan(2);
    p->SetZoneId("Z1");
    p->SetPanelIdInZone(3);
    p->SetPanelIdInVoile(7);
    p->SetIsPatchInterne(true);
    p->SetTitle("P7");
    p->SetModeTassement(t_modeTassement::MT_Horiz);
    p->SetModeTassementOpti(false);
    p->SetPreNestingMinY(0.1f);
    p->SetPreNestingMaxY(0.9f);
    p->SetPreNestingLimitsMode(2);
    // Four corners and the repeated first one, so the outline counts five points.
    p->GetPolygoneAvantPlacementSansMarge().Ajouter({0, 0});
    p->GetPolygoneAvantPlacementSansMarge().Ajouter({2, 0});
    p->GetPolygoneAvantPlacementSansMarge().Ajouter({2, 2});
    p->GetPolygoneAvantPlacementSansMarge().Ajouter({0, 2});
    p->GetPolygoneAvantPlacementSansMarge().Ajouter({0, 0});
    p->Setangle(0.5f);
    p->Setposition({5, 0});
    return p;
}

TEST(NestingPreview, BlockSizesByStampAndRewrites) {
    // The sizes grow by the rows that each stamp adds. For a panel these are 8 bytes for the
    // reference point, 4 for the initial angle, 4 for the compaction and 12 for the limits: 538,
    // 546, 550, 554, 566. An empty preview starts at 256 for the name, 12 for three sizes and 4
    // for the panel count, which makes 272.
    const struct {
        bool panel;
        const char* stamp;
        int64_t bytes;
    } cases[] = {
        {true, "06042017", 538}, {true, "07042017", 546},  {true, "19062017", 550},  {true, "08082019", 554},
        {true, "29082019", 566}, {false, "26082019", 272}, {false, "27082019", 273}, {false, "08062023", 285},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        const t_chaine8 v = stamp_of(c.stamp);
        TMemoryStream s;
        TMemoryStream again;
        if (c.panel) {
            const auto p = placed_panel();
            p->ecrire_sur_stream(s, v);
            // Write, read, write again: equal bytes show that the reader kept each value the
            // writer had stored for this stamp.
            read_exactly<t_PanelInfoForNP>(s.Bytes(), v)->ecrire_sur_stream(again, v);
        } else {
            t_PanelInfoListForNP preview;
            preview.ecrire_sur_stream(s, v);
            read_exactly<t_PanelInfoListForNP>(s.Bytes(), v)->ecrire_sur_stream(again, v);
        }
        EXPECT_EQ(s.GetSize(), c.bytes);
        EXPECT_EQ(again.Bytes(), s.Bytes());
    }
    // Each target adds its two coordinates.
    t_PanelInfoListForNP preview;
    preview.GetAligmentTargets().Ajouter({1, 2});
    preview.GetAligmentTargets().Ajouter({3, 4});
    TMemoryStream s;
    preview.ecrire_sur_stream(s, stamp_of("08062023"));
    // Two targets with two 4-byte coordinates each add 16 bytes to the empty preview.
    EXPECT_EQ(s.GetSize(), 285 + 16);
}

TEST(NestingPreview, PanelFieldsAndCompactionComeBack) {
    const t_chaine8 v = stamp_of("29082019");
    // One stored integer carries both the mode and the opti flag, so reading has to separate them
    // again.
    const struct {
        t_modeTassement mode;
        bool opti;
        int32_t stored;
    } cases[] = {{t_modeTassement::MT_Horiz, false, 1002}, {t_modeTassement::MT_Bas, true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto p = placed_panel();
        p->SetModeTassement(c.mode);
        p->SetModeTassementOpti(c.opti);
        const std::vector<uint8_t> bytes = bytes_of(*p, v);
        // The compaction is the row before the limits.
        const size_t at = bytes.size() - 16;
        // The last 16 bytes are the compaction, 4 bytes, and the limits, 12 bytes. The integer is
        // stored low byte first and its two low bytes are enough here: 1002 is 234 + 3 * 256.
        EXPECT_EQ(bytes[at] | bytes[at + 1] << 8, c.stored);
        auto lu = read_exactly<t_PanelInfoForNP>(bytes, v);
        EXPECT_EQ(lu->GetModeTassement(), c.mode);
        EXPECT_EQ(lu->GetModeTassementOpti(), c.opti);
        EXPECT_EQ(lu->GetTypePlan(), 2);
        EXPECT_EQ(lu->GetZoneId(), "Z1");
        EXPECT_EQ(lu->GetPanelIdInZone(), 3);
        EXPECT_EQ(lu->GetPanelIdInVoile(), 7);
        EXPECT_TRUE(lu->GetIsPatchInterne());
        EXPECT_EQ(lu->Getangle(), 0.5f);
        expect_near(lu->Getposition(), {5, 0});
        // The outline is not stored, so the reader cannot work this point out again and has to
        // take it from the stream.
        expect_near(lu->GetPositionPlacementQuorsel(), p->GetPositionPlacementQuorsel());
        EXPECT_EQ(lu->GetTitle(), "P7");
        // Exact comparison is right here, because a float written and read as four bytes comes
        // back unchanged.
        EXPECT_EQ(lu->GetPreNestingMinY(), 0.1f);
        EXPECT_EQ(lu->GetPreNestingMaxY(), 0.9f);
        EXPECT_EQ(lu->GetPreNestingLimitsMode(), 2);
        // Not stored.
        EXPECT_EQ(lu->GetPolygoneAvantPlacementSansMarge().GetCount(), 0);
    }
}

// A panel read from bytes with the flip set and the initial angle p_angleIni.
std::unique_ptr<t_PanelInfoForNP> flipped_panel(float p_angle, float p_angleIni) {
    t_PanelInfoForNP p;
    p.Setangle(p_angle);
    const t_chaine8 v = stamp_of("29082019");
    TMemoryStream s;
    p.ecrire_sur_stream(s, v);
    std::vector<uint8_t> bytes = s.Bytes();
    // Flip after type, zone, two ids, patch flag, angle and position; the initial angle next.
    const size_t flip = 4 + 256 + 4 + 4 + 1 + 4 + 8;
    // The offset adds up to 281. The flag takes a single byte, so the initial angle starts at 282.
    bytes[flip] = 1;
    TMemoryStream patched;
    patched.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Overwrites the four bytes of the initial angle in place; the rest of the block keeps its
    // layout.
    patched.SetPosition(static_cast<int64_t>(flip) + 1);
    patched.WriteSingle(p_angleIni);
    patched.SetPosition(0);
    return t_PanelInfoForNP::LoadFromStream(patched, v);
}

// Fixes the order of the steps: turn, then flip, then move. With both angles at an eighth of a
// turn, (1, 0) turns to (0, 1) and flips to (0, -1). Flipping first would leave (1, 0) as it is
// and end at (0, 1), so the expected value tells the two orders apart.
TEST(NestingPreview, ImageTurnsMirrorsAndMoves) {
    t_PanelInfoForNP p;
    p.Setangle(kPiNestingPreview / 2.0f);
    expect_near(p.image({1, 0}, false), {0, 1});
    p.Setposition({5, 0});
    // The second argument adds the position: (0, 1) + (5, 0).
    expect_near(p.image({1, 0}, true), {5, 1});
    p.Setangle(kPiNestingPreview);
    // The position is still (5, 0) but is left out when the second argument is false.
    expect_near(p.image({1, 2}, false), {-1, -2});
    p.Setangle(-kPiNestingPreview);
    // Half a turn either way must end at the same point.
    expect_near(p.image({1, 2}, false), {-1, -2});
    p.Setangle(0.0f);
    expect_near(p.image({1, 2}, false), {1, 2});
    // The initial angle adds to the angle; the flip negates y after turning.
    expect_near(flipped_panel(kPiNestingPreview / 4.0f, kPiNestingPreview / 4.0f)->image({1, 0}, false),
                {0, -1});
    // With no angle at all, only the sign of y changes.
    expect_near(flipped_panel(0.0f, 0.0f)->image({1, 2}, false), {1, -2});
}

TEST(NestingPreview, ReferencePointFollowsTheCachedCentre) {
    t_PanelInfoForNP p;
    // A square (0, 0)-(2, 2) closed: the mean of its corners (1, 1).
    for (t_vect2 c : {t_vect2{0, 0}, t_vect2{2, 0}, t_vect2{2, 2}, t_vect2{0, 2}, t_vect2{0, 0}})
        p.GetPolygoneAvantPlacementSansMarge().Ajouter(c);
    p.Setposition({5, 0});
    // The closing point does not count: the four corners give 4 / 4 = 1, while five points would
    // give 4 / 5.
    expect_near(p.GetCentreQuorselAvantPlacement(), {1, 1});
    // With no angle set, this is the centre plus the position: (1, 1) + (5, 0).
    expect_near(p.GetPositionPlacementQuorsel(), {6, 1});
    // Cached: changing the outline does not move it until invalidated.
    p.GetPolygoneAvantPlacementSansMarge().set_element(2, {4, 4});
    expect_near(p.GetCentreQuorselAvantPlacement(), {1, 1});
    p.InvaliderPolysEtCentres();
    // The centre is now (0, 0) and not 1.5, the mean of the edited corners. Code that invalidates
    // must therefore not expect the edited outline to be averaged again.
    expect_near(p.GetCentreQuorselAvantPlacement(), {0, 0});
}

TEST(NestingPreview, OlderPanelsReadFewerRows) {
    auto p = placed_panel();
    // Each stamp is one day older than a row: the initial angle arrives with 19 June 2017, the
    // reference point with 7 April 2017.
    for (const char* stamp : {"18062017", "06042017"}) {
        SCOPED_TRACE(stamp);
        const t_chaine8 v = stamp_of(stamp);
        auto lu = read_exactly<t_PanelInfoForNP>(bytes_of(*p, v), v);
        // The reference point from 7 April 2017 on, the initial angle only after 18 June 2017.
        if (std::string(stamp) == "18062017")
            expect_near(lu->GetPositionPlacementQuorsel(), p->GetPositionPlacementQuorsel());
        else
            expect_near(lu->GetPositionPlacementQuorsel(), {-1, -1});
        // From here on the values are those of a new panel. The source had another mode, opti off
        // and a lower limit of 0.1, but neither stamp stores these rows.
        EXPECT_EQ(lu->GetAngleIniPanelInfo(), 0.0f);
        EXPECT_EQ(lu->GetModeTassement(), t_modeTassement::MT_UNDEF);
        EXPECT_TRUE(lu->GetModeTassementOpti());
        EXPECT_EQ(lu->GetPreNestingMinY(), -1.0f);
    }
}

TEST(NestingPreview, Copies) {
    t_PanelInfoListForNP preview;
    preview.SetNestingId("Roll A");
    preview.SetMaterialWidth(1.37f);
    preview.GetListeYarnDirectionsDeg().Ajouter(90.0f);
    preview.GetAligmentTargets().Ajouter({1, 1});
    preview.SetAligmentTargetsType(2);
    auto p = placed_panel();
    auto shape = std::make_unique<t_ImageBase_canvas>();
    shape->Setcontour(std::make_unique<t_bezier>());
    p->SetLaize(std::move(shape));
    // The panel moves into the list and p is empty afterwards, so the source is fetched from the
    // list for the comparisons.
    preview.ajouter(std::move(p));
    const t_PanelInfoForNP& source = *preview.get_PanelInfo(0);

    t_PanelInfoListForNP essential;
    // With true, the copy leaves out the shape and the outline but keeps the stored values, the
    // title and the lists.
    essential.CopierValeursFrom(preview, true);
    ASSERT_EQ(essential.GetCount(), 1);
    const t_PanelInfoForNP& e = *essential.get_PanelInfo(0);
    EXPECT_EQ(e.GetLaize(), nullptr);
    EXPECT_EQ(e.GetPolygoneAvantPlacementSansMarge().GetCount(), 0);
    // Without an outline there is nothing to average, so the centre is (0, 0). The reference point
    // has to be copied as a value, because it could not be derived from that centre.
    expect_near(e.GetCentreAvantPlacement(), {0, 0});
    expect_near(e.GetPositionPlacementQuorsel(), source.GetPositionPlacementQuorsel());
    EXPECT_EQ(e.GetTitle(), "P7");
    EXPECT_EQ(essential.GetNestingId(), "Roll A");
    EXPECT_EQ(essential.GetListeYarnDirectionsDeg().GetCount(), 1);

    t_PanelInfoListForNP full;
    full.CopierValeursFrom(preview, false);
    const t_PanelInfoForNP& f = *full.get_PanelInfo(0);
    ASSERT_NE(f.GetLaize(), nullptr);
    // A full copy owns its own shape and outline; different addresses show that nothing is shared
    // with the source.
    EXPECT_NE(f.GetLaize(), source.GetLaize());
    EXPECT_NE(&f.GetPolygoneAvantPlacementSansMarge(), &source.GetPolygoneAvantPlacementSansMarge());
    EXPECT_EQ(f.GetPolygoneAvantPlacementSansMarge().GetCount(), 5);
    EXPECT_EQ(full.GetAligmentTargets().GetCount(), 1);
    EXPECT_EQ(full.GetAligmentTargetsType(), 2);

    // Emptying drops the panels and the targets but leaves the yarn directions in place.
    full.vider();
    EXPECT_EQ(full.GetCount(), 0);
    EXPECT_EQ(full.GetAligmentTargets().GetCount(), 0);
    EXPECT_EQ(full.GetListeYarnDirectionsDeg().GetCount(), 1);

    t_NestingPreviewList list;
    list.ajouter(std::make_unique<t_PanelInfoListForNP>());
    list.get_Nesting(0)->CopierValeursFrom(preview, false);
    const auto copy = t_NestingPreviewList::copie(list);
    ASSERT_EQ(copy->GetCount(), 1);
    EXPECT_NE(copy->get_Nesting(0), list.get_Nesting(0));
    const t_chaine8 v = stamp_of("08062023");
    TMemoryStream a;
    TMemoryStream b;
    list.ecrire_sur_stream(a, v);
    copy->ecrire_sur_stream(b, v);
    // Comparing the written bytes covers the stored fields of both lists in one step.
    EXPECT_EQ(a.Bytes(), b.Bytes());
    EXPECT_EQ(read_exactly<t_NestingPreviewList>(a.Bytes(), v)->GetCount(), 1);
    // A null source is accepted and empties the list.
    copy->CopierValeursFrom(nullptr, false);
    EXPECT_EQ(copy->GetCount(), 0);
    // The list holds one preview, so index 1 is past the end and gives null instead of raising.
    EXPECT_EQ(list.get_Nesting(1), nullptr);
}

TEST(NestingPreview, HostileCountsRaise) {
    const t_chaine8 v = stamp_of("08062023");
    t_NestingPreviewList list;
    auto preview = std::make_unique<t_PanelInfoListForNP>();
    preview->ajouter(placed_panel());
    preview->GetAligmentTargets().Ajouter({1, 1});
    list.ajouter(std::move(preview));
    TMemoryStream s;
    list.ecrire_sur_stream(s, v);
    const std::vector<uint8_t> good = s.Bytes();
    // Unlike read_exactly, this adds no bytes behind the block, so a count that is too large
    // really runs out of data.
    const auto read = [&](const std::vector<uint8_t>& p_bytes) {
        TMemoryStream in;
        in.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
        in.SetPosition(0);
        return t_NestingPreviewList::LoadFromStream(in, v);
    };
    // Returns a copy of the good bytes with one integer replaced, low byte first. The cast to
    // unsigned makes the shifts take the plain bit pattern of a negative value.
    const auto with_int = [&](size_t p_at, int32_t p_value) {
        std::vector<uint8_t> bad = good;
        for (int k = 0; k < 4; ++k)
            bad[p_at + static_cast<size_t>(k)] =
                static_cast<uint8_t>(static_cast<uint32_t>(p_value) >> (8 * k));
        return bad;
    };
    // The list starts with its number of previews; a huge count and a negative one must both
    // raise.
    EXPECT_THROW(read(with_int(0, INT32_MAX)), EReadError);
    EXPECT_THROW(read(with_int(0, -1)), EReadError);
    // The panel count after the name and the three sizes; the target count before the last target.
    EXPECT_THROW(read(with_int(4 + 256 + 12, 1000)), EReadError);
    // The block ends with the target count, 4 bytes, and one target, 8 bytes. A count of 2 asks
    // for 16 bytes where 8 are left.
    EXPECT_THROW(read(with_int(good.size() - 12, 2)), EReadError);
    // Cuts the block short at every fifth byte, starting with an empty stream. A step of 5 shifts
    // against the 4-byte fields, so the cuts fall inside fields as well as between them.
    for (size_t n = 0; n < good.size(); n += 5) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(read(cut), EReadError) << n;
    }
}

} // namespace
} // namespace tv
