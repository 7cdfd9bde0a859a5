// Services of the seam on the surface: masses, normals along the polyline, the fit of the curve
// to a sail edge, the thinning of the polyline, and the list-wide rebuilds and sort.
#include "seams/couture.h"

#include "curves/courbe_cubik.h"
#include "curves/courbe_spolaire.h"
#include "curves/crossings2d.h"
#include "curves/profile_fit.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/number_text.h"
#include "seams/liste_coutures.h"
#include "seams/seam_zone.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

namespace tv {

namespace {

// The sail edge followed by a seam is prolonged at both ends by this fraction of its chord, so
// that the seam's ends project inside it.
constexpr float kFractionProlongementBord = 0.2f;
// Profile points closer to an end than this fraction of their neighbouring segment are dropped
// before the fit.
constexpr float kFractionPointsTropProchesBord = 0.1f;
// The first thinning keeps the ends and seven points in between.
constexpr int32_t kDivisionsSimplification = 8;
// Thinning removes close points only while more than this many are kept.
constexpr size_t kMinPointsRetraitSimplification = 5;

// Edge codes of AdaptToSailEdge.
enum CodeBord : int8_t {
    kChute = 0,
    kCorne = 1,
    kGuindant = 2,
    kBordure = 3,
    kChuteModifiee = 4,
    kCorneModifiee = 5,
    kGuindantModifie = 6,
    kBordureModifiee = 7,
};

int32_t Milieu(int32_t a, int32_t b) {
    return static_cast<int32_t>(Round((static_cast<double>(a) + static_cast<double>(b)) / 2.0));
}

// Distance of P from the 3D line through A and B (from A when they coincide).
float DistanceDroite(t_vect3 P, t_vect3 A, t_vect3 B) {
    const t_vect3 AB = vect3_sub(A, B);
    const float L = vect3_length(AB);
    if (L <= 0.0f)
        return vect3_distance(P, A);
    return vect3_length(vect3_cross(AB, vect3_sub(A, P))) / L;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Masses and normals
// ---------------------------------------------------------------------------------------------

void t_couture::SetLinearMass(float p_kgParMetre) {
    if (p_kgParMetre > kNegligibleMass) {
        if (!f_additionalMassSettings)
            f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
        f_additionalMassSettings->f_LinearMassKGpM = p_kgParMetre;
    } else if (f_additionalMassSettings) {
        f_additionalMassSettings->f_LinearMassKGpM = p_kgParMetre;
        RemoveAdditionalMassSettingsIfEmpty();
    }
}

t_vect3 t_couture::GetNormalePt(int32_t p_indice) {
    // The refresh makes sure no triangle of a rebuilt mesh is read.
    const t_polygone_3d& poly = Getpolygone3d();
    if (p_indice >= 0 && static_cast<size_t>(p_indice) < f_refTrianglesSurface.size() &&
        f_refTrianglesSurface[static_cast<size_t>(p_indice)] != nullptr)
        return f_refTrianglesSurface[static_cast<size_t>(p_indice)]->normal;
    if (p_indice >= 0 && p_indice < poly.GetCount()) {
        if (t_surface_tarv* surface = GetSurfaceReference())
            return surface->CalculNormaleLocaleApprox(poly.Items(p_indice));
    }
    return {0.0f, 0.0f, 1.0f};
}

std::unique_ptr<t_polygone_3d> t_couture::GetCopyPolyNormales() {
    auto normales = std::make_unique<t_polygone_3d>();
    const int32_t n = Getpolygone3d().GetCount();
    for (int32_t i = 0; i < n; ++i)
        normales->ajouter(GetNormalePt(i));
    return normales;
}

void t_couture::AjusterPointsTropProchesLimites(float p_facteur) {
    if (auto* spolaire = dynamic_cast<t_courbe_spolaire*>(f_courbe.get()))
        spolaire->AjusterPointsTropProchesLimites(p_facteur);
}

// ---------------------------------------------------------------------------------------------
// The curve along a sail edge
// ---------------------------------------------------------------------------------------------

bool t_couture::AdapterAuBordVoile() {
    return AdapterAuBordVoile(nullptr);
}

bool t_couture::AdapterAuBordVoile(const std::array<t_vect2, 2>* p_extremites) {
    if (f_AdaptToSailEdge < 0 || f_parent == nullptr || !f_courbe)
        return false;
    ISailContext* voile = f_parent->GetVoile();
    t_contour_zone* contour = Get_ContourParent();
    if (voile == nullptr || contour == nullptr)
        return false;

    // 1. The edge.
    t_polygone_3d bord;
    const bool planLattes = f_parent->GetType_Plan() == kTypePlanLattes;
    switch (f_AdaptToSailEdge) {
    case kChute:
    case kCorne:
    case kGuindant:
    case kBordure: {
        const t_skeleton* skeleton = voile->Getskeleton();
        if (skeleton == nullptr)
            return false;
        const t_Contour& c = skeleton->Getcontour();
        bord.transfererFrom(f_AdaptToSailEdge == kChute      ? c.GetPolygone_chute()
                            : f_AdaptToSailEdge == kCorne    ? c.GetPolygone_corne()
                            : f_AdaptToSailEdge == kGuindant ? c.GetPolygone_guindant()
                                                             : c.GetPolygone_bordure());
        break;
    }
    case kChuteModifiee:
        if (!voile->FillPolysChute(bord, planLattes))
            return false;
        break;
    case kCorneModifiee:
        if (!voile->FillPolysCorne(bord, planLattes))
            return false;
        break;
    case kGuindantModifie:
        if (!voile->FillPolysGuindant(bord, planLattes))
            return false;
        break;
    case kBordureModifiee:
        if (!voile->FillPolysBordure(bord, planLattes))
            return false;
        break;
    default:
        return false;
    }
    if (bord.GetCount() < 2)
        return false;

    // 2. The ends and the edge in the plane, the edge running the seam's way.
    const t_vect2 A =
        p_extremites != nullptr ? (*p_extremites)[0] : contour->Projeter_Point3d_Sur_PlanRef(GetPDebut());
    const t_vect2 B =
        p_extremites != nullptr ? (*p_extremites)[1] : contour->Projeter_Point3d_Sur_PlanRef(GetPFin());
    std::unique_ptr<t_polygone_2d> bord2d = contour->Projeter_Poly3d_Sur_PlanRef(bord);
    if (vect2_dot(bord2d->VectCorde(), vect2_sub(A, B)) < 0.0f)
        bord2d->inverser();

    // 3. Prolonged, so that the ends fall on it.
    bord2d->prolongerDe(bord2d->longueur_corde() * kFractionProlongementBord, true, true);
    int32_t ia = -1;
    int32_t ib = -1;
    t_vect2 a{};
    t_vect2 b{};
    ProjectPointOnPolylineIdx(A, *bord2d, ia, a);
    ProjectPointOnPolylineIdx(B, *bord2d, ib, b);
    if (ia < 0 || ib < 0)
        return false;

    // 4. The profile from a to b along the edge, and the curve fitted to it.
    t_polygone_2d profil;
    profil.Ajouter(a);
    for (int32_t i = ia + 1; i <= ib; ++i)
        profil.Ajouter(bord2d->Items(i));
    profil.Ajouter(b);
    profil.RetirerPointsTropProchesLimitesMethode2(kFractionPointsTropProchesBord);
    const auto* cubik = dynamic_cast<const t_courbe_cubik*>(f_courbe.get());
    const bool ajustee = FitCourbeToProfilePoly(*f_courbe, profil, true, false, 0.0f, true, true, true, true,
                                                true, cubik != nullptr ? cubik->GetMode() : 0, false, false);
    invaliderCouture();
    return ajustee;
}

// ---------------------------------------------------------------------------------------------
// Thinning the polyline
// ---------------------------------------------------------------------------------------------

void t_couture::RetirerPointsTropProches(float p_distance) {
    if (!f_polygone3d)
        return;
    const float seuil = p_distance * p_distance;
    int32_t i = 0;
    while (i + 1 < f_polygone3d->GetCount()) {
        if (vect3_distance_sq(f_polygone3d->Items(i), f_polygone3d->Items(i + 1)) < seuil) {
            f_polygone3d->supprimer_element(i + 1);
            if (static_cast<size_t>(i) + 1 < f_refTrianglesSurface.size())
                f_refTrianglesSurface.erase(f_refTrianglesSurface.begin() + i + 1);
        } else {
            ++i;
        }
    }
}

void t_couture::SimplifierPolygone3d(float p_toleranceAngle, float p_ecartMax, float p_toleranceDeviation) {
    if (!f_polygone3d)
        return;
    const std::vector<t_vect3> P = f_polygone3d->Elements();
    const int32_t n = static_cast<int32_t>(P.size());
    auto point = [&](int32_t i) { return P[static_cast<size_t>(i)]; };

    // 1. The kept indices.
    std::vector<int32_t> K;
    if (n <= kDivisionsSimplification) {
        K.resize(static_cast<size_t>(n));
        std::iota(K.begin(), K.end(), 0);
    } else {
        K.push_back(0);
        for (int32_t i = 1; i < kDivisionsSimplification; ++i)
            K.push_back(static_cast<int32_t>(
                Round(static_cast<double>(i) * static_cast<double>(n - 1) / kDivisionsSimplification)));
        K.push_back(n - 1);
    }

    if (n > kDivisionsSimplification) {
        // 2. Deviation and turn of each kept point between its kept neighbours.
        std::vector<float> deviation(K.size(), 0.0f);
        std::vector<float> angle(K.size(), 0.0f);
        auto valeurs = [&](size_t k) {
            if (k == 0 || k + 1 >= K.size()) {
                deviation[k] = 0.0f;
                angle[k] = 0.0f;
                return;
            }
            const t_vect3 A = point(K[k - 1]);
            const t_vect3 M = point(K[k]);
            const t_vect3 B = point(K[k + 1]);
            deviation[k] = DistanceDroite(M, A, B);
            angle[k] = p_toleranceAngle > 0.0f ? vect3_angle(vect3_sub(A, M), vect3_sub(M, B)) : 0.0f;
        };
        for (size_t k = 0; k < K.size(); ++k)
            valeurs(k);
        auto inserer = [&](size_t p_position, int32_t p_indice) {
            K.insert(K.begin() + static_cast<std::ptrdiff_t>(p_position), p_indice);
            deviation.insert(deviation.begin() + static_cast<std::ptrdiff_t>(p_position), 0.0f);
            angle.insert(angle.begin() + static_cast<std::ptrdiff_t>(p_position), 0.0f);
        };

        // 3. Refinement around the point that strays most, until none strays with room around it.
        while (true) {
            float seuil = p_toleranceDeviation;
            size_t h = 0;
            for (size_t k = 1; k + 1 < K.size(); ++k) {
                const bool depasse =
                    deviation[k] > seuil || (p_toleranceAngle > 0.0f && angle[k] >= p_toleranceAngle);
                const bool place = K[k] - K[k - 1] > 1 || K[k + 1] - K[k] > 1;
                if (depasse && place) {
                    h = k;
                    seuil = deviation[k];
                }
            }
            if (h == 0)
                break;
            if (K[h] - K[h - 1] > 1) {
                inserer(h, Milieu(K[h - 1], K[h]));
                valeurs(h);
                if (h > 1)
                    valeurs(h - 1);
                ++h;
            }
            if (K[h + 1] - K[h] > 1) {
                inserer(h + 1, Milieu(K[h], K[h + 1]));
                valeurs(h + 1);
                if (h + 2 < K.size())
                    valeurs(h + 2);
            }
            valeurs(h);
        }
    }

    // 4. Points closer than the tolerance to the one before go (the last one stays).
    if (K.size() > kMinPointsRetraitSimplification) {
        size_t k = 0;
        while (k + 1 < K.size()) {
            if (vect3_distance(point(K[k]), point(K[k + 1])) < p_toleranceDeviation)
                K.erase(K.begin() + static_cast<std::ptrdiff_t>(k + 2 == K.size() ? k : k + 1));
            else
                ++k;
        }
    }

    // 5. No gap wider than the maximum where the polyline has points to fill it.
    if (p_ecartMax > 0.0f) {
        size_t k = 0;
        while (k + 1 < K.size()) {
            if (K[k + 1] - K[k] > 1 && vect3_distance(point(K[k]), point(K[k + 1])) > p_ecartMax)
                K.insert(K.begin() + static_cast<std::ptrdiff_t>(k + 1), Milieu(K[k], K[k + 1]));
            else
                ++k;
        }
    }

    // 6. The kept points and their triangles.
    std::vector<ptr_triangleSurface> triangles;
    triangles.reserve(K.size());
    {
        auto edit = f_polygone3d->Edit();
        edit->clear();
        for (int32_t i : K) {
            edit->push_back(point(i));
            triangles.push_back(static_cast<size_t>(i) < f_refTrianglesSurface.size()
                                    ? f_refTrianglesSurface[static_cast<size_t>(i)]
                                    : nullptr);
        }
    }
    f_refTrianglesSurface = std::move(triangles);
}

// ---------------------------------------------------------------------------------------------
// The seam list
// ---------------------------------------------------------------------------------------------

void t_liste_coutures::reconstruireListeCoutures(t_contour_zone* p_contour_zone) {
    // A furling strip's seam is laid by its strip, as reading lays it: rebuilt from its curve
    // alone on a moved outline, it was shown elsewhere than where it reopened.
    for (int32_t i = 0; i < GetCount(); ++i)
        Items(i)->reconstruireCoutureEtPlacerUV(p_contour_zone);
}

void t_liste_coutures::reconstruireListeCouturesSelonContraintes(t_contour_zone* p_contour_zone) {
    for (int32_t i = 0; i < GetCount(); ++i)
        Items(i)->reconstruireCoutureSelonContraintes(p_contour_zone);
}

namespace {

// The positions of the seams in the order of the heights of their middles, lowest first.
std::vector<size_t> ordre_par_hauteur_milieu(const std::vector<t_couture*>& p_coutures) {
    std::vector<float> hauteurs;
    hauteurs.reserve(p_coutures.size());
    for (t_couture* couture : p_coutures) {
        const t_polygone_2d& projection = couture->Getpolygone2d_projection();
        hauteurs.push_back(
            projection.GetCount() > 0 ? vect2_middle(projection.premier(), projection.dernier())[1] : 0.0f);
    }
    std::vector<size_t> ordre(p_coutures.size());
    std::iota(ordre.begin(), ordre.end(), size_t{0});
    std::sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) { return hauteurs[a] < hauteurs[b]; });
    return ordre;
}

} // namespace

void t_liste_coutures::trierParHauteurMilieuCoutureDansVoileBottomToTop() {
    std::vector<t_couture*> coutures;
    coutures.reserve(f_items.size());
    for (const std::unique_ptr<t_couture>& couture : f_items)
        coutures.push_back(couture.get());
    std::vector<std::unique_ptr<t_couture>> triees;
    triees.reserve(f_items.size());
    for (size_t i : ordre_par_hauteur_milieu(coutures))
        triees.push_back(std::move(f_items[i]));
    f_items = std::move(triees);
}

void trierParHauteurMilieuCoutureDansVoileBottomToTop(std::vector<t_couture*>& p_coutures) {
    std::vector<t_couture*> triees;
    triees.reserve(p_coutures.size());
    for (size_t i : ordre_par_hauteur_milieu(p_coutures))
        triees.push_back(p_coutures[i]);
    p_coutures = std::move(triees);
}

} // namespace tv
