/*
 * Decodes bytes of a named code page to UTF-8 in two steps: ICU turns them into UTF-16, and
 * utf16_to_utf8 does the rest. The constructor opens one ICU converter that later Decode calls
 * reuse, and the nested struct closes it. A failed open leaves its pointer null, which IsValid
 * reports and Decode answers with an empty string.
 */
#include "foundation/code_pages.h"

#include "platform/codecs.h"

#include <unicode/ucnv.h>

#include <climits>

namespace tv {

struct CodePageDecoder::Converter {
    UConverter* converter = nullptr;
    ~Converter() {
        if (converter != nullptr)
            ucnv_close(converter);
    }
};

CodePageDecoder::CodePageDecoder(const std::string& p_icuName) : f_converter(std::make_unique<Converter>()) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(p_icuName.c_str(), &status);
    if (U_FAILURE(status)) {
        if (converter != nullptr)
            ucnv_close(converter);
        return;
    }
    f_converter->converter = converter;
}

// Defaulted here because unique_ptr must see the whole of Converter to delete it.
CodePageDecoder::~CodePageDecoder() = default;

bool CodePageDecoder::IsValid() const {
    return f_converter->converter != nullptr;
}

std::string CodePageDecoder::Decode(std::string_view p_bytes) {
    // ICU takes int32_t lengths, so twice the byte count has to fit one.
    if (!IsValid() || p_bytes.empty() || p_bytes.size() > INT32_MAX / 2)
        return {};
    // One byte never makes more than two UTF-16 units.
    std::u16string units(p_bytes.size() * 2, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(f_converter->converter);
    const int32_t length =
        ucnv_toUChars(f_converter->converter, units.data(), static_cast<int32_t>(units.size()),
                      p_bytes.data(), static_cast<int32_t>(p_bytes.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return {};
    units.resize(static_cast<size_t>(length));
    return utf16_to_utf8(units);
}

} // namespace tv
