/*
 * Stores settings as named values under nested keys, behind one interface with two
 * implementations: one on the user's registry, one on an XML document in memory. The registry form
 * turns each section into a full path below the open key and passes it on to the registry. The XML
 * form resolves the section to a "Key" element through an index of children by name, then reads or
 * changes the "Val" of a "Value" element. Its changes reach the file when SaveData runs, in the
 * encoding LoadData found. The index and the current key point into the document, so both must be
 * renewed when it is replaced.
 */
#include "settings/ini_store.h"

#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/registry.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"

#include <filesystem>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>
#include <unordered_map>

namespace tv {

namespace {

// These names are the file format: a value B in section A is stored as a "Value" element with
// Name="B" and its text in Val, inside a "Key" element with Name="A". Changing one makes existing
// files read as if they were empty.
constexpr const char* kKeyElement = "Key";
constexpr const char* kValueElement = "Value";
constexpr const char* kNameAttribute = "Name";
constexpr const char* kValAttribute = "Val";

// The text as a 64-bit integer; false when it is none or out of range. Hexadecimal text is a
// bit pattern of up to 64 bits.
bool text_to_int64(std::string_view text, int64_t& value) {
    IntegerText parsed;
    if (read_integer_text(text, IntegerLimits::Of<int64_t>(), parsed) != 0)
        return false;
    value = parsed.As<int64_t>();
    return true;
}

// The text as a 32-bit integer: decimal within range, or at most eight hexadecimal digits.
bool text_to_int32(std::string_view text, int32_t& value) {
    IntegerText parsed;
    if (read_integer_text(text, IntegerLimits::Of<int32_t>(), parsed) != 0)
        return false;
    value = parsed.As<int32_t>();
    return true;
}

// --- the XML document -------------------------------------------------------------------------

} // namespace

// The "Key" and "Value" children of each element by name, first match kept, so that finding a
// key or a value does not walk every sibling. Built when an element is first searched; dropped
// whenever something is removed or the document replaced (freed nodes' addresses come back).
// The names are views of the elements' own "Name" texts, which are never changed once written.
struct XmlChildIndex {
    struct Children {
        std::unordered_map<std::string_view, pugi::xml_node_struct*> keys;
        std::unordered_map<std::string_view, pugi::xml_node_struct*> values;
    };
    std::unordered_map<pugi::xml_node_struct*, Children> by_parent;

    // Returns the index entry of an element and scans its children only when the entry is new.
    // Children without a "Name" are left out. The reference stays good while other parents are
    // added, because an unordered_map does not move its elements, but not after remove().
    Children& children_of(pugi::xml_node parent) {
        auto [at, added] = by_parent.try_emplace(parent.internal_object());
        if (added)
            for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
                pugi::xml_attribute attribute = child.attribute(kNameAttribute);
                if (!attribute)
                    continue;
                std::string_view element = child.name();
                if (element == kKeyElement)
                    at->second.keys.emplace(attribute.value(), child.internal_object());
                else if (element == kValueElement)
                    at->second.values.emplace(attribute.value(), child.internal_object());
            }
        return at->second;
    }

    // Any element name other than "Key" is looked up among the values. Names must match exactly,
    // including case. A null node means there is no such child.
    pugi::xml_node find(pugi::xml_node parent, const char* element, std::string_view name) {
        Children& children = children_of(parent);
        auto& names = std::string_view(element) == kKeyElement ? children.keys : children.values;
        auto found = names.find(name);
        return found == names.end() ? pugi::xml_node() : pugi::xml_node(found->second);
    }

    pugi::xml_node append(pugi::xml_node parent, const char* element, std::string_view name) {
        pugi::xml_node child = parent.append_child(element);
        pugi::xml_attribute attribute = child.append_attribute(kNameAttribute);
        // Written with its length because name may be a slice of a longer path, with no
        // terminating zero at its end.
        attribute.set_value(name.data(), name.size());
        // If the parent was not indexed yet, this scan already finds the new child and the emplace
        // below changes nothing; otherwise the emplace adds it. The key is the text stored in the
        // attribute, since the characters of name belong to the caller and may be gone later.
        Children& children = children_of(parent);
        (std::string_view(element) == kKeyElement ? children.keys : children.values)
            .emplace(attribute.value(), child.internal_object());
        return child;
    }

