// The settings store: one interface over two places that hold keys and named values, the
// per-user registry and an XML file. Sections are key paths relative to the store's current key
// with '\' between names; identifiers name values inside a key. Booleans, 32-bit integers and
// texts are all stored as text.
#pragma once

#include "platform/codecs.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pugi {
class xml_document;
struct xml_node_struct;
} // namespace pugi

namespace tv {

class Registry;
class RegistryBatch;
struct XmlChildIndex;
class TStringList;

class t_LmvIniFile {
public:
    explicit t_LmvIniFile(std::string p_param) : f_param(std::move(p_param)) {}
    virtual ~t_LmvIniFile() = default;
    t_LmvIniFile(const t_LmvIniFile&) = delete;
    t_LmvIniFile& operator=(const t_LmvIniFile&) = delete;

    virtual bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) = 0;
    virtual void WriteBool(const std::string& Section, const std::string& Ident, bool Value) = 0;
    virtual int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) = 0;
    virtual void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) = 0;
    virtual std::string ReadString(const std::string& Section, const std::string& Ident,
                                   const std::string& Default) = 0;
    virtual void WriteString(const std::string& Section, const std::string& Ident,
                             const std::string& Value) = 0;
    virtual bool OpenKey(const std::string& Key, bool CanCreate) = 0;
    virtual void CloseKey() = 0;
    virtual void GetKeyNames(TStringList& Strings) = 0;
    virtual void GetValueNames(TStringList& Strings) = 0;
    virtual bool KeyExists(const std::string& Key) = 0;
    virtual void EraseSection(const std::string& Section) = 0;
    virtual bool DeleteValue(const std::string& Name) = 0;
    virtual void DeleteKey(const std::string& Section, const std::string& Ident) = 0;
    virtual void WriteToTextFile(const std::string& p_filename) = 0;
    virtual void LoadData() = 0;
    virtual void SaveData() = 0;
    // Many reads and writes in a row: a store that writes through at once may hold the changes
    // between the two calls and write them once at EndUpdate. A store destroyed inside an
    // update without EndUpdate drops the changes held. Nothing to do for a store that writes
    // only through SaveData.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}

    // The text given at creation: the XML store's file name; the registry store keeps it unused.
    std::string f_param;
};

// Keeps the values in the current user's registry (platform/registry.h). Booleans are "1" and
// "0". Paths are relative to the open key, or to the root when none is open or when they begin
// with '\'. Every write goes through at once, except inside BeginUpdate/EndUpdate, where the
// registry file is read once and written once at EndUpdate (registry batch); LoadData, SaveData
// and WriteToTextFile do nothing. Failures of the registry raise ERegistryException.
class t_LmvRegistryIniFile : public t_LmvIniFile {
public:
    explicit t_LmvRegistryIniFile(std::string p_param);
    ~t_LmvRegistryIniFile() override;

    // Reads the value as an integer with Default as 1 or 0; true when it is not zero.
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) override;
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value) override;
    // Default when the section key is missing, or the value is missing, empty or no integer.
    int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) override;
    void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) override;
    // With a section: the value's text (empty when missing) when the section key exists and either
    // Default is empty or the value exists, else Default. Without a section: the value of the
    // open key, empty when it is missing (Default is not used).
    std::string ReadString(const std::string& Section, const std::string& Ident,
                           const std::string& Default) override;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
    bool OpenKey(const std::string& Key, bool CanCreate) override;
    void CloseKey() override;
    // Both clear Strings first.
    void GetKeyNames(TStringList& Strings) override;
    void GetValueNames(TStringList& Strings) override;
    bool KeyExists(const std::string& Key) override;
    // Deletes the key Section with everything in it; an empty Section deletes nothing (it would
    // name the open key itself).
    void EraseSection(const std::string& Section) override;
    bool DeleteValue(const std::string& Name) override;
    // With a section: deletes the value Ident of that key. Without: deletes the subkey Ident.
    void DeleteKey(const std::string& Section, const std::string& Ident) override;
    void WriteToTextFile(const std::string& p_filename) override;
    void LoadData() override;
    void SaveData() override;
    void BeginUpdate() override;
    void EndUpdate() override;

private:
    std::string FullPath(const std::string& key) const;
    std::string OpenPath() const { return f_openKey.value_or(std::string()); }

    std::unique_ptr<Registry> f_reg;
    std::optional<std::string> f_openKey;   // absolute path of the open key; none when closed
    std::unique_ptr<RegistryBatch> f_batch; // the update under way, if any
};

// Keeps the values in an XML document read from and written to the file f_param: plain XML, or
// a zlib stream when the name ends in ".ZIP" (any case). Root "TNCnf" for a new document; keys
// are "Key" elements with "Name", values "Value" elements with "Name" then "Val"; booleans "-1"
// and "0". Names compare exactly. Nothing reaches the disk except through SaveData.
class t_LmvXMLIniFile : public t_LmvIniFile {
public:
    explicit t_LmvXMLIniFile(std::string p_param);
    ~t_LmvXMLIniFile() override;

    // Missing section or value: Default. Otherwise the Val text: a number is true when it is not
    // zero, "True" and "False" in any case count, anything else (and no Val) is false.
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) override;
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value) override;
    // Missing section or value: Default. Otherwise the Val text as a 64-bit integer ("$" or "0x"
    // for hexadecimal) cut to its low 32 bits; -1 for a text that is no integer, 0 without Val.
    int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) override;
    void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) override;
    // Missing section or value: Default; else the Val text, empty without Val.
    std::string ReadString(const std::string& Section, const std::string& Ident,
                           const std::string& Default) override;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
    // Resolves Key from the root; the result becomes the current key even when there is none.
    bool OpenKey(const std::string& Key, bool CanCreate) override;
    void CloseKey() override;
    // Both append (Strings is not cleared) the non-empty names, in document order.
    void GetKeyNames(TStringList& Strings) override;
    void GetValueNames(TStringList& Strings) override;
    bool KeyExists(const std::string& Key) override;
    void EraseSection(const std::string& Section) override;
    bool DeleteValue(const std::string& Name) override;
    void DeleteKey(const std::string& Section, const std::string& Ident) override;
    // One line per element, depth first: the depth, (depth + 1) * 3 blanks, the name, then
    // " name=value" per attribute; Windows-1252 with CR LF line ends.
    void WriteToTextFile(const std::string& p_filename) override;
    // A missing file leaves the document as it is. A file that does not parse, or a ".ZIP" file
    // that holds no zlib stream, raises and keeps the document held. The current key becomes the
    // root.
    void LoadData() override;
    // Writes the document, replacing the file atomically; raises when it cannot be written.
    void SaveData() override;

private:
    bool IsZipFile() const;
    // The bytes of the file SaveData writes, before any compression.
    std::string XmlBytes() const;

    std::unique_ptr<pugi::xml_document> f_XMLDoc;
    std::unique_ptr<XmlChildIndex> f_index;        // finds the children of f_XMLDoc's elements
    pugi::xml_node_struct* f_CurrentKey = nullptr; // none: start from the root
    // The encoding of the file: Windows-1252 for a new document, else what the loaded file used.
    TextEncoding f_encoding = TextEncoding::Ansi;
    std::string f_encodingName = "windows-1252";
    bool f_byteOrderMark = false;
};

} // namespace tv
