// The internal contour of each panel of a zone: the closed outline of the panel made of stretches
// of its bounding seams and of the zone outline, in the reference plane and on the sail, with and
// without the seam overlaps, its corners, where its seams lie on it and the ends of the virtual
// seams (outline stretches that stand for a missing seam when the panel is meshed). Each panel is
// built on its first read and kept until the zone is invalidated.
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "panels/panel_contour.h"
#include "platform/exceptions.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace tv {

namespace {

// The search distance within which a virtual seam end moves to a sharp contour point, unless a
// zone seam above the zone overlaps further.
constexpr float kDistanceAccrocheFinVirtuelle = 0.05f;
// The turn (radians) that makes a contour point sharp for that search: pi / 5.
constexpr float kAngleAccrocheFinVirtuelle = 0.6283185f;
// A virtual seam shorter than the real seam's chord divided by this (in squared distances: a
// twentieth of the chord) keeps no end on the seam.
constexpr float kRapportVirtuelleCourte = 400.0f;

// The sense of the walk around a lone seam, turned when the panel would lie on the side of the
// seam p_voisine: p_couture's chord leaves a point of the panel's outline stretch and a point
// half way along p_voisine on its same side.
bool sens_oppose_a_la_voisine(bool p_sens, t_couture& p_couture, t_couture& p_voisine,
                              t_contour_zone& p_contour, const t_polygone_2d& p_outline) {
    // An ip2 that is no index of the outline gives no point to test the panel's side with, so the
    // sense comes back unchanged.
    const int32_t ip2 = p_couture.Getip2();
    if (ip2 < 0 || ip2 >= p_outline.GetCount())
        return p_sens;
    const t_vect2 A = p_contour.Projeter_Point3d_Sur_PlanRef(p_couture.GetPDebut());
    const t_vect2 B = p_contour.Projeter_Point3d_Sur_PlanRef(p_couture.GetPFin());
    const t_polygone_3d& poly = p_voisine.Getpolygone3d();
    const t_vect2 P =
        p_contour.Projeter_Point3d_Sur_PlanRef(poly.PointaRel(0.5f, poly.longueur_dev(), false));
    // The point two outline steps from ip2, in the sense of the walk, stands for the side the
    // panel would take; ip2 itself sits at the seam's end and tells nothing about the side.
    const t_vect2 Q = p_outline.get_element(p_outline.IndiceDistantIncr(ip2, p_sens ? 2 : -2, true));
    // P and Q on the same side of the chord mean that the walk would go round the neighbouring
    // seam, so the sense is turned; on opposite sides it stands.
    return vect2_right_of_line(A, B, P) == vect2_right_of_line(A, B, Q) ? !p_sens : p_sens;
}

// The corners the walk since the corner count p_depuis added become virtual seam ends.
void coins_en_fins_virtuelles(PanelContourLists& pv_lists, int32_t p_depuis) {
    // The entries copied are contour indices, not points, so a step that later inserts points
    // ahead of them has to shift them too, as BuildPanelInternalContours does after
    // PlaceSeamOverlaps.
    for (int32_t k = p_depuis; k < pv_lists.f_coins.GetCount(); ++k)
        pv_lists.f_finsVirtuelles.ajouter(pv_lists.f_coins.get_valeur(k));
}

// Moves each virtual seam end to the sharpest contour point near it, stopping at the other ends
// and at the sail's corners.
void accrocher_fins_virtuelles(t_arbre_zones& p_zone, PanelContourLists& pv_lists) {
    t_contour_zone* contour = p_zone.Getcontour();
    const t_polygone_2d& C2 = pv_lists.f_contour2d;
    const int32_t n = C2.GetCount();
    if (contour == nullptr || n == 0)
        return;

    // The sail's corners, from the root zone of its battens plan.
    std::vector<t_vect2> coinsVoile;
    // Contour indices of the sail corners this panel has; the search for sharp points below may
    // not pass them.
    t_liste_indice Kc;
    ISailContext* voile = p_zone.GetVoile();
    t_plan_de_coupe* lattes = voile != nullptr ? voile->GetPlanOfKind(kPlanKindBattens) : nullptr;
    t_arbre_zones* racineLattes = lattes != nullptr ? lattes->Getarbre_zones() : nullptr;
    const t_contour_zone* contourLattes = racineLattes != nullptr ? racineLattes->Getcontour_zone() : nullptr;
    if (contourLattes != nullptr && contourLattes->Getcoins() != nullptr)
        for (const t_vect3& P : contourLattes->Getcoins()->Elements())
            coinsVoile.push_back(contour->Projeter_Point3d_Sur_PlanRef(P));
    // The last projected corner gives no stop here, though the nearest-corner distance further
    // down does count it.
    for (size_t c = 0; c + 1 < coinsVoile.size(); ++c) {
        const int32_t j = C2.trouveIndicePointPlusProche(coinsVoile[c]);
        // A non-empty contour has a nearest point to a corner however far away it is, so this
        // distance decides whether the panel really has the corner.
        if (j >= 0 && vect2_distance_sq(C2.get_element(j), coinsVoile[c]) < kCoinVoileDistanceSq)
            Kc.ajouter(j);
    }

    // The search reaches as far as the widest overlap of the zone seams above the zone.
    float t0 = kDistanceAccrocheFinVirtuelle;
    auto* racine = static_cast<t_arbre_zones*>(p_zone.GetZoneRacinePlan());
    t_arbre_zones* zone = &p_zone;
    // Climbs one parent at a time by looking up the current zone's identifier from the root; the
    // depth limit ends the climb even if the lookups never run out of parents.
    for (int32_t profondeur = 0; racine != nullptr && zone != nullptr && profondeur < kMaxZoneTreeDepth;
         ++profondeur) {
        t_arbre_zones* parent = nullptr;
        t_arbre_zones* layer = nullptr;
        if (!racine->rechercher_parent_arbre_par_identificateurZone(zone->f_identificateurZone, parent, layer,
                                                                    false) ||
            parent == nullptr)
            break;
        // The distance only grows: overlaps of 0.02 and 0.08 above the zone give 0.08, while 0.02
        // alone leaves the starting 0.05.
        for (const t_arbre_zones* ancetre : {parent, layer})
            if (ancetre != nullptr && ancetre->f_couture_fille != nullptr)
                t0 = std::max(t0, ancetre->f_couture_fille->Getrecouvrement());
        zone = parent;
    }

    t_liste_indice& V = pv_lists.f_finsVirtuelles;
    // V is rewritten in place, so an end handled later sees the earlier ones at their new
    // positions; changing the order can change the result.
    for (int32_t iv = 0; iv < V.GetCount(); ++iv) {
        const int32_t v = V.get_valeur(iv);
        if (v < 0 || v >= n)
            continue;
        t_liste_indice arrets;
        // Entries equal to v are left out so that the end does not stop its own search. Two ends
        // may therefore land on one point, which BuildPanelInternalContours reduces to one
        // afterwards.
        for (int32_t j = 0; j < V.GetCount(); ++j)
            if (V.get_valeur(j) != v)
                arrets.ajouter(V.get_valeur(j));
        for (int32_t j = 0; j < Kc.GetCount(); ++j)
            arrets.ajouter(Kc.get_valeur(j));
        // Near a sail corner the search stays within half the segments around the end.
        float t = t0;
        if (!coinsVoile.empty()) {
            float dMin = -1.0f;
            for (const t_vect2& c : coinsVoile) {
                const float d = vect2_distance(C2.get_element(v), c);
                if (dMin < 0.0f || d < dMin)
                    dMin = d;
            }
            // With t0 at 0.05, a sail corner 0.03 away and a shortest neighbouring segment of
            // 0.04, the reach drops to 0.02, too short to get to the next contour point along that
            // segment.
            if (dMin < t)
                t = std::min(t, 0.5f * C2.longueurMinSegmentsAdjacentsNonNuls(v));
        }
        V.SET_valeur(iv, C2.FindPositionPointAnguleuxPlusProche(v, kAngleAccrocheFinVirtuelle, t, n, n, false,
                                                                true, true, -1, &arrets, true, true));
    }
}

} // namespace

