// The meshing of a zone's panels into one mesh to develop: by the kind of its plan, a split zone
// shown as one piece through an unsplit copy of it, and the webbing straps of a strings plan.
#include "panels/panel_driver.h"

#include "panels/panel_operations.h"
#include "panels/panel_rows.h"
#include "panels/panel_seam_polys.h"

#include "curves/listes_polygones.h"
#include "curves/polygone_3d.h"
#include "curves/splines.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "layout_scripts/script_slides.h"
#include "layout_scripts/tapes.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "seams/script_string_sail.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

namespace {

// An overlap value: a seam laying less than this along an internal patch lays none.
constexpr float kPatchOverlapMinimum = 0.0001f;
// A distance: a seam cut to a sub-patch loses its points outside the sub-patch by more than this.
constexpr float kPatchOverlapClipTolerance = 0.001f;
// A distance: the seam cut to a sub-patch is lengthened by this at both ends, so that it crosses
// the sub-patch's contour again.
constexpr float kPatchOverlapExtension = 0.001f;
// The post-modification action of a yarn extension at a seam.
constexpr int32_t kPostModifYarnExtensionAtSeam = 3;

// The stamp the unsplit copy of a split zone is written and read with: past every format date,
// so that every field goes across.
t_chaine8 copy_stamp() {
    t_chaine8 stamp{};
    const std::string_view digits = kSplitZoneCopyStamp;
    std::copy_n(digits.begin(), std::min<size_t>(digits.size(), 8), stamp.begin());
    return stamp;
}

// What the zone's progress says, unless the step it belongs to says more.
std::string meshing_text(const std::string& p_zone) {
    return "Meshing the panels of zone " + p_zone;
}

} // namespace

bool MeshStrapStrip(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, t_couture& p_couture) {
    const t_polygone_3d& polyline = p_couture.Getpolygone3d();
    // A strap without a line on the sail has no chord to lay its strip along.
    if (polyline.GetCount() < 1)
        return false;
    const t_vect3 first = polyline.premier();
    t_vect3 along = vect3_sub(first, polyline.dernier());
    vect3_normalize(along);
    t_vect3 across = vect3_cross(p_couture.GetNormalePt(0), along);
    vect3_normalize(across);
    const float length = polyline.longueur_dev();
    const float halfWidth = p_couture.Getrecouvrement() / 2.0f;

    auto side1 = std::make_unique<t_liste_Infopoint>();
    auto side2 = std::make_unique<t_liste_Infopoint>();
    for (const float station : kStrapStations) {
        const t_vect3 centre = vect3_add_scaled(first, along, station * length);
        AddRowSeamNode(pv_maillage, pv_iNoeud, *side1, -1, vect3_add_scaled(centre, across, halfWidth),
                       kNoeudHorsCouture);
        AddRowSeamNode(pv_maillage, pv_iNoeud, *side2, -1, vect3_add_scaled(centre, across, -halfWidth),
                       kNoeudHorsCouture);
    }
    AppendPanelSeamRows(pv_maillage, std::move(side1), std::move(side2));
    return true;
}

void FillPanelSeamCouples(t_liste_couple_entiers& pv_couples, int32_t p_nbPanneaux) {
    pv_couples.vider();
    for (int32_t i = 0; i < p_nbPanneaux; ++i) {
        t_couple_entier couple{-1, -1};
        if (p_nbPanneaux > 1) {
            if (i > 0)
                couple[0] = 0;
            if (i < p_nbPanneaux - 1)
                couple[1] = 0;
        }
        pv_couples.ajouter(couple);
    }
}

bool IsNegativeBroadseam(const t_Spline* p_spline) {
    // A dart spline without poles has no chord: its camber means nothing.
    if (p_spline == nullptr || p_spline->nbPoles() < 2)
        return false;
    float front = 0.0f;
    float draft = 0.0f;
    float camber = 0.0f;
    float back = 0.0f;
    float entry = 0.0f;
    float exit = 0.0f;
    float camber50 = 0.0f;
    p_spline->SortirValeur(front, draft, camber, back, entry, exit, camber50, -1);
    return camber < 0.0f || std::isnan(camber);
}

