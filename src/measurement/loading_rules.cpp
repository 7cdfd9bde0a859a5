/*
 * Turns the options of a rule's key parameters into a list of bracketed keys and finds the element
 * name for a set of values. The keys and the names are parallel lists, joined only by index. The
 * lookup builds its key from the same parameters in the same order, so it finds a combination only
 * once the keys have been rebuilt with that option in them.
 */
#include "measurement/loading_rules.h"

#include "platform/codecs.h"
#include "platform/exceptions.h"

#include <vector>

namespace tv {

namespace {

// The position of the first key equal to the text ignoring case; -1 when none.
int32_t index_of_key(const TStringList& p_keys, const std::string& p_key) {
    for (int32_t i = 0; i < p_keys.GetCount(); ++i)
        if (compare_text_ignore_case(p_keys[i], p_key) == 0)
            return i;
    return -1;
}

// Works depth first, one parameter per level: options A, B and 1, 2 give [A][1], [A][2], [B][1],
// [B][2]. A parameter without options ends its branch, so no key is added at all.
void append_combinations(const t_ListeSailSpecParam& p_keyParams, int32_t p_depth,
                         const std::string& p_prefix, TStringList& pv_keys) {
    if (p_depth == p_keyParams.GetCount()) {
        pv_keys.Add(p_prefix);
        return;
    }
    const TStringList& options = p_keyParams.get_element(p_depth)->f_OptionValues;
    for (int32_t i = 0; i < options.GetCount(); ++i)
        append_combinations(p_keyParams, p_depth + 1, p_prefix + "[" + options[i] + "]", pv_keys);
}

} // namespace

void RebuildLoadingRuleKeys(t_SailElemLoadingRule& p_rule) {
    const t_ListeSailSpecParam& keyParams = p_rule.f_KeyParams;
    int64_t combinations = keyParams.GetCount() > 0 ? 1 : 0;
    for (int32_t k = 0; k < keyParams.GetCount() && combinations > 0; ++k) {
        // Checked after each factor, so the product stays far inside 64 bits, and before any list
        // is cleared, so a refused rule keeps its old keys and names.
        combinations *= keyParams.get_element(k)->GetOptionCount();
        if (combinations > kMaxLoadingRuleCombinations)
            throw EReadError("An element loading rule has more than " +
                             std::to_string(kMaxLoadingRuleCombinations) + " combinations of key values.");
    }
    const TStringList oldNames = p_rule.f_ElementNames;
    const TStringList oldKeys = p_rule.f_Keys;
    p_rule.f_ElementNames.Clear();
    p_rule.f_Keys.Clear();
    TStringList keys;
    if (combinations > 0)
        append_combinations(keyParams, 0, std::string(), keys);
    if (keys.GetCount() == 0)
        keys.Add(std::string(kDefaultLoadingRuleKey));
    for (int32_t i = 0; i < keys.GetCount(); ++i) {
        std::string name;
        const int32_t old = index_of_key(oldKeys, keys[i]);
        // With keys [Red], [Blue] renamed to [Red], [Navy], Navy matches no old key and takes the
        // second name, as both lists hold two.
        if (old >= 0 && old < oldNames.GetCount())
            name = oldNames[old];
        else if (old < 0 && oldNames.GetCount() == keys.GetCount())
            name = oldNames[i];
        p_rule.f_Keys.Add(keys[i]);
        p_rule.f_ElementNames.Add(name);
    }
}

std::string BuildLoadingRuleKey(const t_SailElemLoadingRule& p_rule, const t_ListeSailSpecParam& p_params,
                                const TStringList& p_values) {
    if (p_rule.f_KeyParams.GetCount() == 0)
        return std::string(kDefaultLoadingRuleKey);
    std::string key;
    for (int32_t k = 0; k < p_rule.f_KeyParams.GetCount(); ++k)
        key += "[" + p_values.GetStrings(p_params.IndexOf(p_rule.f_KeyParams.get_element(k))) + "]";
    return key;
}

std::string GetElementName(const t_SailElemLoadingRule& p_rule, const t_ListeSailSpecParam& p_params,
                           const TStringList& p_values) {
    // The stored key plays no part here; several names without a parameter to choose between them
    // give an empty result.
    if (p_rule.f_KeyParams.GetCount() == 0)
        return p_rule.f_ElementNames.GetCount() == 1 ? p_rule.f_ElementNames[0] : std::string();
    const int32_t i = index_of_key(p_rule.f_Keys, BuildLoadingRuleKey(p_rule, p_params, p_values));
    return i >= 0 && i < p_rule.f_ElementNames.GetCount() ? p_rule.f_ElementNames[i] : std::string();
}

} // namespace tv
