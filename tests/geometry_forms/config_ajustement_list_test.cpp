// The adjustment configurations file: its layout, its encodings, short and broken files, and the
// write at exit that must never replace a file it could not read.
#include "geometry_forms/config_ajustement_list.h"

#include "platform/exceptions.h"
#include "support/string_lists.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// Exercises the configuration list through its file and its sort. Each file test starts from text
// or from lists built by config_named, passes it through LoadFromFile and a save in its own
// temporary folder, then compares either the raw bytes or the names gathered by config_names. The
// failure flag set while loading decides what a later SaveToFileAtExit may do, so the load comes
// first in the tests of the exit write.
std::unique_ptr<t_MRulesAjustementList> config_named(const std::string& p_nom, int32_t p_loops,
                                                     const std::vector<std::string>& p_targets) {
    auto config = std::make_unique<t_MRulesAjustementList>();
    config->f_nom = p_nom;
    config->f_NbLoops = p_loops;
    for (const std::string& cible : p_targets) {
        auto a = std::make_unique<t_MRulesAjustement>();
        a->f_mode = 0;
        a->f_targetParam = cible;
        a->f_targetValue = 1.25f;
        a->f_param1 = "[Luff] Roach";
        a->f_param2 = "Camber";
        a->f_symetricalModification = true;
        config->ajouter(std::move(a));
    }
    return config;
}

// Names come out in list order with duplicates kept, so one vector comparison checks count, order
// and content together.
std::vector<std::string> config_names(const t_configAjustementList& p_list) {
    std::vector<std::string> noms;
    for (int32_t i = 0; i < p_list.GetCount(); ++i)
        noms.push_back(p_list.get_element(i)->f_nom);
    return noms;
}

// The lines of one configuration with one adjustment, as the configuration writer gives them.
const char* const kConfigFileOneConfig = "#ConfigName\r\nA\r\n#NbLoops\r\n2\r\n#AdjustementsCount\r\n1\r\n"
                                         "#Adjustements\r\n#Adjustment\r\n0\r\nLuff\r\n1000000\r\n"
                                         "[Luff] Roach\r\nCamber\r\n0\r\n";

class ConfigAjustementFileTest : public test::TempDirTest {
protected:
    std::string path() const { return config_ajustement_file_path(temp.path()); }
};

TEST_F(ConfigAjustementFileTest, RoundTripKeepsNamesWithAccentsLoopsAndAdjustments) {
    // One configuration has two adjustments and the other has none, so the empty adjustment list
    // goes through the writer and the reader too.
    t_configAjustementList list;
    list.ajouter(config_named("Génois été", 7, {"Luff", "Foot"}));
    list.ajouter(config_named("B", 1, {}));
    list.SaveToFile(path());

    const std::string bytes = test::read_text(path());
    // Searching backwards from position 0 can only match at the very start, so 0 means the file
    // begins with the UTF-8 mark followed by this header, and a mismatch gives npos.
    ASSERT_EQ(bytes.rfind("\xEF\xBB\xBF#Version\r\n1\r\n#ConfigNb\r\n2\r\n#Configs\r\n#ConfigName\r\n", 0),
              0u);
    EXPECT_EQ(path(), temp.path() + "/MRulesAdjustments.mra");

    t_configAjustementList back;
    back.LoadFromFile(path());
    EXPECT_FALSE(back.LoadFailed());
    // An ASSERT rather than an EXPECT, because the lines below dereference elements 0 and 1, and
    // get_element gives null for an index outside the list.
    ASSERT_EQ(config_names(back), (std::vector<std::string>{"Génois été", "B"}));
    const t_MRulesAjustementList& first = *back.get_element(0);
    EXPECT_EQ(first.f_NbLoops, 7);
    ASSERT_EQ(first.GetCount(), 2);
    EXPECT_EQ(first.get_element(1)->f_targetParam, "Foot");
    EXPECT_FLOAT_EQ(first.get_element(1)->f_targetValue, 1.25f);
    EXPECT_TRUE(first.get_element(1)->f_symetricalModification);
    EXPECT_EQ(back.get_element(1)->GetCount(), 0);
}

TEST_F(ConfigAjustementFileTest, ReadsFilesWithoutByteOrderMarkAsWindows1252) {
    // Byte E9 is é in Windows-1252 but is not valid UTF-8 before an n. The text also stops right
    // after the name, with no loop count or adjustments, and the configuration is still kept.
    test::write_text(
        path(), std::string("#Version\r\n1\r\n#ConfigNb\r\n1\r\n#Configs\r\n#ConfigName\r\nG\xE9nois\r\n"));
    t_configAjustementList list;
    list.LoadFromFile(path());
    EXPECT_EQ(config_names(list), (std::vector<std::string>{"Génois"}));
}

