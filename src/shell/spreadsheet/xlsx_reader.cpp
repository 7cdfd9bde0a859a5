/*
 * Turns the bytes of an .xlsx file into a Workbook in three layers. XlsxZip checks the archive's
 * directory and unpacks single entries, XlsxParts finds parts by name and follows their
 * relationships under one shared size budget, and the XML functions turn part text into strings,
 * styles and cells. read_xlsx drives them in a fixed order: workbook part, shared strings and
 * styles, worksheets, then defined names, since each step looks things up in the results of
 * earlier ones. Broken structure ends in EXlsxUnreadable, while details such as an odd column
 * width or an unusable defined name are skipped.
 */
#include "shell/spreadsheet/xlsx_reader.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

namespace tv {

namespace {

// ---- the zip archive ------------------------------------------------------------------------

constexpr uint32_t kEndOfDirectorySignature = 0x06054b50;
constexpr uint32_t kDirectoryEntrySignature = 0x02014b50;
constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
// These are the sizes of the fixed parts only. Names, extra fields and comments follow them with
// lengths stored inside the fixed part, so that part must be known to be in bounds before the
// lengths are read.
constexpr size_t kEndOfDirectorySize = 22;
constexpr size_t kDirectoryEntrySize = 46;
constexpr size_t kLocalHeaderSize = 30;

// Being noreturn, it lets callers go on after a check as if the condition held, for example
// dereferencing an optional just tested.
[[noreturn]] void unreadable(const std::string& p_why) {
    throw EXlsxUnreadable(p_why);
}

// Little-endian, as zip stores its numbers: the bytes 0x34 0x12 give 0x1234. There is no bounds
// check here; the caller must already know that p_at + 1 lies inside the span.
uint16_t read_u16(std::span<const uint8_t> p_bytes, size_t p_at) {
    return static_cast<uint16_t>(p_bytes[p_at] | (p_bytes[p_at + 1] << 8));
}

// Each byte is widened to 32 bits unsigned before the shift, as a top byte of 0x80 or more would
// not fit a signed int. The caller vouches for four bytes at p_at.
uint32_t read_u32(std::span<const uint8_t> p_bytes, size_t p_at) {
    return static_cast<uint32_t>(p_bytes[p_at]) | (static_cast<uint32_t>(p_bytes[p_at + 1]) << 8) |
           (static_cast<uint32_t>(p_bytes[p_at + 2]) << 16) |
           (static_cast<uint32_t>(p_bytes[p_at + 3]) << 24);
}

// One directory entry. The sizes come from the directory and not from the local header, and
// localOffset counts from the start of the file.
struct XlsxZipEntry {
    std::string name;
    uint16_t method = 0;
    uint32_t packedSize = 0;
    uint32_t size = 0;
    uint32_t localOffset = 0;
};

// Holds a view of the archive and not a copy, so the bytes must outlive it. The constructor checks
// the whole directory; an entry's own data is checked only when Read asks for it.
class XlsxZip {
public:
    explicit XlsxZip(std::span<const uint8_t> p_bytes) : f_bytes(p_bytes) {
        if (p_bytes.size() < kEndOfDirectorySize)
            unreadable("no zip archive");
        // The end record sits in the last 22 bytes plus at most 65535 bytes of comment.
        const size_t lowest =
            p_bytes.size() > kEndOfDirectorySize + 0xFFFF ? p_bytes.size() - kEndOfDirectorySize - 0xFFFF : 0;
        std::optional<size_t> end;
        // Searches backwards, so the last signature in the file wins. Starting one too high makes
        // up for the decrement in the condition: for 100 bytes the first position tried is 78 and
        // the last is 0.
        for (size_t at = p_bytes.size() - kEndOfDirectorySize + 1; at-- > lowest;) {
            if (read_u32(p_bytes, at) == kEndOfDirectorySignature) {
                end = at;
                break;
            }
        }
        if (!end)
            unreadable("no zip directory");
        const uint16_t count = read_u16(p_bytes, *end + 10);
        const uint32_t directory_size = read_u32(p_bytes, *end + 12);
        const uint32_t directory_offset = read_u32(p_bytes, *end + 16);
        // Added in 64 bits, since two 32-bit values could wrap round and pass. The directory has
        // to end at or before the end record, which also keeps all reads within directory_end
        // inside the file.
        if (uint64_t{directory_offset} + directory_size > *end)
            unreadable("zip directory outside the file");
        // Tested before reserve, so that a count the directory has no room for costs no memory: 3
        // entries need at least 138 bytes.
        if (uint64_t{count} * kDirectoryEntrySize > directory_size)
            unreadable("zip directory too short for its entries");
        f_entries.reserve(count);
        size_t at = directory_offset;
        const size_t directory_end = size_t{directory_offset} + directory_size;
        for (uint16_t i = 0; i < count; ++i) {
            // The size test must come first, because the signature and the fields below are read
            // without checks of their own.
            if (at + kDirectoryEntrySize > directory_end || read_u32(p_bytes, at) != kDirectoryEntrySignature)
                unreadable("damaged zip directory");
            XlsxZipEntry entry;
            entry.method = read_u16(p_bytes, at + 10);
            entry.packedSize = read_u32(p_bytes, at + 20);
            entry.size = read_u32(p_bytes, at + 24);
            const uint16_t name_length = read_u16(p_bytes, at + 28);
            const uint16_t extra_length = read_u16(p_bytes, at + 30);
            const uint16_t comment_length = read_u16(p_bytes, at + 32);
            entry.localOffset = read_u32(p_bytes, at + 42);
            // The name, extra field and comment follow the fixed 46 bytes in that order. With a
            // 10-byte name, 4 extra bytes and no comment, the next entry starts 60 bytes further
            // on. Testing this sum before the name is copied keeps the copy inside the directory.
            const size_t next = at + kDirectoryEntrySize + name_length + extra_length + comment_length;
            if (next > directory_end)
                unreadable("damaged zip directory");
            entry.name.assign(reinterpret_cast<const char*>(p_bytes.data() + at + kDirectoryEntrySize),
                              name_length);
            f_entries.push_back(std::move(entry));
            at = next;
        }
    }

