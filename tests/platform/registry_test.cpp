/*
 * Checks a registry of nested keys and typed values that is kept in an XML file. Outside a batch
 * each change reaches the file at once, which the tests prove by reading it back through a second
 * Registry on the same path. A RegistryBatch holds changes back until Commit writes them together,
 * and drops them if it ends without one. Names match without regard to case but keep the spelling
 * and place of their first writing.
 */
#include "platform/registry.h"

#include "platform/folders.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tv {
namespace {

using test::read_text;

using Names = std::vector<std::string>;

class RegistryTest : public test::TempDirTest {
protected:
    // Only names the path; a test that wants a file there writes it, through a Registry or as
    // plain text.
    std::string file() const { return temp.file("config/TarvanoViewer/registry.xml"); }
};

TEST_F(RegistryTest, WritesThroughAndKeepsInsertionOrderAcrossInstances) {
    {
        Registry registry(file());
        registry.WriteString("Software\\zqh\\App", "Zeta", "1");
        registry.WriteString("Software\\zqh\\App", "alpha", "two");
        registry.WriteDWord("Software\\zqh\\App", "Count", 42);
        // Sub2 comes before Sub1, and Zeta before alpha, so a sorted list could not pass for
        // insertion order.
        EXPECT_TRUE(registry.CreateKey("Software\\zqh\\App\\Sub2"));
        EXPECT_TRUE(registry.CreateKey("Software\\zqh\\App\\Sub1"));
        // Rewriting a value keeps its place and takes the new type.
        registry.WriteString("Software\\zqh\\App", "ZETA", "changed");
    }
    EXPECT_TRUE(std::filesystem::exists(file()));

    // A new instance has nothing in memory from the first one, so what it returns was read from
    // the file.
    Registry reread(file());
    // The value rewritten as ZETA is still listed first and as Zeta: a rewrite changes the
    // content, not the stored name.
    EXPECT_EQ(reread.GetValueNames("Software\\zqh\\App"), (Names{"Zeta", "alpha", "Count"}));
    EXPECT_EQ(reread.GetKeyNames("Software\\zqh\\App"), (Names{"Sub2", "Sub1"}));
    // The empty path stands for the root, whose children are the top-level keys.
    EXPECT_EQ(reread.GetKeyNames(""), (Names{"Software"}));
    auto zeta = reread.ReadValue("software\\ZQH\\app", "zeta");
    ASSERT_TRUE(zeta);
    EXPECT_EQ(zeta->type, RegistryValueType::String);
    EXPECT_EQ(zeta->text, "changed");
    auto count = reread.ReadValue("Software\\zqh\\App", "Count");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->type, RegistryValueType::DWord);
    EXPECT_EQ(count->dword, 42u);
}

TEST_F(RegistryTest, PathsSkipEmptyNamesAndMissingPartsReadAsAbsent) {
    Registry registry(file());
    // Asking for absent keys and values gives false or an empty result, without an exception.
    EXPECT_FALSE(registry.KeyExists("A"));
    EXPECT_FALSE(registry.ReadValue("A\\B", "x"));
    EXPECT_TRUE(registry.GetKeyNames("A").empty());
    EXPECT_FALSE(std::filesystem::exists(file())) << "reading must not create the file";

    // The leading, doubled and trailing backslashes yield empty names, which are skipped, so this
    // path is A\B. An empty value name, by contrast, is a real name.
    registry.WriteString("\\A\\\\B\\", "", "default value");
    EXPECT_TRUE(registry.KeyExists("A\\B"));
    EXPECT_TRUE(registry.ValueExists("A\\B", ""));
    EXPECT_EQ(registry.ReadValue("A\\B", "")->text, "default value");
    EXPECT_TRUE(registry.KeyExists(""));
}

TEST_F(RegistryTest, TextsRoundTripExactly) {
    Registry registry(file());
    // An XML parser turns a raw line break or tab in an attribute into a blank, so these must be
    // escaped when written. The other texts try an empty value, outer blanks, markup characters
    // and multi-byte UTF-8.
    const std::string texts[] = {"", " lead and trail ", "line1\r\nline2\ttab", "<&\"'>",
                                 "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"};
    for (size_t i = 0; i < std::size(texts); ++i)
        registry.WriteString("K", "v" + std::to_string(i), texts[i]);
    Registry reread(file());
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(reread.ReadValue("K", "v" + std::to_string(i))->text, texts[i]) << i;
}

