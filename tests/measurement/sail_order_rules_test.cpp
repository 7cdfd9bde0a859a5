/*
 * Checks two pieces of order form logic: conditions evaluated over parameter values, and loading
 * rules that map a combination of options to an element name. In both, values are matched to
 * parameters by position, so the order in which a test adds parameters fixes the order of its
 * values. A rule holds its combinations as a stored list of keys, which has to be rebuilt after
 * its parameters or options change and before a name is looked up.
 */
#include "measurement/loading_rules.h"
#include "measurement/sail_order.h"
#include "order_fixtures.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TStringList lines_of(std::initializer_list<const char*> p_lines) {
    TStringList lines;
    for (const char* line : p_lines)
        lines.Add(line);
    return lines;
}

struct ConditionCase {
    const char* condition;
    std::vector<const char*> values;
    bool expected;
};

TEST(SailSpecCondition, ConditionsOverQuotedValues) {
    t_SailSpec spec;
    // The order of these two calls decides that the first value of each case belongs to Cloth and
    // the second to Reef.
    test::add_param(spec, "Cloth", 0);
    test::add_param(spec, "Reef", 0);
    const ConditionCase cases[] = {
        {"[cloth] = 'laminate'", {"LAMINATE", "two"}, true},
        {"([CLOTH] = 'Laminate') and ([Reef] = 'two')", {"laminate", "two"}, true},
        {"([Cloth] = 'laminate') and ([Reef] = 'one')", {"laminate", "two"}, false},
        // Without parentheses "and" binds first, as in the script language: no valid condition.
        {"[Cloth] = 'laminate' and [Reef] = 'two'", {"laminate", "two"}, false},
        {"([Cloth] = 'dacron') or not ([Reef] = 'one')", {"laminate", "two"}, true},
        {"not ([Reef] = 'two')", {"x", "two"}, false},
        // A value list of another length: every tag stands for an empty text.
        {"[Cloth] = ''", {"laminate"}, true},
        {"", {"a", "b"}, false},
        {"[Cloth] = 'it''s'", {"it's", "b"}, false},
        {"[Cloth] = unknown", {"a", "b"}, false},
        {"[Missing] = 'a'", {"a", "b"}, false},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.condition);
        TStringList values;
        for (const char* value : c.values)
            values.Add(value);
        EXPECT_EQ(EvalSailSpecCondition(c.condition, spec.f_Params, &values), c.expected);
    }
    // Having no value list is treated like a list of the wrong length: the tag counts as an empty
    // text and the comparison holds.
    EXPECT_TRUE(EvalSailSpecCondition("[Reef] = ''", spec.f_Params, nullptr));
}

// A rule over the first key parameters of an order form of options a1 a2 and b1 b2 b3.
class LoadingRuleTest : public ::testing::Test {
protected:
    LoadingRuleTest() {
        a = test::add_param(spec, "A", 0);
        b = test::add_param(spec, "B", 0);
        for (const char* option : {"a1", "a2"})
            a->AddOption(option, "", "", "");
        for (const char* option : {"b1", "b2", "b3"})
            b->AddOption(option, "", "", "");
    }
    // The two pointers refer to parameters of this form, and the rules store them as keys, so the
    // form must stay alive while a rule is in use.
    t_SailSpec spec;
    t_SailSpecParam* a;
    t_SailSpecParam* b;
};

TEST_F(LoadingRuleTest, CombinationsInKeyOrderKeepTheirStoredNames) {
    t_SailElemLoadingRule rule;
    rule.f_KeyParams.Add(a);
    rule.f_KeyParams.Add(b);
    // Two options times three make six combinations, so six names fit them one to one and are kept
    // on the first build.
    for (int32_t i = 0; i < 6; ++i)
        rule.f_ElementNames.Add("e" + std::to_string(i));
    RebuildLoadingRuleKeys(rule);
    EXPECT_EQ(rule.f_Keys.GetText(),
              "[a1][b1]\r\n[a1][b2]\r\n[a1][b3]\r\n[a2][b1]\r\n[a2][b2]\r\n[a2][b3]\r\n");
    EXPECT_EQ(rule.f_ElementNames.GetText(), "e0\r\ne1\r\ne2\r\ne3\r\ne4\r\ne5\r\n");

    // Values that differ in case find their element; an unknown value finds none.
    EXPECT_EQ(GetElementName(rule, spec.f_Params, lines_of({"A2", "B1"})), "e3");
    EXPECT_EQ(BuildLoadingRuleKey(rule, spec.f_Params, lines_of({"a2", "b1"})), "[a2][b1]");
    EXPECT_EQ(GetElementName(rule, spec.f_Params, lines_of({"a3", "b1"})), "");
    // One value for a form of two parameters cannot be matched by position, so the lookup throws
    // instead of returning no name.
    EXPECT_THROW(GetElementName(rule, spec.f_Params, lines_of({"a1"})), EStringListError);

    // An added option: names follow their keys, the new combinations have none.
    a->AddOption("a0", "", "", "");
    RebuildLoadingRuleKeys(rule);
    ASSERT_EQ(rule.f_Keys.GetCount(), 9);
    // Options keep the order in which they were added, so "a0" comes third in spite of its name
    // and its first key is at 2 * 3 + 0 = 6.
    EXPECT_EQ(rule.f_Keys[6], "[a0][b1]");
    EXPECT_EQ(rule.f_ElementNames[4], "e4");
    EXPECT_EQ(rule.f_ElementNames[6], "");
}

TEST_F(LoadingRuleTest, RulesOfOneDefaultCombination) {
    t_SailElemLoadingRule single;
    single.f_ElementNames.Add("only");
    // A rule without key parameters still gets one key, so its single name fits and can be found
    // with no values at all.
    RebuildLoadingRuleKeys(single);
    EXPECT_EQ(single.f_Keys.GetText(), "[Default]\r\n");
    EXPECT_EQ(single.f_ElementNames.GetText(), "only\r\n");
    EXPECT_EQ(GetElementName(single, spec.f_Params, TStringList{}), "only");

    t_SailElemLoadingRule two;
    two.f_ElementNames.Add("x");
    two.f_ElementNames.Add("y");
    // Two names cannot be matched to one key, so both are dropped and a single empty name is left.
    RebuildLoadingRuleKeys(two);
    EXPECT_EQ(two.f_ElementNames.GetCount(), 1);
    EXPECT_EQ(two.f_ElementNames[0], "");

    t_SailSpecParam* none = test::add_param(spec, "None", 0);
    t_SailElemLoadingRule empty;
    empty.f_KeyParams.Add(a);
    empty.f_KeyParams.Add(none);
    empty.f_ElementNames.Add("m");
    // A parameter without options would give 2 * 0 = 0 combinations; the rule falls back to the
    // one default key and keeps its name.
    RebuildLoadingRuleKeys(empty);
    EXPECT_EQ(empty.f_Keys.GetText(), "[Default]\r\n");
    EXPECT_EQ(empty.f_ElementNames[0], "m");
}

} // namespace
} // namespace tv
