// The additional panels on the sail: the element each copy attaches to, its frame there, the
// display mesh of the placed copies, their outline marks on the panels to develop, and the design
// variables bound to their sizes, quantity and placement.
#include "zones/additional_panels.h"

#include "foundation/colours.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/codecs.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/variable_references.h"
#include "surface/delaunay_ext.h"
#include "surface/groupe_tissu.h"
#include "surface/sail_context.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace tv {

namespace {

// How far along the element, as a fraction of its length, the direction of a copy is taken.
constexpr float kDirectionStep = 0.1f;
// Geodesics from the attachment point lay the copies on the surface.
constexpr uint8_t kProjectionGeodesic = 2;
// The internal polyline of an outline mark.
constexpr float kMarkExtension = -10.0f;
constexpr const char* kMarkLayer = "AdditionalPanel";
constexpr int32_t kMarkPointKind = 3;
constexpr int32_t kMarkPointMode = 1;

// Climbs two levels, from the zone to its plan and from the plan to the sail. The result may be
// null for a detached zone, so every helper below that takes a sail tests it before use.
ISailContext* sail_of(const t_arbre_zones* p_zone) {
    if (p_zone == nullptr || p_zone->Getparent() == nullptr)
        return nullptr;
    return p_zone->Getparent()->Getparent();
}

// Zone at the top of one of the sail's plans. A null sail or a plan the sail does not have gives
// null, which the seam searches accept as "nothing to find", so FindAttachToElem needs no test of
// its own.
t_arbre_zones* root_zone(const ISailContext* p_sail, int32_t p_typePlan) {
    if (p_sail == nullptr)
        return nullptr;
    const t_plan_de_coupe* plan = p_sail->GetPlanOfKind(p_typePlan);
    return plan != nullptr ? plan->Getarbre_zones() : nullptr;
}

// Reefs and reef eyelets share one seam type: the kind only decides later whether the copy sits
// along the line or on an eyelet. Plain and full battens also count as one kind. kAttachCurve
// falls to the default because such copies are found by identifier, not by type and rank.
bool kind_matches(int32_t p_kind, t_TypeCouture p_type) {
    switch (p_kind) {
    case kAttachBatten:
        return p_type == t_TypeCouture::H_Batten || p_type == t_TypeCouture::H_FullBatten;
    case kAttachSlide:
        return p_type == t_TypeCouture::H_Slide;
    case kAttachReef:
    case kAttachReefEyelet:
        return p_type == t_TypeCouture::H_Ris;
    case kAttachTellTale:
        return p_type == t_TypeCouture::H_Penon;
    default:
        return false;
    }
}

// The p_index-th seam (from 0) of the zone whose kind the attachment kind takes.
t_couture* nth_seam_of_kind(const t_arbre_zones* p_zone, int32_t p_kind, int32_t p_index) {
    if (p_zone == nullptr || p_index < 0)
        return nullptr;
    // The index counts matching seams only, not positions in the zone. With seams batten, slide,
    // full batten, kind kAttachBatten and index 1, the first seam makes compte 1, the slide is
    // skipped and the full batten is returned. Adding or removing an earlier seam of the same kind
    // therefore shifts what an attachment points to.
    int32_t compte = 0;
    for (int32_t i = 0; i < p_zone->NbCoutures(); ++i) {
        t_couture* seam = p_zone->get_couture(i);
        if (seam == nullptr || !kind_matches(p_kind, seam->GetTypeCouture()))
            continue;
        if (compte == p_index)
            return seam;
        ++compte;
    }
    return nullptr;
}

// The usable temporary folder of the zone's sail; empty when there is none.
std::string usable_temp_folder(const ISailContext* p_sail) {
    if (p_sail == nullptr)
        return {};
    const std::string dossier = trim_text(p_sail->GetTempFolder());
    // The overload with an error code reports an unreadable or missing path as "not a directory"
    // instead of throwing, so a bad folder merely turns the mesh off and the outlines are still
    // drawn.
    std::error_code erreur;
    if (dossier.empty() || !std::filesystem::is_directory(dossier, erreur))
        return {};
    return dossier;
}

// Without a sail, without a fabric list or with a material name the list does not hold, the result
// is a default-constructed colour. The index must be tested before the group is read, since a
// negative one means the name was not found.
t_coulRGB material_colour(const ISailContext* p_sail, const std::string& p_materialID) {
    const t_listeGroupTissu* groupes = p_sail != nullptr ? p_sail->GetListeGroupeTissu() : nullptr;
    if (groupes == nullptr)
        return {};
    const int32_t indice = groupes->indexGroupe(p_materialID);
    if (indice < 0)
        return {};
    return color_to_coulRGB(groupes->get_GroupTissu(indice).couleur);
}

} // namespace

