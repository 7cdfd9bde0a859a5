/*
 * Checks how production detail entries, their choice lists and the list that owns both go to a
 * stream and back, under a stamp that selects the layout of the block. The helpers do the trip in
 * two halves: bytes_of gathers what a writer puts out, and read_exactly feeds those bytes to a
 * reader and checks where it stops. The tests then compare sizes, rewritten bytes and single
 * values, and try older stamps, damaged blocks and blocks cut short. The last one empties the
 * lists in memory, without a stream.
 */
#include "flat_panels/production_details.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/stamps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::stamp_of;

// A picture of one colour, which JPEG keeps nearly exactly.
std::unique_ptr<RgbaPicture> uniform_picture(uint8_t p_r, uint8_t p_g, uint8_t p_b) {
    auto p = std::make_unique<RgbaPicture>();
    p->width = 16;
    p->height = 8;
    for (int32_t i = 0; i < p->width * p->height; ++i)
        p->pixels.insert(p->pixels.end(), {p_r, p_g, p_b, 255});
    return p;
}

// Looks at one pixel, which is enough for a picture of one colour, and allows a difference of 4
// per channel since JPEG is lossy. A failed ASSERT leaves this helper only: it keeps a null
// picture from being read, while the calling test goes on.
void expect_colour(const RgbaPicture* p_picture, int p_r, int p_g, int p_b) {
    ASSERT_NE(p_picture, nullptr);
    ASSERT_EQ(p_picture->width, 16);
    ASSERT_EQ(p_picture->height, 8);
    const uint8_t* px = p_picture->At(5, 3);
    EXPECT_LE(std::abs(px[0] - p_r), 4);
    EXPECT_LE(std::abs(px[1] - p_g), 4);
    EXPECT_LE(std::abs(px[2] - p_b), 4);
}

std::vector<uint8_t> bytes_of(const std::function<void(TStream&)>& p_write) {
    TMemoryStream s;
    p_write(s);
    return s.Bytes();
}

// Reads p_bytes followed by a marker, checks that exactly the block was read and returns what the
// reader made.
template <class F> auto read_exactly(const std::vector<uint8_t>& p_bytes, F p_read) {
    TMemoryStream s;
    s.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
    // With bytes after the block, a reader that goes too far finds something to read and shows up
    // in the position check below, instead of simply running into the end of the stream.
    s.WriteInt32(0x7A7A7A7A);
    s.SetPosition(0);
    auto result = p_read(s);
    EXPECT_EQ(s.GetPosition(), static_cast<int64_t>(p_bytes.size()));
    return result;
}

// Two choices with empty names, so that they add no characters to the size of a block. Tests that
// need names set them by index afterwards.
std::unique_ptr<t_comboElems> two_choices() {
    auto c = std::make_unique<t_comboElems>();
    c->GetElemIDs().Add("");
    c->GetElemIDs().Add("");
    return c;
}

