/*
 * Checks that a viewer project keeps its content through saving and loading, that older file forms
 * still open, that damaged ones are refused without touching the project, and that sails and
 * sheets stay paired when deleted or duplicated. Files come either from a filled project through
 * saved, or from hand-built bodies that seal turns into a file; opened goes back from a file to
 * its body so that a test can alter it. Most results are judged by comparing the bytes of two
 * saves. The fixture must register the element kinds and the two fake sheet classes before a
 * project is loaded.
 */
#include "boat/project/viewer_project.h"

#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/sail/lmv_cipher.h"
#include "boat/sail/voile_sk.h"
#include "foundation/class_registry.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "support/byte_builder.h"
#include "support/recording_notifier.h"
#include "support/stamps.h"
#include "support/string_lists.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tv {
namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

// Sheets of two registered classes: a boat sheet and a mainsail sheet, each stored as its sail
// and the three mast values.
template <IMeasurementSheet::Kind K> class FakeSheet : public IMeasurementSheet {
public:
    // These names must equal those given to the class registry, since a stored sheet starts with
    // its class name and the loader creates the object from it.
    std::string GetClassName() const override { return K == Kind::Boat ? "t_BoatGenOD" : "t_GvLmvOD"; }
    // Reads 16 bytes in the order SaveToStream writes them: a 4-byte sail number, then three
    // 4-byte singles. The hand-built sheets of the old boat sheet test follow the same layout, so
    // a change here must be made there too.
    void LoadFromStream(TStream& p_stream) override {
        f_idVoile = p_stream.ReadInt32();
        f_B_MAXLUFFTOTOPMAST = p_stream.ReadSingle();
        f_B_TACKBACKSTAY = p_stream.ReadSingle();
        f_B_CRANE = p_stream.ReadSingle();
    }
    void SaveToStream(TStream& p_stream) const override {
        p_stream.WriteInt32(f_idVoile);
        p_stream.WriteSingle(f_B_MAXLUFFTOTOPMAST);
        p_stream.WriteSingle(f_B_TACKBACKSTAY);
        p_stream.WriteSingle(f_B_CRANE);
    }
    // The mast values are not copied, so a duplicated sheet has them at their defaults.
    std::unique_ptr<IMeasurementSheet> GetCopie() const override {
        auto copy = std::make_unique<FakeSheet>();
        copy->f_idVoile = f_idVoile;
        copy->f_identificateur = f_identificateur;
        return copy;
    }
    void InitWithListeSailSpec(const ISailSpecList*, bool) override {}
    Kind GetKind() const override { return K; }
};
using BoatSheet = FakeSheet<IMeasurementSheet::Kind::Boat>;
using MainSheet = FakeSheet<IMeasurementSheet::Kind::Mainsail>;

// The registry is a single shared instance and the fixture calls this for each test, so the same
// names are registered repeatedly.
void register_fake_sheets() {
    ClassRegistry<IMeasurementSheet>::Instance().RegisterClass<BoatSheet>("t_BoatGenOD");
    ClassRegistry<IMeasurementSheet>::Instance().RegisterClass<MainSheet>("t_GvLmvOD");
}

// The stamp and the date are fixed, so two saves of equal projects give equal bytes and can be
// compared whole.
Bytes saved(t_TarvanoViewerProject& p_project) {
    TMemoryStream out;
    p_project.SaveToStream(out, test::stamp_of("03052024"), true, "03052024", "");
    return out.Bytes();
}

// Returns the loader's result: 0 for a project that was read, -1 for a file newer than the
// program. The version found in the file is handed out only if the caller asks for it.
int32_t load(t_TarvanoViewerProject& p_project, const Bytes& p_bytes, std::string* pv_version = nullptr) {
    TMemoryStream in;
    in.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
    // Writing leaves the position at the end, and the loader reads from the current position.
    in.SetPosition(0);
    std::string version;
    const int32_t result = p_project.LoadFromStream(in, false, false, "01012000", "/p/project.xvk", version);
    if (pv_version)
        *pv_version = version;
    return result;
}