// ---- element and frame -------------------------------------------------------------------------

t_couture* t_additionalPanel::FindSeamByCurveID(t_arbre_zones* p_zone, const std::string& p_ident) {
    // Ends the recursion: branches and layers are passed on without a test.
    if (p_zone == nullptr)
        return nullptr;
    // Identifiers are trimmed before the comparison, and a blank one matches nothing. Without that
    // test, an attachment with an empty curve identifier would take the first seam that has no
    // identifier.
    const auto matches = [&](const t_couture* p_seam) {
        if (p_seam == nullptr)
            return false;
        const std::string_view id = trim_view(p_seam->GetCurveID());
        return !id.empty() && compare_text_ignore_case(id, p_ident) == 0;
    };
    for (int32_t i = 0; i < p_zone->NbCoutures(); ++i) {
        if (matches(p_zone->get_couture(i)))
            return p_zone->get_couture(i);
    }
    // Branches are visited only when the zone is split by a seam of its own. The order of the
    // searches decides which seam wins when an identifier occurs twice: branch a goes before
    // branch b, and both go before the layers.
    if (t_couture* fille = p_zone->Getcouture_fille()) {
        if (matches(fille))
            return fille;
        if (t_couture* seam = FindSeamByCurveID(p_zone->Getbranche_a(), p_ident))
            return seam;
        if (t_couture* seam = FindSeamByCurveID(p_zone->Getbranche_b(), p_ident))
            return seam;
    }
    t_Liste_arbre_zones& layers = p_zone->GetLayers();
    for (int32_t i = 0; i < layers.GetCount(); ++i) {
        if (t_couture* seam = FindSeamByCurveID(layers.get_element(i), p_ident))
            return seam;
    }
    return nullptr;
}

bool t_additionalPanel::FindAttachToElem(t_arbre_zones* p_zone,
                                         const t_additionalPanelAttachmentInfo& p_attach,
                                         t_couture*& pv_seam) const {
    // Cleared first so that a caller never keeps a seam from an earlier search when this one
    // fails; the return value is simply whether the pointer was filled.
    pv_seam = nullptr;
    const int32_t kind = p_attach.f_AttachToType;
    const ISailContext* sail = sail_of(p_zone);
    switch (kind) {
    // Each group of kinds is looked up in a fixed plan of the sail, whichever zone the panel
    // belongs to. Only seams lying directly in that plan's root zone are counted here, whereas the
    // curve search below descends through branches and layers.
    case kAttachBatten:
    case kAttachSlide:
        pv_seam = nth_seam_of_kind(root_zone(sail, kPlanKindBattens), kind, p_attach.f_AttachToIndex);
        break;
    case kAttachReef:
    case kAttachReefEyelet:
    case kAttachTellTale:
        pv_seam = nth_seam_of_kind(root_zone(sail, kPlanKindDetails), kind, p_attach.f_AttachToIndex);
        break;
    case kAttachCurve:
        // The curve kind ignores f_AttachToIndex and depends on the identifier alone, so it
        // survives a reordering of the seams.
        pv_seam = FindSeamByCurveID(root_zone(sail, kPlanKindPanels), p_attach.f_AttachToCurveID);
        break;
    default:
        break;
    }
    return pv_seam != nullptr;
}

