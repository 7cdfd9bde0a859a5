/*
 * Keeps, edits and stores lists of adjustments, each tying a target measurement to the sail
 * parameter that is moved to reach it. The text form is purely positional: saving writes heading
 * and value lines in a fixed order, and loading steps over the headings without checking them, so
 * both sides must change together. The list's loader passes one shared position to each
 * adjustment's loader, then has old coefficient names converted before the entry is stored. The
 * list owns its entries.
 */
#include "measurement/mrules_ajustement.h"

#include "measurement/gauge_parameters.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/text_case.h"
#include "settings/tarvano_software.h"

#include <cstdint>
#include <utility>

namespace tv {

namespace {

// An integer line as the reader of a configuration reads it; -1 when it is not one.
int32_t mrules_line_integer(const std::string& p_text) {
    // Callers get no error: a bad mode or pass count becomes -1, and a bad adjustment count of -1
    // makes the reading loop run zero times.
    IntegerText parsed;
    if (read_integer_text(p_text, IntegerLimits::Of<int32_t>(), parsed) != 0)
        return -1;
    return parsed.As<int32_t>();
}

// The target value line: any 64-bit integer, else the conversion error.
int64_t mrules_line_int64(const std::string& p_text) {
    IntegerText parsed;
    if (read_integer_text(p_text, IntegerLimits::Of<int64_t>(), parsed) != 0)
        throw EConvertError::InvalidInteger(p_text);
    return parsed.As<int64_t>();
}

// A text shorter than the prefix compares unequal, so it needs no length check.
bool mrules_starts_with(const std::string& p_text, const std::string& p_prefix) {
    return p_text.compare(0, p_prefix.size(), p_prefix) == 0;
}

} // namespace

std::string t_MRulesAjustement::toString(t_gaugeParameters* p_gauge) const {
    t_TypeMesure type = TM_LONGUEUR;
    if (p_gauge != nullptr && !f_targetParam.empty()) {
        const TStringList& noms = p_gauge->nomsPolygoneUsedForGauge();
        const std::string cible = text_to_lower(f_targetParam);
        for (int i = 0; i < noms.GetCount(); ++i) {
            // The name is matched without regard to case, but the gauge is then asked with the
            // spelling stored in this adjustment.
            if (text_to_lower(noms[i]) != cible)
                continue;
            float valeur = 0.0f;
            std::string unite;
            // Only the type is used afterwards, to choose unit and format; the value shown is the
            // stored target, not the gauge's current one.
            p_gauge->RetourneValeurGauge(f_targetParam, valeur, unite, type);
            break;
        }
    }
    const t_TarvanoSoftware& application = tarvano_software();
    const t_Unite affichage = application.GetUnitForMeasureType(type, true);
    std::string texte =
        f_targetParam + " = " +
        format_measure(internal_unit_of_measure(type), affichage, type, f_targetValue, 3, false) +
        unit_symbol(affichage, type, true, false) + " Adjusting: " + f_param1;
    if (!f_param2.empty())
        texte += "/" + f_param2;
    if (f_symetricalModification && f_mode == 0)
        texte += " [Symetrical mod.]";
    return texte;
}

void t_MRulesAjustement::SaveToStringList(TStringList& p_lines) const {
    p_lines.Add("#Adjustment");
    p_lines.Add(std::to_string(f_mode));
    p_lines.Add(f_targetParam);
    // The reader takes any 64-bit integer: a target beyond the 32-bit range is written whole
    // rather than wrapped into a wrong value.
    int64_t micro = Round(static_cast<double>(f_targetValue) * 1000000.0);
    if (micro == INT64_MIN)
        micro = 0;
    p_lines.Add(std::to_string(micro));
    p_lines.Add(f_param1);
    // Written even when empty: without this line the loader would take the symmetry flag for the
    // second parameter.
    p_lines.Add(f_param2);
    p_lines.Add(f_symetricalModification ? "1" : "0");
}

// A failed read leaves the position where it is, so a text that ends early keeps the fields read
// so far and the previous values of the rest.
void t_MRulesAjustement::LoadFromStringList(const TStringList& p_lines, int32_t& pv_position) {
    const auto ligne = [&](std::string& pv_texte) {
        if (pv_position < 0 || pv_position >= p_lines.GetCount())
            return false;
        pv_texte = p_lines[pv_position++];
        return true;
    };
    std::string texte;
    // Consumes the "#Adjustment" heading; its content is not compared.
    if (!ligne(texte))
        return;
    if (!ligne(texte))
        return;
    f_mode = mrules_line_integer(texte);
    if (!ligne(f_targetParam))
        return;
    if (!ligne(texte))
        return;
    // If the conversion throws, the mode and target name are already set and the position is
    // already past the bad line.
    f_targetValue = static_cast<float>(static_cast<double>(mrules_line_int64(texte)) / 1000000.0);
    if (!ligne(f_param1))
        return;
    if (!ligne(f_param2))
        return;
    if (!ligne(texte))
        return;
    f_symetricalModification = texte == "1";
}

// The prefix test limits the renaming to these two curves; on another curve "Front" stays "Front",
// while on "[Luff]" it becomes "Bottom camber". The new names are not themselves keys of the
// table, so a second call changes nothing.
void t_MRulesAjustement::CheckParams() {
    if (!mrules_starts_with(f_param1, "[Luff]") && !mrules_starts_with(f_param1, "[Leech]"))
        return;
    static const std::pair<const char*, const char*> kRenames[] = {{kMRuleCoefFront, kMRuleCoefBottomCamber},
                                                                   {kMRuleCoefBack, kMRuleCoefUpperCamber},
                                                                   {kMRuleCoefFwdTgt, kMRuleCoefBottomTgt},
                                                                   {kMRuleCoefAftTgt, kMRuleCoefUpperTgt}};
    for (const auto& [ancien, nouveau] : kRenames)
        if (f_param2 == ancien) {
            f_param2 = nouveau;
            return;
        }
}

// The pointer stays owned by the list and is valid until that entry is replaced or removed.
t_MRulesAjustement* t_MRulesAjustementList::get_element(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return f_items[static_cast<size_t>(p_indice)].get();
}

// A negative index appends too. The entry must not be null, because searching, copying and saving
// dereference each one.
void t_MRulesAjustementList::set_element(int32_t p_indice, std::unique_ptr<t_MRulesAjustement> p_ajustement) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_items[static_cast<size_t>(p_indice)] = std::move(p_ajustement);
    else
        f_items.push_back(std::move(p_ajustement));
}

