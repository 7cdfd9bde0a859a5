// What a seam sees of the zone that holds it, over what the surface sees of it (ISurfaceZone). The
// zone tree sits beside the seams in the sail library and implements this interface; tests give
// seams a zone of their own over a real contour. A service the zone does not give yet answers the
// failure of its operation: no object, -1, or a point off the surface.
#pragma once

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "seams/infos_latte.h"
#include "seams/seam_dispositions.h"
#include "surface/surface_records.h"
#include "surface/surface_zone.h"
#include "surface/zone_enums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class ISailContext;
class t_contour_zone;
class t_couture;

// The furling-strip settings of a cutting plan, which its root zone keeps: the mode (1 measures
// the sail from the aft head point to the foot, any other value from the clew to the luff), the
// furling tube's diameter, the diameter the first turn and each further turn add, and the fixed
// and relative margins of the leech strip and of the foot or head strip.
struct t_UVParams {
    int32_t f_UVParamsFurlingMode = 0;
    float f_UVParamsDiametreTubeEnroulement = 0.05f;
    float f_UVParamsDeltaDiametrePremierTour = 0.012f;
    float f_UVParamsDeltaDiametreMoyen = 0.01f;
    float f_UVParamsCoeffMargeFixeLeech = 0.1f;
    float f_UVParamsCoeffMargeFixeExtraTopLeech = 0.0f;
    float f_UVParamsCoeffMargeLeech = 0.5f;
    float f_UVParamsCoeffMargeFixeFoot = 0.1f;
    float f_UVParamsCoeffMargeFoot = 0.5f;
};

// The furling-strip settings of a new root zone, and what an older record that lacks one of them
// reads as.
inline constexpr t_UVParams kDefaultUVParams{};

class ISeamZone : public ISurfaceZone {
public:
    // The zone's own outline field, whatever the zone's split state; nil when none.
    virtual t_contour_zone* Getcontour_zone() = 0;

    // The sail that owns the zone's cutting plan; nil without plan or sail.
    virtual ISailContext* GetVoile() { return nullptr; }
    // The kind of the zone's reference surface: 1 the sail's panel surface, any other value the
    // mould.
    virtual int32_t GetSurfaceReferenceType() { return 0; }
    // The kind of the zone's cutting plan (0 panels, 1 battens, 2 patches, 3 strings, 7
    // dressing); -1 without plan.
    virtual int32_t GetType_Plan() { return -1; }
    // The zone's identifier as messages name it; empty when the zone has none.
    virtual std::string GetidentificateurZone() { return {}; }
    // How the zone's seams bound its panels: 0 one seam between two panels, 1 a panel between
    // the two seams of each pair, 2 patch blocks, 3 straps.
    virtual int32_t GetTypeDelimitationPanneau() const { return 0; }
    // Appends the seams of the zone tree whose kind is in p_typeCouture, in the tree's order (the
    // branches first, then the zone's own seams, then its layers). The seams stay the zones'.
    virtual void RemplirListePolysCoutures(t_setTypeCouture /*p_typeCouture*/,
                                           std::vector<t_couture*>& /*p_liste_ElemCouturesOut*/) {}

    // The seam's geodesic on the zone's surface, between its ends: p_refTriangle receives the
    // triangle of each point, p_methodUsed the method and p_DebugInfoCalc the report of the
    // computation. A new polyline for the caller; nil when none (the list empty, the method 0).
    virtual std::unique_ptr<t_polygone_3d>
    geodesic(t_couture& p_couture, std::vector<ptr_triangleSurface>& p_refTriangle, float p_precision,
             int32_t p_nbIterationMax, int32_t& p_methodUsed, std::string& p_DebugInfoCalc,
             bool p_useLocalNormalVect, int32_t p_debugParam, bool p_ForceHautePrecisionAuxExtremites,
             bool p_ForceMoyenne);
    // Whether the zone is the root zone of its cutting plan; false without plan.
    virtual bool EstZoneRacineDuPlan() { return false; }
    // The root zone of the zone's cutting plan (the zone itself when it is the root); nil without
    // plan. The zone stays the plan's.
    virtual ISeamZone* GetZoneRacinePlan() { return nullptr; }
    // The seam's index in the zone's seam list; -1 when the zone does not list it.
    virtual int32_t GetIndiceCouture(const t_couture* /*p_couture*/) const { return -1; }
    // The zone's panel count (its straps in a strings plan); 0 for a zone without panels.
    virtual int32_t GetNbPanneaux() const { return 0; }
    // The material group named by the record of panel p_indice; empty when the zone keeps none.
    virtual std::string GetGroupeTissuPanneau(int32_t /*p_indice*/) const { return {}; }
    // The records of the zone's slides and telltales, filled on first read; empty lists for a
    // zone that keeps none. The lists stay the zone's.
    virtual const t_liste_infosLatte& ListeInfosSlides();
    virtual const t_liste_infosLatte& ListeInfosPenons();
    // The zone's furling-strip settings (those of a plan's root zone count); false when the zone
    // keeps none.
    virtual bool GetUVParams(t_UVParams& /*pv_params*/) { return false; }
    // A geodesic on the zone's reference surface from p_start along p_direction for p_length,
    // from the start triangle when given, the normal at each point appended to p_normals when
    // given. With p_stop it ends where it leaves the sail, points within p_snap of the limit
    // polyline drawn onto it. A new polyline for the caller; nil when none.
    virtual std::unique_ptr<t_polygone_3d> ShootGeodesic(t_vect3 p_start, t_vect3 p_direction, float p_length,
                                                         t_liste_vect3* p_normals,
                                                         const t_polygone_3d* p_limit, bool p_stop,
                                                         float p_snap, ptr_triangleSurface p_startTriangle);
};

} // namespace tv
