// Reference texts of linked settings: their parts, registering their variables in the tables,
// renaming and reading the values back.
#include "seams/variable_references.h"

#include "foundation/listes.h"
#include "platform/string_list.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using test::lines_of;
using Strings = std::vector<std::string>;

// These cases need no tables: they check how a reference text is cut into its parts and put
// together again.
TEST(VariableReferenceText, PartsOfPlainAndFormulaReferences) {
    struct Plain {
        const char* reference;
        const char* name;
        bool defining;
    } plain[] = {
        {" a | 1 | x", "a", true}, {"a|2", "a", false},  {"Width|1", "Width", true},
        {"Width", "Width", false}, {"W||1", "W", false},
    };
    // Blanks around the parts are trimmed, and only the second part decides the flag, which must
    // be exactly 1. So " a | 1 | x" defines a and its third part is ignored, while "W||1" has an
    // empty second part and does not define W.
    for (const auto& c : plain) {
        SCOPED_TRACE(c.reference);
        std::string name;
        // Starts as true so that a case expecting false fails if the function leaves the output
        // untouched.
        bool defining = true;
        ParseVariableReference(c.reference, name, defining);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(defining, c.defining);
    }
    EXPECT_EQ(BuildVariableReference("W", true), "W|1");
    EXPECT_EQ(BuildVariableReference("W", false), "W");
    // Leading blanks are skipped before the equals sign is looked for, and one further along the
    // text does not make a formula.
    EXPECT_TRUE(IsFormulaReference("  =[a]*2"));
    EXPECT_FALSE(IsFormulaReference("a=2"));

    struct Split {
        const char* reference;
        const char* formula;
        // The expected entries in order. An empty entry is kept, because entries belong to the
        // variables by position: "=[x]||ANGLE" gives an empty first entry and ANGLE as the second.
        Strings cache;
    } splits[] = {
        {" =[x]*[y] |LENGTH;1.50000;1.5;Large|NOUNIT;0.20000;20 %;%",
         "=[x]*[y]",
         {"LENGTH;1.50000;1.5;Large", "NOUNIT;0.20000;20 %;%"}},
        {" =[x]*2 ", "=[x]*2", {}},
        {"=[x]||ANGLE", "=[x]", {"", "ANGLE"}},
    };
    for (const auto& c : splits) {
        SCOPED_TRACE(c.reference);
        std::string formula;
        TStringList cache;
        // The old line must be gone afterwards, so the function has to empty the list even when
        // the reference has no cache, as in " =[x]*2 ".
        cache.Add("stale");
        SplitFormulaReference(c.reference, formula, &cache);
        EXPECT_EQ(formula, c.formula);
        EXPECT_EQ(lines_of(cache), c.cache);
    }

    TStringList names;
    names.Add("a");
    // Collecting adds to what the list already holds. [A] and [a] match the existing "a" without
    // regard to case, [b] is added, the empty brackets and the unclosed [c are skipped, and
    // TackAngle:2 keeps its suffix.
    CollectFormulaVariableNames("[A]+[b]*[a]+[]+[TackAngle:2]-[c", names);
    EXPECT_EQ(lines_of(names), (Strings{"a", "b", "TackAngle:2"}));

    std::string suffix, prefix;
    // The suffix is the first output and the prefix the second. Both are strings, so swapping them
    // would still compile.
    SplitVariableNameAtColon("TackAngle:2", suffix, prefix);
    EXPECT_EQ(prefix, "TackAngle");
    EXPECT_EQ(suffix, "2");
    // Without a colon the whole name is the prefix, and the suffix must be cleared of the "2" left
    // by the call before.
    SplitVariableNameAtColon("Luff", suffix, prefix);
    EXPECT_EQ(prefix, "Luff");
    EXPECT_EQ(suffix, "");

    TStringList predefined;
    FillPredefinedVariableNames(predefined);
    // A wrong count stops the test here, since the lines below read up to index 22.
    ASSERT_EQ(predefined.GetCount(), 23);
    EXPECT_EQ(predefined[0], "Luff");
    EXPECT_EQ(predefined[7], "TackAngle");
    EXPECT_EQ(predefined[22], "RedPtEdgeDevLength");
}

