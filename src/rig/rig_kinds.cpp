// The rig kinds known to the scene-description reader. Each kind adds its registration here.
#include "rig/rig_kinds.h"

#include "rig/bdf.h"
#include "rig/mat.h"
#include "rig/mesh.h"
#include "rig/rail_custom.h"
#include "rig/repere_mat.h"
#include "rig/wing.h"
#include "scene/element_kinds.h"

#include <memory>

namespace tv {

namespace {

// The keyword "[MAT".
constexpr DesElementKind kDesKindMat = 48;

} // namespace

void register_rig_kinds(ElementKindRegistry& p_registry) {
    ElementKindEntry frame;
    frame.create_params = [] { return std::make_unique<t_pRepere_Mat>(); };
    frame.create_element = create_element_from<t_repere_mat, t_pRepere_Mat>;
    p_registry.Register(kDesKindRepereMat, std::move(frame));

    register_kind_from<t_Mat, t_pMat>(p_registry, kDesKindMat);
    register_kind_from<t_Bdf, t_pBdf>(p_registry, kDesKindBdf);
    register_kind_from<t_RailCustom, t_pRailCustom>(p_registry, kDesKindRailCustom);
    register_kind_from<t_Mesh, t_pMesh>(p_registry, kDesKindMesh);

    ElementKindEntry wing;
    wing.create_params = [] { return std::make_unique<t_pWing>(); };
    wing.create_element = create_element_from<t_Wing, t_pWing>;
    // The picture is named relative to this folder.
    wing.set_chemin = [](t_pElt& p_params, const std::string& p_chemin,
                         const std::string& /*p_projectFolder*/) {
        if (auto* params = dynamic_cast<t_pWing*>(&p_params))
            params->chemin = p_chemin;
    };
    p_registry.Register(kDesKindWing, std::move(wing));
}

} // namespace tv