// A file from its stamp and body: the body deflated when the stamp asks for it, then the whole
// enciphered.
Bytes seal(std::string_view p_stamp, const Bytes& p_body, bool p_compressed) {
    TMemoryStream body;
    body.WriteBuffer(p_body.data(), static_cast<int64_t>(p_body.size()));
    // Past the bound too: hostile files are made so.
    if (p_compressed)
        compress_stream_in_place(body, std::numeric_limits<int64_t>::max());
    TMemoryStream file;
    const t_chaine8 stamp = test::stamp_of(p_stamp);
    // The stamp takes nine bytes and stays outside the deflated part, so a reader can learn the
    // version before it inflates anything.
    file.WriteBuffer(stamp.data(), 9);
    body.SetPosition(0);
    file.CopyFrom(body, body.GetSize());
    // Enciphering starts from the beginning, so the stamp is covered along with the body.
    file.SetPosition(0);
    const LmvCipherKeys keys = viewer_project_cipher_keys();
    T_LmvCipher(keys.xor_key).EncodeStream(keys.key, file);
    return file.Bytes();
}

// The body of a file this program wrote.
Bytes opened(const Bytes& p_file) {
    TMemoryStream file;
    file.WriteBuffer(p_file.data(), static_cast<int64_t>(p_file.size()));
    file.SetPosition(0);
    const LmvCipherKeys keys = viewer_project_cipher_keys();
    T_LmvCipher(keys.xor_key).DecodeStream(keys.key, file);
    // Skips the nine stamp bytes. The rest is inflated without looking at the stamp, so this works
    // only for files whose body was deflated.
    file.SetPosition(9);
    TMemoryStream body;
    body.CopyFrom(file, file.Remaining());
    decompress_stream_in_place(body);
    return body.Bytes();
}

// A list is stored as an 8-byte text length followed by the lines, each ended by CR LF. For
// {"2.5"} that is the length 5 and then the five bytes of the line and its ending.
void string_list(test::ByteBuilder& p_bytes, const Lines& p_lines) {
    std::string text;
    for (const std::string& line : p_lines)
        text += line + "\r\n";
    p_bytes.i64(static_cast<int64_t>(text.size())).raw(text);
}

// Width and height differ, so a reader that swapped them would be noticed. All four channels get
// the same value, alpha included.
RgbaPicture flat_picture(uint8_t p_grey) {
    RgbaPicture picture;
    picture.width = 16;
    picture.height = 8;
    picture.pixels.assign(16 * 8 * 4, p_grey);
    return picture;
}

class ProjectTest : public ::testing::Test {
protected:
    ProjectTest() : scoped(registry) {
        register_boat_kinds(registry);
        register_fake_sheets();
    }

    // The order of these two members matters: scoped is built from registry, so registry must be
    // constructed first and destroyed last.
    ElementKindRegistry registry;
    ScopedElementKindRegistry scoped;
    test::RecordingNotifier notifier;
};

