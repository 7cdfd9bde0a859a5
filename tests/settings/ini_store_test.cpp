/*
 * Exercises the two stores behind the t_LmvIniFile interface, one keeping settings in an XML
 * document and one in the registry. The XML store works in memory: LoadData replaces the document,
 * writes change it, and SaveData puts it on disk. The registry store writes through at once. Both
 * find a value by a section path and a name and keep a current key, but they differ in how OpenKey
 * resolves its path, how unreadable integers are handled and what DeleteKey removes. The files
 * live in a temporary folder, and the registry tests redirect the configuration folder there.
 */
#include "settings/ini_store.h"

#include "foundation/version_stream.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "support/string_lists.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::lines_of;
using test::read_text;
using test::write_text;
using Names = std::vector<std::string>;

Names GetKeyNames(t_LmvIniFile& store) {
    TStringList list;
    store.GetKeyNames(list);
    return lines_of(list);
}

Names GetValueNames(t_LmvIniFile& store) {
    TStringList list;
    store.GetValueNames(list);
    return lines_of(list);
}

class XmlStoreTest : public test::TempDirTest {
protected:
    // Writes content as a file and loads it, for documents the store would not write itself. The
    // file stays in the temporary folder, so a test can save the store and look at the file again.
    std::unique_ptr<t_LmvXMLIniFile> load(const std::string& name, const std::string& content) {
        write_text(temp.file(name), content);
        auto store = std::make_unique<t_LmvXMLIniFile>(temp.file(name));
        store->LoadData();
        return store;
    }
};

TEST_F(XmlStoreTest, MissingFileLoadsNothing) {
    t_LmvXMLIniFile store(temp.file("absent.xml"));
    store.LoadData();
    EXPECT_EQ(store.f_param, temp.file("absent.xml"));
    EXPECT_TRUE(store.ReadBool("A", "b", true));
    EXPECT_EQ(store.ReadInteger("A", "i", 77), 77);
    EXPECT_EQ(store.ReadString("", "s", "dflt"), "dflt");
    EXPECT_TRUE(GetKeyNames(store).empty());
    // An empty path names the current key, here the root, which exists even when nothing was
    // loaded.
    EXPECT_TRUE(store.KeyExists(""));
    EXPECT_FALSE(store.KeyExists("A"));
    EXPECT_FALSE(fs::exists(temp.file("absent.xml"))) << "only SaveData writes";
}

TEST_F(XmlStoreTest, WritesTheSettingsLayout) {
    const std::string file = temp.file("cnfViewer.xml");
    t_LmvXMLIniFile store(file);
    // Creates the four nested keys and makes the last one current, so the sections below are
    // relative to Misc.
    EXPECT_TRUE(store.OpenKey("Software\\zqh\\Tarv2KViewer\\Misc", true));
    store.WriteBool("Autosave", "Active", true);
    // Three writes of one name must leave a single Value element with the last state, which this
    // store writes as -1 for true.
    store.WriteBool("Autosave", "Active", false);
    store.WriteBool("Autosave", "Active", true);
    store.WriteInteger("Autosave", "Interval", -30);
    // With an empty section the value goes into the open key itself, beside the Autosave key. Its
    // text has characters that need escaping in an XML attribute.
    store.WriteString("", "Name", "a<b & \"c\"");
    store.SaveData();

    EXPECT_EQ(read_text(file), "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"no\"?>\n"
                               "<TNCnf>\n"
                               "  <Key Name=\"Software\">\n"
                               "    <Key Name=\"zqh\">\n"
                               "      <Key Name=\"Tarv2KViewer\">\n"
                               "        <Key Name=\"Misc\">\n"
                               "          <Key Name=\"Autosave\">\n"
                               "            <Value Name=\"Active\" Val=\"-1\" />\n"
                               "            <Value Name=\"Interval\" Val=\"-30\" />\n"
                               "          </Key>\n"
                               "          <Value Name=\"Name\" Val=\"a&lt;b &amp; &quot;c&quot;\" />\n"
                               "        </Key>\n"
                               "      </Key>\n"
                               "    </Key>\n"
                               "  </Key>\n"
                               "</TNCnf>\n");

    t_LmvXMLIniFile reread(file);
    reread.LoadData();
    EXPECT_TRUE(reread.ReadBool("Software\\zqh\\Tarv2KViewer\\Misc\\Autosave", "Active", false));
    EXPECT_EQ(reread.ReadInteger("Software\\zqh\\Tarv2KViewer\\Misc\\Autosave", "Interval", 0), -30);
    EXPECT_EQ(reread.ReadString("Software\\zqh\\Tarv2KViewer\\Misc", "Name", ""), "a<b & \"c\"");
}