    void remove(pugi::xml_node parent, pugi::xml_node child) {
        // The whole index goes, not just this parent's entry: the removed element may have indexed
        // descendants, whose names and nodes are freed with it. It is rebuilt piece by piece by
        // the next searches.
        by_parent.clear();
        parent.remove_child(child);
    }
};

namespace {

// Resolves a key path from start: an empty path is start itself, a leading '\' restarts from
// the root, every other name takes the first "Key" child of that name (created when asked).
pugi::xml_node resolve_key(XmlChildIndex& index, pugi::xml_node root, pugi::xml_node start,
                           std::string_view path, bool create) {
    // A null start means the root. This is the state after an OpenKey that found nothing.
    pugi::xml_node node = start ? start : root;
    for (;;) {
        if (path.empty())
            return node;
        if (path.front() == '\\') {
            node = root;
            path.remove_prefix(1);
            continue;
        }
        // Takes one name per round: "A\B" gives head "A" and leaves "B", and the next round ends
        // with an empty path. A separator at the end is harmless: "A\" leaves an empty path after
        // "A" and returns that key.
        size_t separator = path.find('\\');
        const std::string_view head = path.substr(0, separator);
        path = separator == std::string_view::npos ? std::string_view() : path.substr(separator + 1);
        pugi::xml_node child = index.find(node, kKeyElement, head);
        if (!child) {
            if (!create)
                return {};
            // With create set, the missing levels are added one after the other, so a path of
            // three new names adds three nested keys.
            child = index.append(node, kKeyElement, head);
        }
        node = child;
        if (path.empty())
            return node;
    }
}

// The encoding name of the XML declaration at the start of ASCII-compatible bytes; empty when
// there is no declaration or it names none.
std::string declared_encoding(std::string_view bytes) {
    size_t start = 0;
    while (start < bytes.size() && is_white_space(bytes[start]))
        ++start;
    // Only white space may come before the declaration; anything else counts as having none.
    if (bytes.substr(start, 5) != "<?xml")
        return {};
    size_t end = bytes.find("?>", start);
    if (end == std::string_view::npos)
        return {};
    // The search stays inside the declaration, so the word "encoding" further down in the document
    // is not taken for it.
    std::string_view declaration = bytes.substr(start, end - start);
    size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return {};
    // Steps over the eight letters of "encoding"; white space is allowed on both sides of the
    // equals sign.
    at += 8;
    while (at < declaration.size() && is_white_space(declaration[at]))
        ++at;
    if (at >= declaration.size() || declaration[at] != '=')
        return {};
    ++at;
    while (at < declaration.size() && is_white_space(declaration[at]))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    // The closing quote must be of the same kind as the opening one, since XML allows both. The
    // name is returned in the spelling of the file, because it is written back later.
    char quote = declaration[at++];
    size_t close = declaration.find(quote, at);
    if (close == std::string_view::npos)
        return {};
    return std::string(declaration.substr(at, close - at));
}

// LoadData decodes all the encodings named here as Windows-1252.
bool is_single_byte_encoding(std::string_view name) {
    for (const char* known :
         {"windows-1252", "cp1252", "iso-8859-1", "iso8859-1", "latin1", "latin-1", "us-ascii", "ascii"})
        if (same_text_ascii(name, known))
            return true;
    return false;
}

// UTF-8 text to Windows-1252 bytes; characters that have no byte become character references,
// which XML reads back as the same characters.
std::string utf8_to_cp1252_with_references(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        // ASCII characters are copied, the euro sign becomes the single byte 0x80, and the
        // Cyrillic letter U+0416, which has no byte, becomes "&#1046;".
        char32_t code_point = utf8_next(utf8, pos);
        uint8_t byte = 0;
        if (code_point < 0x80)
            bytes += static_cast<char>(code_point);
        else if (unicode_to_cp1252(code_point, byte))
            bytes += static_cast<char>(byte);
        else
            bytes += "&#" + std::to_string(static_cast<uint32_t>(code_point)) + ";";
    }
    return bytes;
}

