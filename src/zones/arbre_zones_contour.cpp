// Which outline a zone's seams and panels work on.
#include "zones/arbre_zones.h"

#include "surface/contour_zone.h"

namespace tv {

// A zone that is not split works on its own outline; a split zone will give its virtual one.
t_contour_zone* t_arbre_zones::Getcontour() {
    return f_contour_zone.get();
}

} // namespace tv
