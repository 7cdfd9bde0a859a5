// Cutter files of a flat panel in the two Lectra layouts, FLI and FOR: 16-bit words, most
// significant byte first, written and read back.
#include "flat_panels/image_base.h"

#include "foundation/tolerances.h"
#include "platform/codecs.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/stream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace tv {

namespace {

// The FLI layout's room: index entries and data words (the two leading zero words included).
constexpr int32_t kFliMaxIndexEntries = 200;
constexpr int32_t kFliMaxDataWords = 801;
// Words before the first index entry. Reader and writer share this figure, so changing it moves
// both the place where entries start and the smallest length that is accepted.
constexpr int32_t kFliHeaderWords = 37;
constexpr int32_t kForHeaderWords = 71;

// In the FLI layout these points have no index entry and no length word of their own; they travel
// as extra coordinate pairs in the group of the point they follow.
bool is_curve_tipe(int32_t p_tipe) {
    return p_tipe == kTipeOutlineArc || p_tipe == kTipeTraceArc || p_tipe == kTipeCutArc;
}

// Goes through unsigned 64 bits, so a negative value wraps to its two's complement: -28 becomes
// 0xFFE4. Bits above the sixteenth are dropped without an error.
uint16_t low_word(int64_t p_value) {
    return static_cast<uint16_t>(static_cast<uint64_t>(p_value) & 0xFFFFu);
}

// The code of one character of a name.
int32_t name_char_code(unsigned char c) {
    // Digits take 30 to 39, above the letters' 1 to 26, so that each code is a base-40 digit.
    if (c >= '0' && c <= '9')
        return c - 18;
    // The remainder folds case: 'A' (65) and 'a' (97) both give 1. A remainder above 26 becomes 0,
    // as for '_' (95), which gives 31; a space gives 0 as well.
    const int32_t code = c % 32;
    return code > 26 ? 0 : code;
}

// Writes the words, most significant byte first, under a temporary name renamed when complete.
void write_words(const std::string& p_nomFic, const std::vector<uint16_t>& p_words) {
    std::string bytes;
    bytes.reserve(p_words.size() * 2);
    for (const uint16_t w : p_words) {
        bytes.push_back(static_cast<char>(w >> 8));
        bytes.push_back(static_cast<char>(w & 0xFF));
    }
    write_file_atomically(p_nomFic, bytes.data(), bytes.size());
}

void append_words(std::vector<uint16_t>& pv_words, std::initializer_list<uint16_t> p_values) {
    pv_words.insert(pv_words.end(), p_values);
}

// Point types and modes stand low byte first in an FLI index entry, while write_words puts the
// high byte first. Swapping beforehand makes 3 come out as bytes 03 00; exchanged() undoes it on
// reading.
uint16_t swap_bytes(uint16_t w) {
    return static_cast<uint16_t>((w >> 8) | (w << 8));
}

std::string file_name_of(const std::string& p_path) {
    return std::filesystem::path(p_path).filename().string();
}

// A FOR length as its pair of words (high, low).
std::array<uint16_t, 2> for_length_pair(double L) {
    // The length in ten-thousandths is high * 65536 + low, hence the divisor 65536 / 10000 =
    // 6.5536. For L = 10, q is about 1.53, high is 1 and low is 100000 - 65536 = 34464.
    const double q = L / 6.5536;
    double high = std::trunc(q);
    // A quotient a hair under a whole number would be cut to the number below, leaving a low part
    // of nearly 65536 that wraps to about 0 and loses a whole high step.
    if (std::fabs(q - std::round(q)) <= 1e-10)
        high = std::round(q);
    double low = L * 10000.0 - high * 65536.0;
    // For a whole number the sixteen bits stay the same, but a fraction is then cut towards zero
    // from the negative side: 34464.7 becomes -31071.3, then -31071, which is stored as 34465.
    if (low > 32767.0)
        low -= 65536.0;
    return {low_word(static_cast<int64_t>(high)), low_word(static_cast<int64_t>(std::trunc(low)))};
}

// The name code of the name's Windows-1252 bytes.
std::array<uint16_t, 3> name_words_of_bytes(const std::string& bytes) {
    // Nine characters at most, three to a word as base-40 digits: "ABC" gives 1 * 1600 + 2 * 40 +
    // 3 = 1683. The largest value, 63999, still fits sixteen bits. Missing characters count as 0
    // and those after the ninth are ignored.
    std::array<uint16_t, 3> words{};
    for (size_t t = 0; t < 3; ++t) {
        int32_t value = 0;
        for (size_t k = 0; k < 3; ++k) {
            const size_t i = 3 * t + k;
            const int32_t code = i < bytes.size() ? name_char_code(static_cast<unsigned char>(bytes[i])) : 0;
            value = value * 40 + code;
        }
        if (value > 32767)
            value -= 65536;
        words[t] = low_word(value);
    }
    return words;
}

} // namespace