TEST_F(RegistryTest, DeletesKeysWithContentAndValues) {
    Registry registry(file());
    registry.WriteString("A\\B\\C", "x", "1");
    registry.WriteString("A", "y", "2");
    // The root cannot be deleted, and deleting a missing key reports false.
    EXPECT_FALSE(registry.DeleteKey(""));
    EXPECT_FALSE(registry.DeleteKey("A\\Missing"));
    // Deleting B takes its subkey C and the value in it along, while the parent A stays.
    EXPECT_TRUE(registry.DeleteKey("a\\b"));
    EXPECT_FALSE(registry.KeyExists("A\\B\\C"));
    EXPECT_TRUE(registry.KeyExists("A"));

    EXPECT_TRUE(registry.DeleteValue("A", "Y"));
    EXPECT_FALSE(registry.DeleteValue("A", "y"));
    EXPECT_FALSE(registry.DeleteValue("Missing", "y"));
    // A new instance confirms that the deletion reached the file too.
    EXPECT_TRUE(Registry(file()).GetValueNames("A").empty());
}

TEST_F(RegistryTest, SeesChangesOfAnotherInstance) {
    Registry first(file());
    Registry second(file());
    first.WriteString("K", "a", "1");
    EXPECT_EQ(second.ReadValue("K", "a")->text, "1");
    second.WriteString("K", "b", "2");
    // first must take up the value b from the file before it writes c. Writing from its older
    // state would lose b, and the last check would find a and c.
    first.WriteString("K", "c", "3");
    EXPECT_EQ(Registry(file()).GetValueNames("K"), (Names{"a", "b", "c"}));
}

TEST_F(RegistryTest, DamagedFileIsAnErrorAndIsNotOverwritten) {
    // The elements are left open, so the file cannot be parsed. A write that took it for an empty
    // registry would replace its content, so writing must throw just as reading does.
    test::write_text(file(), "<registry><key name=\"A\">");
    Registry registry(file());
    EXPECT_THROW(registry.KeyExists("A"), ERegistryException);
    EXPECT_THROW(registry.WriteString("A", "x", "1"), ERegistryException);
    EXPECT_EQ(read_text(file()), "<registry><key name=\"A\">");
}

TEST_F(RegistryTest, CurrentUserFileLivesInTheConfigurationHome) {
    FolderOverrides overrides;
    overrides.config_home = temp.file("cfg");
    set_folder_overrides(overrides);
    EXPECT_EQ(Registry::CurrentUserFile(), temp.file("cfg/TarvanoViewer/registry.xml"));
    // The overrides outlive this test's objects, so they are cleared for the tests that follow.
    // EXPECT_EQ carries on after a failure, so this line is reached then too.
    clear_folder_overrides();
}

} // namespace
} // namespace tv

