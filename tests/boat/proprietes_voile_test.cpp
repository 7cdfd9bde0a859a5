/*
 * Checks the byte layout of a sail's property block by writing t_proprietesVoile objects to
 * memory, reading them back and comparing both fields and bytes. bytes_of and read_bytes carry the
 * data each way under a stamp that selects the layout, so a block has to be read with the stamp it
 * was written with. Objects filled by full_properties exercise the round trip, while blocks
 * spelled out with ByteBuilder pin the order and width of the rows without relying on the writer.
 * Damaged blocks must raise EReadError when read directly; read through t_sailStream, the same
 * damage gives default properties and one message.
 */
#include "boat/sail/proprietes_voile.h"

#include "boat/sail/sail_stream.h"
#include "flat_panels/nesting_preview.h"
#include "flat_panels/production_details.h"
#include "support/byte_builder.h"
#include "support/recording_notifier.h"
#include "support/stamps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// The stamp of the newest layout tested here; the tests of older layouts build their own stamps,
// such as 20032012 and 20022012.
const t_chaine8 kCurrent = test::stamp_of("03052024");
// Compared whole with what the notifier records, so a change of wording in the reader has to be
// made here too.
const std::string kPropertiesMessage =
    "Corrupted file: Error reading file properties section! Some design information may be missing.";
// Bytes a block ends with after the count of composed pictures: the two presence bytes, the order
// system's two integers, the maximum hoist and the spreader-patch count.
constexpr int64_t kTailAfterCompoCount = 1 + 1 + 8 + 4 + 4;

// The stamp decides which rows are written and how wide they are, so the same object gives
// different bytes at 20022012 and at kCurrent.
std::vector<uint8_t> bytes_of(const t_proprietesVoile& p, const t_chaine8& p_stamp) {
    TMemoryStream s;
    p.ecrire_sur_stream(s, p_stamp);
    return s.Bytes();
}

// The stream stands at its end after WriteBytes, so it is rewound before the block is read. A
// block that does not read leaves by an EReadError, which the truncation and count tests rely on.
std::unique_ptr<t_proprietesVoile> read_bytes(const std::vector<uint8_t>& p_bytes, const t_chaine8& p_stamp) {
    TMemoryStream s;
    s.WriteBytes(p_bytes);
    s.SetPosition(0);
    return t_proprietesVoile::LoadPropFromStream(s, p_stamp);
}

// An empty list gives a stream of size 0, not a null pointer: a picture without bytes still counts
// as a picture.
std::unique_ptr<TMemoryStream> picture(std::initializer_list<uint8_t> p_bytes) {
    auto s = std::make_unique<TMemoryStream>();
    s->WriteBytes(std::vector<uint8_t>(p_bytes));
    return s;
}

std::unique_ptr<t_polygone_2d> polygon(std::initializer_list<t_vect2> p_points) {
    auto poly = std::make_unique<t_polygone_2d>();
    for (t_vect2 p : p_points)
        poly->Ajouter(p);
    return poly;
}

// A composition of three pictures, with every value.
void fill_composition(t_proprietesVoile& p) {
    // Position and size are two pairs of singles, 16 bytes, written just before the count of
    // pictures; the offsets of the damaged-count test step back over them.
    p.SetTextureCompo_Pos({0.5f, 0.25f});
    p.SetTextureCompo_Size({2, 3});
    // Creates the parallel lists that the loop fills. Their getters can return null, as listeIdent
    // does after ViderTextureCompo, so this has to come before the loop.
    p.CreerTextureCompo();
    // One entry goes into each of the six lists per turn, keeping them the same length. The values
    // depend on i so that swapped entries show: picture 2 gets position (2, -2), scale (3, 4),
    // angle 0.2 and alpha 0.6. Picture 1 is empty, to check that a zero length does not shift the
    // pictures after it.
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        p.GetTextureCompo_listeIdent()->Add("logo" + std::to_string(i));
        p.GetTextureCompo_listeLogoBitmapMemoryStream()->Add(i == 1 ? picture({})
                                                                    : picture({1, 2, uint8_t(i)}));
        p.GetTextureCompo_listePosBitmap()->Ajouter({f, -f});
        p.GetTextureCompo_listeScaleBitmap()->Ajouter({1 + f, 2 + f});
        p.GetTextureCompo_listeAngleBitmap()->Ajouter(0.1f * f);
        p.GetTextureCompo_listeAlphaBitmap()->Ajouter(1 - 0.2f * f);
    }
}