TEST_F(XmlStoreTest, ReadsValTextsByTheRulesOfEachKind) {
    // The root is called Config instead of TNCnf and still loads. The Other element and the two
    // values without a usable name are there to be skipped.
    auto store = load("hand.xml", "<?xml version=\"1.0\"?>\n"
                                  "<Config>\n"
                                  "  <Other Name=\"x\"/>\n"
                                  "  <Value Name=\"letters\" Val=\"abc\"/>\n"
                                  "  <Value Name=\"half\" Val=\"2.5\"/>\n"
                                  "  <Value Name=\"zero\" Val=\"0.0\"/>\n"
                                  "  <Value Name=\"noval\"/>\n"
                                  "  <Value Name=\"empty\" Val=\"\"/>\n"
                                  "  <Value Name=\"true\" Val=\"tRUE\"/>\n"
                                  "  <Value Name=\"false\" Val=\"False\"/>\n"
                                  "  <Value Name=\"negative\" Val=\"-5\"/>\n"
                                  "  <Value Name=\"dollar\" Val=\"$1F\"/>\n"
                                  "  <Value Name=\"hex\" Val=\"0x10\"/>\n"
                                  "  <Value Name=\"wide\" Val=\"4294967297\"/>\n"
                                  "  <Value Name=\"huge\" Val=\"99999999999999999999\"/>\n"
                                  "  <Value Name=\"dup\" Val=\"first\"/>\n"
                                  "  <Value Name=\"dup\" Val=\"second\"/>\n"
                                  "  <Value Val=\"nameless\"/>\n"
                                  "  <Value Name=\"\" Val=\"empty name\"/>\n"
                                  "</Config>\n");
    struct Case {
        const char* ident;
        bool as_bool;
        int32_t as_integer;
        std::string as_string;
    };
    // Among these, an integer read falls back to the default 42 for the missing value alone: text
    // that is no integer gives -1, and a value without Val gives 0. The wide number is 2^32 + 1
    // and keeps its low 32 bits, giving 1, while the huge one does not fit 64 bits and gives -1.
    // For booleans the nonzero decimal numbers 2.5 and -5 are true, but the hexadecimal forms $1F
    // and 0x10 are false.
    const Case cases[] = {
        {"letters", false, -1, "abc"},   {"half", true, -1, "2.5"},
        {"zero", false, -1, "0.0"},      {"noval", false, 0, ""},
        {"empty", false, -1, ""},        {"true", true, -1, "tRUE"},
        {"false", false, -1, "False"},   {"negative", true, -5, "-5"},
        {"dollar", false, 31, "$1F"},    {"hex", false, 16, "0x10"},
        {"wide", true, 1, "4294967297"}, {"huge", true, -1, "99999999999999999999"},
        {"dup", false, -1, "first"},     {"missing", true, 42, "dflt"},
    };
    for (const auto& c : cases) {
        // Existing values get a default of false, so a true result for them must come from the
        // stored text.
        bool default_bool = std::string(c.ident) == "missing";
        EXPECT_EQ(store->ReadBool("", c.ident, default_bool), c.as_bool) << c.ident;
        EXPECT_EQ(store->ReadInteger("", c.ident, 42), c.as_integer) << c.ident;
        EXPECT_EQ(store->ReadString("", c.ident, "dflt"), c.as_string) << c.ident;
    }
    // A repeated name is listed twice although reads take its first value, and values without a
    // name are left out.
    EXPECT_EQ(GetValueNames(*store), (Names{"letters", "half", "zero", "noval", "empty", "true", "false",
                                            "negative", "dollar", "hex", "wide", "huge", "dup", "dup"}));
}