std::string upper_extension(const std::string& file_name) {
    size_t dot = file_name.find_last_of('.');
    size_t slash = file_name.find_last_of('/');
    // A dot before the last slash belongs to a directory: "/a.b/conf" has no extension. The result
    // includes the dot, as the comparison in IsZipFile expects.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return ascii_upper(std::string_view(file_name).substr(dot));
}

} // namespace

// --- t_LmvRegistryIniFile ------------------------------------------------------------------------

t_LmvRegistryIniFile::t_LmvRegistryIniFile(std::string p_param)
    : t_LmvIniFile(std::move(p_param)), f_reg(std::make_unique<Registry>(Registry::CurrentUserFile())) {}

t_LmvRegistryIniFile::~t_LmvRegistryIniFile() = default;

// Turns a section into the path the registry calls take. With "A\B" open, "C" becomes "A\B\C" and
// an empty key becomes "A\B". A leading '\' bypasses the open key, and without an open key the
// text passes through unchanged.
std::string t_LmvRegistryIniFile::FullPath(const std::string& key) const {
    if (!f_openKey || (!key.empty() && key.front() == '\\'))
        return key;
    if (key.empty())
        return *f_openKey;
    return *f_openKey + "\\" + key;
}

// Goes through ReadInteger, so any number other than zero is true. Text that is not an integer,
// the word "true" included, gives Default.
bool t_LmvRegistryIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void t_LmvRegistryIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
    WriteString(Section, Ident, Value ? "1" : "0");
}

int32_t t_LmvRegistryIniFile::ReadInteger(const std::string& Section, const std::string& Ident,
                                          int32_t Default) {
    std::string key = FullPath(Section);
    if (!f_reg->KeyExists(key))
        return Default;
    std::optional<RegistryValue> value = f_reg->ReadValue(key, Ident);
    if (!value)
        return Default;
    // The 32 bits are taken as signed, so a stored 0xFFFFFFFF reads as -1. Other values are read
    // through their text, which is how WriteInteger stores them.
    if (value->type == RegistryValueType::DWord)
        return static_cast<int32_t>(value->dword);
    int32_t result = 0;
    return text_to_int32(value->text, result) ? result : Default;
}

void t_LmvRegistryIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) {
    WriteString(Section, Ident, std::to_string(Value));
}

std::string t_LmvRegistryIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                             const std::string& Default) {
    auto text_of = [&](const std::string& key) -> std::string {
        std::optional<RegistryValue> value = f_reg->ReadValue(key, Ident);
        if (!value)
            return {};
        // Unlike ReadInteger, this does not convert: a value of another type under this name
        // raises an exception.
        if (value->type != RegistryValueType::String)
            throw ERegistryException::InvalidDataType(Ident);
        return value->text;
    };
    if (Section.empty())
        return text_of(OpenPath());
    std::string key = FullPath(Section);
    // When Default is empty, a missing value gives empty text either way, so the extra registry
    // lookup is needed only for a Default that has text.
    if (f_reg->KeyExists(key) && (Default.empty() || f_reg->ValueExists(key, Ident)))
        return text_of(key);
    return Default;
}

void t_LmvRegistryIniFile::WriteString(const std::string& Section, const std::string& Ident,
                                       const std::string& Value) {
    f_reg->WriteString(FullPath(Section), Ident, Value);
}

// Key is taken relative to the key already open, unless it starts with '\'. When opening fails,
// the earlier key stays open.
bool t_LmvRegistryIniFile::OpenKey(const std::string& Key, bool CanCreate) {
    std::string key = FullPath(Key);
    bool opened = CanCreate ? f_reg->CreateKey(key) : f_reg->KeyExists(key);
    if (opened)
        f_openKey = key;
    return opened;
}

void t_LmvRegistryIniFile::CloseKey() {
    f_openKey.reset();
}