// Properties with every field away from its default.
std::unique_ptr<t_proprietesVoile> full_properties() {
    auto p = std::make_unique<t_proprietesVoile>();
    p->SetcommentaireDesign("design");
    // Longer than the 255 characters a short string holds, so that the cut is exercised; it reads
    // back as 255.
    p->SetcommentairePrivate(std::string(300, 'x'));
    p->SetReleaseTarvano(812);
    p->SetFabSheet_OrderRef("order");
    p->SetFabSheet_Customer("customer");
    p->SetFabSheet_EndUser("end user");
    p->SetFabSheet_Sail("genoa");
    p->SetFabSheet_SailType("furling");
    p->SetFabSheet_Boat("boat");
    p->SetFabSheet_Date(45123.5);
    // Holds an empty line and has no line break at its end; both must survive the round trip.
    p->SetFabSheet_MeasurementNotes("luff 12.30\r\nfoot 4.10\r\n\r\nleech");
    p->SetFabSheet_Config("config");
    p->GetExportSettings_PanelPos().Ajouter({1, 2});
    p->GetExportSettings_PanelPos().Ajouter({3, 4});
    // Neither rotation is zero, so the test of older blocks can tell a zeroed rotation from one
    // that was kept.
    p->GetExportSettings_PanelRot().Ajouter(0.5f);
    p->GetExportSettings_PanelRot().Ajouter(-0.5f);
    // Each of the three lists of lists gets a list with a triangle and a polygon without points,
    // then a list without polygons, so zero counts are met at both inner levels.
    for (t_liste_liste_polygone_2d* lists : {&p->GetExportSettings_StringSailOutline(),
                                             &p->GetExportSettings_StringSailShapeCurvesControlPoints(),
                                             &p->GetExportSettings_StringSailBattenSlidesControlPoints()}) {
        auto first = std::make_unique<t_liste_polygone_2d>();
        first->Ajouter(polygon({{0, 0}, {1, 0}, {1, 1}}));
        first->Ajouter(polygon({}));
        lists->ajouter(std::move(first));
        lists->ajouter(std::make_unique<t_liste_polygone_2d>());
    }
    p->GetExportSettings_3DString().ajouter(true);
    p->GetExportSettings_3DString().ajouter(false);
    p->GetExportSettings_NoExport().ajouter(true);
    p->GetExportSettings_Frame2DString().Ajouter(polygon({{5, 5}, {6, 6}}));
    p->GetExportSettings_Frame2DString().Ajouter(polygon({{7, 7}}));
    p->GetdefaultMRulesAjustementList().Add("LuffLength=12.5");
    t_projectionTexture texture;
    // A handle that must not come back: reading gives -1 whatever was written.
    texture.idTexture = 7;
    texture.textureRef = 1;
    texture.texturePos = {0.1f, 0.2f};
    texture.textureScale = 3;
    texture.textureRotation = 0.7f;
    p->SetprojectionTexture(texture);
    p->SetLogoBitmapMemoryStream(picture({0xFF, 0xD8, 0xFF}));
    fill_composition(*p);
    p->SetSpreaderPatchesInfos_MaxHoist(14.5f);
    p->GetSpreaderPatchesMeasurements().ajouter({6, 7, 0.3f});
    p->SetQES_OrderId(123);
    p->SetQES_System(2);
    return p;
}

