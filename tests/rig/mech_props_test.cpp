/*
 * Checks how a batten's mechanical properties are turned into bytes, read back and copied. One
 * sample batten feeds most cases: its bytes are compared with a layout assembled by hand, or
 * loaded again and compared field by field. The version stamp handed to the writer and the reader
 * selects which groups of fields the stream holds, so both sides must get the same one. Further
 * cases cover absent sub-objects, an overlong identifier, damaged or shortened streams, and copies
 * taken from a batten with null sub-objects.
 */
#include "rig/records/mech_props.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/stamps.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tv {
namespace {

using test::stamp_of;

// The newest stamp used here; with it the writer emits every group, including the trailing flag
// byte.
const t_chaine8 kCurrent = stamp_of("11072016");

// Values differ from their neighbours within each group, so two fields written in the wrong order
// change the bytes and fail the layout comparison.
std::unique_ptr<t_BattenMechProp> sample_batten() {
    auto owned = std::make_unique<t_BattenMechProp>();
    t_BattenMechProp& b = *owned;
    b.f_identificateur = "B1";
    b.f_description = "Top batten";
    b.f_MaterialProp->f_identificateur = "Carbon";
    b.f_MaterialProp->f_YoungModulusLongitudinal = 1.5e11f;
    b.f_MaterialProp->f_CoefPoissonPrincipal = 0.3f;
    b.f_MaterialProp->f_Density = 1600.0f;
    b.f_MaterialProp->f_FiberVolumeRatio = 0.6f;
    b.f_MaterialProp->f_ShearModulus = 5e9f;
    b.f_NonTaperedSectionProp->f_shape = 2;
    b.f_NonTaperedSectionProp->f_width = 0.03f;
    b.f_NonTaperedSectionProp->f_thickness = 0.004f;
    b.f_NonTaperedSectionProp->f_EA = 1e6f;
    b.f_NonTaperedSectionProp->f_EIy = 12.0f;
    b.f_NonTaperedSectionProp->f_EIz = 13.0f;
    b.f_NonTaperedSectionProp->f_GJ = 14.0f;
    b.f_NonTaperedSectionProp->f_ML = 0.2f;
    b.f_methodeCalculSectionProp = 3;
    b.f_TaperingParameters->ajouter({0.1f, 0.2f, 0.3f});
    b.f_TaperingParameters->ajouter({0.4f, 0.5f, 0.6f});
    b.f_ManufacturingLength = 2.5f;
    b.f_TestLengthMarginStart = 0.1f;
    b.f_TestLengthMarginEnd = 0.2f;
    b.f_TrimOffStart = 0.05f;
    b.f_TrimOffEnd = 0.06f;
    b.f_EIyValuesInput = {1, 2, 3, 4, 5};
    b.f_EIyValuesDefinedOnTestLength = true;
    return owned;
}

std::vector<uint8_t> write(const t_BattenMechProp& b, const t_chaine8& version) {
    TMemoryStream s;
    b.ecrire_sur_stream(s, version);
    return s.Bytes();
}

// The layout written by hand: header, material, section, tapering, then the gated groups.
test::ByteBuilder expected_layout(bool lengths, bool flag) {
    test::ByteBuilder bb;
    bb.short_string("B1").short_string("Top batten");
    // The leading 1 of this group and of the next two is a presence byte, telling the reader that
    // the sub-object follows.
    bb.u8(1).short_string("Carbon").single(1.5e11f).single(0.3f).single(1600.0f).single(0.6f).single(5e9f);
    bb.u8(1).i32(2).single(0.03f).single(0.004f).single(1e6f).single(12).single(13).single(14).single(0.2f);
    bb.u8(1).i32(2).single(0.1f).single(0.2f).single(0.3f).single(0.4f).single(0.5f).single(0.6f);
    if (lengths) {
        bb.u8(3).single(2.5f).single(0.1f).single(0.2f).single(0.05f).single(0.06f);
        bb.single(1).single(2).single(3).single(4).single(5);
    }
    // The flag must stay last: another test reaches it as the final byte of the stream.
    if (flag)
        bb.u8(1);
    return bb;
}

TEST(BattenMechProp, BytesFollowTheVersionGates) {
    const auto owned = sample_batten();
    const t_BattenMechProp& b = *owned;
    EXPECT_EQ(write(b, kCurrent), expected_layout(true, true).data());
    EXPECT_EQ(write(b, kCurrent).size(), 893u);
    EXPECT_EQ(write(b, stamp_of("01072016")), expected_layout(false, false).data());
    EXPECT_EQ(write(b, stamp_of("01072016")).size(), 851u);
    EXPECT_EQ(write(b, stamp_of("08072016")), expected_layout(true, false).data());
    // At this oldest stamp not even the header is written.
    EXPECT_TRUE(write(b, stamp_of("21052014")).empty());
}

TEST(BattenMechProp, RoundTripKeepsEveryField) {
    const auto owned = sample_batten();
    const t_BattenMechProp& b = *owned;
    TMemoryStream s;
    b.ecrire_sur_stream(s, kCurrent);
    s.SetPosition(0);
    const auto r = t_BattenMechProp::LoadFromStream(s, kCurrent);
    EXPECT_EQ(s.Remaining(), 0);
    // Writing the loaded batten again compares all the stored fields at once. A field skipped by
    // both writer and reader would slip through here, which is why the hand-made layout is checked
    // separately.
    EXPECT_EQ(write(*r, kCurrent), write(b, kCurrent));
    EXPECT_EQ(r->f_MaterialProp->f_identificateur, "Carbon");
    EXPECT_EQ(r->f_TaperingParameters->GetCount(), 2);
    EXPECT_TRUE(r->f_EIyValuesDefinedOnTestLength);
}

TEST(BattenMechProp, OldStreamsReadOnlyWhatTheyHold) {
    const auto owned = sample_batten();
    const t_BattenMechProp& b = *owned;
    const t_chaine8 july1 = stamp_of("01072016");
    TMemoryStream s;
    b.ecrire_sur_stream(s, july1);
    s.SetPosition(0);
    const auto r = t_BattenMechProp::LoadFromStream(s, july1);
    // Nothing may be left over: the reader has to stop exactly where the older writer did.
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_EQ(r->f_description, "Top batten");
    EXPECT_EQ(r->f_NonTaperedSectionProp->f_GJ, 14.0f);
    // Fields newer than the stamp keep their reset values, although the sample had 2.5 here.
    EXPECT_EQ(r->f_ManufacturingLength, 0.0f);
    EXPECT_EQ(r->f_EIyValuesInput, t_vect5{});
    EXPECT_EQ(r->f_methodeCalculSectionProp, 0);

    // A stream of the batten version itself holds nothing: the reset batten with its sub-objects.
    TMemoryStream empty;
    const auto none = t_BattenMechProp::LoadFromStream(empty, stamp_of("21052014"));
    ASSERT_TRUE(none->f_MaterialProp && none->f_NonTaperedSectionProp && none->f_TaperingParameters);
    EXPECT_TRUE(none->f_identificateur.empty());
}

TEST(BattenMechProp, PresenceBytes) {
    t_BattenMechProp b;
    b.f_MaterialProp.reset();
    b.f_NonTaperedSectionProp.reset();
    b.f_TaperingParameters.reset();
    const auto absent = write(b, kCurrent);
    ASSERT_EQ(absent.size(), 256u + 256u + 3u + 1u + 20u + 20u + 1u);
    // With no sub-objects the three presence bytes follow the 512-byte header directly, at 512,
    // 513 and 514.
    EXPECT_EQ(absent[512], 0);
    EXPECT_EQ(absent[513], 0);
    EXPECT_EQ(absent[514], 0);

    b.f_TaperingParameters = std::make_unique<t_liste_vect3>();
    const auto empty_list = write(b, kCurrent);
    // An empty list differs from an absent one: its presence byte is 1 and a four-byte count of
    // zero follows.
    ASSERT_EQ(empty_list.size(), absent.size() + 4);
    EXPECT_EQ(empty_list[514], 1);
    EXPECT_EQ(empty_list[515] | empty_list[516] | empty_list[517] | empty_list[518], 0);

    TMemoryStream s;
    s.WriteBuffer(absent.data(), static_cast<int64_t>(absent.size()));
    s.SetPosition(0);
    const auto r = t_BattenMechProp::LoadFromStream(s, kCurrent);
    // Absent sub-objects come back as null, so callers must test these pointers after a load.
    EXPECT_EQ(r->f_MaterialProp, nullptr);
    EXPECT_EQ(r->f_NonTaperedSectionProp, nullptr);
    EXPECT_EQ(r->f_TaperingParameters, nullptr);
}

TEST(BattenMechProp, LongIdentifierIsCutTo255) {
    t_BattenMechProp b;
    b.f_identificateur = std::string(300, 'x');
    TMemoryStream s;
    b.ecrire_sur_stream(s, kCurrent);
    // The first byte is the string's length, and one byte cannot hold more than 255, so 300
    // characters lose their last 45.
    EXPECT_EQ(s.Memory()[0], 255);
    s.SetPosition(0);
    EXPECT_EQ(t_BattenMechProp::LoadFromStream(s, kCurrent)->f_identificateur, std::string(255, 'x'));
}

TEST(BattenMechProp, LastFlagIsTrueOnlyForOne) {
    auto bytes = write(*sample_batten(), kCurrent);
    for (const uint8_t flag : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
        // The flag is the last byte at the current stamp, so patching it leaves all other fields
        // intact. A value of 2 reads as false, not as any non-zero truth.
        bytes.back() = flag;
        TMemoryStream s;
        s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        s.SetPosition(0);
        EXPECT_EQ(t_BattenMechProp::LoadFromStream(s, kCurrent)->f_EIyValuesDefinedOnTestLength, flag == 1)
            << int{flag};
    }
}

TEST(BattenMechProp, DamagedStreamsRaiseTheReadError) {
    const auto bytes = write(*sample_batten(), kCurrent);
    // The tapering count sits after the header, the material and the section.
    const size_t count_at = 512 + 1 + 276 + 1 + 32 + 1;
    // A negative count, the largest one, and a plausible one that the stream cannot satisfy: 1000
    // points of 12 bytes need 12000 bytes out of 893.
    for (const int32_t count : {-1, std::numeric_limits<int32_t>::max(), 1000}) {
        auto bad = bytes;
        // Patches the count lowest byte first; going through unsigned turns -1 into four 0xFF
        // bytes.
        for (size_t i = 0; i < 4; ++i)
            bad[count_at + i] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
        TMemoryStream s;
        s.WriteBuffer(bad.data(), static_cast<int64_t>(bad.size()));
        s.SetPosition(0);
        EXPECT_THROW(t_BattenMechProp::LoadFromStream(s, kCurrent), EReadError) << count;
    }
    // Every proper prefix must raise, from the empty stream up to the one lacking just the final
    // flag. An empty stream is accepted only at the oldest stamp, where nothing is expected.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        TMemoryStream s;
        s.WriteBuffer(bytes.data(), static_cast<int64_t>(cut));
        s.SetPosition(0);
        EXPECT_THROW(t_BattenMechProp::LoadFromStream(s, kCurrent), EReadError) << cut;
    }
}

