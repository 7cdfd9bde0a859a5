/*
 * Keeps text lines, each paired with an object pointer, in one vector and turns them to and from
 * line-broken text, delimited items, name=value pairs and encoded bytes. SetText, LoadFromBytes
 * and ParseDelimited clear the list and pass each piece through Add, so a sorted list orders and
 * filters what it reads. Saving runs the other way: GetText joins the lines and SaveToBytes
 * encodes them in f_encoding, which loading sets. While f_sorted is set, f_items must stay ordered
 * by compare, because Find halves its range on that order.
 */
#include "platform/string_list.h"

#include "platform/exceptions.h"
#include "platform/stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tv {

namespace {

// Blanks and control characters, which separate items of non-strict delimited text.
bool is_blank(char c) {
    return c != '\0' && static_cast<unsigned char>(c) <= ' ';
}

// Doubles each quote inside the text so that ParseDelimited can tell it from the closing one: a"b
// becomes "a""b".
std::string quoted(const std::string& text, char quote) {
    std::string out(1, quote);
    for (char c : text) {
        out.push_back(c);
        if (c == quote)
            out.push_back(quote);
    }
    out.push_back(quote);
    return out;
}

} // namespace

int TStringList::compare(const std::string& a, const std::string& b) const {
    return f_caseSensitive ? compare_text(a, b) : compare_text_ignore_case(a, b);
}

// Must run before an index is cast to size_t, where a negative value would turn into a huge one.
void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= GetCount())
        throw EStringListError::IndexOutOfBounds(index);
}

const std::string& TStringList::GetStrings(int index) const {
    CheckIndex(index);
    return f_items[static_cast<size_t>(index)].text;
}

void TStringList::SetStrings(int index, const std::string& text) {
    // Replacing a line in place could break the order that Find depends on.
    if (f_sorted)
        throw EStringListError::SortedListOperation();
    CheckIndex(index);
    f_items[static_cast<size_t>(index)].text = text;
}

void* TStringList::GetObjects(int index) const {
    CheckIndex(index);
    return f_items[static_cast<size_t>(index)].object;
}

void TStringList::SetObjects(int index, void* object) {
    CheckIndex(index);
    f_items[static_cast<size_t>(index)].object = object;
}

int TStringList::Add(const std::string& text) {
    return AddObject(text, nullptr);
}

int TStringList::Add(std::string&& text) {
    if (!f_sorted) {
        f_items.push_back(Item{std::move(text), nullptr});
        return GetCount() - 1;
    }
    // The named parameter binds to the const reference here, so a sorted list copies the text
    // instead of taking it over.
    return AddObject(text, nullptr);
}

int TStringList::AddObject(const std::string& text, void* object) {
    // The append position, kept on an unsorted list; on a sorted one Find overwrites it with the
    // place of the match or of the insertion.
    int index = GetCount();
    if (f_sorted && Find(text, index)) {
        if (f_duplicates == dupIgnore)
            return index;
        if (f_duplicates == dupError)
            throw EStringListError::Duplicates();
    }
    // Under dupAccept a repeated line goes in front of the equal lines already there, since Find
    // then gives the first of them.
    InsertItem(index, text, object);
    return index;
}

void TStringList::Insert(int index, const std::string& text) {
    InsertObject(index, text, nullptr);
}

void TStringList::InsertObject(int index, const std::string& text, void* object) {
    if (f_sorted)
        throw EStringListError::SortedListOperation();
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > GetCount())
        throw EStringListError::IndexOutOfBounds(index);
    InsertItem(index, text, object);
}

// Taking the text by value copies it before the vector changes, so a caller may pass a reference
// to one of the list's own lines.
void TStringList::InsertItem(int index, std::string text, void* object) {
    if (index == GetCount())
        f_items.push_back(Item{std::move(text), object});
    else
        f_items.insert(f_items.begin() + index, Item{std::move(text), object});
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    f_items.erase(f_items.begin() + index);
}