// Fields are checked one by one first, which names the culprit when one is wrong; the byte
// comparison at the end then covers those without a check of their own.
TEST(SailProperties, AFullBlockReadsBackEqualButForTheTextureHandle) {
    const auto written = full_properties();
    const std::vector<uint8_t> bytes = bytes_of(*written, kCurrent);
    const auto read = read_bytes(bytes, kCurrent);

    EXPECT_EQ(read->GetcommentaireDesign(), "design");
    // 300 characters were set and 255 come back. The final byte comparison still holds, because
    // the written object is cut in the same way each time it is written.
    EXPECT_EQ(read->GetcommentairePrivate(), std::string(255, 'x'));
    EXPECT_EQ(read->GetFabSheet_EndUser(), "end user");
    EXPECT_EQ(read->GetFabSheet_Date(), 45123.5);
    EXPECT_EQ(read->GetFabSheet_MeasurementNotes(), "luff 12.30\r\nfoot 4.10\r\n\r\nleech");
    EXPECT_EQ(read->GetExportSettings_StringSailOutline().get_element(0)->get_element(0)->GetCount(), 3);
    EXPECT_EQ(read->GetExportSettings_Frame2DString().GetCount(), 2);
    EXPECT_EQ(read->GetprojectionTexture().idTexture, -1);
    EXPECT_EQ(read->GetprojectionTexture().textureRotation, 0.7f);
    EXPECT_EQ(read->GetLogoBitmapMemoryStream()->Bytes(), (std::vector<uint8_t>{0xFF, 0xD8, 0xFF}));
    ASSERT_EQ(read->NbPicturesTextureCompo(), 3);
    EXPECT_EQ((*read->GetTextureCompo_listeIdent())[2], "logo2");
    EXPECT_EQ(read->GetTextureCompo_listeLogoBitmapMemoryStream()->Items(1)->GetSize(), 0);
    EXPECT_EQ(read->GetSpreaderPatchesMeasurements().Items(0)[2], 0.3f);
    EXPECT_EQ(read->GetQES_System(), 2);

    // Everything else shows in the bytes: written again, they differ only by the handle.
    t_projectionTexture texture = written->GetprojectionTexture();
    // Gives the original the handle the read object has, removing the one expected difference
    // between the two blocks.
    texture.idTexture = -1;
    written->SetprojectionTexture(texture);
    EXPECT_EQ(bytes_of(*read, kCurrent), bytes_of(*written, kCurrent));
}

// The expected block is built by hand, so a mistake made alike in the writer and the reader, which
// a round trip would hide, shows here.
TEST(SailProperties, NeverLoadedPropertiesWriteEmptyRows) {
    const t_proprietesVoile p;
    test::ByteBuilder b;
    // Each short string fills 256 bytes, its length byte and 255 characters, even when empty. The
    // two comments therefore put the count of row 3 at offset 512, which the damaged-count test
    // uses.
    b.short_string("").short_string("");
    b.i32(0).u8(0).i32(0).i32(0).i32(0); // rows 3 to 7
    b.short_string("").short_string("").short_string("").short_string("").short_string("");
    // The date is taken from the object, so the test fixes its place and width but not its default
    // value.
    b.dbl(p.GetFabSheet_Date()).short_string("").i64(0).short_string(""); // rows 13 to 16
    for (int row = 17; row <= 25; ++row)
        b.i32(0);
    // Row 26 takes 32 bytes here: handle, reference, position x and y, scale 1, rotation, then an
    // 8-byte picture length of 0.
    b.i32(-1).i32(0).single(0).single(0).single(1).single(0).i64(0); // row 26
    b.single(0).single(0).single(0).single(0).i32(0);                // rows 27 and 28
    // These 18 bytes are what kTailAfterCompoCount adds up: two presence bytes, order id and
    // system at -1, maximum hoist at -1, and a count of 0.
    b.u8(0).u8(0).i32(-1).i32(-1).single(-1).i32(0);                 // rows 29 to 32
    EXPECT_EQ(bytes_of(p, kCurrent), b.data());
}