// A project with every section filled.
void fill(t_TarvanoViewerProject& p) {
    p.f_reservedText1 = "reserved";
    p.f_author = "Author";
    p.f_comment = "Comment";
    p.f_reservedValue = 77;
    p.f_reservedFlag = 1;
    p.f_companionMarker = 0;
    p.f_passwordProtected = 1;
    p.f_password = "secret";
    p.f_showLogo = 1;
    p.f_logo = flat_picture(200);
    p.f_showBackground = 1;
    p.f_background = flat_picture(40);
    p.f_backGroundColor = 0x123456;
    p.f_backGroundColorShadingOff = 0x654321;
    p.f_showMeasurementTools = 0;
    p.f_allowRigEdition = 1;
    p.f_showMeasurementRules = 1;
    p.f_measurementRuleFileNames.Add("rule.txt");
    // Name and content are held in two lists matched by index, so both get an entry. The same goes
    // for the resource names and streams below.
    p.f_measurementRuleFiles.emplace_back();
    p.f_measurementRuleFiles.back().Add("L=1");
    p.f_includeShadows = 1;
    p.f_obsLatitude = "45";
    p.f_obsUTCOffset = "+1";
    p.f_materialSelection = 1;
    p.f_sameMaterialForPatches = 0;
    p.f_sailMaterialLists.emplace_back();
    p.f_sailMaterialLists.back().Add("Dacron");
    p.f_designerEmail = "d@example.org";
    p.SetDisplayFlag(3, true);
    p.SetDisplayFlag(100, true);
    p.f_viewPoint.posOeil = {1, 2, 3};
    p.f_viewPoint.anglePerspectiveY = 30;
    p.f_viewPointStored = 1;
    p.f_calibratedBattenLengths.Add("1.5");
    p.f_sailChart = std::make_unique<t_SailChart>();
    p.f_showPicture = 1;
    p.f_picture = flat_picture(120);
    p.f_showHTML = 1;
    p.f_html.Add("<p>hi</p>");
    p.f_resourceNames.Add("mesh.obj");
    p.f_resourceStreams.push_back(std::make_unique<TMemoryStream>());
    p.f_resourceStreams.back()->WriteBuffer("v 0 0 0", 7);
    p.f_boats.ajouter(std::make_unique<t_bateau>());
    TStringList rig;
    // Two frames, of which only the chord counts as a positioning: the round trip expects one in
    // the boat's list.
    for (const char* line : {"[GEOCOMBINATION", "nom=SUP", "]", "[GEOCHORD", "nom=GV", "]"})
        rig.Add(line);
    p.f_boats.get_bateau(0)->InitialiserWithStringList(&rig, "Rig", "", false, false);
    auto boat = std::make_unique<BoatSheet>();
    boat->f_identificateur = "boat";
    // Sail number -1 marks a sheet that belongs to no sail, as is usual here for the boat sheet.
    p.AddMeasurementSheet(std::move(boat), -1);
    auto main = std::make_unique<MainSheet>();
    main->f_B_CRANE = 0.5f;
    p.AddMeasurementSheet(std::move(main), 0);
    p.f_reservedIndexes.ajouter(9);
}

TEST_F(ProjectTest, RoundTripOfEverySection) {
    t_TarvanoViewerProject p;
    fill(p);
    // The switch is on in a project just created and off in one that was loaded, although it was
    // on when the file was saved.
    EXPECT_TRUE(p.GetDisplayFlag(kNewProjectSwitch));
    const Bytes once = saved(p);
    t_TarvanoViewerProject r;
    std::string version;
    ASSERT_EQ(load(r, once, &version), 0);
    EXPECT_EQ(version, "03052024");
    EXPECT_FALSE(r.GetDisplayFlag(kNewProjectSwitch));
    EXPECT_EQ(r.f_reservedText1, "reserved");
    EXPECT_EQ(r.f_reservedValue, 77);
    EXPECT_EQ(r.f_companionMarker, 0);
    EXPECT_EQ(r.f_password, "secret");
    EXPECT_EQ(r.f_logo.width, 16);
    EXPECT_EQ(r.f_showBackground, 1);
    EXPECT_EQ(r.f_backGroundColorShadingOff, 0x654321);
    EXPECT_EQ(r.f_showMeasurementTools, 0);
    EXPECT_EQ(test::lines_of(r.f_measurementRuleFiles.at(0)), Lines{"L=1"});
    EXPECT_EQ(r.f_obsUTCOffset, "+1");
    EXPECT_EQ(r.f_sameMaterialForPatches, 0);
    EXPECT_EQ(test::lines_of(r.f_sailMaterialLists.at(0)), Lines{"Dacron"});
    EXPECT_TRUE(r.GetDisplayFlag(3));
    EXPECT_TRUE(r.GetDisplayFlag(100));
    EXPECT_EQ(r.f_viewPoint, p.f_viewPoint);
    EXPECT_NE(r.f_sailChart, nullptr);
    EXPECT_EQ(r.f_picture.height, 8);
    EXPECT_EQ(test::lines_of(r.f_html), Lines{"<p>hi</p>"});
    ASSERT_EQ(r.f_resourceStreams.size(), 1u);
    EXPECT_EQ(r.f_resourceStreams[0]->GetSize(), 7);
    ASSERT_EQ(r.f_boats.GetCount(), 1);
    EXPECT_EQ(r.f_boats.get_bateau(0)->Getliste_triangu().GetCount(), 1);
    ASSERT_EQ(r.f_sheets.GetCount(), 2);
    // The link from the boat sheet to the mainsail sheet is a pointer, so loading has to set it
    // anew, to the sheet of the loaded project.
    EXPECT_EQ(r.GetBoatSheet()->f_PriseCoteGvRef, r.GetMainsailSheet());
    EXPECT_EQ(r.GetSailIndexOfSheet(1), 0);
    EXPECT_EQ(r.f_reservedIndexes.get_valeur(0), 9);
    // Saving the loaded project again must give the same file, which also covers the stored fields
    // not checked one by one above.
    EXPECT_EQ(saved(r), once);
}