// The conversion comes first because the packing works byte by byte: in UTF-8 an accented letter
// would use up two of the nine places.
std::array<uint16_t, 3> LectraNameWords(const std::string& p_name) {
    return name_words_of_bytes(utf8_to_cp1252(p_name));
}

// ---- FLI ------------------------------------------------------------------------------------

void t_ImageBase::EcrireLectraFLI(const std::string& p_nomFic) {
    Calcul_Unite();
    const int32_t NC = f_NpointsContour;
    const int32_t NI = f_NpointsInterne;
    const int32_t N = std::max(NC + NI, 0);

    // The index entries: outline points, then the internal points of Tipe 3, 4 and 8.
    std::vector<int32_t> entries;
    // Outline entries come before internal ones whatever their order in the list, the same order
    // as the two counts in words 35 and 36.
    for (int32_t i = 0; i < GetCount(); ++i)
        if (is_counted_outline_tipe(point(i).Tipe))
            entries.push_back(i);
    for (int32_t i = 0; i < GetCount(); ++i) {
        const int32_t tipe = point(i).Tipe;
        if (tipe == kTipeTrace || tipe == kTipeMark || tipe == kTipeCut)
            entries.push_back(i);
    }
    // Coordinates are ten-thousandths of f_unite: 5 with a unit of 2 is stored as 25000. A signed
    // word therefore reaches about 3.27 units either side of zero. LireLectra multiplies back by
    // the unit in word 28.
    const auto coordinate = [this](float v) { return low_word(Round(double(v) / f_unite * 10000.0)); };
    std::vector<uint16_t> data{0, 0};
    for (int32_t i = 0; i < GetCount(); ++i) {
        const t_pointQuorsel& p = point(i);
        // A point that is not a curve point opens a group, whose length in bytes counts its own
        // length word, X and Y, which makes 6. Each curve point behind an arc start adds 4, so an
        // arc start with two of them gives 14.
        if (!is_curve_tipe(p.Tipe)) {
            int32_t length = 6;
            if (p.Mode == kModeArcStart)
                for (int32_t j = i + 1; j < GetCount() && is_curve_tipe(point(j).Tipe); ++j)
                    length += 4;
            data.push_back(low_word(length));
        }
        data.push_back(coordinate(p.X));
        data.push_back(coordinate(p.Y));
    }
    // The stored counts and the entries actually found can differ, so the larger one is held to
    // the limit. The check stands before any writing, so a refused panel leaves a file already on
    // disk as it was.
    const int32_t tableEntries = std::max(N, static_cast<int32_t>(entries.size()));
    if (tableEntries > kFliMaxIndexEntries || static_cast<int32_t>(data.size()) > kFliMaxDataWords)
        throw EWriteError("The panel is too large for an FLI file: " + std::to_string(tableEntries) +
                          " points (at most " + std::to_string(kFliMaxIndexEntries) + ") and " +
                          std::to_string(data.size()) + " data words (at most " +
                          std::to_string(kFliMaxDataWords) + ")");

    const int32_t D = static_cast<int32_t>(data.size());
    std::vector<uint16_t> words(static_cast<size_t>(kFliHeaderWords + 4 * N), 0);
    // Byte length of header, index and data, without the closing zero words. With four plain
    // points, D is 2 + 4 * 3 = 14 and the word holds 2 * (37 + 16 + 14) = 134.
    words[0] = low_word(2 * (kFliHeaderWords + 4 * N + D));
    // Byte position of the last index word, from which the reader finds the data: with N = 4 it is
    // 104, that is word 52, the last of 37 + 16.
    words[1] = low_word(72 + 8 * N);
    const std::array<uint16_t, 3> name = LectraNameWords(file_name_of(p_nomFic));
    for (size_t k = 0; k < 3; ++k) {
        words[3 + k] = name[k];
        words[6 + k] = name[k];
    }
    words[28] = low_word(f_unite);
    words[35] = low_word(NC);
    words[36] = low_word(NI);
    // The table has room for exactly N entries; stopping at the smaller number keeps the writes
    // inside it, and entries without a point stay zero.
    const int32_t written = std::min(N, static_cast<int32_t>(entries.size()));
    for (int32_t e = 0; e < written; ++e) {
        const t_pointQuorsel& p = point(entries[static_cast<size_t>(e)]);
        const size_t w = static_cast<size_t>(kFliHeaderWords + 4 * e);
        // The first two words of an entry are byte distances to the previous and next entries, 8
        // bytes apart, closed into a ring. With N = 4 the first entry points 24 ahead to the last,
        // and the last 24 back to the first; a single entry gets 0 twice.
        words[w] = low_word(e == 0 ? (N - 1) * 8 : -8);
        words[w + 1] = low_word(e == N - 1 ? -(N - 1) * 8 : 8);
        // A cut is stored under the trace type, so it comes back from an FLI file as a trace.
        words[w + 2] = swap_bytes(low_word(p.Tipe == kTipeCut ? kTipeTrace : p.Tipe));
        words[w + 3] = swap_bytes(low_word(p.Mode));
    }
    words.insert(words.end(), data.begin(), data.end());
    // Word 0 leads the reader to the word just after the data, which must exist: without this
    // tail, LectraWords would refuse the file as shorter than its length word.
    words.insert(words.end(), 5, 0);
    write_words(p_nomFic, words);
}

