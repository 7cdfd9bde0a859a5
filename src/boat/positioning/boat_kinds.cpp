/*
 * Fills an element kind registry with what a boat's rig can hold beyond the general scene
 * elements: the sail positionings, their support and the rig group. Each registration ties a kind
 * constant to a parameter class and to the element class built from it. All but one go through the
 * same template; the attachment positioning has its entry filled by hand because it needs a step
 * after its placement.
 */
#include "boat/positioning/boat_kinds.h"

#include "boat/positioning/rig_group.h"
#include "boat/positioning/support_triangu.h"
#include "boat/positioning/tri_ancrages.h"
#include "boat/positioning/tri_asy2.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/positioning/tri_cordes_asy.h"
#include "boat/positioning/tri_genois3.h"
#include "boat/positioning/tri_genois4.h"
#include "boat/positioning/tri_genois5.h"
#include "boat/positioning/tri_genois6.h"
#include "boat/positioning/tri_gv3.h"
#include "boat/positioning/tri_gv4.h"
#include "boat/positioning/tri_windsurf.h"
#include "scene/element_kinds.h"

#include <memory>
#include <utility>

namespace tv {

void register_boat_kinds(ElementKindRegistry& p_registry) {
    register_kind_from<t_tri_Cordes, t_ptri_cordes>(p_registry, kDesKindTriCordes);
    register_kind_from<t_tri_gv3, t_ptri_gV3>(p_registry, kDesKindTriGv3);
    register_kind_from<t_tri_gv4, t_ptri_gV4>(p_registry, kDesKindTriGv4);
    register_kind_from<t_tri_genois3, t_ptri_genois3>(p_registry, kDesKindTriGenois3);
    register_kind_from<t_tri_genois4, t_ptri_genois4>(p_registry, kDesKindTriGenois4);
    register_kind_from<t_tri_genois5, t_ptri_genois5>(p_registry, kDesKindTriGenois5);
    register_kind_from<t_tri_genois6, t_ptri_genois6>(p_registry, kDesKindTriGenois6);
    register_kind_from<t_tri_Asy2, t_ptri_Asy2>(p_registry, kDesKindTriAsy2);
    register_kind_from<t_tri_CordesAsy, t_ptri_cordesAsy>(p_registry, kDesKindTriCordesAsy);
    // The attachment positioning computes once it is placed: its placement comes from the
    // elements it hangs on.
    ElementKindEntry ancrages;
    // The entry gives a fresh parameter object and a function that builds the element from it, and
    // adds the after_place hook.
    ancrages.create_params = [] { return std::make_unique<t_ptri_ancrages>(); };
    ancrages.create_element = create_element_from<t_tri_ancrages, t_ptri_ancrages>;
    // The hook receives the element by its base type, so the cast finds the positioning again; an
    // element of another type is left untouched.
    ancrages.after_place = [](t_element3D& p_element) {
        if (auto* tri = dynamic_cast<t_tri_ancrages*>(&p_element))
            tri->calculer_triangulation();
    };
    p_registry.Register(kDesKindTriAncrages, std::move(ancrages));
    register_kind_from<t_tri_windsurf, t_ptri_windsurf>(p_registry, kDesKindTriWindsurf);
    register_kind_from<t_SupportTriangu, t_pSupportTriangu>(p_registry, kDesKindSupportTriangu);
    register_kind_from<t_Rig, t_pRig>(p_registry, kDesKindRig);
}

} // namespace tv