void t_arbre_zones::WriteZoneFieldsToMesh(t_3dAdevelopper& pv_maillage) {
    pv_maillage.SetZoneRefendue(f_ZoneRefendue || f_ParentZoneRefendue);
    pv_maillage.SetRefZoneRefendue(GetRefZoneRefendue());
    pv_maillage.SetRemoveBroadseams(f_RemoveBroadseams);
    pv_maillage.SetRemoveNegativeBroadseams(f_RemoveNegativeBroadseams);
    pv_maillage.SetSmoothBroadseamsStart(f_SmoothBroadseamsStart);
    pv_maillage.SetSmoothBroadseamsEnd(f_SmoothBroadseamsEnd);
}

bool t_arbre_zones::MeshSplitZoneCopy(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                                      int32_t& pv_NumPano, bool p_calculs2d) {
    const t_chaine8 stamp = copy_stamp();
    TMemoryStream stream;
    const std::string alias = f_alias_utilisateur;
    f_alias_utilisateur = kSplitZoneCopyAliasPrefix + f_identificateurZone;
    try {
        EcrireZoneToStream(stream, stamp, false, nullptr, nullptr);
    } catch (const Exception&) {
        f_alias_utilisateur = alias;
        return false;
    }
    f_alias_utilisateur = alias;

    OwnedOrBorrowed<t_arbre_zones> copy = CreateNewLayer(false);
    t_arbre_zones& zone = *copy;
    zone.SetidentificateurZone(f_identificateurZone);
    try {
        stream.SetPosition(0);
        zone.LireZoneFromStream(stream, stamp, nullptr, false, false, true);
    } catch (const Exception&) {
        return false;
    }
    for (int32_t i = zone.NbCoutures() - 1; i >= 0; --i)
        zone.retirer_couture(i, true);
    zone.GetscriptDecoupe().Vider();
    zone.f_TypeDelimitationPanneauPourPose = 0;
    zone.f_OptionDelimitationPanneauPourPose = 0;
    for (int32_t i = zone.NbCoutures3DL() - 1; i >= 0; --i)
        zone.retirer_couture3DL(i);
    if (zone.f_ListeScriptStringSail)
        zone.f_ListeScriptStringSail->vider();
    zone.GetListe_tape().vider();
    zone.SetScriptSlidesActifs(false);
    zone.GetScriptSlidesHead().Vider();
    zone.GetScriptSlidesLuff().Vider();
    zone.GetScriptSlidesFoot().Vider();
    zone.GetScriptSlidesLeech().Vider();
    zone.Coller_Zones();
    zone.SetZoneRefendueChecked(false);
    zone.SetZoneRefendue(false);
    zone.SetStraightEdgeOnLeftPanelOfZoneSeams(false);
    zone.SetStraightEdgeOnRightPanelOfZoneSeams(false);
    zone.SetStraightEdgeOnTopSeam(false);
    zone.SetStraightEdgeOnBottomSeam(false);

    zone.invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_ALL);
    zone.reconstruireZone(t_type_invalidation::INVALIDE_ALL, true, t_mode_reconstruction::MR_CURRENTLAYER,
                          nullptr, true, false);
    // The copy tells its own failure.
    zone.calculer_panneaux(pv_maillage, pv_iNoeud, pv_iExt, pv_NumPano, p_calculs2d, true);
    return true;
}