bool t_additionalPanel::FindAttachToRefPtAndVec(t_arbre_zones* p_zone,
                                                const t_additionalPanelAttachmentInfo& p_attach,
                                                t_vect3& pv_PtRef, t_vect3& pv_u, t_vect3& pv_v,
                                                t_vect3& pv_norm) const {
    t_couture* seam = nullptr;
    if (!FindAttachToElem(p_zone, p_attach, seam))
        return false;
    t_polygone_3d poly;
    t_polygone_3d normales;
    seam->FillPolyLatteOrElemLongueurReelle(poly, &normales, 0.0f, 0.0f);
    // An element without a length, or without a normal per point, gives no frame.
    if (poly.GetCount() < 2 || normales.GetCount() != poly.GetCount())
        return false;

    const int32_t kind = p_attach.f_AttachToType;
    t_vect3 ptRef{};
    t_vect3 tangente{};
    int32_t indice = -1;
    bool place = false;
    // Eyelets and tell-tales have exact positions of their own, chosen by sub-index. When the
    // sub-index is out of range, for instance the default -1, place stays false and the copy is
    // laid by relative position along the line, as for the other kinds.
    if (kind == kAttachReefEyelet || kind == kAttachTellTale) {
        std::vector<t_vect3> positions;
        if (kind == kAttachReefEyelet) {
            t_liste_vect3 oeillets;
            seam->FillReefEyeletsList(oeillets);
            positions = oeillets.Elements();
        } else {
            t_polygone_3d penons;
            seam->FillPolyPosPenons(penons, false, nullptr);
            positions = penons.Elements();
        }
        const int32_t sub = p_attach.f_AttachToSubIndex;
        if (sub >= 0 && sub < static_cast<int32_t>(positions.size())) {
            ptRef = positions[static_cast<size_t>(sub)];
            // The nearest vertex serves twice: for the tangent here and for the normal below, as
            // normales holds one entry per vertex of poly. A negative answer from the search is
            // raised to 0 so that both reads stay in range.
            indice = std::max(0, poly.trouveIndicePointPlusProche(ptRef, 0.0f));
            // The tangent runs from the later vertex to the earlier one, the same sense as in the
            // relative-position case. At the first vertex there is no earlier one, so the segment
            // from vertex 1 to vertex 0 is used; the check for two points above guarantees that
            // vertex 1 exists.
            tangente = indice <= 0 ? vect3_sub(poly.Items(0), poly.Items(1))
                                   : vect3_sub(poly.Items(indice - 1), poly.Items(indice));
            place = true;
        }
    }
    if (!place) {
        const float r = p_attach.f_AttachToRelativePos;
        const float longueur = poly.longueur_dev();
        ptRef = poly.PointaRel(r, longueur, true);
        indice = std::max(0, poly.trouveIndicePointPlusProche(ptRef, 0.0f));
        // The second sample is taken towards the far end in the first half and back towards the
        // start in the second, so that it stays on the element: 0.5 pairs with 0.6, 0.8 with 0.7.
        // The operands are swapped between the two cases to keep one sense of direction, from the
        // higher position to the lower. A slide is sampled forward at every position.
        if (r <= 0.5f || kind == kAttachSlide)
            tangente = vect3_sub(ptRef, poly.PointaRel(r + kDirectionStep, longueur, true));
        else
            tangente = vect3_sub(poly.PointaRel(r - kDirectionStep, longueur, true), ptRef);
    }
    const t_vect3 norm = normales.Items(indice);
    // The order of the cross products fixes the handedness of the frame. With norm (0,0,1) and
    // tangente (1,0,0), v is (0,1,0) and u comes back as (1,0,0). When the chord is not quite
    // perpendicular to the normal, u is its direction flattened into the tangent plane. Swapping
    // the operands would mirror the copies.
    t_vect3 v = vect3_cross(norm, tangente);
    vect3_normalize(v);
    t_vect3 u = vect3_cross(v, norm);
    vect3_normalize(u);
    // Outputs are written only past the last possible failure, which is why the frame is built in
    // locals.
    pv_PtRef = ptRef;
    pv_u = u;
    pv_v = v;
    pv_norm = norm;
    return true;
}