// An entry reads as type;value;text;size. Type names ignore case, an unknown type still lets the
// value be read, a number that cannot be parsed gives 0, missing fields give an empty text and a
// small size, and a fifth field is ignored. Both Large and % set the size flag.
TEST(VariableReferenceText, CacheEntriesReadWithDefaults) {
    struct Case {
        const char* entry;
        t_TypeMesure type;
        float value;
        bool large;
        const char* text;
    } cases[] = {
        {"LENGTH;1.50000;1.5;Large", TM_LONGUEUR, 1.5f, true, "1.5"},
        {"nounit;0.20000;20;%", TM_SANSUNITE, 0.2f, true, "20"},
        {"ANGLE;abc;x;Small", TM_ANGLE, 0.0f, false, "x"},
        {"Furlong;2", TM_UNDEFINED, 2.0f, false, ""},
        {"", TM_UNDEFINED, 0.0f, false, ""},
        {"MASS;1;1;LARGE;extra", TM_MASS, 1.0f, true, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Each output starts with something its case does not expect, for instance the opposite
        // size flag, so a field the parser forgets to write is noticed.
        t_TypeMesure type = TM_TEXT;
        float value = -1.0f;
        bool large = !c.large;
        std::string text = "stale";
        ParseFormulaCacheEntry(c.entry, type, value, large, text);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(large, c.large);
        EXPECT_EQ(text, c.text);
    }
}

// The variable tables of a sail, with the used-by lists that callers may leave out.
struct Tables {
    // Parallel lists: index i means the same variable in each of them, so a registration must
    // extend them together.
    TStringList names, texts;
    t_liste_reels values;
    t_listeTypeMesure types;
    t_listeUniteMesure units;
    t_liste_Boolean large, fromFormula;
    TStringList labels;
    // One inner list per variable with one element per user, in the same order as the labels that
    // are joined by "|;|" in the text at that index.
    t_liste_liste_reels usedValues;
    t_liste_liste_Boolean usedInFormula;
    bool withUsedBy = true;

    void add(const std::string& reference, const std::string& label, float value = 1.0f,
             t_TypeMesure type = TM_LONGUEUR, const std::string& text = "1.0", t_Unite unit = TU_M,
             bool largeUnit = true) {
        // The lists are bundled anew on each call, so withUsedBy takes effect from the next add.
        // The order here is that of the receiving struct, with values before texts, not that of
        // the declarations above.
        AddVariableReference(reference, text, type, value, unit, largeUnit,
                             {names, values, texts, types, units, large, fromFormula,
                              withUsedBy ? &labels : nullptr, withUsedBy ? &usedValues : nullptr,
                              withUsedBy ? &usedInFormula : nullptr},
                             label);
    }
    // The index must belong to a registered variable, because the inner list is reached through a
    // pointer that is not checked.
    std::vector<float> usedValuesOf(int i) const { return usedValues.get_liste_reels(i)->Elements(); }
    std::vector<uint8_t> usedInFormulaOf(int i) const { return usedInFormula.GET_valeur(i)->Elements(); }
};

TEST(VariableRegistration, PlainReferencesAndTheirUsers) {
    Tables t;
    t.add("Width|1", "");
    EXPECT_EQ(t.names.GetCount(), 0) << "a setting without a label registers nothing";

    t.add("Width", "L1", 2.0f, TM_LONGUEUR, "2.0", TU_M, true);
    // The second setting differs in case, value, type and unit. Only the used-by lists may change:
    // they record the 3.0 of L2 although the variable itself stays at 2.0.
    t.add("width", "L2", 3.0f, TM_ANGLE, "3.0", TU_DEGRE, false);
    ASSERT_EQ(t.names.GetCount(), 1) << "names are matched without regard to case";
    EXPECT_EQ(t.names[0], "Width");
    EXPECT_EQ(t.values.GET_valeur(0), 2.0f) << "a known, typed variable keeps its value";
    EXPECT_EQ(t.texts[0], "2.0");
    EXPECT_EQ(t.types.get_element(0), TM_LONGUEUR);
    EXPECT_EQ(t.units.get_element(0), TU_M);
    EXPECT_TRUE(t.large.GET_valeur(0));
    EXPECT_FALSE(t.fromFormula.GET_valeur(0));
    EXPECT_EQ(t.labels[0], "L1|;|L2");
    EXPECT_EQ(t.usedValuesOf(0), (std::vector<float>{2.0f, 3.0f}));
    EXPECT_EQ(t.usedInFormulaOf(0), (std::vector<uint8_t>{0, 0}));

    // The defining setting overwrites a known variable; a plain one only an untyped variable.
    Tables d;
    // W is first registered by a plain reference, then the marker 1 in "W|1" lets L2 replace its
    // value, text, type, unit and size flag without adding a second name.
    d.add("W", "L1", 1.0f, TM_LONGUEUR, "1.0");
    d.add("W|1", "L2", 5.0f, TM_ANGLE, "5.0", TU_DEGRE, false);
    EXPECT_EQ(d.names.GetCount(), 1);
    EXPECT_EQ(d.values.GET_valeur(0), 5.0f);
    EXPECT_EQ(d.texts[0], "5.0");
    EXPECT_EQ(d.types.get_element(0), TM_ANGLE);
    EXPECT_EQ(d.units.get_element(0), TU_DEGRE);
    EXPECT_FALSE(d.large.GET_valeur(0));

    Tables u;
    // The formula text itself takes index 0, so W is found at index 1 in the checks below.
    u.add("=[W]", "L1");
    ASSERT_EQ(u.types.get_element(1), TM_UNDEFINED) << "met first in a formula without cache";
    u.add("W", "L2", 4.0f, TM_LONGUEUR, "4.0", TU_M, true);
    EXPECT_EQ(u.values.GET_valeur(1), 4.0f);
    EXPECT_EQ(u.types.get_element(1), TM_LONGUEUR);
    // The plain setting clears the mark of a variable known only from a formula, but the used-by
    // history keeps it: 1 for L1, 0 for L2.
    EXPECT_FALSE(u.fromFormula.GET_valeur(1));
    EXPECT_EQ(u.labels[1], "L1|;|L2");
    EXPECT_EQ(u.usedInFormulaOf(1), (std::vector<uint8_t>{1, 0}));
}

TEST(VariableRegistration, FormulaVariablesComeFromTheCache) {
    Tables t;
    // Four variables share three cache entries by position. Luff:1 is a predefined name and is not
    // registered, yet it uses up the second entry, so p must take the third. TackAngle is
    // predefined as well and has no entry left.
    const std::string reference = "=[x]*[Luff:1]+[p]+[TackAngle]|LENGTH;1.50000;1.5;Large|LENGTH;9;9;Large|"
                                  "NOUNIT;0.20000;20;%";
    t.add(reference, "Seam", 7.0f);
    t.add("=[X]+[q]", "Panel", 8.0f);
    // A formula is registered under its whole reference text, cache included, followed by its new
    // variables. [X] matches the x already known, so the second formula adds only itself and q.
    EXPECT_EQ(lines_of(t.names), (Strings{reference, "x", "p", "=[X]+[q]", "q"}));

    // The formula itself, as registered by its setting.
    EXPECT_EQ(t.values.GET_valeur(0), 7.0f);
    EXPECT_FALSE(t.fromFormula.GET_valeur(0));
    // x: the first cache entry; p: the third, after the measured Luff.
    EXPECT_EQ(t.types.get_element(1), TM_LONGUEUR);
    EXPECT_EQ(t.values.GET_valeur(1), 1.5f);
    EXPECT_EQ(t.texts[1], "1.5");
    EXPECT_TRUE(t.large.GET_valeur(1));
    // A cache entry carries no unit, so a length taken from one gets TU_NOUNIT.
    EXPECT_EQ(t.units.get_element(1), TU_NOUNIT);
    EXPECT_TRUE(t.fromFormula.GET_valeur(1));
    EXPECT_EQ(t.types.get_element(2), TM_SANSUNITE);
    EXPECT_EQ(t.values.GET_valeur(2), 0.2f);
    EXPECT_EQ(t.units.get_element(2), TU_PERCENT) << "a unitless size-flagged measure is a percentage";
    // q: no cache entry.
    EXPECT_EQ(t.types.get_element(4), TM_UNDEFINED);
    EXPECT_EQ(t.values.GET_valeur(4), 0.0f);
    EXPECT_EQ(t.texts[4], "");
    EXPECT_FALSE(t.large.GET_valeur(4));

    EXPECT_EQ(t.labels[1], "Seam|;|Panel");
    // The used values are those of the settings holding the formulas, 7 and 8, not the 1.5 of x
    // itself.
    EXPECT_EQ(t.usedValuesOf(1), (std::vector<float>{7.0f, 8.0f}));
    EXPECT_EQ(t.usedInFormulaOf(1), (std::vector<uint8_t>{1, 1}));
    EXPECT_EQ(t.usedInFormulaOf(0), (std::vector<uint8_t>{0}));
}

// With null used-by lists the main lists must still grow together: three names and three values.
// Adding the plain x and then the same formula again finds everything known and adds nothing.
TEST(VariableRegistration, UsedByListsMayBeAbsent) {
    Tables t;
    t.withUsedBy = false;
    t.add("=[x]+[y]|LENGTH;1;1;Large", "L1");
    t.add("x", "L2");
    t.add("=[x]+[y]|LENGTH;1;1;Large", "L3");
    EXPECT_EQ(lines_of(t.names), (Strings{"=[x]+[y]|LENGTH;1;1;Large", "x", "y"}));
    EXPECT_EQ(t.values.GetCount(), 3);
    EXPECT_EQ(t.labels.GetCount(), 0);
    EXPECT_EQ(t.usedValues.GetCount(), 0);
    EXPECT_EQ(t.usedInFormula.GetCount(), 0);
}

// In a formula the name must fill the brackets, so renaming W leaves [Wx] alone, and the cache
// part is kept. A plain reference is rebuilt from its trimmed parts, which turns "W |1" into
// "W2|1". Brackets without an equals sign belong to the name, as "[W]" shows.
TEST(VariableRename, PlainKeysExactlyFormulasIgnoringCase) {
    struct Case {
        const char* reference;
        const char* oldName;
        const char* expected;
    } cases[] = {
        {"Width", "width", "Width"},
        {"Width", "Width", "W2"},
        {"=[Width]*2", "width", "=[W2]*2"},
        {"=[w]+[W]*[Wx]|LENGTH;1;1;Large", "W", "=[W2]+[W2]*[Wx]|LENGTH;1;1;Large"},
        {"W|1", "W", "W2|1"},
        {"W |1", "W", "W2|1"},
        {"[W]", "[W]", "W2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        std::string renamed;
        // When nothing matches, the output still has to be filled with the unchanged reference.
        RenameVariableInReference(c.reference, c.oldName, "W2", renamed);
        EXPECT_EQ(renamed, c.expected);
    }
}

// The tables of the update pass.
struct Values {
    TStringList names, texts, unchecked;
    t_liste_reels values;
    t_liste_Boolean needRecalculation;

    // Appends without looking for an equal name, so a test can enter the same name twice and check
    // which entry is used.
    void set(const std::string& name, float value, const std::string& text, bool recalc = false) {
        names.Add(name);
        values.Ajouter(value);
        texts.Add(text);
        needRecalculation.ajouter(recalc);
    }

    struct Result {
        bool found;
        float value;
        std::string text;
        bool recalc;
        std::string reference;
    };
    // The reference is taken by value because the call may rewrite it, and the rewritten copy is
    // handed back in the result. The starting values -1 and "stale" show which outputs were
    // written.
    Result get(std::string reference) const {
        Result r{false, -1.0f, "stale", false, {}};
        r.found = GetVariableReferenceValue(reference, names, values, &unchecked, r.recalc, r.text, r.value,
                                            needRecalculation, texts);
        r.reference = reference;
        return r;
    }
};

TEST(VariableResolution, PlainNames) {
    Values v;
    v.set("a", 1.0f, "1.0");
    v.set("A", 2.0f, "2.0", true);
    v.set("b", 3.0f, "3.0");

    auto r = v.get(" a|1 ");
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.value, 2.0f) << "the last match wins";
    EXPECT_EQ(r.text, "2.0");
    EXPECT_TRUE(r.recalc);
    EXPECT_EQ(r.reference, " a|1 ") << "a plain reference is not rewritten";

    r = v.get("c");
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.value, -1.0f);
    // A failed look-up leaves the number as it was but clears the text.
    EXPECT_EQ(r.text, "");

    // An unchecked name hides its table entry, and it is matched without regard to case: "B" is
    // refused because of "b".
    v.unchecked.Add("b");
    r = v.get("B");
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.value, -1.0f);

    EXPECT_FALSE(v.get("   ").found);
}

