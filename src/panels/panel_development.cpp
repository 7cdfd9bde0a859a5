// One panel of a zone developed flat on demand: through a mesh of its own with every record the
// flattening reads, or as the ruled strip between its two seams; and its developed width.
#include "panels/panel_driver.h"

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "flat_panels/image_base.h"
#include "foundation/listes.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "panels/panel_seam_polys.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/development_records.h"
#include "seams/mizaplat.h"
#include "surface/contour.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_operations.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Stations a side of the strip between a panel's two seams.
constexpr int32_t kStationsParCote = 50;
// The layer, colour and kind of the polylines laid into a developed panel as internal lines.
constexpr const char* kCalqueLignesInternes = "OUTLINE";
constexpr t_coulRGB kCouleurLignesInternes{255, 0, 0};
constexpr int32_t kTypePointLigneInterne = 3;
// The post-modifications of a developed panel's hems.
constexpr int32_t kOurletsMarques = 0;

// Shows the message and hands back a null panel, so that a failing branch can report and leave in
// one return statement.
std::unique_ptr<t_ImageBase> sans_panneau(const char* p_message) {
    ShowMessage(p_message);
    return nullptr;
}

// The point at arc length p_cible along p_poly: on the first segment whose end lies strictly
// farther, so that a target equal to a running length starts the next segment.
t_vect3 point_a_longueur(const t_polygone_3d& p_poly, float p_cible) {
    // Length of the segments already passed, that is the arc length at which segment k starts.
    float parcouru = 0.0f;
    for (int32_t k = 0; k + 1 < p_poly.GetCount(); ++k) {
        const t_vect3 a = p_poly.Items(k);
        const t_vect3 b = p_poly.Items(k + 1);
        const float longueur = vect3_distance(a, b);
        // With segments of lengths 2 and 3 and a target of 2, the first gives 0 + 2 > 2, which is
        // false; the second gives 2 + 3 > 2 and is taken with f = 0, at its start.
        if (parcouru + longueur > p_cible) {
            // A segment of no length adds nothing to the running length and is normally passed
            // over; the test keeps the division defined if one is picked all the same.
            const float f = longueur > 0.0f ? (p_cible - parcouru) / longueur : 0.0f;
            return vect3_add_scaled(a, vect3_sub(a, b), f);
        }
        parcouru += longueur;
    }
    // A target equal to the whole length, or past it by rounding, finds no segment that ends
    // farther and gets the last point.
    return p_poly.dernier();
}

// The stations of one side: along the seam at equal arc lengths, its two ends included; else
// along the polyline standing for it; else along the sail's foot (p_pied) or head edge.
std::vector<t_vect3> stations_cote(t_couture* p_couture, const t_polygone_3d* p_remplacant,
                                   const t_skeleton* p_skeleton, bool p_pied) {
    std::vector<t_vect3> stations;
    // 50 stations leave 49 intervals, so the last index is also the divisor that turns k into a
    // fraction of the side.
    const int32_t dernier = kStationsParCote - 1;
    if (p_couture != nullptr) {
        const t_polygone_3d& ligne = p_couture->Getpolygone3d();
        const float longueur = ligne.longueur_dev();
        for (int32_t k = 0; k <= dernier; ++k) {
            // The two ends are copied from the polyline instead of being computed, so rounding in
            // k * longueur / 49 cannot move them off the seam's ends. On a seam of length 98,
            // station 1 lies at 2 and station 48 at 96.
            if (k == 0)
                stations.push_back(ligne.premier());
            else if (k == dernier)
                stations.push_back(ligne.dernier());
            else
                stations.push_back(point_a_longueur(ligne, static_cast<float>(k) * longueur / dernier));
        }
    } else if (p_remplacant != nullptr) {
        // The length is measured once, ahead of the loop, and passed along with each fraction k /
        // 49.
        const float longueur = p_remplacant->longueur_dev();
        for (int32_t k = 0; k <= dernier; ++k)
            stations.push_back(p_remplacant->PointaRel(static_cast<float>(k) / dernier, longueur, false));
    } else if (p_skeleton != nullptr) {
        const t_Contour& contour = p_skeleton->Getcontour();
        for (int32_t k = 0; k <= dernier; ++k) {
            const float t = static_cast<float>(k) / dernier;
            stations.push_back(p_pied ? contour.Pt_Bordure_a(t) : contour.Pt_Corne_a(t));
        }
    }
    // Empty when there is no seam, no polyline and no skeleton; the strip then gets a row without
    // nodes on this side.
    return stations;
}

} // namespace