void TStringList::Clear() {
    f_items.clear();
}

int TStringList::IndexOf(const std::string& text) const {
    if (f_sorted) {
        int index;
        return Find(text, index) ? index : -1;
    }
    for (int i = 0; i < GetCount(); ++i)
        if (compare(f_items[static_cast<size_t>(i)].text, text) == 0)
            return i;
    return -1;
}

bool TStringList::Find(const std::string& text, int& index) const {
    // Lands on the first of equal lines, unless duplicates are accepted (any of them then).
    bool found = false;
    // Looking for "d" in "a", "c", "e": mid 1 is smaller, so low becomes 2; mid 2 is greater, so
    // high becomes 1. The loop ends with index 2, where "d" would go.
    int low = 0;
    int high = GetCount() - 1;
    while (low <= high) {
        int mid = (low + high) / 2;
        int c = compare(f_items[static_cast<size_t>(mid)].text, text);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                // With high already at mid - 1, raising low to mid ends the loop at this match.
                // Under dupAccept the search goes on to the left instead, and low ends on the
                // first equal line: index 1 for "b" in "a", "b", "b", "b".
                if (f_duplicates != dupAccept)
                    low = mid;
            }
        }
    }
    index = low;
    return found;
}

void TStringList::Sort() {
    // Whole items move, so each object stays with its line, and equal lines keep their relative
    // order.
    std::stable_sort(f_items.begin(), f_items.end(),
                     [this](const Item& a, const Item& b) { return compare(a.text, b.text) < 0; });
}

// Sorts only on the change from unsorted to sorted. Duplicates already in the list stay, whatever
// f_duplicates says, and switching off leaves the lines in their current order.
void TStringList::SetSorted(bool sorted) {
    if (sorted && !f_sorted)
        Sort();
    f_sorted = sorted;
}

void TStringList::SetCaseSensitive(bool case_sensitive) {
    if (case_sensitive == f_caseSensitive)
        return;
    f_caseSensitive = case_sensitive;
    // The old order may not hold under the new comparison, and Find would then miss lines.
    if (f_sorted)
        Sort();
}

std::string TStringList::GetText() const {
    std::string out;
    size_t total = 0;
    // Sums the final size first, two bytes per line for CR LF, so that the text is built in one
    // allocation.
    for (const Item& item : f_items)
        total += item.text.size() + 2;
    out.reserve(total);
    for (const Item& item : f_items) {
        out += item.text;
        out += "\r\n";
    }
    return out;
}

namespace {

constexpr uint64_t kLowBits = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// Whether one of the eight bytes of p_word equals p_byte.
bool has_byte(uint64_t p_word, char p_byte) {
    // The multiplication repeats p_byte in all eight bytes, so a byte equal to it becomes zero in
    // x.
    const uint64_t x = p_word ^ (kLowBits * static_cast<uint8_t>(p_byte));
    // Subtracting 1 from a zero byte borrows and sets its top bit; ~x drops bytes whose top bit
    // was set beforehand. A borrow can also mark the byte above a real match, which does not
    // change the yes or no answer.
    return ((x - kLowBits) & ~x & kHighBits) != 0;
}

// Splits at CR LF, CR or LF, converting each line from Windows-1252 first when asked; false when
// p_line stopped the walk. A line end byte is never part of a converted character, so splitting
// before converting splits where the converted text would.
bool split_lines(std::string_view p_text, bool p_cp1252,
                 const std::function<bool(std::string_view)>& p_line) {
    std::string converted;
    size_t start = 0;
    const size_t n = p_text.size();
    while (start < n) {
        size_t end = start;
        // Gathers the top bits of the line's bytes, so that bit 7 tells whether the line holds
        // anything beyond ASCII.
        unsigned char high = 0;
        // Eight bytes at a time while none of them ends the line.
        for (; end + 8 <= n; end += 8) {
            uint64_t word = 0;
            // The copy avoids an unaligned read; byte order does not matter, as the word is only
            // tested for containing a value.
            std::memcpy(&word, p_text.data() + end, 8);
            if (has_byte(word, '\r') || has_byte(word, '\n'))
                break;
            high |= static_cast<unsigned char>(((word & kHighBits) != 0) ? 0x80 : 0);
        }
        for (; end < n; ++end) {
            const auto c = static_cast<unsigned char>(p_text[end]);
            if (c == '\r' || c == '\n')
                break;
            high |= c;
        }
        std::string_view line = p_text.substr(start, end - start);
        // ASCII bytes are the same in Windows-1252 and UTF-8, so other lines alone need
        // converting. The buffer is reused, which overwrites the previous converted line.
        if (p_cp1252 && (high & 0x80) != 0) {
            converted.clear();
            for (const char c : line)
                utf8_append(converted, cp1252_to_unicode(static_cast<uint8_t>(c)));
            line = converted;
        }
        if (!p_line(line))
            return false;
        if (end == n)
            break;
        // Steps over the line end, counting CR LF as one: in "a\r\nb" end is 1 and start becomes
        // 3. After a final line end start equals n, so the loop stops without an empty line.
        start = end + 1;
        if (p_text[end] == '\r' && start < n && p_text[start] == '\n')
            ++start;
    }
    return true;
}

} // namespace

