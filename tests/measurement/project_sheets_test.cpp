/*
 * Checks how measurement sheets travel inside a project file. Each sheet is stored as its class
 * name followed by its own bytes; on opening, the class registry turns the name into an object,
 * and a sheet that is unknown or unreadable becomes a t_OpaqueSheet that holds its bytes. The
 * tests build files through the project or splice sheets by hand into an empty project's body,
 * then compare bodies after an open and a save. The last test covers older files, where the boat
 * sheet takes its mast values from the mainsail sheet.
 */
#include "boat/project/viewer_project.h"
#include "boat/sail/lmv_cipher.h"
#include "foundation/class_registry.h"
#include "foundation/version_stream.h"
#include "measurement/asymmetric_sheet.h"
#include "measurement/boat_sheet.h"
#include "measurement/gaff_sheet.h"
#include "measurement/genoa_sheet.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/measurement_registration.h"
#include "measurement/spinnaker_sheets.h"
#include "order_fixtures.h"
#include "sheet_fixtures.h"
#include "support/byte_builder.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using SheetBytes = std::vector<uint8_t>;

// A mainsail sheet of the tests' own that stores the three mast values older boat sheets lack.
class t_TestMainSheet : public IMeasurementSheet {
public:
    std::string GetClassName() const override { return "t_TestMainSheet"; }
    // The three numbers have no names or markers around them, so they must be read in the order
    // SaveToStream writes them.
    void LoadFromStream(TStream& p_stream) override {
        f_B_MAXLUFFTOTOPMAST = p_stream.ReadSingle();
        f_B_TACKBACKSTAY = p_stream.ReadSingle();
        f_B_CRANE = p_stream.ReadSingle();
    }
    void SaveToStream(TStream& p_stream) const override {
        p_stream.WriteSingle(f_B_MAXLUFFTOTOPMAST);
        p_stream.WriteSingle(f_B_TACKBACKSTAY);
        p_stream.WriteSingle(f_B_CRANE);
    }
    std::unique_ptr<IMeasurementSheet> GetCopie() const override {
        return std::make_unique<t_TestMainSheet>();
    }
    void InitWithListeSailSpec(const ISailSpecList*, bool) override {}
    // This class is no relation of t_GvLmvOD; the kind is what presents it as a mainsail sheet.
    Kind GetKind() const override { return Kind::Mainsail; }
};

class ProjectSheets : public ::testing::Test {
protected:
    // Runs before every test of the fixture, while the registry is one shared instance, so within
    // a run the same names are registered repeatedly. Without t_TestMainSheet in the registry, a
    // project could not re-create that sheet on opening.
    ProjectSheets() {
        register_measurement_classes();
        ClassRegistry<IMeasurementSheet>::Instance().RegisterClass<t_TestMainSheet>("t_TestMainSheet");
    }

    // The stamp can be chosen because it also decides the layout: the last test passes 01042012 to
    // get an older file.
    static SheetBytes file_of(t_TarvanoViewerProject& p_project, std::string_view p_stamp = "03052024") {
        TMemoryStream out;
        p_project.SaveToStream(out, test::stamp_of(p_stamp), true, "03052024", "");
        return out.Bytes();
    }
    // Undoes the cipher, drops the nine-byte stamp and inflates the rest. Tests compare bodies
    // rather than files, which leaves the stamp and the compressed form out of the comparison.
    static SheetBytes body_of(const SheetBytes& p_file) {
        auto file = test::bytes_stream(p_file);
        const LmvCipherKeys keys = viewer_project_cipher_keys();
        T_LmvCipher(keys.xor_key).DecodeStream(keys.key, *file);
        file->SetPosition(9);
        TMemoryStream body;
        body.CopyFrom(*file, file->Remaining());
        decompress_stream_in_place(body);
        return body.Bytes();
    }
    // The steps of body_of in reverse: deflate, put a stamp in front, then encipher both together.
    // The stamp is 03052024 whatever file the body came from, so a spliced body is read in the
    // newer layout.
    static SheetBytes file_of_body(const SheetBytes& p_body) {
        auto body = test::bytes_stream(p_body);
        compress_stream_in_place(*body);
        TMemoryStream file;
        file.WriteBuffer(test::stamp_of("03052024").data(), 9);
        // The copy starts at the stream's current position, so the compressed body is set back to
        // its beginning first.
        body->SetPosition(0);
        file.CopyFrom(*body, body->GetSize());
        file.SetPosition(0);
        const LmvCipherKeys keys = viewer_project_cipher_keys();
        T_LmvCipher(keys.xor_key).EncodeStream(keys.key, file);
        return file.Bytes();
    }
    static void open(t_TarvanoViewerProject& p_project, const SheetBytes& p_file) {
        auto in = test::bytes_stream(p_file);
        std::string version;
        ASSERT_EQ(p_project.LoadFromStream(*in, false, false, "01012000", "/p/project.xvk", version), 0);
    }
};

