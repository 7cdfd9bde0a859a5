/*
 * Sends pairs of seams through a memory stream and back, first one pair alone and then a counted
 * list, and checks that a failed read leaves a list untouched. PairBytes makes the input with the
 * seams' own writer, so the expected bytes are not typed in by hand. A list's bytes are an int32
 * pair count followed by its pairs. A stream is rewound before it is read, and the writer and
 * reader get the same stamp.
 */
#include "zones/couture3dl.h"

#include "support/float_matchers.h"
#include "support/stamps.h"
#include "support/surface_zone.h"
#include "support/test_sails.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "seams/couture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::stamp_of;

const t_chaine8 kStamp = stamp_of("03052024");

// Copies the whole stream whatever its current position, so it also works on a stream that has
// just been read to its end.
std::vector<uint8_t> bytes_of(TMemoryStream& p_stream) {
    const auto* data = static_cast<const uint8_t*>(p_stream.Memory());
    return {data, data + p_stream.GetSize()};
}

// A unit square zone on a plane mould, so that its seams lie on a surface and their ends measure
// where they lie, and the bytes of pairs of seams across it: the lower seam at height p_low, the
// upper one at p_high, then the interval count.
struct PairBytes {
    // The interval count comes after both seams, so the last 4 bytes written are the count.
    void add_pair(float p_low, float p_high, int32_t p_count) {
        for (float y : {p_low, p_high})
            across(y)->ecrire_sur_stream(stream, kStamp, nullptr, nullptr);
        stream.WriteInt32(p_count);
    }
    // From the left edge (outline segment 3) to the right one (segment 1).
    std::unique_ptr<t_couture> across(float p_y) {
        // The ends are given relative to the square's centre: p_y = 0.25 gives (-0.5, -0.25) and
        // (0.5, -0.25), which the tests read back in space as (0, 0.25, 0) and (1, 0.25, 0).
        t_res_idpoly ends;
        ends.point = {t_vect2{-0.5f, p_y - 0.5f}, t_vect2{0.5f, p_y - 0.5f}};
        ends.indice = {3, 1};
        ends.nombre = 2;
        ends.inter_Ok = true;
        return std::make_unique<t_couture>(&zone, ends, 0.0f, t_type_courbe::parabolik,
                                           kDispoContraintesDefaut, false, false, false, 0);
    }
    // Must stay declared before zone, which is built from it: members are initialised in
    // declaration order.
    test::PlaneMould mould{0.0f, -1, -1, 3, 3};
    test::SurfaceZone zone{mould, test::contour_of(square(), {0, 1, 2, 3, 4})};
    TMemoryStream stream;

    // The fifth point repeats the first to close the outline, so segment 3 runs from (0, 1, 0)
    // back to (0, 0, 0).
    static t_polygone_3d square() {
        t_polygone_3d p;
        for (t_vect3 v :
             {t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{1, 1, 0}, t_vect3{0, 1, 0}, t_vect3{0, 0, 0}})
            p.ajouter(v);
        return p;
    }
};

TEST(Couture3DL, PairRoundTrips) {
    PairBytes b;
    b.add_pair(0.25f, 0.75f, 3);
    b.stream.SetPosition(0);
    auto pair = t_couture3DL::loadfromStream(&b.zone, b.stream, kStamp, false);
    // A pair must use up exactly its own bytes, or the next pair of a list would be read from the
    // wrong place.
    EXPECT_EQ(b.stream.GetPosition(), b.stream.GetSize());
    EXPECT_EQ(pair->GetNbCouturesEntre(), 3);
    for (const auto& [seam, y] :
         {std::pair{&pair->GetCouture1(), 0.25f}, std::pair{&pair->GetCouture2(), 0.75f}}) {
        EXPECT_EQ(seam->GetParent(), &b.zone);
        EXPECT_THAT(seam->GetPDebut(), NearVec(t_vect3{0, y, 0}, 1e-5f));
        EXPECT_THAT(seam->GetPFin(), NearVec(t_vect3{1, y, 0}, 1e-5f));
    }

    TMemoryStream again;
    pair->ecrire_sur_stream(again, kStamp);
    EXPECT_EQ(bytes_of(again), bytes_of(b.stream));
}

TEST(Couture3DL, ListReadsWritesAndFreesItsPairs) {
    PairBytes b;
    b.stream.WriteInt32(2);
    b.add_pair(0.1f, 0.4f, 2);
    b.add_pair(0.5f, 0.9f, 5);
    b.stream.SetPosition(0);
    // Declared after b, so it is destroyed first, while the zone its seams have as parent still
    // exists.
    t_liste_coutures3DL list;
    list.loadfromStream(&b.zone, b.stream, kStamp, false);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.get_element(0)->GetNbCouturesEntre(), 2);
    EXPECT_EQ(list.get_element(1)->GetNbCouturesEntre(), 5);
    EXPECT_THAT(list.get_element(1)->GetCouture1().GetPDebut(), NearVec(t_vect3{0, 0.5f, 0}, 1e-5f));

    TMemoryStream again;
    list.ecrire_sur_stream(again, kStamp);
    EXPECT_EQ(bytes_of(again), bytes_of(b.stream));

    // Removing a pair frees both its seams (the sanitizers see any leak).
    list.Supprimer(0);
    ASSERT_EQ(list.GetCount(), 1);
    // The second pair, with 5 intervals, has moved down to index 0, so index 1 is now out of
    // range.
    EXPECT_EQ(list.get_element(0)->GetNbCouturesEntre(), 5);
    EXPECT_THROW(list.get_element(1), EListError);

    t_liste_coutures3DL empty;
    TMemoryStream zero;
    empty.ecrire_sur_stream(zero, kStamp);
    EXPECT_EQ(bytes_of(zero), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(Couture3DL, UnreadableListsLeaveTheListAsItWas) {
    PairBytes good;
    good.stream.WriteInt32(1);
    good.add_pair(0.25f, 0.75f, 1);
    const std::vector<uint8_t> pairBytes = bytes_of(good.stream);

    const auto with_count = [&](int32_t p_listCount, int32_t p_intervals) {
        PairBytes b;
        b.stream.WriteInt32(p_listCount);
        b.add_pair(0.25f, 0.75f, p_intervals);
        return bytes_of(b.stream);
    };
    // Cutting 2 bytes leaves half of the final 4-byte count; cutting 10 takes the whole count and
    // 6 bytes of the upper seam.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"negative list count", with_count(-1, 1)},
        {"list count beyond the bytes", with_count(1000, 1)},
        {"negative interval count", with_count(1, -1)},
        {"interval count too large", with_count(1, kMaxCouturesEntre3DL + 1)},
        {"cut in the second seam", {pairBytes.begin(), pairBytes.end() - 10}},
        {"cut in the count", {pairBytes.begin(), pairBytes.end() - 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PairBytes b;
        t_liste_coutures3DL list;
        b.stream.WriteInt32(1);
        // No bad input carries 4 intervals, so finding 4 after the failed read shows that the pair
        // is still the first one.
        b.add_pair(0.3f, 0.6f, 4);
        b.stream.SetPosition(0);
        list.loadfromStream(&b.zone, b.stream, kStamp, false);
        ASSERT_EQ(list.GetCount(), 1);

        TMemoryStream bad;
        bad.WriteBuffer(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
        bad.SetPosition(0);
        EXPECT_THROW(list.loadfromStream(&b.zone, bad, kStamp, false), EReadError);
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_EQ(list.get_element(0)->GetNbCouturesEntre(), 4);
    }
}

} // namespace
} // namespace tv