// ---- FOR ------------------------------------------------------------------------------------

void t_ImageBase::EcrireLectraFOR(const std::string& p_nomFic) {
    // The file holds the panel centred on its frame; the panel itself stays where it is.
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    InitCadre(minX, maxX, minY, maxY);
    const float hx = (maxX - minX) / 2.0f;
    const float hy = (maxY - minY) / 2.0f;
    const float cx = minX + hx;
    const float cy = minY + hy;
    std::vector<t_pointQuorsel> pts;
    pts.reserve(static_cast<size_t>(GetCount()));
    for (int32_t i = 0; i < GetCount(); ++i) {
        t_pointQuorsel p = point(i);
        p.X -= cx;
        p.Y -= cy;
        pts.push_back(p);
    }
    // Units chosen so that scaled coordinates fit a signed word. A half width of 34.3 gives
    // Round(10.49) + 1 = 11 and at most 31182, where 10 would give 34300 and overflow. The added 1
    // also keeps the divisor from being zero on a panel without width.
    const int64_t ux = Round(hx / 3.27f) + 1;
    const int64_t uy = Round(hy / 3.27f) + 1;

    std::vector<uint16_t> words(static_cast<size_t>(kForHeaderWords), 0);
    // Byte position of the last header word: 2 * 71 - 2.
    words[1] = 140;
    std::string base = utf8_to_cp1252(std::filesystem::path(p_nomFic).stem().string());
    // Cuts or pads the name to eight characters, so the ninth code is always 0. Unlike the FLI
    // name, this one leaves out the extension.
    base.resize(8, ' ');
    const std::array<uint16_t, 3> name = name_words_of_bytes(base);
    for (size_t k = 0; k < 3; ++k) {
        words[2 + k] = name[k];
        words[5 + k] = name[k];
    }
    const auto put_pair = [&words](size_t p_at, std::array<uint16_t, 2> p_pair, bool p_complement) {
        // Complementing both words turns a 32-bit value v into -v - 1. The callers take one
        // ten-thousandth off first, so the result is the exact negative: a half width of 1 gives
        // 9999, whose complement reads as -10000. Words 28 to 31 thus hold the lower bounds and 32
        // to 35 the upper ones.
        words[p_at] = p_complement ? static_cast<uint16_t>(~p_pair[0]) : p_pair[0];
        words[p_at + 1] = p_complement ? static_cast<uint16_t>(~p_pair[1]) : p_pair[1];
    };
    put_pair(28, for_length_pair(double(hx) - 0.0001), true);
    put_pair(30, for_length_pair(double(hy) - 0.0001), true);
    put_pair(32, for_length_pair(hx), false);
    put_pair(34, for_length_pair(hy), false);

    struct ForRecord {
        float x;
        float y;
        uint16_t kind;
    };
    // Appends one block: four heading words, five words per record, a five-word terminator and a
    // fourteen-word trailer. Headings and trailers carry their own length and the distance back to
    // the piece before, so these figures must change together with the layout.
    const auto add_block = [&](int32_t p_code, const std::vector<ForRecord>& p_records, bool p_outline) {
        const int32_t n = static_cast<int32_t>(p_records.size());
        // Taken before anything is appended, because the trailer records the byte position where
        // its block starts.
        const int64_t offset = 2 * static_cast<int64_t>(words.size());
        // The length covers heading, records and terminator: 8 + 10 * n + 10 bytes, so 58 for four
        // points. The second word steps back over the previous 28-byte trailer, or is 0 for the
        // outline, which comes first.
        words.insert(words.end(),
                     {low_word(10 * n + 18), low_word(p_outline ? 0 : -28), low_word(p_code), 0});
        for (const ForRecord& r : p_records)
            append_words(words,
                         {low_word(Round(double(r.x) * 10000.0 / double(ux))),
                          low_word(Round(double(r.y) * 10000.0 / double(uy))), r.kind, 0x8000, 0x8000});
        append_words(words, {0, 0, static_cast<uint16_t>(p_outline ? 0x1111 : 0), 0, 0});
        // The 3 in fourth place is how the reader recognises a trailer. The four zeros after the
        // block position are the X and Y offsets, nil because the points are already centred, and
        // the units follow as fractions over 1.
        append_words(words, {28, low_word(-(10 * n + 18)), 1, 3, 0, low_word(offset), 0, 0, 0, 0,
                             low_word(ux), 1, low_word(uy), 1});
    };

    std::vector<ForRecord> outline;
    for (const t_pointQuorsel& p : pts) {
        // Kind 0x2123 marks a point whose mode is not ordinary, which the reader takes as an arc
        // start; a straight outline point gets 0x2121 whatever its mode.
        if (p.Tipe == kTipeOutline || p.Tipe == kTipeOutlineStraight)
            outline.push_back(
                {p.X, p.Y,
                 static_cast<uint16_t>(p.Tipe == kTipeOutlineStraight || p.Mode == kModeOrdinary ? 0x2121
                                                                                                 : 0x2123)});
        else if (p.Tipe == kTipeOutlineArc)
            outline.push_back({p.X, p.Y, 0x2222});
    }
    // Written even without records, since the later blocks link back 28 bytes to a trailer before
    // them.
    add_block(1, outline, true);

    if (f_NpointsInterne != 0) {
        std::vector<ForRecord> marks;
        std::vector<ForRecord> seventh;
        int32_t elements = 0;
        for (const t_pointQuorsel& p : pts) {
            if (p.Tipe == kTipeMark)
                marks.push_back({p.X, p.Y, 0x2121});
            if (p.Tipe == kTipeInternalOther)
                seventh.push_back({p.X, p.Y, 0x2121});
            if (p.Mode == kModeElementEnd)
                ++elements;
        }
        if (!marks.empty())
            add_block(4104, marks, false);
        const auto element_tipe = [](int32_t t) {
            return t == kTipeTrace || t == kTipeTraceArc || t == kTipeCut || t == kTipeCutArc;
        };
        const int32_t count = static_cast<int32_t>(pts.size());
        int32_t scan = 0;
        // One block per element. The scan runs from the end of the previous element to the next
        // end mark, counting trace and cut points; the block then takes the points in the last c
        // places up to that mark. With a mark at 5 and a trace at 6 to 8, c is 3 and the block
        // starts at 6.
        for (int32_t k = 0; k < elements; ++k) {
            int32_t c = 0;
            int32_t e = count - 1;
            for (int32_t i = scan; i < count; ++i) {
                if (element_tipe(pts[static_cast<size_t>(i)].Tipe))
                    ++c;
                if (pts[static_cast<size_t>(i)].Mode == kModeElementEnd) {
                    e = i;
                    break;
                }
            }
            std::vector<ForRecord> records;
            for (int32_t i = std::max(e + 1 - c, 0); i <= e; ++i) {
                const t_pointQuorsel& p = pts[static_cast<size_t>(i)];
                if (!element_tipe(p.Tipe))
                    continue;
                const bool straight = p.Tipe == kTipeTrace || p.Tipe == kTipeCut;
                const uint16_t high = straight ? 0x21 : 0x22;
                // The low byte tells what follows the point: 0x21 a straight line or the end of
                // the element, 0x23 a curve. Curve points have 0x22 in both bytes.
                const uint16_t low =
                    !straight ? 0x22 : (p.Mode == kModeOrdinary || p.Mode == kModeElementEnd ? 0x21 : 0x23);
                records.push_back({p.X, p.Y, static_cast<uint16_t>(high << 8 | low)});
            }
            // The type of the last point settles the code for the whole block: the reader turns
            // 8193 back into a trace and 4097 into a cut.
            add_block(e >= 0 && pts[static_cast<size_t>(e)].Tipe == kTipeTrace ? 8193 : 4097, records, false);
            scan = e + 1;
        }
        if (!seventh.empty())
            add_block(12289, seventh, false);
    }
    // An empty heading that closes the chain with its link back to the last trailer. It has two
    // words, too few for the reader to take as another block.
    append_words(words, {0, low_word(-28)});
    // Set last, once the size is known, to the byte position of the final word. An outline of four
    // points alone makes 71 + 43 + 2 = 116 words, so this holds 230 and the reader's last index is
    // 115.
    words[0] = low_word(2 * static_cast<int64_t>(words.size()) - 2);
    write_words(p_nomFic, words);
}

} // namespace tv