void t_LmvRegistryIniFile::GetKeyNames(TStringList& Strings) {
    Strings.Clear();
    for (const auto& name : f_reg->GetKeyNames(OpenPath()))
        Strings.Add(name);
}

void t_LmvRegistryIniFile::GetValueNames(TStringList& Strings) {
    Strings.Clear();
    for (const auto& name : f_reg->GetValueNames(OpenPath()))
        Strings.Add(name);
}

bool t_LmvRegistryIniFile::KeyExists(const std::string& Key) {
    return f_reg->KeyExists(FullPath(Key));
}

void t_LmvRegistryIniFile::EraseSection(const std::string& Section) {
    // An empty section would resolve to the open key itself and delete it, so it is ignored.
    if (!Section.empty())
        f_reg->DeleteKey(FullPath(Section));
}

bool t_LmvRegistryIniFile::DeleteValue(const std::string& Name) {
    return f_reg->DeleteValue(OpenPath(), Name);
}

// What goes depends on Section: with one, the value Ident inside it is deleted; without one, Ident
// names a whole key below the open key. If both are empty nothing happens, which keeps the open
// key from being deleted.
void t_LmvRegistryIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
    if (!Section.empty())
        f_reg->DeleteValue(FullPath(Section), Ident);
    else if (!Ident.empty())
        f_reg->DeleteKey(FullPath(Ident));
}

// The registry writes through at once and has no text form of its own.
void t_LmvRegistryIniFile::WriteToTextFile(const std::string& /*p_filename*/) {}
void t_LmvRegistryIniFile::LoadData() {}
void t_LmvRegistryIniFile::SaveData() {}

// Calls do not nest: a second one joins the batch already running, and the first EndUpdate commits
// it.
void t_LmvRegistryIniFile::BeginUpdate() {
    if (!f_batch)
        f_batch = std::make_unique<RegistryBatch>(*f_reg);
}

void t_LmvRegistryIniFile::EndUpdate() {
    if (!f_batch)
        return;
    // The member is emptied before the commit, so that if Commit throws, no old batch is left and
    // the next BeginUpdate starts a new one.
    std::unique_ptr<RegistryBatch> batch = std::move(f_batch);
    batch->Commit();
}

// --- t_LmvXMLIniFile -----------------------------------------------------------------------------

t_LmvXMLIniFile::t_LmvXMLIniFile(std::string p_param)
    : t_LmvIniFile(std::move(p_param)), f_XMLDoc(std::make_unique<pugi::xml_document>()),
      f_index(std::make_unique<XmlChildIndex>()) {
    // resolve_key falls back on the root element, so the document needs one from the start, before
    // anything is loaded.
    f_XMLDoc->append_child("TNCnf");
    f_CurrentKey = f_XMLDoc->document_element().internal_object();
}

// Defined here because XmlChildIndex is complete only in this source file, and deleting it through
// a unique_ptr needs the full type.
t_LmvXMLIniFile::~t_LmvXMLIniFile() = default;

namespace {

// The lookup behind the three read methods. It creates nothing, so reading a missing section
// leaves the document as it was. A null result means that the key or the value is missing.
pugi::xml_node find_value(XmlChildIndex& index, pugi::xml_document& document, pugi::xml_node_struct* current,
                          const std::string& section, const std::string& ident) {
    pugi::xml_node key =
        resolve_key(index, document.document_element(), pugi::xml_node(current), section, false);
    if (!key)
        return {};
    return index.find(key, kValueElement, ident);
}

// The counterpart for writing: missing keys and the value element are created on the way.
void write_val(XmlChildIndex& index, pugi::xml_document& document, pugi::xml_node_struct* current,
               const std::string& section, const std::string& ident, const std::string& text) {
    pugi::xml_node key =
        resolve_key(index, document.document_element(), pugi::xml_node(current), section, true);
    pugi::xml_node value = index.find(key, kValueElement, ident);
    if (!value)
        value = index.append(key, kValueElement, ident);
    // The old attribute is removed first so that exactly one Val is left, whether or not there was
    // one. The index holds only names, so it stays valid.
    value.remove_attribute(kValAttribute);
    value.append_attribute(kValAttribute) = text.c_str();
}

} // namespace

