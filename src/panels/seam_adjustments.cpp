// Corrections to a zone's seams after they are laid: a script seam turned about its start until
// the panel below it opens by the block's angle, the slides above a moved slide spaced evenly up
// to the next batten or reef of their edge, and one set of end dispositions given to every seam
// without placing them again.
#include "curves/courbe.h"
#include "curves/crossings2d.h"
#include "curves/polygone_3d.h"
#include "flat_panels/image_base.h"
#include "foundation/listes.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"
#include "zones/zone_operations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tv {

namespace {

// At most this many turns; each from the second on applies three quarters of the misfit.
constexpr int32_t kNbToursAngleMax = 5;
constexpr float kFacteurToursSuivants = 0.75f;
// Added to a minimum slide distance so that a slide never lands right on it.
constexpr float kMargeDistanceMinSlide = 0.0001f;
// The kinds of the points of an edge list.
constexpr int32_t kPointLatte = 1;
constexpr int32_t kPointRis = 2;
constexpr int32_t kPointSlide = 3;
constexpr int32_t kNbBords = 4;

} // namespace

void t_arbre_zones::AjusterAngleCouture(int32_t p_indiceCouture, t_couture& p_couture,
                                        int32_t& pv_nbIterations, int32_t p_nbCouturesPoseesDansBloc,
                                        t_reference_decoupe* /*p_reference*/,
                                        const T_BlocScriptDecoupe& p_bloc) {
    pv_nbIterations = 0;
    if (p_nbCouturesPoseesDansBloc <= 1)
        return;
    t_contour_zone* contour = Getcontour();
    t_courbe* courbe = p_couture.Getcourbe();
    if (contour == nullptr || courbe == nullptr)
        return;
    for (int32_t i = 0; i < kNbToursAngleMax; ++i) {
        pv_nbIterations = i;
        // 1. The lower and upper edges of the developed panel below the seam.
        t_demandePanneauDeveloppe demande;
        demande.p_indicePanneau = p_indiceCouture;
        demande.p_seuilAngleRechercheExtCoutures = kSeamEndCornerAngle;
        const std::unique_ptr<t_ImageBase> panneau = DevelopperPanneau(demande);
        // Without a flat panel the angle cannot be measured.
        if (!panneau)
            return;
        const t_indice_points_coutures& indices = panneau->Getpoints_coutures();
        t_vect2 cordeBas =
            vect2_sub(panneau->get_pointXY(indices.point1_bas), panneau->get_pointXY(indices.point2_bas));
        const t_vect2 cordeHaut =
            vect2_sub(panneau->get_pointXY(indices.point1_haut), panneau->get_pointXY(indices.point2_haut));
        // 2. Both edges taken the same way round.
        if (vect2_dot(cordeBas, cordeHaut) < 0.0f)
            cordeBas = vect2_scale(cordeBas, -1.0f);
        float b = vect2_angle(cordeBas, cordeHaut) + p_bloc.f_decallageAngulaireEntreCoutures;
        // 3. Adjusted.
        if (std::fabs(b) < kToleranceAngleCouture)
            return;
        // 4. The seam turned about its start by the misfit.
        if (i >= 1)
            b *= kFacteurToursSuivants;
        const t_vect2 debut = courbe->get_point_controle(0);
        const t_vect2 direction = vect2_rotate_copy(vect2_sub(debut, courbe->get_point_controle(2)), -b);
        t_res_idpoly croisements;
        IntersectLineWithPolyline(contour->Getpolygone_projete(), debut, direction, croisements);
        if (croisements.inter_Ok &&
            vect2_distance_sq(croisements.point[0], croisements.point[1]) >= kDistanceCarreeMinCroisements) {
            courbe->set_point_controle(0, croisements.point[0]);
            courbe->set_point_controle(2, croisements.point[1]);
            p_couture.invaliderCouture();
            p_couture.reconstruireCouture(contour);
            invaliderZone(t_type_invalidation::INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr,
                          t_propagation_invalidation::PI_ALL);
        }
    }
    pv_nbIterations = kNbToursAngleMax;
}

