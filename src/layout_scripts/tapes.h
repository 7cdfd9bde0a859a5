// The yarn tapes a zone's string-sail scripts lay, owned by the zone; the tape layout fills the
// class.
#pragma once

#include "foundation/types.h"

#include <cstdint>

namespace tv {

class t_elt3d_complexe;

class t_liste_tape {
public:
    // Frees every tape. The list holds none until the tape layout lays them.
    void vider() {}
    // Adds the display of every tape to pv_maillage for a plan of kind p_type, moved by
    // p_explodeVect when p_explode; a list without tapes adds nothing.
    void calculer_Maillage(t_elt3d_complexe& /*pv_maillage*/, int32_t /*p_type*/, t_vect3 /*p_explodeVect*/,
                           bool /*p_explode*/) {}
};

} // namespace tv