TEST_F(ConfigAjustementFileTest, MissingShortAndOverCountedFilesReadWhatIsThere) {
    struct ShortFileCase {
        const char* what;
        std::string text;
        std::vector<std::string> names;
    };
    // The header promises three configurations, so the cases built on it run out of lines at
    // different places: at once, after two, and after a lone name label. A label with no name
    // after it adds no configuration.
    const std::string header3 = "#Version\r\n1\r\n#ConfigNb\r\n3\r\n#Configs\r\n";
    const std::vector<ShortFileCase> cases = {
        {"version only", "#Version\r\n1\r\n", {}},
        {"header without configurations", header3, {}},
        {"count 3 over two configurations",
         header3 + kConfigFileOneConfig + kConfigFileOneConfig,
         {"A", "A"}},
        {"count 3 over one and a stray line", header3 + kConfigFileOneConfig + "#ConfigName\r\n", {"A"}},
        {"negative count",
         "#Version\r\n1\r\n#ConfigNb\r\n-1\r\n#Configs\r\n" + std::string(kConfigFileOneConfig),
         {}},
    };
    for (const ShortFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::write_text(path(), c.text);
        t_configAjustementList list;
        // An entry already in the list must be gone after loading, even when the file yields
        // nothing: loading replaces the content instead of adding to it.
        list.ajouter(config_named("left over", 1, {}));
        EXPECT_NO_THROW(list.LoadFromFile(path()));
        EXPECT_FALSE(list.LoadFailed());
        EXPECT_EQ(config_names(list), c.names);
    }
    // A missing file reads as an empty list and not as a failure, which is what allows the first
    // write at exit.
    std::filesystem::remove(path());
    t_configAjustementList none;
    none.LoadFromFile(path());
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_FALSE(none.LoadFailed());
}

TEST_F(ConfigAjustementFileTest, UnreadableCountRaisesOnceAndProtectsTheFileAtExit) {
    // The first header has an unreadable configuration count, the second an unreadable version. A
    // well-formed configuration follows each, so the empty list afterwards shows that reading
    // stopped at the header.
    for (const std::string& header : {std::string("#Version\r\n1\r\n#ConfigNb\r\nx\r\n#Configs\r\n"),
                                      std::string("#Version\r\nv2\r\n#ConfigNb\r\n1\r\n#Configs\r\n")}) {
        const std::string original = header + kConfigFileOneConfig;
        test::write_text(path(), original);
        t_configAjustementList list;
        EXPECT_THROW(list.LoadFromFile(path()), EConvertError);
        EXPECT_TRUE(list.LoadFailed());
        EXPECT_EQ(list.GetCount(), 0);
        // The refusal is reported by the return value, without a second exception, and the file
        // keeps its exact bytes.
        EXPECT_FALSE(list.SaveToFileAtExit(path()));
        EXPECT_EQ(test::read_text(path()), original);
    }
}

TEST_F(ConfigAjustementFileTest, ExitWriteNeedsTheFolderAndReplacesAReadFile) {
    t_configAjustementList list;
    list.LoadFromFile(path());
    list.ajouter(config_named("A", 3, {"Luff"}));
    // The target lies in a folder that does not exist. The exit write returns false and must not
    // create that folder, as the next check shows.
    EXPECT_FALSE(list.SaveToFileAtExit(config_ajustement_file_path(temp.file("absent"))));
    EXPECT_FALSE(std::filesystem::exists(temp.file("absent")));
    ASSERT_TRUE(list.SaveToFileAtExit(path()));
    t_configAjustementList back;
    back.LoadFromFile(path());
    EXPECT_EQ(config_names(back), (std::vector<std::string>{"A"}));
}

TEST(ConfigAjustementListTest, SortsByNameIgnoringCaseAndKeepsEqualNamesInOrder) {
    t_configAjustementList list;
    // The loop counts record the order of insertion. The three spellings of alpha carry 2, 3 and
    // 5, so finding 3 at index 1 after the sort shows that equal names kept their order.
    list.ajouter(config_named("beta", 1, {}));
    list.ajouter(config_named("Alpha", 2, {}));
    list.ajouter(config_named("ALPHA", 3, {}));
    list.ajouter(config_named("Émile", 4, {}));
    list.ajouter(config_named("alpha", 5, {}));
    list.Trier();
    EXPECT_EQ(config_names(list), (std::vector<std::string>{"Alpha", "ALPHA", "alpha", "beta", "Émile"}));
    EXPECT_EQ(list.get_element(1)->f_NbLoops, 3);

    // Five entries less the first leave four. Index 9 is out of range and is ignored, and the
    // valid indices are then 0 to 3, so 4 and -1 both give null.
    list.supprimer(0);
    list.supprimer(9);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.get_element(4), nullptr);
    EXPECT_EQ(list.get_element(-1), nullptr);
    list.vider();
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace
} // namespace tv