void t_arbre_zones::calculer_panneaux(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                                      int32_t& pv_NumPano, bool p_calculs2d,
                                      bool p_forceCreationPanneauPourAffichageMaillageZoneRefenduePatch) {
    pv_maillage.Getliste_pinces_negatives().vider();
    Getcontour();
    t_liste_polygone_2d bords;
    FillOutlineEdges2D(bords);
    bool success = true;
    // One level of progress for the zone, ended before a failure is told; a split zone's copy
    // opens its own inside it.
    std::optional<ScopedProgress> progress(std::in_place);
    const int32_t kind = GetType_Plan();
    // A step cancelled meanwhile meshes nothing more: the caller does not keep the mesh.
    if (progress_cancelled())
        success = true;
    else if (f_ZoneRefendue && f_ShowMaillageZoneRefendue)
        // The copy reports its own progress.
        success = MeshSplitZoneCopy(pv_maillage, pv_iNoeud, pv_iExt, pv_NumPano, p_calculs2d);
    else if (kind == kPlanKindFibres)
        success = MeshStringsPlan(pv_maillage, pv_iNoeud, pv_iExt, bords);
    else if (kind == kPlanKindPatches)
        success = MeshPatchesPlan(pv_maillage, pv_iNoeud, pv_iExt, bords,
                                  p_forceCreationPanneauPourAffichageMaillageZoneRefenduePatch);
    else if (!f_couture_fille)
        success = MeshPanelsPlan(pv_maillage, pv_iNoeud, pv_iExt, bords);
    progress.reset();
    if (!success)
        ShowMessage(kPanelCalcErrorMessage + f_identificateurZone + " / " + GetidentificateurZoneGlobal());
}

bool t_arbre_zones::MeshPanelOnContours(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                                        int32_t p_indice) {
    const t_polygone_3d* contour3D = get_contour_interne3D(p_indice);
    if (contour3D == nullptr)
        return false;
    std::unique_ptr<t_polygone_3d> finsLattes = GetBattenEndsOnPanelContour3D(p_indice);
    // The mesher lays extra corners into the corner polygons while it works: copies keep the
    // zone's own as they were built.
    t_polygone_2d coins2D(get_coins_interne_avec_recou(p_indice));
    t_polygone_3d coins3D(get_coins_interne3D_avec_recou(p_indice));
    try {
        return MeshPanel(pv_maillage, pv_iExt, pv_iNoeud, get_contour_interne(p_indice), coins2D, *contour3D,
                         coins3D, Get_indicesPositionsCoutureSurContourInterne(p_indice),
                         Get_indicesPositionCoutureVirtuelleSurContourInterne(p_indice), *finsLattes,
                         p_indice, false);
    } catch (const Exception& e) {
        // A panel the mesher cannot take fails like one it gives up on.
        Log(std::string(e.what()) + " - " + f_identificateurZone + " / panel " + std::to_string(p_indice));
        return false;
    }
}

void t_arbre_zones::MeshPanelWithRecords(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                                         int32_t p_indice, bool& pv_succes) {
    const int32_t iNoeud0 = pv_iNoeud;
    const int32_t iExt0 = pv_iExt;
    if (pv_succes)
        pv_succes = MeshPanelOnContours(pv_maillage, pv_iNoeud, pv_iExt, p_indice);
    AddPanelGrainInfo(pv_maillage, p_indice, nullptr, iExt0, iNoeud0);
    FillPanelSeamInfos(pv_maillage, p_indice, iNoeud0, iExt0, nullptr, nullptr);
    AddPanelIdentInfo(pv_maillage, p_indice, -1, false);
}

