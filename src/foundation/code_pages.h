// Text in the code pages of files made on other systems, decoded to UTF-8 through ICU's
// converters. Windows-1252, the files' usual encoding, has its own exact codec in platform/codecs.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tv {

class CodePageDecoder {
public:
    // p_icuName is an ICU converter name or alias ("windows-1251", "ibm-866", "ISO-8859-2").
    explicit CodePageDecoder(const std::string& p_icuName);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    // False when ICU has no converter of that name; Decode then gives nothing.
    bool IsValid() const;
    // The bytes as UTF-8; a byte sequence that is no character of the code page becomes U+FFFD.
    std::string Decode(std::string_view p_bytes);

private:
    struct Converter;
    std::unique_ptr<Converter> f_converter;
};

} // namespace tv