bool t_LmvXMLIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
    pugi::xml_node value = find_value(*f_index, *f_XMLDoc, f_CurrentKey, Section, Ident);
    if (!value)
        return Default;
    // Default applies when the value element is missing. An element that exists without a Val
    // reads as false.
    pugi::xml_attribute val = value.attribute(kValAttribute);
    if (!val)
        return false;
    // A number is true when it is not zero; otherwise only the word "true" is.
    const std::string_view text = trim_view(val.value(), is_white_space);
    double number = 0;
    if (read_decimal_text(text, number) == 0)
        return number != 0;
    return same_text_ascii(text, "true");
}

void t_LmvXMLIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
    // True is stored as -1, and ReadBool accepts it because it is not zero. The registry form
    // writes 1 for the same case.
    write_val(*f_index, *f_XMLDoc, f_CurrentKey, Section, Ident, Value ? "-1" : "0");
}

int32_t t_LmvXMLIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) {
    pugi::xml_node value = find_value(*f_index, *f_XMLDoc, f_CurrentKey, Section, Ident);
    if (!value)
        return Default;
    pugi::xml_attribute val = value.attribute(kValAttribute);
    if (!val)
        return 0;
    int64_t number = 0;
    // Default covers only a missing element. A missing Val gives 0, and text that is no 64-bit
    // integer gives -1.
    if (!text_to_int64(val.value(), number))
        return -1;
    // Keeps the low 32 bits: 4294967295 reads as -1 and 4294967298 as 2. Going through unsigned
    // types makes the cut explicit.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(number)));
}

void t_LmvXMLIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) {
    write_val(*f_index, *f_XMLDoc, f_CurrentKey, Section, Ident, std::to_string(Value));
}

std::string t_LmvXMLIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                        const std::string& Default) {
    pugi::xml_node value = find_value(*f_index, *f_XMLDoc, f_CurrentKey, Section, Ident);
    if (!value)
        return Default;
    // A missing Val gives empty text, since pugixml returns an empty string for a null attribute.
    return value.attribute(kValAttribute).value();
}

void t_LmvXMLIniFile::WriteString(const std::string& Section, const std::string& Ident,
                                  const std::string& Value) {
    write_val(*f_index, *f_XMLDoc, f_CurrentKey, Section, Ident, Value);
}

bool t_LmvXMLIniFile::OpenKey(const std::string& Key, bool CanCreate) {
    pugi::xml_node root = f_XMLDoc->document_element();
    // The path starts at the root whatever key is open, unlike the registry form.
    pugi::xml_node key = resolve_key(*f_index, root, root, Key, CanCreate);
    // A key that was not found leaves null here, and resolve_key then treats the root as the
    // current key.
    f_CurrentKey = key.internal_object();
    return static_cast<bool>(key);
}

void t_LmvXMLIniFile::CloseKey() {
    f_CurrentKey = f_XMLDoc->document_element().internal_object();
}

namespace {

// Walks the elements themselves in document order, not the index, so two children with the same
// name are both listed. Names are added to what the list already holds.
void append_names(pugi::xml_node key, const char* element, TStringList& strings) {
    for (pugi::xml_node child = key.child(element); child; child = child.next_sibling(element)) {
        std::string name = child.attribute(kNameAttribute).value();
        if (!name.empty())
            strings.Add(name);
    }
}

} // namespace

void t_LmvXMLIniFile::GetKeyNames(TStringList& Strings) {
    // The empty path stands for the current key, or for the root when none is open.
    append_names(resolve_key(*f_index, f_XMLDoc->document_element(), pugi::xml_node(f_CurrentKey), "", false),
                 kKeyElement, Strings);
}

void t_LmvXMLIniFile::GetValueNames(TStringList& Strings) {
    append_names(resolve_key(*f_index, f_XMLDoc->document_element(), pugi::xml_node(f_CurrentKey), "", false),
                 kValueElement, Strings);
}

bool t_LmvXMLIniFile::KeyExists(const std::string& Key) {
    return static_cast<bool>(
        resolve_key(*f_index, f_XMLDoc->document_element(), pugi::xml_node(f_CurrentKey), Key, false));
}

