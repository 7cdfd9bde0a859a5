/*
 * Checks the binary block that a t_ImageBase panel is stored as: its size for a given stamp, a
 * full round trip, an old layout built by hand, and refusal of damaged input. The stamp chooses
 * the layout, so the writer and the reader must be given the same one. Blocks are made either by
 * block_of from a panel or by ByteBuilder field by field, then read back with read_block, or with
 * LireLaizeFromStream where an exception is expected. fill_every_field supplies panels whose
 * values differ from those of a new one, so a field that is lost or left over shows up.
 */
#include "flat_panels/image_base.h"

#include "panel_fixtures.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/stamps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::block_of;
using test::ByteBuilder;
using test::PanelInside;
using test::read_block;
using test::rectangle_panel;
using test::stamp_of;
using test::values_of;

// Every stored field away from its starting value, each real exact as a float.
void fill_every_field(t_ImageBase& p) {
    p.Setplacee(true);
    p.Setnplacee(2);
    p.SetnplaceeSym(3);
    p.Setftype(9);
    p.Setaff_num(true);
    p.Setaff_pts(false);
    // The order 2, 0 is deliberately unsorted, because the round trip expects the selection back
    // in the order it was added.
    for (int32_t v : {2, 0})
        PanelInside::selection(p).ajouter(v);
    p.Setpoints_coutures({1, 2, 3, 4, 5, 6});
    p.Setorigine_RepVoile({1.5f, -2.25f});
    p.Setangle_RepVoile(0.1f);
    // The two escaped bytes are one accented letter in UTF-8. The space after them also ends the
    // hex escape, which would otherwise swallow a following hex digit.
    p.Setidentificateur("Panneau \xC3\xA9 1");
    p.Setalias("alias");
    p.Setnumero(17);
    p.SetIdDroitFil1(2);
    p.SetIdDroitFil2(3);
    p.SetIdDroitFil3(0);
    p.SetIdDroitFil4(1);
    p.SetOffsetAngleDroitFil(0.7f);
    p.Setprefixe("pre");
    p.Setsuffixe("suf");
    p.Setracine("root");
    p.SetquantiteAPlacer(4);
    p.SetquantiteSymAPlacer(5);
    p.Setmatiere("Dacron");
    p.SetLargeurTissu("1.37");
    // The order is text, position, then three reals, of which the last is car_rota; the round trip
    // looks for -0.2 there.
    PanelInside::set_marquage(p, {"SAIL 1", {0.25f, 0.5f}, 1.1f, 0.3f, -0.2f});
    p.SetindicePosMarquage(1);
    p.SetindiceDirMarquage(2);
    p.SetMarquageOk(false);
    p.SetindicePosMarquage2(3);
    p.SetindiceDirMarquage2(0);
    p.SetMarquage2Ok(false);
    p.SetIsPatch(true);
    p.SetPanneauZoneRefendue(true);
    p.SetDoubleRecouLongueur(0.4f);
    p.SetDoubleRecouLargeur(0.05f);
    p.SetDoubleRecou2Longueur(0.6f);
    p.SetDoubleRecou2Largeur(0.07f);
    p.SetTakeUpValue_Bas_StartPt(0.001f);
    p.SetTakeUpDistance_Bas_StartPt(0.2f);
    p.SetTakeUpValue_Haut_StartPt(0.002f);
    p.SetTakeUpDistance_Haut_StartPt(0.3f);
    p.SetTakeUpValue_Bas_EndPt(0.003f);
    p.SetTakeUpDistance_Bas_EndPt(0.4f);
    p.SetTakeUpValue_Haut_EndPt(0.004f);
    p.SetTakeUpDistance_Haut_EndPt(0.5f);
    p.SetTakeUpRecouIni_Bas(0.015f);
    p.SetTakeUpRecouIni_Haut(0.025f);
    // The arguments follow the block's order: unite 3, contour count 4, inner count 0. They are
    // plain stored numbers, set here without adding any points.
    PanelInside::set_counts(p, 3, 4, 0);
    p.Getliste_ecriture().AjouterEcriture("N12", {1.0f, 0.5f}, 0.25f, 0.1f, 1.0f, true);
}

TEST(ImageBaseStream, BlockSizeFollowsTheStamp) {
    // Stamps are listed in day-month-year order, and the size never shrinks along it. The steps of
    // 20, 8, 40, 40 and 20 bytes add up to 128, which is two 4-byte integers and twelve 10-byte
    // reals. The last two stamps share one layout size.
    const std::vector<std::pair<const char*, size_t>> cases = {
        {"01012017", 2257}, {"30012017", 2277}, {"24022017", 2285}, {"31072017", 2325},
        {"03082017", 2365}, {"15032019", 2385}, {"03052024", 2385}};
    const t_ImageBase empty;
    for (const auto& [stamp, size] : cases) {
        SCOPED_TRACE(stamp);
        const std::vector<uint8_t> bytes = block_of(empty, stamp);
        EXPECT_EQ(bytes.size(), size);
        t_ImageBase read;
        read_block(read, bytes, stamp);
    }
}

