/*
 * Builds binary test data by appending to one byte buffer, each call returning the builder so that
 * calls can be chained in the order of the fields. Integers, singles and doubles are reduced to an
 * unsigned value of the same width and written low byte first, whatever the host's byte order;
 * text goes in as raw bytes, padded fields or counted units.
 */
#include "support/byte_builder.h"

#include "platform/codecs.h"

#include <algorithm>
#include <bit>

namespace tv::test {

template <typename U> ByteBuilder& ByteBuilder::le(U v) {
    for (size_t i = 0; i < sizeof(U); ++i)
        f_data.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
}

ByteBuilder& ByteBuilder::i8(int8_t v) {
    // The cast keeps the two's complement bits: -2 as an i16 is 0xFFFE, written FE FF.
    return le(static_cast<uint8_t>(v));
}
ByteBuilder& ByteBuilder::i16(int16_t v) {
    return le(static_cast<uint16_t>(v));
}
ByteBuilder& ByteBuilder::i32(int32_t v) {
    return le(static_cast<uint32_t>(v));
}
ByteBuilder& ByteBuilder::i64(int64_t v) {
    return le(static_cast<uint64_t>(v));
}
ByteBuilder& ByteBuilder::u8(uint8_t v) {
    return le(v);
}
ByteBuilder& ByteBuilder::u16(uint16_t v) {
    return le(v);
}
ByteBuilder& ByteBuilder::u32(uint32_t v) {
    return le(v);
}
ByteBuilder& ByteBuilder::u64(uint64_t v) {
    return le(v);
}
ByteBuilder& ByteBuilder::single(float v) {
    // The bits are kept, not the value converted: 1.0f is 0x3F800000, written 00 00 80 3F.
    return le(std::bit_cast<uint32_t>(v));
}
ByteBuilder& ByteBuilder::dbl(double v) {
    return le(std::bit_cast<uint64_t>(v));
}
ByteBuilder& ByteBuilder::extended(float v) {
    const t_extended_bytes bytes = float_to_extended(v);
    f_data.insert(f_data.end(), bytes.begin(), bytes.end());
    return *this;
}
ByteBuilder& ByteBuilder::boolean(bool v) {
    return u8(v ? 1 : 0);
}

ByteBuilder& ByteBuilder::bytes(std::initializer_list<uint8_t> v) {
    f_data.insert(f_data.end(), v.begin(), v.end());
    return *this;
}

ByteBuilder& ByteBuilder::raw(std::string_view v) {
    f_data.insert(f_data.end(), v.begin(), v.end());
    return *this;
}

ByteBuilder& ByteBuilder::short_string(std::string_view utf8) {
    // Converted first, so that the length byte and the limit of 255 count single-byte characters,
    // not UTF-8 bytes.
    return short_string_ansi(utf8_to_cp1252(utf8));
}

ByteBuilder& ByteBuilder::short_string_ansi(std::string_view bytes) {
    // The field takes 256 bytes whatever the text: "abc" gives the length 3, its three bytes and
    // 252 zeros. Longer text is cut at 255, the most the length byte can hold.
    size_t n = std::min<size_t>(bytes.size(), 255);
    f_data.push_back(static_cast<uint8_t>(n));
    raw(bytes.substr(0, n));
    f_data.insert(f_data.end(), 255 - n, 0);
    return *this;
}

ByteBuilder& ByteBuilder::stamp(std::string_view digits) {
    // Nine bytes in all: at most 8 digits, then zeros, so at least one zero ends the field.
    size_t n = std::min<size_t>(digits.size(), 8);
    raw(digits.substr(0, n));
    f_data.insert(f_data.end(), 9 - n, 0);
    return *this;
}

ByteBuilder& ByteBuilder::utf16_string(std::string_view utf8) {
    std::string units = utf8_to_utf16le(utf8);
    // The count is in 16-bit units, not bytes or characters: a character outside the basic plane
    // counts as two.
    i32(static_cast<int32_t>(units.size() / 2));
    return raw(units);
}

std::unique_ptr<TMemoryStream> ByteBuilder::stream() const {
    auto s = std::make_unique<TMemoryStream>();
    s->WriteBuffer(f_data.data(), static_cast<int64_t>(f_data.size()));
    // Rewound so that a reader starts at the first byte written.
    s->SetPosition(0);
    return s;
}

} // namespace tv::test
