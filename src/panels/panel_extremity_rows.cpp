// The ends of a panel mesh: the outline beyond each end of the two seam rows paired onto them,
// its middle point in the end's extremity row, and for seam-to-seam-plus meshes the flat strip
// between each end edge and a chord across the seams.
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/intersections.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "panels/panel_mesh_lines.h"
#include "panels/panel_rows.h"
#include "rig/records/orientation2d.h"
#include "seams/a_developper.h"
#include "seams/mizaplat.h"
#include "zones/arbre_zones.h"
#include "zones/order_points_shortest_path.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace tv {

namespace {

// The chord of a seam-to-seam-plus strip starts this far along the seams and moves in by the
// step until clear of the end edge, at most to the limit.
constexpr float kFractionCordeDepart = 0.05f;
constexpr float kFractionCordeLimite = 0.6f;
constexpr float kFractionCordePas = 0.01f;
constexpr float kQuartEcart = 0.25f;

// The rows' nodes are compared from the end being closed: index k counted from that end.
struct Bout {
    t_3dAdevelopper& maillage;
    t_liste_Infopoint& rang;
    bool debut;
    int32_t indice(int32_t k) const { return debut ? k : rang.GetCount() - 1 - k; }
    t_vect3 noeud(int32_t k) const { return RowNode(maillage, rang, indice(k)); }
    // The first node from the end at squared distance 1e-12 or more from the end node; the far
    // end node when none is.
    t_vect3 suivant() const {
        const t_vect3 N0 = noeud(0);
        for (int32_t k = 1; k < rang.GetCount(); ++k)
            if (vect3_distance_sq(noeud(k), N0) >= kNoeudsConfondusSq)
                return noeud(k);
        return noeud(rang.GetCount() - 1);
    }
};

void ajouter_au_bout(Bout& p_bout, int32_t& pv_compteur, t_vect3 p_point) {
    AddRowSeamNode(p_bout.maillage, pv_compteur, p_bout.rang, p_bout.debut ? 0 : -1, p_point,
                   kNoeudExtremiteRang);
}

void ajouter_noeud_extremite(t_3dAdevelopper& pv_maillage, int32_t& pv_compteur, t_liste_Infopoint& pv_rang,
                             t_vect3 p_point) {
    pv_maillage.Ajouter_Noeud_extremites(p_point);
    pv_rang.Ajouter_element_Infopoint(pv_compteur, 1, 1, 0, 0, kNoeudExtremiteRang);
    ++pv_compteur;
}

// The seam-to-seam-plus strip of one end: the chord across the two rows' polylines a fraction in
// from the end (moved in until clear of the end edge p_haut, row A's side first) laid on the
// sail, and the strip between the edge and the chord developed flat, mirrored at the finish.
// Gives the chord's ends on rows A and B.
void developper_bande(t_arbre_zones& p_zone, const t_polygone_3d& p_haut, const t_polygone_3d& p_polyA,
                      const t_polygone_3d& p_polyB, bool p_debut, t_polygone_2d& pv_aPlat, t_vect3& pv_Xa,
                      t_vect3& pv_Xb, const MeshPlane& p_plan) {
    const float longueurA = p_polyA.longueur_dev();
    const float longueurB = p_polyB.longueur_dev();
    float r = kFractionCordeDepart;
    const auto corde = [&]() {
        const float f = p_debut ? r : 1.0f - r;
        pv_Xa = p_polyA.PointaRel(f, longueurA, false);
        pv_Xb = p_polyB.PointaRel(f, longueurB, false);
    };
    // The chord is clear of the end edge when every edge point lies on one side of it, a quarter
    // of the smaller end gap away at least.
    const auto degagee = [&]() {
        const t_vect2 q = p_zone.ProjectToMeshPlane(p_plan, pv_Xa);
        const t_vect2 rr = p_zone.ProjectToMeshPlane(p_plan, pv_Xb);
        const t_vect2 e0 = p_zone.ProjectToMeshPlane(p_plan, p_haut.premier());
        const t_vect2 eN = p_zone.ProjectToMeshPlane(p_plan, p_haut.dernier());
        const float ecart = std::min(vect2_distance(e0, q), vect2_distance(eN, rr));
        const float s0 = vect2_signed_distance_to_line(e0, q, rr);
        for (const t_vect3& p : p_haut.Elements()) {
            const float si = vect2_signed_distance_to_line(p_zone.ProjectToMeshPlane(p_plan, p), q, rr);
            if (std::fabs(si) < ecart * kQuartEcart || si * s0 < 0.0f)
                return false;
        }
        return true;
    };
    corde();
    if (p_haut.GetCount() == 0)
        return;
    while (r < kFractionCordeLimite && !degagee()) {
        r += kFractionCordePas;
        corde();
    }
    // As many chord points as edge points, laid on the sail along the zone's local normal.
    const int32_t m = p_haut.GetCount();
    t_polygone_3d bas;
    for (int32_t k = 0; k < m; ++k) {
        const float f = m > 1 ? static_cast<float>(k) / static_cast<float>(m - 1) : 0.0f;
        bool dehors = false;
        ptr_triangleSurface triangle = nullptr;
        bas.ajouter(p_zone.Point3d_To_Surface_WithLocalNormalVect(
            vect3_add_scaled(pv_Xa, vect3_sub(pv_Xa, pv_Xb), f), dehors, triangle));
    }
    DevelopStripBetweenPolylines(p_haut, bas, pv_aPlat, !p_debut);
}

} // namespace

