#include "zones/lien_points_courbes.h"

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

// Curve references are only compared, never followed.
t_couture* fake_seam(std::uintptr_t p_address) {
    return reinterpret_cast<t_couture*>(p_address);
}

TEST(LienPointsCourbes, ResetCopyAndCopyValues) {
    t_LienPointsCourbes lien;
    EXPECT_EQ(lien.f_PointIdToMove, -1);
    EXPECT_EQ(lien.f_PointIdRef, -1);
    lien.f_CurveIdToMove_NOTUSEDANYMORE = "A_B";
    lien.f_CurveIdRef_NOTUSEDANYMORE = "A";
    lien.f_PointIdToMove = 3;
    lien.f_PointIdRef = 10;
    lien.f_CurveToMove = fake_seam(0x1000);
    lien.f_CurveRef = fake_seam(0x2000);

    const t_LienPointsCourbes copy(lien);
    t_LienPointsCourbes target;
    target.CopierValeursFrom(lien);
    for (const t_LienPointsCourbes* l : {&copy, static_cast<const t_LienPointsCourbes*>(&target)}) {
        EXPECT_EQ(l->f_CurveIdToMove_NOTUSEDANYMORE, "A_B");
        EXPECT_EQ(l->f_CurveIdRef_NOTUSEDANYMORE, "A");
        EXPECT_EQ(l->f_PointIdToMove, 3);
        EXPECT_EQ(l->f_PointIdRef, 10);
        EXPECT_EQ(l->f_CurveToMove, fake_seam(0x1000));
        EXPECT_EQ(l->f_CurveRef, fake_seam(0x2000));
    }

    target.RAZ();
    EXPECT_EQ(target.f_CurveIdToMove_NOTUSEDANYMORE, "");
    EXPECT_EQ(target.f_CurveIdRef_NOTUSEDANYMORE, "");
    EXPECT_EQ(target.f_PointIdToMove, -1);
    EXPECT_EQ(target.f_PointIdRef, -1);
    EXPECT_EQ(target.f_CurveToMove, nullptr);
    EXPECT_EQ(target.f_CurveRef, nullptr);
}

TEST(ListeLienPointsCourbes, StreamOfLinks) {
    t_ListeLienPointsCourbes empty;
    TMemoryStream e;
    empty.EcrireSurStream(e, stamp_of("03052024"));
    EXPECT_EQ(e.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));

    // One link by hand: the identifiers, then the point identifiers.
    ByteBuilder b;
    b.i32(1).short_string("A_B").short_string("A").i32(3).i32(-7);
    t_ListeLienPointsCourbes list;
    auto stale = std::make_unique<t_LienPointsCourbes>();
    stale->f_CurveRef = fake_seam(0x1000);
    list.ajouter(std::move(stale));
    auto s = b.stream();
    list.LoadFromStream(*s, stamp_of("03052024"));
    EXPECT_EQ(s->GetPosition(), 4 + 520);
    ASSERT_EQ(list.GetCount(), 1);
    const t_LienPointsCourbes* lien = list.get_element(0);
    EXPECT_EQ(lien->f_CurveIdToMove_NOTUSEDANYMORE, "A_B");
    EXPECT_EQ(lien->f_CurveIdRef_NOTUSEDANYMORE, "A");
    EXPECT_EQ(lien->f_PointIdToMove, 3);
    EXPECT_EQ(lien->f_PointIdRef, -7);
    EXPECT_EQ(lien->f_CurveToMove, nullptr);
    EXPECT_EQ(lien->f_CurveRef, nullptr);

    TMemoryStream out;
    list.EcrireSurStream(out, stamp_of("03052024"));
    EXPECT_EQ(out.Bytes(), b.data());
}

TEST(ListeLienPointsCourbes, LongIdentifierIsCutTo255) {
    t_ListeLienPointsCourbes list;
    auto lien = std::make_unique<t_LienPointsCourbes>();
    lien->f_CurveIdToMove_NOTUSEDANYMORE = std::string(300, 'c');
    list.ajouter(std::move(lien));
    TMemoryStream s;
    list.EcrireSurStream(s, stamp_of("03052024"));
    EXPECT_EQ(s.GetSize(), 4 + 520);
    s.SetPosition(0);
    t_ListeLienPointsCourbes read;
    read.LoadFromStream(s, stamp_of("03052024"));
    EXPECT_EQ(read.get_element(0)->f_CurveIdToMove_NOTUSEDANYMORE, std::string(255, 'c'));
}

TEST(ListeLienPointsCourbes, IndicesOutsideTheList) {
    t_ListeLienPointsCourbes list;
    list.ajouter(std::make_unique<t_LienPointsCourbes>());
    list.ajouter(std::make_unique<t_LienPointsCourbes>());
    t_LienPointsCourbes* second = list.get_element(1);
    EXPECT_EQ(list.get_element(2), nullptr);
    EXPECT_EQ(list.get_element(-1), nullptr);
    list.supprimer(2);
    list.supprimer(-1);
    EXPECT_EQ(list.GetCount(), 2);
    list.supprimer(0);
    EXPECT_EQ(list.get_element(0), second);
}

TEST(ListeLienPointsCourbes, HostileCountsRaiseReadErrors) {
    for (int32_t count : {std::numeric_limits<int32_t>::max(), -1, 2}) {
        SCOPED_TRACE(count);
        t_ListeLienPointsCourbes list;
        list.ajouter(std::make_unique<t_LienPointsCourbes>());
        auto s = ByteBuilder().i32(count).raw(std::string(1000, '\0')).stream();
        EXPECT_THROW(list.LoadFromStream(*s, stamp_of("03052024")), EReadError);
        EXPECT_EQ(list.GetCount(), 1);
    }
}

} // namespace
} // namespace tv
