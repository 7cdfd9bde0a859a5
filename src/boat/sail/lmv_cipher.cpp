/*
 * Scrambles and restores bytes with two repeating keys, one added and one combined by XOR, and
 * picks the key pair for each file form. The buffer and stream methods all end in run_cipher,
 * which differs between the two directions only by the small functor it is given. The counters k
 * and j hold the place in each key; a stream carries them from chunk to chunk, so the chunk size
 * has no effect on the result. The key functions take the settings and fall back to default texts
 * for empty ones.
 */
#include "boat/sail/lmv_cipher.h"

#include "platform/codecs.h"
#include "platform/stream.h"
#include "settings/config_record.h"
#include "settings/tarvano_software.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace tv {

namespace {

// Streams are transformed in chunks of this size.
constexpr int64_t kCipherChunk = 1048576;

// The key and the XOR key repeat together after this many bytes at most when both are short (the
// keys in use: 56 and 91); longer periods take the plain walk.
constexpr size_t kMaxCipherPeriod = 4096;
constexpr size_t kCipherTable = 512;
constexpr size_t kCipherBlock = 64;

// k and j are read as the starting places and left where the next byte would continue. The key
// must not be empty, since its length is used as a divisor; the callers return before that.
template <class Transform>
void run_cipher(const std::string& key, const std::u16string& key_xor, uint8_t* buf, int64_t size, size_t& k,
                size_t& j, Transform transform) {
    const size_t key_length = key.size();
    // An empty XOR key counts as a single zero byte, which leaves the sum unchanged.
    const size_t xor_length = key_xor.empty() ? 1 : key_xor.size();
    auto xor_byte = [&](size_t p_at) {
        return key_xor.empty() ? uint8_t{0} : static_cast<uint8_t>(key_xor[p_at] & 0xFF);
    };
    // Keys of 56 and 91 bytes line up again after 728 bytes, which is 13 times the first and 8
    // times the second.
    const size_t period = std::lcm(key_length, xor_length);
    if (period > kMaxCipherPeriod || size < static_cast<int64_t>(period)) {
        for (int64_t i = 0; i < size; ++i) {
            buf[i] = transform(buf[i], static_cast<uint8_t>(key[k]), xor_byte(j));
            if (++k == key_length)
                k = 0;
            if (++j == xor_length)
                j = 0;
        }
        return;
    }
    // Both keys laid out over whole periods (at least kCipherTable bytes) from where the counters
    // stand: the bytes then run through fixed blocks over two plain arrays, which the compiler turns
    // into vector instructions.
    size_t span = period;
    // Whole periods only, so that the table can be repeated without a seam: a period of 100 gives
    // a span of 600. The span stays below period plus kCipherTable, or equals the period, so it
    // fits the arrays.
    while (span < kCipherTable)
        span += period;
    std::array<uint8_t, kMaxCipherPeriod + kCipherTable> keys{};
    std::array<uint8_t, kMaxCipherPeriod + kCipherTable> xors{};
    for (size_t p = 0; p < span; ++p) {
        keys[p] = static_cast<uint8_t>(key[(k + p) % key_length]);
        xors[p] = xor_byte((j + p) % xor_length);
    }
    int64_t i = 0;
    for (; size - i >= static_cast<int64_t>(span); i += static_cast<int64_t>(span)) {
        uint8_t* at = buf + i;
        size_t p = 0;
        // A span of 728 gives 11 blocks of 64 and 24 single bytes.
        for (; p + kCipherBlock <= span; p += kCipherBlock)
            for (size_t b = 0; b < kCipherBlock; ++b)
                at[p + b] = transform(at[p + b], keys[p + b], xors[p + b]);
        for (; p < span; ++p)
            at[p] = transform(at[p], keys[p], xors[p]);
    }
    // Fewer than span bytes are left, and they start again at the table's first entry.
    for (size_t p = 0; i < size; ++i, ++p)
        buf[i] = transform(buf[i], keys[p], xors[p]);
    // Both counters advance by the whole buffer. A chunk of 1048576 bytes moves k from 0 to 32 in
    // a key of 56.
    k = (k + static_cast<size_t>(size % static_cast<int64_t>(key_length))) % key_length;
    j = (j + static_cast<size_t>(size % static_cast<int64_t>(xor_length))) % xor_length;
}

// Byte 250 with key 10 and XOR byte 3 gives 260, kept as 4, then 7. DecodeByte undoes the steps in
// reverse order: 7 becomes 4, and 4 - 10 wraps back to 250.
struct EncodeByte {
    uint8_t operator()(uint8_t b, uint8_t k, uint8_t x) const { return static_cast<uint8_t>((b + k) ^ x); }
};
struct DecodeByte {
    uint8_t operator()(uint8_t b, uint8_t k, uint8_t x) const { return static_cast<uint8_t>((b ^ x) - k); }
};

template <class Transform>
void run_cipher_on_stream(const std::string& key, const std::u16string& key_xor, TStream& stream,
                          Transform transform) {
    if (key.empty())
        return;
    size_t k = 0;
    size_t j = 0;
    std::vector<uint8_t> buffer;
    for (;;) {
        const int64_t start = stream.GetPosition();
        const int64_t count = std::min(stream.Remaining(), kCipherChunk);
        if (count <= 0)
            break;
        buffer.resize(static_cast<size_t>(count));
        stream.ReadBuffer(buffer.data(), count);
        run_cipher(key, key_xor, buffer.data(), count, k, j, transform);
        // Reading moved the position past the chunk; going back overwrites it in place, and the
        // write leaves the position at the next chunk.
        stream.Seek(start, soBeginning);
        stream.WriteBuffer(buffer.data(), count);
    }
}

// Settings hold UTF-8; the XOR key is a UTF-16 text and the key single-byte characters.
LmvCipherKeys keys_or_defaults(const std::string& xor_key, const std::string& key, const char* default_xor,
                               const char* default_key) {
    // Each key falls back on its own, so a setting may replace one and leave the other at its
    // default.
    return {utf8_to_utf16(xor_key.empty() ? std::string(default_xor) : xor_key),
            utf8_to_cp1252(key.empty() ? std::string(default_key) : key)};
}

} // namespace

