// The two seam rows of a panel mesh: along its bounding seams, or through the crossings of its
// generatrices (the family first completed towards the far corners), then the panel's corners
// and batten ends that fall between two generatrices inserted into both rows.
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/lines2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "panels/panel_mesh_lines.h"
#include "panels/panel_rows.h"
#include "rig/records/orientation2d.h"
#include "seams/a_developper.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/order_points_shortest_path.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace tv {

namespace {

// Vertices turning more than this are kept when a seam fragment is resampled.
constexpr float kAngleCoinsReechantillonnage = 0.17f;
// Below this, a corner-angle threshold of the seam-to-seam corners is none.
constexpr float kSeuilAngleCoinsMin = 0.001f;
// The far contour point beyond an end counts only above this signed distance.
constexpr float kDistanceLointaineMin = -1.0f;
// The three generatrices laid towards the far point, as fractions of the way to it.
constexpr std::array<float, 3> kFractionsCompletion{0.5f, 0.75f, 0.875f};

bool suit_les_coutures(t_methode_maillage p_methode) {
    return p_methode == t_methode_maillage::MAILLAGE_COUTURE ||
           p_methode == t_methode_maillage::MAILLAGE_COUTURE_PLUS;
}

t_vect2 croisement2D(const t_polygone_2d& C2, int32_t a, int32_t b, float f) {
    const t_vect2 A = C2.Items(a);
    return vect2_add(A, vect2_scale(point2d_difference(C2.Items(b), A), f));
}

t_vect3 croisement3D(const t_polygone_3d& C3, int32_t a, int32_t b, float f) {
    const t_vect3 A = C3.Items(a);
    return vect3_add_scaled(A, vect3_sub(A, C3.Items(b)), f);
}

// The record's two crossings on the 2D contour.
std::pair<t_vect2, t_vect2> croisements(const t_polygone_2d& C2, const GeneratrixCrossings& r, int32_t i) {
    return {croisement2D(C2, r.a1.Items(i), r.b1.Items(i), r.f1.Items(i)),
            croisement2D(C2, r.a2.Items(i), r.b2.Items(i), r.f2.Items(i))};
}

float longueur(const t_polygone_3d* p_poly) {
    return p_poly != nullptr ? p_poly->longueur_dev() : 0.0f;
}

// Completes each end of the generatrix family towards the panel's far point beyond it (three more
// generatrices), that point becoming a corner when it is not one yet. In a patches plan both ends
// are completed; otherwise an end only while every corner lies on the panel's side of it.
void completer_extremites(t_arbre_zones& p_zone, const t_polygone_2d& C2, const t_polygone_3d& C3,
                          t_polygone_2d& pv_coins2D, t_polygone_3d& pv_coins3D,
                          GeneratrixCrossings& pv_records) {
    const int32_t nb = pv_records.GetCount();
    if (nb == 0)
        return;
    bool debut = true;
    bool fin = true;
    t_contour_zone& referentiel = *p_zone.Getcontour_zone();
    if (p_zone.GetType_Plan() != kPlanKindPatches) {
        const auto aDroite = [&](int32_t i) {
            const auto [P, Q] = croisements(C2, pv_records, i);
            int32_t n = 0;
            for (const t_vect3& c : pv_coins3D.Elements())
                if (IsClockwise2D(P, Q, referentiel.Projeter_Point3d_Sur_PlanRef(c)))
                    ++n;
            return n;
        };
        debut = aDroite(0) == pv_coins3D.GetCount();
        fin = aDroite(nb - 1) == 0;
    }
    for (const bool premier : {true, false}) {
        if (!(premier ? debut : fin))
            continue;
        const int32_t total = pv_records.GetCount();
        const int32_t bout = premier ? 0 : total - 1;
        const int32_t voisin = premier ? std::min(1, total - 1) : std::max(0, total - 2);
        const auto [P, Q] = croisements(C2, pv_records, bout);
        const auto [Pv, Qv] = croisements(C2, pv_records, voisin);
        t_vect2 D = point2d_difference(Q, P);
        vect2_normalize(D);
        const float s = vect2_signed_distance_to_line(Pv, P, Q) + vect2_signed_distance_to_line(Qv, P, Q);
        // The contour point farthest from the end's generatrix on the side away from the panel.
        int32_t loin = -1;
        float meilleure = kDistanceLointaineMin;
        for (int32_t i = 0; i + 1 < C2.GetCount(); ++i) {
            const float d = vect2_signed_distance_to_line(C2.Items(i), P, Q);
            const float valeur = s < 0.0f ? d : -d;
            if (valeur > meilleure) {
                meilleure = valeur;
                loin = i;
            }
        }
        if (loin < 0)
            continue;
        const t_vect2 X = C2.Items(loin);
        const t_vect2 H = line2d_project_point(P, D, X);
        const t_vect2 V = point2d_difference(X, H);
        for (const float f : kFractionsCompletion)
            RecordGeneratrix(C2, vect2_add(H, vect2_scale(V, f)), D, premier, pv_records);
        bool dejaCoin = false;
        for (int32_t i = 0; i + 1 < pv_coins2D.GetCount() && !dejaCoin; ++i)
            dejaCoin = vect2_equal_tol(X, pv_coins2D.Items(i), geom_tolerance);
        if (!dejaCoin) {
            pv_coins3D.ajouter(C3.Items(loin));
            pv_coins2D.Ajouter(X);
        }
    }
}

// Inserts into both rows the corners (of p_coins, its closing point left out) and batten ends
// lying between two consecutive nodes of a row, in the order of the shortest path between them,
// each facing a copy of the other row's node; every point is taken once, out of its list. The
// first and last pairs of seam-following rows keep the seams' ends. False when the points of a
// pair could not be ordered.
bool inserer_coins(const t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t& pv_compteurCoutures,
                   t_liste_Infopoint& pv_rangA, t_liste_Infopoint& pv_rangB, t_polygone_3d& pv_coins,
                   t_polygone_3d& pv_finsLattes, const MeshPlane& p_plan, bool p_suitCoutures) {
    const auto image = [&](t_vect3 p) { return p_zone.ProjectToMeshPlane(p_plan, p); };
    const auto A = [&](int32_t i) { return RowNode(pv_maillage, pv_rangA, i); };
    const auto B = [&](int32_t i) { return RowNode(pv_maillage, pv_rangB, i); };
    const t_vect2 a0 = image(A(0));
    const t_vect2 b0 = image(B(0));
    const bool o = vect2_signed_distance_to_line(image(A(1)), a0, b0) +
                       vect2_signed_distance_to_line(image(B(1)), a0, b0) >
                   0.0f;
    bool succes = true;
    for (const bool passeA : {true, false}) {
        t_liste_Infopoint& rang = passeA ? pv_rangA : pv_rangB;
        t_liste_Infopoint& autre = passeA ? pv_rangB : pv_rangA;
        // The walk goes on over the nodes it inserts: the bound is read at every step.
        const int32_t premiere = p_suitCoutures ? 1 : 0;
        for (int32_t i = premiere; i + 1 + (p_suitCoutures ? 1 : 0) < rang.GetCount(); ++i) {
            const t_vect2 ai = image(A(i));
            const t_vect2 aj = image(A(i + 1));
            const t_vect2 bi = image(B(i));
            const t_vect2 bj = image(B(i + 1));
            const float R2 = std::max({vect2_distance_sq(ai, aj), vect2_distance_sq(bi, bj),
                                       vect2_distance_sq(ai, bj), vect2_distance_sq(aj, bi)});
            const t_vect2 M = vect2_scale(vect2_add(vect2_add(ai, aj), vect2_add(bi, bj)), 0.25f);
            const auto entre = [&](t_vect2 p) {
                bool t1 = passeA ? IsClockwise2D(ai, aj, p) : IsCounterClockwise2D(bi, bj, p);
                bool t2 = passeA ? IsClockwise2D(ai, bi, p) : IsCounterClockwise2D(aj, bj, p);
                bool t3 = passeA ? IsCounterClockwise2D(aj, bj, p) : IsClockwise2D(ai, bi, p);
                if (!o) {
                    t1 = !t1;
                    t2 = !t2;
                    t3 = !t3;
                }
                return t1 && t2 && t3;
            };
            t_liste_vect3 pris;
            for (int32_t j = 0; j + 1 < pv_coins.GetCount();) {
                const t_vect2 p = image(pv_coins.Items(j));
                if (entre(p) && vect2_distance_sq(M, p) < R2) {
                    pris.ajouter(pv_coins.Items(j));
                    pv_coins.supprimer_element(j);
                } else {
                    ++j;
                }
            }
            for (int32_t j = 0; j < pv_finsLattes.GetCount();) {
                if (entre(image(pv_finsLattes.Items(j)))) {
                    pris.ajouter(pv_finsLattes.Items(j));
                    pv_finsLattes.supprimer_element(j);
                } else {
                    ++j;
                }
            }
            if (pris.GetCount() == 0)
                continue;
            if (pris.GetCount() >= 2) {
                const t_vect3 debut = passeA ? A(i) : B(i);
                const t_vect3 finPaire = passeA ? A(i + 1) : B(i + 1);
                succes = OrderPointsShortestPath(debut, finPaire, pris, false) != 0 && succes;
            }
            for (const t_vect3& p : pris.Elements()) {
                // The facing node: row B's node i + 1 for row A, row A's node i for row B.
                const t_vect3 vis = passeA ? B(i + 1) : A(i);
                AddRowSeamNode(pv_maillage, pv_compteurCoutures, rang, i + 1, p, kNoeudHorsCouture);
                AddRowSeamNode(pv_maillage, pv_compteurCoutures, autre, i + 1, vis, kNoeudHorsCouture);
            }
        }
    }
    return succes;
}

} // namespace