TEST_F(XmlStoreTest, KeyPathsResolveFromCurrentKeyOrRoot) {
    t_LmvXMLIniFile store(temp.file("paths.xml"));
    store.WriteString("A\\B\\", "v", "ab");
    EXPECT_EQ(store.ReadString("A\\B", "v", ""), "ab") << "a trailing backslash is harmless";
    EXPECT_EQ(store.ReadString("\\A\\B", "v", ""), "ab");

    EXPECT_TRUE(store.OpenKey("A", false));
    EXPECT_EQ(store.ReadString("B", "v", ""), "ab");
    EXPECT_EQ(store.ReadString("\\A\\B", "v", ""), "ab") << "a leading backslash starts at the root";
    // From A the path enters B, the empty part goes back to the root, and A\B leads to the value
    // from there.
    EXPECT_EQ(store.ReadString("B\\\\A\\B", "v", "none"), "ab") << "a doubled backslash restarts at the root";
    EXPECT_TRUE(store.KeyExists("B"));
    EXPECT_FALSE(store.KeyExists("A"));
    store.WriteString("C", "w", "in A");
    EXPECT_EQ(GetKeyNames(store), (Names{"B", "C"}));

    // OpenKey is always absolute; a key that is not there leaves the store at the root.
    EXPECT_FALSE(store.OpenKey("B", false));
    // B lies below A and not at the root, so not finding it shows that the failed OpenKey left A
    // for the root.
    EXPECT_FALSE(store.KeyExists("B"));
    EXPECT_TRUE(store.KeyExists("A\\C"));
    store.WriteString("", "top", "at root");
    EXPECT_TRUE(store.OpenKey("A", false));
    EXPECT_EQ(store.ReadString("", "top", "missing"), "missing");
    store.CloseKey();
    EXPECT_EQ(store.ReadString("", "top", "missing"), "at root");

    EXPECT_TRUE(store.OpenKey("X\\Y", true));
    store.CloseKey();
    EXPECT_TRUE(store.KeyExists("X\\Y"));
    EXPECT_EQ(GetKeyNames(store), (Names{"A", "X"}));
}

TEST_F(XmlStoreTest, EraseAndDeleteWorkFromTheCurrentKey) {
    t_LmvXMLIniFile store(temp.file("erase.xml"));
    store.OpenKey("K", true);
    store.WriteString("P\\C", "v", "1");
    store.WriteString("P\\D", "v", "2");
    // There is now a C under K and another under P, so resolving a path from the wrong key would
    // erase the other one.
    store.WriteString("C", "v", "3");
    store.WriteString("E", "v", "4");
    store.WriteString("", "value", "5");

    store.EraseSection("P\\C");
    EXPECT_FALSE(store.KeyExists("P\\C"));
    EXPECT_TRUE(store.KeyExists("P\\D"));
    store.EraseSection("C");
    EXPECT_EQ(GetKeyNames(store), (Names{"P", "E"}));
    // A missing parent and a missing key must both pass without an error and without being created
    // by the search.
    store.EraseSection("Missing\\C");
    store.EraseSection("Missing");

    // In this store the second argument names a child key, so P\D goes and P stays; an empty
    // section means the open key.
    store.DeleteKey("P", "D");
    EXPECT_FALSE(store.KeyExists("P\\D"));
    store.DeleteKey("", "E");
    EXPECT_EQ(GetKeyNames(store), (Names{"P"}));

    EXPECT_TRUE(store.DeleteValue("value"));
    EXPECT_FALSE(store.DeleteValue("value"));
    EXPECT_TRUE(GetValueNames(store).empty());
}

