// The keyed byte-wise stream cipher of the design blocks, the viewer project files and the
// material mapping files. It only scrambles the program's own file forms so that they are not
// read as plain data; it is no protection and is never used as one.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

class TStream;
struct ConfigFileCiphersGroup;

class T_LmvCipher {
public:
    // The XOR key is a UTF-16 text; only the low byte of each code unit takes part.
    explicit T_LmvCipher(std::u16string p_keyXOR = {}) : keyXOR(std::move(p_keyXOR)) {}

    // Buf[i] := ((Buf[i] + Key[k]) mod 256) xor low byte of keyXOR[j], k and j both starting at
    // the first character for every call and wrapping at the end of their key. Nothing happens
    // when Key is empty.
    void Encode(const std::string& Key, uint8_t* Buf, int64_t Size) const;
    // The inverse of Encode.
    void Decode(const std::string& Key, uint8_t* Buf, int64_t Size) const;
    // Transform in place every byte from the stream's position to its end; the keys restart at
    // that position.
    void EncodeStream(const std::string& Key, TStream& p_stream) const;
    void DecodeStream(const std::string& Key, TStream& p_stream) const;

    std::u16string keyXOR;
};

// The two keys of one file form.
struct LmvCipherKeys {
    std::u16string xor_key;
    std::string key;
};

// The keys of each file form, from the settings group FileCiphers it is handed; an empty setting
// (also before the settings are loaded) gives the value every stored file uses. A reader or
// writer takes its keys once and hands them to each block, rather than asking the settings again.
LmvCipherKeys sail_design_cipher_keys(const ConfigFileCiphersGroup& p_settings);
LmvCipherKeys viewer_project_cipher_keys(const ConfigFileCiphersGroup& p_settings);
LmvCipherKeys material_mapping_cipher_keys(const ConfigFileCiphersGroup& p_settings);
// The same from the program's settings.
LmvCipherKeys sail_design_cipher_keys();
LmvCipherKeys viewer_project_cipher_keys();
LmvCipherKeys material_mapping_cipher_keys();

} // namespace tv
