/*
 * Checks how a single adjustment and a list of adjustments are written to text lines and read
 * back, and how they behave in memory. An adjustment takes seven lines, a marker and six values,
 * and the list puts seven header lines before its elements. Reading advances a position passed by
 * reference, which is how the list hands the text from one adjustment to the next. The remaining
 * tests cover the renaming of old coefficient names, the display text and the reordering of the
 * list.
 */
#include "measurement/mrules_ajustement.h"
#include "platform/exceptions.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <limits>

namespace tv {
namespace {

TStringList mrules_lines(std::initializer_list<const char*> p_lines) {
    TStringList lines;
    for (const char* line : p_lines)
        lines.Add(line);
    return lines;
}

TEST(MRulesAjustement, TargetValuesAreWrittenInMillionthsAndReadBack) {
    t_MRulesAjustement a;
    a.f_mode = 2;
    a.f_targetParam = "[Luff]";
    // Written as a whole number of millionths: 1.25 becomes 1250000. The value is exact in a
    // float, so the text can be compared literally.
    a.f_targetValue = 1.25f;
    a.f_param1 = "Mast";
    a.f_symetricalModification = true;
    TStringList lines;
    a.SaveToStringList(lines);
    EXPECT_EQ(test::lines_of(lines),
              (std::vector<std::string>{"#Adjustment", "2", "[Luff]", "1250000", "Mast", "", "1"}));
    t_MRulesAjustement b;
    int32_t position = 0;
    b.LoadFromStringList(lines, position);
    // The position ends just past the seven lines consumed, where a following adjustment would
    // start.
    EXPECT_EQ(position, 7);
    EXPECT_EQ(b.f_mode, 2);
    EXPECT_EQ(b.f_targetParam, "[Luff]");
    EXPECT_FLOAT_EQ(b.f_targetValue, 1.25f);
    EXPECT_EQ(b.f_param1, "Mast");
    EXPECT_EQ(b.f_param2, "");
    EXPECT_TRUE(b.f_symetricalModification);
}

TEST(MRulesAjustement, TargetsBeyondThe32BitRangeAreWrittenWhole) {
    t_MRulesAjustement a;
    // 3000 times a million is 3000000000, above the 32-bit maximum of 2147483647, so both the
    // writer and the reader need a wider integer.
    a.f_targetValue = 3000.0f;
    TStringList lines;
    a.SaveToStringList(lines);
    EXPECT_EQ(lines[3], "3000000000");
    t_MRulesAjustement b;
    int32_t position = 0;
    b.LoadFromStringList(lines, position);
    EXPECT_FLOAT_EQ(b.f_targetValue, 3000.0f);
    // Halves go to the even neighbour: 0.0000025 is not exact in a float, so use an exact half.
    a.f_targetValue = -0.5f;
    lines.Clear();
    a.SaveToStringList(lines);
    EXPECT_EQ(lines[3], "-500000");
}

TEST(MRulesAjustement, ATargetLineThatIsNoIntegerRaises) {
    t_MRulesAjustement a;
    int32_t position = 0;
    // The target must be an integer count of millionths, so a decimal such as 1.5 raises rather
    // than being rounded or read as 1.5 units.
    const TStringList lines = mrules_lines({"#Adjustment", "0", "[Luff]", "1.5", "x", "y", "0"});
    EXPECT_THROW(a.LoadFromStringList(lines, position), EConvertError);
}

TEST(MRulesAjustement, ReadingStopsAtTheEndOfTheTextAndKeepsTheRest) {
    t_MRulesAjustement a;
    a.f_param1 = "kept";
    int32_t position = 0;
    // Only three of the seven lines are present. The unreadable mode gives -1 without raising,
    // unlike a bad target line, and fields whose lines are absent keep what they held before the
    // call.
    a.LoadFromStringList(mrules_lines({"#Adjustment", "abc", "[Foot]"}), position);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(a.f_mode, -1);
    EXPECT_EQ(a.f_targetParam, "[Foot]");
    EXPECT_EQ(a.f_param1, "kept");
}

TEST(MRulesAjustement, LegacyCoefficientNamesOfTheLuffAndLeech) {
    struct RenameCase {
        const char* param1;
        const char* param2;
        const char* expected;
    };
    // The new name depends on both parameters. The first must begin with [Luff] or [Leech], and
    // trailing text as in [Luff]x does not prevent the match; with [Head] the old name stays.
    // Front and Fwd tgt map to the Bottom names, Back and Aft tgt to the Upper ones, and a name
    // outside these four, such as Camber, is left alone.
    const RenameCase cases[] = {
        {"[Leech]", "Front", "Bottom camber"}, {"[Luff]", "Back", "Upper camber"},
        {"[Luff]x", "Fwd tgt", "Bottom tgt"},  {"[Leech]", "Aft tgt", "Upper tgt"},
        {"[Head]", "Front", "Front"},          {"[Leech]", "Camber", "Camber"},
    };
    for (const RenameCase& c : cases) {
        t_MRulesAjustement a;
        a.f_param1 = c.param1;
        a.f_param2 = c.param2;
        a.CheckParams();
        EXPECT_EQ(a.f_param2, c.expected) << c.param1 << " " << c.param2;
    }
}

TEST(MRulesAjustement, DisplayTextMarksSymmetryOnlyInMode0) {
    t_MRulesAjustement a;
    a.f_targetParam = "[Leech]";
    a.f_targetValue = 10.0f;
    a.f_param1 = "[Leech]";
    a.f_param2 = "Roach";
    a.f_symetricalModification = true;
    a.f_mode = 1;
    const std::string mode1 = a.toString(nullptr);
    // A result of 0 from rfind with start 0 means the text begins with this prefix. The formatted
    // number after it is deliberately not compared.
    EXPECT_EQ(mode1.rfind("[Leech] = ", 0), 0u) << mode1;
    EXPECT_NE(mode1.find(" Adjusting: [Leech]/Roach"), std::string::npos) << mode1;
    EXPECT_EQ(mode1.find("[Symetrical mod.]"), std::string::npos);
    a.f_mode = 0;
    EXPECT_NE(a.toString(nullptr).find("Roach [Symetrical mod.]"), std::string::npos);
}

TEST(MRulesAjustementList, ConfigurationLinesRoundTrip) {
    t_MRulesAjustementList list;
    list.f_nom = "Main";
    list.f_NbLoops = 3;
    for (int i = 0; i < 2; ++i) {
        auto a = std::make_unique<t_MRulesAjustement>();
        a->f_targetParam = i == 0 ? "[Luff]" : "[Foot]";
        a->f_mode = i;
        list.ajouter(std::move(a));
    }
    TStringList lines;
    list.SaveToStringList(lines);
    // Seven header lines plus two adjustments of seven lines each, 21 in total.
    ASSERT_EQ(lines.GetCount(), 7 + 14);
    const std::vector<std::string> all = test::lines_of(lines);
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 7),
              (std::vector<std::string>{"#ConfigName", "Main", "#NbLoops", "3", "#AdjustementsCount", "2",
                                        "#Adjustements"}));
    t_MRulesAjustementList read;
    int32_t position = 0;
    read.LoadFromStringList(lines, position);
    EXPECT_EQ(position, lines.GetCount());
    EXPECT_EQ(read.f_nom, "Main");
    EXPECT_EQ(read.f_NbLoops, 3);
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.get_element(1)->f_targetParam, "[Foot]");
    EXPECT_TRUE(read.ContainsGeometryModification());
    EXPECT_EQ(read.GetIndexMeasurement("[Foot]"), 1);
    // The lookup compares case, so [foot] does not find [Foot] and gives -1.
    EXPECT_EQ(read.GetIndexMeasurement("[foot]"), -1);
}