void T_LmvCipher::Encode(const std::string& Key, uint8_t* Buf, int64_t Size) const {
    if (Key.empty())
        return;
    size_t k = 0;
    size_t j = 0;
    run_cipher(Key, keyXOR, Buf, Size, k, j, EncodeByte{});
}

void T_LmvCipher::Decode(const std::string& Key, uint8_t* Buf, int64_t Size) const {
    if (Key.empty())
        return;
    size_t k = 0;
    size_t j = 0;
    run_cipher(Key, keyXOR, Buf, Size, k, j, DecodeByte{});
}

void T_LmvCipher::EncodeStream(const std::string& Key, TStream& p_stream) const {
    run_cipher_on_stream(Key, keyXOR, p_stream, EncodeByte{});
}

void T_LmvCipher::DecodeStream(const std::string& Key, TStream& p_stream) const {
    run_cipher_on_stream(Key, keyXOR, p_stream, DecodeByte{});
}

LmvCipherKeys sail_design_cipher_keys(const ConfigFileCiphersGroup& p_settings) {
    const ConfigFileCiphersGroup& c = p_settings;
    return keys_or_defaults(c.DesignXorKey, c.DesignKey, c.kDefaultDesignXorKey, c.kDefaultDesignKey);
}

LmvCipherKeys viewer_project_cipher_keys(const ConfigFileCiphersGroup& p_settings) {
    const ConfigFileCiphersGroup& c = p_settings;
    return keys_or_defaults(c.ProjectXorKey, c.ProjectKey, c.kDefaultProjectXorKey, c.kDefaultProjectKey);
}

LmvCipherKeys material_mapping_cipher_keys(const ConfigFileCiphersGroup& p_settings) {
    const ConfigFileCiphersGroup& c = p_settings;
    return keys_or_defaults(c.MaterialMappingXorKey, c.MaterialMappingKey, c.kDefaultMaterialMappingXorKey,
                            c.kDefaultMaterialMappingKey);
}

namespace {

const ConfigFileCiphersGroup& program_cipher_settings() {
    return tarvano_software().GetSettings().f_config.FileCiphers;
}

} // namespace

LmvCipherKeys sail_design_cipher_keys() {
    return sail_design_cipher_keys(program_cipher_settings());
}

LmvCipherKeys viewer_project_cipher_keys() {
    return viewer_project_cipher_keys(program_cipher_settings());
}

LmvCipherKeys material_mapping_cipher_keys() {
    return material_mapping_cipher_keys(program_cipher_settings());
}

} // namespace tv
