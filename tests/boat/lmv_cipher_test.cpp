/*
 * Checks the LMV cipher on buffers and streams: fixed expected bytes, decoding that undoes
 * encoding, and agreement between the two ways of calling it. A buffer call starts both keys at
 * their first character; a stream call does so at the stream's current position and runs to its
 * end. The last test changes shared settings and has to put them back.
 */
#include "boat/sail/lmv_cipher.h"

#include "platform/stream.h"
#include "settings/tarvano_software.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

std::vector<uint8_t> encoded(const std::u16string& xor_key, const std::string& key,
                             std::vector<uint8_t> bytes) {
    T_LmvCipher(xor_key).Encode(key, bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

TEST(LmvCipher, EncodesByTheTwoKeysRestartingAtEachCall) {
    // Zero bytes come out as the XOR of one character from each key: 'a' 0x61 with 'c' 0x63 gives
    // 0x02, then 'b' with 'd' gives 0x06. With lengths 2 and 3 the pairs repeat after 6 bytes.
    EXPECT_EQ(encoded(u"ab", "cde", std::vector<uint8_t>(6, 0)),
              (std::vector<uint8_t>{0x02, 0x06, 0x04, 0x01, 0x05, 0x07}));
    const LmvCipherKeys design = sail_design_cipher_keys();
    EXPECT_EQ(encoded(design.xor_key, design.key, std::vector<uint8_t>(16, 0)),
              (std::vector<uint8_t>{0x08, 0x13, 0x05, 0x08, 0x1A, 0x00, 0x02, 0x0F, 0x04, 0x00, 0x0E, 0x1E,
                                    0x03, 0x10, 0x06, 0x05}));
}

TEST(LmvCipher, DecodeUndoesEncodeAndAnEmptyKeyChangesNothing) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 300; ++i)
        bytes.push_back(static_cast<uint8_t>(i * 37));
    const T_LmvCipher cipher(u"wumbetrofacly");
    std::vector<uint8_t> copy = bytes;
    cipher.Encode("tavreku", copy.data(), static_cast<int64_t>(copy.size()));
    EXPECT_NE(copy, bytes);
    cipher.Decode("tavreku", copy.data(), static_cast<int64_t>(copy.size()));
    EXPECT_EQ(copy, bytes);
    cipher.Encode("", copy.data(), static_cast<int64_t>(copy.size()));
    EXPECT_EQ(copy, bytes);
}

TEST(LmvCipher, StreamsAreTransformedFromTheirPositionWithTheKeysFromTheStart) {
    TMemoryStream stream;
    const std::vector<uint8_t> zeros(15, 0);
    stream.WriteBuffer(zeros.data(), 15);
    // Writing leaves the position at the end, so the seek is needed; from 9, the last 6 of the 15
    // bytes are transformed.
    stream.Seek(9, soBeginning);
    T_LmvCipher(u"ab").EncodeStream("cde", stream);
    const std::vector<uint8_t> expected{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x06, 0x04, 0x01, 0x05, 0x07};
    EXPECT_EQ(stream.Bytes(), expected);
    stream.Seek(9, soBeginning);
    T_LmvCipher(u"ab").DecodeStream("cde", stream);
    EXPECT_EQ(stream.Bytes(), zeros);
}

TEST(LmvCipher, TheKeysRunOnAcrossTheChunksOfALongStream) {
    // Longer than the 1 MiB chunk, and of a length neither key divides.
    std::vector<uint8_t> bytes(1048576 + 1001);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    TMemoryStream stream;
    stream.WriteBytes(bytes);
    stream.Seek(3, soBeginning);
    const T_LmvCipher cipher(u"wirpakulembto");
    // 1048576 leaves a remainder of 9 on 13 characters and of 4 on 7, so keys restarted at a chunk
    // boundary would differ from the single buffer call below.
    cipher.EncodeStream("brutcef", stream);
    std::vector<uint8_t> expected = bytes;
    cipher.Encode("brutcef", expected.data() + 3, static_cast<int64_t>(expected.size()) - 3);
    EXPECT_EQ(stream.Bytes(), expected);
    stream.Seek(3, soBeginning);
    cipher.DecodeStream("brutcef", stream);
    EXPECT_EQ(stream.Bytes(), bytes);
}

TEST(LmvCipher, KeysComeFromTheSettingsAndAnEmptySettingIsTheDefault) {
    ConfigFileCiphersGroup& keys = tarvano_software().GetSettings().f_config.FileCiphers;
    const ConfigFileCiphersGroup saved = keys;
    keys.ProjectKey = "other";
    keys.ProjectXorKey = "";
    EXPECT_EQ(viewer_project_cipher_keys().key, "other");
    EXPECT_EQ(viewer_project_cipher_keys().xor_key, u"wumbetrofacly");
    // The group is a reference into the shared settings. EXPECT checks do not leave the test, so
    // this restore is reached even after a failed one.
    keys = saved;
    EXPECT_EQ(material_mapping_cipher_keys().key, "brutcef");
    EXPECT_EQ(material_mapping_cipher_keys().xor_key, u"wirpakulembto");
}

} // namespace
} // namespace tv