TEST(MRulesAjustementList, ShortAndMalformedTexts) {
    t_MRulesAjustementList list;
    int32_t position = 0;
    // The text ends right after a count of 5, so no adjustment is created. The loop count that is
    // not a number becomes -1.
    list.LoadFromStringList(mrules_lines({"#ConfigName", "C", "#NbLoops", "two", "#AdjustementsCount", "5"}),
                            position);
    EXPECT_EQ(list.f_nom, "C");
    EXPECT_EQ(list.f_NbLoops, -1);
    EXPECT_EQ(list.GetCount(), 0);

    // A count of two billion on a short text appends only what the lines hold.
    t_MRulesAjustementList big;
    position = 0;
    big.LoadFromStringList(mrules_lines({"#ConfigName", "", "#NbLoops", "1", "#AdjustementsCount",
                                         "2147483647", "#Adjustements", "#Adjustment", "0", "[Luff]"}),
                           position);
    // The single adjustment is itself cut off after its target name, yet it is still appended with
    // the values that were read.
    ASSERT_EQ(big.GetCount(), 1);
    EXPECT_EQ(big.get_element(0)->f_targetParam, "[Luff]");
}

TEST(MRulesAjustementList, MovesInsideTheListOnly) {
    t_MRulesAjustementList list;
    for (const char* name : {"a", "b", "c"}) {
        auto a = std::make_unique<t_MRulesAjustement>();
        a->f_targetParam = name;
        list.ajouter(std::move(a));
    }
    const auto order = [&] {
        std::string s;
        for (int i = 0; i < list.GetCount(); ++i)
            s += list.get_element(i)->f_targetParam;
        return s;
    };
    // Moving the first element up or the last one down leaves the order unchanged instead of
    // wrapping round or failing.
    list.MoveUp(0);
    list.MoveDown(2);
    EXPECT_EQ(order(), "abc");
    // Each move swaps two neighbours: c passes b to give acb, then a at index 0 trades places with
    // c to give cab.
    list.MoveUp(2);
    EXPECT_EQ(order(), "acb");
    list.MoveDown(0);
    EXPECT_EQ(order(), "cab");
    t_MRulesAjustementList copy;
    // The copy has its own elements, so removing c from the source below leaves all three in the
    // copy.
    copy.copyfrom(list);
    list.supprimer(0);
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.get_element(0)->f_targetParam, "c");
}

} // namespace
} // namespace tv