TEST_F(ProjectTest, ABodyInflatingFarOpensAndOnePastTheBoundIsRefusedWithItsReason) {
    // Twenty megabytes of one repeated line: the body inflates a thousandfold, far past 16 MB.
    t_TarvanoViewerProject p;
    fill(p);
    TMemoryStream& resource = *p.f_resourceStreams.back();
    resource.SetSize(0);
    const std::string line = "v 1.25 2.5 0\r\n";
    // Each line is 14 bytes, so the loop stops after 1497966 lines at 20971524 bytes, 4 past
    // twenty megabytes.
    for (int64_t done = 0; done < (int64_t{20} << 20); done += static_cast<int64_t>(line.size()))
        resource.WriteBuffer(line.data(), static_cast<int64_t>(line.size()));
    const Bytes file = saved(p);
    // Makes sure the file really is deflated more than a hundredfold; otherwise the load below
    // would not test a strongly inflating body.
    ASSERT_LT(static_cast<int64_t>(file.size()) * 100, resource.GetSize());
    t_TarvanoViewerProject r;
    ASSERT_EQ(load(r, file), 0);
    EXPECT_EQ(r.f_resourceStreams.back()->Bytes(), resource.Bytes());
    EXPECT_EQ(saved(r), file);

    // A body one byte past the bound: the writer refuses it and the file on disk stays as it was.
    test::TempDir temp;
    const std::string name = temp.file("p.xvk");
    // Puts a good file on disk first, so that the refused save has something it could damage.
    p.SaveToFile(name, test::stamp_of("03052024"), true, "03052024");
    const std::vector<uint8_t> before = read_file_bytes(name);
    // The resource is stored byte for byte, so the body grows by as much as the resource. Adding
    // the bound minus the present body size plus 1 brings the body to 268435457 bytes, one too
    // many.
    resource.SetSize(resource.GetSize() + kMaxInflatedSize - static_cast<int64_t>(opened(file).size()) + 1);
    try {
        p.SaveToFile(name, test::stamp_of("03052024"), true, "03052024");
        ADD_FAILURE() << "written";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), "The project cannot be written: its body holds 268435457 bytes, more than the "
                               "268435456 bytes a project file may hold.");
    }
    EXPECT_EQ(read_file_bytes(name), before);
    // The same body made by hand is refused at reading, for that reason.
    resource.SetSize(resource.GetSize() - 1);
    // One byte less makes the body exactly as large as the bound, which the writer still accepts.
    // The byte pushed below then takes it over, and seal deflates it without applying the bound.
    Bytes over = opened(saved(p));
    ASSERT_EQ(over.size(), static_cast<size_t>(kMaxInflatedSize));
    over.push_back(0);
    try {
        load(r, seal("03052024", over, true));
        ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "The project file's body does not inflate: Decompressed data exceeds the size "
                               "limit of 268435456 bytes");
    }
}