    // Exact name first, then ignoring case (some writers differ in case from their references).
    const XlsxZipEntry* Find(std::string_view p_name) const {
        // The exact pass runs over all entries first, so an entry differing only in case cannot
        // hide an exact match behind it. The pointer returned leads into f_entries, which is not
        // changed after construction.
        for (const XlsxZipEntry& entry : f_entries)
            if (entry.name == p_name)
                return &entry;
        auto lower = [](std::string_view s) {
            std::string l(s);
            std::transform(l.begin(), l.end(), l.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return l;
        };
        const std::string wanted = lower(p_name);
        for (const XlsxZipEntry& entry : f_entries)
            if (lower(entry.name) == wanted)
                return &entry;
        return nullptr;
    }

    // The entry's bytes; its size counts against the budget before anything is allocated.
    std::string Read(const XlsxZipEntry& p_entry, int64_t& p_budget) const {
        const size_t local = p_entry.localOffset;
        // The directory check does not cover localOffset, so the local header is tested here
        // before its length fields are read.
        if (uint64_t{local} + kLocalHeaderSize > f_bytes.size() ||
            read_u32(f_bytes, local) != kLocalHeaderSignature)
            unreadable("damaged zip entry " + p_entry.name);
        // The local header has name and extra lengths of its own, which may differ from those in
        // the directory, so the start of the data is worked out from these.
        const size_t data =
            local + kLocalHeaderSize + read_u16(f_bytes, local + 26) + read_u16(f_bytes, local + 28);
        if (uint64_t{data} + p_entry.packedSize > f_bytes.size())
            unreadable("zip entry " + p_entry.name + " runs past the file");
        if (p_entry.size == 0xFFFFFFFFu || p_entry.packedSize == 0xFFFFFFFFu)
            unreadable("zip entry " + p_entry.name + " too large");
        // Compared as signed 64-bit values, so the budget cannot drop below zero. It is charged
        // with the unpacked size the entry claims, and the steps below refuse an entry that yields
        // another size.
        if (int64_t{p_entry.size} > p_budget)
            unreadable("the workbook's parts are too large");
        p_budget -= p_entry.size;
        const uint8_t* packed = f_bytes.data() + data;
        if (p_entry.method == 0) {
            // Method 0 stores the bytes as they are, so the two sizes must agree. Only packedSize
            // was checked against the file, and the copy below takes size bytes.
            if (p_entry.packedSize != p_entry.size)
                unreadable("damaged zip entry " + p_entry.name);
            return std::string(reinterpret_cast<const char*>(packed), p_entry.size);
        }
        if (p_entry.method != 8)
            unreadable("zip entry " + p_entry.name + " is compressed by an unknown method");
        std::string out;
        out.assign(p_entry.size, '\0');
        z_stream z{};
        // Negative window bits select a raw deflate stream: zip entries carry no zlib header or
        // checksum trailer, and inflate would otherwise reject them.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            unreadable("inflate cannot start");
        z.next_in = const_cast<Bytef*>(packed);
        z.avail_in = p_entry.packedSize;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = p_entry.size;
        int rc = inflate(&z, Z_FINISH);
        // A stream that still has output to give is larger than its entry says.
        if (rc == Z_BUF_ERROR && z.avail_out == 0 && z.avail_in > 0) {
            // Output can be full while the end marker is still unread, which gives the same return
            // code as a stream with more to say. One spare byte tells them apart: a finished
            // stream reaches Z_STREAM_END and leaves the byte unused, a longer one fills it and is
            // refused.
            uint8_t probe = 0;
            z.next_out = &probe;
            z.avail_out = 1;
            rc = inflate(&z, Z_FINISH);
            if (z.avail_out == 0)
                rc = Z_DATA_ERROR;
        }
        const uLong produced = z.total_out;
        // Freed before the result is judged, because unreadable throws and would otherwise leave
        // the inflate state allocated.
        inflateEnd(&z);
        // Both tests are needed: a stream that ends properly after 90 bytes when its entry claims
        // 100 gives Z_STREAM_END, and only the count shows the mismatch.
        if (rc != Z_STREAM_END || produced != p_entry.size)
            unreadable("damaged zip entry " + p_entry.name);
        return out;
    }

private:
    std::span<const uint8_t> f_bytes;
    std::vector<XlsxZipEntry> f_entries;
};

// ---- the XML parts --------------------------------------------------------------------------

// Element names are compared without their namespace prefix: writers differ in the prefixes
// they bind.
std::string_view local_name(const char* p_name) {
    // "x:row" gives "row", and a name without a colon is returned whole. The result is a view into
    // p_name and lives no longer than it.
    std::string_view name(p_name);
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Returns the first match or a null node. A null node has no children and yields empty values, so
// lookups can be chained without testing each step.
pugi::xml_node xlsx_child(pugi::xml_node p_node, std::string_view p_name) {
    for (pugi::xml_node child : p_node.children())
        if (child.type() == pugi::node_element && local_name(child.name()) == p_name)
            return child;
    return {};
}

template <class F> void for_children(pugi::xml_node p_node, std::string_view p_name, F&& p_do) {
    for (pugi::xml_node child : p_node.children())
        if (child.type() == pugi::node_element && local_name(child.name()) == p_name)
            p_do(child);
}

// The attribute of that name, or of any prefix and that local name ("r:id").
pugi::xml_attribute xlsx_attribute(pugi::xml_node p_node, std::string_view p_name) {
    // Two passes, so that a plain attribute wins over a prefixed one with the same local name,
    // whichever comes first in the element.
    for (pugi::xml_attribute a : p_node.attributes())
        if (std::string_view(a.name()) == p_name)
            return a;
    for (pugi::xml_attribute a : p_node.attributes())
        if (std::string_view(a.name()).find(':') != std::string_view::npos && local_name(a.name()) == p_name)
            return a;
    return {};
}

// The node returned belongs to p_document, which the caller must keep alive for as long as it uses
// the node. The text may go earlier, as load_buffer takes a copy.
pugi::xml_node parse_part(pugi::xml_document& p_document, const std::string& p_text,
                          const std::string& p_name) {
    const pugi::xml_parse_result result = p_document.load_buffer(p_text.data(), p_text.size());
    if (!result)
        unreadable("part " + p_name + " is no XML: " + result.description());
    return p_document.document_element();
}

// True only if the whole text is a number; empty text and "12x" are false. Text that does not
// start with a number leaves p_value as it was, so callers can preset a value such as -1 to stand
// for an absent attribute.
bool read_int(std::string_view p_text, int64_t& p_value) {
    const std::from_chars_result r = std::from_chars(p_text.data(), p_text.data() + p_text.size(), p_value);
    return r.ec == std::errc() && r.ptr == p_text.data() + p_text.size();
}

std::optional<double> read_double(std::string_view p_text) {
    double value = 0;
    const std::from_chars_result r = std::from_chars(p_text.data(), p_text.data() + p_text.size(), value);
    // from_chars also accepts "inf" and "nan"; the finite test turns these away, so a cell holding
    // such text is kept as text.
    if (r.ec != std::errc() || r.ptr != p_text.data() + p_text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Joins a relationship target to the folder of the part that refers to it.
std::string part_path(const std::string& p_from, std::string_view p_target) {
    // The path is built as a stack of folders. From "xl/workbook.xml", the target
    // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml" and "../a.xml" gives "a.xml". A
    // target with a leading slash starts from the archive's root, and a ".." at the root has no
    // effect. The result has no leading slash, matching the way entries are named in the archive.
    std::vector<std::string> parts;
    std::string_view rest = p_target;
    if (!rest.empty() && rest.front() == '/') {
        rest.remove_prefix(1);
    } else {
        std::string_view folder(p_from);
        const size_t slash = folder.rfind('/');
        folder = slash == std::string_view::npos ? std::string_view() : folder.substr(0, slash);
        while (!folder.empty()) {
            const size_t s = folder.find('/');
            parts.emplace_back(folder.substr(0, s));
            folder = s == std::string_view::npos ? std::string_view() : folder.substr(s + 1);
        }
    }
    while (!rest.empty()) {
        const size_t s = rest.find('/');
        const std::string_view piece = rest.substr(0, s);
        if (piece == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.emplace_back(piece);
        }
        rest = s == std::string_view::npos ? std::string_view() : rest.substr(s + 1);
    }
    std::string path;
    for (const std::string& p : parts)
        path += (path.empty() ? "" : "/") + p;
    return path;
}

// The relationships file of a part ("xl/_rels/workbook.xml.rels" for "xl/workbook.xml").
std::string rels_path(const std::string& p_part) {
    // An empty part name stands for the package itself and gives "_rels/.rels", which is how
    // read_xlsx finds the workbook part.
    const size_t slash = p_part.rfind('/');
    if (slash == std::string::npos)
        return "_rels/" + p_part + ".rels";
    return p_part.substr(0, slash) + "/_rels/" + p_part.substr(slash + 1) + ".rels";
}

// The target is already joined to the folder of the referring part, so it can be handed to
// XlsxParts::Read as it is.
struct XlsxRelationship {
    std::string type;
    std::string target;
};

class XlsxParts {
public:
    explicit XlsxParts(std::span<const uint8_t> p_bytes) : f_zip(p_bytes) {}

    std::optional<std::string> Read(const std::string& p_name) {
        // An absent part gives nullopt and leaves it to the caller whether that matters; a part
        // that is present but damaged throws.
        const XlsxZipEntry* entry = f_zip.Find(p_name);
        if (!entry)
            return std::nullopt;
        return f_zip.Read(*entry, f_budget);
    }

    // Relationship id to its type and target path.
    std::map<std::string, XlsxRelationship> Relationships(const std::string& p_part) {
        // A part without a relationships file gives an empty map, since having none is normal.
        std::map<std::string, XlsxRelationship> result;
        const std::optional<std::string> text = Read(rels_path(p_part));
        if (!text)
            return result;
        pugi::xml_document document;
        const pugi::xml_node root = parse_part(document, *text, rels_path(p_part));
        for_children(root, "Relationship", [&](pugi::xml_node r) {
            // External targets are addresses outside the archive, so joining them to a folder
            // would name a part that does not exist.
            if (std::string_view(r.attribute("TargetMode").value()) == "External")
                return;
            result[r.attribute("Id").value()] = {r.attribute("Type").value(),
                                                 part_path(p_part, r.attribute("Target").value())};
        });
        return result;
    }

private:
    XlsxZip f_zip;
    // One budget for the whole workbook, lowered by each Read, also when the same part is read
    // again. It starts at 64 MiB: after a part of 50 MiB, another of 20 MiB is refused.
    int64_t f_budget = kMaxXlsxInflated;
};

// Relationship types are compared by their ending because the strict and transitional forms of the
// format put different addresses before the same last word.
bool ends_with(std::string_view p_text, std::string_view p_end) {
    return p_text.size() >= p_end.size() && p_text.substr(p_text.size() - p_end.size()) == p_end;
}

// The text of a shared or inline string: its own text, or the runs of a rich text, without the
// phonetic hints.
std::string string_item_text(pugi::xml_node p_item) {
    std::string text;
    for (pugi::xml_node child : p_item.children()) {
        if (child.type() != pugi::node_element)
            continue;
        // Only direct "t" and "r" children count, so runs "ab" and "c" give "abc", while the "t"
        // inside a phonetic "rPh" element is never reached.
        const std::string_view name = local_name(child.name());
        if (name == "t")
            text += child.child_value();
        else if (name == "r")
            text += xlsx_child(child, "t").child_value();
    }
    return text;
}

// "FFRRGGBB" or "RRGGBB".
std::optional<uint32_t> rgb_colour(pugi::xml_node p_colour) {
    if (!p_colour)
        return std::nullopt;
    // The first two of eight digits are the alpha value and are dropped: "FF336699" gives
    // 0x336699. A colour given by theme or index has no rgb attribute, so it ends as nullopt and
    // the default colour stays.
    std::string_view rgb = xlsx_attribute(p_colour, "rgb").value();
    if (rgb.size() == 8)
        rgb.remove_prefix(2);
    if (rgb.size() != 6)
        return std::nullopt;
    uint32_t value = 0;
    const std::from_chars_result r = std::from_chars(rgb.data(), rgb.data() + rgb.size(), value, 16);
    if (r.ec != std::errc() || r.ptr != rgb.data() + rgb.size())
        return std::nullopt;
    return value;
}

// A flag element such as <b/> or <b val="0"/>.
bool flag_element(pugi::xml_node p_font, std::string_view p_name) {
    const pugi::xml_node flag = xlsx_child(p_font, p_name);
    if (!flag)
        return false;
    // The element's presence alone switches the flag on: without a val attribute the value is
    // empty, which counts as true.
    const std::string_view value = xlsx_attribute(flag, "val").value();
    return !(value == "0" || value == "false");
}

std::vector<CellStyle> read_styles(const std::string& p_text) {
    pugi::xml_document document;
    const pugi::xml_node root = parse_part(document, p_text, "styles");
    // Fonts and fills are referred to by their position in the file, so each element must add
    // exactly one entry, even when nothing in it is kept.
    std::vector<CellStyle> fonts;
    for_children(xlsx_child(root, "fonts"), "font", [&](pugi::xml_node font) {
        CellStyle style;
        style.bold = flag_element(font, "b");
        style.italic = flag_element(font, "i");
        style.fontColour = rgb_colour(xlsx_child(font, "color"));
        fonts.push_back(style);
    });
    std::vector<std::optional<uint32_t>> fills;
    for_children(xlsx_child(root, "fills"), "fill", [&](pugi::xml_node fill) {
        // In a solid pattern the foreground colour is the one that covers the cell. Other patterns
        // add an empty entry, so that the fills after them keep their numbers.
        const pugi::xml_node pattern = xlsx_child(fill, "patternFill");
        if (std::string_view(xlsx_attribute(pattern, "patternType").value()) == "solid")
            fills.push_back(rgb_colour(xlsx_child(pattern, "fgColor")));
        else
            fills.emplace_back();
    });
    std::vector<CellStyle> formats;
    for_children(xlsx_child(root, "cellXfs"), "xf", [&](pugi::xml_node xf) {
        CellStyle style;
        // An absent index stays at -1 and fails the range test, so that part of the style keeps
        // its default.
        int64_t font = -1;
        int64_t fill = -1;
        read_int(xlsx_attribute(xf, "fontId").value(), font);
        read_int(xlsx_attribute(xf, "fillId").value(), fill);
        // The font goes first because it replaces the whole style; done after the fill, it would
        // wipe the fill colour.
        if (font >= 0 && font < static_cast<int64_t>(fonts.size()))
            style = fonts[static_cast<size_t>(font)];
        if (fill >= 0 && fill < static_cast<int64_t>(fills.size()))
            style.fillColour = fills[static_cast<size_t>(fill)];
        formats.push_back(style);
    });
    return formats;
}

// Fills p_sheet from one worksheet part. Strings and styles must be complete beforehand, as cells
// refer to them by index and take copies. Bad rows, cell references and string indexes throw,
// whereas bad widths, heights, merges and style indexes are passed over.
void read_sheet(const std::string& p_text, const std::string& p_name,
                const std::vector<std::string>& p_strings, const std::vector<CellStyle>& p_styles,
                Worksheet& p_sheet) {
    pugi::xml_document document;
    const pugi::xml_node root = parse_part(document, p_text, p_name);
    for_children(xlsx_child(root, "cols"), "col", [&](pugi::xml_node col) {
        int64_t first = 0;
        int64_t last = 0;
        const std::optional<double> width = read_double(xlsx_attribute(col, "width").value());
        if (!width || !read_int(xlsx_attribute(col, "min").value(), first) ||
            !read_int(xlsx_attribute(col, "max").value(), last))
            return;
        // The file counts columns from 1 with both ends included, and the sheet counts from 0: min
        // 2 and max 4 are stored as 1 to 3.
        if (first < 1 || last < first || last > kWorksheetColumns || *width < 0 || *width > 255)
            return;
        if (p_sheet.ColumnWidths().size() < static_cast<size_t>(kWorksheetColumns))
            p_sheet.ColumnWidths().push_back(
                {static_cast<int32_t>(first - 1), static_cast<int32_t>(last - 1), *width});
    });
    // Both variables stand outside the row callback because they carry over from row to row: the
    // cell limit is for the whole sheet, and a row without a number follows the one before it.
    int64_t cells = 0;
    int32_t row = -1;
    for_children(xlsx_child(root, "sheetData"), "row", [&](pugi::xml_node row_node) {
        int64_t number = 0;
        // r="5" gives row 4. The clamp brings large numbers into the range of int32_t before the
        // cast and maps out-of-range ones to -1 or kWorksheetRows, both of which the next test
        // refuses.
        row = read_int(xlsx_attribute(row_node, "r").value(), number)
                  ? static_cast<int32_t>(std::clamp<int64_t>(number - 1, -1, kWorksheetRows))
                  : row + 1;
        if (row < 0 || row >= kWorksheetRows)
            unreadable("row outside the worksheet in " + p_name);
        const std::optional<double> height = read_double(xlsx_attribute(row_node, "ht").value());
        if (height && *height >= 0 && *height <= 409)
            p_sheet.RowHeights()[row] = *height;
        // Starts afresh in each row, so a first cell without a reference lands in column 0. After
        // a cell at "C4", one without a reference goes to column 3.
        int32_t column = -1;
        for_children(row_node, "c", [&](pugi::xml_node c) {
            if (++cells > kMaxXlsxCells)
                unreadable("too many cells in " + p_name);
            const char* reference = xlsx_attribute(c, "r").value();
            if (*reference) {
                const std::optional<CellPosition> position = parse_cell_position(reference);
                if (!position)
                    unreadable(std::string("bad cell reference ") + reference + " in " + p_name);
                // Only the column is taken from the reference; the row is the one of the enclosing
                // row element.
                column = position->column;
            } else {
                ++column;
            }
            if (column < 0 || column >= kWorksheetColumns)
                unreadable("cell outside the worksheet in " + p_name);
            Cell cell;
            int64_t style = -1;
            // An absent or out-of-range style index leaves the cell with the default style, so a
            // workbook without a styles part can still be read.
            if (read_int(xlsx_attribute(c, "s").value(), style) && style >= 0 &&
                style < static_cast<int64_t>(p_styles.size()))
                cell.style = p_styles[static_cast<size_t>(style)];
            cell.formula = xlsx_child(c, "f").child_value();
            const std::string_view type = xlsx_attribute(c, "t").value();
            const pugi::xml_node value = xlsx_child(c, "v");
            const std::string_view text = value.child_value();
            // Must be tested before the missing value: an inline string keeps its text in "is" and
            // has no "v", so it would otherwise count as empty.
            if (type == "inlineStr") {
                cell.kind = Cell::Kind::Text;
                cell.text = string_item_text(xlsx_child(c, "is"));
            } else if (!value) {
                cell.kind = Cell::Kind::Empty;
            } else if (type == "s") {
                // The value is a position in the shared strings, not text: "3" means the fourth
                // string. A bad index throws, because the cell's content cannot be recovered.
                int64_t index = -1;
                if (!read_int(text, index) || index < 0 || index >= static_cast<int64_t>(p_strings.size()))
                    unreadable("bad shared string index in " + p_name);
                cell.kind = Cell::Kind::Text;
                cell.text = p_strings[static_cast<size_t>(index)];
            } else if (type == "b") {
                cell.kind = Cell::Kind::Boolean;
                cell.boolean = text == "1" || text == "true";
            } else if (type == "str" || type == "e" || type == "d") {
                // Formula strings, error values such as "#DIV/0!" and ISO dates are kept as the
                // text the file holds.
                cell.kind = Cell::Kind::Text;
                cell.text = std::string(text);
            } else if (const std::optional<double> parsed = read_double(text)) {
                // Reached with no type, with "n" and with types not named above. Text that is no
                // finite number falls through to the last branch and is kept as text.
                cell.kind = Cell::Kind::Number;
                cell.number = *parsed;
            } else {
                cell.kind = Cell::Kind::Text;
                cell.text = std::string(text);
            }
            p_sheet.GetCell({row, column}) = std::move(cell);
        });
    });
    for_children(xlsx_child(root, "mergeCells"), "mergeCell", [&](pugi::xml_node merge) {
        const std::optional<CellRange> range = parse_cell_range(xlsx_attribute(merge, "ref").value());
        // A merge of a single cell joins nothing and is dropped, as is a reference that does not
        // parse.
        if (range && range->first != range->last &&
            p_sheet.Merges().size() < static_cast<size_t>(kMaxXlsxCells))
            p_sheet.Merges().push_back(*range);
    });
}

// "Sheet1!$B$3" or "'My sheet'!$B$3:$C$4": the sheet name and the range; nullopt for anything
// else (constants, formulas, several areas, references to other files).
std::optional<std::pair<std::string, CellRange>> defined_name_target(std::string_view p_text) {
    const auto reference = split_sheet_reference(p_text);
    if (!reference)
        return std::nullopt;
    // An unquoted sheet name cannot hold these characters, so finding one means the text is
    // something else: "(" in SUM(Sheet1!$A$1), "[" in a reference to another file. A quoted name
    // may contain some of them, so it is not tested.
    if (p_text.front() != '\'' && reference->first.find_first_of("'[(,") != std::string::npos)
        return std::nullopt;
    const std::optional<CellRange> range = parse_cell_range(reference->second);
    if (!range)
        return std::nullopt;
    return std::pair{reference->first, *range};
}

} // namespace

Workbook read_xlsx(std::span<const uint8_t> p_bytes, int32_t p_maxSheets) {
    XlsxParts parts(p_bytes);
    // The usual location, used when the package's relationships name no workbook part.
    std::string workbook_part = "xl/workbook.xml";
    for (const auto& [id, relationship] : parts.Relationships(""))
        if (ends_with(relationship.type, "/officeDocument"))
            workbook_part = relationship.target;
    const std::optional<std::string> workbook_text = parts.Read(workbook_part);
    if (!workbook_text)
        unreadable("no workbook part");
    pugi::xml_document workbook_document;
    const pugi::xml_node workbook_root = parse_part(workbook_document, *workbook_text, workbook_part);
    const std::map<std::string, XlsxRelationship> relationships = parts.Relationships(workbook_part);

    std::vector<std::string> strings;
    std::vector<CellStyle> styles;
    // Strings and styles are loaded before any worksheet because read_sheet resolves indexes into
    // them at once. If either part is missing its list stays empty, which only matters for strings
    // once a cell refers to one.
    for (const auto& [id, relationship] : relationships) {
        if (ends_with(relationship.type, "/sharedStrings")) {
            if (const std::optional<std::string> text = parts.Read(relationship.target)) {
                pugi::xml_document document;
                const pugi::xml_node root = parse_part(document, *text, relationship.target);
                // Each "si" adds one string, even an empty one, since cells count by position.
                for_children(root, "si", [&](pugi::xml_node si) { strings.push_back(string_item_text(si)); });
            }
        } else if (ends_with(relationship.type, "/styles")) {
            if (const std::optional<std::string> text = parts.Read(relationship.target))
                styles = read_styles(*text);
        }
    }

    Workbook workbook;
    // The worksheets by their position in the workbook part, which local names count by.
    std::vector<Worksheet*> by_position;
    for_children(xlsx_child(workbook_root, "sheets"), "sheet", [&](pugi::xml_node sheet) {
        // Sheets past the limit still take a place in by_position. With a limit of 1 and a chart
        // sheet before two worksheets, the list is null, the first worksheet, null; the chart
        // sheet does not use up the limit.
        if (workbook.GetSheetCount() >= p_maxSheets) {
            by_position.push_back(nullptr);
            return;
        }
        // The attribute is usually written "r:id"; the lookup by local name finds it under any
        // prefix.
        const auto relationship = relationships.find(xlsx_attribute(sheet, "id").value());
        if (relationship == relationships.end() || !ends_with(relationship->second.type, "/worksheet")) {
            // A chart sheet or a sheet the file does not hold: passed over.
            by_position.push_back(nullptr);
            return;
        }
        const std::optional<std::string> text = parts.Read(relationship->second.target);
        if (!text)
            unreadable("no part " + relationship->second.target);
        Worksheet& added = workbook.AddSheet(xlsx_attribute(sheet, "name").value());
        read_sheet(*text, relationship->second.target, strings, styles, added);
        // The pointer is kept while further sheets are added, and defined names hold such pointers
        // as well, so Workbook has to keep its sheets in place.
        by_position.push_back(&added);
    });
    // Also reached when all the sheets are chart sheets or when p_maxSheets is 0, so a Workbook
    // returned from here has at least one worksheet.
    if (workbook.GetSheetCount() == 0)
        unreadable("no worksheet");

    for_children(xlsx_child(workbook_root, "definedNames"), "definedName", [&](pugi::xml_node node) {
        const std::string name = xlsx_attribute(node, "name").value();
        // Built-in names (print areas, filters) belong to features not carried over.
        if (name.empty() || name.starts_with("_xlnm."))
            return;
        const std::optional<std::pair<std::string, CellRange>> target =
            defined_name_target(node.child_value());
        if (!target)
            return;
        // A name pointing at a sheet that was not loaded, for example one past p_maxSheets, finds
        // nothing and is dropped.
        Worksheet* sheet = workbook.FindSheet(target->first);
        if (!sheet)
            return;
        DefinedName defined{name, sheet, target->second, false};
        int64_t local = -1;
        // localSheetId counts from 0 over all the sheets listed, chart sheets included, which is
        // why by_position has null places. Without the attribute the name stays global.
        if (read_int(xlsx_attribute(node, "localSheetId").value(), local)) {
            if (local < 0 || local >= static_cast<int64_t>(by_position.size()) ||
                !by_position[static_cast<size_t>(local)])
                return;
            // A local name belongs to the sheet it is local to, whatever sheet it points at; kept
            // only when it points at that same sheet, which is what an address can hold.
            if (by_position[static_cast<size_t>(local)] != sheet)
                return;
            defined.local = true;
        }
        workbook.Names().push_back(std::move(defined));
    });
    return workbook;
}

Workbook read_xlsx_file(const std::string& p_path, int32_t p_maxSheets) {
    // Opened at its end, so that tellg gives the size. The limit is then tested before the buffer
    // is allocated, and the seek back to the start is needed before reading.
    std::ifstream file(p_path, std::ios::binary | std::ios::ate);
    if (!file)
        unreadable("cannot open " + p_path);
    const std::streamoff size = file.tellg();
    if (size < 0 || size > kMaxXlsxInflated)
        unreadable("file too large: " + p_path);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    // An empty file skips the read and is refused by read_xlsx as no zip archive.
    if (size > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), size))
        unreadable("cannot read " + p_path);
    return read_xlsx(bytes, p_maxSheets);
}

} // namespace tv
