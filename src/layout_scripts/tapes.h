// The yarn tapes a zone's string-sail scripts lay, owned by the zone; the tape layout fills the
// class.
#pragma once

namespace tv {

class t_liste_tape {
public:
    // Frees every tape. The list holds none until the tape layout lays them.
    void vider() {}
};

} // namespace tv
