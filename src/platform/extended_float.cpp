// The 10-byte extended float codec of the byte streams.
#include "platform/stream.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace tv {

namespace {

constexpr int kExtendedBias = 16383;
constexpr int kFloatBias = 127;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

} // namespace

t_extended_bytes float_to_extended(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const uint32_t exponent = (bits >> 23) & 0xFF;
    const uint32_t fraction = bits & 0x7FFFFF;
    uint64_t significand = 0;
    uint32_t ext_exponent = 0;
    if (exponent == 0xFF) {
        // Infinity keeps a bare integer bit; a NaN keeps its payload in the top fraction bits.
        ext_exponent = 0x7FFF;
        significand = kIntegerBit | (uint64_t{fraction} << 40);
    } else if (exponent != 0) {
        ext_exponent = static_cast<uint32_t>(static_cast<int>(exponent) - kFloatBias + kExtendedBias);
        significand = kIntegerBit | (uint64_t{fraction} << 40);
    } else if (fraction != 0) {
        // A float subnormal is a normal extended number: shift its leading one to the integer bit.
        const int lead = std::countl_zero(fraction) - 9; // zeros below bit 22
        significand = uint64_t{fraction} << (40 + lead + 1);
        ext_exponent = static_cast<uint32_t>(1 - kFloatBias + kExtendedBias - 1 - lead);
    }
    t_extended_bytes out{};
    for (size_t i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(significand >> (8 * i));
    const uint32_t top = ext_exponent | (negative ? 0x8000u : 0u);
    out[8] = static_cast<uint8_t>(top & 0xFF);
    out[9] = static_cast<uint8_t>(top >> 8);
    return out;
}

float extended_to_float(const t_extended_bytes& bytes) {
    uint64_t significand = 0;
    for (size_t i = 0; i < 8; ++i)
        significand |= uint64_t{bytes[i]} << (8 * i);
    const uint32_t top = uint32_t{bytes[8]} | (uint32_t{bytes[9]} << 8);
    const bool negative = (top & 0x8000) != 0;
    const int exponent = static_cast<int>(top & 0x7FFF);
    const uint32_t sign = negative ? 0x80000000u : 0u;
    const auto with_sign = [sign](uint32_t magnitude) { return std::bit_cast<float>(sign | magnitude); };

    if (exponent != 0 && (significand & kIntegerBit) == 0)
        return with_sign(0x7FC00000u); // unnormal
    if (exponent == 0x7FFF)
        return (significand & ~kIntegerBit) == 0 ? with_sign(0x7F800000u) : with_sign(0x7FC00000u);
    if (significand == 0)
        return with_sign(0);
    if (exponent == 0)
        return with_sign(0); // extended subnormals lie far below the smallest float

    // value = significand * 2^(e - 63), the integer bit set.
    const int e = exponent - kExtendedBias;
    if (e > kFloatBias)
        return with_sign(0x7F800000u);
    // Bits to drop: 40 for a normal float result, more as the result goes subnormal.
    int shift = 40;
    if (e < 1 - kFloatBias)
        shift += (1 - kFloatBias) - e;
    if (shift > 65)
        return with_sign(0); // below half the smallest subnormal
    const unsigned __int128 wide = significand;
    uint64_t kept = static_cast<uint64_t>(wide >> shift);
    const unsigned __int128 rest = wide - (static_cast<unsigned __int128>(kept) << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest > half || (rest == half && (kept & 1) != 0))
        ++kept;
    if (shift > 40)
        return with_sign(static_cast<uint32_t>(kept)); // subnormal; a carry gives the smallest normal
    // kept holds the integer bit (2^23); adding it to the field below lifts the exponent by one,
    // and a carry out of the significand lifts it once more, up to the infinity pattern.
    const uint64_t magnitude = (static_cast<uint64_t>(e + kFloatBias - 1) << 23) + kept;
    return with_sign(static_cast<uint32_t>(std::min<uint64_t>(magnitude, 0x7F800000u)));
}

float TStream::ReadExtended() {
    t_extended_bytes bytes{};
    ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return extended_to_float(bytes);
}

void TStream::WriteExtended(float value) {
    const t_extended_bytes bytes = float_to_extended(value);
    WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

} // namespace tv