TEST(BattenMechProp, CopiesHoldEverySubObject) {
    const auto full = sample_batten();
    EXPECT_EQ(t_BattenMechProp::copie(*full)->f_TaperingParameters->Elements(),
              full->f_TaperingParameters->Elements());

    const auto source_owned = sample_batten();
    t_BattenMechProp& source = *source_owned;
    source.f_MaterialProp.reset();
    source.f_TaperingParameters.reset();
    const auto copy = t_BattenMechProp::copie(source);
    // Unlike a load, a copy never leaves these pointers null: a missing source sub-object becomes
    // a reset one.
    ASSERT_TRUE(copy->f_MaterialProp && copy->f_NonTaperedSectionProp && copy->f_TaperingParameters);
    EXPECT_EQ(copy->f_MaterialProp->f_Density, 0.0f);
    EXPECT_EQ(copy->f_TaperingParameters->GetCount(), 0);
    EXPECT_EQ(copy->f_NonTaperedSectionProp->f_EIz, 13.0f);
    EXPECT_EQ(copy->f_TrimOffEnd, 0.06f);

    // Taking values over an existing batten replaces its material by a reset one.
    const auto target_owned = sample_batten();
    t_BattenMechProp& target = *target_owned;
    target.TransfererFrom(source);
    // The target held "Carbon" and two tapering points; a null in the source clears them rather
    // than leaving the old values.
    EXPECT_TRUE(target.f_MaterialProp->f_identificateur.empty());
    EXPECT_EQ(target.f_TaperingParameters->GetCount(), 0);
}

} // namespace
} // namespace tv
