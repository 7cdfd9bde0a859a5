#include "flat_panels/image_base.h"

namespace tv {

// Provisional: the outline's area is measured with the outline operations of the traces, which
// replace this file. Until then a panel answers no area.
float t_ImageBase::CalcSurface() const {
    f_Surface = 0.0f;
    return f_Surface;
}

} // namespace tv