TEST_F(XmlStoreTest, ZipFilesAreZlibStreams) {
    // Compression is chosen by the file extension, whatever the case of its letters.
    for (const char* name : {"cnf.ZIP", "cnf.Zip"}) {
        const std::string file = temp.file(name);
        t_LmvXMLIniFile store(file);
        store.WriteString("Section", "Text", "compressed");
        store.SaveData();
        std::string bytes = read_text(file);
        ASSERT_GE(bytes.size(), 2u);
        // A zlib stream with the usual 32 KB window starts with 0x78, whereas a zip archive would
        // start with PK.
        EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x78) << name;

        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        decompress_stream_in_place(stream);
        std::string xml(reinterpret_cast<const char*>(stream.Memory()),
                        static_cast<size_t>(stream.GetSize()));
        EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"", 0), 0u) << name;

        t_LmvXMLIniFile reread(file);
        reread.LoadData();
        EXPECT_EQ(reread.ReadString("Section", "Text", ""), "compressed") << name;
    }

    const std::string plain = "<?xml version=\"1.0\"?><TNCnf><Value Name=\"a\" Val=\"1\"/></TNCnf>";
    write_text(temp.file("plain.xml"), plain);
    t_LmvXMLIniFile plain_store(temp.file("plain.xml"));
    plain_store.LoadData();
    EXPECT_EQ(plain_store.ReadString("", "a", ""), "1");

    // The same text loads as plain.xml but not as plain.zip, where the store expects compressed
    // data: the name decides, not the content.
    write_text(temp.file("plain.zip"), plain);
    t_LmvXMLIniFile zip_store(temp.file("plain.zip"));
    zip_store.WriteString("", "kept", "yes");
    EXPECT_ANY_THROW(zip_store.LoadData());
    EXPECT_EQ(zip_store.ReadString("", "kept", ""), "yes") << "a failed load keeps the document";
}

TEST_F(XmlStoreTest, DamagedXmlFailsToLoadAndKeepsTheDocument) {
    // A mismatched end tag, an empty file and text without a root element. An empty file is an
    // error, unlike an absent one, which loads as nothing.
    for (const std::string content : {"<TNCnf><Key Name=\"a\"></TNCnf>", "", "just text"}) {
        write_text(temp.file("bad.xml"), content);
        t_LmvXMLIniFile store(temp.file("bad.xml"));
        store.WriteInteger("", "kept", 1);
        EXPECT_ANY_THROW(store.LoadData()) << content;
        EXPECT_EQ(store.ReadInteger("", "kept", 0), 1);
    }
}

TEST_F(XmlStoreTest, EncodingsAreReadAndKept) {
    const std::string text = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"; // été € and a CJK character
    {
        t_LmvXMLIniFile store(temp.file("ansi.xml"));
        store.WriteString("", "t", text);
        store.SaveData();
    }
    std::string bytes = read_text(temp.file("ansi.xml"));
    // In Windows-1252 the é is the byte E9 and the euro sign is 80. The CJK character U+4E2D has
    // no byte there, so it is written as a character reference with its code in decimal, 20013.
    EXPECT_NE(bytes.find("Val=\"\xE9t\xE9 \x80 &#20013;\""), std::string::npos) << bytes;
    t_LmvXMLIniFile ansi(temp.file("ansi.xml"));
    ansi.LoadData();
    EXPECT_EQ(ansi.ReadString("", "t", ""), text);

    // Without a declaration the bytes are Windows-1252.
    auto undeclared = load("undeclared.xml", "<Root><Value Name=\"t\" Val=\"\xE9\x80\"/></Root>");
    // Texts come out as UTF-8 whatever the file holds, so the two bytes E9 and 80 become five.
    EXPECT_EQ(undeclared->ReadString("", "t", ""), "\xC3\xA9\xE2\x82\xAC");

    // A UTF-8 file stays UTF-8 when it is saved again.
    auto utf8 = load("utf8.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><Value Name=\"t\" Val=\"" +
                                     text + "\"/></Root>");
    EXPECT_EQ(utf8->ReadString("", "t", ""), text);
    utf8->SaveData();
    std::string saved = read_text(temp.file("utf8.xml"));
    EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<Root>", 0), 0u)
        << saved;
    EXPECT_NE(saved.find(text), std::string::npos);

    // UTF-16 with a byte-order mark.
    std::string utf16 = bom_bytes(TextEncoding::UTF16LE) +
                        encode_text("<?xml version=\"1.0\" encoding=\"UTF-16\"?><R><Value Name=\"t\" Val=\"" +
                                        text + "\"/></R>",
                                    TextEncoding::UTF16LE);
    auto wide = load("utf16.xml", utf16);
    EXPECT_EQ(wide->ReadString("", "t", ""), text);
    wide->SaveData();
    EXPECT_EQ(read_text(temp.file("utf16.xml")).substr(0, 2), bom_bytes(TextEncoding::UTF16LE));
    t_LmvXMLIniFile wide_again(temp.file("utf16.xml"));
    wide_again.LoadData();
    EXPECT_EQ(wide_again.ReadString("", "t", ""), text);
}

