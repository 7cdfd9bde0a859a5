// Shape curves of a zone adjusted to the points of other curves they are linked to: the links
// each curve keeps by identifier are resolved into curve pairs, ordered so that a reference curve
// moves before the curves hanging on it, and the linked points are moved.
#include "zones/arbre_zones.h"

#include "curves/courbe.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "seams/seam_dispositions.h"
#include "seams/seam_records.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "zones/lien_points_courbes.h"

#include <memory>
#include <vector>

namespace tv {

namespace {

// Battens are named by their rank in the battens plan after this prefix.
constexpr const char* kPrefixeLatte = "Batten_";
// A batten reference's point 1 is its last end; any other its first.
constexpr int32_t kPointLatteFin = 1;

} // namespace

// Formula variables set the control points where they are read; nothing is left to move here.
void t_arbre_zones::AjusterShapeCurvesControlPointsWithVariables(bool /*p_reconstruireSelonContrainte*/,
                                                                 t_contour_zone* /*p_contour_zone*/) {}

void t_arbre_zones::ConstruireLiensCourbesOrdonnes(t_ListeLienPointsCourbes& p_liste,
                                                   bool p_SeulementCoutureFille) {
    p_liste.vider();
    std::vector<t_couture*> candidats;
    if (!p_SeulementCoutureFille) {
        for (int32_t i = 0; i < f_courbesStringSail->GetCount(); ++i)
            candidats.push_back(f_courbesStringSail->Items(i));
        for (int32_t i = 0; i < f_coutures->GetCount(); ++i)
            candidats.push_back(f_coutures->Items(i));
    }
    if (f_ZoneRefendue && f_couture_fille)
        candidats.push_back(f_couture_fille.get());

    // The battens of the sail's battens plan, looked for once.
    bool lattesCherchees = false;
    const t_liste_coutures* lattes = nullptr;
    auto chercherLatte = [&](const std::string& p_id) -> t_couture* {
        if (!lattesCherchees) {
            lattesCherchees = true;
            ISailContext* voile = GetVoile();
            auto* racine = voile != nullptr
                               ? dynamic_cast<t_arbre_zones*>(voile->GetPlanRootZone(kTypePlanLattes))
                               : nullptr;
            lattes = racine != nullptr ? racine->f_coutures.get() : nullptr;
        }
        return lattes != nullptr ? lattes->RechercherCoutureParID(p_id, kPrefixeLatte, true) : nullptr;
    };

    std::vector<std::unique_ptr<t_LienPointsCourbes>> restants;
    for (t_couture* courbe : candidats) {
        const t_ListeLienPointCourbeExterne* externes = courbe->GetListeLienPointCourbeExterne();
        for (int32_t i = 0; externes != nullptr && i < externes->GetCount(); ++i) {
            const t_LienPointCourbeExterne& externe = *externes->get_element(i);
            t_couture* reference =
                f_courbesStringSail->RechercherCoutureParID(externe.f_CurveIdRef, "", false);
            if (reference == nullptr)
                reference = f_coutures->RechercherCoutureParID(externe.f_CurveIdRef, "", false);
            if (reference == nullptr)
                reference = chercherLatte(externe.f_CurveIdRef);
            if (reference == nullptr)
                continue;
            auto lien = std::make_unique<t_LienPointsCourbes>();
            lien->f_CurveToMove = courbe;
            lien->f_CurveRef = reference;
            lien->f_PointIdToMove = externe.f_PointIdToMove;
            lien->f_PointIdRef = externe.f_PointIdRef;
            restants.push_back(std::move(lien));
        }
    }

    // A reference moves before what hangs on it. Links in a cycle all hang on one another: the
    // last one left is taken, so that every link still comes out once.
    while (!restants.empty()) {
        size_t pris = restants.size() - 1;
        for (size_t i = 0; i < restants.size(); ++i) {
            bool referenceBouge = false;
            for (size_t j = 0; j < restants.size() && !referenceBouge; ++j)
                referenceBouge = j != i && restants[j]->f_CurveToMove == restants[i]->f_CurveRef;
            if (!referenceBouge) {
                pris = i;
                break;
            }
        }
        p_liste.ajouter(std::make_unique<t_LienPointsCourbes>(*restants[pris]));
        restants.erase(restants.begin() + static_cast<std::ptrdiff_t>(pris));
    }
}

void t_arbre_zones::AjusterShapeCurvesAvecLienCourbes(bool p_reconstruireSelonContrainte,
                                                      t_contour_zone* p_contour_zone,
                                                      bool p_SeulementCoutureFille) {
    t_ListeLienPointsCourbes liens;
    ConstruireLiensCourbesOrdonnes(liens, p_SeulementCoutureFille);
    for (int32_t i = 0; i < liens.GetCount(); ++i) {
        const t_LienPointsCourbes& lien = *liens.get_element(i);
        t_couture& aBouger = *lien.f_CurveToMove;
        t_couture& reference = *lien.f_CurveRef;
        t_courbe* courbe = aBouger.Getcourbe();
        if (courbe == nullptr)
            continue;
        int32_t j = -1;
        courbe->ConvertIdPointDeControle_idGlobal_To_idCourbe(lien.f_PointIdToMove, j, false);
        int32_t k = -1;
        t_vect2 cible{};
        if (!kTypesLatte.Contains(reference.GetTypeCouture())) {
            const t_courbe* courbeRef = reference.Getcourbe();
            if (courbeRef == nullptr)
                continue;
            courbeRef->ConvertIdPointDeControle_idGlobal_To_idCourbe(lien.f_PointIdRef, k, false);
            if (k >= 0)
                cible = courbeRef->get_point_controle(k);
        } else {
            k = lien.f_PointIdRef;
            t_polygone_3d latte;
            reference.FillPolyLatteOrElemLongueurReelle(latte, nullptr, 0.0f, 0.0f);
            t_contour_zone* contour = Getcontour();
            if (latte.GetCount() == 0 || contour == nullptr)
                continue;
            cible = contour->Projeter_Point3d_Sur_PlanRef(k == kPointLatteFin ? latte.dernier()
                                                                              : latte.premier());
        }
        if (j < 0 || k < 0)
            continue;
        courbe->set_point_controle(j, cible);
        aBouger.invaliderCouture();
        if (p_reconstruireSelonContrainte)
            aBouger.reconstruireCoutureSelonContraintes(p_contour_zone);
        else
            aBouger.reconstruireCouture(p_contour_zone);
    }
}

} // namespace tv