bool t_arbre_zones::MeshPanelsPlan(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                                   const t_liste_polygone_2d& p_bords) {
    const int32_t nbPanneaux = f_contoursInternes->GetCount();
    if (f_SmoothBroadseamsStart || f_SmoothBroadseamsEnd)
        FillPanelSeamCouples(pv_maillage.Getliste_type_couture_par_panneaux(), nbPanneaux);
    if (f_RemoveNegativeBroadseams) {
        t_liste_indice& negatives = pv_maillage.Getliste_pinces_negatives();
        negatives.vider();
        for (int32_t p = 0; p < NbCoutures(); ++p)
            if (IsNegativeBroadseam(get_SplinePince(p)))
                negatives.ajouter(p);
    }

    // The zone seams around this zone: from the split zone it belongs to, else from the plan's root.
    t_arbre_zones* depart = nullptr;
    if (f_ParentZoneRefendue)
        depart = f_RefParentZoneRefendue;
    else if (f_ZoneRefendue)
        depart = this;
    SeamPolys2D coutZone;
    CollectZoneSeams(*this, depart, coutZone);

    bool success = true;
    for (int32_t i = 0; i < nbPanneaux; ++i) {
        const int32_t iNoeud0 = pv_iNoeud;
        const int32_t iExt0 = pv_iExt;
        MeshPanelWithRecords(pv_maillage, pv_iNoeud, pv_iExt, i, success);

        t_liste_recouvrement recouvrements;
        FillOverlapsFrom(*this, i, coutZone, true, -1, recouvrements);
        SeamPolys2D coutPanneau;
        CollectPanelSeams(*this, i, false, coutPanneau);
        FillOverlapsFrom(*this, i, coutPanneau, false, -1, recouvrements);
        TransferOverlapsToMesh(pv_maillage, i, recouvrements, iNoeud0, iExt0, false, -1, -1);

        // Hems, drawing widths and yarn extensions of the outline, then yarn extensions at the
        // zone seams and at the panel's own; the first pass starts the panel's entry afresh.
        const auto transfer = [&](const t_liste_postModifPanneau& p_postModifs, bool p_vider) {
            TransferPostModifsToMesh(pv_maillage, i, p_postModifs, iNoeud0, iExt0, false, p_vider);
        };
        const struct {
            int32_t kind;
            bool longueurMin;
        } hems[] = {{1, true}, {0, true}, {2, false}};
        for (const auto& hem : hems) {
            t_liste_postModifPanneau postModifs;
            AddHemmingPostModifs(i, p_bords, postModifs, hem.kind, hem.longueurMin);
            transfer(postModifs, hem.kind == hems[0].kind);
        }
        for (const SeamPolys2D* source : {&coutZone, &coutPanneau}) {
            t_liste_postModifPanneau postModifs;
            AddYarnsExtSeamsPostModifs(i, source->polys, source->valeurs, postModifs,
                                       kPostModifYarnExtensionAtSeam);
            transfer(postModifs, false);
        }
        if (!report_progress(meshing_text(f_identificateurZone), (i + 1) * 100 / nbPanneaux))
            break;
    }
    WriteZoneFieldsToMesh(pv_maillage);
    return success;
}

void t_arbre_zones::MeshPatchesPlanPanel(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                                         const t_liste_polygone_2d& p_bords, int32_t p_indice,
                                         bool& pv_succes) {
    const int32_t iNoeud0 = pv_iNoeud;
    const int32_t iExt0 = pv_iExt;
    MeshPanelWithRecords(pv_maillage, pv_iNoeud, pv_iExt, p_indice, pv_succes);

    SeamPolys2D coutPanneau;
    CollectPanelSeams(*this, p_indice, false, coutPanneau);
    t_liste_recouvrement recouvrements;
    FillOverlapsFrom(*this, p_indice, coutPanneau, false, -1, recouvrements);
    TransferOverlapsToMesh(pv_maillage, p_indice, recouvrements, iNoeud0, iExt0, false, -1, -1);

    t_liste_postModifPanneau postModifs;
    AddHemmingPostModifs(p_indice, p_bords, postModifs, 0, true);
    TransferPostModifsToMesh(pv_maillage, p_indice, postModifs, iNoeud0, iExt0, false, true);
    WriteZoneFieldsToMesh(pv_maillage);
}