bool t_arbre_zones::MeshPanel(t_3dAdevelopper& pv_maillage, int32_t& pv_compteurExtremites,
                              int32_t& pv_compteurCoutures, const t_polygone_2d& p_contour2D,
                              t_polygone_2d& pv_coins2D, const t_polygone_3d& p_contour3D,
                              t_polygone_3d& pv_coins3D, const t_liste_entiers& p_positionsCoutures,
                              const t_liste_entiers& p_positionsVirtuelles, t_polygone_3d& pv_finsLattes,
                              int32_t /*p_indice*/, bool /*p_patch*/) {
    const int32_t extremites0 = pv_compteurExtremites;
    const int32_t coutures0 = pv_compteurCoutures;
    MeshPlane plan;
    ComputeMeanZonePlane(f_methodeMailleur, p_contour3D, plan);
    if (!BuildSeamRows(pv_maillage, pv_compteurExtremites, pv_compteurCoutures, p_contour2D, pv_coins2D,
                       p_contour3D, pv_coins3D, p_positionsCoutures, p_positionsVirtuelles, pv_finsLattes,
                       plan)) {
        // The rows stand; their ends stay open and the corner polygons are closed again.
        while (pv_coins2D.GetCount() > 1 &&
               !vect2_equal_tol(pv_coins2D.premier(), pv_coins2D.dernier(), geom_tolerance)) {
            pv_coins2D.supprimer_element(pv_coins2D.GetCount() - 1);
            if (pv_coins3D.GetCount() > 0)
                pv_coins3D.supprimer_element(pv_coins3D.GetCount() - 1);
        }
        return false;
    }
    return BuildExtremityRows(pv_maillage, pv_compteurExtremites, plan, extremites0, coutures0, p_contour3D,
                              pv_finsLattes, pv_coins3D, pv_coins2D, pv_compteurCoutures);
}

