// The outline of a battens-plan zone as its contour modifications change it: every outline point
// between two nodes moved across the stretch's chord by the depth of the stretch's curve (along
// the straight chord, or from the geodesic between the nodes), runs of moved points under a
// many-pole Bezier curve smoothed, the result lifted onto the surface, and the signed area between
// the outline as designed and the modified one.
#include "zones/arbre_zones.h"

#include "curves/courbe.h"
#include "curves/courbe_bezier.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/circles.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "surface/contour_zone.h"
#include "surface/surface_tarv.h"
#include "zones/modif_contour.h"
#include "zones/noeud_modif_contour.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

constexpr float kPrecisionGeodesiqueModif = 0.0001f;
constexpr int32_t kIterationsGeodesiqueModif = 30;
constexpr int32_t kDebugGeodesiqueAucun = 0;
// Runs of this many points or fewer are left as computed.
constexpr int32_t kPointsMaxRunNonLisse = 20;
// 2 degrees: the turn at both points of a pair that the smoothing replaces by their corner.
constexpr float kAngleMinLissage = 0.034906585f;
// A Bezier depth curve with more poles than this gives runs to smooth.
constexpr int32_t kPolesMaxSansLissage = 2;
constexpr t_vect3 kNormaleSansTriangle{0.0f, 0.0f, 1.0f};

// A run of modified outline points with the unmodified point on either side.
struct RunModifie {
    t_polygone_2d points;
    std::vector<int32_t> indices;
    bool aLisser = false;
};

// Where the line through p_a along p_da meets the line through p_b along p_db; false when they
// are parallel.
bool croisement_droites(t_vect2 p_a, t_vect2 p_da, t_vect2 p_b, t_vect2 p_db, t_vect2& pv_point) {
    const float det = p_da[0] * p_db[1] - p_da[1] * p_db[0];
    if (std::fabs(det) < kNegligibleLength)
        return false;
    const t_vect2 ab = point2d_difference(p_b, p_a);
    const float t = (ab[0] * p_db[1] - ab[1] * p_db[0]) / det;
    pv_point = {p_a[0] + t * p_da[0], p_a[1] + t * p_da[1]};
    return true;
}

// Pairs of neighbouring points that both turn by 2 degrees or more are replaced by the corner
// their outer segments meet at and the farther of the two, when that corner lies within twice
// their distance of both; the count stays.
void lisser_run(t_polygone_2d& pv_run) {
    const int32_t n = pv_run.GetCount();
    if (n <= kPointsMaxRunNonLisse)
        return;
    std::vector<float> angles(static_cast<size_t>(n), 0.0f);
    for (int32_t i = 1; i + 1 < n; ++i)
        angles[static_cast<size_t>(i)] = std::fabs(pv_run.AngleAuPoint(i, false, false));
    const auto P = [&](int32_t i) { return pv_run.Items(i); };
    std::vector<t_vect2> sortie;
    sortie.reserve(static_cast<size_t>(n));
    int32_t i = 0;
    while (i < n - 1) {
        t_vect2 X{};
        bool remplace = false;
        if (angles[static_cast<size_t>(i)] >= kAngleMinLissage &&
            angles[static_cast<size_t>(i + 1)] >= kAngleMinLissage &&
            croisement_droites(P(i), point2d_difference(P(i - 1), P(i)), P(i + 1),
                               point2d_difference(P(i + 2), P(i + 1)), X)) {
            const float g = vect2_distance(P(i), P(i + 1));
            const float dI = vect2_distance(X, P(i));
            const float dJ = vect2_distance(X, P(i + 1));
            if (dI < 2.0f * g && dJ < 2.0f * g) {
                remplace = true;
                if (dI < dJ) {
                    sortie.push_back(X);
                    sortie.push_back(P(i + 1));
                } else {
                    sortie.push_back(P(i));
                    sortie.push_back(X);
                }
                i += 2;
            }
        }
        if (!remplace) {
            sortie.push_back(P(i));
            ++i;
        }
    }
    sortie.push_back(P(n - 1));
    auto edition = pv_run.Edit();
    for (size_t k = 0; k < sortie.size(); ++k)
        edition.Items(static_cast<int32_t>(k)) = sortie[k];
}

bool courbe_a_lisser(const t_modifContour& p_modif) {
    const auto* bezier = dynamic_cast<const t_courbe_bezier*>(&p_modif.Getcourbe());
    return bezier != nullptr && bezier->GetNbPointsControle() > kPolesMaxSansLissage;
}

} // namespace