// The body of a file of stamp 01062011 or 01042012 (no section after the boats but the sheets
// and sail data list of 01042012), the logo given as JPEG bytes.
Bytes old_body(std::string_view p_stamp, const Bytes* p_logo) {
    // The later form adds the companion marker, a background colour, the measurement tools byte
    // and the closing sheet and sail data sections. The fields have no tags, so a reader must
    // decide by the stamp alone which of them to expect.
    const bool late = p_stamp == "01042012";
    test::ByteBuilder b;
    b.u8(1).short_string("Author").short_string("").short_string("Comment").i32(5);
    if (late)
        b.i32(0); // companion marker
    b.u8(1).i32(1);
    string_list(b, {"Sails"});
    b.short_string("mail");
    b.u8(0).short_string("").u8(p_logo ? 1 : 0);
    // With the flag at 0 neither a length nor picture bytes follow. With 1 an 8-byte length comes
    // first, which lets a reader step over bytes it cannot decode.
    if (p_logo)
        b.i64(static_cast<int64_t>(p_logo->size())).raw(std::string(p_logo->begin(), p_logo->end()));
    b.u8(0); // background
    if (late)
        b.i32(0x112233).u8(1);
    b.u8(1).i32(0); // rules
    // One byte for each switch. Only position 17 is set, and the tests expect it as switch 29, so
    // positions in these old forms are not today's switch numbers.
    for (int i = 0; i < kProjectDisplaySwitches; ++i)
        b.u8(i == 17 ? 1 : 0);
    // The singles 1, 2 and 3 are the eye position of the view point; the eight zeros after them
    // fill the rest of it.
    b.u8(0).u8(1).single(1).single(2).single(3);
    for (int i = 0; i < 8; ++i)
        b.single(0);
    b.u8(1).u8(0);
    string_list(b, {"2.5"});
    b.i32(0); // boats
    // This tail is 4 + 4 + 4 + 8 = 20 bytes long. The old boat sheet test cuts off exactly that
    // many to put its own sections there, so both must change together.
    if (late)
        b.i32(0).i32(0).i32(0).i64(0); // sheets, both index lists, sail data list
    return b.data();
}

TEST_F(ProjectTest, OlderForms) {
    t_TarvanoViewerProject p;
    // The 2011 form is sealed without deflating, the 2012 form further down with it, because the
    // reader tells from the stamp whether to inflate.
    ASSERT_EQ(load(p, seal("01062011", old_body("01062011", nullptr), false)), 0);
    // A file without a marker gives -1, which keeps it apart from the stored 0 of the later form.
    EXPECT_EQ(p.f_companionMarker, -1);
    EXPECT_TRUE(p.f_reservedText1.empty());
    EXPECT_EQ(p.f_includeShadows, 0);
    EXPECT_EQ(p.f_materialSelection, 1);
    EXPECT_EQ(p.f_sameMaterialForPatches, 1);
    EXPECT_EQ(test::lines_of(p.f_sailMaterialLists.at(0)), Lines{"Sails"});
    EXPECT_EQ(p.f_designerEmail, "mail");
    EXPECT_EQ(test::lines_of(p.f_calibratedBattenLengths), Lines{"2.5"});
    EXPECT_TRUE(p.GetDisplayFlag(29));
    EXPECT_EQ(p.f_viewPoint.posOeil, (t_vect3{1, 2, 3}));

    t_TarvanoViewerProject q;
    ASSERT_EQ(load(q, seal("01042012", old_body("01042012", nullptr), true)), 0);
    EXPECT_EQ(q.f_companionMarker, 0);
    EXPECT_EQ(q.f_showMeasurementTools, 1);
    EXPECT_EQ(q.f_backGroundColor, 0x112233);
    EXPECT_TRUE(q.GetDisplayFlag(29));
}

TEST_F(ProjectTest, PicturesThatAreAbsentOrDoNotDecode) {
    // The flag in the file is 1 in both cases; the picture is once zero bytes long and once seven
    // bytes that are no JPEG. Neither is an error: the project opens with the logo switched off
    // and empty.
    for (const Bytes& logo : {Bytes{}, Bytes{'n', 'o', 't', ' ', 'j', 'p', 'g'}}) {
        t_TarvanoViewerProject p;
        ASSERT_EQ(load(p, seal("01042012", old_body("01042012", &logo), true)), 0) << logo.size();
        EXPECT_EQ(p.f_showLogo, 0);
        EXPECT_TRUE(p.f_logo.Empty());
        // What follows the picture is read from its place.
        EXPECT_EQ(p.f_backGroundColor, 0x112233);
        EXPECT_EQ(test::lines_of(p.f_calibratedBattenLengths), Lines{"2.5"});
    }
}