// Packs its arguments into one request and leaves the work to DevelopperPanneau, which
// LargeurPanneau also calls with a request of its own. A new option has to be copied here too,
// otherwise callers of this long form get the request's default. The pointers are passed on as
// they are and must stay valid during the call.
std::unique_ptr<t_ImageBase> t_arbre_zones::PanneauDeveloppe(
    int32_t p_indicePanneau, std::unique_ptr<t_polygone_2d>* p_polyDev,
    std::unique_ptr<t_polygone_3d>* p_polyDev3D, bool p_exportePolyDev, bool p_suiviExtremitesCoutures,
    bool p_avecRecouvrementCouture, bool p_avecOurlets, const t_reference_decoupe* p_reference,
    const t_liste_polygone_3d* p_listePoly, const t_liste_polygone_3d* p_listePolyNormales,
    const t_liste_reels* p_listeTypePoly, const t_liste_reels* p_listeIndicePremierPtPoly,
    bool p_AddElementsInternes, t_couture* p_coutureRef, float p_seuilAngleRechercheExtCoutures,
    bool p_AvecTracesRecouvrements, bool p_useRepereLocalProjection,
    const t_forcageElementsInternes& p_forcage, bool p_ForceInterSectionElemInterneContour,
    bool p_avecLissagePince, bool p_pourCalculerPanneauZoneRefendue) {
    t_demandePanneauDeveloppe demande;
    demande.p_indicePanneau = p_indicePanneau;
    demande.p_polyDev = p_polyDev;
    demande.p_polyDev3D = p_polyDev3D;
    demande.p_exportePolyDev = p_exportePolyDev;
    demande.p_suiviExtremitesCoutures = p_suiviExtremitesCoutures;
    demande.p_avecRecouvrementCouture = p_avecRecouvrementCouture;
    demande.p_avecOurlets = p_avecOurlets;
    demande.p_reference = p_reference;
    demande.p_listePoly = p_listePoly;
    demande.p_listePolyNormales = p_listePolyNormales;
    demande.p_listeTypePoly = p_listeTypePoly;
    demande.p_listeIndicePremierPtPoly = p_listeIndicePremierPtPoly;
    demande.p_AddElementsInternes = p_AddElementsInternes;
    demande.p_coutureRef = p_coutureRef;
    demande.p_seuilAngleRechercheExtCoutures = p_seuilAngleRechercheExtCoutures;
    demande.p_AvecTracesRecouvrements = p_AvecTracesRecouvrements;
    demande.p_useRepereLocalProjection = p_useRepereLocalProjection;
    demande.p_forcage = p_forcage;
    demande.p_ForceInterSectionElemInterneContour = p_ForceInterSectionElemInterneContour;
    demande.p_avecLissagePince = p_avecLissagePince;
    demande.p_pourCalculerPanneauZoneRefendue = p_pourCalculerPanneauZoneRefendue;
    return DevelopperPanneau(demande);
}