TEST(ProductionDetails, BlockSizesByStampAndRewrites) {
    // A stamp is day, month and year, and neighbouring rows show where the layout changes: an
    // entry of initial values takes 1810 bytes under 23062022, 46 under 02112022 and 47 under
    // 31032023.
    const struct {
        const char* record;
        const char* stamp;
        int64_t bytes;
    } cases[] = {
        {"entry", "07032016", 772},   {"entry", "08032016", 776},   {"entry", "04052022", 1288},
        {"entry", "11052022", 1545},  {"entry", "23052022", 1546},  {"entry", "24052022", 1554},
        {"entry", "23062022", 1810},  {"entry", "02112022", 46},    {"entry", "31032023", 47},
        {"choices", "06032016", 772}, {"choices", "07032016", 773}, {"choices", "24062022", 1287},
        {"choices", "02112022", 27},  {"list", "01112022", 264},    {"list", "02112022", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " " + c.stamp);
        const t_chaine8 v = stamp_of(c.stamp);
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> again;
        if (std::string(c.record) == "entry") {
            const t_ElemSailProductionDetails e;
            bytes = bytes_of([&](TStream& s) { e.ESPD_ecrire_sur_stream(s, v, true); });
            auto lu = read_exactly(
                bytes, [&](TStream& s) { return t_ElemSailProductionDetails::ESPD_LoadFromStream(s, v); });
            again = bytes_of([&](TStream& s) { lu->ESPD_ecrire_sur_stream(s, v, true); });
        } else if (std::string(c.record) == "choices") {
            // One choice list, without the count of lists before it.
            t_listeComboElems l;
            l.ajouter(two_choices());
            bytes = bytes_of([&](TStream& s) { l.ecrire_sur_stream(s, v, true); });
            // The writer puts a 4-byte count first. It comes off so that the size in the table is
            // that of one list alone, and goes back as a little-endian 1 because the reader
            // expects it. The rewritten bytes lose it too before they are compared.
            bytes.erase(bytes.begin(), bytes.begin() + 4);
            std::vector<uint8_t> withCount{1, 0, 0, 0};
            withCount.insert(withCount.end(), bytes.begin(), bytes.end());
            auto lu = read_exactly(withCount,
                                   [&](TStream& s) { return std::make_unique<t_listeComboElems>(s, v); });
            ASSERT_EQ(lu->GetCount(), 1);
            EXPECT_EQ(lu->get_comboElems(0)->GetElemIDs().GetCount(), 2);
            again = bytes_of([&](TStream& s) { lu->ecrire_sur_stream(s, v, true); });
            again.erase(again.begin(), again.begin() + 4);
        } else {
            const t_ListeElemSailProductionDetails l;
            bytes = bytes_of([&](TStream& s) { l.LSPD_ecrire_sur_stream(s, v, true); });
            auto lu = read_exactly(bytes, [&](TStream& s) {
                return t_ListeElemSailProductionDetails::LSPD_LoadFromStream(s, v);
            });
            again = bytes_of([&](TStream& s) { lu->LSPD_ecrire_sur_stream(s, v, true); });
        }
        // The right size does not prove that the values were read properly, so what was read is
        // written again and must give the same bytes.
        EXPECT_EQ(static_cast<int64_t>(bytes.size()), c.bytes);
        EXPECT_EQ(again, bytes);
    }
}