// Takes the caches by value and moves them into the zone. A default PanelContourCaches already
// holds its polygons, so storing one gives the panel empty contours that can still be read.
void store_panel_contours(t_arbre_zones& z, int32_t i, PanelContourCaches p_caches) {
    z.f_contoursInternes->set_element(i, std::move(p_caches.contour));
    z.f_contoursInternesSansRecou->set_element(i, std::move(p_caches.contourSansRecou));
    z.f_coinsInternes->set_element(i, std::move(p_caches.coins));
    z.f_coinsInternesAvecRecou->set_element(i, std::move(p_caches.coinsRecou));
    z.f_contoursInternes3D->set_element(i, std::move(p_caches.contour3d));
    z.f_contoursInternes3DSansRecou->set_element(i, std::move(p_caches.contour3dSansRecou));
    z.f_coinsInternes3D->set_element(i, std::move(p_caches.coins3d));
    z.f_coinsInternes3DAvecRecou->set_element(i, std::move(p_caches.coins3dRecou));
    z.f_indicesPositionsCoutureSurContourInterne->Get_liste(i)->transfererFrom(p_caches.positions);
    z.f_indicesPositionsCoutureSurContourInterneSansRecou->Get_liste(i)->transfererFrom(
        p_caches.positionsSansRecou);
    z.f_indicesPositionCoutureVirtuelleSurContourInterne->Get_liste(i)->transfererFrom(
        p_caches.finsVirtuelles);
    // Set last, since PreparerContoursInternes takes this flag as the sign that each list above is
    // filled for the panel.
    z.f_contoursEtCoinsInternes_ok->SET_valeur(i, true);
}