// Builds a mesh for the one panel, adds the grain, seam, identity, overlap, hem and internal line
// records to it, flattens it and returns a copy of the resulting piece. Null means that no single
// piece came out. Every record has to be in the mesh before it is handed to the flattening job.
std::unique_ptr<t_ImageBase> t_arbre_zones::DevelopperPanneau(const t_demandePanneauDeveloppe& p_demande) {
    // A function installed in this slot replaces the whole development, including the clearing of
    // the two output polylines below.
    if (const auto& slot = GetZonePanelOperations().PanneauDeveloppe)
        return slot(*this, p_demande);
    const t_demandePanneauDeveloppe& d = p_demande;
    const int32_t i = d.p_indicePanneau;
    // The outputs are emptied ahead of any early return, so a caller reusing its pointers cannot
    // take the polyline of a former panel for this one's.
    if (d.p_polyDev != nullptr)
        d.p_polyDev->reset();
    if (d.p_polyDev3D != nullptr)
        d.p_polyDev3D->reset();
    bool success = true;
    // Set by the meshing call of either branch; a value below 1 after it means there is nothing to
    // flatten.
    int32_t iNoeud = 0;
    int32_t iExt = 0;
    auto maillage = std::make_unique<t_3dAdevelopper>();
    // Shorthand for the mesh while its records are laid. It owns nothing, and the mesh is given
    // away to the flattening job further down, so m is not to be used after that.
    t_3dAdevelopper& m = *maillage;

    // One strap seam is enough to change what the panel index means: it then counts the straps, in
    // seam order, and no longer the internal contours. With straps at seams 1 and 3, index 0 is
    // seam 1, index 1 is seam 3 and index 2 is refused.
    std::vector<t_couture*> straps;
    for (int32_t k = 0; k < NbCoutures(); ++k)
        if (get_couture(k)->GetTypeCouture() == t_TypeCouture::H_Sangle)
            straps.push_back(get_couture(k));
    if (!straps.empty()) {
        if (i < 0 || i >= static_cast<int32_t>(straps.size()))
            return sans_panneau(kNoDevelopedPanelMessage);
        success = MeshStrapStrip(m, iNoeud, *straps[static_cast<size_t>(i)]);
        AddStrapStripGrainInfo(m, 0);
        if (d.p_suiviExtremitesCoutures)
            AddStrapStripSeamInfo(m, 0);
        AddPanelIdentInfo(m, i, -1, false);
        // The strap branch sets these flags itself because it does not reach the settings at the
        // end of the other branch. Broadseam smoothing stays off here whatever the request says.
        m.SetZoneRefendue(f_ZoneRefendue);
        m.SetRefZoneRefendue(GetRefZoneRefendue());
        m.SetRemoveBroadseams(f_RemoveBroadseams);
        m.SetRemoveNegativeBroadseams(false);
        m.SetSmoothBroadseamsStart(false);
        m.SetSmoothBroadseamsEnd(false);
    } else {
        if (i < 0 || i >= f_contoursInternes->GetCount())
            return sans_panneau(kNoDevelopedPanelMessage);
        if (d.p_avecLissagePince && (f_SmoothBroadseamsStart || f_SmoothBroadseamsEnd)) {
            const int32_t n = GetNbPanneaux();
            // One entry for the side of the previous panel and one for the side of the next: 0
            // where there is such a panel, -1 where there is none. With three panels, panel 0 gets
            // {-1, 0}, panel 1 {0, 0} and panel 2 {0, -1}; a lone panel keeps {-1, -1}.
            t_couple_entier couple{-1, -1};
            if (n > 1) {
                couple[0] = i > 0 ? 0 : -1;
                couple[1] = i < n - 1 ? 0 : -1;
            }
            m.Getliste_type_couture_par_panneaux().ajouter(couple);
        }
        // A failure here does not stop the work: the records are still added and the flattening is
        // still tried, and the result is reported at the end.
        success = MeshPanelOnContours(m, iNoeud, iExt, i);
        AddPanelGrainInfo(m, i, d.p_reference, 0, 0);
        if (d.p_suiviExtremitesCoutures) {
            // A reference seam given by the caller is recorded alone, in place of the seams found
            // for the panel.
            if (d.p_coutureRef != nullptr)
                AddSingleSeamInfo(m, 0, 0, d.p_coutureRef->Getpolygone3d(),
                                  d.p_coutureRef->Getrecouvrement());
            else
                FillPanelSeamInfos(m, i, 0, 0, nullptr, nullptr);
        }
        AddPanelIdentInfo(m, i, -1, false);

        if (d.p_AvecTracesRecouvrements) {
            // Zone from which the seam collection starts. When both flags are set the parent wins
            // over this zone; it stays null when neither is set, or when the request says the
            // panel is computed for the f_ZoneRefendue case.
            t_arbre_zones* depart = nullptr;
            if (!d.p_pourCalculerPanneauZoneRefendue) {
                if (f_ParentZoneRefendue)
                    depart = f_RefParentZoneRefendue;
                else if (f_ZoneRefendue)
                    depart = this;
            }
            // One list gathers the overlaps of the zone's seams first and then those of the
            // panel's own seams, and is transferred to the mesh in a single call. The boolean
            // passed to FillOverlapsFrom tells the two sources apart.
            t_liste_recouvrement recouvrements;
            SeamPolys2D coutZone;
            CollectZoneSeams(*this, depart, coutZone);
            FillOverlapsFrom(*this, i, coutZone, true, -1, recouvrements);
            SeamPolys2D coutPanneau;
            CollectPanelSeams(*this, i, false, coutPanneau);
            FillOverlapsFrom(*this, i, coutPanneau, false, -1, recouvrements);
            TransferOverlapsToMesh(m, i, recouvrements, 0, 0, true, -1, -1);
        }

        const int32_t kind = GetType_Plan();
        // Hems need both the request and a plan of panels or patches; for other kinds
        // p_avecOurlets has no effect.
        if ((kind == kPlanKindPanels || kind == kPlanKindPatches) && d.p_avecOurlets) {
            t_liste_polygone_2d bords;
            FillOutlineEdges2D(bords);
            t_liste_postModifPanneau postModifs;
            AddHemmingPostModifs(i, bords, postModifs, kOurletsMarques, true);
            TransferPostModifsToMesh(m, i, postModifs, 0, 0, true, true);
        }

        if (d.p_listePoly != nullptr && d.p_listeTypePoly != nullptr &&
            d.p_listeIndicePremierPtPoly != nullptr) {
            // The polylines are numbered on after the internal nodes already laid.
            int32_t n = m.Getnoeuds_internes_count();
            // n must stay equal to the mesh's number for the next internal node. With 10 nodes
            // already laid, lines of 3 and 2 points take 10 to 12 and 13 to 14; a null line is
            // skipped and uses no number.
            for (int32_t g = 0; g < d.p_listePoly->GetCount(); ++g) {
                const t_polygone_3d* ligne = d.p_listePoly->get_element(g);
                if (ligne == nullptr)
                    continue;
                // The normals are optional and matched by position: line g with list g, point k
                // with normal k. A missing list, line or point gives a zero normal.
                const t_polygone_3d* normales =
                    d.p_listePolyNormales != nullptr && g < d.p_listePolyNormales->GetCount()
                        ? d.p_listePolyNormales->get_element(g)
                        : nullptr;
                const float premier = d.p_listeIndicePremierPtPoly->GET_valeur(g);
                const float type = d.p_listeTypePoly->GET_valeur(g);
                auto rang = std::make_unique<t_liste_Infopoint>();
                for (int32_t k = 0; k < ligne->GetCount(); ++k) {
                    const t_vect3 normale = normales != nullptr && k < normales->GetCount()
                                                ? normales->Items(k)
                                                : t_vect3{0, 0, 0};
                    m.Ajouter_Noeud_interne(ligne->Items(k), normale, 0);
                    // Refers to the node just added by its number, hence the increment only after
                    // this call. The point's own number starts from the caller's value: with
                    // premier = 4 the points are 4, 5, 6 and so on.
                    rang->Ajouter_element_Infopoint(n, kTypePointLigneInterne, 1, type,
                                                    static_cast<float>(k) + premier, 0);
                    ++n;
                }
                // The row is given away to the mesh, which is why each line builds a new one.
                m.Ajouter_Maille_Interne(std::move(rang), 0.0f, kCalqueLignesInternes, 0.0f,
                                         kCouleurLignesInternes, -1, "");
            }
            // These settings depend on the three lists being given, not on their content: they are
            // made even if every line was null.
            m.SetforceUtilisationContourAvecMarge(true);
            m.SetmodeExportCST(true);
            m.SetForceInterSectionElemInterneContour(d.p_ForceInterSectionElemInterneContour);
        }

        m.SetZoneRefendue(f_ZoneRefendue);
        m.SetRemoveBroadseams(f_RemoveBroadseams);
        m.SetRemoveNegativeBroadseams(false);
        // Smoothing needs the request and the zone's flag together, the same conditions under
        // which the couple of neighbours was added before meshing.
        m.SetSmoothBroadseamsStart(d.p_avecLissagePince && f_SmoothBroadseamsStart);
        m.SetSmoothBroadseamsEnd(d.p_avecLissagePince && f_SmoothBroadseamsEnd);
        // The plan's internal marks and lines (p_AddElementsInternes, p_forcage) are laid by the
        // plan's own configuration of the meshes, which the plans do not offer yet.
    }

    // The mesh changes owner here. The job is built even for an empty mesh, but it is run only
    // when there are nodes.
    t_mizaplat job(std::move(maillage));
    job.SetCreePolyDev(d.p_exportePolyDev);
    std::unique_ptr<t_ImageBase> panneau;
    if (iNoeud < 1) {
        ShowMessage(kNoDevelopedPanelMessage);
    } else {
        job.Developpe(d.p_useRepereLocalProjection, d.p_seuilAngleRechercheExtCoutures, true);
        // Exactly one flat piece is accepted. None, or a panel that falls into several, gives the
        // message and a null result.
        if (job.GetNb_laizes() == 1) {
            // Copied because the piece is reached through the job, which ends with this function.
            panneau = t_ImageBase::copie(*job.GetLaize(0), false);
            if (d.p_exportePolyDev) {
                // Each polyline is copied out only if the caller gave a place for it and the job
                // produced one; otherwise the output stays null from the reset at the start.
                if (d.p_polyDev != nullptr && job.Get_PolyDev(0) != nullptr)
                    *d.p_polyDev = std::make_unique<t_polygone_2d>(*job.Get_PolyDev(0));
                if (d.p_polyDev3D != nullptr && job.Get_PolyDev3D(0) != nullptr)
                    *d.p_polyDev3D = std::make_unique<t_polygone_3d>(*job.Get_PolyDev3D(0));
            }
        } else {
            ShowMessage(kNoDevelopedPanelMessage);
        }
    }
    // Independent of the result: when meshing reported a failure but the flattening still gave one
    // piece, this message is shown and the panel is returned as well.
    if (!success)
        ShowMessage(kPanelDevelopmentErrorMessage + f_identificateurZone + " / " +
                    GetidentificateurZoneGlobal() + " / " + std::to_string(i));
    return panneau;
}

