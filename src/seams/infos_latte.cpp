/*
 * Looks up an element's record by scanning the list from the front, record by record.
 */
#include "seams/infos_latte.h"

namespace tv {

int32_t t_liste_infosLatte::RetourneIndiceInfoPanneauFromIndiceElem(int32_t p_indiceElem) const {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (Items(i).indiceElem == p_indiceElem)
            return i;
    return -1;
}

} // namespace tv