// A picture with detail in it, which encoding a decoded JPEG again changes.
RgbaPicture textured_picture() {
    RgbaPicture picture;
    picture.width = 40;
    picture.height = 30;
    picture.pixels.resize(40 * 30 * 4);
    // Every fourth byte is alpha and fully opaque; the others jump about between 0 and 250. The
    // first pixel is 0, 138, 25, 255, since 7919 % 251 is 138 and 15838 % 251 is 25.
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(i * 7919 % 251);
    return picture;
}

TEST_F(ProjectTest, PicturesReadAreWrittenAsReadUntilChanged) {
    t_TarvanoViewerProject p;
    p.f_showLogo = 1;
    p.f_logo = textured_picture();
    p.f_showBackground = 1;
    p.f_background = textured_picture();
    p.f_showPicture = 1;
    p.f_picture = textured_picture();
    const Bytes once = saved(p);
    t_TarvanoViewerProject r;
    ASSERT_EQ(load(r, once), 0);
    // JPEG loses detail at each encoding, so the files can be equal only if the bytes that were
    // read are written back rather than the decoded pixels encoded again.
    EXPECT_EQ(saved(r), once);

    // A picture changed after reading is encoded anew; it reads back as that picture, near enough.
    r.f_background.pixels.assign(r.f_background.pixels.size(), 90);
    // The pixels were changed directly, with no call that tells the project, so saving has to find
    // out by itself that the bytes it read no longer fit the picture.
    const Bytes changed = saved(r);
    EXPECT_NE(changed, once);
    t_TarvanoViewerProject c;
    ASSERT_EQ(load(c, changed), 0);
    // Looks at a pixel in the middle of the 40 by 30 picture and allows for the small error of
    // JPEG encoding.
    EXPECT_NEAR(c.f_background.At(20, 15)[0], 90, 2);
    EXPECT_EQ(saved(c), changed);
}

TEST_F(ProjectTest, NewerFileGivesItsVersionAndReadsNothing) {
    // Stamps are written day, month, year, so 04052024 is one day later than the 03052024 of the
    // files that load. The garbage body shows that the stamp alone decides: it would raise if
    // anything tried to inflate it.
    for (bool garbage : {false, true}) {
        t_TarvanoViewerProject p;
        p.f_comment = "mine";
        const Bytes body = garbage ? Bytes(100, 0xAB) : old_body("01042012", nullptr);
        std::string version;
        EXPECT_EQ(load(p, seal("04052024", body, !garbage), &version), -1);
        EXPECT_EQ(version, "04052024");
        EXPECT_EQ(p.f_comment, "mine");
    }
}

TEST_F(ProjectTest, HostileFilesRaiseAndLeaveTheProjectAsItWas) {
    t_TarvanoViewerProject model;
    fill(model);
    const Bytes file = saved(model);
    const Bytes body = opened(file);
    std::vector<std::pair<std::string, Bytes>> cases;
    // The step is just over a fortieth of the body, which gives at most 40 cuts, the first leaving
    // nothing. Each piece is deflated and enciphered properly, so the fault shows only when the
    // sections are read.
    for (size_t cut = 0; cut < body.size(); cut += body.size() / 40 + 1)
        cases.emplace_back(
            "cut at " + std::to_string(cut),
            seal("03052024", Bytes(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(cut)), true));
    // The current form starts with the number of resources, so overwriting the first four bytes of
    // the body gives a negative count and one far beyond what the file holds.
    for (int32_t count : {-1, std::numeric_limits<int32_t>::max()}) {
        Bytes patched = body;
        std::memcpy(patched.data(), &count, 4);
        cases.emplace_back("resource count " + std::to_string(count), seal("03052024", patched, true));
    }
    cases.emplace_back("body not deflated", seal("03052024", body, false));
    cases.emplace_back("stamp 00000000", seal("00000000", body, true));
    cases.emplace_back("stamp not a date", seal("3x052024", body, true));
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    Bytes noise(1 << 20);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    cases.emplace_back("random megabyte", noise);
    cases.emplace_back("empty", Bytes{});

    // The target is filled beforehand, so a load that changed even one section before it raised
    // would show in the next save. The same project goes through all the cases, and has to be
    // unchanged after each.
    t_TarvanoViewerProject p;
    fill(p);
    const Bytes before = saved(p);
    for (const auto& [name, bytes] : cases) {
        EXPECT_THROW(load(p, bytes), EReadError) << name;
        EXPECT_EQ(saved(p), before) << name;
    }
}