TEST(ProductionDetails, AListComesBackWholeButNotChecked) {
    t_ListeElemSailProductionDetails l;
    l.Setident("Main 2024");
    // The two entries differ in override, formula visibility and picture, so both states of each
    // make the trip, and the accent in the second title checks text beyond ASCII.
    for (int k = 0; k < 2; ++k) {
        auto e = std::make_unique<t_ElemSailProductionDetails>();
        e->SetTitle(k == 0 ? "Cloth" : "Logo é");
        e->SetID("id" + std::to_string(k));
        e->SetDatatype(3 + k);
        e->SetValue("DP 3.9");
        e->SetComboRef("cloths");
        e->SetOptionElem(0x15);
        e->SetChecked(true);
        e->SetManualOverride(k == 1);
        e->SetValueFormula("=A1");
        e->SetConditionFormula("B2>0");
        e->SetPictureFilename("logo.png");
        e->SetPicturePrintWidth(0.5f);
        e->SetPicturePrintHeight(0.25f);
        e->SetElemVisibleFromFormula(k == 0);
        if (k == 1)
            e->SetPicture(uniform_picture(200, 40, 90));
        l.ajouter(std::move(e));
    }
    auto c = two_choices();
    c->SetComboElemsName("cloths");
    c->SetSharedList(true);
    c->GetElemIDs().SetStrings(0, "DP");
    c->GetElemIDs().SetStrings(1, "Contender");
    // One file name and one picture for two choices: these lists may be shorter than the choices
    // when written, and come back filled up to the same length.
    c->GetPictureFilenames().Add("dp.jpg");
    c->GetPictures().push_back(uniform_picture(10, 120, 240));
    l.GetListeComboElems().ajouter(std::move(c));

    const t_chaine8 v = stamp_of("03052024");
    const std::vector<uint8_t> bytes = bytes_of([&](TStream& s) { l.LSPD_ecrire_sur_stream(s, v, true); });
    auto lu = read_exactly(
        bytes, [&](TStream& s) { return t_ListeElemSailProductionDetails::LSPD_LoadFromStream(s, v); });
    EXPECT_EQ(lu->Getident(), "Main 2024");
    ASSERT_EQ(lu->GetCount(), 2);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const t_ElemSailProductionDetails& e = *lu->get_ElemSailProductionDetails(k);
        EXPECT_EQ(e.GetTitle(), k == 0 ? "Cloth" : "Logo é");
        EXPECT_EQ(e.GetID(), "id" + std::to_string(k));
        EXPECT_EQ(e.GetDatatype(), 3 + k);
        EXPECT_EQ(e.GetValue(), "DP 3.9");
        EXPECT_EQ(e.GetComboRef(), "cloths");
        EXPECT_EQ(e.GetOptionElem(), 0x15);
        // It was set to true before writing, so this shows that the checked state does not survive
        // the trip, unlike the other values compared here.
        EXPECT_FALSE(e.GetChecked());
        EXPECT_EQ(e.GetManualOverride(), k == 1);
        EXPECT_EQ(e.GetValueFormula(), "=A1");
        EXPECT_EQ(e.GetConditionFormula(), "B2>0");
        EXPECT_EQ(e.GetPictureFilename(), "logo.png");
        // 0.5 and 0.25 are exact in binary, so the floats can be compared with plain equality.
        EXPECT_EQ(e.GetPicturePrintWidth(), 0.5f);
        EXPECT_EQ(e.GetPicturePrintHeight(), 0.25f);
        EXPECT_EQ(e.GetElemVisibleFromFormula(), k == 0);
        if (k == 0)
            EXPECT_EQ(e.GetPicture(), nullptr);
        else
            expect_colour(e.GetPicture(), 200, 40, 90);
    }
    ASSERT_EQ(lu->GetListeComboElems().GetCount(), 1);
    const t_comboElems& c2 = *lu->GetListeComboElems().get_comboElems(0);
    EXPECT_EQ(c2.GetComboElemsName(), "cloths");
    EXPECT_TRUE(c2.GetSharedList());
    EXPECT_EQ(c2.GetElemIDs()[1], "Contender");
    // Index-aligned: the second choice had no file name and no picture.
    ASSERT_EQ(c2.GetPictureFilenames().GetCount(), 2);
    EXPECT_EQ(c2.GetPictureFilenames()[0], "dp.jpg");
    EXPECT_EQ(c2.GetPictureFilenames()[1], "");
    ASSERT_EQ(c2.GetPictures().size(), 2u);
    expect_colour(c2.GetPictures()[0].get(), 10, 120, 240);
    EXPECT_EQ(c2.GetPictures()[1], nullptr);

    // Without pictures saved, the flags are 0 and nothing comes back.
    const std::vector<uint8_t> sans = bytes_of([&](TStream& s) { l.LSPD_ecrire_sur_stream(s, v, false); });
    auto luSans = read_exactly(
        sans, [&](TStream& s) { return t_ListeElemSailProductionDetails::LSPD_LoadFromStream(s, v); });
    // Entry 1 and choice 0 do have pictures in l, so the null pointers come from the false passed
    // to the writer.
    EXPECT_EQ(luSans->get_ElemSailProductionDetails(1)->GetPicture(), nullptr);
    EXPECT_EQ(luSans->GetListeComboElems().get_comboElems(0)->GetPictures()[0], nullptr);
}

TEST(ProductionDetails, OlderEntriesKeepTheirInitialValues) {
    // These values differ from the initial ones, so a field that an older layout lacks can be seen
    // to fall back: the width reads 2 where it was stored and -1 where it was not. The height is
    // never set and reads -1 under both stamps.
    auto e = std::make_unique<t_ElemSailProductionDetails>();
    e->SetPicture(uniform_picture(1, 2, 3));
    e->SetPicturePrintWidth(2.0f);
    e->SetID("x");
    e->SetManualOverride(true);
    // 15 May 2022: no picture flag, no print size; 1 June 2022: both, but no identifier.
    for (const char* stamp : {"15052022", "01062022"}) {
        SCOPED_TRACE(stamp);
        const t_chaine8 v = stamp_of(stamp);
        const std::vector<uint8_t> bytes =
            bytes_of([&](TStream& s) { e->ESPD_ecrire_sur_stream(s, v, true); });
        auto lu = read_exactly(
            bytes, [&](TStream& s) { return t_ElemSailProductionDetails::ESPD_LoadFromStream(s, v); });
        const bool juin = std::string(stamp) == "01062022";
        EXPECT_EQ(lu->GetPicture() != nullptr, juin);
        EXPECT_EQ(lu->GetPicturePrintWidth(), juin ? 2.0f : -1.0f);
        EXPECT_EQ(lu->GetPicturePrintHeight(), -1.0f);
        EXPECT_EQ(lu->GetID(), "");
        EXPECT_FALSE(lu->GetManualOverride());
    }
}

