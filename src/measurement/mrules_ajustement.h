// Adjustment configurations of measurement rules: for each target rule, which sail parameter the
// sail adjustment window moves to bring the rule to its target value, and how many passes it makes
// over the list. A configuration is kept as text lines at the end of a rule text, in a sail's
// properties and in the configurations file.
#pragma once

#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class t_gaugeParameters;

// The coefficient names of mode 0 (skeleton curve coefficients).
inline constexpr const char* kMRuleCoefCamber = "Camber";
inline constexpr const char* kMRuleCoefPosition = "Position";
inline constexpr const char* kMRuleCoefFront = "Front";
inline constexpr const char* kMRuleCoefBack = "Back";
inline constexpr const char* kMRuleCoefBottomCamber = "Bottom camber";
inline constexpr const char* kMRuleCoefUpperCamber = "Upper camber";
inline constexpr const char* kMRuleCoefFwdTgt = "Fwd tgt";
inline constexpr const char* kMRuleCoefAftTgt = "Aft tgt";
inline constexpr const char* kMRuleCoefBottomTgt = "Bottom tgt";
inline constexpr const char* kMRuleCoefUpperTgt = "Upper tgt";
inline constexpr const char* kMRuleCoefRoach = "Roach";
inline constexpr const char* kMRuleCoefTwist = "Twist";
inline constexpr const char* kMRuleCoefProfiles = "Profiles";

// One adjustment: the target rule and value, and the parameter moved to reach it.
class t_MRulesAjustement {
public:
    t_MRulesAjustement() = default;

    void copyfrom(const t_MRulesAjustement& p_source) { *this = p_source; }

    // "name = value unit Adjusting: param1/param2 [Symetrical mod.]", the value in the display
    // unit of the rule's measure type (length when the gauge does not know the rule).
    std::string toString(t_gaugeParameters* p_gauge) const;

    // Appends the seven lines of the adjustment.
    void SaveToStringList(TStringList& p_lines) const;
    // Reads the seven lines from pv_position on, as far as the text goes, and advances past what
    // it read. A target value line that is no integer raises EConvertError.
    void LoadFromStringList(const TStringList& p_lines, int32_t& pv_position);

    // Renames the coefficient names of older files on the luff and leech curves.
    void CheckParams();

    // 0: a skeleton curve coefficient; 1: the sail outline (a geometry modification); 2: a
    // support parameter.
    int32_t f_mode = 0;
    std::string f_targetParam;
    // In the rule's internal unit.
    float f_targetValue = 0.0f;
    std::string f_param1;
    std::string f_param2;
    bool f_symetricalModification = false;
};

// A named configuration: the adjustments in the order they are worked through.
class t_MRulesAjustementList {
public:
    t_MRulesAjustementList() = default;
    t_MRulesAjustementList(const t_MRulesAjustementList&) = delete;
    t_MRulesAjustementList& operator=(const t_MRulesAjustementList&) = delete;

    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }
    // Nil outside the list.
    t_MRulesAjustement* get_element(int32_t p_indice) const;
    // Replaces the adjustment at the index, or appends it when the index is past the end; the
    // list takes it over.
    void set_element(int32_t p_indice, std::unique_ptr<t_MRulesAjustement> p_ajustement);
    int32_t ajouter(std::unique_ptr<t_MRulesAjustement> p_ajustement);
    void supprimer(int32_t p_indice);
    void vider();
    // Copies of the source's adjustments, its name and pass count.
    void copyfrom(const t_MRulesAjustementList& p_source);

    // The first adjustment whose target is exactly that name; -1 when none.
    int32_t GetIndexMeasurement(const std::string& p_nom) const;
    void MoveUp(int32_t p_indice);
    void MoveDown(int32_t p_indice);
    bool ContainsGeometryModification() const;

    void SaveToStringList(TStringList& p_lines) const;
    // Appends the adjustments read from pv_position on, without emptying the list first, and
    // advances past what it read. Reading ends where the text ends.
    void LoadFromStringList(const TStringList& p_lines, int32_t& pv_position);

    std::string f_nom;
    int32_t f_NbLoops = 1;

private:
    std::vector<std::unique_ptr<t_MRulesAjustement>> f_items;
};

} // namespace tv
