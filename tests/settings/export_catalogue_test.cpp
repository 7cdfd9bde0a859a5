/*
 * Pins down the catalogue of export variables kept by t_TarvanoSoftware: its size, categories,
 * order and a sample of its identifiers. Entries are addressed by index, and an index leads to a
 * name, a category and an identifier that is unique within that category alone.
 * GetExportVariableCount builds the catalogue; before that call index 0 answers as if it were out
 * of range. The tests therefore ask for the count before they walk through the entries.
 */
#include "platform/string_list.h"
#include "settings/tarvano_software.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tv {
namespace {

TEST(ExportCatalogue, HoldsEveryVariableOnceWithGaplessIdentifiersPerCategory) {
    t_TarvanoSoftware software;
    EXPECT_EQ(software.GetExportVariableName(0), "") << "nothing before the catalogue is built";
    EXPECT_EQ(software.GetExportVariableCategory(0), -1);

    ASSERT_EQ(software.GetExportVariableCount(), 3325);
    const TStringList& categories = software.GetExportVariableCategories();
    ASSERT_EQ(categories.GetCount(), 12);
    EXPECT_EQ(categories[0], "General");
    EXPECT_EQ(categories[3], "Battens & slides");
    EXPECT_EQ(categories[8], "Before and after broadseaming values");
    EXPECT_EQ(categories[11], "Finishings");
    EXPECT_EQ(software.GetExportVariableCount(), 3325) << "built once";

    std::set<std::string> names;
    std::map<int32_t, std::set<int32_t>> identifiers;
    for (int32_t i = 0; i < 3325; ++i) {
        // The insertion reports false for a name already in the set, so a duplicate fails here and
        // prints its name.
        EXPECT_TRUE(names.insert(software.GetExportVariableName(i)).second)
            << software.GetExportVariableName(i);
        EXPECT_TRUE(
            identifiers[software.GetExportVariableCategory(i)].insert(software.GetExportVariableId(i)).second)
            << software.GetExportVariableName(i);
    }
    // These counts add up to the 3325 entries, so a variable filed under a wrong category upsets
    // two of them.
    const std::map<int32_t, size_t> counts = {{0, 13},   {1, 51}, {2, 25},  {3, 282}, {4, 31},  {5, 202},
                                              {6, 2047}, {7, 61}, {8, 138}, {9, 407}, {10, 60}, {11, 8}};
    for (const auto& [category, count] : counts) {
        const std::set<int32_t>& ids = identifiers[category];
        ASSERT_EQ(ids.size(), count) << category;
        // Identifiers start at 0 except in category 11, where the eight run from 1 to 8. As the
        // set holds count distinct values, a right smallest and largest value leave no room for a
        // gap: category 0 has 13 values from 0 to 12.
        int32_t first = category == 11 ? 1 : 0;
        EXPECT_EQ(*ids.begin(), first) << category;
        EXPECT_EQ(*ids.rbegin(), first + static_cast<int32_t>(count) - 1) << category << ": no gaps";
    }
}

TEST(ExportCatalogue, KeepsTheOrderInWhichVariablesWereAdded) {
    t_TarvanoSoftware software;
    int32_t count = software.GetExportVariableCount();
    struct Expected {
        int32_t index;
        const char* name;
        int32_t category;
        int32_t identifier;
    };
    // Index 13 has identifier 0 in category 1, so identifiers restart per category and do not
    // follow the index. The last entry holds 406, the highest of the 407 identifiers in category
    // 9.
    for (const auto& e : {Expected{0, "Filename", 0, 0}, Expected{13, "MouldArea", 1, 0},
                          Expected{3324, "Outline_FootTwist_ca_7_8", 9, 406}}) {
        EXPECT_EQ(software.GetExportVariableName(e.index), e.name);
        EXPECT_EQ(software.GetExportVariableCategory(e.index), e.category) << e.name;
        EXPECT_EQ(software.GetExportVariableId(e.index), e.identifier) << e.name;
    }
    std::map<std::string, int32_t> index_of;
    for (int32_t i = 0; i < count; ++i)
        index_of[software.GetExportVariableName(i)] = i;
    // The later thread groups were added after the variables and the zone seams on the luff.
    int32_t group60 = index_of.at("ThreadGroup60Id");
    EXPECT_EQ(software.GetExportVariableCategory(group60), 6);
    EXPECT_EQ(software.GetExportVariableId(group60), 66);
    EXPECT_EQ(software.GetExportVariableName(group60 - 1), "ZoneSeamsOnLuff19_position");
    EXPECT_GT(group60, index_of.at("Variable19_unit"));
    EXPECT_LT(index_of.at("ThreadGroup59Id"), index_of.at("Variable0_name"));

    struct Named {
        const char* name;
        int32_t identifier;
    };
    // The lookup with at throws for a name that is not in the catalogue, so a renamed variable
    // ends the test here.
    for (const auto& n :
         {Named{"Batten0Length", 2}, Named{"Reef9LuffPos", 30}, Named{"Material19SurfaceWeight", 201},
          Named{"ThreadGroup199FibreAndResinWeightGr", 2005}, Named{"LuffBeforeBroadseamingValue0", 1},
          Named{"Broadseam3_RefLength", 125}, Named{"Profile12_Twist", 195}, Named{"Variable0_name", 0},
          Named{"ZoneSeamsOnLuff0_position", 5}, Named{"DPITools5DPI", 2032},
          Named{"Batten7_OutlineAngle_End1", 269}, Named{"Profile_087_Twist", 344},
          Named{"Profile_Approx025_LuffHeight", 273}, Named{"Outline_LuffRoach_ca_1_8", 351},
          Named{"Outline_LuffRoach_ca_50", 354}, Named{"Outline_LeechRoach_Camber", 26},
          Named{"Outline_HeadTwist_ExitTgteLength", 25}, Named{"MaterialsNumber", 1}})
        EXPECT_EQ(software.GetExportVariableId(index_of.at(n.name)), n.identifier) << n.name;

    // Indexes just outside 0 to 3324 give -1 or an empty name.
    EXPECT_EQ(software.GetExportVariableCategory(-1), -1);
    EXPECT_EQ(software.GetExportVariableId(3325), -1);
    EXPECT_EQ(software.GetExportVariableName(3325), "");
}

} // namespace
} // namespace tv