TEST_F(XmlStoreTest, WritesATextDumpOfTheDocument) {
    t_LmvXMLIniFile store(temp.file("dump.xml"));
    store.WriteBool("Misc", "Active", true);
    store.WriteString("Misc\\Sub", "Text", "\xC3\xA9");
    store.WriteToTextFile(temp.file("dump.txt"));
    // Each line starts with the depth of its element, followed by an indent that grows by three
    // spaces per level. Lines end in CRLF, and é is written as the single byte E9, not as UTF-8.
    EXPECT_EQ(read_text(temp.file("dump.txt")), "0   TNCnf\r\n"
                                                "1      Key Name=Misc\r\n"
                                                "2         Value Name=Active Val=-1\r\n"
                                                "2         Key Name=Sub\r\n"
                                                "3            Value Name=Text Val=\xE9\r\n");
    EXPECT_FALSE(fs::exists(temp.file("dump.xml")));
}

// Gives each test a registry file of its own under the temporary folder. The stores and f_registry
// reach the same data, so a test can write through one and check through the other.
class RegistryStoreTest : public test::TempDirTest {
protected:
    void SetUp() override {
        FolderOverrides overrides;
        overrides.config_home = temp.file("config");
        set_folder_overrides(overrides);
        f_registry = std::make_unique<Registry>(Registry::CurrentUserFile());
    }
    void TearDown() override { clear_folder_overrides(); }
    // Made after the folders are redirected, so that it never sees the real configuration.
    std::unique_ptr<Registry> f_registry;
    Registry& registry() { return *f_registry; }
};

TEST_F(RegistryStoreTest, StoresTextsAndWritesThrough) {
    t_LmvRegistryIniFile store("unused");
    EXPECT_EQ(store.f_param, "unused");
    store.WriteBool("Software\\zqh\\Misc", "Active", true);
    store.WriteBool("Software\\zqh\\Misc", "Off", false);
    store.WriteInteger("Software\\zqh\\Misc", "Count", -12);
    store.WriteString("Software\\zqh\\Misc", "Name", "sail");
    // The text is visible without SaveData, as this store writes through, and true is 1 here where
    // the XML store has -1.
    EXPECT_EQ(registry().ReadValue("Software\\zqh\\Misc", "Active")->text, "1");
    EXPECT_EQ(registry().ReadValue("Software\\zqh\\Misc", "Off")->text, "0");
    EXPECT_EQ(registry().ReadValue("Software\\zqh\\Misc", "Count")->text, "-12");

    // The parameter plays no part in locating the data: a store made with another one reads the
    // same values.
    t_LmvRegistryIniFile other("");
    EXPECT_TRUE(other.ReadBool("Software\\zqh\\Misc", "Active", false));
    EXPECT_FALSE(other.ReadBool("Software\\zqh\\Misc", "Off", true));
    EXPECT_EQ(other.ReadInteger("Software\\zqh\\Misc", "Count", 0), -12);
    EXPECT_EQ(other.ReadString("Software\\zqh\\Misc", "Name", ""), "sail");
    other.LoadData();
    other.SaveData();
    other.WriteToTextFile(temp.file("never.txt"));
    EXPECT_FALSE(fs::exists(temp.file("never.txt")));
}

