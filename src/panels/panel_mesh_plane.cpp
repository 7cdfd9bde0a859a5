// The plane a panel is meshed in and the zone's choice of generatrix family.
#include "curves/courbe.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "panels/panel_mesh_lines.h"
#include "platform/notifier.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <cmath>

namespace tv {

namespace {

// The skeleton's way of taking a zone's mean normal that averages the mould's own normals.
constexpr int32_t kNormaleParSurface = 2;
// Also stands in when there is no skeleton to ask.
constexpr int32_t kNormaleNouvelleMethode = 1;

// These methods get a plane of their own from ComputeMeanZonePlane; the others leave the plane
// undefined and are projected on the zone's reference plane.
bool suit_les_coutures(t_methode_maillage p_methode) {
    return p_methode == t_methode_maillage::MAILLAGE_COUTURE ||
           p_methode == t_methode_maillage::MAILLAGE_COUTURE_PLUS;
}

// N turned to face as p_reference when they point apart or either is not a number.
void orienter(t_vect3& pv_N, t_vect3 p_reference) {
    const float d = vect3_dot(pv_N, p_reference);
    if (d < 0.0f || std::isnan(d))
        pv_N = vect3_scale(pv_N, -1.0f);
}

} // namespace

void t_arbre_zones::ComputeMeanZonePlane(t_methode_maillage p_methode, const t_polygone_3d& p_contour3D,
                                         MeshPlane& pv_plan) const {
    // pv_plan is left untouched, so defini keeps the caller's value, false in a fresh MeshPlane.
    if (!suit_les_coutures(p_methode))
        return;
    t_vect3 somme{0, 0, 0};
    float longueur = 0.0f;
    for (int32_t i = 0; i + 1 < p_contour3D.GetCount(); ++i) {
        const t_vect3 a = p_contour3D.Items(i);
        const t_vect3 b = p_contour3D.Items(i + 1);
        const float l = vect3_distance(a, b);
        // Each edge's midpoint is weighted by its length, so closely spaced points on one side do
        // not pull the origin towards it. Edges of length 1 and 3 weigh 1/4 and 3/4.
        somme = vect3_add_scaled(somme, vect3_scale(vect3_add(a, b), 0.5f), l);
        longueur += l;
    }
    // Without any length the first point serves as origin, and an empty contour gives (0, 0, 0).
    const t_vect3 O = longueur > 0.0f              ? vect3_scale(somme, 1.0f / longueur)
                      : p_contour3D.GetCount() > 0 ? p_contour3D.Items(0)
                                                   : t_vect3{0, 0, 0};

    const ISailContext* voile = f_parent != nullptr ? f_parent->Getparent() : nullptr;
    const t_skeleton* skeleton = voile != nullptr ? voile->Getskeleton() : nullptr;
    t_surface_tarv* surface =
        voile != nullptr ? voile->GetSurfaceSuivantType(f_SurfaceReferenceType) : nullptr;
    const int32_t methodeNormale =
        skeleton != nullptr ? skeleton->GetMethodForNormaleMoyenneZone() : kNormaleNouvelleMethode;

    t_vect3 N{0, 0, 0};
    // The mould's normals at the contour points are summed and then brought to unit length, which
    // gives their mean direction.
    if (methodeNormale == kNormaleParSurface && skeleton != nullptr && surface != nullptr) {
        for (const t_vect3& p : p_contour3D.Elements())
            N = vect3_add(N, surface->CalculNormaleLocaleApprox(p));
        vect3_normalize(N);
    } else {
        t_vect3 reference = f_contour_zone ? f_contour_zone->GetNormale_Moyenne() : t_vect3{0, 0, 1};
        // The mould's normal at the origin takes precedence over the zone's mean normal, which
        // itself replaces the z axis.
        if (surface != nullptr)
            reference = surface->CalculNormaleLocaleApprox(O);
        // kNormaleParSurface comes this far only when the surface is missing, and is then handled
        // like kNormaleNouvelleMethode.
        N = p_contour3D.GetNormaleMoyenne(
            methodeNormale == kNormaleNouvelleMethode || methodeNormale == kNormaleParSurface, reference);
    }
    if (skeleton != nullptr) {
        // The triangle's normal is drisse minus amure crossed with ecoute minus amure; swapping
        // the two would turn N the other way.
        const t_triangle& t = skeleton->Gettriangle();
        orienter(N, vect3_cross(point3d_sub(t.drisse, t.amure), point3d_sub(t.ecoute, t.amure)));
    }
    // Last, so that the mould decides when it and the skeleton disagree.
    if (surface != nullptr)
        orienter(N, surface->CalculNormaleLocaleApprox(O));

    pv_plan.O = O;
    pv_plan.N = N;
    // The axes are worked out from N, so this must wait until N has its final facing.
    ComputePlanRefAxes(skeleton, O, N, pv_plan.U, pv_plan.V);
    pv_plan.defini = true;
}

t_vect2 t_arbre_zones::ProjectToMeshPlane(const MeshPlane& p_plan, t_vect3 p_point) const {
    if (p_plan.defini) {
        // U and V lie in the plane: the offset along N plays no part.
        const t_vect3 w = point3d_sub(p_point, p_plan.O);
        return {vect3_dot(w, p_plan.U), vect3_dot(w, p_plan.V)};
    }
    // Without a contour zone the point simply loses its z.
    return f_contour_zone ? f_contour_zone->Projeter_Point3d_Sur_PlanRef(p_point)
                          : t_vect2{p_point[0], p_point[1]};
}

std::unique_ptr<t_polygone_2d> t_arbre_zones::ProjectToMeshPlane(const MeshPlane& p_plan,
                                                                 const t_polygone_3d& p_poly) const {
    // The choice is made in the same order as for a single point, so that points and outlines of
    // one panel land in the same frame.
    if (p_plan.defini)
        return ProjectPoly3dOnPlaneFrame(p_poly, p_plan.O, p_plan.U, p_plan.V, p_plan.N);
    if (f_contour_zone)
        return f_contour_zone->Projeter_Poly3d_Sur_PlanRef(p_poly);
    auto resultat = std::make_unique<t_polygone_2d>();
    for (const t_vect3& p : p_poly.Elements())
        resultat->Ajouter({p[0], p[1]});
    return resultat;
}

void t_arbre_zones::LayGeneratrices(const t_polygone_2d& p_contour, const t_polygone_2d& p_coins,
                                    const t_liste_entiers& p_positionsCoutures,
                                    GeneratrixCrossings& pv_records) const {
    // Clearing comes first because the laying functions append, and the two-sided family relies on
    // starting with empty lists.
    pv_records.vider();
    const int32_t n = MeshStationCount(f_facteur_precision_maillage);
    t_methode_maillage methode = f_methodeMailleur;
    const t_courbe* guide = f_couture_mailleur ? f_couture_mailleur->Getcourbe() : nullptr;
    // Both methods dereference the guide below, so without one they must be switched to
    // MAILLAGE_AUTO, which needs none.
    if ((methode == t_methode_maillage::MAILLAGE_ORTHOGONAL ||
         methode == t_methode_maillage::MAILLAGE_PARALLELE) &&
        guide == nullptr) {
        Log("Zone " + f_identificateurZone + ": no meshing guide; the panel is meshed square to its seams");
        methode = t_methode_maillage::MAILLAGE_AUTO;
    }
    switch (methode) {
    case t_methode_maillage::MAILLAGE_ORTHOGONAL:
        LayOrthogonalGeneratrices(p_contour, *guide, n, f_angle_decalage_generatrice, pv_records);
        break;
    case t_methode_maillage::MAILLAGE_PARALLELE:
        // The barycentre only fixes where distances are measured from. Another reference point
        // would shift them all alike and leave the same extreme points. In this method n is the
        // number of lines, whereas the orthogonal one lays n + 1 stations.
        LayParallelFamily(p_contour, p_contour.GetBaryCentre(), ParallelMeshDirection(p_contour, *guide), n,
                          pv_records);
        break;
    case t_methode_maillage::MAILLAGE_AUTO:
        LayParallelFamily(p_contour, p_contour.GetBaryCentre(),
                          AutoMeshDirection(p_contour, p_coins, p_positionsCoutures), n, pv_records);
        break;
    // Nothing is laid here for the seam-following methods, so pv_records is returned empty.
    case t_methode_maillage::MAILLAGE_COUTURE:
    case t_methode_maillage::MAILLAGE_COUTURE_PLUS:
        break;
    }
}

} // namespace tv