// Boat 0 with three sails on the three positionings of its rig, sheets on sails 0, 1 and 2.
void three_sails(t_TarvanoViewerProject& p, bool p_sheets) {
    p.f_boats.ajouter(std::make_unique<t_bateau>());
    t_bateau& boat = *p.f_boats.get_bateau(0);
    TStringList rig;
    // The chords A, B and C are positionings 0, 1 and 2, one for each sail added below; the
    // combination S is a support and is not counted among them.
    for (const char* line : {"[GEOCHORD", "nom=A", "]", "{", "[GEOCHORD", "nom=B", "]", "[GEOCOMBINATION",
                             "nom=S", "]", "}", "{", "[GEOCHORD", "nom=C", "]", "}"})
        rig.Add(line);
    boat.InitialiserWithStringList(&rig, "Rig", "", false, false);
    for (int32_t i = 0; i < 3; ++i) {
        boat.AjouterVoile(std::make_unique<t_elt_listeVoiles>(
            nullptr, std::make_unique<t_tri_Cordes>(nullptr), i, "", 0, 0, 0));
        if (p_sheets)
            p.AddMeasurementSheet(std::make_unique<MainSheet>(), i);
    }
}

TEST_F(ProjectTest, SheetsAndSailsDeletedInPairs) {
    t_TarvanoViewerProject p;
    three_sails(p, true);
    p.AddMeasurementSheet(std::make_unique<BoatSheet>(), 1);
    // Sheets 1 and 3 both name sail 1, and the search gives the later one.
    EXPECT_EQ(p.IndexOfSheetForSail(1), 3);
    p.DeleteSheetAndSail(3);
    t_bateau& boat = *p.f_boats.get_bateau(0);
    // Sheets on 0 and 2 remain, paired with sails 0 and 1.
    EXPECT_EQ(boat.Getliste_voiles().GetCount(), 2);
    ASSERT_EQ(p.f_sheets.GetCount(), 3);
    p.DeleteSailAndSheet(1);
    EXPECT_EQ(p.GetSailIndexOfSheet(0), 0);
    EXPECT_EQ(p.GetSailIndexOfSheet(1), 1);
    EXPECT_EQ(p.GetSailIndexOfSheet(2), -1);
    // B's frame still holds the support; C's frame went with C.
    EXPECT_EQ(boat.Getliste_triangu().GetCount(), 1);
    EXPECT_EQ(test::lines_of(boat.GetListeSupportTriangu()), Lines{"S"});
    EXPECT_EQ(boat.Getrig().Getelements().GetCount(), 2);
    // The sheet deleted first was the only boat sheet, so none is found any more.
    EXPECT_EQ(p.GetBoatSheet(), nullptr);
}

// Differs from the test above only in having no sheets: the sail goes, but its positioning stays,
// so there are still three.
TEST_F(ProjectTest, WithoutSheetsTheRigKeepsItsPositionings) {
    t_TarvanoViewerProject p;
    three_sails(p, false);
    p.DeleteSailAndSheet(1);
    EXPECT_EQ(p.f_boats.get_bateau(0)->Getliste_voiles().GetCount(), 2);
    EXPECT_EQ(p.f_boats.get_bateau(0)->Getliste_triangu().GetCount(), 3);
}