namespace tv {
namespace {

class RegistryBatchTest : public test::TempDirTest {
protected:
    std::string file() const { return temp.file("config/TarvanoViewer/registry.xml"); }
};

TEST_F(RegistryBatchTest, ACommittedBatchWritesTheFileOnceAndReadsSeeItsChanges) {
    Registry registry(file());
    registry.WriteString("A", "Kept", "before");
    // The counter is static and also counts the writes of other tests and instances, so only the
    // difference from this value means anything.
    uint64_t writes = Registry::GetFileWriteCount();
    {
        RegistryBatch batch(registry);
        // Spreads 50 values over the keys B0 to B4, ten in each: V8 goes to B3 because 8 % 5 is 3.
        for (int i = 0; i < 50; ++i)
            registry.WriteString("A\\B" + std::to_string(i % 5), "V" + std::to_string(i), std::to_string(i));
        registry.WriteDWord("A", "Count", 7);
        EXPECT_TRUE(registry.DeleteValue("a", "KEPT"));
        EXPECT_TRUE(registry.DeleteKey("A\\B4"));
        // Reads inside the batch see its uncommitted writes and deletions.
        EXPECT_EQ(registry.ReadValue("A\\b3", "v8")->text, "8");
        EXPECT_FALSE(registry.KeyExists("A\\B4"));
        EXPECT_EQ(Registry::GetFileWriteCount(), writes) << "nothing written before the commit";
        batch.Commit();
    }
    // Over fifty changes end in a single write of the file.
    EXPECT_EQ(Registry::GetFileWriteCount(), writes + 1);

    Registry reread(file());
    // B4 was created and deleted within the batch, so it does not show up in the file.
    EXPECT_EQ(reread.GetKeyNames("A"), (Names{"B0", "B1", "B2", "B3"}));
    EXPECT_EQ(reread.GetValueNames("A"), (Names{"Count"}));
    EXPECT_EQ(reread.GetValueNames("A\\B0"),
              (Names{"V0", "V5", "V10", "V15", "V20", "V25", "V30", "V35", "V40", "V45"}));
}

TEST_F(RegistryBatchTest, ABatchDroppedWithoutCommitLeavesTheFileAsItWas) {
    Registry registry(file());
    registry.WriteString("A", "Kept", "before");
    // Keeps the whole text, so that any rewriting that alters the file is noticed, not just a
    // changed value.
    std::string before = read_text(file());
    {
        RegistryBatch batch(registry);
        registry.WriteString("A", "Kept", "after");
        registry.WriteString("A\\New", "X", "1");
    }
    EXPECT_EQ(read_text(file()), before);
    // The registry forgets the dropped changes too.
    EXPECT_EQ(registry.ReadValue("A", "Kept")->text, "before");
    EXPECT_FALSE(registry.KeyExists("A\\New"));
    // Outside a batch, changes write through again.
    registry.WriteString("A", "Kept", "again");
    EXPECT_EQ(Registry(file()).ReadValue("A", "Kept")->text, "again");
}

TEST_F(RegistryBatchTest, ABatchWithoutChangesWritesNothingAndBatchesDoNotNest) {
    Registry registry(file());
    registry.WriteString("A", "V", "1");
    uint64_t writes = Registry::GetFileWriteCount();
    RegistryBatch batch(registry);
    EXPECT_EQ(registry.ReadValue("A", "V")->text, "1");
    EXPECT_TRUE(registry.CreateKey("A")) << "an existing key changes nothing";
    EXPECT_THROW(RegistryBatch second(registry), ERegistryException);
    // The refused second batch leaves the first one usable. Nothing has changed since it began, so
    // its commit does not write the file.
    batch.Commit();
    EXPECT_EQ(Registry::GetFileWriteCount(), writes);
}

TEST_F(RegistryBatchTest, FindsNamesIgnoringCaseFirstMatchFirstAmongManySiblings) {
    Registry registry(file());
    {
        // Without the batch each of the 2000 values would write the file again.
        RegistryBatch batch(registry);
        for (int i = 0; i < 2000; ++i)
            registry.WriteDWord("Many", "Value" + std::to_string(i), static_cast<uint32_t>(i));
        batch.Commit();
    }
    Registry reread(file());
    EXPECT_EQ(reread.ReadValue("many", "VALUE1999")->dword, 1999u);
    EXPECT_EQ(reread.GetValueNames("Many").size(), 2000u);
    // Removing the first value moves the others up by one place. A lookup that relied on old
    // positions would then give a wrong answer for Value1.
    EXPECT_TRUE(reread.DeleteValue("Many", "value0"));
    EXPECT_FALSE(reread.ValueExists("Many", "Value0"));
    EXPECT_EQ(reread.ReadValue("Many", "Value1")->dword, 1u);
}

} // namespace
} // namespace tv

namespace tv {
namespace {

TEST_F(RegistryBatchTest, AFileWithRepeatedNamesAnswersWithTheFirst) {
    // Registry matches names without regard to case and so would not write such doubles itself;
    // the file is therefore written by hand, with two values and two keys that differ only in
    // case.
    test::write_text(file(),
                     "<registry><key name=\"K\"><value name=\"Dup\" type=\"string\" data=\"first\"/>"
                     "<value name=\"DUP\" type=\"string\" data=\"second\"/></key>"
                     "<key name=\"k\"><value name=\"Other\" type=\"string\" data=\"x\"/></key></registry>");
    Registry registry(file());
    EXPECT_EQ(registry.ReadValue("K", "dup")->text, "first");
    // Other sits in the second key, k, which the first key K hides.
    EXPECT_FALSE(registry.ValueExists("K", "Other"));
    EXPECT_TRUE(registry.DeleteValue("K", "Dup"));
    // Deleting removes just the first match, so the second value comes to light.
    EXPECT_EQ(registry.ReadValue("K", "dup")->text, "second");
}

} // namespace
} // namespace tv
