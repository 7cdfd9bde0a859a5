// The seams of a zone, in order. The list owns its seams and frees them when it goes.
#pragma once

#include "foundation/listes.h"
#include "seams/couture.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tv {

class t_liste_coutures : public TOwnedList<t_couture> {
public:
    // Position of that seam object; -1 when it is not in the list.
    int32_t GetIndiceCouture(const t_couture* p_couture) const;
    // The seam at p_indice, still the list's; an index out of range raises EListError.
    t_couture* get_element(int32_t p_indice) const { return Items(p_indice); }
    // An index past the last entry appends and hands back nothing. Otherwise p_couture takes
    // the entry and the seam that was there is handed back to the caller.
    std::unique_ptr<t_couture> set_element(int32_t p_indice, std::unique_ptr<t_couture> p_couture);
    // Frees the seam and removes its entry; an index out of range raises EListError.
    void supprimerCouture(int32_t p_index) { Delete(p_index); }
    // Appends and returns the new position.
    int32_t ajouter(std::unique_ptr<t_couture> p_couture) { return Add(std::move(p_couture)); }
    // Frees every seam, from the last.
    void vider() { Clear(); }
    // Removes every entry without freeing the seams, which are handed back in list order.
    std::vector<std::unique_ptr<t_couture>> viderSansDetruire();
    // invaliderCouture on every seam in order, or only on the entries holding p_elementModifie.
    void invalider(const t_couture* p_elementModifie);
    // Every seam's display element for a cutting plan of kind p_type, added to pv_maillage in
    // list order.
    void calculer_Maillage_coutures(t_elt3d_complexe& pv_maillage, int32_t p_type);
    // Every seam's marks in list order, each with its position as its index in the zone, no
    // layer of the caller's, no neighbouring polylines and only the ends of ordinary lines never
    // singled out.
    void Ajouter_points_marquage_listecouture(t_liste_3dAdevelopper& pv_liste_maillage,
                                              const SeamMarkingOptions& p_options);
    // Every seam's assembly notches in list order.
    void Ajouter_points_marquage_crans_montage_coutures(t_liste_3dAdevelopper& pv_liste_maillage,
                                                        int32_t p_SeamAssemblingMarks);
    // The first seam whose identifier is p_id, once p_prefixToRemove is cut off its front, in
    // any letter case. With p_UseBattenIDForBattens battens go by their position instead: "1"
    // names the first entry. Nil when no seam matches.
    t_couture* RechercherCoutureParID(std::string_view p_id, std::string_view p_prefixToRemove,
                                      bool p_UseBattenIDForBattens) const;
    // Rebuild every seam in order on the zone's outline: by its position (a furling strip's seam
    // then laid by its strip), or from its dispositions.
    void reconstruireListeCoutures(t_contour_zone* p_contour_zone);
    void reconstruireListeCouturesSelonContraintes(t_contour_zone* p_contour_zone);
    // Orders the seams by the height of their middle in the reference plane (the middle of the
    // ends of their projection, 0 when it is empty), lowest first; equal heights in any order.
    void trierParHauteurMilieuCoutureDansVoileBottomToTop();
};

// The same order for a list of seams that stay their zones'.
void trierParHauteurMilieuCoutureDansVoileBottomToTop(std::vector<t_couture*>& p_coutures);

} // namespace tv
