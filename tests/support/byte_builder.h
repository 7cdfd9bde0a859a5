// Builds little-endian byte layouts by hand for reader fixtures.
#pragma once

#include "platform/stream.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv::test {

class ByteBuilder {
public:
    ByteBuilder& i8(int8_t v);
    ByteBuilder& i16(int16_t v);
    ByteBuilder& i32(int32_t v);
    ByteBuilder& i64(int64_t v);
    ByteBuilder& u8(uint8_t v);
    ByteBuilder& u16(uint16_t v);
    ByteBuilder& u32(uint32_t v);
    ByteBuilder& u64(uint64_t v);
    ByteBuilder& single(float v);
    ByteBuilder& dbl(double v);
    // 10 bytes: the value as an x87 extended float (float_to_extended).
    ByteBuilder& extended(float v);
    ByteBuilder& boolean(bool v);
    ByteBuilder& bytes(std::initializer_list<uint8_t> v);
    ByteBuilder& raw(std::string_view v);

    // 256 bytes: a length byte, the text in Windows-1252 (cut to 255 bytes), zero bytes after.
    ByteBuilder& short_string(std::string_view utf8);
    // The same with bytes taken as they are, for texts that are already Windows-1252.
    ByteBuilder& short_string_ansi(std::string_view bytes);
    // 9 bytes: the date digits (up to 8) and zero bytes after them.
    ByteBuilder& stamp(std::string_view digits);
    // A 32-bit count of UTF-16 code units, then the UTF-16LE bytes.
    ByteBuilder& utf16_string(std::string_view utf8);

    const std::vector<uint8_t>& data() const { return f_data; }
    size_t size() const { return f_data.size(); }
    std::string str() const { return std::string(f_data.begin(), f_data.end()); }
    // A memory stream holding the bytes, at position 0.
    std::unique_ptr<TMemoryStream> stream() const;

private:
    template <typename U> ByteBuilder& le(U v);
    std::vector<uint8_t> f_data;
};

} // namespace tv::test