bool t_arbre_zones::BuildExtremityRows(t_3dAdevelopper& pv_maillage, int32_t& pv_compteurExtremites,
                                       const MeshPlane& p_plan, int32_t p_compteurExtremites0,
                                       int32_t p_compteurCoutures0, const t_polygone_3d& p_contour3D,
                                       t_polygone_3d& pv_finsLattes, t_polygone_3d& pv_coins3D,
                                       t_polygone_2d& pv_coins2D, int32_t& pv_compteurCoutures) {
    const auto fermes = [&]() {
        return pv_coins2D.GetCount() == 0 ||
               vect2_equal_tol(pv_coins2D.premier(), pv_coins2D.dernier(), kMemePoint);
    };
    // Corners appended after the closing point are seen once by the loops over 0 .. count - 2.
    if (!fermes()) {
        pv_coins2D.Ajouter(pv_coins2D.dernier());
        if (pv_coins3D.GetCount() > 0)
            pv_coins3D.ajouter(pv_coins3D.dernier());
    }

    const bool plus = f_methodeMailleur == t_methode_maillage::MAILLAGE_COUTURE_PLUS;
    const int32_t nbRangs = pv_maillage.GetMailles_coutures().GetCount();
    t_liste_Infopoint& rangA = *pv_maillage.GetMailles_coutures().GetMaille(nbRangs - 2);
    t_liste_Infopoint& rangB = *pv_maillage.GetMailles_coutures().GetMaille(nbRangs - 1);
    t_polygone_3d polyA;
    t_polygone_3d polyB;
    std::array<std::unique_ptr<t_info_seamToSeamPlus>, 2> liens;
    // The end and reference points of each record: row A end, row B end, row A and B references.
    std::array<std::array<t_vect3, 4>, 2> pointsLiens{};
    if (plus) {
        rangA.AppendNodesToPolygon(pv_maillage, polyA);
        rangB.AppendNodesToPolygon(pv_maillage, polyB);
        for (auto& lien : liens)
            lien = std::make_unique<t_info_seamToSeamPlus>();
    }

    bool succes = true;
    const auto image = [&](t_vect3 p) { return ProjectToMeshPlane(p_plan, p); };
    const bool complets = rangA.GetCount() >= 2 && rangB.GetCount() >= 2;
    for (const bool debut : {true, false}) {
        auto rangExtremite = std::make_unique<t_liste_Infopoint>();
        if (!complets) {
            pv_maillage.Ajouter_Maille_extremites(std::move(rangExtremite));
            continue;
        }
        Bout bA{pv_maillage, rangA, debut};
        Bout bB{pv_maillage, rangB, debut};
        Bout autreA{pv_maillage, rangA, !debut};
        Bout autreB{pv_maillage, rangB, !debut};
        const t_vect3 A0 = bA.noeud(0);
        const t_vect3 B0 = bB.noeud(0);

        // The extremity polyline, from B0's side to A0's side at the start, from Alast's side to
        // Blast's side at the finish.
        t_polygone_3d E;
        if (plus) {
            if (debut)
                p_contour3D.FillPolyFragmentPoint(B0, A0, autreA.noeud(0), E);
            else
                p_contour3D.FillPolyFragmentPoint(A0, B0, autreA.noeud(0), E);
            E.retirer_doublons_consecutifs_seuilCarre(kPointsExtremiteConfondusSq);
            if (E.GetCount() == 1)
                E.vider();
            // The strip is developed from row A's side.
            t_polygone_3d haut(E);
            if (debut)
                haut.inverser();
            t_vect3 Xa{};
            t_vect3 Xb{};
            developper_bande(*this, haut, polyA, polyB, debut, *liens[debut ? 0 : 1]->PolyAPlat, Xa, Xb,
                             p_plan);
            pointsLiens[debut ? 0 : 1] = {A0, B0, Xa, Xb};
        } else {
            const t_vect2 a0 = image(A0);
            const t_vect2 b0 = image(B0);
            const float s = vect2_signed_distance_to_line(image(bA.noeud(1)), a0, b0) +
                            vect2_signed_distance_to_line(image(bB.noeud(1)), a0, b0);
            const bool o = debut ? s > 0.0f : s < 0.0f;
            const auto auDela = [&](t_vect3 p) {
                const t_vect2 c = image(p);
                // At the start beyond is left of a0 -> b0 when o holds; at the finish right.
                const bool gauche = IsCounterClockwise2D(a0, b0, c);
                const bool droiteOuSur = vect2_right_of_line(a0, b0, c);
                return debut ? (o ? gauche : droiteOuSur) : (o ? droiteOuSur : gauche);
            };
            const t_vect3 autreA0 = autreA.noeud(0);
            const t_vect3 autreB0 = autreB.noeud(0);
            const auto candidat = [&](t_vect3 c) {
                for (const t_vect3& p : E.Elements())
                    if (vect3_within_tol(p, c, kMemePoint))
                        return;
                if (vect3_distance_sq_to_segment(c, A0, B0) <
                    vect3_distance_sq_to_segment(c, autreA0, autreB0))
                    E.ajouter(c);
            };
            for (int32_t i = 0; i + 1 < pv_coins3D.GetCount(); ++i)
                if (auDela(pv_coins3D.Items(i)))
                    candidat(pv_coins3D.Items(i));
            for (const t_vect3& p : pv_finsLattes.Elements())
                if (auDela(p))
                    candidat(p);
            if (E.GetCount() >= 2)
                succes = OrderPointsShortestPath(A0, B0, E, !debut) != 0 && succes;
        }

        // Pairing: P[k] goes to row B at the start and row A at the finish, P[m-1-k] to the other.
        const int32_t m = E.GetCount();
        for (int32_t k = 0; k < m / 2; ++k) {
            const t_vect3 a = bA.noeud(0);
            const t_vect3 b = bB.noeud(0);
            const t_vect3 pA = E.Items(debut ? m - 1 - k : k);
            const t_vect3 pB = E.Items(debut ? k : m - 1 - k);
            const bool g = plus || vect3_angle(vect3_sub(a, bA.suivant()), vect3_sub(a, pA)) >
                                       std::numbers::pi_v<float> / 2;
            const bool h = plus || vect3_angle(vect3_sub(b, bB.suivant()), vect3_sub(b, pB)) >
                                       std::numbers::pi_v<float> / 2;
            if (!g && !h)
                continue;
            ajouter_au_bout(bA, pv_compteurCoutures, g ? pA : a);
            ajouter_au_bout(bB, pv_compteurCoutures, h ? pB : b);
        }
        if (m % 2 == 1) {
            ajouter_noeud_extremite(pv_maillage, pv_compteurExtremites, *rangExtremite, E.Items((m - 1) / 2));
        } else {
            const t_vect3 a = bA.noeud(0);
            const t_vect3 b = bB.noeud(0);
            const t_vect3 M = vect3_scale(vect3_add(a, b), 0.5f);
            if (vect3_distance(a, b) <= kMemePoint) {
                t_liste_vect3& noeuds = pv_maillage.GetNoeuds_coutures();
                noeuds.set_element(rangA.Items(bA.indice(0)).numero, M);
                noeuds.set_element(rangB.Items(bB.indice(0)).numero, M);
            } else {
                ajouter_au_bout(bA, pv_compteurCoutures, M);
                ajouter_au_bout(bB, pv_compteurCoutures, M);
            }
        }
        pv_maillage.Ajouter_Maille_extremites(std::move(rangExtremite));
    }

    while (!fermes()) {
        pv_coins2D.supprimer_element(pv_coins2D.GetCount() - 1);
        if (pv_coins3D.GetCount() > 0)
            pv_coins3D.supprimer_element(pv_coins3D.GetCount() - 1);
    }

    if (plus) {
        for (size_t l = 0; l < liens.size(); ++l) {
            t_info_seamToSeamPlus& lien = *liens[l];
            std::array<int32_t*, 4> indices{&lien.IndiceMaille0Ext, &lien.IndiceMaille1Ext,
                                            &lien.IndiceMaille0Ref, &lien.IndiceMaille1Ref};
            std::array<int32_t*, 4> types{&lien.TypeNoeudMaille0Ext, &lien.TypeNoeudMaille1Ext,
                                          &lien.TypeNoeudMaille0Ref, &lien.TypeNoeudMaille1Ref};
            for (size_t p = 0; p < 4; ++p) {
                if (!complets) {
                    // Nothing to name: the flattening never matches these.
                    *indices[p] = -1;
                    *types[p] = -1;
                    continue;
                }
                pv_maillage.RechercheNoeudLePlusProche(
                    pointsLiens[l][p], true, true, false, p_compteurCoutures0, p_compteurExtremites0, 0,
                    *indices[p], *types[p], false, t_vect3{0, 0, 0}, t_vect3{0, 0, 0});
            }
            pv_maillage.Getinfo_SeamToSeamPlus().Ajouter(std::move(liens[l]));
        }
    }
    return succes;
}

} // namespace tv
