/*
 * Finds, replaces and hands over the seams a list owns, and runs work on them in list order.
 * Searches scan from the front, by object address or by identifier, so the first match wins.
 * Ownership moves with the unique_ptr: a seam taken out belongs to the caller, while the lookups
 * return plain pointers into the list.
 */
#include "seams/liste_coutures.h"

#include "platform/notifier.h"
#include "platform/text_utils.h"

#include <string>

namespace tv {

int32_t t_liste_coutures::GetIndiceCouture(const t_couture* p_couture) const {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (Items(i) == p_couture)
            return i;
    return -1;
}

std::unique_ptr<t_couture> t_liste_coutures::set_element(int32_t p_indice,
                                                         std::unique_ptr<t_couture> p_couture) {
    // A negative index is not caught here and goes on to CheckIndex.
    if (p_indice >= GetCount()) {
        Add(std::move(p_couture));
        return nullptr;
    }
    CheckIndex(p_indice);
    std::unique_ptr<t_couture> ancienne = std::move(f_items[static_cast<size_t>(p_indice)]);
    f_items[static_cast<size_t>(p_indice)] = std::move(p_couture);
    return ancienne;
}

std::vector<std::unique_ptr<t_couture>> t_liste_coutures::viderSansDetruire() {
    std::vector<std::unique_ptr<t_couture>> prises = std::move(f_items);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly to leave the list
    // usable.
    f_items.clear();
    return prises;
}

void t_liste_coutures::invalider(const t_couture* p_elementModifie) {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (p_elementModifie == nullptr || Items(i) == p_elementModifie)
            Items(i)->invaliderCouture();
}

void t_liste_coutures::calculer_Maillage_coutures(t_elt3d_complexe& pv_maillage, int32_t p_type) {
    // A seam's line is placed on the surface sample by sample, a thousand seams a sail in a loft's
    // panelled projects: a few at a time are reported, so that the window answers meanwhile and a
    // Cancel stops the seams not drawn yet.
    constexpr int32_t kSeamsPerReport = 16;
    // The cancel flag is read before each seam, so a cancelled run leaves pv_maillage with the
    // seams placed so far.
    for (int32_t i = 0; i < GetCount() && !progress_cancelled(); ++i) {
        Items(i)->calculer_Maillage_couture(pv_maillage, p_type);
        // With 40 seams, reports come after the 16th (40) and the 32nd (80).
        if ((i + 1) % kSeamsPerReport == 0 && progress_depth() > 0)
            report_progress("Placing the seams", (i + 1) * 100 / GetCount());
    }
}

t_couture* t_liste_coutures::RechercherCoutureParID(std::string_view p_id, std::string_view p_prefixToRemove,
                                                    bool p_UseBattenIDForBattens) const {
    std::string_view cle = p_id;
    // The prefix is cut in its exact letter case, though the identifiers are then compared in any
    // case.
    if (!p_prefixToRemove.empty() && cle.starts_with(p_prefixToRemove))
        cle.remove_prefix(p_prefixToRemove.size());
    for (int32_t i = 0; i < GetCount(); ++i) {
        t_couture* couture = Items(i);
        const bool parPosition = p_UseBattenIDForBattens && kTypesLatte.Contains(couture->GetTypeCouture());
        const std::string id = parPosition ? std::to_string(i + 1) : couture->GetCurveID();
        if (same_text_ascii(cle, id))
            return couture;
    }
    return nullptr;
}

} // namespace tv