bool t_additionalPanel::PlacerCopie(t_arbre_zones* p_zone, const t_additionalPanelAttachmentInfo& p_attach,
                                    const t_liste_vect2& p_points, t_liste_vect3& pv_points3d,
                                    t_liste_vect3* pv_normales) const {
    t_vect3 ptRef{};
    t_vect3 u{};
    t_vect3 v{};
    t_vect3 norm{};
    // An unplaced copy is refused before any search. This is the one place where a copy's points
    // go to the sail, so the outline, the mesh nodes and the marks all agree on its position.
    if (p_attach.f_AttachToType < 0 || !FindAttachToRefPtAndVec(p_zone, p_attach, ptRef, u, v, norm))
        return false;
    const double angle = p_attach.f_AttachToRelativeAngle;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    t_liste_vect2 locaux;
    {
        auto edit = locaux.Edit();
        edit->reserve(static_cast<size_t>(p_points.GetCount()));
        // The copy is turned about its own origin first and shifted afterwards, so the offsets
        // follow the element's directions and not the turned panel's. With an angle of a quarter
        // turn and offsets (0, 0.1), the point (1, 0) becomes (0, 1) and then (0, 1.1). The angle
        // is in radians.
        for (const t_vect2& p : p_points.Elements())
            edit->push_back({static_cast<float>(c * p[0] - s * p[1] + p_attach.f_AttachToOffsetX),
                             static_cast<float>(s * p[0] + c * p[1] + p_attach.f_AttachToOffsetY)});
    }
    // Both lists are emptied before the projection so that the counts compared below reflect this
    // copy alone.
    pv_points3d.vider();
    if (pv_normales != nullptr)
        pv_normales->vider();
    // The local axes are given Y first and X second, and the surface directions v first and u
    // last, with the normal between them. The local origin (0, 0) goes with ptRef. These orders
    // must be changed together or the copy is turned or mirrored.
    ProjectLocalPolygonOnSurface(p_zone, false, locaux, {0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, v, norm, u,
                                 ptRef, 0, kProjectionGeodesic, pv_normales, pv_points3d);
    // Facets and marks refer to the points by position: a partial mapping is no copy.
    return pv_points3d.GetCount() == locaux.GetCount() &&
           (pv_normales == nullptr || pv_normales->GetCount() == locaux.GetCount());
}

// ---- display mesh ------------------------------------------------------------------------------

void t_additionalPanel::Trianguler(const std::string& p_dossier) {
    // The old mesh is dropped before the run, so its nodes and triangles cannot mix with the new
    // ones. The mesh is in the panel's flat coordinates, without attachment or offset, which lets
    // one run serve every copy.
    f_delaunay_listeCoordNoeuds->vider();
    f_delaunay_listeTriangles->vider();
    t_delaunay_ext delaunay;
    delaunay.InitialiseListePoint(*f_polyContour, 0, 0, true);
    const bool ok = delaunay.TriangulerV2(LineCanvas{}, p_dossier, true, -1, true, -1.0f, 1.0f, 0.0f, 0.0f,
                                          -1.0f, std::string(), true, false, 0, t_getCoefAtPoint2DEvent{},
                                          std::string(), false, true);
    std::unordered_map<const TNoeudPoint*, int32_t> numeros;
    // Turns node pointers into list positions. The count before insertion is the number a new node
    // will have, so it must be read before the point is added. Triangles ABC and ACD give 0, 1, 2
    // and 0, 2, 3 with four stored points: a shared corner is stored once.
    const auto numero = [&](const TNoeudPoint* p_noeud) {
        const auto [it, nouveau] = numeros.emplace(p_noeud, f_delaunay_listeCoordNoeuds->GetCount());
        if (nouveau)
            f_delaunay_listeCoordNoeuds->Ajouter(*p_noeud->NLirePtrPoint());
        return it->second;
    };
    for (const TNoeudTriang* t = delaunay.ListeTriang.LireTete(); t != nullptr; t = t->LireSuivant()) {
        const int32_t i1 = numero(t->LireTriP1());
        const int32_t i2 = numero(t->LireTriP2());
        const int32_t i3 = numero(t->LireTriP3());
        f_delaunay_listeTriangles->ajouter({i1, i2, i3});
    }
    // Set last and from the run's result. After a failed run the caller still uses whatever nodes
    // and triangles were collected, but runs the triangulator again at the next display.
    f_delaunay_ok = ok;
}

void t_additionalPanel::calculer_maillage(t_elt3d_complexe& p_composite, t_arbre_zones* p_zone) {
    const t_listeAdditionalPanelAttachmentInfo& attaches = *f_listeAttachmentInfo;
    // Looks for at least one copy with a kind before any work, so that a panel lying nowhere does
    // not start the triangulator.
    bool unePlacee = false;
    for (int32_t i = 0; i < attaches.GetCount(); ++i)
        unePlacee = unePlacee || attaches.get_element(i)->f_AttachToType >= 0;
    // The sizes are tested as "not greater than" so that a value that is not a number is rejected
    // too; a plain "less or equal" would let it through. An outline of two points or fewer
    // encloses no area.
    if (f_polyContour->GetCount() <= 2 || !(f_sizeX > kMinDisplaySize) || !(f_sizeY > kMinDisplaySize) ||
        !unePlacee)
        return;
    const ISailContext* sail = sail_of(p_zone);
    const std::string dossier = usable_temp_folder(sail);
    const bool avecMaillage = !dossier.empty();
    // The cache is kept between displays, so any change to the outline must go with
    // invalider_delaunay or the old mesh would be drawn inside the new outline.
    if (avecMaillage && !f_delaunay_ok)
        Trianguler(dossier);

    const t_coulRGB couleur = material_colour(sail, f_materialID);
    const auto canal = [](uint8_t p_c) { return static_cast<float>(p_c) / 255.0f; };
    const t_coul4 matiere{canal(couleur.R), canal(couleur.G), canal(couleur.B), 1.0f};
    for (int32_t a = 0; a < attaches.GetCount(); ++a) {
        const t_additionalPanelAttachmentInfo& attache = *attaches.get_element(a);
        t_liste_vect3 contour;
        t_liste_vect3 noeuds;
        if (!PlacerCopie(p_zone, attache, *f_polyContour, contour, nullptr))
            continue;
        // When the mesh is wanted but its nodes cannot all be placed, the whole copy is left out,
        // outline included, because the facets would refer to missing nodes.
        if (avecMaillage && !PlacerCopie(p_zone, attache, *f_delaunay_listeCoordNoeuds, noeuds, nullptr))
            continue;
        auto element = std::make_unique<t_3dFilaire>();
        element->Setidentificateur("addPanel_" + f_ident);
        std::vector<int32_t> maille;
        for (const t_vect3& p : contour.Elements())
            maille.push_back(element->Allouer_Noeud(p));
        element->Allouer_maille(maille);
        if (avecMaillage) {
            // The outline points are the first nodes of the element, so the mesh nodes start after
            // them. With a four-point outline, triangle (0, 1, 2) becomes facet (4, 5, 6). Mesh
            // nodes must be added in cache order for this shift to hold.
            const int32_t decalage = contour.GetCount();
            for (const t_vect3& p : noeuds.Elements())
                element->Allouer_Noeud(p);
            for (const t_triplet_entier& t : f_delaunay_listeTriangles->Elements())
                element->faireFacette(t[0] + decalage, t[1] + decalage, t[2] + decalage, t_coulRGB{}, false,
                                      false);
        }
        element->Setcouleur(couleur);
        element->SetMatiere(matiere, matiere, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
        element->UpdateCouleur(couleur, 255, {0.95f, 0.95f, 0.95f, 0.99f}, true);
        // The composite takes ownership; the element must be complete by now, as the local pointer
        // is empty afterwards.
        p_composite.ajouter_element(std::move(element));
    }
}

// ---- outline marks -----------------------------------------------------------------------------

void t_additionalPanel::AddOutlineMarkPolyline(t_liste_3dAdevelopper& p_mesh, const t_liste_vect3& p_points,
                                               const t_liste_vect3& p_normales) {
    // Reads p_normales at the same positions as p_points, so it needs one normal per point.
    // PlacerCopie guarantees this when it is asked for normals and returns true.
    auto ligne = std::make_unique<t_liste_Infopoint>();
    for (int32_t i = 0; i < p_points.GetCount(); ++i) {
        p_mesh.Ajouter_Noeud_interne(p_points.Items(i), p_normales.Items(i), 0);
        ligne->Ajouter_element_Infopoint(i, kMarkPointKind, kMarkPointMode, 0.0f, 0.0f, 0);
    }
    p_mesh.Ajouter_Maille_interne(std::move(ligne), kMarkExtension, kMarkLayer, 0.0f, t_coulRGB{}, -1,
                                  std::string());
}

void t_additionalPanel::Ajouter_points_marquage_contour(t_liste_3dAdevelopper& p_mesh, t_arbre_zones* p_zone,
                                                        int32_t /*p_typePlanSource*/,
                                                        int32_t /*p_typePlanDest*/, int32_t /*p_layer*/,
                                                        t_coulRGB /*p_couleur*/, bool /*p_flipped*/,
                                                        bool /*p_marquageExport*/) {
    if (!f_PlotOutlineOnPanels)
        return;
    // Copies that cannot be placed are passed over without stopping the others. The outline is
    // taken from f_polyContour directly, so marks need neither the triangulator nor its cache.
    for (int32_t a = 0; a < f_listeAttachmentInfo->GetCount(); ++a) {
        t_liste_vect3 points;
        t_liste_vect3 normales;
        if (PlacerCopie(p_zone, *f_listeAttachmentInfo->get_element(a), *f_polyContour, points, &normales))
            AddOutlineMarkPolyline(p_mesh, points, normales);
    }
}

// ---- variables ---------------------------------------------------------------------------------

void t_additionalPanel::FillVariableList(const t_VariableTables& p_tables,
                                         const std::string& p_reference) const {
    // A blank reference means the value is a plain number typed or read, and nothing is published
    // for it. The suffix tells which value of the panel uses the variable.
    const auto publier = [&](const std::string& p_variable, const char* p_suffixe, t_TypeMesure p_type,
                             t_Unite p_unite, bool p_large, float p_valeur) {
        if (trim_view(p_variable).empty())
            return;
        AddVariableReference(p_variable, std::string(), p_type, p_valeur, p_unite, p_large, p_tables,
                             p_reference + p_suffixe);
    };
    publier(f_VariableSizeX, "_sizeX", TM_LONGUEUR, TU_M, true, f_sizeX);
    publier(f_VariableSizeY, "_sizeY", TM_LONGUEUR, TU_M, true, f_sizeY);
    publier(f_VariableQty, "_qty", TM_SANSUNITE, TU_NOUNIT, false, static_cast<float>(f_Qty));
    // The reference text carries no copy number: all copies of a panel publish under the same
    // suffixes.
    for (int32_t i = 0; i < f_listeAttachmentInfo->GetCount(); ++i) {
        const t_additionalPanelAttachmentInfo& a = *f_listeAttachmentInfo->get_element(i);
        publier(a.f_VariableRelativePos, "_AttachToRelativePos", TM_SANSUNITE, TU_PERCENT, false,
                a.f_AttachToRelativePos);
        publier(a.f_VariableRelativeAngle, "_AttachToRelativeAngle", TM_ANGLE, TU_RADIAN, false,
                a.f_AttachToRelativeAngle);
        publier(a.f_VariableOffsetX, "_AttachToOffsetX", TM_LONGUEUR, TU_MM, false, a.f_AttachToOffsetX);
        publier(a.f_VariableOffsetY, "_AttachToOffsetY", TM_LONGUEUR, TU_MM, false, a.f_AttachToOffsetY);
    }
}

void t_additionalPanel::RenameVariable(const std::string& p_oldName, const std::string& p_newName) {
    // The result goes through a separate text, so the reference is not overwritten while it is
    // being read. The assignment is unconditional, so RenameVariableInReference has to fill its
    // output even when the old name does not occur.
    const auto renommer = [&](std::string& pv_reference) {
        std::string nouvelle;
        RenameVariableInReference(pv_reference, p_oldName, p_newName, nouvelle);
        pv_reference = nouvelle;
    };
    renommer(f_VariableSizeX);
    renommer(f_VariableSizeY);
    renommer(f_VariableQty);
    for (int32_t i = 0; i < f_listeAttachmentInfo->GetCount(); ++i) {
        t_additionalPanelAttachmentInfo& a = *f_listeAttachmentInfo->get_element(i);
        renommer(a.f_VariableRelativePos);
        renommer(a.f_VariableRelativeAngle);
        renommer(a.f_VariableOffsetX);
        renommer(a.f_VariableOffsetY);
    }
}

void t_additionalPanel::UpdateVariables(const TStringList& p_variableList, t_liste_reels& p_variableValues,
                                        TStringList& p_variableValuesText,
                                        const t_liste_Boolean& p_variableNeedRecalc, bool& pv_needRecalc,
                                        const TStringList* p_listeVarsUnChecked, t_arbre_zones* p_zone) {
    // Remembers whether at least one reference gave a value, so that the shape is regenerated once
    // at the end and not after each field.
    bool resolu = false;
    // A blank reference, or one that gives no value, leaves the field as it was, so the panel
    // keeps its last good size or placement.
    const auto resoudre = [&](std::string& p_reference, float& pv_champ) {
        if (trim_view(p_reference).empty())
            return false;
        std::string texte;
        float valeur = 0.0f;
        if (!GetVariableReferenceValue(p_reference, p_variableList, p_variableValues, p_listeVarsUnChecked,
                                       pv_needRecalc, texte, valeur, p_variableNeedRecalc,
                                       p_variableValuesText))
            return false;
        pv_champ = valeur;
        resolu = true;
        return true;
    };
    const auto publier_element = [&](const t_additionalPanelAttachmentInfo& p_attache) {
        t_couture* seam = nullptr;
        if (p_attache.f_AttachToType >= 0 && FindAttachToElem(p_zone, p_attache, seam))
            seam->CalculateSeamPropVariables(p_variableList, p_variableValues, p_variableValuesText);
    };

    // The properties of the first placed copy's element are computed before the sizes and the
    // quantity are resolved, so their formulas can draw on them. These values belong to the panel
    // as a whole, hence a single element is enough and the loop stops there.
    for (int32_t i = 0; i < f_listeAttachmentInfo->GetCount(); ++i) {
        const t_additionalPanelAttachmentInfo& a = *f_listeAttachmentInfo->get_element(i);
        if (a.f_AttachToType >= 0) {
            publier_element(a);
            break;
        }
    }
    resoudre(f_VariableSizeX, f_sizeX);
    resoudre(f_VariableSizeY, f_sizeY);
    float quantite = 0.0f;
    // The quantity is resolved into a local float so that it can be limited before it becomes an
    // integer. A formula giving 2500 is logged and kept to 1000; one giving -3 becomes 0, which
    // leaves a single unplaced attachment.
    if (resoudre(f_VariableQty, quantite)) {
        // Not a number counts as too many.
        if (!(quantite <= static_cast<float>(kMaxAdditionalPanelQty))) {
            current_notifier().Log("Additional panel " + f_ident + ": quantity " +
                                   shortest_number_text(quantite) + " kept to " +
                                   std::to_string(kMaxAdditionalPanelQty));
            quantite = static_cast<float>(kMaxAdditionalPanelQty);
        }
        f_Qty = static_cast<int32_t>(std::max<int64_t>(Round(static_cast<double>(quantite)), 0));
        // Must come before the loop below, which reads the count again and so visits the list as
        // adjusted, with the surplus copies gone.
        AdjustListeAttachmentInfoWithQtyParameter();
    }
    for (int32_t i = 0; i < f_listeAttachmentInfo->GetCount(); ++i) {
        t_additionalPanelAttachmentInfo& a = *f_listeAttachmentInfo->get_element(i);
        // Each copy's own element is computed just before that copy's placement references are
        // resolved, so that its formulas see the values of the element it lies on and not those of
        // the previous copy.
        publier_element(a);
        resoudre(a.f_VariableRelativePos, a.f_AttachToRelativePos);
        resoudre(a.f_VariableRelativeAngle, a.f_AttachToRelativeAngle);
        resoudre(a.f_VariableOffsetX, a.f_AttachToOffsetX);
        resoudre(a.f_VariableOffsetY, a.f_AttachToOffsetY);
    }
    if (resolu)
        GeneratePoly();
}

// ---- list --------------------------------------------------------------------------------------

void t_additionalPanelList::calculer_maillage(t_elt3d_complexe& p_composite, t_arbre_zones* p_zone) {
    // Each copy's outline is meshed by the triangulator: one start for them all.
    const TriangulatorRunsShared shared;
    // The shared object above lives until the function returns, so it has to stay declared outside
    // this loop to cover the runs of all panels.
    for (int32_t i = 0; i < GetCount(); ++i)
        get_element(i)->calculer_maillage(p_composite, p_zone);
}

void t_additionalPanelList::FillVariableList(const t_VariableTables& p_tables,
                                             const std::string& p_reference) const {
    for (int32_t i = 0; i < GetCount(); ++i) {
        const t_additionalPanel& panel = *get_element(i);
        // The panel's identifier keeps the references of different panels apart: under "Z", a
        // panel "P1" publishes its width as "Z_P1_sizeX". Two panels with the same identifier
        // would share their reference texts.
        panel.FillVariableList(p_tables, p_reference + "_" + panel.f_ident);
    }
}

void t_additionalPanelList::RenameVariable(const std::string& p_oldName, const std::string& p_newName) {
    for (int32_t i = 0; i < GetCount(); ++i)
        get_element(i)->RenameVariable(p_oldName, p_newName);
}

void t_additionalPanelList::UpdateVariables(const TStringList& p_variableList,
                                            t_liste_reels& p_variableValues,
                                            TStringList& p_variableValuesText,
                                            const t_liste_Boolean& p_variableNeedRecalc, bool& pv_needRecalc,
                                            const TStringList* p_listeVarsUnChecked, t_arbre_zones* p_zone) {
    // Panels are updated in list order on the same value tables, so what one panel's elements
    // write there is visible to the panels after it.
    for (int32_t i = 0; i < GetCount(); ++i)
        get_element(i)->UpdateVariables(p_variableList, p_variableValues, p_variableValuesText,
                                        p_variableNeedRecalc, pv_needRecalc, p_listeVarsUnChecked, p_zone);
}

} // namespace tv
