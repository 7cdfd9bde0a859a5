/*
 * The tests build boat streams byte by byte, load them, and check both the boat in memory and the
 * bytes it writes back. A stream holds a count, the sail entries, then the rig as text lines. Each
 * entry refers to one of the rig's positionings by index, and much of the testing is about keeping
 * that link right when rigs are added, reordered or edited. The fixture registers the boat kinds,
 * which rig text needs to become elements, and records the messages sent. The stream's layout
 * depends on the stamp, so reading and writing must use the same one.
 */
#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/support_triangu.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/sail/voile_sk.h"

#include "platform/exceptions.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "support/byte_builder.h"
#include "support/recording_notifier.h"
#include "support/stamps.h"
#include "support/string_lists.h"
#include "voile_sk_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// The support is a rig element but not a positioning: a rig of this and the two chords below
// counts two positionings. The chords name it as their support.
const Lines kSupport = {"[GEOCOMBINATION", "nom=SUP", "]"};
// Placed before the genoa in the tests' rigs, this chord gets positioning index 0 and the genoa
// index 1. The indexes in the entries rely on that order.
const Lines kGrandVoile = {"[GEOCHORD", "nom=GV",
                           "description=(10,9.5,3.4,0.01,0,0,0,SUP,MAINSAIL,0,0,0,0,0,1)", "]"};
const Lines kGenois = {"[GEOCHORD", "nom=GENOIS", "description=(9,8.5,4,0.01,0,0,0,SUP,GENOA,0,0,0,0,0,1)",
                       "]"};

