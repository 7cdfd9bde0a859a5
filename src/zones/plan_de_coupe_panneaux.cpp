// A cutting plan's panel display objects and its developed panels, both kept until the plan is
// invalidated (the developed panels also until an option changes).
#include "zones/plan_de_coupe.h"

#include "flat_panels/image_base.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "scene/elt3d_complexe.h"
#include "seams/a_developper.h"
#include "seams/info_panneaux_old.h"
#include "seams/mizaplat.h"
#include "surface/contour_zone.h"
#include "surface/delaunay_ext.h"
#include "surface/sail_context.h"
#include "zones/arbre_zones.h"
#include "zones/fourreau.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

namespace tv {

namespace {

// The patches and fibres layouts lie beside the sail, one and a half of its widths along x.
constexpr float kDecalageDispositionPatches = 1.5f;
// Start value for the search of the smallest and largest corner abscissa, used with opposite signs
// so that the first corner within this range replaces both.
constexpr float kCoinsInitialMin = 1e8f;

// Gate for ConstruireObjetsPanneaux: for other kinds of plan it returns before building anything,
// and the getters then hand out whatever pointer the plan holds.
bool a_des_panneaux(int32_t p_type) {
    return p_type == kPlanKindPanels || p_type == kPlanKindPatches || p_type == kPlanKindFibres;
}

// Develops the meshes of the list (copies of them) and appends a copy of every developed panel,
// jobs and panels in order, moved by p_decalage and flagged as patches with p_patch.
void developper(const t_liste_3dAdevelopper& p_liste, t_liste_ImageBase& pv_panneaux, t_vect2 p_decalage,
                bool p_patch) {
    // The jobs live only as long as this call, which is why the developed panels are copied into
    // pv_panneaux and not referred to.
    t_liste_mizaplat travaux(p_liste);
    travaux.developpe(false, kSeamEndCornerAngle, false);
    for (int32_t i = 0; i < travaux.GetCount(); ++i) {
        const t_mizaplat& travail = *travaux.get_valeur(i);
        for (int32_t k = 0; k < travail.GetNb_laizes(); ++k) {
            const t_ImageBase* panneau = travail.get_element(k);
            // A job can have an empty place among its panels. It is skipped without leaving a gap
            // in the result, so an index in pv_panneaux need not match the panel's index in its
            // job.
            if (panneau == nullptr)
                continue;
            // Writing at the index equal to the count appends. The copy is then fetched back at
            // count minus one, so that the shift and the patch flag go to the copy and leave the
            // job's panel as it was.
            pv_panneaux.set_element(pv_panneaux.GetCount(), *panneau);
            t_ImageBase& copie = *pv_panneaux.get_element(pv_panneaux.GetCount() - 1);
            copie.Setorigine_RepVoile(vect2_add(copie.Getorigine_RepVoile(), p_decalage));
            if (p_patch)
                copie.SetIsPatch(true);
        }
    }
}

} // namespace

// Builds the panels object and the internal patches object together, in the plain or the
// triangulated variant. Each variant has its own pair of objects and its own two flags, so
// building one leaves the other alone.
void t_plan_de_coupe::ConstruireObjetsPanneaux(bool p_tri) {
    bool& construit = p_tri ? f_liste_panneaux_3d_tri_calculee : f_liste_panneaux_3d_calculee;
    bool& annule = p_tri ? f_liste_panneaux_3d_tri_annulee : f_liste_panneaux_3d_annulee;
    // A build that was cancelled counts as done while the cancellation lasts, so repeated reads do
    // not start it again. Once the cancellation is over, the first read clears the flag and builds
    // anew.
    if (annule && !progress_cancelled())
        construit = false;
    // Leaves without setting the flag, so a plan that has no tree yet is built on the first read
    // after it gets one.
    if (construit || !a_des_panneaux(f_type) || !f_arbre_zones)
        return;
    std::unique_ptr<t_elt3d_complexe>& panneaux = p_tri ? f_maillage_panneaux_tri : f_maillage_panneaux;
    std::unique_ptr<t_elt3d_complexe>& patches =
        p_tri ? f_maillage_patchesInternes_tri : f_maillage_patchesInternes;
    // Both objects go before the build starts. If the build of the panels throws, the patches stay
    // null and do not survive from an earlier state.
    panneaux.reset();
    patches.reset();
    // The triangulated panels of all the zones and layers share the triangulator's starts.
    const TriangulatorRunsShared shared;
    try {
        panneaux =
            p_tri ? f_arbre_zones->elt3d_complexe_panneaux_tri() : f_arbre_zones->elt3d_complexe_panneaux();
        panneaux->Setidentificateur(p_tri ? "MaillagePanneauxTri" : "MaillagePanneaux");
        // In a patches or fibres plan the panels get the same group and layer settings as the
        // internal patches below.
        if (f_type != kPlanKindPanels) {
            panneaux->SetDessinGroupeIsElemSecondaire(0);
            panneaux->SetLayerEclatement(1);
        }
        patches = p_tri ? f_arbre_zones->elt3d_complexe_patchesInternes_tri()
                        : f_arbre_zones->elt3d_complexe_patchesInternes();
        patches->Setidentificateur(p_tri ? "MaillagePatchesInternesTri" : "MaillagePatchesInternes");
        patches->SetDessinGroupeIsElemSecondaire(0);
        patches->SetLayerEclatement(1);
    } catch (const std::exception& e) {
        // Kept as far as it got; tried again only after the next invalidation.
        Log(std::string("Panel display error: ") + e.what());
    }
    // Reached after an exception too; otherwise each read would repeat the failing build and log
    // it again.
    construit = true;
    annule = progress_cancelled();
}

// This getter and the three after it build on demand and lend a pointer that the plan still owns.
// A later rebuild destroys the object, so callers should read it again and not keep it. The result
// is null when nothing could be built.
t_elt3d_complexe* t_plan_de_coupe::Getmaillage_panneaux() {
    ConstruireObjetsPanneaux(false);
    return f_maillage_panneaux.get();
}

t_elt3d_complexe* t_plan_de_coupe::Getmaillage_patchesInternes() {
    ConstruireObjetsPanneaux(false);
    return f_maillage_patchesInternes.get();
}

t_elt3d_complexe* t_plan_de_coupe::Getmaillage_panneaux_tri() {
    ConstruireObjetsPanneaux(true);
    return f_maillage_panneaux_tri.get();
}

t_elt3d_complexe* t_plan_de_coupe::Getmaillage_patchesInternes_tri() {
    ConstruireObjetsPanneaux(true);
    return f_maillage_patchesInternes_tri.get();
}

// Builds on the first read without looking at the kind of plan or at cancellation. The flag is set
// after the call to the tree, so an exception goes to the caller and the next read tries again.
t_elt3d_complexe* t_plan_de_coupe::GetMaillage_AdditionalPanels() {
    if (!f_maillage_AdditionalPanels_calcule && f_arbre_zones) {
        f_maillage_AdditionalPanels = f_arbre_zones->elt3d_complexe_AdditionalPanels();
        f_maillage_AdditionalPanels_calcule = true;
    }
    return f_maillage_AdditionalPanels.get();
}

// Develops the panels on the first read and keeps the list. In a panels plan the order is seam
// panels, then the sleeve's panel, then internal patches; in a patches or fibres plan one list
// holds the seam panels and internal patches, set beside the sail. The plan keeps ownership of the
// list.
t_liste_ImageBase* t_plan_de_coupe::Getliste_panneaux_developpes() {
    if (f_liste_panneaux_aplat_ok)
        return f_liste_panneaux_aplat.get();
    const bool marques = !f_calculPanneauSansElementsInternes;
    try {
        if (f_type == kPlanKindPanels && f_arbre_zones) {
            // The list is installed before anything is developed, so panels appended before an
            // exception remain available.
            f_liste_panneaux_aplat = std::make_unique<t_liste_ImageBase>();
            {
                t_liste_3dAdevelopper liste;
                liste.AjouterElementsListe(f_arbre_zones->liste_3dAdevelopperCoutures());
                ConfigurerListeMaillagePourTracesInternes(liste, marques, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
                // Has to follow the configuration step, which empties the internal elements and
                // adds the marks: done earlier, it would leave the new marks in place.
                liste.ViderElementsInternesPanneauxDansZoneRefendue();
                liste.SetProgressEvent(f_ProgressEvent);
                developper(liste, *f_liste_panneaux_aplat, {0.0f, 0.0f}, false);
            }
            // A sleeve without a panel adds nothing. The panel is a copy of the one the cams hold,
            // appended without a shift or a patch flag.
            t_fourreau* fourreau = f_parent != nullptr ? f_parent->Getfourreau() : nullptr;
            if (fourreau != nullptr && fourreau->GetGeneratePanneauxFourreau())
                if (const t_ImageBase* carenage = fourreau->Getcams().Getpanneau())
                    f_liste_panneaux_aplat->set_element(f_liste_panneaux_aplat->GetCount(), *carenage);
            t_liste_3dAdevelopper patches;
            patches.AjouterElementsListe(f_arbre_zones->liste_3dAdevelopperPatchesInternes());
            // A list without nodes has nothing to develop, so configuring it and starting the jobs
            // is skipped.
            if (patches.GetTotalNbNoeuds() > 0) {
                ConfigurerListeMaillagePourTracesInternes(patches, marques, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
                patches.SetProgressEvent(f_ProgressEvent);
                developper(patches, *f_liste_panneaux_aplat, {0.0f, 0.0f}, true);
            }
        } else if ((f_type == kPlanKindPatches || f_type == kPlanKindFibres) && f_arbre_zones) {
            f_liste_panneaux_aplat = std::make_unique<t_liste_ImageBase>();
            t_liste_3dAdevelopper liste;
            liste.AjouterElementsListe(f_arbre_zones->liste_3dAdevelopperCoutures());
            liste.AjouterElementsListe(f_arbre_zones->liste_3dAdevelopperPatchesInternes());
            ConfigurerListeMaillagePourTracesInternes(liste, marques, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            float xMin = kCoinsInitialMin;
            float xMax = -kCoinsInitialMin;
            // The width of the sail is taken from the projected corners. With corners from x = -1
            // to x = 3 the width is 4 and the layout is moved by 1.5 * 4 = 6 along x.
            if (t_contour_zone* contour = f_arbre_zones->Getcontour())
                for (const t_vect2& c : contour->Getcoins_projete().Elements()) {
                    xMin = std::min(xMin, c[0]);
                    xMax = std::max(xMax, c[0]);
                }
            developper(liste, *f_liste_panneaux_aplat,
                       {kDecalageDispositionPatches * std::fabs(xMax - xMin), 0.0f}, true);
        }
    } catch (const std::exception& e) {
        // Kept as far as it got; developed again only after the next invalidation or option change.
        Log(std::string("Panel development error: ") + e.what());
    }
    // Set after a failure too, so the partial list is served as it stands and is not developed
    // again at each read.
    f_liste_panneaux_aplat_ok = true;
    return f_liste_panneaux_aplat.get();
}

// Returns the object that shows the difference between the mould and the panels, built on demand.
// Without a tree it returns before touching the flag, so the build is still due when a tree
// arrives.
t_elt3d_complexe* t_plan_de_coupe::Getmaillage_check_panel() {
    if (f_maillage_check_panel_calcule || !f_arbre_zones)
        return f_maillage_check_panel.get();
    // Dropped first, so that a failed build leaves null and not the object of an earlier state.
    f_maillage_check_panel.reset();
    try {
        f_maillage_check_panel = f_arbre_zones->elt3d_complexe_diff_moule_panneaux();
    } catch (const std::exception& e) {
        // None; tried again only after the next invalidation or recolouring.
        Log(std::string("Panel check display error: ") + e.what());
    }
    // A step the user cancelled leaves it short of the panels not meshed: made again at the next
    // read.
    f_maillage_check_panel_calcule = !progress_cancelled();
    return f_maillage_check_panel.get();
}

// Brings the panel objects and the developed panels up to date before giving access to the list,
// and ignores what the two calls return. The list is created if there is none, so the reference is
// valid in any case; the plan owns it.
t_liste_InfopanneauxOld& t_plan_de_coupe::liste_infoPanneauxOld() {
    ConstruireObjetsPanneaux(false);
    Getliste_panneaux_developpes();
    if (!f_liste_infoPanneauxOld)
        f_liste_infoPanneauxOld = std::make_unique<t_liste_InfopanneauxOld>();
    return *f_liste_infoPanneauxOld;
}

} // namespace tv