// ---------------------------------------------------------------------------------------------
// Accessors
// ---------------------------------------------------------------------------------------------

void t_arbre_zones::PreparerContoursInternes(int32_t p_indice) {
    // The flag list has one entry per panel, so its count is the valid range; outside it the
    // accessors throw instead of building.
    if (p_indice < 0 || p_indice >= f_contoursEtCoinsInternes_ok->GetCount())
        throw EListError::IndexOutOfBounds(p_indice);
    // The delimitation settings are read at the moment of the build. Once the flag is set, a
    // change to them has no effect on this panel until the flag is cleared.
    if (!f_contoursEtCoinsInternes_ok->GET_valeur(p_indice))
        BuildPanelInternalContours(p_indice, GetTypeDelimitationPanneau(), GetOptionDelimitationPanneau(),
                                   GetIndicePointReferencePanneauPourPose2());
}

// The reference is to the cached polygon, which another build of the same panel replaces, so
// callers should read it again rather than keep it.
const t_polygone_2d& t_arbre_zones::get_contour_interne(int32_t p_indice) {
    PreparerContoursInternes(p_indice);
    return *f_contoursInternes->get_element(p_indice);
}

const t_polygone_2d& t_arbre_zones::get_contour_interneSansRecou(int32_t p_indice) {
    PreparerContoursInternes(p_indice);
    return *f_contoursInternesSansRecou->get_element(p_indice);
}

const t_polygone_2d& t_arbre_zones::get_coins_interne(int32_t p_indice) {
    PreparerContoursInternes(p_indice);
    return *f_coinsInternes->get_element(p_indice);
}

const t_polygone_2d& t_arbre_zones::get_coins_interne_avec_recou(int32_t p_indice) {
    PreparerContoursInternes(p_indice);
    return *f_coinsInternesAvecRecou->get_element(p_indice);
}