// Returns the index of the new entry, which is the last one.
int32_t t_MRulesAjustementList::ajouter(std::unique_ptr<t_MRulesAjustement> p_ajustement) {
    f_items.push_back(std::move(p_ajustement));
    return GetCount() - 1;
}

// Later entries move down by one index; an index outside the list is ignored.
void t_MRulesAjustementList::supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_items.erase(f_items.begin() + p_indice);
}

void t_MRulesAjustementList::vider() {
    while (!f_items.empty())
        f_items.pop_back();
}

void t_MRulesAjustementList::copyfrom(const t_MRulesAjustementList& p_source) {
    // Without this check, copying a list onto itself would empty the source before it is read.
    if (&p_source == this)
        return;
    vider();
    // Each entry is duplicated, so later edits in one list don't show in the other.
    for (const auto& ajustement : p_source.f_items)
        f_items.push_back(std::make_unique<t_MRulesAjustement>(*ajustement));
    f_nom = p_source.f_nom;
    f_NbLoops = p_source.f_NbLoops;
}

// Case matters here, unlike in the name lookup of toString.
int32_t t_MRulesAjustementList::GetIndexMeasurement(const std::string& p_nom) const {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (f_items[static_cast<size_t>(i)]->f_targetParam == p_nom)
            return i;
    return -1;
}

void t_MRulesAjustementList::MoveUp(int32_t p_indice) {
    // Swaps the owning pointers, not the objects, so pointers from get_element stay valid. Index 0
    // has nothing above it and is left alone.
    if (p_indice >= 1 && p_indice <= GetCount() - 1)
        std::swap(f_items[static_cast<size_t>(p_indice)], f_items[static_cast<size_t>(p_indice - 1)]);
}

void t_MRulesAjustementList::MoveDown(int32_t p_indice) {
    // The last entry can't move: with three entries only indexes 0 and 1 pass.
    if (p_indice >= 0 && p_indice <= GetCount() - 2)
        std::swap(f_items[static_cast<size_t>(p_indice)], f_items[static_cast<size_t>(p_indice + 1)]);
}

bool t_MRulesAjustementList::ContainsGeometryModification() const {
    for (const auto& ajustement : f_items)
        if (ajustement->f_mode == 1)
            return true;
    return false;
}

void t_MRulesAjustementList::SaveToStringList(TStringList& p_lines) const {
    p_lines.Add("#ConfigName");
    p_lines.Add(f_nom);
    p_lines.Add("#NbLoops");
    p_lines.Add(std::to_string(f_NbLoops));
    p_lines.Add("#AdjustementsCount");
    // The loader relies on this count to know how many blocks follow.
    p_lines.Add(std::to_string(GetCount()));
    p_lines.Add("#Adjustements");
    for (const auto& ajustement : f_items)
        ajustement->SaveToStringList(p_lines);
}

void t_MRulesAjustementList::LoadFromStringList(const TStringList& p_lines, int32_t& pv_position) {
    // True when p_n more lines can be read from the position; each heading and its value are
    // checked as a pair before either is used.
    const auto present = [&](int32_t p_n) {
        return pv_position >= 0 && pv_position + p_n <= p_lines.GetCount();
    };
    if (!present(2))
        return;
    f_nom = p_lines[pv_position + 1];
    pv_position += 2;
    if (!present(2))
        return;
    f_NbLoops = mrules_line_integer(p_lines[pv_position + 1]);
    pv_position += 2;
    if (!present(2))
        return;
    const int32_t n = mrules_line_integer(p_lines[pv_position + 1]);
    pv_position += 2;
    if (!present(1))
        return;
    // Steps over the "#Adjustements" heading, which has no value line.
    ++pv_position;
    // A count from a file of others may be anything: an adjustment is made only for lines that
    // exist, so a huge count on a short text costs nothing.
    for (int32_t i = 0; i < n && present(1); ++i) {
        auto ajustement = std::make_unique<t_MRulesAjustement>();
        ajustement->LoadFromStringList(p_lines, pv_position);
        ajustement->CheckParams();
        f_items.push_back(std::move(ajustement));
    }
}

} // namespace tv