// Lays the two sides as two rows of seam nodes numbered in one run, and returns the number of
// nodes. With 50 stations a side, the first row is 0 to 49, the second 50 to 99 and the result
// 100; it is 0 when both sides are empty.
int32_t MeshTwoRowStrip(t_3dAdevelopper& pv_maillage, const std::vector<t_vect3>& p_cote1,
                        const std::vector<t_vect3>& p_cote2) {
    t_3dAdevelopper& m = pv_maillage;
    int32_t iNoeud = 0;
    // Adds the nodes and the row that refers to them together. The counter is captured by
    // reference, so the second call goes on from where the first stopped.
    const auto rang = [&](const std::vector<t_vect3>& p_stations) {
        auto r = std::make_unique<t_liste_Infopoint>();
        for (const t_vect3& p : p_stations) {
            m.Ajouter_Noeud_coutures(p);
            r->Ajouter_element_Infopoint(iNoeud, 1, 1, 0.0f, 0.0f, 1);
            ++iNoeud;
        }
        return r;
    };
    // Has to run before the grain's start is recorded: only then does iNoeud hold the number of
    // the second row's first node.
    std::unique_ptr<t_liste_Infopoint> rang1 = rang(p_cote1);
    // The grain runs along the second side, from its first station to its last.
    m.Getinfo_indiceNoeudDroitFil().ajouter(iNoeud);
    m.Getinfo_typeNoeudDroitFil().ajouter(kNoeudCouture);
    std::unique_ptr<t_liste_Infopoint> rang2 = rang(p_cote2);
    // The counter now stands one past the second row, so its last node is iNoeud - 1: the grain
    // goes from node 50 to node 99 for sides of 50 stations.
    m.Getinfo_indiceNoeudDroitFil().ajouter(iNoeud - 1);
    m.Getinfo_typeNoeudDroitFil().ajouter(kNoeudCouture);
    // One category and one angle offset serve the pair of grain nodes recorded above.
    m.Getinfo_categorieDroitFil().ajouter(0);
    m.Getinfo_OffsetAngleDroitFil().Ajouter(0.0f);
    // The rows go in by side, first then second, matching the order in which their nodes were
    // numbered.
    m.Ajouter_Maille_coutures(std::move(rang1));
    m.Ajouter_Maille_coutures(std::move(rang2));
    m.ajout_infozones(2);
    return iNoeud;
}