void t_arbre_zones::GetElementsCalculContourProjeteModifie(
    t_vect2 p_pointSource, const t_NoeudModifContour& p_NoeudA, const t_NoeudModifContour& p_NoeudB,
    const t_modifContour& p_ModifContour, std::unique_ptr<t_polygone_2d>& pv_geoProjetee,
    t_vect2& pv_PointRefCalcule, t_vect2& pv_PointModifieCalcule) {
    pv_PointRefCalcule = p_pointSource;
    pv_PointModifieCalcule = p_pointSource;
    const t_vect2 A = p_NoeudA.Point2dMCDecale;
    const t_vect2 B = p_NoeudB.Point2dMC;
    const t_vect2 d = point2d_difference(B, A);
    const float D = vect2_length(d);
    // Nodes on one point leave no chord to measure the depth along.
    if (D < kMinModifiedStretchChord)
        return;
    const t_vect2 u{d[0] / D, d[1] / D};
    const float p = vect2_dot(point2d_difference(p_pointSource, A), u);
    const float h = p > 0.0f ? p_ModifContour.Getcourbe().Creux_a(p / D) / 2.0f : 0.0f;
    const t_vect2 n{u[1], -u[0]};
    const t_vect2 decalage{n[0] * h * D, n[1] * h * D};

    if (p_ModifContour.GetModeModifContour() == 0) {
        pv_PointModifieCalcule = vect2_add(p_pointSource, decalage);
        return;
    }

    if (!pv_geoProjetee) {
        // An empty polygon stands for a stretch whose geodesic could not be had, so that it is not
        // sought again for each of the stretch's points.
        pv_geoProjetee = std::make_unique<t_polygone_2d>();
        t_surface_tarv* surface = SurfaceDeReference();
        t_contour_zone* contour = Getcontour();
        if (surface != nullptr && contour != nullptr) {
            bool dehorsA = false;
            bool dehorsB = false;
            bool surMoule = false;
            const t_vect3 A3 = Point_PlanRef_To_Surface(A, dehorsA, surMoule, true, false, false);
            const t_vect3 B3 = Point_PlanRef_To_Surface(B, dehorsB, surMoule, true, false, false);
            if (!dehorsA && !dehorsB) {
                std::vector<ptr_triangleSurface> triangles;
                int32_t methode = 0;
                std::string rapport;
                const std::unique_ptr<t_polygone_3d> geodesique = surface->geodesic_M1(
                    A3, B3, this, triangles, kPrecisionGeodesiqueModif, kIterationsGeodesiqueModif, methode,
                    rapport, true, kDebugGeodesiqueAucun, false, false, false);
                if (geodesique && geodesique->GetCount() >= 2)
                    pv_geoProjetee = contour->Projeter_Poly3d_Sur_PlanRef(*geodesique);
            }
        }
    }
    if (!pv_geoProjetee || pv_geoProjetee->GetCount() < 2)
        return;
    const t_vect2 pied = vect2_add(A, t_vect2{u[0] * p, u[1] * p});
    t_liste_indice segments;
    t_liste_vect2 croisements;
    LineCrossingsWithPolyline(*pv_geoProjetee, pied, n, segments, croisements);
    const t_vect2 reference = croisements.GetCount() > 0 ? croisements.Items(0) : p_pointSource;
    pv_PointRefCalcule = reference;
    pv_PointModifieCalcule = vect2_add(reference, decalage);
}

void t_arbre_zones::Get_Polygone_Contour_projete_modifie(t_polygone_2d& p_Polygone_Contour_projete_modifie,
                                                         t_liste_polygone_2d* p_listePolysModifes) {
    t_polygone_2d& Q = p_Polygone_Contour_projete_modifie;
    Q.vider();
    t_contour_zone* contour = Getcontour();
    if (contour == nullptr)
        return;
    const t_polygone_2d& C = contour->Getpolygone_projete();
    if (NbCoutures() == 0) {
        Q.transfererFrom(C);
        return;
    }

    const t_liste_NoeudModifContour& noeuds = GetListeNoeudPourModifContour();
    const int32_t nbModifs = f_coutures_modifs_contour->GetCount();
    std::unique_ptr<t_polygone_2d> geodesique;
    int32_t troncon = -1;
    std::vector<RunModifie> runs;
    RunModifie* enCours = nullptr;
    bool precedentModifie = false;
    for (int32_t i = 0; i < C.GetCount(); ++i) {
        t_vect2 P = C.Items(i);
        bool modifie = false;
        bool aLisser = false;
        int32_t k = 0;
        while (k < noeuds.GetCount() && noeuds.get_NoeudMC(k).indicePointAv < i)
            ++k;
        if (k > 0 && k < noeuds.GetCount()) {
            const t_NoeudModifContour B = noeuds.get_NoeudMC(k);
            const t_NoeudModifContour A = noeuds.get_NoeudMC(k - 1);
            if (i == B.indicePointAv) {
                P = B.Point2dMC;
            } else if (i != A.indicePointAv && k - 1 < nbModifs && get_modifContour(k - 1)->GetActive()) {
                const t_modifContour& modif = *get_modifContour(k - 1);
                if (k - 1 != troncon)
                    geodesique.reset();
                troncon = k - 1;
                t_vect2 reference{};
                GetElementsCalculContourProjeteModifie(C.Items(i), A, B, modif, geodesique, reference, P);
                modifie = true;
                aLisser = courbe_a_lisser(modif);
            }
        }
        Q.Ajouter(P);

        if (modifie) {
            if (enCours == nullptr) {
                runs.emplace_back();
                enCours = &runs.back();
                enCours->aLisser = aLisser;
                if (i > 0 && !precedentModifie) {
                    enCours->points.Ajouter(Q.Items(i - 1));
                    enCours->indices.push_back(i - 1);
                }
            }
            enCours->points.Ajouter(P);
            enCours->indices.push_back(i);
        } else if (enCours != nullptr) {
            enCours->points.Ajouter(P);
            enCours->indices.push_back(i);
            enCours = nullptr;
        }
        precedentModifie = modifie;
    }

    for (RunModifie& run : runs) {
        if (!run.aLisser)
            continue;
        lisser_run(run.points);
        auto edition = Q.Edit();
        for (int32_t j = 1; j + 1 < run.points.GetCount(); ++j)
            edition.Items(run.indices[static_cast<size_t>(j)]) = run.points.Items(j);
    }
    if (p_listePolysModifes != nullptr)
        for (const RunModifie& run : runs)
            p_listePolysModifes->Ajouter(std::make_unique<t_polygone_2d>(run.points));
    if (Q.GetCount() > 1)
        Q.set_element(Q.GetCount() - 1, Q.Items(0));
}

