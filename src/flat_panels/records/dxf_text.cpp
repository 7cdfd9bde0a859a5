/*
 * Turns the bytes of a DXF file into UTF-8 lines or a reason for refusing them, and keeps the
 * tally of what a reader skips. DecodeDxfText leads: it looks for binary data, settles the
 * encoding from a byte-order mark or from two header variables, converts line by line, and lastly
 * checks the structure of the decoded lines. The header is searched in undecoded lines, because
 * its values decide how the rest is decoded. DxfSkipped stands apart from the decoding and holds
 * two maps under the same kind names, one of counts and one of reasons.
 */
#include "flat_panels/records/dxf_text.h"

#include "foundation/code_pages.h"
#include "platform/codecs.h"
#include "platform/notifier.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace tv {

namespace {

constexpr std::string_view kBinaryDxfSentinel = "AutoCAD Binary DXF";
// A text file has no NUL byte; looking at its beginning is enough to tell a picture or an archive.
constexpr size_t kBinaryProbeBytes = 65536;
// The header variables lie in the first lines; a file whose header is longer has none we use.
constexpr size_t kHeaderProbeLines = 20000;
// The first version whose texts are UTF-8.
constexpr int kFirstUtf8Version = 1021;

// Accepts digits with an optional leading minus, blanks around them ignored: "  0" and "-1" pass,
// "1.5" does not. The size of the number is not checked.
bool is_group_code(std::string_view p_line) {
    const std::string_view t = trim_view(p_line);
    if (t.empty())
        return false;
    const size_t start = t.front() == '-' ? 1 : 0;
    // The size test turns away a lone "-", for which all_of would see an empty range and answer
    // true.
    return start < t.size() &&
           std::all_of(t.begin() + static_cast<std::ptrdiff_t>(start), t.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The number of an AutoCAD version name ("AC1015" gives 1015); 0 when it is none.
int version_number(std::string_view p_value) {
    const std::string_view t = trim_view(p_value);
    // The fixed length of six leaves exactly four digits after the prefix, so n stays at 9999 or
    // below and cannot overflow.
    if (t.size() != 6 || !same_text_ascii(t.substr(0, 2), "AC"))
        return 0;
    int n = 0;
    for (const char c : t.substr(2)) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0)
            return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The values of $ACADVER and $DWGCODEPAGE in the header of the raw lines.
void header_variables(const std::vector<std::string_view>& p_lines, std::string& pv_version,
                      std::string& pv_codePage) {
    const size_t end = std::min(p_lines.size(), kHeaderProbeLines);
    // A variable takes three lines: its name, the group code of the value, then the value, which
    // is why i + 2 is read. The bound adds to i instead of subtracting from end, since an unsigned
    // end below 3 would wrap round.
    for (size_t i = 0; i + 3 < end; ++i) {
        const std::string_view t = trim_view(p_lines[i]);
        // The first ENDSEC closes the search, so the same names further down the file, in a text
        // for instance, cannot replace the header values.
        if (t == "ENDSEC")
            return;
        if (t == "$ACADVER")
            pv_version = trim_text(p_lines[i + 2]);
        else if (t == "$DWGCODEPAGE")
            pv_codePage = trim_text(p_lines[i + 2]);
    }
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Every \U+XXXX of a line becomes its character.
std::string decode_unicode_escapes(std::string p_line) {
    size_t at = p_line.find("\\U+");
    if (at == std::string::npos)
        return p_line;
    std::string out;
    size_t from = 0;
    // After a decoded escape the search resumes just behind it; after a rejected one it resumes
    // one character further, and the rejected text stays because from has not moved. For
    // "A\U+00E9B", at is 1: "A" and the character E9 are written, from becomes 8 and the tail adds
    // "B".
    for (; at != std::string::npos; at = p_line.find("\\U+", at + 1)) {
        // An escape takes seven characters. If this one does not fit before the end, no later one
        // can, so the loop ends and the tail is copied as it stands.
        if (at + 7 > p_line.size())
            break;
        char32_t code = 0;
        bool hex = true;
        for (size_t k = 0; k < 4 && hex; ++k) {
            const int d = hex_digit(p_line[at + 3 + k]);
            hex = d >= 0;
            code = code * 16 + static_cast<char32_t>(d < 0 ? 0 : d);
        }
        // A surrogate is no character of its own.
        if (!hex || (code >= 0xD800 && code <= 0xDFFF))
            continue;
        out.append(p_line, from, at - from);
        utf8_append(out, code);
        // from passes the whole escape, while at stops on its last digit because the loop step
        // adds one more.
        from = at + 7;
        at += 6;
    }
    out.append(p_line, from, std::string::npos);
    return out;
}

bool is_ascii(std::string_view p_line) {
    return ascii_prefix_length(p_line) == p_line.size();
}

// Why the lines hold no DXF drawing; empty when they may.
std::string structure_refusal(const std::vector<std::string>& p_lines) {
    // Blank lines at the beginning are passed over; the first line with content must be a group
    // code.
    const auto first = std::find_if(p_lines.begin(), p_lines.end(),
                                    [](const std::string& l) { return !trim_view(l).empty(); });
    if (first == p_lines.end())
        return "the file is empty";
    if (!is_group_code(*first))
        return "it does not begin with a group code";
    // One SECTION or EOF directly after a "0" line is enough. The scan compares neighbouring lines
    // without following the code and value pairs, so blank lines at the beginning do not disturb
    // it.
    for (size_t i = 0; i + 1 < p_lines.size(); ++i)
        if (trim_view(p_lines[i]) == "0") {
            const std::string_view v = trim_view(p_lines[i + 1]);
            if (same_text_ascii(v, "SECTION") || same_text_ascii(v, "EOF"))
                return {};
        }
    return "it has no SECTION and no EOF marker";
}

} // namespace

// The order of the tests matters: ANSI_1252 and DOS932 have to be caught before the general ANSI_
// and DOS prefixes, which would give them other names. The prefixes are compared in upper case, so
// "iso8859-2" gives "ISO-8859-2".
std::string DxfCodePageConverterName(std::string_view p_dwgCodePage) {
    const std::string name = ascii_upper(trim_view(p_dwgCodePage));
    if (name.empty() || name == "ANSI_1252")
        return {};
    if (name.starts_with("ANSI_"))
        return "windows-" + name.substr(5);
    if (name == "DOS932")
        return "windows-932";
    if (name.starts_with("DOS"))
        return "ibm-" + name.substr(3);
    if (name.starts_with("ISO8859-"))
        return "ISO-8859-" + name.substr(8);
    if (name == "MACINTOSH")
        return "macintosh";
    if (name == "KSC5601")
        return "windows-949";
    if (name == "BIG5" || name == "GB2312")
        return ascii_lower(name);
    // A name that fits no rule is passed on in its own spelling; DecodeDxfText finds out whether a
    // converter of that name exists.
    return std::string(trim_view(p_dwgCodePage));
}

DxfText DecodeDxfText(std::string_view p_bytes) {
    DxfText text;
    if (p_bytes.substr(0, kBinaryDxfSentinel.size()) == kBinaryDxfSentinel) {
        text.refusal = "it is a binary DXF file; only text DXF files can be read";
        return text;
    }
    const BomDetection bom = detect_bom(p_bytes);
    // This test must come before the search for NUL bytes, as UTF-16 text holds a zero byte for
    // each ASCII character. With a mark, the header variables are not consulted and \U+XXXX
    // escapes stay as written.
    if (bom.encoding == TextEncoding::UTF16LE || bom.encoding == TextEncoding::UTF16BE ||
        bom.encoding == TextEncoding::UTF8) {
        ForEachTextLine(p_bytes, [&text](std::string_view l) {
            text.lines.emplace_back(l);
            return true;
        });
    } else {
        const std::string_view probe = p_bytes.substr(0, kBinaryProbeBytes);
        if (probe.find('\0') != std::string_view::npos) {
            text.refusal = "it is not a text file";
            return text;
        }
        // Lines are first cut as views on the bytes; the strings are made once the encoding is
        // known.
        std::vector<std::string_view> raw;
        ForEachByteLine(p_bytes, [&raw](std::string_view l) {
            raw.push_back(l);
            return true;
        });
        std::string version;
        std::string codePage;
        header_variables(raw, version, codePage);
        text.lines.reserve(raw.size());
        // ASCII alone with no escape in it, as files of numbers and names are, reads the same in
        // every code page: its lines are taken as they stand.
        const bool plain =
            ascii_prefix_length(p_bytes) == p_bytes.size() && p_bytes.find("\\U+") == std::string_view::npos;
        // A missing version with a code page present goes to the other branch, and so does a
        // version that cannot be read, since it counts as 0. "AC1032" comes here whatever code
        // page is named.
        if (version_number(version) >= kFirstUtf8Version || (version.empty() && codePage.empty())) {
            for (const std::string_view l : raw)
                text.lines.push_back(plain || is_ascii(l) ? std::string(l) : utf8_or_cp1252_to_utf8(l));
        } else {
            const std::string converterName = DxfCodePageConverterName(codePage);
            // A null decoder stands for Windows-1252, whether the name was empty or its converter
            // turned out invalid.
            std::unique_ptr<CodePageDecoder> decoder;
            if (!converterName.empty()) {
                decoder = std::make_unique<CodePageDecoder>(converterName);
                if (!decoder->IsValid()) {
                    Log("DXF: the code page " + codePage + " is unknown; the texts are read as Windows-1252");
                    decoder.reset();
                }
            }
            for (const std::string_view l : raw) {
                if (plain) {
                    text.lines.emplace_back(l);
                    continue;
                }
                std::string line;
                // An ASCII line skips the converter but not the escape decoding, because an escape
                // is itself written in ASCII.
                if (is_ascii(l))
                    line = std::string(l);
                else
                    line = decoder != nullptr ? decoder->Decode(l) : cp1252_to_utf8(l);
                // Escapes are decoded after the code page conversion; the other way round, the
                // UTF-8 bytes they produce would be converted a second time.
                text.lines.push_back(decode_unicode_escapes(std::move(line)));
            }
        }
    }
    text.refusal = structure_refusal(text.lines);
    // A refused text keeps no lines, so a caller never finds both a refusal and content.
    if (!text.refusal.empty())
        text.lines.clear();
    return text;
}

void DxfSkipped::Add(const std::string& p_kind, int64_t p_count, const std::string& p_why) {
    f_counts[p_kind] += p_count;
    // emplace leaves an existing entry alone: the first reason given for a kind stays, while its
    // count goes on growing.
    if (!p_why.empty())
        f_why.emplace(p_kind, p_why);
}

// Merges through the other Add, so counts are summed and a reason already held here wins over the
// one from p_other.
void DxfSkipped::Add(const DxfSkipped& p_other) {
    for (const auto& [kind, count] : p_other.f_counts) {
        const auto why = p_other.f_why.find(kind);
        Add(kind, count, why != p_other.f_why.end() ? why->second : std::string());
    }
}

std::string DxfSkipped::Text() const {
    std::string out;
    for (const auto& [kind, count] : f_counts) {
        if (!out.empty())
            out += ", ";
        out += std::to_string(count) + " " + kind;
        if (const auto why = f_why.find(kind); why != f_why.end())
            out += " (" + why->second + ")";
    }
    return out;
}

std::string DxfCountText(int64_t p_count) {
    const std::string chiffres = std::to_string(p_count);
    std::string texte;
    for (size_t i = 0; i < chiffres.size(); ++i) {
        // A space goes in where the digits left are a multiple of three, except right after a
        // minus: -1234567 gives "-1 234 567" and -123 stays "-123".
        if (i > 0 && chiffres[i - 1] != '-' && (chiffres.size() - i) % 3 == 0)
            texte += ' ';
        texte += chiffres[i];
    }
    return texte;
}

// VERTEX and SEQEND follow another entity as parts of it; taken as entities, one polyline would
// count many times.
bool IsDxfStructureRecord(std::string_view p_name) {
    for (const char* name : {"SECTION", "ENDSEC", "BLOCK", "ENDBLK", "SEQEND", "VERTEX", "EOF"})
        if (same_text_ascii(p_name, name))
            return true;
    return false;
}

} // namespace tv