// A boat sheet with an encoding in its prolog, indented entries and a Rating entry that the tests
// reach through the kept bytes alone. Rebuilding it from its fields would put this layout at risk,
// which makes it a good probe for byte-for-byte keeping.
const std::string kHandWritten =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Project>\r\n"
    "  <info name=\"I\" data=\"11.5\"/>\r\n  <info name=\"NOMBATEAU\" data=\"Aria\"/>\r\n"
    "  <info name=\"Rating\" data=\"IRC\"/>\r\n</Project>\r\n";

// Three boat sheets go into one file: one written by the program, one laid out by hand and one
// whose markup does not close. The open must succeed despite the third, and a save must return the
// same body until one sheet is changed.
TEST_F(ProjectSheets, StoredSheetsAreKeptAndChangedOnesWrittenAnew) {
    t_BoatGenOD ours;
    ours.f_I = 12;
    ours.f_COMMENT = "Two\r\nlines";
    test::ByteBuilder sheets;
    sheets.i32(3);
    const SheetBytes written = test::stored_sheet(ours);
    sheets.short_string("t_BoatGenOD").raw(std::string(written.begin(), written.end()));
    const SheetBytes hand = test::stored_text(kHandWritten);
    sheets.short_string("t_BoatGenOD").raw(std::string(hand.begin(), hand.end()));
    const SheetBytes broken = test::stored_text("<Project><info name=\"I\" data=\"1\"></Project>");
    sheets.short_string("t_BoatGenOD").raw(std::string(broken.begin(), broken.end()));
    // These fields follow the sheets, and the closing eight-byte zero is the size of an absent
    // order-form block. The 3 before the three -1 is not the number of sheets: the one-sheet file
    // further down has it too.
    sheets.i32(0).i32(3).i32(-1).i32(-1).i32(-1).i64(0);

    t_TarvanoViewerProject empty;
    SheetBytes body = body_of(file_of(empty));
    // The last 20 bytes of an empty project's body start at its sheet count, so cutting them makes
    // room for a count, sheets and closing fields of the test's own.
    body.resize(body.size() - 20);
    body.insert(body.end(), sheets.data().begin(), sheets.data().end());

    t_TarvanoViewerProject project;
    open(project, file_of_body(body));
    ASSERT_EQ(project.f_sheets.GetCount(), 3);
    auto* first = dynamic_cast<t_BoatGenOD*>(project.f_sheets.get_PriseCotesOD(0));
    auto* second = dynamic_cast<t_BoatGenOD*>(project.f_sheets.get_PriseCotesOD(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->f_I, 12.0f);
    EXPECT_EQ(first->f_COMMENT, "Two\r\nlines");
    EXPECT_EQ(second->f_I, 11.5f);
    EXPECT_EQ(second->f_nomBateau, "Aria");
    // With several boat sheets in the project, the first one is the boat sheet.
    EXPECT_EQ(project.GetBoatSheet(), first);
    const IMeasurementSheet* third = project.f_sheets.get_PriseCotesOD(2);
    EXPECT_NE(dynamic_cast<const t_OpaqueSheet*>(third), nullptr);
    // The opaque sheet answers with the name it was stored under, not its own class name; a save
    // needs that name to write the entry back as it was.
    EXPECT_EQ(third->GetClassName(), "t_BoatGenOD");
    EXPECT_EQ(body_of(file_of(project)), body);

    // The change touches the second sheet alone. The first must keep its values and the third its
    // unreadable bytes, so one edited sheet may not disturb its neighbours.
    second->f_I = 9;
    const SheetBytes changed = file_of(project);
    EXPECT_NE(body_of(changed), body);
    t_TarvanoViewerProject again;
    open(again, changed);
    EXPECT_EQ(dynamic_cast<t_BoatGenOD*>(again.f_sheets.get_PriseCotesOD(1))->f_I, 9.0f);
    EXPECT_EQ(dynamic_cast<t_BoatGenOD*>(again.f_sheets.get_PriseCotesOD(0))->f_COMMENT, "Two\r\nlines");
    EXPECT_EQ(test::stored_sheet(*again.f_sheets.get_PriseCotesOD(2)), broken);
}

TEST_F(ProjectSheets, MainsailAndSpinnakerSheetsAreReadAndKeptByteForByte) {
    t_TarvanoViewerProject first;
    auto main = std::make_unique<t_GvLmvOD>();
    main->f_B_MAXLUFF = 11;
    main->f_COMMENT = "Main\r\nsail";
    // Sheets added at -1 end up in the order they were added, as the indexes checked below show.
    first.AddMeasurementSheet(std::move(main), -1);
    auto spinnaker = std::make_unique<t_SpiLmvOD>();
    spinnaker->f_SpiLmv_SL = 9;
    first.AddMeasurementSheet(std::move(spinnaker), -1);
    first.AddMeasurementSheet(std::make_unique<t_SpiGenOD>(), -1);
    const SheetBytes written = file_of(first);

    t_TarvanoViewerProject project;
    open(project, written);
    ASSERT_EQ(project.f_sheets.GetCount(), 3);
    const auto* read = dynamic_cast<const t_GvLmvOD*>(project.f_sheets.get_PriseCotesOD(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->f_B_MAXLUFF, 11.0f);
    EXPECT_EQ(read->f_COMMENT, "Main\r\nsail");
    EXPECT_EQ(project.GetMainsailSheet(), project.f_sheets.get_PriseCotesOD(0));
    EXPECT_EQ(dynamic_cast<const t_SpiLmvOD&>(*project.f_sheets.get_PriseCotesOD(1)).f_SpiLmv_SL, 9.0f);
    EXPECT_NE(dynamic_cast<const t_SpiGenOD*>(project.f_sheets.get_PriseCotesOD(2)), nullptr);
    // The written sheets came from the program itself, so here the comparison shows that reading
    // loses nothing, even in the sheet left at its defaults.
    EXPECT_EQ(body_of(file_of(project)), body_of(written));
}

TEST_F(ProjectSheets, SheetsOfTheSevenKindsOpenAsThemselvesAndAreKeptByteForByte) {
    // The seven registered names, each re-creating its own class.
    const std::vector<std::string> names = {"t_GvLmvOD",  "t_GeLmvOD",   "t_BoatGenOD", "t_AsyLmvOD",
                                            "t_SpiGenOD", "t_GaffGenOD", "t_SpiLmvOD"};
    // A name registered for the wrong class would still create a sheet, but its stored entry would
    // then be read by the wrong reader; comparing the class names catches that.
    for (const std::string& name : names)
        EXPECT_EQ(ClassRegistry<IMeasurementSheet>::Instance().FindClass(name).Create()->GetClassName(),
                  name);

    t_TarvanoViewerProject first;
    auto genoa = std::make_unique<t_GeLmvOD>();
    genoa->f_B_TopToTackPtLuffMax = 11.5f;
    genoa->f_B_BarberAndInHauler = true;
    genoa->f_COMMENT = "Jib\r\ntwo";
    first.AddMeasurementSheet(std::make_unique<t_GvLmvOD>(), -1);
    first.AddMeasurementSheet(std::move(genoa), -1);
    first.AddMeasurementSheet(std::make_unique<t_BoatGenOD>(), -1);
    auto asymmetric = std::make_unique<t_AsyLmvOD>();
    asymmetric->f_distamuredrisse = 14;
    first.AddMeasurementSheet(std::move(asymmetric), -1);
    first.AddMeasurementSheet(std::make_unique<t_SpiGenOD>(), -1);
    auto gaff = std::make_unique<t_GaffGenOD>();
    gaff->f_B_HeadAngleVsVertDeg = 30;
    first.AddMeasurementSheet(std::move(gaff), -1);
    first.AddMeasurementSheet(std::make_unique<t_SpiLmvOD>(), -1);
    // A class no one registered stays its bytes.
    auto unknown = std::make_unique<t_OpaqueSheet>("t_FutureSheetOD");
    auto bytes = test::bytes_stream(test::stored_text("<TNViewerProject/>"));
    // An opaque sheet takes its bytes from a stream just as it would while a project is opened, so
    // the test can add one without a file.
    unknown->LoadFromStream(*bytes);
    first.AddMeasurementSheet(std::move(unknown), -1);
    const SheetBytes written = file_of(first);

    t_TarvanoViewerProject project;
    open(project, written);
    ASSERT_EQ(project.f_sheets.GetCount(), 8);
    // The sheets were added in the order of the names list, so one index serves both. The loop
    // stops at seven because the eighth sheet is the unregistered one, expected to be opaque.
    for (int32_t i = 0; i < 7; ++i) {
        const IMeasurementSheet* sheet = project.f_sheets.get_PriseCotesOD(i);
        EXPECT_EQ(sheet->GetClassName(), names[static_cast<size_t>(i)]);
        EXPECT_EQ(dynamic_cast<const t_OpaqueSheet*>(sheet), nullptr) << i;
    }
    const auto* read = dynamic_cast<const t_GeLmvOD*>(project.f_sheets.get_PriseCotesOD(1));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->f_B_TopToTackPtLuffMax, 11.5f);
    EXPECT_TRUE(read->f_B_BarberAndInHauler);
    EXPECT_EQ(read->f_COMMENT, "Jib\r\ntwo");
    EXPECT_EQ(dynamic_cast<const t_AsyLmvOD&>(*project.f_sheets.get_PriseCotesOD(3)).f_distamuredrisse,
              14.0f);
    EXPECT_EQ(dynamic_cast<const t_GaffGenOD&>(*project.f_sheets.get_PriseCotesOD(5)).f_B_HeadAngleVsVertDeg,
              30.0f);
    const IMeasurementSheet* other = project.f_sheets.get_PriseCotesOD(7);
    EXPECT_NE(dynamic_cast<const t_OpaqueSheet*>(other), nullptr);
    EXPECT_EQ(other->GetClassName(), "t_FutureSheetOD");
    EXPECT_EQ(body_of(file_of(project)), body_of(written));

    // A gaff sheet whose numbers do not read is kept as its bytes.
    test::ByteBuilder sheets;
    sheets.i32(1);
    // The markup is well formed, unlike the broken boat sheet of the first test; it is the word
    // "six" in place of a number that makes the sheet unreadable.
    const SheetBytes bad =
        test::stored_text("<TNViewerProject><info name=\"S_LUFF\" data=\"six\"/></TNViewerProject>");
    sheets.short_string("t_GaffGenOD").raw(std::string(bad.begin(), bad.end()));
    sheets.i32(0).i32(3).i32(-1).i32(-1).i32(-1).i64(0);
    t_TarvanoViewerProject empty;
    SheetBytes body = body_of(file_of(empty));
    body.resize(body.size() - 20);
    body.insert(body.end(), sheets.data().begin(), sheets.data().end());
    t_TarvanoViewerProject opaque;
    open(opaque, file_of_body(body));
    ASSERT_EQ(opaque.f_sheets.GetCount(), 1);
    EXPECT_NE(dynamic_cast<const t_OpaqueSheet*>(opaque.f_sheets.get_PriseCotesOD(0)), nullptr);
    EXPECT_EQ(test::stored_sheet(*opaque.f_sheets.get_PriseCotesOD(0)), bad);
}

// The mainsail sheet holds 0.5, 4 and 0.25, and the boat sheet leaves its own three mast values
// unset. Opening the older file must copy them across: luff to top mast, tack to backstay and
// crane length. The numbers are exact in binary, so they can be compared for equality.
TEST_F(ProjectSheets, OlderFilesGiveTheBoatSheetTheMainsailMastValues) {
    t_TarvanoViewerProject old;
    auto main = std::make_unique<t_TestMainSheet>();
    main->f_B_MAXLUFFTOTOPMAST = 0.5f;
    main->f_B_TACKBACKSTAY = 4;
    main->f_B_CRANE = 0.25f;
    old.AddMeasurementSheet(std::move(main), -1);
    auto boat = std::make_unique<t_BoatGenOD>();
    boat->f_P = 11;
    old.AddMeasurementSheet(std::move(boat), -1);

    t_TarvanoViewerProject project;
    open(project, file_of(old, "01042012"));
    auto* sheet = dynamic_cast<t_BoatGenOD*>(project.GetBoatSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->f_MainMaxLuffToTopMast, 0.5f);
    EXPECT_EQ(sheet->f_CraneLength, 0.25f);
    // Saved in the newest form, the boat sheet keeps what it took.
    t_TarvanoViewerProject again;
    // This file has the default 03052024 stamp, so the values now come from the boat sheet's own
    // entry. f_P shows that taking the mast values over did not disturb what the sheet already
    // held.
    open(again, file_of(project));
    const auto* kept = dynamic_cast<const t_BoatGenOD*>(again.GetBoatSheet());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->f_TackToBackStay, 4.0f);
    EXPECT_EQ(kept->f_P, 11.0f);
}

} // namespace
} // namespace tv