TEST_F(RegistryStoreTest, ReadRulesDifferFromTheXmlStore) {
    // The values are put in directly, because the store writes integers as texts, while the last
    // one here has to be a DWORD.
    registry().WriteString("S", "letters", "abc");
    registry().WriteString("S", "empty", "");
    registry().WriteString("S", "hex", "$10");
    registry().WriteString("S", "text", "value");
    registry().WriteDWord("S", "number", 7);
    t_LmvRegistryIniFile store("");
    struct IntCase {
        const char* section;
        const char* ident;
        int32_t expected;
    };
    // Text that is no integer gives the default 5, where the XML store gives -1. Both a text and a
    // DWORD can be read as integers, and $10 is hexadecimal for 16.
    const IntCase integers[] = {
        {"S", "letters", 5}, {"S", "empty", 5},     {"S", "hex", 16},
        {"S", "missing", 5}, {"Missing", "hex", 5}, {"S", "number", 7},
    };
    for (const auto& c : integers)
        EXPECT_EQ(store.ReadInteger(c.section, c.ident, 5), c.expected) << c.section << "\\" << c.ident;
    EXPECT_TRUE(store.ReadBool("S", "missing", true));
    EXPECT_FALSE(store.ReadBool("S", "letters", false));

    EXPECT_EQ(store.ReadString("S", "text", "dflt"), "value");
    EXPECT_EQ(store.ReadString("S", "missing", "dflt"), "dflt");
    EXPECT_EQ(store.ReadString("S", "missing", ""), "");
    EXPECT_EQ(store.ReadString("Missing", "text", "dflt"), "dflt");
    // Unlike ReadInteger, a text read of the DWORD is an error and not a conversion to 7.
    EXPECT_THROW(store.ReadString("S", "number", ""), ERegistryException);

    ASSERT_TRUE(store.OpenKey("S", false));
    EXPECT_EQ(store.ReadString("", "text", "dflt"), "value");
    EXPECT_EQ(store.ReadString("", "missing", "dflt"), "") << "no section: the default is not used";
}

TEST_F(RegistryStoreTest, PathsAreRelativeToTheOpenKey) {
    t_LmvRegistryIniFile store("");
    EXPECT_TRUE(store.OpenKey("Software\\zqh", true));
    // This path is taken relative to the open key and creates Viewer under Software\zqh; the XML
    // store would start at the root.
    EXPECT_TRUE(store.OpenKey("Viewer", true));
    EXPECT_TRUE(registry().KeyExists("Software\\zqh\\Viewer"));
    store.WriteString("Sub", "a", "1");
    store.WriteString("", "b", "2");
    EXPECT_EQ(registry().ReadValue("Software\\zqh\\Viewer\\Sub", "a")->text, "1");
    EXPECT_EQ(registry().ReadValue("Software\\zqh\\Viewer", "b")->text, "2");
    EXPECT_TRUE(store.KeyExists("Sub"));
    EXPECT_TRUE(store.KeyExists("\\Software\\zqh"));

    EXPECT_FALSE(store.OpenKey("\\Missing", false));
    EXPECT_EQ(store.ReadString("", "b", ""), "2") << "a failed OpenKey keeps the open key";

    TStringList names;
    // The old entry must vanish, which shows that the list is cleared before it is filled.
    names.Add("stale");
    store.GetKeyNames(names);
    EXPECT_EQ(lines_of(names), (Names{"Sub"}));
    store.GetValueNames(names);
    EXPECT_EQ(lines_of(names), (Names{"b"}));

    store.CloseKey();
    // Sub is now looked up at the root, where the single key is Software.
    EXPECT_FALSE(store.KeyExists("Sub"));
    EXPECT_TRUE(store.KeyExists("Software\\zqh\\Viewer\\Sub"));
    store.GetKeyNames(names);
    EXPECT_EQ(lines_of(names), (Names{"Software"}));
}

TEST_F(RegistryStoreTest, EraseAndDelete) {
    t_LmvRegistryIniFile store("");
    store.WriteString("K\\P\\C", "v", "1");
    store.WriteString("K\\Q", "v", "2");
    store.WriteString("K", "w", "3");
    ASSERT_TRUE(store.OpenKey("K", false));

    // Paths given to the store start at the open key K, those given to the registry at the root. P
    // goes together with its child C.
    store.EraseSection("P");
    EXPECT_FALSE(registry().KeyExists("K\\P"));
    store.EraseSection("");
    EXPECT_TRUE(registry().KeyExists("K")) << "an empty section names no key to erase";

    // With a section, the second argument names a value here, so v goes and Q stays. With an empty
    // section it names a key, and the later call removes Q itself.
    store.DeleteKey("Q", "v");
    EXPECT_TRUE(registry().KeyExists("K\\Q"));
    EXPECT_FALSE(registry().ValueExists("K\\Q", "v"));
    store.DeleteKey("", "Q");
    EXPECT_FALSE(registry().KeyExists("K\\Q"));

    EXPECT_TRUE(store.DeleteValue("w"));
    EXPECT_FALSE(store.DeleteValue("w"));
}

} // namespace
} // namespace tv