// ---- reading --------------------------------------------------------------------------------

namespace tv {

namespace {

[[noreturn]] void not_a_panel_file(const std::string& p_reason) {
    throw EReadError("Not a panel file: " + p_reason);
}

// The words of a Lectra file up to the index its word 0 names. Reading goes no further than
// those words: every word asked for at a fixed place is checked against them, and a file whose
// length word leaves out part of the header, or names more words than the file holds, is refused.
class LectraWords {
public:
    LectraWords(const std::string& p_nomFic, bool p_fli) {
        const std::vector<uint8_t> bytes = read_file_bytes(p_nomFic);
        // An odd byte at the end of the file is left out.
        const size_t count = bytes.size() / 2;
        const auto word = [&bytes](size_t i) {
            return static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]));
        };
        const size_t header = static_cast<size_t>(p_fli ? kFliHeaderWords : kForHeaderWords);
        if (count < header)
            not_a_panel_file("the Lectra file ends inside its header (" + std::to_string(bytes.size()) +
                             " bytes, the header takes " + std::to_string(2 * header) + ")");
        // Word 0 is a byte length: of the file up to the data's end (FLI), of the file less 2 (FOR).
        const size_t length = static_cast<uint16_t>(word(0));
        // Index of the last word kept: the file's final word for FOR, the first closing zero after
        // the data for FLI.
        const size_t last = length / 2;
        if (last + 1 < header)
            not_a_panel_file("its length word (" + std::to_string(length) +
                             " bytes) is smaller than its header (" + std::to_string(2 * header) + " bytes)");
        if (last >= count)
            not_a_panel_file("its length word (" + std::to_string(length) +
                             " bytes) is larger than the file (" + std::to_string(bytes.size()) + " bytes)");
        f_words.resize(last + 1);
        for (size_t i = 0; i <= last; ++i)
            f_words[i] = word(i);
    }

    size_t size() const { return f_words.size(); }

    // Words are signed here; lengths and codes that may pass 32767 have to be cast to uint16_t by
    // the caller.
    int16_t operator[](size_t i) const {
        if (i >= f_words.size())
            not_a_panel_file("word " + std::to_string(i) + " lies past the " +
                             std::to_string(f_words.size()) + " words its length word gives");
        return f_words[i];
    }