TEST_F(ProjectTest, DuplicatesResetAndSwitches) {
    t_TarvanoViewerProject p;
    three_sails(p, true);
    p.AddMeasurementSheet(std::make_unique<BoatSheet>(), -1);
    // Sheet 3 belongs to no sail, so there is nothing to duplicate. In the next call 7 lies beyond
    // the three sails and the four sheets alike. Both give -1 twice and must leave no half-made
    // copy, which the sheet count confirms.
    EXPECT_EQ(p.DuplicateSailOfSheet(3), std::make_pair(-1, -1));
    EXPECT_EQ(p.DuplicateSailAndSheetPair(7, 0), std::make_pair(-1, -1));
    EXPECT_EQ(p.f_sheets.GetCount(), 4);
    // The copies go to the end of their lists: sail 3 after sails 0 to 2, and sheet 4 after sheets
    // 0 to 3. The new sail shares positioning 1 with the sail it was made from.
    const auto [sail, sheet] = p.DuplicateSailOfSheet(1);
    EXPECT_EQ(sail, 3);
    EXPECT_EQ(sheet, 4);
    EXPECT_EQ(p.f_sheets.get_PriseCotesOD(4)->f_identificateur, "_copy");
    EXPECT_EQ(p.f_boats.get_bateau(0)->Getliste_voiles().get_indiceTriBateau(3), 1);

    EXPECT_FALSE(p.GetDisplayFlag(-1));
    EXPECT_FALSE(p.GetDisplayFlag(102));
    p.SetDisplayFlag(102, true);
    p.f_viewPoint.posOeil = {4, 5, 6};
    p.SetDisplayFlag(5, true);
    // With these arguments the view point survives while the switches and sheets are cleared. The
    // boat itself stays in the list, emptied of its sails and rig elements, so boat 0 can still be
    // asked for below.
    p.Reset(false, true);
    EXPECT_FALSE(p.GetDisplayFlag(5));
    EXPECT_EQ(p.f_viewPoint.posOeil, (t_vect3{4, 5, 6}));
    EXPECT_EQ(p.f_sheets.GetCount(), 0);
    EXPECT_EQ(p.f_boats.get_bateau(0)->Getliste_voiles().GetCount(), 0);
    EXPECT_EQ(p.f_boats.get_bateau(0)->Getrig().Getelements().GetCount(), 0);
}

TEST_F(ProjectTest, OldBoatSheetTakesTheMainsailMastValues) {
    test::ByteBuilder sheets;
    sheets.i32(3);
    sheets.short_string("t_GvLmvOD").i32(0).single(1).single(2).single(3);
    // The boat sheet stores zeros for its mast values, so the 1, 2 and 3 found in it after loading
    // can only come from the mainsail sheet.
    sheets.short_string("t_BoatGenOD").i32(-1).single(0).single(0).single(0);
    // For a class that is not registered, an 8-byte length follows the name, so the loader can
    // keep the three bytes without understanding them.
    sheets.short_string("t_Unknown").i64(3).raw("abc");
    // The first index list is empty. The second has an entry for each of the three sheets: sail 0
    // for the mainsail and -1 for the other two.
    sheets.i32(0).i32(3).i32(0).i32(-1).i32(-1);
    Bytes body = old_body("01042012", nullptr);
    // Removes the 20 bytes of empty sections at the end of the old body; the sheets and then the
    // sail data take their place in the same order.
    body.resize(body.size() - 4 * 3 - 8);
    body.insert(body.end(), sheets.data().begin(), sheets.data().end());
    test::ByteBuilder specs;
    specs.i64(2).raw("zz");
    body.insert(body.end(), specs.data().begin(), specs.data().end());
    t_TarvanoViewerProject p;
    ASSERT_EQ(load(p, seal("01042012", body, true)), 0);
    const IMeasurementSheet& boat = *p.GetBoatSheet();
    EXPECT_EQ(boat.f_MainMaxLuffToTopMast, 1);
    EXPECT_EQ(boat.f_TackToBackStay, 2);
    EXPECT_EQ(boat.f_CraneLength, 3);
    EXPECT_EQ(boat.f_PriseCoteGvRef, p.GetMainsailSheet());
    // The unknown sheet and the sail data list are kept as they were.
    EXPECT_EQ(p.f_sheets.get_PriseCotesOD(2)->GetClassName(), "t_Unknown");
    EXPECT_EQ(p.GetSailSpecBytes(), (Bytes{'z', 'z'}));
    t_TarvanoViewerProject again;
    // Saving writes the current form, so this also checks that the unknown sheet and the sail data
    // bytes are carried over from the old form to the new one.
    ASSERT_EQ(load(again, saved(p)), 0);
    EXPECT_EQ(saved(again), saved(p));
    EXPECT_EQ(again.GetSailSpecBytes(), (Bytes{'z', 'z'}));
}

} // namespace
} // namespace tv
