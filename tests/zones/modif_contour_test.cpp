#include "zones/modif_contour.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/stamps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::ByteBuilder;
using test::stamp_of;

std::unique_ptr<t_modifContour> round_trip(const t_modifContour& p_record, const char* p_stamp,
                                           std::vector<uint8_t>* pv_bytes = nullptr) {
    TMemoryStream s;
    p_record.ecrire_sur_stream(s, stamp_of(p_stamp));
    const int64_t size = s.GetSize();
    if (pv_bytes)
        *pv_bytes = s.Bytes();
    s.WriteInt32(0x7A7A7A7A); // what follows the record stays unread
    s.SetPosition(0);
    auto read = t_modifContour::loadfromStream(nullptr, s, stamp_of(p_stamp));
    EXPECT_EQ(s.GetPosition(), size);
    return read;
}

TEST(ModifContour, CreateLaysTheCurveOnTheUnitChord) {
    const struct {
        int32_t kind;
        t_type_courbe expected;
    } cases[] = {{0, t_type_courbe::parabolik}, {1, t_type_courbe::cubik},
                 {2, t_type_courbe::bezier},    {3, t_type_courbe::spolaire},
                 {7, t_type_courbe::parabolik}, {-1, t_type_courbe::parabolik}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const t_modifContour m(nullptr, c.kind);
        EXPECT_EQ(m.Getcourbe().GetType_courbe(), c.expected);
        EXPECT_EQ(m.Getcourbe().GetPoint1(), (t_vect3{0, 0, 0}));
        EXPECT_EQ(m.Getcourbe().GetPoint2(), (t_vect3{1, 0, 0}));
        EXPECT_EQ(m.Getcourbe().Getvectdir(), (t_vect3{0, 1, 0}));
        EXPECT_FALSE(m.GetActive());
        EXPECT_EQ(m.GetModeModifContour(), MODIF_CONTOUR_ENTRE_COUTURES_ZONE);
    }
}

TEST(ModifContour, EachCurveKindRoundTrips) {
    for (int32_t kind = 0; kind <= 3; ++kind)
        for (const char* stamp : {"03052024", "23062003"}) {
            SCOPED_TRACE(std::to_string(kind) + " at " + stamp);
            t_modifContour m(nullptr, kind);
            m.SetActive(true);
            m.SetModeModifContour(MODIF_CONTOUR_ENTRE_LATTES);
            std::vector<uint8_t> bytes;
            const auto read = round_trip(m, stamp, &bytes);
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
                      (std::vector<uint8_t>{static_cast<uint8_t>(kind), 0, 0, 0}));
            EXPECT_EQ(read->Getcourbe().GetType_courbe(), m.Getcourbe().GetType_courbe());
            EXPECT_TRUE(read->GetActive());
            EXPECT_EQ(read->GetModeModifContour(), MODIF_CONTOUR_ENTRE_LATTES);
            std::vector<uint8_t> again;
            round_trip(*read, stamp, &again);
            EXPECT_EQ(again, bytes);
        }
}

TEST(ModifContour, ModeAndFlagByStamp) {
    t_modifContour m(nullptr, 1);
    m.SetModeModifContour(MODIF_CONTOUR_ENTRE_LATTES);
    // Stored inactive between battens, it reads back between zone seams.
    const auto inactive = round_trip(m, "03052024");
    EXPECT_FALSE(inactive->GetActive());
    EXPECT_EQ(inactive->GetModeModifContour(), MODIF_CONTOUR_ENTRE_COUTURES_ZONE);
    // Files up to 23062003 store neither: active, between battens.
    m.SetModeModifContour(MODIF_CONTOUR_ENTRE_COUTURES_ZONE);
    const auto old = round_trip(m, "23062003");
    EXPECT_TRUE(old->GetActive());
    EXPECT_EQ(old->GetModeModifContour(), MODIF_CONTOUR_ENTRE_LATTES);
}

TEST(ModifContour, KindsWithoutAShapeCurveRaiseReadErrors) {
    for (int32_t kind : {4, -1, 256}) {
        SCOPED_TRACE(kind);
        auto s = ByteBuilder().i32(kind).raw(std::string(200, '\0')).stream();
        EXPECT_THROW(t_modifContour::loadfromStream(nullptr, *s, stamp_of("03052024")), EReadError);
    }
    // A curve record cut short.
    TMemoryStream full;
    t_modifContour(nullptr, 2).ecrire_sur_stream(full, stamp_of("03052024"));
    const std::vector<uint8_t> bytes = full.Bytes();
    auto s = ByteBuilder().raw(std::string(bytes.begin(), bytes.end() - 6)).stream();
    EXPECT_THROW(t_modifContour::loadfromStream(nullptr, *s, stamp_of("03052024")), EReadError);
}

TEST(ModifContour, CopyHasItsOwnCurve) {
    auto* zone = reinterpret_cast<t_arbre_zones*>(std::uintptr_t{0x1000});
    t_modifContour m(zone, 3);
    m.SetActive(true);
    const auto copy = m.get_copie();
    EXPECT_NE(&copy->Getcourbe(), &m.Getcourbe());
    EXPECT_EQ(copy->Getcourbe().GetType_courbe(), t_type_courbe::spolaire);
    EXPECT_EQ(copy->GetParent(), zone);
    EXPECT_TRUE(copy->GetActive());
    EXPECT_EQ(copy->GetModeModifContour(), m.GetModeModifContour());
}

TEST(ListeModifContour, OwnsItsRecordsInOrder) {
    t_liste_modifContour list;
    for (int32_t kind : {0, 1, 2})
        list.Add(std::make_unique<t_modifContour>(nullptr, kind));
    list.Insert(0, std::make_unique<t_modifContour>(nullptr, 3));
    list.invalider();
    EXPECT_THROW(list.get_element(4), EListError);
    EXPECT_THROW(list.get_element(-1), EListError);
    list.supprimer(1);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.get_element(0)->Getcourbe().GetType_courbe(), t_type_courbe::spolaire);
    EXPECT_EQ(list.get_element(1)->Getcourbe().GetType_courbe(), t_type_courbe::cubik);
    EXPECT_THROW(list.supprimer(3), EListError);
    list.vider();
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace
} // namespace tv