// Flattens the strip between two given rows of points, with no zone involved. Unlike the zone's
// own methods it shows no message: a strip without nodes, or one that does not give exactly one
// piece, simply returns null, and the caller has to test for it.
std::unique_ptr<t_ImageBase> DevelopTwoRowStrip(const std::vector<t_vect3>& p_cote1,
                                                const std::vector<t_vect3>& p_cote2) {
    auto maillage = std::make_unique<t_3dAdevelopper>();
    const int32_t noeuds = MeshTwoRowStrip(*maillage, p_cote1, p_cote2);
    // MeshTwoRowStrip leaves the flip entry to its callers; here the strip is not flipped.
    maillage->Getinfo_flipPanel().ajouter(false);
    t_mizaplat job(std::move(maillage));
    job.SetCreePolyDev(false);
    if (noeuds <= 0)
        return nullptr;
    job.Developpe(false, kSeamEndCornerAngle, false);
    if (job.GetNb_laizes() != 1 || job.GetLaize(0) == nullptr)
        return nullptr;
    return t_ImageBase::copie(*job.GetLaize(0), false);
}

// Develops panel p_indicePanneau as the ruled strip between seam i - 1 and seam i, without meshing
// the sail's surface in between. Where a seam is missing, p_polyAv stands for the first side and
// p_polyAp for the second, and failing these the sail's foot and head edges.
std::unique_ptr<t_ImageBase> t_arbre_zones::PanneauDeveloppeSelonCoutures(int32_t p_indicePanneau,
                                                                          bool p_suiviExtremitesCoutures,
                                                                          const t_polygone_3d* p_polyAv,
                                                                          const t_polygone_3d* p_polyAp) {
    const int32_t i = p_indicePanneau;
    const int32_t n = NbCoutures();
    // n seams bound n + 1 panels. With three seams, panel 0 has no lower seam and seam 0 above,
    // panel 2 lies between seams 1 and 2, and panel 3 has seam 2 below and none above. The range
    // tests keep get_couture from being asked for a seam outside the list.
    t_couture* bas = n > 0 && i >= 1 && i <= n ? get_couture(i - 1) : nullptr;
    t_couture* haut = n > 0 && i >= 0 && i < n ? get_couture(i) : nullptr;
    ISailContext* voile = GetVoile();
    if (voile != nullptr)
        if (t_surface_tarv* surface = voile->GetSurfaceSuivantType(f_SurfaceReferenceType))
            surface->resetCurrentTriangle();
    // Null without a sail; a side that has neither seam nor polyline then gets no stations.
    const t_skeleton* skeleton = voile != nullptr ? voile->Getskeleton() : nullptr;
    const std::vector<t_vect3> cote1 = stations_cote(bas, p_polyAv, skeleton, true);
    const std::vector<t_vect3> cote2 = stations_cote(haut, p_polyAp, skeleton, false);

    auto maillage = std::make_unique<t_3dAdevelopper>();
    t_3dAdevelopper& m = *maillage;
    const int32_t iNoeud = MeshTwoRowStrip(m, cote1, cote2);
    if (p_suiviExtremitesCoutures)
        FillPanelSeamInfos(m, i, 0, 0, p_polyAv, p_polyAp);
    const t_listeInfoPanneau& infos = Getliste_infosPanneaux();
    // The flip comes from the panel's own information record, and counts as false when the index
    // is outside the list or the entry is null.
    m.Getinfo_flipPanel().ajouter(i >= 0 && i < infos.GetCount() && infos.get_InfoPanneau(i) != nullptr &&
                                  infos.get_InfoPanneau(i)->f_FlipPanel);

    t_mizaplat job(std::move(maillage));
    job.SetCreePolyDev(false);
    // Reached only if both sides came out empty, since one station on either side already counts
    // as a node.
    if (iNoeud <= 0)
        return sans_panneau(kNoDeveloppedPanelMessage);
    job.Developpe(false, kSeamEndCornerAngle, false);
    if (job.GetNb_laizes() != 1)
        return sans_panneau(kNoDeveloppedPanelMessage);
    return t_ImageBase::copie(*job.GetLaize(0), false);
}

