#include "zones/couture3dl.h"

#include "platform/contracts.h"
#include "seams/couture.h"

namespace tv {

t_couture3DL::t_couture3DL(std::unique_ptr<t_couture> p_couture1, std::unique_ptr<t_couture> p_couture2,
                           int32_t p_NbCouturesEntre)
    : f_couture1(std::move(p_couture1)), f_couture2(std::move(p_couture2)),
      f_NbCouturesEntre(p_NbCouturesEntre) {
    TV_EXPECTS(f_couture1 != nullptr && f_couture2 != nullptr);
}

t_couture3DL::~t_couture3DL() = default;

void t_couture3DL::reconstruire(t_contour_zone* p_zone) {
    f_couture1->reconstruireCouture(p_zone);
    f_couture2->reconstruireCouture(p_zone);
}

void t_liste_coutures3DL::reconstruire(t_contour_zone* p_zone) {
    for (int32_t i = 0; i < GetCount(); ++i)
        get_element(i)->reconstruire(p_zone);
}

} // namespace tv
