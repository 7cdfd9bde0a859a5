// A zone's panel and internal-patch meshes, meshed on first use, the lists of the meshes of its
// subtree, and the display elements of its panels, internal patches and additional panels.
#include "zones/arbre_zones.h"

#include "curves/splines.h"
#include "panels/panel_colours.h"
#include "platform/notifier.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "seams/a_developper.h"
#include "surface/delaunay_ext.h"
#include "surface/groupe_tissu.h"
#include "surface/sail_context.h"
#include "zones/additional_panels.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"
#include "zones/zone_operations.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tv {

namespace {

// An element's name is one of these prefixes followed by the zone's identifier, so a zone "A3"
// gives "Panel_A3". The meshed and the triangulated variants share a prefix and cannot be told
// apart by name.
constexpr const char* kPanelElementPrefix = "Panel_";
constexpr const char* kPatchElementPrefix = "Patch_";
constexpr const char* kAdditionalPanelsElementPrefix = "AdditionalPanels_";

// Panels of a patches plan lie over the panels of the plans below them, and those of the strings
// and the details plans over both.
constexpr float kPatchesPlanDepthOffset = -30.0f;
// Applied to both the fibres and the details plan kinds. A kind other than these and patches keeps
// whatever offset the element already has.
constexpr float kStringsPlanDepthOffset = -20.0f;

// A patch whose group the sail does not know.
constexpr t_coulRGB kPatchColourUnknownGroup{89, 89, 89};
// Colour, material and specular stand in together when group_colours returns nothing for a patch.
constexpr t_coul4 kPatchMaterialUnknownGroup{0.35f, 0.35f, 0.5f, 1.0f};
constexpr float kPatchSpecularUnknownGroup = 0.95f;

// Gives null without a sail, and the callers hand that null straight on to the colour lookups.
const t_listeGroupTissu* groups_of(const ISailContext* p_sail) {
    return p_sail != nullptr ? p_sail->GetListeGroupeTissu() : nullptr;
}

// Every panel element k in the colours of the group of panel record k.
void paint_panels(t_elt3d_complexe& p_element, const ISailContext* p_sail,
                  const t_listeInfoPanneau* p_infos) {
    const t_liste_elements_3d& panels = p_element.Getelements();
    // Null entries are skipped but still counted in k, so element 5 takes record 5 even when
    // element 4 is null.
    for (int32_t k = 0; k < panels.GetCount(); ++k)
        if (t_element3D* panel = panels.get_element(k))
            apply_panel_colours(*panel, panel_colours(groups_of(p_sail), p_infos, k));
}

// The element's name, depth offset by the plan kind and panel colours.
void finish_panel_element(t_arbre_zones& p_zone, t_elt3d_complexe& p_element) {
    // Call this once the panels are in the element: the painting at the end walks the children
    // present at that moment, and one added later would stay unpainted.
    p_element.Setidentificateur(kPanelElementPrefix + p_zone.GetidentificateurZone());
    const int32_t kind = p_zone.GetType_Plan();
    if (kind == kPlanKindPatches)
        p_element.SetZOffset(kPatchesPlanDepthOffset);
    else if (kind == kPlanKindFibres || kind == kPlanKindDetails)
        p_element.SetZOffset(kStringsPlanDepthOffset);
    paint_panels(p_element, p_zone.GetVoile(), &p_zone.Getliste_infosPanneaux());
}

// A patches-plan zone has panels to show when it has several, or a cutting script that lays
// them, or when asked all the same.
bool patches_plan_has_panels(t_arbre_zones& p_zone, bool p_force) {
    // For example, a single contour with delimitation type 0 and one script entry counts as having
    // panels. The same zone with type 3 does not, unless p_force is set.
    return p_zone.f_contoursInternes->GetCount() > 1 ||
           (p_zone.GetTypeDelimitationPanneau() < 3 && p_zone.GetscriptDecoupe().GetCount() >= 1) || p_force;
}

// The mesh p_mesh gives, exported for display: the meshing, then the export of its panels, each
// half of the zone's share of the step.
std::unique_ptr<t_elt3d_complexe> meshed_and_exported(const std::function<t_3dAdevelopper&()>& p_mesh,
                                                      bool p_seamRows) {
    // Kept as a pointer so that the mesh, which the zone owns, can be used after the block below
    // has closed the first progress part.
    t_3dAdevelopper* mesh = nullptr;
    {
        // The block ends this part before the export opens its own: meshing runs over 0 to 1 of 2,
        // exporting over 1 to 2. When the zone already holds a valid mesh, this half is over
        // almost at once.
        const ScopedProgressPart meshing("", 0, 2);
        mesh = &p_mesh();
    }
    const ScopedProgressPart exporting("", 1, 2);
    return mesh->export_3dComplexe(p_seamRows);
}

} // namespace