// Develops the panel anew at each call and measures the flat piece in the way p_mode asks. It
// throws instead of returning a width when no panel comes out, so callers must be ready for the
// exception.
float t_arbre_zones::LargeurPanneau(int32_t p_indicePanneau, const t_reference_decoupe* p_reference,
                                    int32_t p_mode, const std::string& p_debugOutputFile) {
    t_demandePanneauDeveloppe demande;
    demande.p_indicePanneau = p_indicePanneau;
    // Hems are asked for, so in plans of panels or patches the width is taken on a panel developed
    // with its hem records.
    demande.p_avecOurlets = true;
    demande.p_reference = p_reference;
    demande.p_seuilAngleRechercheExtCoutures = kSeamEndCornerAngle;
    const std::unique_ptr<t_ImageBase> panneau = DevelopperPanneau(demande);
    // Callers measure panels while placing seams: a panel that does not develop has no width.
    if (!panneau)
        throw Exception(kNoDevelopedPanelMessage);
    // Stays 0 for a mode that is none of the three below, with no error raised.
    float largeur = 0.0f;
    switch (p_mode) {
    case kLargeurDroitFil:
        largeur = panneau->LargeurDroitFil();
        break;
    case kLargeurMax:
        largeur = panneau->MaxLargeur();
        break;
    case kLargeurRadiale:
        largeur = panneau->LargeurPourRadial();
        break;
    default:
        break;
    }
    // A name given here adds a log entry and does not affect the width: for "out/p1.txt" the entry
    // mentions "p1.txt".
    if (!p_debugOutputFile.empty()) {
        // Only the file's name is taken, never a folder from it; the shape has no drawing writer.
        Log("Panel width drawing " + std::filesystem::path(p_debugOutputFile).filename().string() +
            " not written: no drawing writer for flat panels");
    }
    return largeur;
}

} // namespace tv