// Subtracting the empty panel's block leaves just the mark's own record, since the mark count is
// stored even when it is zero. 306 bytes is one 256-byte string plus five 10-byte reals; from the
// second stamp on, the record is 4 bytes longer.
TEST(ImageBaseStream, ATextMarkAddsItsRecord) {
    t_ImageBase panel;
    panel.Getliste_ecriture().AjouterEcriture("N1", {0.0f, 0.0f}, 0.0f, 1.0f, 1.0f, false);
    const t_ImageBase empty;
    for (const auto& [stamp, extra] : {std::pair{"27022019", 306u}, std::pair{"28022019", 310u}})
        EXPECT_EQ(block_of(panel, stamp).size(), block_of(empty, stamp).size() + extra) << stamp;
}

TEST(ImageBaseStream, RoundTripKeepsEveryStoredField) {
    t_ImageBase source;
    fill_every_field(source);
    // These two fields are set on the source to show that they do not travel with the block.
    source.SetRefTissu("not stored");
    source.SetaffLayersIDs(true);
    const std::vector<uint8_t> bytes = block_of(source, "03052024");

    static int zone = 0;
    // The target starts with its own four points, a zone reference and an area already asked for,
    // so the checks below can tell what a read keeps from what it resets.
    auto read = rectangle_panel(1.0f, 1.0f);
    read->SetRefZoneRefendue(&zone);
    read->SetRefTissu("kept");
    EXPECT_EQ(read->GetSurface(), 1.0f);
    read_block(*read, bytes, "03052024");

    // Writing the panel again and comparing bytes covers every field the block holds, including
    // those with no check of their own below. The getters then catch what this cannot see, such as
    // a field the writer leaves out.
    EXPECT_EQ(block_of(*read, "03052024"), bytes);
    EXPECT_EQ(read->GetCount(), 4); // the points are no part of the block
    EXPECT_EQ(read->GetRefZoneRefendue(), nullptr);
    EXPECT_FALSE(PanelInside::surface_ok(*read));
    EXPECT_FALSE(PanelInside::ldev_ok(*read));
    EXPECT_EQ(read->GetRefTissu(), "kept");
    EXPECT_FALSE(read->GetaffLayersIDs());
    EXPECT_EQ(read->Getidentificateur(), "Panneau \xC3\xA9 1");
    EXPECT_THAT(values_of(PanelInside::selection(*read)), ::testing::ElementsAre(2, 0));
    EXPECT_EQ(read->Getpoints_coutures(), (t_indice_points_coutures{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(read->Getmarquage().texte, "SAIL 1");
    EXPECT_EQ(read->Getmarquage().car_rota, -0.2f);
    EXPECT_EQ(read->GetDoubleRecou2Longueur(), 0.6f);
    EXPECT_EQ(read->GetTakeUpDistance_Haut_EndPt(), 0.5f);
    EXPECT_EQ(read->GetTakeUpRecouIni_Haut(), 0.025f);
    EXPECT_EQ(read->GetNpointsContour(), 4);
    ASSERT_EQ(read->Getliste_ecriture().GetCount(), 1);
    EXPECT_TRUE(read->Getliste_ecriture().get_ecriture(0).E_centreSurPosition);
}

TEST(ImageBaseStream, AnOldBlockBuiltByHandLeavesTheLaterGroups) {
    // Building the bytes by hand pins the field order independently of the writer. The reals are
    // small binary fractions or whole numbers, so they compare exactly after narrowing to float.
    ByteBuilder b;
    b.boolean(true).i32(2);                          // placee, nplacee
    b.i32(6).boolean(true).boolean(false);           // ftype, aff_num, aff_pts
    // The count comes first, then that many indices: here one index, 3.
    b.i32(1).i32(3);                                 // selection
    b.i32(1).i32(2).i32(3).i32(4).i32(5).i32(6);     // seam corners
    b.extended(1.5f).extended(2.5f).extended(0.25f); // origin and angle
    b.short_string("ID").short_string("AL").i32(8);  // identificateur, alias, numero
    b.i32(0).i32(1).i32(2).i32(3).extended(0.5f);    // grain
    b.short_string("P").short_string("S").short_string("R").i32(2);
    b.short_string("M").short_string("1.5"); // matiere, LargeurTissu
    b.short_string("TXT").extended(1).extended(2).extended(3).extended(4).extended(5);
    // Each mark stores its position index, direction index and flag, so the first gets 1, 2, false
    // and the second 3, 0, true.
    b.i32(1).i32(2).boolean(false).i32(3).i32(0).boolean(true);
    b.boolean(true).boolean(false);     // IsPatch, PanneauZoneRefendue
    b.extended(0.75f).extended(0.125f); // first double overlap
    b.i32(7).i32(3).i32(1);             // unite and counts
    b.i32(0);                           // no text mark
    // 2257 is 7 one-byte booleans, 23 integers (92), 11 reals (110) and 8 strings of 256 bytes
    // (2048). The selected index adds the other 4.
    ASSERT_EQ(b.size(), 2257u + 4u);    // one selected index

    t_ImageBase panel;
    fill_every_field(panel); // what the block leaves out must not survive
    read_block(panel, b.data(), "01012017");

    // Fields this stamp does not store go back to their starting values instead of keeping those
    // from fill_every_field. For the second overlap length that value is -1, not 0.
    EXPECT_EQ(panel.GetnplaceeSym(), 0);
    EXPECT_EQ(panel.GetquantiteSymAPlacer(), 0);
    EXPECT_EQ(panel.GetDoubleRecou2Longueur(), -1.0f);
    EXPECT_EQ(panel.GetDoubleRecou2Largeur(), 0.0f);
    EXPECT_EQ(panel.GetTakeUpValue_Bas_StartPt(), 0.0f);
    EXPECT_EQ(panel.GetTakeUpDistance_Haut_EndPt(), 0.0f);
    EXPECT_EQ(panel.GetTakeUpRecouIni_Bas(), 0.0f);
    EXPECT_EQ(panel.Getliste_ecriture().GetCount(), 0);

    EXPECT_TRUE(panel.Getplacee());
    EXPECT_EQ(panel.Getftype(), 6);
    // The stored selection replaces the earlier 2, 0 and is not appended to it.
    EXPECT_THAT(values_of(PanelInside::selection(panel)), ::testing::ElementsAre(3));
    EXPECT_EQ(panel.Getangle_RepVoile(), 0.25f);
    EXPECT_EQ(panel.Getalias(), "AL");
    EXPECT_EQ(panel.GetOffsetAngleDroitFil(), 0.5f);
    EXPECT_EQ(panel.Getracine(), "R");
    EXPECT_EQ(panel.GetquantiteAPlacer(), 2);
    EXPECT_EQ(panel.GetLargeurTissu(), "1.5");
    EXPECT_EQ(panel.Getmarquage().posiTexte, (t_vect2{1.0f, 2.0f}));
    EXPECT_EQ(panel.Getmarquage().car_rota, 5.0f);
    EXPECT_FALSE(panel.GetMarquageOk());
    EXPECT_EQ(panel.GetindiceDirMarquage2(), 0);
    EXPECT_TRUE(panel.GetMarquage2Ok());
    EXPECT_TRUE(panel.GetIsPatch());
    EXPECT_FALSE(panel.GetPanneauZoneRefendue());
    EXPECT_EQ(panel.GetDoubleRecouLargeur(), 0.125f);
    EXPECT_EQ(panel.Getunite(), 7);
    EXPECT_EQ(panel.GetNpointsInterne(), 1);
}

TEST(ImageBaseStream, ABadBlockChangesNothing) {
    t_ImageBase source;
    fill_every_field(source);
    std::vector<uint8_t> bytes = block_of(source, "03052024");

    t_ImageBase target;
    target.Setidentificateur("before");
    TMemoryStream cut;
    // Only the last 20 bytes are missing, so the read fails late, long after the identifier and
    // number have gone by. Both must still hold their earlier values, which means a failed read
    // may not leave a half-filled panel.
    cut.WriteBuffer(bytes.data(), int64_t(bytes.size()) - 20);
    // Writing leaves the position at the end, so it has to be rewound before reading.
    cut.SetPosition(0);
    EXPECT_THROW(target.LireLaizeFromStream(cut, stamp_of("03052024")), EReadError);
    EXPECT_EQ(target.Getidentificateur(), "before");
    EXPECT_EQ(target.Getnumero(), -1);

    // A selection count beyond what the stream holds is refused before anything is read into it.
    ByteBuilder b;
    // In this newer layout nplaceeSym sits between nplacee and ftype, hence the two zeros before
    // the 5. The count of 1000000 would need 4,000,000 bytes of indices, and none follow.
    b.boolean(false).i32(0).i32(0).i32(5).boolean(false).boolean(true).i32(1000000);
    auto s = b.stream();
    EXPECT_THROW(target.LireLaizeFromStream(*s, stamp_of("03052024")), EReadError);
    // The source's ftype was 9, so 5 also shows that nothing from the cut block stayed behind.
    EXPECT_EQ(target.Getftype(), 5);
}

} // namespace
} // namespace tv
