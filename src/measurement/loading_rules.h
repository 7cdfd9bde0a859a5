// Element loading rules: the combinations of a rule's key-parameter options, each with the name
// of the library element it loads, and the element name for a sheet's current values.
#pragma once

#include "measurement/sail_order.h"

#include <cstdint>
#include <string>

namespace tv {

// The key of a rule without a key parameter, or with one that has no option.
inline constexpr std::string_view kDefaultLoadingRuleKey = "[Default]";
// A rule of more combinations than this is refused (EReadError): real libraries stay far below
// it, and a hostile file must not make the keys fill memory.
inline constexpr int64_t kMaxLoadingRuleCombinations = 1000000;

// Rebuilds the keys from the key parameters' options (first parameter outermost, options in
// order) and re-maps the element names: a name follows its key (ignoring case); when no old key
// matches and the counts agree, names are taken by position; otherwise the name is empty.
void RebuildLoadingRuleKeys(t_SailElemLoadingRule& p_rule);

// "[" + value + "]" for each key parameter in key order, the value being the line of p_values at
// the parameter's position in p_params. A value list shorter than needed, or a key parameter no
// longer in p_params, raises the string list's index error.
std::string BuildLoadingRuleKey(const t_SailElemLoadingRule& p_rule, const t_ListeSailSpecParam& p_params,
                                const TStringList& p_values);

// The element to load for the values; empty for none. Without key parameters: the only name
// when there is exactly one.
std::string GetElementName(const t_SailElemLoadingRule& p_rule, const t_ListeSailSpecParam& p_params,
                           const TStringList& p_values);

} // namespace tv