bool t_arbre_zones::MeshPatchesPlan(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                                    const t_liste_polygone_2d& p_bords, bool p_force) {
    const int32_t nbPanneaux = f_contoursInternes->GetCount();
    const bool panels =
        nbPanneaux > 1 || (GetTypeDelimitationPanneau() < 3 && GetscriptDecoupe().GetCount() >= 1) || p_force;
    bool success = true;
    if (!panels)
        return success;
    for (int32_t i = 0; i < nbPanneaux; ++i) {
        MeshPatchesPlanPanel(pv_maillage, pv_iNoeud, pv_iExt, p_bords, i, success);
        if (!report_progress(meshing_text(f_identificateurZone), (i + 1) * 100 / nbPanneaux))
            break;
    }
    return success;
}

bool t_arbre_zones::MeshStringsPlan(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                                    const t_liste_polygone_2d& p_bords) {
    const bool scripts = f_ListeScriptStringSail && f_ListeScriptStringSail->GetCount() > 0;
    bool success = true;
    if (!scripts && NbCoutures() == 0)
        return success;
    bool yarnPanel = false;
    for (int32_t i = 0; scripts && i < f_ListeScriptStringSail->GetCount(); ++i)
        yarnPanel = yarnPanel || f_ListeScriptStringSail->get_ScriptStringSail(i)->f_PlotOnPatches;
    std::vector<t_couture*> straps;
    for (int32_t i = 0; i < NbCoutures(); ++i)
        if (get_couture(i)->GetTypeCouture() == t_TypeCouture::H_Sangle)
            straps.push_back(get_couture(i));
    const size_t total = straps.size() + (yarnPanel ? 1 : 0);
    size_t done = 0;
    if (yarnPanel) {
        MeshPatchesPlanPanel(pv_maillage, pv_iNoeud, pv_iExt, p_bords, 0, success);
        if (!report_progress(meshing_text(f_identificateurZone), static_cast<int>(++done * 100 / total)))
            return success;
    }
    for (size_t k = 0; k < straps.size(); ++k) {
        // The strap's records name its own six nodes, numbered on from here.
        const int32_t iNoeud0 = pv_iNoeud;
        if (success)
            success = MeshStrapStrip(pv_maillage, pv_iNoeud, *straps[k]);
        AddStrapStripGrainInfo(pv_maillage, iNoeud0);
        AddStrapStripSeamInfo(pv_maillage, iNoeud0);
        AddPanelIdentInfo(pv_maillage, static_cast<int32_t>(k), -1, false);
        WriteZoneFieldsToMesh(pv_maillage);
        if (!report_progress(meshing_text(f_identificateurZone), static_cast<int>(++done * 100 / total)))
            break;
    }
    return success;
}

namespace {

// The seams of p_seams that lay an overlap along the sub-patch p_contour: each of a real overlap,
// cut to the sub-patch without being lengthened, then lengthened a little at both ends.
SeamPolys2D seams_along_sub_patch(const SeamPolys2D& p_seams, const t_polygone_2d& p_contour) {
    SeamPolys2D kept;
    for (int32_t k = 0; k < p_seams.polys.GetCount(); ++k) {
        const float valeur = p_seams.valeurs.GET_valeur(k);
        const t_polygone_2d* seam = p_seams.polys.get_element(k);
        if (seam == nullptr || std::isnan(valeur) || valeur < kPatchOverlapMinimum)
            continue;
        auto poly = std::make_unique<t_polygone_2d>(*seam);
        poly->LimiterAuContourSansProlonger(p_contour, kPatchOverlapClipTolerance, true, true);
        if (poly->GetCount() == 0)
            continue;
        poly->prolongerDe(kPatchOverlapExtension, true, true);
        kept.polys.Ajouter(std::move(poly));
        kept.valeurs.Ajouter(valeur);
        kept.aDroite.ajouter(p_seams.aDroite.GET_valeur(k));
        kept.deuxCotes.ajouter(p_seams.deuxCotes.GET_valeur(k));
        kept.traces.ajouter(p_seams.traces.GET_valeur(k));
    }
    return kept;
}

// The seam positions of sub-patch p_j of internal patch p_c on its contour, read once the patch is
// laid; none when the matrix has no entry for it.
const t_liste_entiers& cached_positions(const std::unique_ptr<t_liste_Mat_entiers>& p_lists, int32_t p_c,
                                        int32_t p_j) {
    static const t_liste_entiers none;
    if (!p_lists || p_c >= p_lists->GetCount())
        return none;
    const t_Mat_entiers* matrix = p_lists->Items(p_c);
    if (matrix == nullptr || p_j >= matrix->GetCount() || matrix->Get_liste(p_j) == nullptr)
        return none;
    return *matrix->Get_liste(p_j);
}

} // namespace

