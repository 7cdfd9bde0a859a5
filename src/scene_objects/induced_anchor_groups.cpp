/*
 * Turns induced anchorages into parenthesised text groups and back. Values are found by their
 * place in the group, so the writer and the reader must keep the same order, and both take the
 * form that says whether further travellers follow. The reader consumes its view of the line value
 * by value, fills one anchorage per group and hands it to the list. Along the way it keeps a
 * running total of spread anchors for the whole element, cutting counts that go past the limit and
 * reporting this once at the end.
 */
#include "scene_objects/induced_anchor_groups.h"

#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "platform/notifier.h"
#include "platform/text_utils.h"

#include <algorithm>
#include <memory>

namespace tv {

namespace {

std::string number(float p_valeur) {
    return float_to_text(double(p_valeur));
}

std::string point(t_vect3 p_point) {
    return number(p_point[0]) + "," + number(p_point[1]) + "," + number(p_point[2]);
}

// A value stands next in the group: the rest, trimmed, is not empty and does not close it.
bool value_follows(std::string_view p_reste) {
    const std::string_view reste = trim_view(p_reste);
    return !reste.empty() && reste.front() != ')';
}

// Consumes three values from the view in the order x, y, z, so the caller's next read starts after
// the point.
t_vect3 read_point(std::string_view& pv_ligne) {
    t_vect3 p{};
    for (float& c : p)
        c = read_line_float(pv_ligne, false, 0.0f);
    return p;
}

// The anchors the anchorage spreads along its path.
int32_t spread_anchors(const t_param_ancrage_induit& p_param) {
    // A negative count is taken as 0; otherwise it would lower the total and leave later groups
    // more room than the limit allows.
    return p_param.modeAncrageInduit == 0 ? 0 : std::max(p_param.nb, 0);
}

} // namespace

std::string induced_anchor_group(const t_param_ancrage_induit& p_param, InducedAnchorGroupForm p_forme) {
    const t_param_ancrage_induit& p = p_param;
    std::string groupe = "(" + escape_list_text(p.nom) + "," + std::to_string(p.modeAncrageInduit) + "," +
                         std::to_string(p.nb) + "," + point(p.PtRail1) + "," + point(p.PtRail2) + "," +
                         point(p.PtRailInter) + "," + number(p.GetTravelerPosition());
    if (p_forme == InducedAnchorGroupForm::AllTravellers) {
        const t_liste_reels& positions = p.GetListeTravelerPosition();
        const int32_t c = positions.GetCount();
        // Entry 0 is left out of the count and of the loop, as the first position is already
        // written above: 3 positions give a count of 2, then entries 1 and 2.
        groupe += "," + std::to_string(c - 1);
        for (int32_t t = 1; t < c; ++t)
            groupe += "," + number(positions.GET_valeur(t));
        // The names carry no count of their own; the reader takes one for each position it holds.
        const TStringList& noms = p.GetListeTravelerNames();
        for (int32_t t = 0; t < noms.GetCount(); ++t)
            groupe += "," + escape_list_text(noms[t]);
    }
    return groupe + ")";
}

void read_induced_anchor_groups(std::string_view p_ligne, t_liste_param_ancrage_induit& pv_liste,
                                InducedAnchorGroupForm p_forme, const std::string& p_genre,
                                const std::string& p_nomElement) {
    // The totals are 64-bit because the counts come from text, and a few large 32-bit values would
    // overflow an int32_t sum.
    int64_t repartis = 0;
    for (int32_t i = 0; i < pv_liste.GetCount(); ++i)
        repartis += spread_anchors(*pv_liste.get_param_ancrage_induit(i));
    int64_t demandes = repartis;
    bool borne = false;
    // Counted before the loop, since reading the groups shortens p_ligne.
    const int32_t groupes = count_open_parentheses(p_ligne);
    for (int32_t g = 0; g < groupes && skip_to_open_bracket(p_ligne); ++g) {
        auto param = std::make_unique<t_param_ancrage_induit>();
        param->nom = ascii_upper(trim_text(read_list_text(p_ligne)));
        param->modeAncrageInduit = read_line_int_opt(p_ligne, false, 0, false);
        param->nb = read_line_int_opt(p_ligne, false, 0, false);
        // Mode 0 or a count of 0 or less uses none of the allowance, and nb stays as read.
        if (param->modeAncrageInduit != 0 && param->nb > 0) {
            demandes += param->nb;
            if (param->nb > kMaxSpreadAnchors - repartis) {
                // With 990 anchors already spread, a group asking for 30 gets 10, and the next one
                // gets 0. The floor at 0 covers a list that came in above the limit, where the
                // remainder is negative.
                param->nb = static_cast<int32_t>(std::max<int64_t>(kMaxSpreadAnchors - repartis, 0));
                borne = true;
            }
            repartis += param->nb;
        }
        param->PtRail1 = read_point(p_ligne);
        param->PtRail2 = read_point(p_ligne);
        // The intermediate point is optional: when the group closes here, it keeps the default of
        // a new anchorage.
        if (value_follows(p_ligne))
            param->PtRailInter = read_point(p_ligne);
        if (value_follows(p_ligne))
            param->SetTravelerPosition(read_line_float(p_ligne, false, 0.0f));
        if (p_forme == InducedAnchorGroupForm::AllTravellers) {
            int32_t autres = 0;
            if (value_follows(p_ligne))
                autres = read_line_int_opt(p_ligne, false, 0, false);
            // The count never runs past the positions the group holds.
            t_liste_reels& positions = param->GetListeTravelerPosition();
            for (int32_t k = 0; k < autres && value_follows(p_ligne); ++k)
                positions.Ajouter(read_line_float(p_ligne, false, 0.0f));
            // The names are rebuilt from the positions actually held, not from the count read, so
            // the two lists end with the same length.
            TStringList& noms = param->GetListeTravelerNames();
            noms.Clear();
            for (int32_t k = 0; k < positions.GetCount(); ++k)
                noms.Add(value_follows(p_ligne) ? read_list_text(p_ligne) : std::string());
        }
        pv_liste.ajouter(std::move(param));
    }
    // Reported after the last group, so that one notice gives the totals of the element instead of
    // one notice per cut group.
    if (borne)
        Notice("The " + p_genre + " \"" + p_nomElement + "\" asks for " + std::to_string(demandes) +
               " anchors along its anchorages; it spreads " + std::to_string(repartis) + ", the most an " +
               "element takes.");
}

} // namespace tv
