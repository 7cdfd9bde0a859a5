// The sail's own panels laid flat before broadseaming.
#include "panels/dart_plans.h"

#include "curves/listes_polygones.h"
#include "flat_panels/image_base.h"
#include "foundation/vect_math.h"
#include "platform/stream.h"
#include "seams/seam_dispositions.h"
#include "surface/sail_context.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <utility>

namespace tv {

namespace {

// The stamp the plan is copied with, every field going across.
constexpr const char* kStampCopie = "03052024";

t_chaine8 stamp(const char* p_chiffres) {
    t_chaine8 s{};
    // A shorter string leaves zeros behind it, while one that fills the array leaves no
    // terminator.
    for (size_t k = 0; k < s.size() && p_chiffres[k] != '\0'; ++k)
        s[k] = p_chiffres[k];
    return s;
}

float y_min(const PanneauPince& p) {
    // An empty outline keeps this large value and so sorts after the panels that have points.
    float y = 1e30f;
    for (int32_t k = 0; k < p.contour.GetCount(); ++k)
        y = std::min(y, p.contour.Items(k)[1]);
    return y;
}

// The lower seam below the upper one, and each seam's first corner the one of smaller x.
void ordonner_coutures(PanneauPince& pv_p) {
    // Only the indices change roles here; the outline points keep their order and place.
    t_indice_points_coutures& c = pv_p.coins;
    const auto pt = [&](int32_t k) { return pv_p.contour.Items(k); };
    if (pt(c.pointmid_bas)[1] > pt(c.pointmid_haut)[1]) {
        // The copy is needed because each assignment overwrites an index that a later one reads.
        // The corners are crossed over, point1 with point2, and that pairing stands when the x
        // values tie below.
        const t_indice_points_coutures a = c;
        c.point1_haut = a.point2_bas;
        c.point2_haut = a.point1_bas;
        c.pointmid_haut = a.pointmid_bas;
        c.point1_bas = a.point2_haut;
        c.point2_bas = a.point1_haut;
        c.pointmid_bas = a.pointmid_haut;
    }
    if (pt(c.point2_bas)[0] < pt(c.point1_bas)[0])
        std::swap(c.point1_bas, c.point2_bas);
    if (pt(c.point2_haut)[0] < pt(c.point1_haut)[0])
        std::swap(c.point1_haut, c.point2_haut);
}

} // namespace

// Sorts the panels from the lowest upwards, chains them, then sets each side upright and measures
// its stations. The caller's vector comes back in sorted order, with the panels where the chaining
// left them.
void ChainerPlanReel(std::vector<PanneauPince>& pv_panneaux, int32_t p_divisions,
                     t_RealDartPlanBeforeBroadseaming& pv_resultats) {
    t_RealDartPlanBeforeBroadseaming& r = pv_resultats;
    std::vector<size_t> ordre(pv_panneaux.size());
    std::iota(ordre.begin(), ordre.end(), size_t{0});
    // Indices are sorted rather than panels, so each outline is moved just once afterwards. Panels
    // with equal lowest points keep their incoming order, and empty ones gather at the end, where
    // the chaining passes over them without coming between two laid panels.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](size_t a, size_t b) { return y_min(pv_panneaux[a]) < y_min(pv_panneaux[b]); });
    std::vector<PanneauPince> panneaux;
    for (size_t i : ordre)
        panneaux.push_back(std::move(pv_panneaux[i]));
    // Must come before the chaining, which joins point1 to point1 and upper seam to lower seam
    // purely by these indices.
    for (PanneauPince& p : panneaux)
        if (p.contour.GetCount() > 0)
            ordonner_coutures(p);

    CotesChaine cotes;
    ChainerPanneaux(panneaux, OrientationChaine::SelonCouture, &r.f_liste_polyResultBeforeHorizReel, nullptr,
                    cotes);
    // Done before the early return, since the caller's elements were moved from and must be given
    // back in either case.
    pv_panneaux = std::move(panneaux);
    if (cotes.cote1.GetCount() == 0)
        return;
    // Mirrored when the first upper seam was turned to -x.
    const bool miroir = cotes.premiereCoutureHaute[0] < 0.0f;
    const std::array<std::pair<t_polygone_2d*, t_polygone_2d*>, 2> bords{
        {{&cotes.cote1, &cotes.extremites1}, {&cotes.cote2, &cotes.extremites2}}};
    // Same order as bords: index 0 is the side starting at point1_bas, the lower corner of smaller
    // x on the first panel, and index 1 the other one.
    const std::array<t_liste_polygone_2d*, 2> creux{&r.f_listePolyCreuxChuteBeforeReel,
                                                    &r.f_listePolyCreuxGuindantBeforeReel};
    for (size_t k = 0; k < bords.size(); ++k) {
        t_polygone_2d& bord = *bords[k].first;
        t_polygone_2d& extremites = *bords[k].second;
        // Drops the joint points that the chaining wrote twice. The piece ends are held apart in
        // extremites, so the thinning does not touch them.
        RetirerQuasiDoublons(bord);
        // The chord now rises from the origin along +y, which makes the stations' (1, 0) direction
        // perpendicular to it. The piece ends take the same move so that their feet fall on the
        // right places of the chord.
        PlacerSurAxe(bord, {0.0f, 1.0f}, &extremites);
        if (miroir)
            for (t_polygone_2d* poly : {&bord, &extremites})
                for (int32_t i = 0; i < poly->GetCount(); ++i)
                    poly->set_element(i, {-poly->Items(i)[0], poly->Items(i)[1]});
        // Without divisions the stations sit at the joints between panels: three panels give four
        // piece ends, of which the two inner ones count. With p_divisions = 4 there are three,
        // evenly spaced.
        if (p_divisions < 1)
            StationsCreuxAuxPoints(bord, extremites, {1.0f, 0.0f}, *creux[k]);
        else
            StationsCreux(bord, p_divisions, {1.0f, 0.0f}, false, *creux[k]);
    }
    r.f_chuteBeforeBroadseamingReel = std::make_unique<t_polygone_2d>(std::move(cotes.cote1));
    r.f_guindantBeforeBroadSeamingReel = std::make_unique<t_polygone_2d>(std::move(cotes.cote2));
}

void ComputeRealDartPlanBeforeBroadseaming(ISailContext* p_voile, bool p_avecRecouvrements,
                                           int32_t p_divisions,
                                           t_RealDartPlanBeforeBroadseaming& pv_resultats) {
    t_RealDartPlanBeforeBroadseaming& r = pv_resultats;
    // The two variants have separate outputs. A call with overlaps replaces its own plan only and
    // leaves the edges, stations and outlines of the other variant as they were.
    std::unique_ptr<t_plan_de_coupe>& sortie = p_avecRecouvrements
                                                   ? r.f_planDePinceBeforeBroadseamingReelAvecRecou
                                                   : r.f_planDePinceBeforeBroadseamingReel;
    // Cleared ahead of the early returns, so a call that cannot finish leaves no plan from an
    // earlier one.
    sortie.reset();
    if (!p_avecRecouvrements) {
        r.f_chuteBeforeBroadseamingReel.reset();
        r.f_guindantBeforeBroadSeamingReel.reset();
        for (t_liste_polygone_2d* liste :
             {&r.f_liste_polyResultBeforeHorizReel, &r.f_listePolyCreuxGuindantBeforeReel,
              &r.f_listePolyCreuxChuteBeforeReel})
            liste->vider();
    }
    const t_plan_de_coupe* planVoile = p_voile != nullptr ? p_voile->GetPlanOfKind(kPlanKindPanels) : nullptr;
    if (planVoile == nullptr)
        return;

    // A copy through the plan's own block, every seam written as laid by hand.
    const t_chaine8 version = stamp(kStampCopie);
    TMemoryStream flux;
    planVoile->EcrirePlanToStream(flux, version, true);
    // The block is read from its start, with the same version it was written with.
    flux.SetPosition(0);
    std::unique_ptr<t_plan_de_coupe> copie =
        t_plan_de_coupe::LoadPlanFromStream(p_voile, kPlanKindPanels, flux, version, true);
    t_arbre_zones* racine = copie != nullptr ? copie->Getarbre_zones() : nullptr;
    if (racine == nullptr)
        return;
    // From here on the changes go to the copy's tree, not to the tree of the plan it was written
    // from.
    racine->SetAllScriptsToManual(true, true, true, true, true);
    racine->ResetDispoContraintesAllSeamsSansReconstruire(true, kDispoContraintesDefaut, true);
    if (!p_avecRecouvrements)
        racine->SetSeamWidthTo0(true, true, true);
    racine->supprimerCouturesFillesNonXCut();

    if (!p_avecRecouvrements) {
        t_liste_ImageBase developpes;
        // The panels are gathered after the seam changes above, so that they come from the altered
        // tree.
        racine->FillListePanneauxRecurse(developpes);
        std::vector<PanneauPince> panneaux;
        for (int32_t i = 0; i < developpes.GetCount(); ++i) {
            const t_ImageBase* image = developpes.get_element(i);
            if (image == nullptr)
                continue;
            PanneauPince p = PanneauPinceDepuis(*image);
            // Each image converts its own points before ChainerPlanReel compares heights between
            // panels. The corners are indices and need no conversion.
            for (int32_t k = 0; k < p.contour.GetCount(); ++k)
                p.contour.set_element(k, image->RepereLaizeToRepereVoile(p.contour.Items(k)));
            panneaux.push_back(std::move(p));
        }
        ChainerPlanReel(panneaux, p_divisions, r);
    }
    // Handed over last, so the output stays null whenever one of the returns above is taken.
    sortie = std::move(copie);
}

} // namespace tv