TEST(VariableResolution, FormulasEvaluatedAndTheirCacheRewritten) {
    Values v;
    v.set("a", 1.5f, "1.5");
    v.set("big", 1.5f, "1.5 m", true);
    v.set("p", 0.5f, "50");

    // 1.5 * 2 gives 3. The cache entry keeps LENGTH and Large, while its 0 and empty text become
    // 1.50000 and 1.5 from the tables.
    auto r = v.get("=[a]*2|LENGTH;0;;Large");
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.value, 3.0f);
    EXPECT_EQ(r.text, "3.000");
    EXPECT_FALSE(r.recalc);
    EXPECT_EQ(r.reference, "=[a]*2|LENGTH;1.50000;1.5;Large");

    // Missing entries are made; the type and size flag of an entry are kept, the rest refreshed.
    r = v.get(" = [Big]*1000 + [Luff] * 0 + [p] ");
    EXPECT_FALSE(r.found) << "Luff has no value in these tables";
    v.set("Luff", 10.0f, "10");
    // 1.5 * 1000 + 10 * 0 + 0.5 gives 1500.5. Only the first variable has an entry, so Luff and p
    // get new ones with type UNDEFINED and size Small. The blank before the equals sign is
    // dropped, those inside the formula stay.
    r = v.get(" = [Big]*1000 + [Luff] * 0 + [p]|NOUNIT;9;9;%");
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.value, 1500.5f);
    EXPECT_EQ(r.text, "1500.5");
    EXPECT_TRUE(r.recalc) << "big needs recalculation";
    EXPECT_EQ(r.reference,
              "= [Big]*1000 + [Luff] * 0 + [p]|NOUNIT;1.50000;1.5 m;%|UNDEFINED;10.00000;10;Small|"
              "UNDEFINED;0.50000;50;Small");

    v.unchecked.Add("p");
    r = v.get("=[a]+[p]");
    EXPECT_FALSE(r.found) << "an unchecked variable keeps its brackets";
    EXPECT_EQ(r.value, -1.0f);
    // After a failure no cache is added, not even for [a], which has a value.
    EXPECT_EQ(r.reference, "=[a]+[p]");
}

TEST(VariableResolution, AFormulaThatDoesNotRunGivesNoValue) {
    Values v;
    v.set("a", 1.5f, "1.5");
    // 2u << 20 is 2,097,152 plus signs, a formula far too long to be evaluated or copied into a
    // log.
    const std::string huge = "=[a]" + std::string(2u << 20, '+') + "1";
    for (const std::string& reference : {std::string("=[a]+"), std::string("=1 div 0"), huge}) {
        SCOPED_TRACE(reference.substr(0, 20));
        // A new recorder for each formula, made before the call, so that the count below covers
        // this formula alone.
        test::RecordingNotifier notifier;
        const auto r = v.get(reference);
        EXPECT_FALSE(r.found);
        EXPECT_EQ(r.value, -1.0f) << "the setting keeps its number";
        EXPECT_EQ(r.reference, reference);
        ASSERT_EQ(notifier.logs.size(), 1u);
        EXPECT_NE(notifier.logs[0].find(reference.substr(0, 20)), std::string::npos) << notifier.logs[0];
        // The log must quote the start of the formula but not the whole of it, or the huge one
        // would add two million characters.
        EXPECT_LT(notifier.logs[0].size(), 1000u);
    }
}

} // namespace
} // namespace tv
