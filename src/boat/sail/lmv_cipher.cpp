#include "boat/sail/lmv_cipher.h"

#include "platform/codecs.h"
#include "platform/stream.h"
#include "settings/config_record.h"
#include "settings/tarvano_software.h"

#include <algorithm>
#include <vector>

namespace tv {

namespace {

// Streams are transformed in chunks of this size.
constexpr int64_t kCipherChunk = 1048576;

template <class Transform>
void run_cipher(const std::string& key, const std::u16string& key_xor, uint8_t* buf, int64_t size, size_t& k,
                size_t& j, Transform transform) {
    for (int64_t i = 0; i < size; ++i) {
        const uint8_t x = key_xor.empty() ? 0 : static_cast<uint8_t>(key_xor[j] & 0xFF);
        buf[i] = transform(buf[i], static_cast<uint8_t>(key[k]), x);
        if (++k == key.size())
            k = 0;
        if (!key_xor.empty() && ++j == key_xor.size())
            j = 0;
    }
}

uint8_t encode_byte(uint8_t b, uint8_t k, uint8_t x) {
    return static_cast<uint8_t>((b + k) ^ x);
}
uint8_t decode_byte(uint8_t b, uint8_t k, uint8_t x) {
    return static_cast<uint8_t>((b ^ x) - k);
}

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
        stream.Seek(start, soBeginning);
        stream.WriteBuffer(buffer.data(), count);
    }
}

// Settings hold UTF-8; the XOR key is a UTF-16 text and the key single-byte characters.
LmvCipherKeys keys_or_defaults(const std::string& xor_key, const std::string& key, const char* default_xor,
                               const char* default_key) {
    return {utf8_to_utf16(xor_key.empty() ? std::string(default_xor) : xor_key),
            utf8_to_cp1252(key.empty() ? std::string(default_key) : key)};
}

} // namespace

void T_LmvCipher::Encode(const std::string& Key, uint8_t* Buf, int64_t Size) const {
    if (Key.empty())
        return;
    size_t k = 0;
    size_t j = 0;
    run_cipher(Key, keyXOR, Buf, Size, k, j, encode_byte);
}

void T_LmvCipher::Decode(const std::string& Key, uint8_t* Buf, int64_t Size) const {
    if (Key.empty())
        return;
    size_t k = 0;
    size_t j = 0;
    run_cipher(Key, keyXOR, Buf, Size, k, j, decode_byte);
}

void T_LmvCipher::EncodeStream(const std::string& Key, TStream& p_stream) const {
    run_cipher_on_stream(Key, keyXOR, p_stream, encode_byte);
}

void T_LmvCipher::DecodeStream(const std::string& Key, TStream& p_stream) const {
    run_cipher_on_stream(Key, keyXOR, p_stream, decode_byte);
}

LmvCipherKeys sail_design_cipher_keys() {
    const ConfigFileCiphersGroup& c = tarvano_software().GetSettings().f_config.FileCiphers;
    return keys_or_defaults(c.DesignXorKey, c.DesignKey, c.kDefaultDesignXorKey, c.kDefaultDesignKey);
}

LmvCipherKeys viewer_project_cipher_keys() {
    const ConfigFileCiphersGroup& c = tarvano_software().GetSettings().f_config.FileCiphers;
    return keys_or_defaults(c.ProjectXorKey, c.ProjectKey, c.kDefaultProjectXorKey, c.kDefaultProjectKey);
}

LmvCipherKeys material_mapping_cipher_keys() {
    const ConfigFileCiphersGroup& c = tarvano_software().GetSettings().f_config.FileCiphers;
    return keys_or_defaults(c.MaterialMappingXorKey, c.MaterialMappingKey, c.kDefaultMaterialMappingXorKey,
                            c.kDefaultMaterialMappingKey);
}

} // namespace tv