const t_polygone_3d& t_arbre_zones::get_coins_interne3D(int32_t p_indice) {
    PreparerContoursInternes(p_indice);
    return *f_coinsInternes3D->get_element(p_indice);
}

const t_polygone_3d& t_arbre_zones::get_coins_interne3D_avec_recou(int32_t p_indice) {
    PreparerContoursInternes(p_indice);
    return *f_coinsInternes3DAvecRecou->get_element(p_indice);
}

// A flat list of pairs: entries 2j and 2j + 1 are the start and end indices of the j-th bounding
// seam on the contour with overlaps.
const t_liste_entiers& t_arbre_zones::Get_indicesPositionsCoutureSurContourInterne(int32_t p_indice) {
    PreparerContoursInternes(p_indice);
    return *f_indicesPositionsCoutureSurContourInterne->Get_liste(p_indice);
}

// Holds fewer than two indices when ends have merged or one has been dropped, so callers must
// check the count before taking a pair.
const t_liste_entiers& t_arbre_zones::Get_indicesPositionCoutureVirtuelleSurContourInterne(int32_t p_indice) {
    PreparerContoursInternes(p_indice);
    return *f_indicesPositionCoutureVirtuelleSurContourInterne->Get_liste(p_indice);
}

// Returns -1 for a zone that a seam divides, and when the point lies in none of the panels. With
// p_arbreProjection, p_u is a point of that tree's reference plane, not of this zone's.
int32_t t_arbre_zones::Get_Id_Panneau(t_vect2 p_u, t_arbre_zones* p_arbreProjection) {
    if (f_couture_fille != nullptr)
        return -1;
    t_contour_zone* plan = p_arbreProjection != nullptr ? p_arbreProjection->Getcontour() : nullptr;
    // A projection tree without a contour gives no plane to compare in; falling back on this
    // zone's own plane would test p_u in the wrong coordinates.
    if (p_arbreProjection != nullptr && plan == nullptr)
        return -1;
    // The search runs from the last panel down, so where two contours share an area, as they can
    // along an overlap, the higher index wins.
    for (int32_t i = GetNbPanneaux() - 1; i >= 0; --i) {
        if (plan == nullptr) {
            if (get_contour_interne(i).est_interieur(p_u))
                return i;
            continue;
        }
        const t_polygone_3d* contour3d = get_contour_interne3D(i);
        if (contour3d == nullptr)
            continue;
        const std::unique_ptr<t_polygone_2d> projete = plan->Projeter_Poly3d_Sur_PlanRef(*contour3d);
        if (projete != nullptr && projete->est_interieur(p_u))
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// The construction of one panel
// ---------------------------------------------------------------------------------------------

void t_arbre_zones::BuildPanelInternalContours(int32_t p_indice, int32_t p_typeDelimitation,
                                               int32_t p_optionDelimitation, int32_t p_indicePointReference) {
    if (p_indice < 0 || p_indice >= f_contoursEtCoinsInternes_ok->GetCount())
        throw EListError::IndexOutOfBounds(p_indice);
    // Types 2 and 3 have builders of their own and leave here; the rest of the method handles
    // delimitation by seams.
    if (p_typeDelimitation == 2) {
        BuildPatchBlockPanelContour(p_indice, p_indicePointReference);
        return;
    }
    if (p_typeDelimitation == 3) {
        BuildStrapPanelContour(p_indice);
        return;
    }
    t_contour_zone* contour = Getcontour();
    if (contour == nullptr || contour->Getpolygone() == nullptr) {
        // Storing empty caches also sets the built flag, so a zone without an outline is not tried
        // again at each read.
        store_panel_contours(*this, p_indice, {});
        return;
    }

    // The seams that bound the panel: F, and G on its other side unless the panel is the first
    // or the last.
    const int32_t n = NbCoutures();
    const int32_t i = p_indice;
    const int32_t k = p_typeDelimitation;
    t_couture* F = nullptr;
    t_couture* G = nullptr;
    bool dernier = false;
    if (n > 0) {
        // The first panel has seam 0 alone on its contour; G is fetched only to tell on which side
        // of F the panel lies.
        if (i == 0) {
            F = get_couture(0);
            G = n > 1 ? get_couture(1) : nullptr;
        } else if (k == 1) {
            // Type 1 takes the seams after the first in pairs. With n = 4, panel 0 has seam 0,
            // panel 1 has seams 2 and 1, and panel 2, the last, has seam 3 with seam 2 as its
            // guide.
            dernier = n % 2 == 0 && i == n / 2;
            F = get_couture(dernier ? 2 * i - 1 : 2 * i);
            G = get_couture(dernier ? 2 * i - 2 : 2 * i - 1);
        } else if (i < n) {
            // In the other types panel i lies between seams i - 1 and i, so n seams bound n + 1
            // panels.
            F = get_couture(i);
            G = get_couture(i - 1);
        } else {
            F = get_couture(n - 1);
            G = n > 1 ? get_couture(n - 2) : nullptr;
            dernier = true;
        }
    }

    const ZoneOutlineLists outline(*contour);
    const t_polygone_2d& O = outline.f_polygone2d;
    PanelContourLists w;
    std::vector<t_couture*> coutures;
    std::vector<bool> sens;
    bool sensParcours = false;
    const bool sansScript = f_scriptDecoupe->GetCount() == 0;

    if (n == 0) {
        w.f_contour2d.transfererFrom(O);
        w.f_contour3d.transfererFrom(outline.f_polygone3d);
        w.f_coins.transfererFrom(outline.f_coins);
        w.f_coinsRecou.transfererFrom(outline.f_coinsRecou);
        virtual_ends_from_corners(*contour->Getindices_coins(), outline.f_polygone3d, w.f_finsVirtuelles);
    } else if (n == 1 || (k == 1 && i == 0)) {
        t_couture& s0 = *get_couture(0);
        // The seam goes in first and forward, from ip1 to ip2, so it starts at contour index 0 and
        // the outline stretch follows it.
        AppendSeamToContour(w, s0, true);
        w.f_debutsCoutures.ajouter(0);
        w.f_finsCoutures.ajouter(w.f_contour2d.GetCount() - 1);
        sensParcours = ChooseOutlineWalkDirection(s0.Getpolygone2d_projection(), s0.Getip1(), s0.Getip2(), O);
        // Panel 1 of a single seam is the other side of the same cut, so it takes the opposite
        // outline stretch.
        if (i == 1)
            sensParcours = !sensParcours;
        // Seam 2 is the far side of panel 1, so panel 0 must not lie towards it. A zone with a
        // cutting script keeps the sense chosen above.
        if (k == 1 && i == 0 && n >= 3 && sansScript)
            sensParcours = sens_oppose_a_la_voisine(sensParcours, s0, *get_couture(2), *contour, O);
        // Counted after the seam is in, so that corners the seam brought do not become virtual
        // ends.
        const int32_t avant = w.f_coins.GetCount();
        // WalkZoneOutline takes the index to reach before the index to leave from: this stretch
        // runs from ip2 back to ip1 and so closes the loop.
        WalkZoneOutline(w, sensParcours, s0.Getip1(), s0.Getip2(), outline);
        coins_en_fins_virtuelles(w, avant);
        w.f_contour2d.fermer();
        w.f_contour3d.fermer();
        coutures = {&s0};
        sens = {true};
    } else {
        AppendSeamToContour(w, *F, true);
        w.f_debutsCoutures.ajouter(0);
        w.f_finsCoutures.ajouter(w.f_contour2d.GetCount() - 1);
        bool sensG = false;
        OrderTwoBoundingSeams(*F, *G, O, k == 1 && p_optionDelimitation == 1 && (i == 0 || dernier),
                              sensParcours, sensG);
        if (i > 0 && !dernier) {
            // G may be walked backwards; its start and end on the outline then change places, and
            // both outline stretches must use the swapped pair.
            const int32_t debutG = sensG ? G->Getip1() : G->Getip2();
            const int32_t finG = sensG ? G->Getip2() : G->Getip1();
            WalkZoneOutline(w, sensParcours, debutG, F->Getip2(), outline);
            w.f_debutsCoutures.ajouter(w.f_contour2d.GetCount());
            // When the append reports true, G begins on the point already at the end of the
            // contour: with 12 points before it, its start is 11 instead of 12.
            if (AppendSeamToContour(w, *G, sensG))
                w.f_debutsCoutures.SET_valeur(1, w.f_debutsCoutures.get_valeur(1) - 1);
            w.f_finsCoutures.ajouter(w.f_contour2d.GetCount() - 1);
            WalkZoneOutline(w, sensParcours, F->Getip1(), finG, outline);
            w.f_contour2d.fermer();
            w.f_contour3d.fermer();
            coutures = {F, G};
            sens = {true, sensG};
        } else {
            if (k != 1) {
                // The sense just found encloses the strip between F and G; the first and last
                // panels lie on the other side of F.
                sensParcours = !sensParcours;
            } else if (dernier) {
                // Type 1 with i == 0 was handled in the lone seam case, so this is the last panel.
                // Seam n - 3 is the far side of the panel before it, as seam 2 is for panel 0.
                sensParcours =
                    !ChooseOutlineWalkDirection(F->Getpolygone2d_projection(), F->Getip1(), F->Getip2(), O);
                if (n >= 3 && sansScript)
                    sensParcours =
                        sens_oppose_a_la_voisine(sensParcours, *F, *get_couture(n - 3), *contour, O);
            }
            const int32_t avant = w.f_coins.GetCount();
            WalkZoneOutline(w, sensParcours, F->Getip1(), F->Getip2(), outline);
            coins_en_fins_virtuelles(w, avant);
            w.f_contour2d.fermer();
            w.f_contour3d.fermer();
            // Beside a single corner the virtual seam is the longer of the two stretches.
            if (w.f_finsVirtuelles.GetCount() == 1 && w.f_coins.GetCount() >= 2) {
                const int32_t v = w.f_finsVirtuelles.get_valeur(0);
                const int32_t fin = w.f_contour3d.GetCount() - 1;
                const int32_t k1 = w.f_coins.get_valeur(1);
                const float L1 = w.f_contour3d.longueur_dev_entre(k1, v);
                const float L2 = w.f_contour3d.longueur_dev_entre(v, fin);
                // With 3.0 from k1 to v and 1.2 from v to the end, the pair becomes k1, v; the
                // other way round it becomes v, fin. Either way the indices stay in contour order.
                if (L2 <= L1)
                    w.f_finsVirtuelles.inserer(k1, 0);
                else
                    w.f_finsVirtuelles.ajouter(fin);
            }
            coutures = {F};
            sens = {true};
        }
    }

    RemoveContourDuplicates(w);

    PanelContourCaches r;
    // The versions without overlaps must be taken before PlaceSeamOverlaps changes w. The lists in
    // w stay in use after transfererFrom.
    r.contourSansRecou->transfererFrom(w.f_contour2d);
    r.contour3dSansRecou->transfererFrom(w.f_contour3d);
    // Copies, because the seam positions in w follow the contour with overlaps from here on.
    const t_liste_indice debutsSansRecou = w.f_debutsCoutures;
    const t_liste_indice finsSansRecou = w.f_finsCoutures;

    if (n > 0 && w.f_contour2d.GetCount() > 0) {
        const int32_t avant = w.f_contour2d.GetCount();
        PlaceSeamOverlaps(w, sensParcours, sens, coutures, *this, outline);
        const int32_t m = w.f_contour2d.GetCount() - avant;
        // Virtual ends exist here only on panels with one bounding seam, which comes first in the
        // contour, so points added for it push the outline stretch up: from 40 to 46 points, end
        // 25 becomes 31.
        for (int32_t j = 0; j < w.f_finsVirtuelles.GetCount(); ++j)
            w.f_finsVirtuelles.SET_valeur(j, w.f_finsVirtuelles.get_valeur(j) + m);
        // The overlap may have moved the first point, so the closing repeat is set to it again.
        if (w.f_contour2d.GetCount() > 0)
            w.f_contour2d.set_element(w.f_contour2d.GetCount() - 1, w.f_contour2d.premier());
    }

    // Runs after the shift, since the search reads these indices on the contour with overlaps.
    if (w.f_finsVirtuelles.GetCount() > 0)
        accrocher_fins_virtuelles(*this, w);

    w.f_coins.trierEtRetirerDoublon();
    w.f_coinsRecou.trierEtRetirerDoublon();
    // The 2D and 3D corners come from one index list and so match entry for entry. They are stored
    // as points before the next cleanup of the contour can renumber anything.
    corners_at_indices(w, w.f_coins, *r.coins, *r.coins3d);
    corners_at_indices(w, w.f_coinsRecou, *r.coinsRecou, *r.coins3dRecou);
    RemoveContourDuplicates(w);
    remove_corner_duplicates(*r.coins, *r.coins3d, nullptr);
    remove_corner_duplicates(*r.coinsRecou, *r.coins3dRecou, nullptr);

    for (int32_t j = 0; j < w.f_debutsCoutures.GetCount() && j < w.f_finsCoutures.GetCount(); ++j) {
        r.positions.ajouter(w.f_debutsCoutures.get_valeur(j));
        r.positions.ajouter(w.f_finsCoutures.get_valeur(j));
    }
    // These pairs index the contour without overlaps and must not be used on the other one.
    for (int32_t j = 0; j < debutsSansRecou.GetCount() && j < finsSansRecou.GetCount(); ++j) {
        r.positionsSansRecou.ajouter(debutsSansRecou.get_valeur(j));
        r.positionsSansRecou.ajouter(finsSansRecou.get_valeur(j));
    }

    // Two virtual ends on one point are one; an end on the seam of a virtual seam much shorter
    // than the seam goes.
    t_liste_indice& V = w.f_finsVirtuelles;
    if (V.GetCount() == 2) {
        const int32_t v0 = V.get_valeur(0);
        const int32_t v1 = V.get_valeur(1);
        if (v0 == v1) {
            V.supprimer_element(1);
        } else if (r.positions.GetCount() == 2) {
            // One pair of positions means one bounding seam, the case where a virtual seam faces a
            // real one.
            const int32_t s0 = r.positions.get_valeur(0);
            const int32_t e0 = r.positions.get_valeur(1);
            const t_polygone_2d& C2 = w.f_contour2d;
            const float ds = vect2_distance_sq(C2.get_element(s0), C2.get_element(e0));
            const float dv = vect2_distance_sq(C2.get_element(v0), C2.get_element(v1));
            int32_t retirer = -1;
            // Only the first match goes, so one virtual end is left in the list.
            if (v0 == s0)
                retirer = 0;
            else if (v1 == s0)
                retirer = 1;
            else if (v0 == e0)
                retirer = 0;
            else if (v1 == e0)
                retirer = 1;
            // For a seam chord of 2.0, ds is 4.0 and the limit 0.01: a virtual seam of 0.08 (dv =
            // 0.0064) loses its end on the seam, one of 0.12 (0.0144) keeps both.
            if (retirer >= 0 && ds / kRapportVirtuelleCourte > dv)
                V.supprimer_element(retirer);
        }
    }

    r.contour->transfererFrom(w.f_contour2d);
    r.contour3d->transfererFrom(w.f_contour3d);
    r.finsVirtuelles.transfererFrom(V);
    store_panel_contours(*this, p_indice, std::move(r));
}

} // namespace tv
