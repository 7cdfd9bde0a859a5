// Design settings linked to named variables through a reference text kept beside the number.
//
// A reference is, once trimmed, either empty (not linked), a plain variable name optionally
// followed by "|1" when this setting defines the variable, or "=" and a formula over variables
// written between brackets ("=[Luff]*0.25"), optionally followed by one cache entry per distinct
// variable of the formula, each introduced by "|" and made of four fields joined by ";": measure
// type name, value with 5 decimals, value text and size text ("=[x]*2|LENGTH;1.50000;1.5;Large").
//
// The variable tables of a sail are parallel lists, indexed alike and owned by the caller: names,
// values, value texts, measure types, units, large-unit flags and from-formula flags, and the
// optional used-by lists (labels of the using settings joined by "|;|", their values, and whether
// each use is inside a formula), any of which may be null. Owners of linked settings register
// them with AddVariableReference, rename with RenameVariableInReference and read them back with
// GetVariableReferenceValue.
#pragma once

#include "foundation/units.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

class TStringList;
class t_liste_Boolean;
class t_liste_liste_Boolean;
class t_liste_liste_reels;
class t_liste_reels;

// The reference separates its parts with this; used-by labels are joined with kUsedByLabelSeparator.
inline constexpr char kReferenceSeparator = '|';
inline constexpr std::string_view kUsedByLabelSeparator = "|;|";

// The trimmed text starts with "=".
bool IsFormulaReference(std::string_view p_reference);

// With a "|": the trimmed part before it, and true when the trimmed part after it (up to a
// further "|") is "1". Without: the whole text and false.
void ParseVariableReference(std::string_view p_reference, std::string& pv_name, bool& pv_defining);
// The name, followed by "|1" when it defines the variable.
std::string BuildVariableReference(std::string_view p_name, bool p_defining);

// The trimmed formula before the first "|" ("=" included), and the cache entries after it into
// `p_cache` when given (cleared when there are none).
void SplitFormulaReference(std::string_view p_reference, std::string& pv_formula, TStringList* p_cache);
// Appends each name written between "[" and the next "]", left to right, skipping empty names and
// names already in the list.
void CollectFormulaVariableNames(std::string_view p_formula, TStringList& p_names);
// "TackAngle:2" gives the prefix "TackAngle" and the suffix "2"; without ":" the prefix is the
// whole text and the suffix empty.
void SplitVariableNameAtColon(std::string_view p_name, std::string& pv_suffix, std::string& pv_prefix);
// One cache entry: missing fields read as "UNDEFINED", "0", an empty value text and an empty size
// text; an unknown type name as TM_UNDEFINED, a value that is not a number as 0.
void ParseFormulaCacheEntry(std::string_view p_entry, t_TypeMesure& pv_typeMesure, float& pv_value,
                            bool& pv_large, std::string& pv_valueText);
// Appends the names of the quantities that owners measure on the sail themselves ("Luff",
// "TackAngle", ...); formula variables with these names before ":" are never registered.
void FillPredefinedVariableNames(TStringList& p_list);

// The variable tables of a sail as the owners of linked settings fill them: the seven parallel
// lists the caller owns, and the three optional used-by lists (each may be null).
struct t_VariableTables {
    TStringList& names;
    t_liste_reels& values;
    TStringList& valueTexts;
    t_listeTypeMesure& typesMesure;
    t_listeUniteMesure& unites;
    t_liste_Boolean& largeUnits;
    t_liste_Boolean& fromFormula;
    TStringList* usedByLabels = nullptr;
    t_liste_liste_reels* usedByValues = nullptr;
    t_liste_liste_Boolean* usedByInFormula = nullptr;
};

// Registers the variables of one linked setting under the setting's label (nothing for an empty
// label): the reference itself, and for a formula each variable it names, with its type, value
// and size from the cache entries.
void AddVariableReference(const std::string& p_reference, const std::string& p_defaultValueText,
                          t_TypeMesure p_typeMesure, float p_defaultValue, t_Unite p_unite, bool p_largeUnit,
                          const t_VariableTables& p_tables, const std::string& p_label);

// A plain reference to exactly `p_oldName` (letter case included) becomes `p_newName` with its
// defining flag; any other reference has each "[old]" replaced by "[new]", ignoring case.
void RenameVariableInReference(const std::string& p_reference, const std::string& p_oldName,
                               const std::string& p_newName, std::string& pv_newReference);

// The value of a linked setting. A formula is evaluated when every variable it names has a value
// (unchecked variables have none) and its program runs to the end; its cache entries are then
// rewritten from the tables. A plain name takes the value of the last table entry of that name
// (any letter case) that is not unchecked. False, with `pv_value` untouched, when no value was
// found; `pv_valueText` receives the text of the value found, else an empty text.
// `pv_needRecalculation` is raised when a variable used has its need-recalculation flag set.
bool GetVariableReferenceValue(std::string& pv_reference, const TStringList& p_names,
                               const t_liste_reels& p_values, const TStringList* p_unchecked,
                               bool& pv_needRecalculation, std::string& pv_valueText, float& pv_value,
                               const t_liste_Boolean& p_needRecalculation, const TStringList& p_valueTexts);

// A count linked to a variable: its value rounded halves to even; nothing when the value is not
// finite or its count does not fit an Int32, so that the count keeps its number instead of
// wrapping round to some other one.
std::optional<int32_t> CountFromVariableValue(double p_value);

} // namespace tv
