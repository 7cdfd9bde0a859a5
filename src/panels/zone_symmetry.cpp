// A zone rebuilt as the mirror image of its opposite zone: everything laid in it is thrown away
// and laid again from the opposite zone's seams, zone seam, internal patches and meshing guide,
// each reflected across the symmetry plane and laid anew on this zone's own outline.
#include "curves/courbe.h"
#include "curves/crossings2d.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "surface/zone_enums.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/script_decoupe.h"

#include <algorithm>
#include <memory>

namespace tv {

namespace {

// Below this share of the outline's size, a mirrored guide's chord runs along the outline.
constexpr float kEcartRelatifGuideSurLeContour = 1e-5f;

// The image of p_point across the plane through p_pointPlan with the unit normal p_normale.
t_vect3 miroir(t_vect3 p_point, t_vect3 p_pointPlan, t_vect3 p_normale) {
    const t_vect3 pied = vect3_project_on_plane(p_pointPlan, p_normale, p_point);
    return {2.0f * pied[0] - p_point[0], 2.0f * pied[1] - p_point[1], 2.0f * pied[2] - p_point[2]};
}

struct CordeMiroir {
    t_vect2 debut;
    t_vect2 direction;
};

// The ends of p_source mirrored and laid in p_contour's reference plane: the start and the
// direction towards the end.
CordeMiroir corde_miroir(t_couture& p_source, t_contour_zone& p_contour, t_vect3 p_pointPlan,
                         t_vect3 p_normale) {
    const t_vect2 p1 =
        p_contour.Projeter_Point3d_Sur_PlanRef(miroir(p_source.GetPDebut(), p_pointPlan, p_normale));
    const t_vect2 p2 =
        p_contour.Projeter_Point3d_Sur_PlanRef(miroir(p_source.GetPFin(), p_pointPlan, p_normale));
    return {p1, point2d_difference(p2, p1)};
}

// A copy of p_source laid across p_zone along its mirrored chord, its curve and overlap side
// mirrored too; not yet the zone's. None when the chord misses the zone's outline.
std::unique_ptr<t_couture> couture_miroir(t_arbre_zones& p_zone, t_couture& p_source, t_vect3 p_pointPlan,
                                          t_vect3 p_normale) {
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (contour == nullptr)
        return nullptr;
    const CordeMiroir corde = corde_miroir(p_source, *contour, p_pointPlan, p_normale);
    return p_zone.CreerCouture(p_source.Getrecouvrement(), t_type_courbe::polyline, corde.debut,
                               corde.direction, &p_source, false, true, 0, false);
}

// The meshing guide of p_source laid on p_zone's own outline along its mirrored chord; none
// unless that chord crosses the outline twice.
std::unique_ptr<t_couture> guide_miroir(t_arbre_zones& p_zone, t_couture& p_guide, t_vect3 p_pointPlan,
                                        t_vect3 p_normale) {
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (contour == nullptr)
        return nullptr;
    const CordeMiroir corde = corde_miroir(p_guide, *contour, p_pointPlan, p_normale);
    const t_polygone_2d& contourProjete = contour->Getpolygone_projete();
    t_res_idpoly croisements;
    IntersectLineWithPolyline(contourProjete, corde.debut, corde.direction, croisements);
    if (!croisements.inter_Ok)
        return nullptr;
    // A chord along a side of the outline would mesh along that side. It meets the outline or
    // misses it by the last bits of the zone seam's ends, so the guide would come and go from
    // one reading of the same zone to the next: such a chord misses.
    const t_cadre cadre = contourProjete.cadre(true);
    const t_vect2 milieu = vect2_middle(croisements.point[0], croisements.point[1]);
    float ecart = 0.0f;
    contourProjete.trouveIndiceDepSegmentPlusProche(milieu, ecart);
    if (!(ecart > std::max(cadre.largeur, cadre.hauteur) * kEcartRelatifGuideSurLeContour))
        return nullptr;
    std::unique_ptr<t_couture> guide = p_guide.get_copie();
    if (t_courbe* courbe = guide->Getcourbe())
        courbe->SymAxis();
    guide->SetParent(&p_zone);
    guide->SetDispoContraintesSansMAJPosition(kDispoContraintesDefaut);
    guide->set_p1_p2(croisements.point[0], croisements.point[1], croisements.indice[0],
                     croisements.indice[1]);
    return guide;
}

// Record i of p_cible takes the mirrored part of record i of p_source, for the records both have.
void copier_infos_miroir(const t_listeInfoPanneau& p_source, t_listeInfoPanneau& p_cible) {
    const int32_t n = std::min(p_source.GetCount(), p_cible.GetCount());
    for (int32_t i = 0; i < n; ++i)
        p_cible.get_InfoPanneau(i)->CopyFromPartiel(*p_source.get_InfoPanneau(i), true);
}

} // namespace

void t_arbre_zones::ReproduireSymetriquement(t_arbre_zones& p_brancheOpposee, t_vect3 p_PtAxeSym,
                                             t_vect3 p_normalePlanSym) {
    t_arbre_zones& O = p_brancheOpposee;

    for (int32_t i = NbCoutures() - 1; i >= 0; --i)
        retirer_couture(i, true);
    for (int32_t i = NbPatchesInternes() - 1; i >= 0; --i)
        retirer_couture_patchInterne(i);
    f_scriptDecoupe->Vider();
    f_TypeDelimitationPanneauPourPose = 0;
    f_OptionDelimitationPanneauPourPose = 0;
    Coller_Zones();

    SetZoneRefendueChecked(O.f_ZoneRefendueChecked);
    SetZoneRefendue(O.f_ZoneRefendue);
    SetShowMaillageZoneRefendue(O.f_ShowMaillageZoneRefendue);
    SetRemoveNegativeBroadseams(O.f_RemoveNegativeBroadseams);
    SetSmoothBroadseamsStart(O.f_SmoothBroadseamsStart);
    SetSmoothBroadseamsEnd(O.f_SmoothBroadseamsEnd);
    SetMethodeMailleur(O.f_methodeMailleur);
    Setfacteur_precision_maillage(O.f_facteur_precision_maillage);
    SetSeamToSeamCornerAngleThresholdRad(O.f_SeamToSeamCornerAngleThresholdRad);

    // A guide whose mirror misses the outline would mesh along nothing: the old one stays.
    if (O.f_couture_mailleur)
        if (std::unique_ptr<t_couture> guide =
                guide_miroir(*this, *O.f_couture_mailleur, p_PtAxeSym, p_normalePlanSym)) {
            // The mirror stands in for the guide it replaces, whose ends reading kept on this
            // zone's outline: while it measures as read, it writes this zone's record again. The
            // copy holds its source's record, whose corners are the opposite outline's, which
            // runs the other way.
            guide->ReprendreExtremitesLues(f_couture_mailleur.get());
            Setcouture_mailleur(std::move(guide));
            f_couture_mailleur->reconstruireCouture(f_contour_zone.get());
        }

    SetInvertNumberPos(O.f_InvertNumberPos);
    SetNumberPosOnSeamLineSide(O.f_NumberPosOnSeamLineSide);

    if (O.f_couture_fille) {
        if (std::unique_ptr<t_couture> coutureFille =
                couture_miroir(*this, *O.f_couture_fille, p_PtAxeSym, p_normalePlanSym)) {
            // Its stored 3D ends are still the source's until it is laid on this outline; the cut
            // reads them.
            coutureFille->reconstruireCouture(Getcontour());
            const float recou = coutureFille->Getrecouvrement();
            Couper_Zone(std::move(coutureFille), recou, true);
            invaliderZone(t_type_invalidation::INVALIDE_ALL, f_couture_fille.get(),
                          t_propagation_invalidation::PI_ALL);
            // Rebuilt where the mirror laid it: the copied seam holds the default dispositions, from
            // which it would move to the middle of its sides.
            reconstruireZone(t_type_invalidation::INVALIDE_ALL, true, t_mode_reconstruction::MR_CURRENTLAYER,
                             f_couture_fille.get(), false, false);
            // The mirror exchanges the sides of the zone seam.
            f_branche_a->ReproduireSymetriquement(*O.f_branche_b, p_PtAxeSym, p_normalePlanSym);
            f_branche_b->ReproduireSymetriquement(*O.f_branche_a, p_PtAxeSym, p_normalePlanSym);
        }
    } else {
        for (int32_t i = 0; i < O.NbCoutures(); ++i)
            if (std::unique_ptr<t_couture> couture =
                    couture_miroir(*this, *O.get_couture(i), p_PtAxeSym, p_normalePlanSym)) {
                // A mirror the zone refuses goes: kept aside, one more came at every rebuild.
                if (const int32_t indice = AjouterCoutureOuLiberer(std::move(couture)); indice >= 0)
                    get_couture(indice)->reconstruireCouture(Getcontour());
            }
        copier_infos_miroir(*O.f_liste_infosPanneaux, *f_liste_infosPanneaux);
    }

    for (int32_t i = 0; i < O.NbPatchesInternes(); ++i) {
        t_couture& source = *O.get_PatchInterne(i);
        std::unique_ptr<t_couture> patch = couture_miroir(*this, source, p_PtAxeSym, p_normalePlanSym);
        if (!patch)
            continue;
        patch->SetType_Couture_Patch_Interne(source.GetType_Couture_Patch_Interne());
        t_couture& ajoute = *get_PatchInterne(ajouter_couture_patchInterne(std::move(patch)));
        ajoute.reconstruireCouture(Getcontour());
        // Mirroring turned the patch round: reversed, it has the source's inside on the same side.
        ajoute.inverser();
        ajoute.reconstruireCouture(Getcontour());
    }
    copier_infos_miroir(*O.f_liste_infosPatchesInternes, *f_liste_infosPatchesInternes);

    SetadjustSeamStart(O.f_adjustSeamStart);
    SetadjustSeamEnd(O.f_adjustSeamEnd);
    SetSeamAdjustementThreshold(O.f_SeamAdjustementThreshold);
    f_RefZoneSymmetricReference = &O;
}

} // namespace tv