bool t_arbre_zones::BuildSeamRows(t_3dAdevelopper& pv_maillage, int32_t& /*pv_compteurExtremites*/,
                                  int32_t& pv_compteurCoutures, const t_polygone_2d& p_contour2D,
                                  t_polygone_2d& pv_coins2D, const t_polygone_3d& p_contour3D,
                                  t_polygone_3d& pv_coins3D, const t_liste_entiers& p_positionsCoutures,
                                  const t_liste_entiers& p_positionsVirtuelles, t_polygone_3d& pv_finsLattes,
                                  const MeshPlane& p_plan) {
    const int32_t n = MeshStationCount(f_facteur_precision_maillage);
    GeneratrixCrossings records;
    LayGeneratrices(p_contour2D, pv_coins2D, p_positionsCoutures, records);

    auto rangA = std::make_unique<t_liste_Infopoint>();
    auto rangB = std::make_unique<t_liste_Infopoint>();
    // A copy of the corners taken now: the corners added at the ends below are not inserted.
    t_polygone_3d coins(pv_coins3D);
    bool succes = true;
    const auto noeudA = [&](int32_t p_position, t_vect3 p, int8_t p_origine) {
        AddRowSeamNode(pv_maillage, pv_compteurCoutures, *rangA, p_position, p, p_origine);
    };
    const auto noeudB = [&](int32_t p_position, t_vect3 p, int8_t p_origine) {
        AddRowSeamNode(pv_maillage, pv_compteurCoutures, *rangB, p_position, p, p_origine);
    };

    const bool coutures = suit_les_coutures(f_methodeMailleur);
    if (coutures) {
        const int32_t count = p_contour3D.GetCount();
        const auto fragment = [&](int32_t a, int32_t b) { return p_contour3D.fragment3d(a, b); };
        std::unique_ptr<t_polygone_3d> F1;
        std::unique_ptr<t_polygone_3d> F2;
        const t_liste_entiers& s = p_positionsCoutures;
        const t_liste_entiers& q = p_positionsVirtuelles;
        if (s.GetCount() == 0 && q.GetCount() >= 4) {
            F1 = fragment(q.Items(0), q.Items(1));
            F2 = fragment(q.Items(2), q.Items(3));
        } else if (s.GetCount() == 4) {
            const float seuil = f_SeamToSeamCornerAngleThresholdRad;
            if (seuil >= kSeuilAngleCoinsMin) {
                F1 = p_contour3D.fragmentAvecSeuilAngle(s.Items(0), s.Items(1), seuil);
                F2 = p_contour3D.fragmentAvecSeuilAngle(s.Items(2), s.Items(3), seuil);
            } else {
                F1 = fragment(s.Items(0), s.Items(1));
                F2 = fragment(s.Items(2), s.Items(3));
            }
        } else if (s.GetCount() == 2) {
            F1 = fragment(s.Items(0), s.Items(1));
            if (q.GetCount() == 0) {
                F2 = fragment(s.Items(1) + 1, count - 2);
            } else if (q.GetCount() >= 2) {
                F2 = fragment(q.Items(0), q.Items(q.GetCount() - 1));
            } else {
                std::unique_ptr<t_polygone_3d> avant = fragment(s.Items(1), q.Items(0));
                std::unique_ptr<t_polygone_3d> apres = fragment(q.Items(0), count - 2);
                F2 = longueur(avant.get()) > longueur(apres.get()) ? std::move(avant) : std::move(apres);
            }
        }
        if (F1 && F2 && F1->GetCount() > 0 && F2->GetCount() > 0) {
            ResamplePoly3dKeepingCorners(*F1, n, kAngleCoinsReechantillonnage);
            ResamplePoly3dKeepingCorners(*F2, n, kAngleCoinsReechantillonnage);
            const t_vect2 p1 = ProjectToMeshPlane(p_plan, F1->Items(1));
            const t_vect2 p2 = ProjectToMeshPlane(p_plan, F1->Items(2));
            const t_vect2 q2 = ProjectToMeshPlane(p_plan, F2->Items(n - 2));
            const t_vect2 q3 = ProjectToMeshPlane(p_plan, F2->Items(n - 3));
            const float sens =
                vect2_signed_distance_to_line(p2, p1, q2) + vect2_signed_distance_to_line(q3, p1, q2);
            // The fragments' end points are the seams' ends: kept only for MAILLAGE_COUTURE_PLUS.
            const int32_t bord = f_methodeMailleur == t_methode_maillage::MAILLAGE_COUTURE_PLUS ? 0 : 1;
            for (int32_t j = bord; j <= n - 1 - bord; ++j) {
                const int32_t k = sens > 0.0f ? j : n - 1 - j;
                const t_polygone_3d& premier = sens > 0.0f ? *F1 : *F2;
                const t_polygone_3d& second = sens > 0.0f ? *F2 : *F1;
                noeudA(-1, premier.Items(k), kNoeudSurCouture);
                noeudB(-1, second.Items(n - 1 - k), kNoeudSurCouture);
            }
        }
    } else {
        completer_extremites(*this, p_contour2D, p_contour3D, pv_coins2D, pv_coins3D, records);
        for (int32_t i = 0; i < records.GetCount(); ++i) {
            noeudA(-1,
                   croisement3D(p_contour3D, records.a1.Items(i), records.b1.Items(i), records.f1.Items(i)),
                   kNoeudHorsCouture);
            noeudB(-1,
                   croisement3D(p_contour3D, records.a2.Items(i), records.b2.Items(i), records.f2.Items(i)),
                   kNoeudHorsCouture);
        }
    }

    if (pv_maillage.GetNoeuds_coutures().GetCount() > 0 && rangA->GetCount() >= 2 &&
        rangB->GetCount() == rangA->GetCount())
        succes = inserer_coins(*this, pv_maillage, pv_compteurCoutures, *rangA, *rangB, coins, pv_finsLattes,
                               p_plan, coutures);

    AppendPanelSeamRows(pv_maillage, std::move(rangA), std::move(rangB));
    return succes;
}

} // namespace tv