// Compared with the current layout, this one lacks rows 7, 10, 16, 20, 21 and 23 and ends after
// row 26. Fields without a row here keep their defaults.
TEST(SailProperties, ABlockOf2012HasItsOwnLayout) {
    const t_chaine8 stamp = test::stamp_of("20032012");
    test::ByteBuilder b;
    b.short_string("design").short_string("private");
    // The second entry, 2 to the power 40, does not fit in 4 bytes, so it is lost if the entries
    // are read at the narrower width.
    b.i32(2).i64(-5).i64(int64_t{1} << 40); // 8-byte entries without their date part
    b.u8(3).i32(700).i32(9);                // no row 7
    b.short_string("order").short_string("customer").short_string("sail").short_string("boat").dbl(40000.25);
    b.short_string("type");
    TStringList notes;
    notes.SetText("a\r\nb");
    // The notes are stored as the string list's own bytes behind an 8-byte length, not as plain
    // text.
    b.i64(static_cast<int64_t>(notes.SaveToBytes().size())).raw(notes.SaveToBytes());
    b.i32(1).single(1).single(2);                            // row 17
    b.i32(1).single(0.25f);                                  // row 18
    // One count level is missing compared with a list of lists of polygons: 1, then 2 points, (0,
    // 0) and (1, 1). It reads back as an outline holding a single list.
    b.i32(1).i32(2).single(0).single(0).single(1).single(1); // row 19: one polygon of one list
    b.i32(1).u8(1);                                          // row 22
    // No count of polygons either: the 2 is the number of points, and they become the first
    // polygon of the frame list.
    b.i32(2).single(3).single(3).single(4).single(4);        // row 24: one polygon
    b.i32(1).short_string("rule");                           // row 25
    b.i32(-1).i32(1).single(0.5f).single(0.5f).single(2).single(0.1f).i64(2).bytes({7, 8}); // row 26

    const auto p = read_bytes(b.data(), stamp);
    EXPECT_EQ(p->GetOpaqueIds().get_valeur(0), -5);
    EXPECT_EQ(p->GetOpaqueIds().get_valeur(1), int64_t{1} << 40);
    // Entries stored without a date and a value are given 37622.0 and -1 on reading.
    EXPECT_EQ(p->GetOpaqueDates().GET_valeur(1), 37622.0);
    EXPECT_EQ(p->GetOpaqueValues().get_valeur(1), -1);
    EXPECT_EQ(p->GetReleaseTarvano(), 700);
    EXPECT_EQ(p->GetFabSheet_MeasurementNotes(), "a\r\nb");
    EXPECT_EQ(p->GetExportSettings_StringSailOutline().GetCount(), 1);
    EXPECT_EQ(p->GetExportSettings_Frame2DString().get_element(0)->GetCount(), 2);
    EXPECT_EQ(p->GetprojectionTexture().textureRef, 1);
    EXPECT_EQ(p->GetLogoBitmapMemoryStream()->GetSize(), 2);
    // The order id lies after row 26, where this block has already ended, so it keeps its default.
    EXPECT_EQ(p->GetQES_OrderId(), -1);
    // Written back at its stamp it gives the same bytes; at the current one the entries take
    // their dates.
    EXPECT_EQ(bytes_of(*p, stamp), b.data());
    // Saving at the current stamp upgrades the entries: the date and value supplied on the first
    // read are now stored in the block and read back from it.
    const auto now = read_bytes(bytes_of(*p, kCurrent), kCurrent);
    EXPECT_EQ(now->GetOpaqueIds().get_valeur(0), -5);
    EXPECT_EQ(now->GetOpaqueDates().GET_valeur(0), 37622.0);
    EXPECT_EQ(now->GetOpaqueValues().get_valeur(0), -1);
}

// This stamp is a month older than the one of the previous test, and the layout differs: entries
// are 4 bytes wide, and rows 18 and 26 are absent.
TEST(SailProperties, OlderBlocksWidenTheirEntriesAndZeroTheRotations) {
    const auto written = full_properties();
    const t_chaine8 stamp = test::stamp_of("20022012");
    const auto p = read_bytes(bytes_of(*written, stamp), stamp);
    // No rotations are stored at this stamp, yet there are as many as were written, two, all zero:
    // 0.5 and -0.5 are lost.
    ASSERT_EQ(p->GetExportSettings_PanelRot().GetCount(), 2);
    EXPECT_EQ(p->GetExportSettings_PanelRot().GET_valeur(0), 0.0f);
    EXPECT_EQ(p->GetExportSettings_PanelRot().GET_valeur(1), 0.0f);
    EXPECT_EQ(p->GetFabSheet_MeasurementNotes(), "luff 12.30\r\nfoot 4.10\r\n\r\nleech");

    // 4-byte entries, widened with their sign.
    test::ByteBuilder b;
    b.short_string("").short_string("").i32(1).i32(-5).u8(0).i32(0).i32(0);
    // Each string names its row, so a field read from the wrong row shows its number. Row 10, the
    // end user, does not exist at this stamp.
    for (int row : {8, 9, 11, 12})
        b.short_string("row " + std::to_string(row));
    b.dbl(0).short_string("").i64(0);
    for (int row = 0; row < 5; ++row) // rows 17, 19, 22, 24 and 25
        b.i32(0);
    const auto hand = read_bytes(b.data(), stamp);
    // Widened without its sign, -5 would read as 4294967291. Writing back below narrows it to the
    // same 4 bytes.
    EXPECT_EQ(hand->GetOpaqueIds().get_valeur(0), -5);
    EXPECT_EQ(hand->GetFabSheet_Boat(), "row 12");
    EXPECT_EQ(bytes_of(*hand, stamp), b.data());
    // At this still older stamp no rotations come back, not even zeros, while the notes still do.
    const auto older = read_bytes(bytes_of(*written, test::stamp_of("01012008")), test::stamp_of("01012008"));
    EXPECT_EQ(older->GetExportSettings_PanelRot().GetCount(), 0);
    EXPECT_EQ(older->GetFabSheet_MeasurementNotes(), std::string("luff 12.30\r\nfoot 4.10\r\n\r\nleech"));
}