void t_LmvXMLIniFile::EraseSection(const std::string& Section) {
    // The last name is the key to remove and the rest leads to its parent: "A\B\C" removes "C"
    // from "A\B". The parent is needed because removal goes through it, and a missing parent means
    // there is nothing to erase.
    size_t split = Section.find_last_of('\\');
    std::string parent_path = split == std::string::npos ? std::string() : Section.substr(0, split);
    std::string name = split == std::string::npos ? Section : Section.substr(split + 1);
    pugi::xml_node parent =
        resolve_key(*f_index, f_XMLDoc->document_element(), pugi::xml_node(f_CurrentKey), parent_path, false);
    if (!parent)
        return;
    if (pugi::xml_node key = f_index->find(parent, kKeyElement, name))
        f_index->remove(parent, key);
}

bool t_LmvXMLIniFile::DeleteValue(const std::string& Name) {
    pugi::xml_node key =
        resolve_key(*f_index, f_XMLDoc->document_element(), pugi::xml_node(f_CurrentKey), "", false);
    if (!key)
        return false;
    // Looks directly in the current key; false tells the caller that there was no value of that
    // name.
    pugi::xml_node value = f_index->find(key, kValueElement, Name);
    if (!value)
        return false;
    f_index->remove(key, value);
    return true;
}

// Removes a child key Ident of the section, with all it contains. Values of that name are not
// touched here.
void t_LmvXMLIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
    pugi::xml_node parent =
        resolve_key(*f_index, f_XMLDoc->document_element(), pugi::xml_node(f_CurrentKey), Section, false);
    if (!parent)
        return;
    if (pugi::xml_node key = f_index->find(parent, kKeyElement, Ident))
        f_index->remove(parent, key);
}

namespace {

void dump_element(pugi::xml_node node, int depth, TStringList& lines) {
    // A line starts with the depth, then three spaces for each level plus three. The root gives
    // "0", three spaces and its name; its children give "1" and six spaces.
    std::string line =
        std::to_string(depth) + std::string(static_cast<size_t>(depth + 1) * 3, ' ') + node.name();
    for (pugi::xml_attribute attribute : node.attributes())
        line += std::string(" ") + attribute.name() + "=" + attribute.value();
    lines.Add(line);
    // Children follow their parent directly, one level deeper. Text and comments between elements
    // are left out.
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element)
            dump_element(child, depth + 1, lines);
}

} // namespace

// Writes a listing for reading, with names and attributes but no XML syntax, so LoadData cannot
// take it back.
void t_LmvXMLIniFile::WriteToTextFile(const std::string& p_filename) {
    TStringList lines;
    lines.SetEncoding(TextEncoding::Ansi);
    if (pugi::xml_node root = f_XMLDoc->document_element())
        dump_element(root, 0, lines);
    lines.SaveToFile(p_filename);
}

// Decided by the file name alone, and asked by both LoadData and SaveData, so a file is packed on
// saving exactly when it is unpacked on loading.
bool t_LmvXMLIniFile::IsZipFile() const {
    return upper_extension(f_param) == ".ZIP";
}

