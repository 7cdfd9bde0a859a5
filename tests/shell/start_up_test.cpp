/*
 * These tests compare a project file written now with the checked-in sample, read a rig from a
 * text description, and open the sample to fit its sails. The comparison first brings both files
 * back to their inflated bytes, then walks the two bodies together and steps over floats and
 * doubles that differ in their last bits. What it yields is the offset of the first difference it
 * can't excuse, or nothing. Tests that create boats or projects register the program's services
 * first.
 */
#include "shell/start_up.h"

#include "boat/bateau.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/lmv_cipher.h"
#include "boat/sail/voile_sk.h"
#include "foundation/version_stream.h"
#include "platform/stream.h"
#include "rig/mat.h"
#include "sample_project/sample_project.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/cable.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "surface/skeleton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tv {
namespace {

// The deflated body of a project file, as the reader sees it after the stamp.
std::vector<uint8_t> unsealed_body(const std::string& p_fileName) {
    TFileStream in(p_fileName, fmOpenRead);
    TMemoryStream file;
    file.CopyFrom(in, in.GetSize());
    const LmvCipherKeys keys = viewer_project_cipher_keys();
    // The whole file is deciphered from its first byte, stamp included, so the 9 bytes of the
    // stamp can be skipped only after that. What remains is the deflated data.
    file.SetPosition(0);
    T_LmvCipher(keys.xor_key).DecodeStream(keys.key, file);
    file.SetPosition(9);
    TMemoryStream body;
    body.CopyFrom(file, file.Remaining());
    decompress_stream_in_place(body);
    return body.Bytes();
}

// True when the Width-byte windows at p_at hold two normal numbers at most p_ulps apart.
template <typename Real, typename Bits>
bool last_bits_apart(const std::vector<uint8_t>& p_a, const std::vector<uint8_t>& p_b, size_t p_at,
                     Bits p_ulps) {
    // Only the first body's size is checked, so the caller must have made sure that both have the
    // same length.
    if (p_at + sizeof(Real) > p_a.size())
        return false;
    Real a{};
    Real b{};
    std::memcpy(&a, p_a.data() + p_at, sizeof(Real));
    std::memcpy(&b, p_b.data() + p_at, sizeof(Real));
    // Small whole numbers (counts, flags) read as floats are subnormal: they never pass.
    if (!std::isnormal(a) || !std::isnormal(b) || std::signbit(a) != std::signbit(b))
        return false;
    // With equal signs, the bit patterns of normal numbers follow their magnitudes, so the integer
    // difference counts the representable steps between them. The smaller is taken from the larger
    // because unsigned subtraction would wrap.
    const Bits ia = std::bit_cast<Bits>(a);
    const Bits ib = std::bit_cast<Bits>(b);
    return (ia > ib ? ia - ib : ib - ia) <= p_ulps;
}

// The sample is computed: the optimiser may round a float differently in its last bit (a sine of
// a constant folded at compile time, say). Two bodies agree when every byte that differs lies in
// a float or double that differs by a few units in the last place; the first other difference
// is returned.
std::optional<size_t> first_real_difference(const std::vector<uint8_t>& p_a,
                                            const std::vector<uint8_t>& p_b) {
    // A difference in length is never excused: 4 bytes against 3 gives offset 3, even when the
    // first three agree.
    if (p_a.size() != p_b.size())
        return std::min(p_a.size(), p_b.size());
    size_t i = 0;
    while (i < p_a.size()) {
        if (p_a[i] == p_b[i]) {
            ++i;
            continue;
        }
        std::optional<size_t> next;
        // Nothing tells where a number begins, so each window that covers byte i is tried,
        // starting at i and moving back. If a float at 4 to 7 differs only at byte 6, the window
        // at 4 is reached with back = 2 and the walk resumes at 8. The test back <= i keeps the
        // unsigned start from going below zero, and next always lies beyond i, so the loop
        // advances.
        for (size_t back = 0; back < 4 && back <= i && !next; ++back)
            if (last_bits_apart<float, uint32_t>(p_a, p_b, i - back, 4))
                next = i - back + 4;
        // Doubles are tried only when no float window accepts the byte, with the same tolerance of
        // 4 steps but up to 7 bytes back.
        for (size_t back = 0; back < 8 && back <= i && !next; ++back)
            if (last_bits_apart<double, uint64_t>(p_a, p_b, i - back, 4))
                next = i - back + 8;
        if (!next)
            return i;
        i = *next;
    }
    return std::nullopt;
}

TEST(SampleProject, LastBitsOfARealAreTheOnlyDifferenceAllowed) {
    auto bytes_of = [](float f) {
        std::vector<uint8_t> out(4);
        std::memcpy(out.data(), &f, 4);
        return out;
    };
    const float x = -2.4465067f;
    const std::vector<uint8_t> a = bytes_of(x);
    // The neighbouring float is one step away, within the 4 allowed.
    EXPECT_FALSE(first_real_difference(a, bytes_of(std::nextafter(x, 0.0f))));
    // A change of one part in a thousand is about 10,000 steps at this magnitude, and four bytes
    // leave no room for a double window.
    EXPECT_EQ(first_real_difference(a, bytes_of(x * 1.001f)), 0u);
    // A count of 5 against 6 is a real difference, though its bits are one apart.
    const std::vector<uint8_t> five{5, 0, 0, 0};
    const std::vector<uint8_t> six{6, 0, 0, 0};
    EXPECT_EQ(first_real_difference(five, six), 0u);
    EXPECT_EQ(first_real_difference(five, std::vector<uint8_t>{5, 0, 0}), 3u);
}

TEST(StartUp, RegisteredKindsReadADescription) {
    // Declared before the scope that refers to it, the registry is destroyed after it.
    ElementKindRegistry registry;
    ScopedElementKindRegistry scoped(registry);
    register_program_services();
    t_bateau boat;
    TStringList lines;
    // The cable's description names BOW, MAST and TOP, which the blocks before it define.
    for (const char* line :
         {"[ANCRAGE", "nom=BOW", "]", "[MAT", "nom=MAST", "sections=(0.06,0.04,0)(0.06,0.04,11)",
          "ancragesinduits=(TOP,0,0,11)", "]", "[CABLE", "nom=STAY", "description=(BOW, MAST, , TOP, 0)", "]",
          "[GEOCHORD", "nom=CHORD", "description=(10,10.6,3.6,0.15,0,0,0,,,0,0,0,0,0,1)", "]"})
        lines.Add(line);
    boat.InitialiserWithStringList(&lines, "Rig", "", false, false);
    t_elt3d_complexe& rig = boat.Getrig();
    // The casts check the concrete type built for each name: an element of another type would give
    // null.
    EXPECT_NE(dynamic_cast<t_Mat*>(rig.trouve_element("MAST", false)), nullptr);
    EXPECT_NE(dynamic_cast<t_Cable*>(rig.trouve_element("STAY", false)), nullptr);
    EXPECT_NE(dynamic_cast<t_tri_Cordes*>(rig.trouve_element("CHORD", false)), nullptr);
    EXPECT_EQ(boat.Getliste_triangu().GetCount(), 1);
}

TEST(SampleProject, WriterGivesTheCheckedInFile) {
    register_program_services();
    test::TempDir dir;
    write_sample_project(dir.file("sample.xvk"));
    // The comparison is made on inflated bytes because a single changed float can alter much of
    // the deflated data. The offset in the message therefore counts in the inflated body, not in
    // the file.
    const std::optional<size_t> at =
        first_real_difference(unsealed_body(dir.file("sample.xvk")), unsealed_body(TV_SHELL_SAMPLE));
    EXPECT_FALSE(at) << "the bodies differ at byte " << at.value_or(0)
                     << " after the stamp: share/samples/sample_boat.xvk is not what the sample's writer "
                        "makes: after a deliberate change, "
                        "write it again with  build/<preset>/tools/sample_project/tv-sample-project "
                        "share/samples/sample_boat.xvk";
}

TEST(SampleProject, OpensWithBothSailsFitted) {
    register_program_services();
    t_TarvanoViewerProject project;
    std::string version;
    // A load that fails ends the test here, before the boat is used.
    ASSERT_EQ(project.LoadFromFile(TV_SHELL_SAMPLE, true, false, "01012000", version), 0);
    EXPECT_EQ(project.f_comment, kSampleProjectComment);
    t_bateau& boat = *project.GetBoat0();
    ASSERT_EQ(boat.Getliste_voiles().GetCount(), 2);
    const char* names[2]{"Main", "Genoa"};
    for (int32_t i = 0; i < 2; ++i) {
        // Each sail is fitted before its triangle is read. The index found next must not be
        // negative, since it selects the positioning whose triangle the sail's skeleton must
        // equal.
        boat.AjusterVoileSurTriangu(i, true, false, true, true);
        t_VoileSk& sail = *boat.Getliste_voiles().get_voileSk(i);
        EXPECT_EQ(sail.Getidentificateur(), names[i]);
        const int32_t positioning = boat.Getliste_voiles().get_indiceTriBateau(i);
        ASSERT_GE(positioning, 0);
        EXPECT_EQ(sail.Getskeleton()->Gettriangle(),
                  boat.Getliste_triangu().get_element(positioning)->GetTriangle());
    }
}

} // namespace
} // namespace tv