void t_arbre_zones::calculer_patchInterne(t_3dAdevelopper& pv_maillage, int32_t& pv_inoeud, int32_t& pv_iExt,
                                          int32_t& /*pv_NumPano*/, bool /*p_calculs2d*/) {
    std::optional<ScopedProgress> progress(std::in_place);
    bool success = true;
    int32_t sousPatches = 0;
    // The panel code lays the sub-patches itself, whether or not the zone's slot counts them.
    std::vector<int32_t> nombres;
    int32_t total = 0;
    for (int32_t c = 0; c < NbPatchesInternes(); ++c) {
        nombres.push_back(NbContourPatchInterne(*this, c));
        total += nombres.back();
    }
    for (int32_t c = 0; c < NbPatchesInternes() && !progress_cancelled(); ++c) {
        const bool induit = get_PatchInterne(c)->GetType_Couture_Patch_Interne() != 0;
        for (int32_t j = 0; j < nombres[static_cast<size_t>(c)] && !progress_cancelled(); ++j) {
            const int32_t iNoeud0 = pv_inoeud;
            const int32_t iExt0 = pv_iExt;
            const t_polygone_2d& contour2D = get_contour_patchInterne(c, j);
            std::unique_ptr<t_polygone_3d> finsLattes = GetBattenEndsOnPatchContour3D(c, j);
            if (success) {
                // The mesher lays extra corners into the corner polygons while it works.
                t_polygone_2d coins2D(get_coins_patchInterne(c, j));
                t_polygone_3d coins3D(get_coins_patchInterne3D(c, j));
                try {
                    success = MeshPanel(
                        pv_maillage, pv_iExt, pv_inoeud, contour2D, coins2D, get_contour_patchInterne3D(c, j),
                        coins3D, cached_positions(f_indicesPositionsCoutureSurPatchInterne, c, j),
                        cached_positions(f_indicesPositionCoutureVirtuelleSurPatchInterne, c, j), *finsLattes,
                        c, induit);
                } catch (const Exception& e) {
                    Log(std::string(e.what()) + " - " + f_identificateurZone + " / patch " +
                        std::to_string(c));
                    success = false;
                }
            }
            finsLattes.reset();
            AddPatchGrainInfo(pv_maillage, c, iExt0, iNoeud0, j);
            FillPatchSeamInfos(pv_maillage, c, j, iNoeud0, iExt0);
            AddPanelIdentInfo(pv_maillage, c, induit ? j : -1, true);

            if (induit) {
                // Only a patch laid over the panels takes the overlaps of the seams it crosses.
                SeamPolys2D seams;
                for (int32_t s = 0; s < NbCoutures(); ++s)
                    CollectPanelSeams(*this, s, true, seams);
                const SeamPolys2D kept = seams_along_sub_patch(seams, contour2D);
                t_liste_recouvrement recouvrements;
                FillOverlapsFrom(*this, c, kept, false, j, recouvrements);
                TransferOverlapsToMesh(pv_maillage, sousPatches, recouvrements, iNoeud0, iExt0, false, c, j);
            }
            ++sousPatches;
            // Read by the loops: a cancel ends them after this sub-patch, its records complete.
            report_progress(meshing_text(f_identificateurZone), sousPatches * 100 / total);
        }
    }
    progress.reset();
    if (!success)
        ShowMessage(kInternalPatchCalcErrorMessage + f_identificateurZone + " / " +
                    GetidentificateurZoneGlobal());
}

} // namespace tv
