// The rows of a mesh's polyline or facet table as plain vectors, to compare with expected rows.
#pragma once

#include "foundation/listes.h"

#include <cstdint>
#include <vector>

namespace tv::test {

inline std::vector<int32_t> row_of(const t_Mat_entiers& p_rows, int32_t p_index) {
    std::vector<int32_t> values;
    const t_liste_entiers* liste = p_rows.Get_liste(p_index);
    for (int32_t i = 0; i < liste->GetCount(); ++i)
        values.push_back(liste->get_valeur(i));
    return values;
}

} // namespace tv::test