void t_arbre_zones::AjusterPositionSlidesSuperieurs(t_couture* p_couture, t_contour_zone* p_contour) {
    ISailContext* voile = GetVoile();
    if (p_couture == nullptr || p_couture->GetTypeCouture() != t_TypeCouture::H_Slide || voile == nullptr ||
        p_contour == nullptr)
        return;
    for (int32_t bord = 0; bord < kNbBords; ++bord) {
        t_polygone_3d points;
        t_liste_indice types;
        std::vector<t_couture*> elements;
        voile->FillListeSlidesBattensReefsOnEdge(bord, points, types, &elements);
        std::vector<t_vect3> P(points.begin(), points.end());
        std::vector<int32_t> K;
        for (int32_t i = 0; i < types.GetCount(); ++i)
            K.push_back(types.get_valeur(i));
        if (P.size() != K.size() || P.size() != elements.size())
            continue;
        // The head is listed from its other end.
        if (bord == 0) {
            std::reverse(P.begin(), P.end());
            std::reverse(K.begin(), K.end());
            std::reverse(elements.begin(), elements.end());
        }
        const auto trouve = std::find(elements.begin(), elements.end(), p_couture);
        if (trouve == elements.end())
            continue;
        const size_t k = size_t(trouve - elements.begin());
        size_t j = k + 1;
        while (j < K.size() && K[j] == kPointSlide)
            ++j;
        if (j >= K.size())
            continue;
        const int32_t n = int32_t(j - k);
        if (n - 1 <= 0)
            continue;
        const float m = K[j] == kPointLatte ? f_SlideMinDistanceFromFullBatten + kMargeDistanceMinSlide
                        : K[j] == kPointRis ? f_SlideMinDistanceFromReef + kMargeDistanceMinSlide
                                            : -1.0f;
        const t_vect3 A = P[k];
        t_vect3 u = vect3_sub(A, P[j]);
        const float L = vect3_normalize(u);
        float pas = L / float(n);
        if (m > 0.0f)
            pas = std::min(pas, (L - m) / float(n - 1));
        for (int32_t f = 1; f <= n - 1; ++f) {
            t_couture* slide = elements[k + size_t(f)];
            if (slide == nullptr || slide->Getcourbe() == nullptr)
                continue;
            const t_vect3 position = vect3_add_scaled(A, u, float(f) * pas);
            slide->Getcourbe()->set_point_controle(0, p_contour->Projeter_Point3d_Sur_PlanRef(position));
            slide->reconstruireCouture(p_contour);
        }
    }
}

void t_arbre_zones::ResetDispoContraintesAllSeamsSansReconstruire(
    bool p_recurse, t_dispoContraintes p_dispoContraintes, bool p_MAJDispoContraintesSelonPositionCourante) {
    const auto donner = [&](t_couture* p_couture) {
        if (p_couture == nullptr)
            return;
        p_couture->SetDispoContraintesSansMAJPosition(p_dispoContraintes);
        if (p_MAJDispoContraintesSelonPositionCourante)
            p_couture->MAJDispoContraintesSelonPositionCourante();
    };
    donner(f_couture_mailleur.get());
    for (int32_t i = 0; i < NbCoutures(); ++i)
        donner(get_couture(i));
    for (int32_t i = 0; i < NbCourbeStringSail(); ++i)
        donner(get_courbeStringSail(i));
    donner(f_couture_fille.get());
    if (!p_recurse)
        return;
    if (f_couture_fille) {
        for (t_arbre_zones* branche : {f_branche_a.get(), f_branche_b.get()})
            if (branche != nullptr)
                branche->ResetDispoContraintesAllSeamsSansReconstruire(
                    true, p_dispoContraintes, p_MAJDispoContraintesSelonPositionCourante);
    }
    for (int32_t j = 0; j < f_layers->GetCount(); ++j)
        f_layers->get_element(j)->ResetDispoContraintesAllSeamsSansReconstruire(
            true, p_dispoContraintes, p_MAJDispoContraintesSelonPositionCourante);
}

} // namespace tv