void t_LmvXMLIniFile::LoadData() {
    std::error_code error;
    // A missing file is not an error: the document in memory stays, and only the current key goes
    // back to the root. The error_code form of exists does not throw, so a path that cannot be
    // checked counts as missing too.
    if (!std::filesystem::exists(f_param, error)) {
        CloseKey();
        return;
    }
    std::vector<uint8_t> file_bytes = read_file_bytes(f_param);
    if (IsZipFile()) {
        TMemoryStream stream;
        stream.WriteBuffer(file_bytes.data(), static_cast<int64_t>(file_bytes.size()));
        decompress_stream_in_place(stream);
        file_bytes = stream.Bytes();
    }
    std::string_view bytes(reinterpret_cast<const char*>(file_bytes.data()), file_bytes.size());

    // Ansi here means that no byte order mark was found. With a mark, the mark decides how the
    // bytes are decoded; without one, the XML declaration does.
    BomDetection bom = detect_bom(bytes);
    TextEncoding encoding = bom.encoding;
    std::string encoding_name;
    std::string text;
    if (bom.encoding != TextEncoding::Ansi) {
        // Text is UTF-8 inside: bytes of a UTF-8 file that are none are read at this boundary.
        text = bom.encoding == TextEncoding::UTF8 ? utf8_or_cp1252_to_utf8(bytes.substr(bom.bom_length))
                                                  : decode_text(bytes.substr(bom.bom_length), bom.encoding);
        // With a mark, the declared name does not affect decoding; it is kept so that saving can
        // write it again.
        encoding_name = declared_encoding(text);
        if (encoding_name.empty())
            encoding_name = bom.encoding == TextEncoding::UTF8 ? "UTF-8" : "UTF-16";
    } else {
        encoding_name = declared_encoding(bytes);
        if (encoding_name.empty()) {
            encoding_name = "windows-1252";
            text = cp1252_to_utf8(bytes);
        } else if (same_text_ascii(encoding_name, "utf-8") || same_text_ascii(encoding_name, "utf8")) {
            // Recorded so that XmlBytes writes UTF-8 again. The mark is tracked separately, so a
            // file that had none gets none.
            encoding = TextEncoding::UTF8;
            text = utf8_or_cp1252_to_utf8(bytes);
        } else if (is_single_byte_encoding(encoding_name)) {
            text = cp1252_to_utf8(bytes);
        } else {
            // Thrown before any member has changed, so the document in memory stays usable.
            throw Exception(format_message("The file %s uses the encoding %s, which cannot be read",
                                           {f_param, encoding_name}));
        }
    }

    // Parsed into a separate document, so that a broken file raises an exception and leaves the
    // present settings in place.
    auto loaded = std::make_unique<pugi::xml_document>();
    // The text is already UTF-8 whatever the declaration says, so the encoding is given
    // explicitly.
    pugi::xml_parse_result parsed =
        loaded->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed || !loaded->document_element())
        throw Exception(format_message(
            "The file %s is not a valid XML document: %s at offset %d",
            {f_param, parsed ? "no root element" : parsed.description(), std::to_string(parsed.offset)}));
    // The index refers to nodes and names of the old document, which the next line frees.
    f_index->by_parent.clear();
    f_XMLDoc = std::move(loaded);
    f_encoding = encoding;
    f_encodingName = encoding_name;
    f_byteOrderMark = bom.encoding != TextEncoding::Ansi;
    // The current key still points into the document just freed. It must move to the new root
    // before any other call uses it.
    CloseKey();
}

std::string t_LmvXMLIniFile::XmlBytes() const {
    std::ostringstream body;
    // The declaration is written by hand below, to carry the encoding name the file came with, so
    // pugixml must not add its own.
    f_XMLDoc->save(body, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    std::string text =
        "<?xml version=\"1.0\" encoding=\"" + f_encodingName + "\" standalone=\"no\"?>\n" + body.str();
    switch (f_encoding) {
    case TextEncoding::Ansi:
        // The conversion runs over the finished XML text, where a character reference is valid
        // inside attribute values and element text.
        return utf8_to_cp1252_with_references(text);
    case TextEncoding::UTF8:
        return (f_byteOrderMark ? bom_bytes(TextEncoding::UTF8) : std::string()) + text;
    default:
        // The remaining encodings get a byte order mark in all cases, while UTF-8 gets one only if
        // the loaded file had it.
        return bom_bytes(f_encoding) + encode_text(text, f_encoding);
    }
}

void t_LmvXMLIniFile::SaveData() {
    // All the bytes are produced, and compressed if need be, before the file is written, so an
    // exception in those steps leaves the existing file untouched.
    std::string bytes = XmlBytes();
    if (IsZipFile()) {
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        compress_stream_in_place(stream);
        write_file_atomically(f_param, stream.Memory(), static_cast<size_t>(stream.GetSize()));
    } else {
        write_file_atomically(f_param, bytes.data(), bytes.size());
    }
}

} // namespace tv