private:
    std::vector<int16_t> f_words;
};

struct LectraPoint {
    int32_t tipe;
    int32_t mode;
    float x;
    float y;
};

// Puts the bytes back in order, then takes off 256 when the result exceeds it, so a stray 1 in the
// upper byte is dropped: 0x0301 gives 259, then 3. Exactly 256 is left as it is.
int32_t exchanged(int16_t w) {
    const auto u = static_cast<uint16_t>(w);
    int32_t v = (u & 0xFF) << 8 | (u >> 8);
    if (v > 256)
        v -= 256;
    return v;
}

} // namespace

void t_ImageBase::LireLectra(const std::string& p_nomFic, const std::string& p_Ext) {
    std::string ext = p_Ext;
    for (char& c : ext)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    // The extension is compared with its dot and in any case; anything other than .FLI is read as
    // FOR.
    const bool fli = ext == ".FLI";
    const LectraWords w(p_nomFic, fli);
    const size_t count = w.size();
    // Points, unit and counts are gathered in locals and handed to the panel after the parsing, so
    // a file refused on the way changes none of them.
    std::vector<LectraPoint> pts;
    int32_t unite = f_unite;
    int32_t nContour = f_NpointsContour;
    int32_t nInterne = f_NpointsInterne;
    if (fli) {
        unite = w[28];
        nContour = w[35];
        nInterne = w[36];
        // Word 1, the header's length in bytes, names the header's last word.
        const size_t headerBytes = static_cast<uint16_t>(w[1]);
        const size_t headerEnd = headerBytes / 2;
        if (headerEnd + 1 < static_cast<size_t>(kFliHeaderWords))
            not_a_panel_file("its header length word (" + std::to_string(headerBytes) +
                             " bytes) is smaller than the fixed header");
        if (headerEnd >= count)
            not_a_panel_file("its header length word (" + std::to_string(headerBytes) +
                             " bytes) runs past its length word");
        // Only the type and mode are taken from an entry; the two link words are passed over. The
        // coordinates stay 0 until a data group fills them in.
        for (size_t e = static_cast<size_t>(kFliHeaderWords); e + 3 <= headerEnd && e + 3 < count; e += 4)
            pts.push_back({exchanged(w[e + 2]), exchanged(w[e + 3]), 0.0f, 0.0f});
        const auto coord = [unite](int16_t v) {
            return static_cast<float>(v) / 10000.0f * static_cast<float>(unite);
        };
        // One step past the header's last word, then over the two zero words that open the data:
        // with headerEnd 52 the first group is at 55.
        size_t i = headerEnd + 3;
        size_t current = 0;
        while (i < count && current < pts.size()) {
            // A group: its length in bytes, then X and Y of the current point, then the curve
            // points that follow it.
            const size_t groupEnd = std::min(i + std::max<size_t>(static_cast<uint16_t>(w[i]) / 2, 1), count);
            ++i;
            bool first = true;
            while (i + 2 <= groupEnd) {
                const float x = coord(w[i]);
                const float y = coord(w[i + 1]);
                i += 2;
                if (first) {
                    pts[current].x = x;
                    pts[current].y = y;
                    first = false;
                    continue;
                }
                // After the first insertion the current point is itself a curve point, which is
                // why the trace arc type is tested too: the whole run keeps the family of its
                // starting point.
                const int32_t t = pts[current].tipe;
                const int32_t tipe = t == kTipeTrace || t == kTipeTraceArc ? kTipeTraceArc : kTipeOutlineArc;
                pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(current) + 1,
                           LectraPoint{tipe, kModeOrdinary, x, y});
                // Moves onto the inserted point, so the next one lands behind it in file order and
                // the following index entry is again at current + 1.
                ++current;
            }
            i = groupEnd;
            if (current + 1 >= pts.size())
                break;
            ++current;
        }
    } else {
        size_t i = static_cast<size_t>(kForHeaderWords);
        size_t blockStart = 0;
        while (i + 3 < count) {
            const int32_t W = w[i];
            const int32_t code = static_cast<uint16_t>(w[i + 2]);
            const int32_t select = w[i + 3];
            i += 4;
            if (select == 3) {
                // The trailer, from its fifth word: offsets and units of the block's points.
                if (i + 9 >= count)
                    break;
                // The high word is signed and the low one is not: -1 and 0xD8F0 give -65536 +
                // 55536 = -10000.
                const auto pair_value = [&w](size_t k) {
                    return static_cast<double>(w[k]) * 65536.0 +
                           static_cast<double>(static_cast<uint16_t>(w[k + 1]));
                };
                const double xOffset = pair_value(i + 2);
                const double yOffset = pair_value(i + 4);
                // A unit is a fraction of two words. A zero denominator leaves the numerator
                // alone, and a zero result becomes 1 so that the points do not all collapse onto
                // the offset.
                const auto unit = [&w](size_t k) {
                    double u =
                        w[k + 1] != 0 ? static_cast<double>(w[k]) / w[k + 1] : static_cast<double>(w[k]);
                    return u == 0.0 ? 1.0 : u;
                };
                const double ux = unit(i + 6);
                const double uy = unit(i + 8);
                // Units and offsets come after the points they apply to, so the raw values wait in
                // pts until the trailer is met. This undoes the scaling in add_block: with a unit
                // of 11, a raw 29727 gives about 32.7.
                for (size_t k = blockStart; k < pts.size(); ++k) {
                    pts[k].x = static_cast<float>((ux * pts[k].x + xOffset) / 10000.0);
                    pts[k].y = static_cast<float>((uy * pts[k].y + yOffset) / 10000.0);
                }
                if (pts.size() > blockStart) {
                    const int32_t t = pts.back().tipe;
                    if (t == kTipeTrace || t == kTipeTraceArc || t == kTipeCut || t == kTipeCutArc)
                        pts.back().mode = kModeElementEnd;
                }
                // Points already converted are put out of reach, so another trailer cannot scale
                // them twice.
                blockStart = pts.size();
                i += 10;
                continue;
            }
            // Reverses the block length: 58 bytes are 29 words, less 9 for heading and terminator,
            // leaving 20, or four records of five. Codes 3 and 7 always count as one record, and a
            // length too short gives none.
            const int32_t n = (code == 3 || code == 7) ? 1 : std::max((W / 2 - 9) / 5, 0);
            const size_t recordWords = code == 7 ? 15 : 5;
            // These blocks add no points; the reading steps over their records and terminator.
            if (select == 4 || select == 5) {
                i += recordWords * static_cast<size_t>(n) + 5;
                continue;
            }
            // Codes not listed below, among them the 1 that the writer gives the outline, are read
            // as outline.
            int32_t g = kTipeOutline;
            if (code == 4097 || code == 4099 || code == 4103)
                g = kTipeCut;
            else if (code == 4104 || code == 8195 || code == 8199 || code == 8200)
                g = kTipeMark;
            else if (code == 8193)
                g = kTipeTrace;
            else if (code == 12289)
                g = kTipeInternalOther;
            blockStart = pts.size();
            // The step is in the loop header, so a record dropped by the continue below, a curve
            // point in a block of marks for instance, is still passed over.
            for (int32_t r = 0; r < n && i + 2 < count; ++r, i += recordWords) {
                const int32_t kind = static_cast<uint16_t>(w[i + 2]);
                LectraPoint p{g, kModeOrdinary, static_cast<float>(w[i]), static_cast<float>(w[i + 1])};
                if (kind == 8482 || kind == 8483 || kind == 8994)
                    p.mode = kModeArcStart;
                else if (kind == 8738) {
                    if (g == kTipeOutline)
                        p.tipe = kTipeOutlineArc;
                    else if (g == kTipeTrace)
                        p.tipe = kTipeTraceArc;
                    else if (g == kTipeCut)
                        p.tipe = kTipeCutArc;
                    else
                        continue;
                }
                pts.push_back(p);
            }
            i += 5;
        }
    }
    // A FOR file brings neither counts nor a unit for the panel, so the existing values stay.
    if (fli) {
        f_unite = unite;
        f_NpointsContour = nContour;
        f_NpointsInterne = nInterne;
    }
    for (const LectraPoint& p : pts)
        Ajoute(p.tipe, p.mode, p.x, p.y);
    SuppDoublons(nullptr, kFlatLineDuplicate);
    Verifi();
}

} // namespace tv