void ForEachTextLine(std::string_view p_bytes, const std::function<bool(std::string_view)>& p_line) {
    const BomDetection bom = detect_bom(p_bytes);
    const std::string_view body = p_bytes.substr(bom.bom_length);
    if (bom.encoding == TextEncoding::Ansi) {
        split_lines(body, true, p_line);
        return;
    }
    // The result of decode_text lives until this statement ends, so the views handed to p_line
    // hold during the walk.
    split_lines(decode_text(body, bom.encoding), false, p_line);
}

void ForEachByteLine(std::string_view p_bytes, const std::function<bool(std::string_view)>& p_line) {
    split_lines(p_bytes, false, p_line);
}

void TStringList::SetText(const std::string& text) {
    Clear();
    split_lines(text, false, [this](std::string_view line) {
        Add(std::string(line));
        return true;
    });
}

std::string TStringList::GetNames(int index) const {
    const std::string& line = GetStrings(index);
    size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

int TStringList::IndexOfName(const std::string& name) const {
    for (int i = 0; i < GetCount(); ++i) {
        const std::string& line = f_items[static_cast<size_t>(i)].text;
        size_t eq = line.find('=');
        // A line without "=" has no name and is passed over. The scan is linear on a sorted list
        // too, because the order is that of whole lines, not of names.
        if (eq != std::string::npos && compare(line.substr(0, eq), name) == 0)
            return i;
    }
    return -1;
}

// An absent name and a name with nothing after its "=" both give an empty string.
std::string TStringList::GetValues(const std::string& name) const {
    int i = IndexOfName(name);
    return i < 0 ? std::string() : GetValueFromIndex(i);
}

void TStringList::SetValues(const std::string& name, const std::string& value) {
    int i = IndexOfName(name);
    if (value.empty()) {
        if (i >= 0)
            Delete(i);
    } else if (i < 0) {
        Add(name + "=" + value);
    } else {
        // The line takes the name as spelled by the caller, so with case ignored, setting "KEY" to
        // 2 turns "key=1" into "KEY=2". The object slot is kept.
        SetStrings(i, name + "=" + value);
    }
}

std::string TStringList::GetValueFromIndex(int index) const {
    // Lets a caller pass on the -1 of a failed search; an index past the end still raises in
    // GetStrings.
    if (index < 0)
        return {};
    const std::string& line = GetStrings(index);
    size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

void TStringList::SetValueFromIndex(int index, const std::string& value) {
    if (value.empty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    if (index < 0)
        index = Add("");
    SetStrings(index, GetNames(index) + "=" + value);
}

std::string TStringList::FormatDelimited(char delimiter, char quote, bool strict) const {
    // A lone empty line would otherwise give empty text, which reads back as no lines at all.
    if (GetCount() == 1 && f_items[0].text.empty())
        return std::string(2, quote);
    std::string out;
    for (const Item& item : f_items) {
        // Quote a line that holds something the reader would take for a separator or a quote.
        bool needs_quotes = false;
        for (char c : item.text) {
            if (c == '\0' || c == quote || c == delimiter || (!strict && is_blank(c))) {
                needs_quotes = true;
                break;
            }
        }
        out += needs_quotes ? quoted(item.text, quote) : item.text;
        out.push_back(delimiter);
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

// Non-strict, the text a, "b c", gives three items: a, then b c, then an empty one for the final
// comma. Blanks alone also separate, so a b gives two items.
void TStringList::ParseDelimited(const std::string& text, char delimiter, char quote, bool strict) {
    Clear();
    // Reading past the end gives '\0', which ends the text as it ends a C string.
    auto at = [&](size_t i) { return i < text.size() ? text[i] : '\0'; };
    size_t p = 0;
    if (!strict)
        while (is_blank(at(p)))
            ++p;
    while (at(p) != '\0') {
        std::string item;
        if (at(p) == quote) {
            ++p;
            while (at(p) != '\0') {
                // A quote followed by another stands for one quote character and the item goes on;
                // any other quote closes it. Without a closing quote the item runs to the end of
                // the text.
                if (at(p) == quote) {
                    ++p;
                    if (at(p) != quote)
                        break;
                }
                item.push_back(at(p));
                ++p;
            }
        } else {
            size_t start = p;
            while (at(p) != '\0' && at(p) != delimiter && (strict || !is_blank(at(p))))
                ++p;
            item = text.substr(start, p - start);
        }
        Add(item);
        if (!strict)
            while (is_blank(at(p)))
                ++p;
        if (at(p) == delimiter) {
            // A delimiter at the very end stands for one more, empty, item.
            if (at(p + 1) == '\0')
                Add("");
            do
                ++p;
            while (!strict && is_blank(at(p)));
        }
    }
}

std::string TStringList::GetDelimitedText() const {
    return FormatDelimited(f_delimiter, f_quoteChar, f_strictDelimiter);
}

void TStringList::SetDelimitedText(const std::string& text) {
    ParseDelimited(text, f_delimiter, f_quoteChar, f_strictDelimiter);
}

std::string TStringList::GetCommaText() const {
    return FormatDelimited(',', '"', false);
}

void TStringList::SetCommaText(const std::string& text) {
    ParseDelimited(text, ',', '"', false);
}

void TStringList::LoadFromBytes(std::string_view bytes) {
    Clear();
    ForEachTextLine(bytes, [this](std::string_view line) {
        Add(std::string(line));
        return true;
    });
    // Set after the walk, so the former encoding stays when adding a line raises.
    f_encoding = detect_bom(bytes).encoding;
}

std::string TStringList::SaveToBytes() const {
    // GetText ends each line with CR LF, so a text loaded with bare LF line ends is saved with CR
    // LF.
    return bom_bytes(f_encoding) + encode_text(GetText(), f_encoding);
}

void TStringList::LoadFromStream(TStream& stream) {
    int64_t count = stream.Remaining();
    std::string bytes(static_cast<size_t>(count), '\0');
    stream.ReadBuffer(bytes.data(), count);
    LoadFromBytes(bytes);
}

void TStringList::SaveToStream(TStream& stream) const {
    std::string bytes = SaveToBytes();
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TStringList::LoadFromFile(const std::string& file_name) {
    // The list is cleared later, in LoadFromBytes, so an exception while reading leaves its lines
    // as they were.
    std::vector<uint8_t> bytes = read_file_bytes(file_name);
    LoadFromBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void TStringList::SaveToFile(const std::string& file_name) const {
    std::string bytes = SaveToBytes();
    write_file_atomically(file_name, bytes.data(), bytes.size());
}

} // namespace tv
