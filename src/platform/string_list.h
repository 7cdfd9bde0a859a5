// A list of text lines with an object slot per line, name=value access, delimited text, an
// optional sorted order, and loading and saving with the encoding the text came in.
#pragma once

#include "platform/codecs.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class TStream;

// The lines of a text file's bytes as TStringList reads them (byte-order mark detected,
// Windows-1252 without one; lines end at CR LF, CR or LF, and a final line end makes no empty last
// line), each handed in UTF-8 to p_line in order until it returns false. Windows-1252 is converted
// in the pass that splits it, and an ASCII line is handed over without a copy; the view lasts
// until p_line returns.
void ForEachTextLine(std::string_view p_bytes, const std::function<bool(std::string_view)>& p_line);
// The same split for bytes whose encoding the caller decides line by line: no byte-order mark is
// looked for and each line is handed over as it is.
void ForEachByteLine(std::string_view p_bytes, const std::function<bool(std::string_view)>& p_line);

// What Add does with a line already present in a sorted list.
enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
public:
    TStringList() = default;

    int GetCount() const { return static_cast<int>(f_items.size()); }
    // Room for p_capacity lines without growing: a writer that knows roughly how many lines it adds.
    void SetCapacity(int p_capacity) { f_items.reserve(static_cast<size_t>(std::max(p_capacity, 0))); }

    // Index errors raise EStringListError "List index out of bounds (%d)".
    const std::string& GetStrings(int index) const;
    const std::string& operator[](int index) const { return GetStrings(index); }
    // Not allowed on a sorted list.
    void SetStrings(int index, const std::string& text);
    // The object slot: a pointer the list neither owns nor frees.
    void* GetObjects(int index) const;
    void SetObjects(int index, void* object);

    // Appends, or on a sorted list inserts in order following Duplicates; returns the index of
    // the line (for an ignored duplicate, the index of the line already there).
    int Add(const std::string& text);
    // The same, taking the text over: a writer of many lines adds each as it makes it.
    int Add(std::string&& text);
    int AddObject(const std::string& text, void* object);
    // Index 0..count; not allowed on a sorted list.
    void Insert(int index, const std::string& text);
    void InsertObject(int index, const std::string& text, void* object);
    void Delete(int index);
    void Clear();

    // -1 when absent; case-insensitive unless CaseSensitive.
    int IndexOf(const std::string& text) const;
    // Binary search of a sorted list: true when found; index is where the text is or would go.
    bool Find(const std::string& text, int& index) const;
    void Sort();

    // Every line followed by CR LF. Setting splits at CR LF, CR or LF; a final line break
    // does not make an empty last line.
    std::string GetText() const;
    void SetText(const std::string& text);

    // Name=value lines: the name is the text before the first "=", the value the text after it.
    std::string GetNames(int index) const;
    std::string GetValues(const std::string& name) const;
    // An empty value deletes the line of that name; a new name is added.
    void SetValues(const std::string& name, const std::string& value);
    std::string GetValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const std::string& value);
    int IndexOfName(const std::string& name) const;

    char GetDelimiter() const { return f_delimiter; }
    void SetDelimiter(char delimiter) { f_delimiter = delimiter; }
    char GetQuoteChar() const { return f_quoteChar; }
    void SetQuoteChar(char quote) { f_quoteChar = quote; }
    // When false, blanks and control characters also separate items and are trimmed around them.
    bool GetStrictDelimiter() const { return f_strictDelimiter; }
    void SetStrictDelimiter(bool strict) { f_strictDelimiter = strict; }
    std::string GetDelimitedText() const;
    void SetDelimitedText(const std::string& text);
    // Delimited text with ',' and '"', blanks separating.
    std::string GetCommaText() const;
    void SetCommaText(const std::string& text);

    bool GetSorted() const { return f_sorted; }
    void SetSorted(bool sorted);
    TDuplicates GetDuplicates() const { return f_duplicates; }
    void SetDuplicates(TDuplicates duplicates) { f_duplicates = duplicates; }
    bool GetCaseSensitive() const { return f_caseSensitive; }
    void SetCaseSensitive(bool case_sensitive);

    // The encoding the list saves in: the one it was loaded with (Ansi when the text had no
    // byte-order mark); the mark of a Unicode encoding is written again in front of the text.
    TextEncoding GetEncoding() const { return f_encoding; }
    void SetEncoding(TextEncoding encoding) { f_encoding = encoding; }

    // Reads from the stream's position to its end, replacing the lines.
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream) const;
    // The file stays unchanged when it cannot be read; saving replaces the file atomically.
    void LoadFromFile(const std::string& file_name);
    void SaveToFile(const std::string& file_name) const;

    // Loads already-read bytes, detecting the byte-order mark; and the bytes SaveToStream writes.
    void LoadFromBytes(std::string_view bytes);
    std::string SaveToBytes() const;

private:
    struct Item {
        std::string text;
        void* object = nullptr;
    };

    int compare(const std::string& a, const std::string& b) const;
    void CheckIndex(int index) const;
    void InsertItem(int index, std::string text, void* object);
    std::string FormatDelimited(char delimiter, char quote, bool strict) const;
    void ParseDelimited(const std::string& text, char delimiter, char quote, bool strict);

    std::vector<Item> f_items;
    char f_delimiter = ',';
    char f_quoteChar = '"';
    bool f_strictDelimiter = false;
    bool f_sorted = false;
    TDuplicates f_duplicates = dupIgnore;
    bool f_caseSensitive = false;
    TextEncoding f_encoding = TextEncoding::Ansi;
};

} // namespace tv