TEST(ProductionDetails, HostileListsRaiseAndKeepNothing) {
    const t_chaine8 v = stamp_of("03052024");
    t_ListeElemSailProductionDetails l;
    auto e = std::make_unique<t_ElemSailProductionDetails>();
    e->SetPicture(uniform_picture(9, 9, 9));
    l.ajouter(std::move(e));
    auto c = two_choices();
    c->GetPictures().push_back(uniform_picture(1, 1, 1));
    l.GetListeComboElems().ajouter(std::move(c));
    const std::vector<uint8_t> good = bytes_of([&](TStream& s) { l.LSPD_ecrire_sur_stream(s, v, true); });
    // Unlike read_exactly, this adds no marker: the stream must end with the given bytes, so that
    // a reader asking for more meets the end and raises.
    const auto read = [&](const std::vector<uint8_t>& p_bytes) {
        TMemoryStream s;
        s.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
        s.SetPosition(0);
        return t_ListeElemSailProductionDetails::LSPD_LoadFromStream(s, v);
    };
    // The entry count follows the empty identifier's count.
    for (const int32_t count : {INT32_MAX, -1}) {
        std::vector<uint8_t> bad = good;
        // Overwrites bytes 4 to 7 with the count, lowest byte first: INT32_MAX becomes FF FF FF 7F
        // and -1 becomes FF FF FF FF.
        for (int k = 0; k < 4; ++k)
            bad[static_cast<size_t>(4 + k)] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * k));
        EXPECT_THROW(read(bad), EReadError) << count;
    }
    // The entry's picture count (after its kind) beyond the bytes.
    const size_t picture = 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 1 + 4 + 1 + 4;
    std::vector<uint8_t> bad = good;
    // The sum gives 46, so byte 52 is the one changed. The offsets hold because this entry is
    // given nothing but a picture; text in one of its strings would shift them, and so would a new
    // field before the picture.
    bad[picture + 6] = 0x7F;
    EXPECT_THROW(read(bad), EReadError);
    // Cut short anywhere.
    for (size_t n = 0; n < good.size(); n += 7) {
        // The first cut is the empty stream, and n stays below the full size, so each of these
        // blocks lacks at least one byte.
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(read(cut), EReadError) << n;
    }
}

TEST(ProductionDetails, ListsFreeAndEmpty) {
    t_ListeElemSailProductionDetails l;
    l.Setident("a");
    l.ajouter(std::make_unique<t_ElemSailProductionDetails>());
    l.ajouter(std::make_unique<t_ElemSailProductionDetails>());
    l.GetListeComboElems().ajouter(two_choices());
    l.supprimer(0);
    EXPECT_EQ(l.GetCount(), 1);
    // Once entry 0 is gone the other one moves down to index 0; index 1 is past the end and gives
    // null, not an exception.
    EXPECT_EQ(l.get_ElemSailProductionDetails(1), nullptr);
    // With false the entries go but the identifier and the choice lists stay; with true those are
    // cleared as well.
    l.vider(false);
    EXPECT_EQ(l.GetCount(), 0);
    EXPECT_EQ(l.Getident(), "a");
    EXPECT_EQ(l.GetListeComboElems().GetCount(), 1);
    l.vider(true);
    EXPECT_EQ(l.Getident(), "");
    EXPECT_EQ(l.GetListeComboElems().GetCount(), 0);

    t_ListeListeElemSailProductionDetails set;
    EXPECT_EQ(set.GetGroupID(), -1);
    set.SetGroupID(4);
    set.ajouter(std::make_unique<t_ListeElemSailProductionDetails>());
    // Emptying the set also puts its group back to -1, the value a new set starts with.
    set.vider();
    EXPECT_EQ(set.GetGroupID(), -1);
    EXPECT_EQ(set.GetCount(), 0);
}

} // namespace
} // namespace tv
