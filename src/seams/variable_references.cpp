/*
 * Reads, registers, renames and resolves the text references by which settings name variables. A
 * reference is either a name, with an optional bar and 1 when it defines the variable, or a
 * formula starting with an equals sign, followed by bar-separated cache entries. Registration
 * fills parallel tables in which one index stands for one variable; resolution later looks values
 * up by name and writes fresh values into the formula's cache. Both rely on cache entry k
 * belonging to the k-th distinct bracketed name of the formula, so the collecting order must not
 * change.
 */
#include "seams/variable_references.h"

#include "foundation/listes.h"
#include "platform/codecs.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "seams/formula_evaluator.h"

#include <cmath>
#include <limits>
#include <memory>

namespace tv {

namespace {

// Registration compares these with the part of a formula variable before its colon; a match gets
// no table row of its own.
const char* const kPredefinedVariableNames[] = {
    "Luff",
    "Leech",
    "Foot",
    "Head",
    "SHW",
    "LP",
    "MouldArea",
    "TackAngle",
    "ClewAngle",
    "HeadFwdAngle",
    "HeadAftAngle",
    "HeadAngle",
    "GeometryTackAngle",
    "GeometryClewAngle",
    "GeometryHeadFwdAngle",
    "GeometryHeadAftAngle",
    "GeometryHeadAngle",
    "CurveLength",
    "CurveChordLength",
    "ElementLength",
    "SailOrientation",
    "BluePtEdgeDevLength",
    "RedPtEdgeDevLength",
};

// A log line quotes at most this much of a formula: formulas from files may be megabytes long.
constexpr size_t kLoggedFormulaLength = 200;

// A name that already starts with a bracket is returned as it is, so it is not wrapped twice.
std::string bracketed(const std::string& name) {
    return name.starts_with('[') ? name : "[" + name + "]";
}

// The key under which a reference registers itself: the whole text of a formula, else the name.
void parse_reference_key(const std::string& p_reference, std::string& pv_key, bool& pv_defining) {
    // The formula key keeps its cache entries and outer blanks, so two formulas that differ only
    // in their cache get separate rows.
    if (IsFormulaReference(p_reference)) {
        pv_key = p_reference;
        pv_defining = false;
    } else {
        ParseVariableReference(p_reference, pv_key, pv_defining);
    }
}

// All the labels of one variable share one string; the separator goes in only from the second
// label on.
void add_used_by_label(TStringList& p_labels, int p_index, const std::string& p_label) {
    const std::string& labels = p_labels[p_index];
    p_labels.SetStrings(p_index,
                        labels.empty() ? p_label : labels + std::string(kUsedByLabelSeparator) + p_label);
}

// What a measure of this type with this flag writes as its size text.
std::string size_text(t_TypeMesure p_type, bool p_large) {
    // The flag's text depends on whether the measure type has an internal unit, not on the flag
    // alone.
    return size_flag_to_text(internal_unit_of_measure(p_type) != TU_NOUNIT, p_large);
}

// The "%0.5f" text of the cache entries.
std::string cache_value_text(float value) {
    return format_number(5, true, 0, value, 0.0f, 0.0f, false, false);
}

std::string logged_formula(const std::string& formula) {
    if (formula.size() <= kLoggedFormulaLength)
        return formula;
    // A 250-byte formula is logged as its first 200 bytes and three dots.
    return formula.substr(0, kLoggedFormulaLength) + "...";
}

// Step 2 of a resolved formula: each cache entry takes the current type, value and text of its
// variable from the tables.
void rewrite_formula_cache(std::string& pv_reference, const TStringList& p_names,
                           const t_liste_reels& p_values, const t_liste_Boolean& p_needRecalculation,
                           const TStringList& p_valueTexts, bool& pv_needRecalculation) {
    std::string formula;
    TStringList cache;
    SplitFormulaReference(pv_reference, formula, &cache);
    TStringList variables;
    CollectFormulaVariableNames(formula, variables);
    // Position k serves both lists: "=[A]+[B]*[A]" collects A and B, so entry 0 is A's and entry 1
    // is B's.
    for (int k = 0; k < variables.GetCount(); ++k) {
        // A variable absent from the tables keeps the entry it had.
        const int i = p_names.IndexOf(variables[k]);
        if (i < 0)
            continue;
        // Pads with empty entries up to k, since a formula may carry fewer entries than variables;
        // without this the access below would run past the end.
        while (cache.GetCount() <= k)
            cache.Add("");
        t_TypeMesure type = TM_UNDEFINED;
        float cachedValue = 0.0f;
        bool large = false;
        std::string cachedText;
        // The old entry is read for its type and large flag, which are written back; its value and
        // text are replaced by those of the tables.
        ParseFormulaCacheEntry(cache[k], type, cachedValue, large, cachedText);
        // The fields must stay in the order ParseFormulaCacheEntry reads: type, value, text, size
        // flag.
        cache.SetStrings(k, measure_type_to_name(type) + ";" + cache_value_text(p_values.GET_valeur(i)) +
                                ";" + p_valueTexts[i] + ";" + size_text(type, large));
        // The flag is only ever raised here, so one result can be accumulated over several
        // references.
        if (p_needRecalculation.GET_valeur(i))
            pv_needRecalculation = true;
    }
    // Entries beyond the number of variables are joined back too, unchanged.
    std::string rebuilt = formula;
    for (int k = 0; k < cache.GetCount(); ++k)
        rebuilt += kReferenceSeparator + cache[k];
    pv_reference = std::move(rebuilt);
}

} // namespace

// Leading blanks are ignored, so "  =[A]" counts as a formula.
bool IsFormulaReference(std::string_view p_reference) {
    return trim_view(p_reference).starts_with('=');
}

void ParseVariableReference(std::string_view p_reference, std::string& pv_name, bool& pv_defining) {
    const size_t bar = p_reference.find(kReferenceSeparator);
    if (bar == std::string_view::npos) {
        // Without a bar the name is taken verbatim, outer blanks included; with a bar it is
        // trimmed.
        pv_name = std::string(p_reference);
        pv_defining = false;
        return;
    }
    pv_name = trim_text(p_reference.substr(0, bar));
    std::string_view flag = p_reference.substr(bar + 1);
    // Keeps only the text up to a second bar, or all of it when there is none: "Depth | 1 |x"
    // gives the name "Depth" and a defining reference.
    flag = flag.substr(0, flag.find(kReferenceSeparator));
    pv_defining = trim_view(flag) == "1";
}

// The counterpart of ParseVariableReference: a reference that does not define the variable is the
// bare name, without a bar.
std::string BuildVariableReference(std::string_view p_name, bool p_defining) {
    std::string reference(p_name);
    if (p_defining)
        reference += "|1";
    return reference;
}

void SplitFormulaReference(std::string_view p_reference, std::string& pv_formula, TStringList* p_cache) {
    // Cleared before the bar is looked for, so a formula without a cache yields an empty list and
    // not the caller's old entries.
    if (p_cache)
        p_cache->Clear();
    const size_t bar = p_reference.find(kReferenceSeparator);
    if (bar == std::string_view::npos) {
        pv_formula = trim_text(p_reference);
        return;
    }
    pv_formula = trim_text(p_reference.substr(0, bar));
    if (!p_cache)
        return;
    // Entries are split at every bar and nowhere else: value texts may hold blanks or quotes,
    // and the rewrite joins the entries back as they are.
    std::string_view rest = p_reference.substr(bar + 1);
    // A lone trailing bar means no entries, not one empty entry.
    if (rest.empty())
        return;
    for (;;) {
        const size_t next = rest.find(kReferenceSeparator);
        // Empty pieces are kept to hold the positions: "a||b" gives "a", an empty entry and "b".
        p_cache->Add(std::string(rest.substr(0, next)));
        if (next == std::string_view::npos)
            break;
        rest.remove_prefix(next + 1);
    }
}

// Appends to the list without clearing it, each name once, in order of first appearance. Names
// already in the list on entry would shift the positions that tie variables to cache entries, so
// callers that use those positions pass an empty list.
void CollectFormulaVariableNames(std::string_view p_formula, TStringList& p_names) {
    size_t from = 0;
    for (;;) {
        const size_t open = p_formula.find('[', from);
        if (open == std::string_view::npos)
            return;
        const size_t close = p_formula.find(']', open + 1);
        // An opening bracket that is never closed ends the scan; the names found before it stay.
        if (close == std::string_view::npos)
            return;
        const std::string name(p_formula.substr(open + 1, close - open - 1));
        // Empty brackets give no name and so take up no cache position.
        if (!name.empty() && p_names.IndexOf(name) < 0)
            p_names.Add(name);
        from = close + 1;
    }
}

// Splits at the first colon only: "CurveLength:a:b" gives the prefix "CurveLength" and the suffix
// "a:b". The suffix comes before the prefix in the parameters; both are strings, so swapping them
// would compile.
void SplitVariableNameAtColon(std::string_view p_name, std::string& pv_suffix, std::string& pv_prefix) {
    const size_t colon = p_name.find(':');
    if (colon == std::string_view::npos) {
        pv_prefix = std::string(p_name);
        pv_suffix.clear();
        return;
    }
    pv_prefix = std::string(p_name.substr(0, colon));
    pv_suffix = std::string(p_name.substr(colon + 1));
}

void ParseFormulaCacheEntry(std::string_view p_entry, t_TypeMesure& pv_typeMesure, float& pv_value,
                            bool& pv_large, std::string& pv_valueText) {
    // Fields the entry does not reach keep these defaults: an entry with one semicolon sets type
    // and value and leaves the text and the size flag empty. The first field is overwritten even
    // by an empty entry.
    std::string_view fields[4] = {"UNDEFINED", "0", "", ""};
    std::string_view rest = p_entry;
    for (int f = 0; f < 4; ++f) {
        const size_t semicolon = rest.find(';');
        fields[f] = rest.substr(0, semicolon);
        if (semicolon == std::string_view::npos)
            break;
        rest.remove_prefix(semicolon + 1);
    }
    pv_typeMesure = measure_type_from_name(fields[0]);
    pv_value = static_cast<float>(text_to_float(fields[1], 0.0));
    pv_valueText = std::string(fields[2]);
    pv_large = size_flag_from_text(fields[3]);
}

void FillPredefinedVariableNames(TStringList& p_list) {
    for (const char* name : kPredefinedVariableNames)
        p_list.Add(name);
}

// Registers one use of a reference by the setting p_label. The reference gets a row under its own
// key, a formula under its whole text; a formula then also registers each variable it names. The
// used-by lists are optional, but one that is given must already hold a row for each known name,
// because known variables are reached in it by their index in names.
void AddVariableReference(const std::string& p_reference, const std::string& p_defaultValueText,
                          t_TypeMesure p_typeMesure, float p_defaultValue, t_Unite p_unite, bool p_largeUnit,
                          const t_VariableTables& p_tables, const std::string& p_label) {
    // Without a label there is no setting to record, and the tables stay untouched.
    if (p_label.empty())
        return;

    // A use of a variable by this setting, inside a formula or not.
    const auto add_use_to_new = [&](bool p_inFormula) {
        // Appends a row to each used-by list, so it has to run exactly once per add_variable to
        // keep the indices aligned.
        if (p_tables.usedByLabels)
            p_tables.usedByLabels->Add(p_label);
        if (p_tables.usedByValues) {
            auto values = std::make_unique<t_liste_reels>();
            values->Ajouter(p_defaultValue);
            p_tables.usedByValues->ajouter(std::move(values));
        }
        if (p_tables.usedByInFormula) {
            auto flags = std::make_unique<t_liste_Boolean>();
            flags->ajouter(p_inFormula);
            p_tables.usedByInFormula->ajouter(std::move(flags));
        }
    };
    // Extends the existing row; label, value and flag are added together so that the n-th of each
    // describes the same use.
    const auto add_use_to_known = [&](int p_index, bool p_inFormula) {
        if (p_tables.usedByLabels)
            add_used_by_label(*p_tables.usedByLabels, p_index, p_label);
        if (p_tables.usedByValues)
            p_tables.usedByValues->get_liste_reels(p_index)->Ajouter(p_defaultValue);
        if (p_tables.usedByInFormula)
            p_tables.usedByInFormula->GET_valeur(p_index)->ajouter(p_inFormula);
    };
    const auto add_variable = [&](const std::string& p_name, float p_value, const std::string& p_text,
                                  t_TypeMesure p_type, t_Unite p_unit, bool p_large, bool p_isFromFormula) {
        // Every table here grows by one element; leaving one out would shift the later rows
        // against their names.
        p_tables.names.Add(p_name);
        p_tables.values.Ajouter(p_value);
        p_tables.valueTexts.Add(p_text);
        p_tables.typesMesure.ajouter(p_type);
        p_tables.unites.ajouter(p_unit);
        p_tables.largeUnits.ajouter(p_large);
        p_tables.fromFormula.ajouter(p_isFromFormula);
    };

    std::string key;
    bool defining = false;
    parse_reference_key(p_reference, key, defining);
    // Looked up before anything is added, so the update at the end applies only to variables that
    // were there before this call.
    const int known = p_tables.names.IndexOf(key);
    if (known < 0) {
        add_variable(key, p_defaultValue, p_defaultValueText, p_typeMesure, p_unite, p_largeUnit, false);
        add_use_to_new(false);
    } else {
        add_use_to_known(known, false);
    }

    if (IsFormulaReference(p_reference)) {
        std::string formula;
        TStringList cache, variables, predefined;
        SplitFormulaReference(p_reference, formula, &cache);
        CollectFormulaVariableNames(formula, variables);
        FillPredefinedVariableNames(predefined);
        for (int k = 0; k < variables.GetCount(); ++k) {
            const std::string& variable = variables[k];
            std::string suffix, prefix;
            SplitVariableNameAtColon(variable, suffix, prefix);
            // Skipping a predefined name still advances k, because such a name occupies a cache
            // position like any other.
            if (predefined.IndexOf(prefix) >= 0)
                continue;
            const int index = p_tables.names.IndexOf(variable);
            if (index >= 0) {
                // A variable already in the tables gains a use only; the formula's cached value
                // does not replace the one it has.
                add_use_to_known(index, true);
                continue;
            }
            t_TypeMesure type = TM_UNDEFINED;
            float value = 0.0f;
            bool large = false;
            std::string text;
            if (k < cache.GetCount())
                ParseFormulaCacheEntry(cache[k], type, value, large, text);
            // A size flag turns into a unit only for a unitless measure, where large means
            // percent.
            const t_Unite unit = (type == TM_SANSUNITE && large) ? TU_PERCENT : TU_NOUNIT;
            // With no direct reference seen yet, the value comes from the formula's cache, or is 0
            // with an undefined type when the entry is missing. The last argument marks the row as
            // known only from a formula.
            add_variable(variable, value, text, type, unit, large, true);
            add_use_to_new(true);
        }
    } else if (known >= 0 && (p_tables.typesMesure.get_element(known) == TM_UNDEFINED || defining)) {
        // A direct reference overwrites a known variable in two cases: its type is still
        // undefined, as after a formula without a cache entry named it first, or this reference
        // defines it. Otherwise the first registered value stands. The formula mark is dropped
        // with the update.
        p_tables.values.SET_valeur(known, p_defaultValue);
        p_tables.valueTexts.SetStrings(known, p_defaultValueText);
        p_tables.typesMesure.set_element(known, p_typeMesure);
        p_tables.unites.set_element(known, p_unite);
        p_tables.largeUnits.SET_valeur(known, p_largeUnit);
        p_tables.fromFormula.SET_valeur(known, false);
    }
}

void RenameVariableInReference(const std::string& p_reference, const std::string& p_oldName,
                               const std::string& p_newName, std::string& pv_newReference) {
    std::string key;
    bool defining = false;
    parse_reference_key(p_reference, key, defining);
    // A direct reference is rebuilt, which keeps its defining flag. In other text only the
    // bracketed name is replaced, whatever its case, so renaming A to C turns "=[A]+[AB]" into
    // "=[C]+[AB]" and leaves the longer name alone.
    if (key == p_oldName)
        pv_newReference = BuildVariableReference(p_newName, defining);
    else
        pv_newReference = replace_text_ignore_case(p_reference, bracketed(p_oldName), bracketed(p_newName));
}

// Resolves a reference to its current value. When it returns false, pv_value and pv_reference are
// left as they were, so the setting can keep its stored number; pv_needRecalculation is raised
// when a variable used needs it and is not lowered.
bool GetVariableReferenceValue(std::string& pv_reference, const TStringList& p_names,
                               const t_liste_reels& p_values, const TStringList* p_unchecked,
                               bool& pv_needRecalculation, std::string& pv_valueText, float& pv_value,
                               const t_liste_Boolean& p_needRecalculation, const TStringList& p_valueTexts) {
    const std::string reference = trim_text(pv_reference);
    if (reference.empty())
        return false;

    bool found = false;
    std::string valueText;
    if (IsFormulaReference(reference)) {
        std::string formula;
        SplitFormulaReference(reference, formula, nullptr);
        t_VariableFormulaEvaluator evaluator;
        // Drops the equals sign, which is the first character because the reference was trimmed.
        evaluator.FFormula = formula.substr(1);
        evaluator.ReplaceVariables(p_names, p_values, p_unchecked);
        // A bracket left after the replacement marks a variable that got no value; the formula is
        // then not run and the result is not found.
        if (evaluator.FFormula.find('[') == std::string::npos) {
            const float result = evaluator.ReturnResult();
            if (evaluator.GetLastRunOk()) {
                pv_value = result;
                valueText = format_number(3, false, 0, result, 0.0f, 0.0f, false, false);
                found = true;
                // Assigned only after a successful run; the cache rewrite then works on the
                // trimmed text in place.
                pv_reference = reference;
                rewrite_formula_cache(pv_reference, p_names, p_values, p_needRecalculation, p_valueTexts,
                                      pv_needRecalculation);
            } else {
                // A formula that does not run must not pass for one worth 0: the setting keeps
                // its stored number.
                Log("Formula not evaluated, the setting keeps its value: " + logged_formula(formula) + " (" +
                    evaluator.GetLastError() + ")");
            }
        }
    } else {
        std::string name;
        bool defining = false;
        ParseVariableReference(reference, name, defining);
        const bool anyUnchecked = p_unchecked && p_unchecked->GetCount() > 0;
        // The scan does not stop at a match: names are compared without regard to case, and if
        // several rows match, the last one gives the value while any of them can raise the
        // recalculation flag.
        for (int i = 0; i < p_names.GetCount(); ++i) {
            if (compare_text_ignore_case(name, p_names[i]) != 0)
                continue;
            // Rows listed as unchecked are passed over, so a variable whose only match is
            // unchecked counts as not found.
            if (anyUnchecked && p_unchecked->IndexOf(p_names[i]) >= 0)
                continue;
            pv_value = p_values.GET_valeur(i);
            valueText = p_valueTexts[i];
            if (p_needRecalculation.GET_valeur(i))
                pv_needRecalculation = true;
            found = true;
        }
    }
    pv_valueText = std::move(valueText);
    return found;
}

std::optional<int32_t> CountFromVariableValue(double p_value) {
    // Infinities and NaN have no integer value, so they are turned away before the rounding.
    if (!std::isfinite(p_value))
        return std::nullopt;
    const int64_t count = Round(p_value);
    // The range is tested in 64 bits, before the narrowing: 3000000000 exceeds the 32-bit maximum
    // of 2147483647 and gives no count instead of a wrapped negative one.
    if (count < std::numeric_limits<int32_t>::min() || count > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(count);
}

} // namespace tv