Lines concat(std::initializer_list<Lines> p_parts) {
    Lines all;
    for (const Lines& part : p_parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TStringList list_of(const Lines& p_lines) {
    TStringList list;
    for (const std::string& line : p_lines)
        list.Add(line);
    return list;
}

// A string list field: its byte count, then every line with CR LF.
void string_list(test::ByteBuilder& p_bytes, const Lines& p_lines) {
    // The count is in bytes and includes the line ends: the two lines "{" and "}" make a count of
    // 6.
    std::string text;
    for (const std::string& line : p_lines)
        text += line + "\r\n";
    p_bytes.i64(static_cast<int64_t>(text.size())).raw(text);
}

// The defaults describe an entry whose design cannot be loaded and which sits on its own native
// positioning.
struct Entry {
    std::string design = "not a design";
    // Index of a positioning in the rig of the same stream, or -1 when the sail uses none of them.
    int32_t index = -1;
    std::string native = "NAT";
    int32_t mode = 0;
};

// An entry in the newest form: its design bytes are not a design file, so the reader keeps them.
void entry(test::ByteBuilder& p_bytes, const Entry& p_entry, bool p_gated = true) {
    // The second string becomes the identifier of the loaded sail.
    p_bytes.short_string("sail.tvk").short_string("Sail " + p_entry.native);
    p_bytes.i64(static_cast<int64_t>(p_entry.design.size())).raw(p_entry.design);
    // The three integers are the attachments mode, the fixed point and the orientation point. The
    // byte after them belongs to the newest form: the older of these layouts with the three
    // integers goes straight on to the native name.
    if (p_gated)
        p_bytes.i32(p_entry.mode).i32(2).i32(1).u8(1);
    p_bytes.short_string(p_entry.native);
    string_list(p_bytes, {"[GEOCHORD", "nom=" + p_entry.native,
                          "description=(10,9.5,3.4,0.01,0,0,0,,,0,0,0,0,0,1)", "]"});
    // The index comes before the rig's lines in the stream, so a reader cannot check it against
    // the positionings until the rig has been read.
    p_bytes.i32(p_entry.index).short_string("model");
}

void boat(test::ByteBuilder& p_bytes, const std::vector<Entry>& p_entries, const Lines& p_rig) {
    p_bytes.i32(static_cast<int32_t>(p_entries.size()));
    for (const Entry& e : p_entries)
        entry(p_bytes, e);
    string_list(p_bytes, p_rig);
}

class BoatTest : public ::testing::Test {
protected:
    // The scope is opened on the registry while it is still empty, and the kinds are added in the
    // body, before any test parses rig text.
    BoatTest() : scoped(registry) { register_boat_kinds(registry); }

    // Must stay declared before the scope that refers to it: members are built in this order and
    // destroyed in the reverse one.
    ElementKindRegistry registry;
    ScopedElementKindRegistry scoped;
    test::RecordingNotifier notifier;
    // Selects the newest stream layout, the one that entry() produces.
    const t_chaine8 stamp = test::stamp_of("03052024");
};

std::vector<uint8_t> written(t_bateau& p_boat, const t_chaine8& p_stamp) {
    TMemoryStream out;
    p_boat.WriteToStream(out, p_stamp, "", "03052024", false);
    return out.Bytes();
}

// The boat written, read back into a new boat and written again: the same bytes.
void expect_round_trip(t_bateau& p_boat, const t_chaine8& p_stamp) {
    const std::vector<uint8_t> once = written(p_boat, p_stamp);
    TMemoryStream in;
    in.WriteBuffer(once.data(), static_cast<int64_t>(once.size()));
    // Writing leaves the position at the end, so without this the load would find nothing to read.
    in.SetPosition(0);
    t_bateau again;
    again.LoadBoatFromStream(in, p_stamp, nullptr, "", false, false);
    // Equal bytes alone would not reveal a reader that stops early, so the stream must also be
    // consumed to its end.
    EXPECT_EQ(in.GetPosition(), in.GetSize());
    EXPECT_EQ(written(again, p_stamp), once);
}

bool holds(const std::vector<uint8_t>& p_bytes, std::string_view p_text) {
    // The string is built from the whole range, not from a C string, so zero bytes in the stream
    // do not cut the search short.
    return std::string(p_bytes.begin(), p_bytes.end()).find(p_text) != std::string::npos;
}

TEST_F(BoatTest, ThreeEntriesKeptAndWrittenBackByteForByte) {
    test::ByteBuilder bytes;
    // The indexes cross over on purpose: the first sail is on the genoa, the second on the
    // mainsail and the third on neither, so a reader that simply numbered the entries would fail.
    boat(bytes, {{"design one", 1, "NAT1", 1}, {"design two", 0, "NAT2"}, {"", -1, "NAT3"}},
         concat({kSupport, kGrandVoile, kGenois}));
    auto stream = bytes.stream();
    t_bateau b;
    b.LoadBoatFromStream(*stream, stamp, nullptr, "/projects/boat.xvk", false, false);
    EXPECT_EQ(stream->GetPosition(), stream->GetSize());
    // No design here loads: each entry keeps its bytes and says so once.
    EXPECT_EQ(notifier.messages, Lines(3, "Problem during file loading, the file may be invalid"));
    ASSERT_EQ(b.Getliste_voiles().GetCount(), 3);
    EXPECT_EQ(b.Getliste_triangu().GetCount(), 2);
    EXPECT_EQ(b.Getliste_voiles().get_indiceTriBateau(0), 1);
    EXPECT_EQ(b.Getliste_voiles().get_indiceTriBateau(2), -1);
    const t_elt_listeVoiles& first = *b.Getliste_voiles().get_element(0);
    // An entry without a sail is still complete otherwise: its native positioning, settings and
    // model name are there to be used and written back.
    EXPECT_EQ(first.VoileSk, nullptr);
    ASSERT_NE(first.TriNative, nullptr);
    EXPECT_EQ(first.TriNative->Getidentificateur(), "NAT1");
    EXPECT_EQ(first.AttachmentsMode, 1);
    EXPECT_EQ(first.AttachmentsFixedPoint, 2);
    EXPECT_EQ(first.NomModele, "model");
    EXPECT_EQ(b.Getrig().Getidentificateur(), "Rig");
    EXPECT_EQ(test::lines_of(b.GetListeSupportTriangu()), Lines{"SUP"});
    // The designs and rig lines as read; the native positionings as they write themselves.
    const std::vector<uint8_t> once = written(b, stamp);
    EXPECT_TRUE(holds(once, "design two"));
    EXPECT_TRUE(holds(once, "SUP,MAINSAIL"));
    expect_round_trip(b, stamp);
}

// The design file of the flat test sail.
std::string test_design() {
    TMemoryStream design;
    test::sail_with_plans()->Ecrire_StreamVoile(design, false, "");
    const std::vector<uint8_t> bytes = design.Bytes();
    // Copied by range into a string so that binary design bytes, zeros included, fit the design
    // field of an Entry.
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(BoatTest, SailsLoadFromTheirDesignsAndWriteThemBack) {
    const std::string design = test_design();
    test::ByteBuilder bytes;
    boat(bytes, {{design, 0, "NAT1"}, {design, 1, "NAT2"}, {design, -1, "NAT3"}},
         concat({kSupport, kGrandVoile, kGenois}));
    // One calibrated batten length, passed to the load and expected in each of the sails below.
    TStringList batten;
    batten.Add("1.25");
    t_bateau b;
    b.LoadBoatFromStream(*bytes.stream(), stamp, &batten, "", false, false);
    EXPECT_TRUE(notifier.messages.empty());
    ASSERT_EQ(b.Getliste_voiles().GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const t_VoileSk* sail = b.Getliste_voiles().get_voileSk(i);
        ASSERT_NE(sail, nullptr);
        EXPECT_NE(sail->Getskeleton(), nullptr);
        // Each sail points back to the boat that holds it, and the load has to set that pointer.
        EXPECT_EQ(sail->GetPointerBateau(), &b);
        EXPECT_EQ(sail->GetlisteLongueurLatteCalibree().GetCount(), 1);
    }
    // All three entries share one design, so the differing names must come from the entries and
    // not from the design.
    EXPECT_EQ(b.Getliste_voiles().get_voileSk(1)->Getidentificateur(), "Sail NAT2");
    // Written and read again: the same sails on the same positionings, the same bytes.
    const std::vector<uint8_t> once = written(b, stamp);
    TMemoryStream in;
    in.WriteBuffer(once.data(), static_cast<int64_t>(once.size()));
    in.SetPosition(0);
    t_bateau again;
    again.LoadBoatFromStream(in, stamp, nullptr, "", false, false);
    EXPECT_TRUE(notifier.messages.empty());
    ASSERT_EQ(again.Getliste_voiles().GetCount(), 3);
    EXPECT_EQ(again.Getliste_voiles().get_voileSk(2)->Getidentificateur(), "Sail NAT3");
    EXPECT_EQ(again.Getliste_voiles().get_indiceTriBateau(1), 1);
    EXPECT_EQ(written(again, stamp), once);

    // A deep copy: its own sail and native positioning, the same settings.
    t_elt_listeVoiles copy;
    copy.copie(*b.Getliste_voiles().get_element(1));
    ASSERT_NE(copy.VoileSk, nullptr);
    // Different addresses show that each entry owns its objects, so destroying or changing the
    // copy leaves the boat's entry alone.
    EXPECT_NE(copy.VoileSk.get(), b.Getliste_voiles().get_voileSk(1));
    EXPECT_NE(copy.TriNative.get(), b.Getliste_voiles().get_triCordes(1));
    EXPECT_EQ(copy.indiceTriBateau, 1);
    EXPECT_EQ(copy.AttachmentsFixedPoint, 2);
}

// A boat told to keep its sails' designs builds no sail and says nothing: each entry writes its
// design back as stored, so the boat writes what it read; told nothing, the next reading builds
// the sails again.
TEST_F(BoatTest, SailDesignsKeptAsStoredBuildNoSail) {
    const std::string design = test_design();
    test::ByteBuilder bytes;
    boat(bytes, {{design, 0, "NAT1"}, {design, 1, "NAT2"}}, concat({kSupport, kGrandVoile, kGenois}));
    t_bateau built;
    built.LoadBoatFromStream(*bytes.stream(), stamp, nullptr, "", false, false);
    // The reference bytes come from a boat that has already written itself, since native
    // positionings are written in their own form, which need not match the hand-made lines
    // character for character.
    const std::vector<uint8_t> once = written(built, stamp);

    TMemoryStream in;
    in.WriteBuffer(once.data(), static_cast<int64_t>(once.size()));
    in.SetPosition(0);
    t_bateau kept;
    // Has to be set before the load, because it is during the load that designs are turned into
    // sails or kept.
    kept.SetDesignsVoilesGardes(true);
    kept.LoadBoatFromStream(in, stamp, nullptr, "", false, false);
    EXPECT_TRUE(notifier.messages.empty());
    ASSERT_EQ(kept.Getliste_voiles().GetCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(kept.Getliste_voiles().get_voileSk(i), nullptr);
        // A missing sail alone could also mean a design that failed to load. This flag tells the
        // kept design apart.
        EXPECT_TRUE(kept.Getliste_voiles().get_element(i)->GetDonneesConservees().designConserve);
    }
    EXPECT_EQ(kept.Getliste_voiles().get_indiceTriBateau(1), 1);
    EXPECT_EQ(written(kept, stamp), once);

    // The same boat then reads the same bytes again, which shows that the setting can be reversed
    // and that kept designs do not prevent sails from being built later.
    kept.SetDesignsVoilesGardes(false);
    in.SetPosition(0);
    kept.LoadBoatFromStream(in, stamp, nullptr, "", false, false);
    ASSERT_NE(kept.Getliste_voiles().get_voileSk(0), nullptr);
    EXPECT_NE(kept.Getliste_voiles().get_voileSk(0)->Getskeleton(), nullptr);
}

TEST_F(BoatTest, ListReusesBoatsAndFreesTheRest) {
    test::ByteBuilder bytes;
    // A list of boats starts with their count, followed by each boat in the usual layout, here
    // without any sail entries.
    bytes.i32(2);
    boat(bytes, {}, kSupport);
    boat(bytes, {}, kGenois);
    t_liste_bateaux list;
    // Three boats are there beforehand and the stream has two, so the load must both reuse and
    // remove.
    for (int i = 0; i < 3; ++i)
        list.ajouter(std::make_unique<t_bateau>());
    const t_bateau* first = list.get_bateau(0);
    list.LoadListBoatFromStream(*bytes.stream(), stamp, nullptr, "", false, false);
    ASSERT_EQ(list.GetCount(), 2);
    // The first boat is refilled in place, so pointers to it stay valid across a load.
    EXPECT_EQ(list.get_bateau(0), first);
    EXPECT_EQ(list.get_bateau(1)->Getliste_triangu().GetCount(), 1);
    TMemoryStream out;
    list.WriteToStream(out, stamp, "", "03052024", false);
    // Checks the length, not the content: nothing was added to or dropped from the two boats.
    EXPECT_EQ(out.GetSize(), bytes.size());
}

TEST_F(BoatTest, OlderStampsReadWithoutTheirFields) {
    for (const char* old : {"01012008", "01012009"}) {
        SCOPED_TRACE(old);
        // Of the two stamps, the later one already has the three attachment integers. Neither has
        // the byte that follows them in the newest form.
        const bool gated = std::string(old) == "01012009";
        test::ByteBuilder bytes;
        bytes.i32(1);
        bytes.short_string("f").short_string("S").i64(0);
        if (gated)
            bytes.i32(3).i32(2).i32(1);
        bytes.short_string("NAT");
        string_list(bytes, {"[GEOCHORD", "nom=NAT", "]"});
        bytes.i32(-1).short_string("m");
        // A rig without elements is a pair of braces, the same two lines that an empty boat
        // writes.
        string_list(bytes, {"{", "}"});
        auto stream = bytes.stream();
        t_bateau b;
        b.LoadBoatFromStream(*stream, test::stamp_of(old), nullptr, "", false, false);
        // Reading a field that the stamp does not have, or skipping one that it has, would shift
        // what follows and leave the position off the end.
        EXPECT_EQ(stream->GetPosition(), stream->GetSize());
        const t_elt_listeVoiles& e = *b.Getliste_voiles().get_element(0);
        // Fields missing from the older layout come out as 0.
        EXPECT_EQ(e.AttachmentsMode, gated ? 3 : 0);
        EXPECT_EQ(e.AttachmentsFixedPoint, gated ? 2 : 0);
        EXPECT_EQ(e.AttachmentsOrientationPoint, gated ? 1 : 0);
        // Writing must follow the old stamp as well, otherwise the second load would read shifted
        // fields.
        expect_round_trip(b, test::stamp_of(old));
    }
}

TEST_F(BoatTest, HostileCountsAndIndexes) {
    // The claimed design size is in turn larger than what remains, as large as the type allows,
    // and negative. Five bytes follow in each case. Adding the largest value to any non-zero
    // position would overflow, and the load must still end in a read error.
    for (int64_t count : {int64_t{1000}, std::numeric_limits<int64_t>::max(), int64_t{-1}}) {
        test::ByteBuilder bytes;
        bytes.i32(1).short_string("f").short_string("S").i64(count).raw("short");
        t_bateau b;
        EXPECT_THROW(b.LoadBoatFromStream(*bytes.stream(), stamp, nullptr, "", false, false), EReadError)
            << count;
    }
    test::ByteBuilder bytes;
    // The rig has two positionings, so the valid indexes are 0 and 1. Both 999 and 2, the first
    // one past the end, become -1 and the rest of the boat loads normally.
    boat(bytes, {{"x", 999, "NAT"}, {"x", 2, "NAT2"}}, concat({kSupport, kGrandVoile, kGenois}));
    t_bateau b;
    b.LoadBoatFromStream(*bytes.stream(), stamp, nullptr, "", false, false);
    EXPECT_EQ(b.Getliste_voiles().get_indiceTriBateau(0), -1);
    EXPECT_EQ(b.Getliste_voiles().get_indiceTriBateau(1), -1);
}

TEST_F(BoatTest, AddingToABoatMapsIndexesToTheAddedPositionings) {
    t_bateau b;
    TStringList rig = list_of(concat({kSupport, kGrandVoile, kGenois}));
    b.InitialiserWithStringList(&rig, "Rig", "", false, false);
    ASSERT_EQ(b.Getliste_triangu().GetCount(), 2);

    test::ByteBuilder bytes;
    // Index 1 means B among the positionings of the added stream. The boat already has two, so B
    // ends up at 1 + 2 = 3.
    boat(bytes, {{"x", 1, "N1"}, {"x", -1, "N2"}},
         concat({{"[GEOCHORD", "nom=A", "]"}, {"[GEOCHORD", "nom=B", "]"}}));
    b.LoadBoatFromStream(*bytes.stream(), stamp, nullptr, "/p/added.xvk", true, false);
    ASSERT_EQ(b.Getliste_triangu().GetCount(), 4);
    EXPECT_EQ(b.Getliste_voiles().get_indiceTriBateau(0), 3);
    EXPECT_EQ(b.Getliste_triangu().get_element(3)->Getidentificateur(), "B");
    // The value -1 means no positioning and must not be shifted like a real index, which would
    // have put the sail on the existing genoa at index 1.
    EXPECT_EQ(b.Getliste_voiles().get_indiceTriBateau(1), -1);
    // The added rig came in its own frame, named after the file.
    EXPECT_EQ(b.Getrig().Getelements().get_element(3)->Getidentificateur(), "added\xE2\x80\xA6");
}

TEST_F(BoatTest, AddedSailStaysOnItsPositioningWhenKindsInterleave) {
    // A kind listed before the chord positionings.
    register_kind_from<t_tri_Cordes, t_ptri_cordes>(registry, 37);
    t_bateau b;
    TStringList rig = list_of(concat({kSupport, kGrandVoile}));
    b.InitialiserWithStringList(&rig, "Rig", "", false, false);
    test::ByteBuilder bytes;
    boat(bytes, {{"x", 0, "N1"}}, {"[GEOGENOA", "nom=NEW", "]"});
    b.LoadBoatFromStream(*bytes.stream(), stamp, nullptr, "/p/added.xvk", true, false);
    // Positionings are listed by kind, so the new one can land in front of the existing chord, and
    // adding the old count to the index would then point at the wrong one. The test therefore
    // finds the element by the index and compares its name.
    const int32_t k = b.Getliste_voiles().get_indiceTriBateau(0);
    ASSERT_GE(k, 0);
    EXPECT_EQ(b.Getliste_triangu().get_element(k)->Getidentificateur(), "NEW");
}

TEST_F(BoatTest, RigWithoutLinesIsWrittenAsBraces) {
    t_bateau b;
    TMemoryStream out;
    b.WriteToStream(out, stamp, "", "03052024", false);
    test::ByteBuilder expected;
    // No sail entries, and then the rig, which is still written as two lines rather than as an
    // empty list.
    expected.i32(0);
    string_list(expected, {"{", "}"});
    EXPECT_EQ(out.Bytes(), expected.data());
}

TEST_F(BoatTest, SingleElementUnderANewFrameJoinsTheRootWithTheFrameName) {
    t_bateau b;
    TStringList lines = list_of({"{", "[GEOCHORD", "nom=X", "]", "}"});
    b.InitialiserWithStringList(&lines, "Rig", "/data/file.des", false, true);
    // The braces already describe a frame, so it is used as the new one instead of being wrapped
    // in another: one element at the root and one positioning inside it.
    ASSERT_EQ(b.Getrig().Getelements().GetCount(), 1);
    t_element3D& only = *b.Getrig().Getelements().get_element(0);
    EXPECT_NE(dynamic_cast<t_repere_cplx*>(&only), nullptr);
    EXPECT_EQ(only.Getidentificateur(), "file\xE2\x80\xA6");
    EXPECT_EQ(b.Getliste_triangu().GetCount(), 1);
    // A named element keeps its name.
    TStringList named = list_of(kGenois);
    // Added to the existing rig without a new frame, the genoa goes straight under the root at
    // index 1, after the frame read before.
    b.InitialiserWithStringList(&named, "Rig", "/data/other.des", true, false);
    EXPECT_EQ(b.Getrig().Getelements().get_element(1)->Getidentificateur(), "GENOIS");
}

// A combination of projects is saved as the frames of its sub-projects; read into a new frame
// (opened, or added to a boat), each frame goes straight under the root, where it stays a
// sub-project of its own, and the sails follow their positionings. Frames among other elements
// stay inside the new frame.
TEST_F(BoatTest, SubProjectFramesReadIntoANewFrameStayFramesOfTheRoot) {
    // A has positioning index 0 and B has index 1, each in a frame of its own.
    const Lines twoFrames = {"{", "[GEOCHORD", "nom=A", "]", "}", "{", "[GEOCHORD", "nom=B", "]", "}"};
    for (const bool adding : {false, true}) {
        t_bateau b;
        TStringList first = list_of(concat({kSupport, kGrandVoile}));
        b.InitialiserWithStringList(&first, "Rig", "/p/first.xvk", false, true);
        test::ByteBuilder bytes;
        // The entry points at B, in the second frame, so the index must survive the move of the
        // frames to the root.
        boat(bytes, {{"x", 1, "N1"}}, twoFrames);
        b.LoadBoatFromStream(*bytes.stream(), stamp, nullptr, "/p/saved.xvk", adding, true);
        const t_liste_elements_3d& root = b.Getrig().Getelements();
        // Loading in place of the old rig leaves the two frames. When adding, the first rig's own
        // frame stays in front of them, which makes three.
        ASSERT_EQ(root.GetCount(), adding ? 3 : 2) << adding;
        // The exact type is compared, so an object of a derived class would not pass. When adding,
        // index 0 is the frame of the first rig and is skipped.
        for (int32_t i = adding ? 1 : 0; i < root.GetCount(); ++i)
            EXPECT_EQ(typeid(*root.get_element(i)), typeid(t_repere_cplx)) << adding << i;
        // The entry just read is the last one in the sail list.
        const int32_t k = b.Getliste_voiles().get_indiceTriBateau(b.Getliste_voiles().GetCount() - 1);
        ASSERT_GE(k, 0) << adding;
        EXPECT_EQ(b.Getliste_triangu().get_element(k)->Getidentificateur(), "B") << adding;
    }
    t_bateau mixed;
    // One frame next to a bare genoa is not a combination of projects, so the new frame wraps them
    // both and the root has a single element.
    TStringList lines = list_of(concat({{"{", "[GEOCHORD", "nom=A", "]", "}"}, kGenois}));
    mixed.InitialiserWithStringList(&lines, "Rig", "/p/mixed.xvk", false, true);
    ASSERT_EQ(mixed.Getrig().Getelements().GetCount(), 1);
    EXPECT_EQ(mixed.Getrig().Getelements().get_element(0)->Getidentificateur(), "mixed\xE2\x80\xA6");
}

// The ellipsis takes three bytes in UTF-8. Removing fewer would leave a broken character at the
// end of the name, and adding it again to a marked name must change nothing.
TEST(Ellipsis, AddedOnceAndRemovedAsOneCharacter) {
    EXPECT_EQ(AddEllipsis("boat"), "boat\xE2\x80\xA6");
    EXPECT_EQ(AddEllipsis("boat\xE2\x80\xA6"), "boat\xE2\x80\xA6");
    EXPECT_EQ(RemoveEllipsis("boat\xE2\x80\xA6"), "boat");
    EXPECT_EQ(RemoveEllipsis("boat"), "boat");
    EXPECT_EQ(RemoveEllipsis(AddEllipsis("")), "");
}

// An entry in memory with a sail of that name and its own chord positioning.
std::unique_ptr<t_elt_listeVoiles> entry_with_sail(const std::string& p_name, int32_t p_index) {
    auto sail = std::make_unique<t_VoileSk>();
    sail->Setidentificateur(p_name);
    // The entry takes ownership of both the sail and its native positioning.
    return std::make_unique<t_elt_listeVoiles>(std::move(sail), std::make_unique<t_tri_Cordes>(nullptr),
                                               p_index, "", 0, 0, 0);
}

TEST_F(BoatTest, SailsFollowTheirPositioningsThroughRigChanges) {
    t_bateau b;
    TStringList rig = list_of(concat({kSupport, kGrandVoile, kGenois}));
    b.InitialiserWithStringList(&rig, "Rig", "", false, false);
    b.AjouterVoile(entry_with_sail("Main", 0));
    b.AjouterVoile(entry_with_sail("Jib", 1));
    // Shares the genoa's positioning with Jib, so that the removal below has two sails to update.
    b.AjouterVoile(entry_with_sail("Other", 1));
    EXPECT_EQ(b.Getliste_voiles().get_voileSk(0)->GetPointerBateau(), &b);
    // A plain pointer used to recognise the genoa after the reorder, while its index changes. The
    // rig still owns the element.
    t_triangulation* genois = b.Getliste_triangu().get_element(1);

    // Reordered: the genoa now comes first.
    auto moved = b.Getrig().retirer_element(b.Getliste_triangu().get_element(0));
    b.Getrig().ajouter_element(std::move(moved));
    // Rebuilds the list of positionings from the rig's new order and makes the sails follow the
    // elements rather than the old numbers: Main goes from 0 to 1 and Jib from 1 to 0.
    b.RetrouverTrianguFromRig();
    EXPECT_EQ(b.Getliste_triangu().get_element(0), genois);
    EXPECT_EQ(b.Getliste_voiles().get_indiceTriBateau(0), 1);
    EXPECT_EQ(b.Getliste_voiles().get_indiceTriBateau(1), 0);

    // The positioning two sails use goes: both sit on their own again.
    EXPECT_EQ(b.RemoveElementFromRigAndReturnParent(genois), &b.Getrig());
    EXPECT_EQ(b.Getliste_triangu().GetCount(), 1);
    // The genoa was at index 0, so its removal shifts the mainsail down from 1 to 0, and Main has
    // to follow.
    EXPECT_EQ(b.Getliste_voiles().get_indiceTriBateau(0), 0);
    EXPECT_EQ(b.Getliste_voiles().get_indiceTriBateau(1), -1);
    EXPECT_EQ(b.Getliste_voiles().get_indiceTriBateau(2), -1);

    // Anchors: the rig's, then the sails' names, sorted; the finder sees sails by name.
    const Lines anchors = test::lines_of(b.GetListeNomAncrages());
    EXPECT_TRUE(std::ranges::is_sorted(anchors));
    EXPECT_NE(std::ranges::find(anchors, "Jib"), anchors.end());
    // The rig's finder matches without regard to case, so JIB finds the sail named Jib.
    EXPECT_EQ(b.Getrig().GetelementsAnnexes()->trouve_element("JIB", false),
              b.Getliste_voiles().get_voileSk(1));
    // The sail list's own lookup is exact about case, so the same upper-case name finds nothing.
    EXPECT_EQ(b.Getliste_voiles().RetourneVoileSuivantIdent("JIB"), nullptr);
}

TEST_F(BoatTest, UnknownRigElementsAreWrittenBackUntilTheRigIsEdited) {
    // The middle block is of a kind that the registry does not know, so it gives no positioning
    // and just the mainsail is counted.
    const Lines lines = concat({kSupport, {"[TRIGV1", "nom=M", "description=(1,2,3)", "]"}, kGrandVoile});
    test::ByteBuilder bytes;
    boat(bytes, {}, lines);
    t_bateau b;
    b.LoadBoatFromStream(*bytes.stream(), stamp, nullptr, "", false, false);
    EXPECT_EQ(b.Getliste_triangu().GetCount(), 1);
    // The rig's lines are kept as read, so even the block that became no element comes out
    // unchanged and in its place. The boat has no sail entries, so the whole stream can be
    // compared with the input.
    EXPECT_EQ(written(b, stamp), bytes.data());
    EXPECT_TRUE(notifier.messages.empty());

    // Edited: written from its elements, with one warning for what was lost.
    b.RemoveElementFromRigAndReturnParent(b.Getliste_triangu().get_element(0));
    const std::vector<uint8_t> after = written(b, stamp);
    EXPECT_TRUE(holds(bytes.data(), "[TRIGV1"));
    EXPECT_FALSE(holds(after, "[TRIGV1"));
    EXPECT_TRUE(holds(after, "SUP"));
    ASSERT_EQ(notifier.messages.size(), 1u);
    // The warning gives the number of elements lost, here the single unknown block.
    EXPECT_NE(notifier.messages[0].find("1 rig element"), std::string::npos);
}

} // namespace
} // namespace tv
