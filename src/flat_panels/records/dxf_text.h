// The text of a DXF file as the DXF readers take it, and the account of what a reader left out.
//
// A DXF file has no byte-order mark as a rule: files of version AC1021 and later ($ACADVER) are
// UTF-8, older ones are in the code page their header names ($DWGCODEPAGE), and characters outside
// that code page are written as \U+XXXX. A binary DXF or any file that is not DXF text is refused
// before anything is read from it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct DxfText {
    // The lines in UTF-8, without their line ends.
    std::vector<std::string> lines;
    // Why the bytes are no text DXF drawing (a binary DXF, a picture, a file without the SECTION
    // and EOF markers); empty when they are read.
    std::string refusal;
};

// Decodes the bytes of a DXF file: a byte-order mark decides; otherwise AC1021 and later are UTF-8,
// older versions are in the code page of $DWGCODEPAGE (Windows-1252 when it is missing or unknown,
// with one log line for an unknown one) and their \U+XXXX escapes are decoded; a file naming
// neither variable is UTF-8 where its bytes are, else Windows-1252.
DxfText DecodeDxfText(std::string_view p_bytes);

// The ICU converter name of a $DWGCODEPAGE value ("ANSI_1251" gives "windows-1251", "DOS866"
// "ibm-866"); empty for Windows-1252, which has a codec of its own.
std::string DxfCodePageConverterName(std::string_view p_dwgCodePage);

// The entities a reader did not take, by kind, and how many of each; a kind left out for a reason
// of its own (an array past its bound) says it.
class DxfSkipped {
public:
    void Add(const std::string& p_kind, int64_t p_count = 1, const std::string& p_why = {});
    void Add(const DxfSkipped& p_other);
    bool Empty() const { return f_counts.empty(); }
    const std::map<std::string, int64_t>& Counts() const { return f_counts; }
    // "2 SPLINE, 1 MINSERT (why)": the kinds in name order, each with its count and its reason.
    std::string Text() const;
    void Clear() {
        f_counts.clear();
        f_why.clear();
    }

private:
    std::map<std::string, int64_t> f_counts;
    std::map<std::string, std::string> f_why;
};

// What a panel reader left out of a drawing, in words for the user: why it refused the whole
// drawing, or why part of it is missing; both empty when it read the drawing whole.
struct DxfLeftOut {
    std::string refusal;
    std::string cut;

    bool Empty() const { return refusal.empty() && cut.empty(); }
    // Adds one more reason to the cut.
    void AddCut(const std::string& p_reason) { cut += (cut.empty() ? "" : "; ") + p_reason; }
};

// A count as people read it: "4 000 000".
std::string DxfCountText(int64_t p_count);

// The structural records of the ENTITIES and BLOCKS sections, which are no entity of a drawing.
bool IsDxfStructureRecord(std::string_view p_name);

} // namespace tv