TEST(SailProperties, APictureMissingAValueIsNotWritten) {
    t_proprietesVoile p;
    fill_composition(p);
    // Leaves three names but two angles. Only pictures with an entry in all the lists are written,
    // so two come back, the first two in order.
    p.GetTextureCompo_listeAngleBitmap()->supprime(2);
    const auto read = read_bytes(bytes_of(p, kCurrent), kCurrent);
    EXPECT_EQ(read->NbPicturesTextureCompo(), 2);
    EXPECT_EQ((*read->GetTextureCompo_listeIdent())[1], "logo1");

    // Emptying takes the lists away rather than leaving them at length 0, so the count has to cope
    // with a null list.
    t_proprietesVoile none;
    none.CreerTextureCompo();
    none.ViderTextureCompo();
    EXPECT_EQ(none.GetTextureCompo_listeIdent(), nullptr);
    EXPECT_EQ(none.NbPicturesTextureCompo(), 0);
}

// Tries each length from 0 up to one byte short of the block. At the current stamp no row is
// optional at the end: a block missing just its last byte must raise, not fall back on defaults.
TEST(SailProperties, EveryTruncationRaisesAReadError) {
    const std::vector<uint8_t> bytes = bytes_of(*full_properties(), kCurrent);
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(read_bytes(cut, kCurrent), EReadError) << n;
    }
}

TEST(SailProperties, HostileCountsRaiseAReadErrorThroughTheContainerToo) {
    // Uses untouched properties because their block has a known shape: row 3 can be found from the
    // front, and the last rows from the back.
    const std::vector<uint8_t> whole = bytes_of(t_proprietesVoile(), kCurrent);
    const int64_t size = static_cast<int64_t>(whole.size());
    struct Patch {
        int64_t offset;
        int64_t value;
        int width;
    };
    // Offsets from the end undo the layout step by step: 18 bytes of tail and the 4-byte count
    // lead to row 28 at size - 22; 16 bytes of position and size and the 8-byte length lead to row
    // 26's picture length at size - 46.
    const std::vector<Patch> patches = {
        {512, -1, 4},                                           // row 3 count
        {512, 0x7FFFFFFF, 4},                                   // row 3 count
        {size - kTailAfterCompoCount - 4, 0x7FFFFFFF, 4},       // row 28 count
        {size - kTailAfterCompoCount - 4, -1, 4},               // row 28 count
        {size - 4, 0x7FFFFFFF, 4},                              // row 32 count
        {size - kTailAfterCompoCount - 4 - 16 - 8, 1000000, 8}, // row 26 picture length
        {size - kTailAfterCompoCount - 4 - 16 - 8, -2, 8},      // row 26 picture length
    };
    for (const Patch& patch : patches) {
        SCOPED_TRACE(patch.offset);
        // A fresh copy for each patch, so that exactly one count or length is wrong at a time.
        std::vector<uint8_t> bytes = whole;
        // Copies the first width bytes of the 64-bit value, which on a little-endian machine are
        // its low ones: -1 at width 4 writes four bytes FF.
        std::memcpy(bytes.data() + patch.offset, &patch.value, static_cast<size_t>(patch.width));
        EXPECT_THROW(read_bytes(bytes, kCurrent), EReadError);

        TMemoryStream stream;
        {
            t_sailStream writer(stream, "", true, nullptr);
            // The damaged bytes are wrapped in a well-formed block, so the fault met by the reader
            // lies in the properties and not in the container.
            writer.WriteBlockContents(kBlockSailProperties, [&](TStream& s) { s.WriteBytes(bytes); });
        }
        // Receives the message without being passed to the reader, so it must exist before the
        // read. A new one per patch lets the test expect exactly one message.
        test::RecordingNotifier notifier;
        t_sailStream reader(stream, "", false, nullptr);
        const auto read = reader.ReadSailProperties();
        // The caller gets usable default properties, never null, and nothing of the partly read
        // block: order id -1 and no entries.
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetQES_OrderId(), -1);
        EXPECT_EQ(read->GetOpaqueIds().GetCount(), 0);
        EXPECT_EQ(notifier.messages, std::vector<std::string>{kPropertiesMessage});
    }
}

