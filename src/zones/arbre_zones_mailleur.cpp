// The default meshing guide of a zone: a straight seam across it, and the meshing method.
#include "zones/arbre_zones.h"

#include "curves/crossings2d.h"
#include "platform/contracts.h"
#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "zones/plan_de_coupe.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace tv {

namespace {

// Gives a zone its default meshing guide, a straight seam between the two points where a line
// through the plane's origin crosses the projected outline. The default method picks the meshing
// method from the plan kind and the sail, then asks for a guide at angle 0. If the requested angle
// fails, this 45 degree angle is tried. The zone is the guide's sole owner.
constexpr float kAngleMailleurSecours = std::numbers::pi_v<float> / 4.0f;

// The crossings of the line through the plane's origin at p_angle with the outline, when there
// are exactly two, on two segments.
bool croisements_droite(const t_polygone_2d& p_contour, float p_angle, t_res_idpoly& pv_res) {
    const t_vect2 direction{static_cast<float>(std::cos(static_cast<double>(p_angle))),
                            static_cast<float>(std::sin(static_cast<double>(p_angle)))};
    IntersectLineWithPolyline(p_contour, {0.0f, 0.0f}, direction, pv_res);
    // Refuses a line that touches at one point, one that crosses a hollow outline four times, and
    // two hits on one segment.
    return pv_res.nombre == 2 && pv_res.inter_Ok && pv_res.indice[0] != pv_res.indice[1];
}

} // namespace

void t_arbre_zones::creerCoutureMailleurDefaut() {
    const int32_t typePlan = GetType_Plan();
    const bool planPatches = typePlan == kPlanKindPatches || typePlan == kPlanKindFibres;
    // This choice stands only when there is no sail; otherwise the sail's setting replaces it.
    f_methodeMailleur =
        planPatches ? t_methode_maillage::MAILLAGE_AUTO : t_methode_maillage::MAILLAGE_COUTURE;
    if (const ISailContext* voile = GetVoile())
        f_methodeMailleur = planPatches ? voile->GetMethodeMailleurDefaultPatchLayout()
                                        : voile->GetMethodeMailleurDefaultSeamLayout();
    creerCoutureMailleurDroite(0.0f);
    f_angle_decalage_generatrice = 0.0f;
}

void t_arbre_zones::creerCoutureMailleurDroite(float p_angleRad) {
    // Dropped before the search, so a failure leaves no guide rather than one for an older angle.
    f_couture_mailleur.reset();
    const t_polygone_2d& contour = f_contour_zone->Getpolygone_projete();
    t_res_idpoly croisements;
    // The fallback runs only after a failure, and the seam uses the crossings of whichever line
    // succeeded.
    if (!croisements_droite(contour, p_angleRad, croisements) &&
        !croisements_droite(contour, kAngleMailleurSecours, croisements))
        return;
    t_dispoContraintes dispo = kDispoContraintesDefaut;
    dispo.modeP1 = 0;
    dispo.modeP2 = 0;
    dispo.AngleCstP1 = false;
    dispo.AngleCstP2 = false;
    dispo.ratioP1 = 0.5f;
    dispo.ratioP2 = 0.5f;
    dispo.longDevToP1 = 0.0f;
    dispo.longDevToP2 = 0.0f;
    dispo.AngleP1 = 0.0f;
    dispo.AngleP2 = 0.0f;
    f_couture_mailleur = std::make_unique<t_couture>(this, croisements, 0.0f, t_type_courbe::cubik, dispo,
                                                     false, true, false, 0);
}

void t_arbre_zones::Setcouture_mailleur(std::unique_ptr<t_couture> p_couture) {
    // The guide handed back would have two owners.
    TV_EXPECTS(p_couture == nullptr || p_couture != f_couture_mailleur);
    // Frees the previous guide; a null argument just clears it.
    f_couture_mailleur = std::move(p_couture);
}

} // namespace tv