// The list is rebuilt on each call, and so are those of the zones below, by recursion. The
// returned reference lasts until the next call on this zone, which replaces the list.
t_liste_3dAdevelopper& t_arbre_zones::liste_3dAdevelopperCoutures() {
    f_liste_3dAdevelopperCoutures = std::make_unique<t_liste_3dAdevelopper>();
    t_liste_3dAdevelopper& list = *f_liste_3dAdevelopperCoutures;
    // The list receives the address of the mesh held by this zone, meshing it first if needed. Do
    // not use that address after the zone has remeshed, since remeshing replaces the object.
    list.ajouter(&Get3dAdevelopperCoutures());
    // The branches are dereferenced without a null test, so this relies on EstCoupee() being true
    // only when both exist.
    if (EstCoupee()) {
        list.AjouterElementsListe(f_branche_a->liste_3dAdevelopperCoutures());
        list.AjouterElementsListe(f_branche_b->liste_3dAdevelopperCoutures());
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        list.AjouterElementsListe(f_layers->get_element(i)->liste_3dAdevelopperCoutures());
    return list;
}

// Works like the list of seam meshes above, with the same lifetime of the returned reference, but
// takes only the zone and its branches, not its layers.
t_liste_3dAdevelopper& t_arbre_zones::liste_3dAdevelopperPatchesInternes() {
    f_liste_3dAdevelopperPatchesInternes = std::make_unique<t_liste_3dAdevelopper>();
    t_liste_3dAdevelopper& list = *f_liste_3dAdevelopperPatchesInternes;
    list.ajouter(&M3dAdevelopperPatchesInternes());
    if (EstCoupee()) {
        list.AjouterElementsListe(f_branche_a->liste_3dAdevelopperPatchesInternes());
        list.AjouterElementsListe(f_branche_b->liste_3dAdevelopperPatchesInternes());
    }
    return list;
}

t_3dAdevelopper& t_arbre_zones::Get3dAdevelopperCoutures() {
    // Clearing the flag is enough to force a new meshing. The pointer is tested as well because
    // the flag alone does not prove that a mesh exists.
    if (!f_3dAdevelopperCoutures_ok || !f_3dAdevelopperCoutures) {
        f_3dAdevelopperCoutures = std::make_unique<t_3dAdevelopper>();
        // Valid before meshing: a failed meshing keeps what it built and is not tried again.
        f_3dAdevelopperCoutures_ok = true;
        // The numbering starts from zero for this mesh, and the final values are dropped.
        int32_t iNoeud = 0;
        int32_t iExt = 0;
        int32_t numPano = 0;
        calculer_panneaux(*f_3dAdevelopperCoutures, iNoeud, iExt, numPano, false, false);
        // A cancelled meshing is shown as far as it went and done again at the next use.
        if (progress_cancelled())
            f_3dAdevelopperCoutures_ok = false;
    }
    return *f_3dAdevelopperCoutures;
}

// Unlike the seam mesh above, the flag is written only after the calculation. An exception
// therefore leaves it as it was, and a zone that was marked invalid is meshed again at the next
// use.
t_3dAdevelopper& t_arbre_zones::M3dAdevelopperPatchesInternes() {
    if (!f_3dAdevelopperPatchesInternes_ok || !f_3dAdevelopperPatchesInternes) {
        f_3dAdevelopperPatchesInternes = std::make_unique<t_3dAdevelopper>();
        int32_t iNoeud = 0;
        int32_t iExt = 0;
        int32_t numPano = 0;
        calculer_patchInterne(*f_3dAdevelopperPatchesInternes, iNoeud, iExt, numPano, false);
        f_3dAdevelopperPatchesInternes_ok = !progress_cancelled();
    }
    return *f_3dAdevelopperPatchesInternes;
}

// Returns the zone's cached element, which the zone keeps owning. A cancelled build is still
// returned, but its flag stays false, so the next call starts again.
t_elt3d_complexe& t_arbre_zones::elt3d_complexe_panneaux_finaux() {
    if (!f_elt3d_complexe_panneaux_finaux_ok || !f_elt3d_complexe_panneaux_finaux) {
        // The outline setting is read only when the element is rebuilt, and it decides whether the
        // seam rows are exported.
        const ISailContext* sail = GetVoile();
        const bool outline = sail != nullptr && sail->Getvisu_maillage_panneaux_with_outline();
        // Dropped before the work starts: if the meshing or the export throws, the pointer stays
        // null and the next call builds again, whatever the flag says.
        f_elt3d_complexe_panneaux_finaux.reset();
        // Opened before meshed_and_exported so that its two progress parts fall inside this step.
        const ScopedProgress progress;
        f_elt3d_complexe_panneaux_finaux =
            meshed_and_exported([this]() -> t_3dAdevelopper& { return Get3dAdevelopperCoutures(); }, outline);
        finish_panel_element(*this, *f_elt3d_complexe_panneaux_finaux);
        f_elt3d_complexe_panneaux_finaux_ok = !progress_cancelled();
    }
    return *f_elt3d_complexe_panneaux_finaux;
}

// Builds the panels directly from the zone's internal contours with the triangulator, without
// going through the t_3dAdevelopper mesh.
t_elt3d_complexe& t_arbre_zones::elt3d_complexe_panneaux_finaux_tri() {
    if (!f_elt3d_complexe_panneaux_finaux_tri_ok || !f_elt3d_complexe_panneaux_finaux_tri) {
        f_elt3d_complexe_panneaux_finaux_tri = std::make_unique<t_elt3d_complexe>();
        t_elt3d_complexe& element = *f_elt3d_complexe_panneaux_finaux_tri;
        const int32_t kind = GetType_Plan();
        bool triangulated = false;
        // With f_couture_fille set, only a patches plan that has panels is triangulated here.
        // Without it, every kind is except fibres, and patches plans without panels. A zone that
        // is not triangulated still gets a named, empty element.
        if (f_couture_fille)
            triangulated = kind == kPlanKindPatches && patches_plan_has_panels(*this, false);
        else
            triangulated = kind != kPlanKindFibres &&
                           (kind != kPlanKindPatches || patches_plan_has_panels(*this, false));
        if (f_ZoneRefendue && f_ShowMaillageZoneRefendue)
            triangulated = false;
        const ScopedProgress progress;
        // Every panel is meshed by the triangulator: one start for them all.
        const TriangulatorRunsShared shared;
        const int32_t count = f_contoursInternes->GetCount();
        // Cancellation is tested before each panel, so the panels already added are kept.
        for (int32_t i = 0; triangulated && i < count && !progress_cancelled(); ++i) {
            // The division is reached only when count is above zero. Panel 3 of 8 reports 37, as
            // the integer division drops the rest.
            report_progress("Meshing the panels of zone " + GetidentificateurZone(), i * 100 / count);
            try {
                // A null result, which is what comes back when no triangulator is installed, adds
                // nothing and is not logged.
                if (std::unique_ptr<t_3dFilaire> panel = TriangulatePolygonOnSurface(get_contour_interne(i)))
                    element.ajouter_element(std::move(panel));
            } catch (const Exception& e) {
                // This panel is not drawn; the others are.
                Log(std::string(e.what()) + " - " + GetidentificateurZone() + " / panel " +
                    std::to_string(i));
            }
        }
        finish_panel_element(*this, element);
        f_elt3d_complexe_panneaux_finaux_tri_ok = !progress_cancelled();
    }
    return *f_elt3d_complexe_panneaux_finaux_tri;
}

t_elt3d_complexe& t_arbre_zones::elt3d_complexe_patchesInternes_finaux() {
    if (!f_elt3d_complexe_patchesInternes_finaux_ok || !f_elt3d_complexe_patchesInternes_finaux) {
        f_elt3d_complexe_patchesInternes_finaux.reset();
        const ScopedProgress progress;
        // Seam rows are always exported for patches, whereas the panels follow the sail's outline
        // setting.
        f_elt3d_complexe_patchesInternes_finaux = meshed_and_exported(
            [this]() -> t_3dAdevelopper& { return M3dAdevelopperPatchesInternes(); }, true);
        t_elt3d_complexe& element = *f_elt3d_complexe_patchesInternes_finaux;
        element.Setidentificateur(kPatchElementPrefix + GetidentificateurZone());
        const t_liste_elements_3d& patches = element.Getelements();
        for (int32_t k = 0; k < patches.GetCount(); ++k) {
            t_element3D* patch = patches.get_element(k);
            if (patch == nullptr)
                continue;
            // Patch k is looked up under record k. No colours found means the fixed grey look
            // below, so a patch does not stay unpainted.
            if (const std::optional<PanelColours> colours =
                    group_colours(groups_of(GetVoile()), f_liste_infosPatchesInternes.get(), k))
                apply_panel_colours(*patch, *colours);
            else
                paint_element(*patch, kPatchColourUnknownGroup, kPatchMaterialUnknownGroup,
                              kPatchSpecularUnknownGroup);
        }
        f_elt3d_complexe_patchesInternes_finaux_ok = !progress_cancelled();
    }
    return *f_elt3d_complexe_patchesInternes_finaux;
}

t_elt3d_complexe& t_arbre_zones::elt3d_complexe_patchesInternes_finaux_tri() {
    if (!f_elt3d_complexe_patchesInternes_finaux_tri_ok || !f_elt3d_complexe_patchesInternes_finaux_tri) {
        f_elt3d_complexe_patchesInternes_finaux_tri = std::make_unique<t_elt3d_complexe>();
        f_elt3d_complexe_patchesInternes_finaux_tri->Setidentificateur(kPatchElementPrefix +
                                                                       GetidentificateurZone());
        f_elt3d_complexe_patchesInternes_finaux_tri_ok = true;
    }
    return *f_elt3d_complexe_patchesInternes_finaux_tri;
}

t_elt3d_complexe& t_arbre_zones::elt3d_complexe_AdditionalPanels_finaux() {
    if (!f_elt3d_complexe_AdditionalPanels_finaux_ok || !f_elt3d_complexe_AdditionalPanels_finaux) {
        f_elt3d_complexe_AdditionalPanels_finaux = std::make_unique<t_elt3d_complexe>();
        // Without a list the element is still made, named and empty, so callers always get a valid
        // reference.
        if (f_AdditionalPanelList)
            f_AdditionalPanelList->calculer_maillage(*f_elt3d_complexe_AdditionalPanels_finaux, this);
        f_elt3d_complexe_AdditionalPanels_finaux->Setidentificateur(kAdditionalPanelsElementPrefix +
                                                                    GetidentificateurZone());
        f_elt3d_complexe_AdditionalPanels_finaux_ok = true;
    }
    return *f_elt3d_complexe_AdditionalPanels_finaux;
}

// Builds nothing and may return null, unlike the accessors above that return a reference, so the
// caller has to test the result.
t_elt3d_complexe* t_arbre_zones::elt3d_complexe_coutures() {
    f_elt3d_complexe_coutures_ok = true;
    return f_elt3d_complexe_coutures.get();
}

namespace {

using OwnElement = t_elt3d_complexe& (t_arbre_zones::*)();
using GatheredElement = std::unique_ptr<t_elt3d_complexe> (t_arbre_zones::*)();

// True only when both branches are non-null, which lets the callers dereference them without
// further tests.
bool gathers_branches(t_arbre_zones& p_zone, bool p_branches) {
    return p_branches && p_zone.Getcouture_fille() != nullptr && p_zone.Getbranche_a() != nullptr &&
           p_zone.Getbranche_b() != nullptr;
}

// The zones whose elements a gathering of p_zone builds: its share of the step's progress.
int gathered_zones(t_arbre_zones& p_zone, bool p_branches, bool p_layers) {
    // A zone with two uncut branches and one plain layer counts 1 + 2 + 1 = 4 when both flags are
    // set. p_branches goes down unchanged, whereas each zone's own gathering decides for itself
    // whether to show its branches, so the count only weighs progress and does not say what gets
    // gathered.
    int zones = 1;
    if (gathers_branches(p_zone, p_branches))
        zones += gathered_zones(*p_zone.Getbranche_a(), p_branches, p_layers) +
                 gathered_zones(*p_zone.Getbranche_b(), p_branches, p_layers);
    if (p_layers) {
        t_Liste_arbre_zones& layers = p_zone.GetLayers();
        for (int32_t i = 0; i < layers.GetCount(); ++i)
            zones += gathered_zones(*layers.get_element(i), p_branches, p_layers);
    }
    return zones;
}

// A new element with a copy of the zone's own element, then the gathered elements of the
// branches (when p_branches says so) and of the layers (with p_layers). Each zone's work is its
// share of the progress; a step cancelled meanwhile gathers what was built.
std::unique_ptr<t_elt3d_complexe> gather(t_arbre_zones& p_zone, OwnElement p_own, GatheredElement p_gathered,
                                         bool p_branches, bool p_layers) {
    const int zones = gathered_zones(p_zone, p_branches, p_layers);
    int done = 0;
    const auto share = [&](t_arbre_zones& p_part, const std::function<void()>& p_work) {
        // The zone itself counts as 1 here, because its branches and layers take their own shares.
        // With 4 zones, the zone's own element covers 0 to 1, and a branch without descendants
        // then covers 1 to 2.
        const int size = &p_part == &p_zone ? 1 : gathered_zones(p_part, p_branches, p_layers);
        const ScopedProgressPart part("", done, done + size, zones);
        done += size;
        p_work();
    };
    auto gathered = std::make_unique<t_elt3d_complexe>();
    // The zone keeps its cached element, so a copy goes into the gathering. The branches and
    // layers below return new elements that can be handed over as they are.
    share(p_zone, [&] { gathered->ajouter_element((p_zone.*p_own)().get_copy()); });
    if (gathers_branches(p_zone, p_branches))
        for (t_arbre_zones* branch : {p_zone.Getbranche_a(), p_zone.Getbranche_b()})
            share(*branch, [&] { gathered->ajouter_element((branch->*p_gathered)()); });
    if (p_layers) {
        // p_gathered is the same public method on the layer, so the recursion reaches the layer's
        // own branches and layers too.
        t_Liste_arbre_zones& layers = p_zone.GetLayers();
        for (int32_t i = 0; i < layers.GetCount(); ++i)
            share(*layers.get_element(i),
                  [&] { gathered->ajouter_element((layers.get_element(i)->*p_gathered)()); });
    }
    return gathered;
}

} // namespace

std::unique_ptr<t_elt3d_complexe> t_arbre_zones::elt3d_complexe_panneaux() {
    // While a split zone shows its own mesh, its branches are left out. Its layers are gathered
    // either way.
    return gather(*this, &t_arbre_zones::elt3d_complexe_panneaux_finaux,
                  &t_arbre_zones::elt3d_complexe_panneaux, !(f_ZoneRefendue && f_ShowMaillageZoneRefendue),
                  true);
}

std::unique_ptr<t_elt3d_complexe> t_arbre_zones::elt3d_complexe_panneaux_tri() {
    // The same choice of branches and layers as for the meshed panels.
    return gather(*this, &t_arbre_zones::elt3d_complexe_panneaux_finaux_tri,
                  &t_arbre_zones::elt3d_complexe_panneaux_tri,
                  !(f_ZoneRefendue && f_ShowMaillageZoneRefendue), true);
}

std::unique_ptr<t_elt3d_complexe> t_arbre_zones::elt3d_complexe_patchesInternes() {
    // Branches are gathered whatever the split display says, and layers are not, which matches the
    // list of patch meshes.
    return gather(*this, &t_arbre_zones::elt3d_complexe_patchesInternes_finaux,
                  &t_arbre_zones::elt3d_complexe_patchesInternes, true, false);
}

std::unique_ptr<t_elt3d_complexe> t_arbre_zones::elt3d_complexe_patchesInternes_tri() {
    return gather(*this, &t_arbre_zones::elt3d_complexe_patchesInternes_finaux_tri,
                  &t_arbre_zones::elt3d_complexe_patchesInternes_tri, true, false);
}

std::unique_ptr<t_elt3d_complexe> t_arbre_zones::elt3d_complexe_AdditionalPanels() {
    return gather(*this, &t_arbre_zones::elt3d_complexe_AdditionalPanels_finaux,
                  &t_arbre_zones::elt3d_complexe_AdditionalPanels, true, false);
}

std::unique_ptr<t_3dFilaire> t_arbre_zones::TriangulatePolygonOnSurface(const t_polygone_2d& p_polygon) {
    const auto& slot = GetZoneScriptOperations().TriangulatePolygonOnSurface;
    // The operation is optional: an empty slot gives null, which the panel loop above skips.
    if (!slot)
        return nullptr;
    return slot(*this, p_polygon);
}

} // namespace tv