TEST(SailProperties, TheContainerCarriesTheBlock) {
    const auto written = full_properties();
    TMemoryStream stream;
    {
        t_sailStream writer(stream, "", true, nullptr);
        writer.WriteSailProperties(written.get());
        // Writing null is accepted, and the single read below still returns the first block.
        writer.WriteSailProperties(nullptr);
    }
    t_sailStream reader(stream, "", false, nullptr);
    const auto read = reader.ReadSailProperties();
    EXPECT_EQ(read->GetFabSheet_Boat(), "boat");
    EXPECT_EQ(read->NbPicturesTextureCompo(), 3);

    TMemoryStream empty;
    { t_sailStream writer(empty, "", false, nullptr); }
    // A container in which no properties were written also gives default properties rather than
    // null, here with the maximum hoist at -1.
    t_sailStream emptyReader(empty, "", false, nullptr);
    EXPECT_EQ(emptyReader.ReadSailProperties()->GetSpreaderPatchesInfos_MaxHoist(), -1.0f);
}

TEST(SailProperties, ProductionDetailsAndNestingPreviewsComeBackWithTheRowsAfterThem) {
    // The two optional parts have a presence byte each. The previews are there in both runs and
    // the details in the first only, so the previews must be found with and without details before
    // them.
    for (const bool details : {true, false}) {
        SCOPED_TRACE(details);
        // The texture reset below also drops handle 7, which would read back as -1 and break the
        // byte comparison at the end.
        const auto full = full_properties();
        // A picture read back is encoded anew: without it the block reads back to its bytes.
        full->SetprojectionTexture(t_projectionTexture{});
        if (details) {
            auto liste = std::make_unique<t_ListeElemSailProductionDetails>();
            liste->Setident("loft");
            auto entree = std::make_unique<t_ElemSailProductionDetails>();
            entree->SetTitle("Cloth");
            liste->ajouter(std::move(entree));
            full->SetSailProductionDetails(std::move(liste));
        }
        auto apercus = std::make_unique<t_NestingPreviewList>();
        auto apercu = std::make_unique<t_PanelInfoListForNP>();
        apercu->SetNestingId("Roll");
        apercu->ajouter(std::make_unique<t_PanelInfoForNP>());
        apercus->ajouter(std::move(apercu));
        full->SetNestingPreviewList(std::move(apercus));

        const std::vector<uint8_t> block = bytes_of(*full, kCurrent);
        const auto p = read_bytes(block, kCurrent);
        // An absent part reads back as a null pointer, not as an empty list.
        ASSERT_EQ(p->GetSailProductionDetails() != nullptr, details);
        if (details) {
            EXPECT_EQ(p->GetSailProductionDetails()->Getident(), "loft");
            ASSERT_EQ(p->GetSailProductionDetails()->GetCount(), 1);
            EXPECT_EQ(p->GetSailProductionDetails()->get_ElemSailProductionDetails(0)->GetTitle(), "Cloth");
        }
        ASSERT_NE(p->GetNestingPreviewList(), nullptr);
        ASSERT_EQ(p->GetNestingPreviewList()->GetCount(), 1);
        EXPECT_EQ(p->GetNestingPreviewList()->get_Nesting(0)->GetNestingId(), "Roll");
        EXPECT_EQ(p->GetNestingPreviewList()->get_Nesting(0)->GetCount(), 1);
        // These values follow the two optional parts in the block, so they come back right only if
        // both parts were read to their exact length.
        EXPECT_EQ(p->GetQES_System(), full->GetQES_System());
        EXPECT_EQ(p->GetSpreaderPatchesInfos_MaxHoist(), full->GetSpreaderPatchesInfos_MaxHoist());
        EXPECT_EQ(bytes_of(*p, kCurrent), block);
    }
}

} // namespace
} // namespace tv