void t_arbre_zones::calc_Polygone_Contour_modifie_et_surface_modifs_contour(
    t_polygone_3d* p_polyContourModifie, float& pv_surfaceModContour, const t_polygone_3d* /*p_reefLine*/) {
    pv_surfaceModContour = 0.0f;
    t_contour_zone* contour = Getcontour();
    const t_polygone_3d* O = contour != nullptr ? contour->Getpolygone() : nullptr;
    t_polygone_3d resultat;
    if (O == nullptr) {
        if (p_polyContourModifie != nullptr)
            p_polyContourModifie->vider();
        return;
    }
    if (NbCoutures() == 0 || !IsAtLeastOneModifContourActive()) {
        if (p_polyContourModifie != nullptr)
            p_polyContourModifie->transfererFrom(*O);
        return;
    }

    t_polygone_2d Q;
    Get_Polygone_Contour_projete_modifie(Q, nullptr);
    const t_polygone_2d& C = contour->Getpolygone_projete();
    double aire = 0.0;
    t_vect3 Nprec{};
    for (int32_t i = 0; i < Q.GetCount(); ++i) {
        bool dehors = false;
        bool surMoule = false;
        ptr_triangleSurface triangle = nullptr;
        t_vect3 normale{};
        t_vect3 N = Point_PlanRef_To_Surface(Q.Items(i), dehors, triangle, surMoule, normale, true, false,
                                             false, t_vect3{}, false, false);
        if (dehors && i < C.GetCount()) {
            triangle = nullptr;
            N = Point_PlanRef_To_Surface(C.Items(i), dehors, triangle, surMoule, normale, true, false, false,
                                         t_vect3{}, false, false);
        }
        if (dehors) {
            triangle = nullptr;
            if (i < O->GetCount())
                N = O->Items(i);
        }
        const t_vect3 n = triangle != nullptr ? triangle->normal : kNormaleSansTriangle;
        resultat.ajouter(N);
        if (i > 0 && i < O->GetCount()) {
            const t_vect3 Oa = O->Items(i - 1);
            const t_vect3 Ob = O->Items(i);
            const t_vect3 e = point3d_sub(Ob, Oa);
            const float cote1 = vect3_dot(vect3_cross(point3d_sub(Nprec, Oa), e), n);
            float cote2 = vect3_dot(vect3_cross(point3d_sub(N, Ob), e), n);
            // A point moved along the outline (the outline point at a node moves onto it) does not
            // tell the side of the triangle it closes; the other moved point of the step does.
            if (std::fabs(cote2) <= kMinSinAlongOutline * vect3_length(point3d_sub(N, Ob)) * vect3_length(e))
                cote2 = cote1;
            const float t1 = vect3_triangle_area(Oa, Ob, Nprec);
            aire += cote1 < 0.0f ? -t1 : t1;
            const float t2 = vect3_triangle_area(Nprec, Ob, N);
            aire += cote2 < 0.0f ? -t2 : t2;
        }
        Nprec = N;
    }
    if (p_polyContourModifie != nullptr)
        p_polyContourModifie->transfererFrom(resultat);
    pv_surfaceModContour = static_cast<float>(aire);
}

const t_polygone_3d& t_arbre_zones::Get_Polygone_Contour_modifie() {
    if (!f_Polygone_Contour_modifie_ok || !f_polygone_contour_modifie) {
        auto nouveau = std::make_unique<t_polygone_3d>();
        calc_Polygone_Contour_modifie_et_surface_modifs_contour(nouveau.get(), f_surface_modifs_contour,
                                                                nullptr);
        f_polygone_contour_modifie = std::move(nouveau);
        f_Polygone_Contour_modifie_ok = true;
    }
    return *f_polygone_contour_modifie;
}

float t_arbre_zones::Get_surface_modifs_contour() {
    Get_Polygone_Contour_modifie();
    return f_surface_modifs_contour;
}

float t_arbre_zones::SurfaceNegatifLattes() {
    return Get_surface_modifs_contour();
}

} // namespace tv
