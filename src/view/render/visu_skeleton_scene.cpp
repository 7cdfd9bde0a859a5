/*
 * Fills the viewer's scene with what the 3D view shows of a boat: its sails, a copy of its rig,
 * the reference plane and scale, and the measurement markers. RebuildScene runs BuildOnce until no
 * build is queued. BuildOnce empties the scene, makes the sails as detached pieces, builds and
 * copies the rig, then places the parts in an order that depends on the depth test. The steps
 * share one progress bar through f_workDone and f_workPlanned, and f_sailDrawings links the placed
 * drawings to their sails. The remaining methods aim the camera, load textures and pass the view
 * settings on to the viewer.
 */
#include "view/render/visu_skeleton_scene.h"

#include "boat/bateau.h"
#include "boat/positioning/triangulation.h"
#include "boat/sail/proprietes_voile.h"
#include "boat/sail/voile_sk.h"
#include "curves/listes_polygones.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "measurement/records/gauge_display.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "scene/cube_marker.h"
#include "scene/des_reader.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "scene_objects/cone.h"
#include "scene_objects/cube.h"
#include "script_operations/zone_surface_operations.h"
#include "seams/script_string_sail.h"
#include "settings/tarvano_software.h"
#include "surface/contour_zone.h"
#include "surface/skeleton.h"
#include "view/render/guarded.h"
#include "view/render/visu_measurements.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

namespace tv {

namespace {

const ConfigView3DGroup& view_settings() {
    return tarvano_software().GetSettings().f_config.View3D;
}

// The overload with an error code is used so that a path the system cannot examine gives false
// instead of throwing. An empty path and a folder give false too.
bool file_exists(const std::string& p_path) {
    std::error_code error;
    return !p_path.empty() && std::filesystem::is_regular_file(p_path, error);
}

// The bounding box of points, as its x and y extents and its centre.
struct Box {
    t_vect3 min{0, 0, 0};
    t_vect3 max{0, 0, 0};
    // While this is true, min and max hold no point: the first Add sets both to that point, so the
    // origin does not enter the box unless it is added. The centre of a box without points is the
    // origin.
    bool empty = true;
    void Add(t_vect3 p) {
        if (empty) {
            min = max = p;
            empty = false;
            return;
        }
        for (size_t i = 0; i < 3; ++i) {
            min[i] = std::min(min[i], p[i]);
            max[i] = std::max(max[i], p[i]);
        }
    }
    t_vect3 Centre() const { return {(min[0] + max[0]) / 2, (min[1] + max[1]) / 2, (min[2] + max[2]) / 2}; }
};

// The 2D box of points projected on the plane through p_origin with axes p_u and p_v.
struct PlaneBox {
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    bool empty = true;
    // The values kept are dot products with p_u and p_v, so they are lengths only when both axes
    // are unit vectors. The extents are relative to p_origin: a point 2 units along p_u from it
    // gives u = 2, wherever the origin lies.
    void Add(t_vect3 p_point, t_vect3 p_origin, t_vect3 p_u, t_vect3 p_v) {
        const t_vect3 d = point3d_sub(p_point, p_origin);
        const double u = vect3_dot(d, p_u), v = vect3_dot(d, p_v);
        if (empty) {
            umin = umax = u;
            vmin = vmax = v;
            empty = false;
            return;
        }
        umin = std::min(umin, u);
        umax = std::max(umax, u);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
    }
};

double distance(t_vect3 a, t_vect3 b) {
    return vect3_length(point3d_sub(a, b));
}

t_vect3 scaled(t_vect3 v, double f) {
    return {static_cast<float>(v[0] * f), static_cast<float>(v[1] * f), static_cast<float>(v[2] * f)};
}

t_vect3 normalised(t_vect3 v) {
    const double n = vect3_length(v);
    // A zero vector is returned as it is, so nothing is divided by zero; the caller then gets a
    // vector whose length is 0 and not 1.
    return n > 0 ? scaled(v, 1 / n) : v;
}

// Runs one step of the scene build; a failure is logged and the build goes on.
void build_step(const char* p_step, const std::function<void()>& p_work) {
    run_guarded("building the scene: ", p_step, p_work);
}

// The work of a build in shares of its bar, each about the time one panel's seam line and outline
// take to place on the sail's surface. Measured on projects of the sample's sails cut into a
// thousand panels and of its boat added to itself: a panel takes about twice that to mesh (which
// places its seam lines too), a part of the rig about ten times that to build, and as much to
// copy.
constexpr int32_t kWorkPerSail = 1;
constexpr int32_t kWorkPerPanelLines = 1;
constexpr int32_t kWorkPerPanelMeshed = 2;
constexpr int32_t kWorkPerRigPartBuilt = 10;
constexpr int32_t kWorkPerRigPartCopied = 1;

// The panels of the zone's leaves and layers.
int32_t panel_count(const t_arbre_zones& p_zone) {
    int32_t count = 0;
    const t_arbre_zones* a = p_zone.Getbranche_a();
    const t_arbre_zones* b = p_zone.Getbranche_b();
    // A zone counts as split when it has a daughter seam and both branches; its own panel number
    // is then not read, as its panels are those of its branches. Layers are added in both cases:
    // branches of 3 and 4 panels with one layer of 2 give 9.
    if (p_zone.Getcouture_fille() != nullptr && a != nullptr && b != nullptr)
        count = panel_count(*a) + panel_count(*b);
    else
        count = p_zone.GetNbPanneaux();
    const t_Liste_arbre_zones& layers = p_zone.GetLayers();
    for (int32_t i = 0; i < layers.GetCount(); ++i)
        if (const t_arbre_zones* layer = layers.get_element(i))
            count += panel_count(*layer);
    return count;
}

} // namespace

// Returns the number of cells along a side and the width of the plane. The width follows the cells
// so that they stay whole: a size of 7 gives 60 / 7 = 8.57, rounded to 9 cells, and a width of 63
// rather than 60.
ReferencePlaneCells reference_plane_cells(float p_gridSize, bool p_showGrid) {
    if (!p_showGrid)
        return {1, 60};
    // A size under 1 is taken as 1, which limits the grid to 60 cells a side and keeps a size of 0
    // out of the division below.
    const double s = p_gridSize < 1 ? 1.0 : p_gridSize;
    const auto n = static_cast<int32_t>(Round(60 / s));
    return {n, static_cast<float>(n * s)};
}

// The lowest byte is the first component, and the bits above the third byte are ignored. 0x0080FF
// gives 255 / 255 = 1, 128 / 255 = 0.502 and 0.
TCouleurVisu colour_from_setting(int32_t p_colour) {
    const auto c = static_cast<uint32_t>(p_colour);
    return {static_cast<float>((c & 0xFF) / 255.0), static_cast<float>(((c >> 8) & 0xFF) / 255.0),
            static_cast<float>(((c >> 16) & 0xFF) / 255.0)};
}

VisuSkeletonScene::VisuSkeletonScene(ViewerRenderer& p_viewer, VisuSkeletonHost& p_host)
    : f_viewer(p_viewer), f_host(p_host) {
    // The markers of the lights are drawn in the eye's frame: on a boat they are a square that stays
    // at one place of the screen whatever the camera, and mean nothing to the user.
    f_viewer.SetLumiereVisible(false);
}

VisuSkeletonScene::~VisuSkeletonScene() = default;

void VisuSkeletonScene::Invalidate() {
    // The camera positions are plain values: changing them asks for no frame by itself.
    f_viewer.Invalidate();
}

// Moves the camera when the settings ask for it, or when a different sail comes to a boat with no
// positioning and at most one sail; f_noReframe stops both. The callback is told even when the
// sail is null or the same as before. This method itself asks for no build.
void VisuSkeletonScene::SetCurrentSail(t_VoileSk* p_sail) {
    t_VoileSk* previous = f_currentSail;
    f_currentSail = p_sail;
    if (p_sail != nullptr && !f_noReframe) {
        const bool noPositioning =
            f_currentBoat == nullptr || f_currentBoat->Getliste_triangu().GetCount() == 0;
        const bool atMostOneSail =
            f_currentBoat == nullptr || f_currentBoat->Getliste_voiles().GetCount() <= 1;
        if (view_settings().AutoScaleOnSailInDesign || (noPositioning && atMostOneSail && p_sail != previous))
            ReframeOnSailOrRig(false, false);
    }
    if (OnCurrentSailChanged)
        OnCurrentSailChanged();
}

void VisuSkeletonScene::RequestRebuildScene() {
    // Noted before the visibility is tested, so that a request made while the view is hidden is
    // not lost. BuildOnce clears the flag once the scene is filled.
    f_rebuildOnShow = true;
    if (f_host.IsVisible())
        RebuildScene();
}

void VisuSkeletonScene::RebuildScene() {
    // A build asked for while one runs (from an event that the build's progress let through)
    // waits: the running build finishes, then one more build takes everything asked meanwhile.
    if (f_building) {
        f_rebuildQueued = true;
        return;
    }
    // Clears f_building however the function is left, also by an exception; a flag left set would
    // turn each later build into a queued one that nothing runs. It cannot be copied, since a
    // copy's destructor would clear the flag too early.
    struct Building {
        explicit Building(bool& pv_flag) : flag(pv_flag) { flag = true; }
        ~Building() { flag = false; }
        Building(const Building&) = delete;
        Building& operator=(const Building&) = delete;
        bool& flag;
    } building(f_building);
    {
        // The sails' meshing inside reports its progress into one display for the whole build.
        const ScopedProgress progress;
        do {
            // Cleared before the build and not after it: a request that comes during BuildOnce
            // sets it again and gets one more pass. Several requests during one build are met by a
            // single pass.
            f_rebuildQueued = false;
            BuildOnce();
        } while (f_rebuildQueued);
    }
    // Every sail is drawn with what was made of it before the Cancel, asked of the viewer before
    // the notice shows; the rest is made by the next build, which any change of what the view
    // shows starts.
    if (progress_cancelled())
        Notice(
            std::string(
                "Cancelled: the view shows every sail with the panels and seams made before the Cancel") +
            (f_rigBuildCut ? ", and the rig as far as it was built" : "") +
            ". The rest is made when the view is built again, as when one of its display options changes.");
}

void VisuSkeletonScene::BuildOnce() {
    f_viewer.vider_scene();
    // f_rigCopy and the addresses in f_sailDrawings point to elements that the scene owned. They
    // are dropped together with the scene's content, or later lookups would use elements that no
    // longer exist.
    f_rigCopy = nullptr;
    f_rigBuildCut = false;
    f_sailDrawings.clear();
    const VisuSkeletonToggles& t = f_toggles;
    const bool measures = f_measurePoints.GetCount() > 0 || f_measureSubPoints.GetCount() > 0;
    // The rig order counts only with the depth test on; without it the last branch below sets the
    // order, whatever RigOrder says.
    const bool inRigOrder = t.DepthTest && t.RigOrder;

    if (OnBuildStarting)
        build_step("panel check", OnBuildStarting);
    build_step("current sail settings", [&] { PrepareCurrentSail(); });
    build_step("rig preparation", [&] { LinkRig(); });
    // The sails are made first, the rig built and copied after them: a Cancel given during the
    // rig's work, seconds long on a project that boats were added to, leaves every sail whole.
    // Each share of the bar is sized by the work it holds.
    f_workDone = 0;
    f_rigParts = 0;
    if (f_currentBoat != nullptr) {
        const t_elt3d_complexe& rig = f_currentBoat->Getrig();
        // At least 1 when there is a boat, because the progress texts divide by this number. A rig
        // that is not a plain group is handled as one part.
        f_rigParts = plain_group(rig) != nullptr ? std::max(plain_group_part_count(rig), 1) : 1;
    }
    std::vector<PreparedSail> sails = SailsToDraw(inRigOrder);
    // The whole is planned before any share is taken, so that the bar moves evenly. Two sails of
    // work 121 and 31 with a rig of 20 parts to build and to copy give 152 + 200 + 20 = 372. The
    // conditions below must match those under which BuildRig and CopyRig do their work.
    f_workPlanned = 0;
    for (const PreparedSail& sail : sails)
        f_workPlanned += sail.work;
    if (f_currentBoat != nullptr && f_currentBoat->GetrecalculerAvantDessin())
        f_workPlanned += f_rigParts * kWorkPerRigPartBuilt;
    if (f_currentBoat != nullptr && t.BoatMast)
        f_workPlanned += f_rigParts * kWorkPerRigPartCopied;
    // Nothing goes into the viewer's scene yet: the sails are gathered in their own pieces, which
    // lets the placing order below differ from the making order.
    MakeSails(sails);
    build_step("rig", [&] { BuildRig(); });
    std::unique_ptr<t_elt3d_complexe> rigCopy;
    build_step("rig copy", [&] { rigCopy = CopyRig(); });

    // Moves the copy away, so it may run once in a build; each of the three branches below calls
    // it once.
    const auto add_rig = [&] { AddRigCopy(std::move(rigCopy)); };
    const auto add_sails = [&] {
        for (PreparedSail& sail : sails)
            build_step("a sail", [&] { PlaceSail(sail, inRigOrder); });
    };
    // Here the rig has to be placed before the sails: PlaceSail searches the scene for the sail's
    // positioning, which comes in with the rig's copy. Placed first, the sails would not find it
    // and would go straight under the scene.
    if (inRigOrder) {
        if (measures)
            build_step("measurements", [&] { AddMeasurementElements(); });
        build_step("rig", add_rig);
        build_step("reference scale and plane", [&] { AddReferenceScaleAndPlane(); });
        add_sails();
    } else if (t.DepthTest) {
        if (measures)
            build_step("measurements", [&] { AddMeasurementElements(); });
        add_sails();
        build_step("rig", add_rig);
        build_step("reference scale and plane", [&] { AddReferenceScaleAndPlane(); });
    } else {
        // Without the depth test what is drawn later covers what was drawn before. The plane
        // therefore comes first, then the rig, then the sails with the current one last, and the
        // measurements on top.
        build_step("reference scale and plane", [&] { AddReferenceScaleAndPlane(); });
        build_step("rig", add_rig);
        add_sails();
    }
    // Drawn last as well, so that with the depth test they show over everything.
    if (measures)
        build_step("measurements", [&] { AddMeasurementElements(); });
    build_step("drawing options", [&] { ApplyDrawingOptions(); });
    // Cleared when the scene is filled but before the camera and the callback, so that a request
    // made by either of them stays noted.
    f_rebuildOnShow = false;
    build_step("scene camera", [&] { ApplySceneCamera(); });
    if (OnSceneBuilt)
        build_step("scene camera", OnSceneBuilt);
    Invalidate();
    f_host.Refresh();
}

// Takes the next p_work units of the bar and moves f_workDone past them. With 121 done of 372
// planned, a share of 31 covers 121 to 152. The caller holds the returned object while the work
// runs, and shares must be taken in the order the work is done.
ScopedProgressPart VisuSkeletonScene::ShareOfTheBar(const std::string& p_text, int32_t p_work) {
    const int32_t first = f_workDone;
    f_workDone += p_work;
    // A sail fitted meanwhile can ask for the rig's build, which the plan did not count: the bar
    // then takes it in rather than run past its end.
    f_workPlanned = std::max(f_workPlanned, f_workDone);
    return {p_text, first, f_workDone, f_workPlanned};
}

// Estimates a sail's share of the bar before anything is made. Without a cutting plan or its zones
// the sail counts as 1; panels and seams that are ready for display add nothing.
int32_t VisuSkeletonScene::SailWork(t_VoileSk& p_sail) const {
    int32_t work = kWorkPerSail;
    const t_plan_de_coupe* cut = p_sail.GetPlanDeCoupe();
    if (cut == nullptr || cut->Getarbre_zones() == nullptr)
        return work;
    // A sail of 40 panels still to mesh weighs 1 + (2 + 1) * 40 = 121. If its panels are ready or
    // not shown and only the seams are to be placed, it weighs 1 + 40 = 41.
    const int32_t panels = panel_count(*cut->Getarbre_zones());
    // Meshing the panels places their seam lines; else the seams drawn place them.
    if (f_toggles.Panels && !cut->GetPanelDisplayReady())
        work += (kWorkPerPanelMeshed + kWorkPerPanelLines) * panels;
    else if (f_toggles.Seams && !cut->GetSeamDisplayReady())
        work += kWorkPerPanelLines * panels;
    return work;
}

void VisuSkeletonScene::LinkRig() {
    if (f_currentBoat == nullptr || !f_toggles.BoatMast)
        return;
    t_elt3d_complexe& rig = f_currentBoat->Getrig();
    // The boat's rig is made the root of its own scene, with its own annex elements, before it is
    // built and copied. The copy is linked to the viewer's scene later, in AddRigCopy, so the
    // model does not depend on that scene.
    rig.reassigne_scene(&rig);
    rig.reassigne_elementsAnnexes(rig.GetelementsAnnexes());
}

// Builds the rig's parts when the boat has asked for it, whether or not the rig is shown: unlike
// LinkRig and CopyRig it does not look at BoatMast. f_rigBuildCut tells RebuildScene to mention
// the rig in its notice.
void VisuSkeletonScene::BuildRig() {
    if (f_currentBoat == nullptr || !f_currentBoat->GetrecalculerAvantDessin())
        return;
    t_elt3d_complexe& rig = f_currentBoat->Getrig();
    const ScopedProgressPart rigShare = ShareOfTheBar("", f_rigParts * kWorkPerRigPartBuilt);
    // The parts not built stay as what asked for the build left them, and the boat asks for the
    // build again: the next build makes the whole rig.
    if (progress_cancelled()) {
        f_rigBuildCut = true;
        return;
    }
    // Done only after the test for a Cancel, so that a build cancelled during the sails leaves the
    // rig as it was.
    rig.invalider3D();
    const int32_t parts = f_rigParts;
    int32_t built = 0;
    const bool whole = build_part_by_part(rig, [&] {
        // Reported before the part is built: for the third of 20 parts, built is 2, the text says
        // part 3 of 20 and the bar stands at 10 percent. The returned false of a Cancel makes
        // build_part_by_part stop, and whole is then false.
        const bool goingOn = report_progress("Building the rig for the 3D view, part " +
                                                 std::to_string(built + 1) + " of " + std::to_string(parts),
                                             built * 100 / parts);
        ++built;
        return goingOn;
    });
    if (whole)
        f_currentBoat->SetrecalculerAvantDessin(false);
    else
        f_rigBuildCut = true;
}

namespace {

// The sub-project holding the element: the frame under the rig's root it lies in; nil for an
// element straight under the root or not in the rig.
const t_element3D* sub_project_of(t_elt3d_complexe& p_rig, const t_element3D* p_element) {
    // Trails one step behind parent on the way up. For a positioning in a mast in a sub-project
    // under the root, it is the positioning, then the mast, then the sub-project, whose parent is
    // the root; that sub-project is returned.
    const t_element3D* inside = p_element;
    for (t_elt3d_complexe* parent = p_rig.parent_element(inside); parent != nullptr;
         parent = p_rig.parent_element(inside)) {
        if (parent == &p_rig)
            return inside == p_element ? nullptr : inside;
        inside = parent;
    }
    return nullptr;
}

// What tells the sail from the boat's other sails: its name alone when no other sail bears it;
// else with the sub-project it belongs to when that tells them apart (combined projects often
// hold sails of one name), else with its place in the Sails menu.
std::string sail_label(t_bateau* p_boat, const t_VoileSk& p_sail) {
    // A name borne by one sail is returned bare. Otherwise a sail called Genoa becomes "Genoa of"
    // its sub-project, or "Genoa (sail 3)" when the sub-project is absent, unnamed or shared with
    // another Genoa.
    const std::string& name = p_sail.Getidentificateur();
    if (p_boat == nullptr)
        return name;
    const t_liste_voiles& sails = p_boat->Getliste_voiles();
    t_liste_triangu& positionings = p_boat->Getliste_triangu();
    // Goes from the sail to its positioning and from there to the frame that holds it. A sail
    // without a valid positioning gives null, the same answer as a positioning straight under the
    // rig's root.
    const auto sub_project = [&](int32_t p_index) -> const t_element3D* {
        const int32_t positioning = sails.get_indiceTriBateau(p_index);
        if (positioning < 0 || positioning >= positionings.GetCount())
            return nullptr;
        return sub_project_of(p_boat->Getrig(), positionings.get_element(positioning));
    };
    const int32_t index = sails.getIndiceVoile(&p_sail);
    if (index < 0)
        return name;
    const t_element3D* own = sub_project(index);
    bool alike = false;
    bool sameSubProject = false;
    for (int32_t i = 0; i < sails.GetCount(); ++i) {
        const t_VoileSk* other = sails.get_voileSk(i);
        if (i == index || other == nullptr || other->Getidentificateur() != name)
            continue;
        alike = true;
        // Compared by address, null included: two sails of one name that both lie outside any
        // sub-project count as sharing it, which leads to the label with the place in the menu.
        sameSubProject = sameSubProject || sub_project(i) == own;
    }
    if (!alike)
        return name;
    if (own != nullptr && !sameSubProject && !own->Getidentificateur().empty())
        return name + " of " + own->Getidentificateur();
    return name + " (sail " + std::to_string(index + 1) + ")";
}

} // namespace

// Gives one entry for each element asked, in the same order. An element that is not in the scene,
// or lies outside the sails' drawings, keeps a default entry. The given elements are only compared
// by address and are not read.
std::vector<VisuSkeletonScene::SailShown>
VisuSkeletonScene::SailsShowing(const std::vector<const t_element3D*>& p_elements) {
    std::vector<SailShown> names(p_elements.size());
    std::vector<bool> found(p_elements.size(), false);
    size_t left = p_elements.size();
    // Down from the scene's root, knowing the sail whose drawing has been entered.
    const std::function<void(const t_element3D&, const SailShown*)> walk = [&](const t_element3D& p_node,
                                                                               const SailShown* p_sail) {
        // p_sail is this call's own copy of the pointer, so a sail found here holds for this node
        // and what lies below it, and not for its neighbours.
        for (const auto& [drawing, shown] : f_sailDrawings)
            if (drawing == &p_node)
                p_sail = &shown;
        // The loop goes on after a match, so an element asked twice gets its answer in both
        // places. The found flags make left go down once for each place, and at 0 the walk goes no
        // deeper.
        for (size_t i = 0; i < p_elements.size(); ++i)
            if (p_elements[i] == &p_node && !found[i]) {
                found[i] = true;
                --left;
                if (p_sail != nullptr)
                    names[i] = *p_sail;
            }
        if (const auto* composite = dynamic_cast<const t_elt3d_complexe*>(&p_node)) {
            const t_liste_elements_3d& children = composite->Getelements();
            // The rig's copy keeps the empty places of its model.
            for (int32_t i = 0; i < children.GetCount() && left > 0; ++i)
                if (const t_element3D* child = children.get_element(i))
                    walk(*child, p_sail);
        }
    };
    if (left > 0 && !f_sailDrawings.empty())
        walk(f_viewer.GetScene(), nullptr);
    return names;
}

// Sets the texture numbers of the rig's meshes and of the sails to -1, which CopyRig and AddSail
// take as still to be loaded. The rest of each projection is kept. No build is started here; the
// need for one is only noted.
void VisuSkeletonScene::ForgetTextures() {
    if (f_currentBoat == nullptr)
        return;
    ElementRefs textured;
    f_currentBoat->Getrig().FillListeElemsWithTexture(textured);
    for (t_element3D* element : textured)
        if (auto* mesh = dynamic_cast<t_3dFilaire*>(element)) {
            t_projectionTexture projection = mesh->GetprojectionTexture();
            projection.idTexture = -1;
            mesh->SetprojectionTexture(projection);
        }
    const t_liste_voiles& sails = f_currentBoat->Getliste_voiles();
    for (int32_t i = 0; i < sails.GetCount(); ++i)
        if (t_VoileSk* sail = sails.get_voileSk(i)) {
            t_projectionTexture projection = sail->GetProprietesVoile().GetprojectionTexture();
            projection.idTexture = -1;
            sail->GetProprietesVoile().SetprojectionTexture(projection);
        }
    f_rebuildOnShow = true;
}

// Changes pv_projection only after a successful load. On a failure its idTexture stays negative,
// so the next build tries again.
void VisuSkeletonScene::LoadProjectionTexture(const void* p_owner, TStream& p_stream,
                                              t_projectionTexture& pv_projection) {
    // Without a context no name could be made; the texture is loaded at a later build.
    if (!f_host.CanLoadTextures())
        return;
    // The same stream is read again after a failed load or after ForgetTextures, so it has to be
    // rewound first.
    p_stream.SetPosition(0);
    int32_t id = -1;
    t_vect2 offset{0, 0};
    TPoint size;
    try {
        f_host.MakeCurrent(true);
        // Declared after the context was made current, so it gives the context back when the try
        // block is left, before the handler below runs, also when the loading throws.
        struct Release {
            VisuSkeletonHost& host;
            ~Release() { host.MakeCurrent(false); }
        } release{f_host};
        f_viewer.LoadTextureFromBitmap("", &p_stream, false, false, false, id, offset, size);
    } catch (const std::exception& e) {
        // The element stays untextured; a damaged picture is told once, not at every rebuild.
        if (f_textureFailuresTold.insert(p_owner).second)
            Log(std::string("3D view: a texture was left out: ") + e.what());
        return;
    }
    pv_projection.idTexture = id;
    // Width over height: a picture of 512 by 256 gives 2. A height of 0 gives 1 instead of a
    // division by zero.
    pv_projection.ratioTexture = size.y > 0 ? static_cast<float>(double(size.x) / size.y) : 1.0f;
    pv_projection.offsetTexture = offset;
    pv_projection.sizeBitmap = {static_cast<float>(size.x), static_cast<float>(size.y)};
}

std::unique_ptr<t_elt3d_complexe> VisuSkeletonScene::CopyRig() {
    if (f_currentBoat == nullptr || !f_toggles.BoatMast)
        return nullptr;
    t_elt3d_complexe& rig = f_currentBoat->Getrig();
    ElementRefs textured;
    rig.FillListeElemsWithTexture(textured);
    for (t_element3D* element : textured) {
        auto* mesh = dynamic_cast<t_3dFilaire*>(element);
        // A mesh with a texture number of 0 or more has its texture already. The number is stored
        // on the boat's own mesh, before the copy is made, so that later builds find it and do not
        // load the picture again.
        if (mesh == nullptr || mesh->GetprojectionTexture().idTexture >= 0)
            continue;
        TStream* stream = mesh->GetStreamTexture();
        if (stream == nullptr || stream->GetSize() <= 0)
            continue;
        t_projectionTexture projection = mesh->GetprojectionTexture();
        LoadProjectionTexture(mesh, *stream, projection);
        mesh->SetprojectionTexture(projection);
    }
    // The copy is made whole whatever the Cancel: it computes nothing and takes a tenth of the
    // rig's build, and without it the view would show the sails in the air. Each part is reported
    // while the step goes on, so that the window is drawn and answers meanwhile.
    const ScopedProgressPart rigShare = ShareOfTheBar("", f_rigParts * kWorkPerRigPartCopied);
    const int32_t parts = f_rigParts;
    int32_t copied = 0;
    return copy_part_by_part(rig, [&] {
        // After a Cancel the reports stop but the copying does not: this callback returns nothing,
        // unlike the one in BuildRig, so it cannot end the work.
        if (!progress_cancelled())
            report_progress("Copying the rig for the 3D view, part " + std::to_string(copied + 1) + " of " +
                                std::to_string(parts),
                            copied * 100 / parts);
        ++copied;
    });
}

void VisuSkeletonScene::AddRigCopy(std::unique_ptr<t_elt3d_complexe> p_copy) {
    if (p_copy == nullptr)
        return;
    t_elt3d_complexe& scene = f_viewer.GetScene();
    p_copy->Setensemble_a_dessiner(t_ensemble_a_dessiner::All());
    // The copy still belongs to no scene; it is linked to the viewer's scene and annex elements
    // before it is added.
    p_copy->reassigne_scene(&scene);
    p_copy->reassigne_elementsAnnexes(scene.GetelementsAnnexes());
    // Taken before the move, after which p_copy is null. The scene owns the copy, so this pointer
    // is valid only until the scene is emptied, when BuildOnce resets it.
    f_rigCopy = p_copy.get();
    scene.ajouter_element(std::move(p_copy));
}

// Hands the view's panel check threshold and tape settings to the current sail's plans. It runs
// before the sails are made, so that the meshes are asked for with these values in place.
void VisuSkeletonScene::PrepareCurrentSail() {
    // Becomes true when at least one string script of the current sail is hidden in 3D. The
    // callback below is told false as well, so the listener also learns that an earlier warning no
    // longer holds.
    bool warning = false;
    if (f_currentSail != nullptr) {
        if (t_plan_de_coupe* cut = f_currentSail->GetPlanDeCoupe())
            cut->SetdistMouldPanelMax(f_panelCheckThreshold);
        if (t_plan_de_coupe* strings = f_currentSail->GetPlanFibres()) {
            strings->SetFactEclatementTapes(f_tapeSpreadingFactor);
            strings->SetEclatementTapes(f_tapeSpreadingOn);
            // Only the string-script window hides scripts: without it there is nothing to tell.
            if (OnStringScriptWindowExists && OnStringScriptWindowExists() &&
                strings->Getarbre_zones() != nullptr) {
                t_liste_ScriptStringSail scripts(t_liste_ScriptStringSail::Ownership::Gathers);
                FillList_ScriptStringSailRecurse(*strings->Getarbre_zones(), scripts, nullptr);
                for (int32_t i = 0; i < scripts.GetCount(); ++i)
                    if (!scripts.get_ScriptStringSail(i)->GetscriptVisible3D())
                        warning = true;
            }
        }
    }
    if (OnYarnScriptWarning)
        OnYarnScriptWarning(warning);
}

void VisuSkeletonScene::AddMeasurementRulePoints(t_VoileSk& p_sail, t_elt3d_complexe& p_target) {
    IGaugeDisplay* gauge = OnGetGaugeDisplay ? OnGetGaugeDisplay() : nullptr;
    if (gauge == nullptr)
        return;
    const ConfigView3DGroup& settings = view_settings();
    // The rule points are given in the sail's own coordinates. Multiplying each marker's position
    // by this matrix on the left puts the marker where the sail stands.
    const t_mat44 M = p_sail.GetPositionMaillage3dSansReCalcul();
    const TStringList& names = gauge->GetnomsPointsUsedForGauge();
    for (int i = 0; i < names.GetCount(); ++i) {
        t_vect3 point{0, 0, 0};
        if (!gauge->RetournePoint(names[i], point))
            continue;
        if (settings.DrawMrulesPointsTwice) {
            // The cube's edge is a five-hundredth of the distance from the eye to its target, so
            // that it looks about as large near or far: 50 units away give an edge of 0.1. It is
            // measured at the build and does not follow later camera moves.
            const double edge =
                distance(f_viewer.GetPositionOeil().Getxyz(), f_viewer.GetPositionVisee().Getxyz()) / 500;
            if (std::unique_ptr<t_element3D> cube = CreateCubeMarker(
                    point, "Mes Rule Pt", false, static_cast<float>(edge), {255, 0, 0}, "")) {
                cube->Setposition(mat44_multiply(M, cube->Getposition()));
                p_target.ajouter_element(std::move(cube));
            }
        }
        const auto rule_point = [&](float p_size, t_coul4 p_colour) {
            auto element = std::make_unique<t_3dFilaire>();
            element->Allouer_PointInt(point);
            element->SetPointSize(p_size);
            element->SetUseTransparency(false);
            element->Setgenre("Mes Rule Pt");
            element->Setidentificateur("Mes. Rule Pt: " + names[i]);
            element->SetMatiere(p_colour, p_colour, p_colour, t_coul4{0, 0, 0, 0});
            element->Setposition(mat44_multiply(M, element->Getposition()));
            p_target.ajouter_element(std::move(element));
        };
        rule_point(settings.PointSize, {0, 0.5f, 0, 1});
        // The white half-size point is drawn over the green one.
        rule_point(settings.PointSize / 2, {1, 1, 1, 1});
    }
}

// Sets what the sail has to show, asks it for its mesh, and adds a copy of that to p_target.
// Returns true when the copy is marked as not drawn because the sail's positioning is hidden.
bool VisuSkeletonScene::AddSail(t_VoileSk& p_sail, bool p_isCurrent, t_elt3d_complexe& p_target) {
    const VisuSkeletonToggles& t = f_toggles;
    const ConfigView3DGroup& settings = view_settings();
    // The display flags are set on the sail itself, before GetMaillage_3D is called below, and
    // stay on it after the build. A new toggle has to be passed in this block, ahead of that call.
    p_sail.Setvisu_maillage_axe(false);
    p_sail.Setvisu_maillage_triangle(t.Triangle);
    p_sail.Setvisu_maillage_Squelette(t.Skeleton);
    // This option and the three after it need both the skeleton toggle and their own setting, as
    // they show details of the skeleton.
    p_sail.Setvisu_maillage_SqueletteCMax(t.Skeleton && settings.DisplayCamberMaxPosOnProfiles);
    p_sail.Setvisu_maillage_SqueletteCMaxCurve(t.Skeleton && settings.DisplayCamberMaxPosCurve);
    p_sail.Setvisu_maillage_SqueletteFrontBackCurve(t.Skeleton && settings.DisplayFrontBackPosCurve);
    p_sail.Setvisu_maillage_SqueletteProfilsInduits(t.Skeleton && settings.DisplayProfilsInduits);
    p_sail.Setvisu_maillage_ContourVoile(t.Outline);
    p_sail.Setvisu_maillage_moule(t.Mould);
    p_sail.Setvisu_maillage_moulePanneaux(t.MouldPanels);
    p_sail.Setvisu_maillage_sailControls(t.MiscControls);
    p_sail.Setvisu_maillage_mat(false);
    p_sail.Setvisu_maillage_fourreau(false);
    p_sail.Setvisu_maillage_ligneCams(false);
    p_sail.Setvisu_maillage_lattes(t.Battens);
    p_sail.Setvisu_maillage_coutures(t.Seams);
    p_sail.Setvisu_maillage_panneaux(t.Panels);
    p_sail.Setvisu_maillage_panneaux_with_outline(t.WithOutlines);
    p_sail.Setvisu_maillage_patches(t.Patches);
    p_sail.Setvisu_maillage_Fibres(t.Yarns);
    if (t.Yarns)
        p_sail.Setvisu_maillage_yarnsMode(t.DisplayYarnPasses ? 0 : 1);
    p_sail.Setvisu_maillage_yarnsAllBlack(t.DrawAllBlack);
    p_sail.Setvisu_maillage_habillage(t.Details);
    p_sail.Setvisu_maillage_verticales(t.Verticals);
    p_sail.Setvisu_maillage_coupes(t.Sections);
    p_sail.Setvisu_maillage_courbure_principales(t.Curvatures);
    p_sail.Setvisu_maillage_panel_check(t.PanelCheck);
    p_sail.Setvisu_maillage_courbure_gauss(false);

    t_proprietesVoile& properties = p_sail.GetProprietesVoile();
    TMemoryStream* logo = properties.GetLogoBitmapMemoryStream();
    // The logo is loaded once and its number kept in the sail's properties; a negative number
    // means that it is still to be loaded. A sail with no logo or an empty one is left as it is.
    if (logo != nullptr && logo->GetSize() > 0 && properties.GetprojectionTexture().idTexture < 0) {
        t_projectionTexture projection = properties.GetprojectionTexture();
        LoadProjectionTexture(&properties, *logo, projection);
        properties.SetprojectionTexture(projection);
    }

    // The scene gets a copy, so emptying the scene at the next build leaves the sail's own mesh in
    // place.
    std::unique_ptr<t_element3D> copy = p_sail.GetMaillage_3D().get_copy();
    copy->Setensemble_a_dessiner(t_ensemble_a_dessiner::All());
    bool hidden = false;
    if (settings.HideSailsAssociatedToHiddenGeometries && f_currentBoat != nullptr) {
        const t_liste_voiles& sails = f_currentBoat->Getliste_voiles();
        const int32_t index = sails.getIndiceVoile(&p_sail);
        if (index >= 0) {
            const int32_t positioning = sails.get_indiceTriBateau(index);
            t_liste_triangu& positionings = f_currentBoat->Getliste_triangu();
            if (positioning >= 0 && positioning < positionings.GetCount()) {
                const t_triangulation* element = positionings.get_element(positioning);
                if (element != nullptr && !element->IsVisibleRecurse()) {
                    // A hidden sail is switched off rather than left out, so it is still in the
                    // scene and in f_sailDrawings. A sail with no index in the boat or no valid
                    // positioning is shown.
                    copy->SetaDessiner(false);
                    hidden = true;
                }
            }
        }
    }
    // The address is noted before the copy is moved away. It stays valid when PlaceSail passes the
    // drawing from the pieces to the scene, since only its ownership changes hands.
    f_sailDrawings.emplace_back(
        copy.get(),
        SailShown{p_sail.Getidentificateur(), sail_label(f_currentBoat, p_sail),
                  f_currentBoat != nullptr ? f_currentBoat->Getliste_voiles().getIndiceVoile(&p_sail) : -1});
    p_target.ajouter_element(std::move(copy));
    if (p_isCurrent && !hidden && !f_mRulesHidden)
        build_step("measurement-rule points", [&] { AddMeasurementRulePoints(p_sail, p_target); });
    return hidden;
}

// Lists the sails in the order in which they are made and placed. With sails A, B and C and B
// current, the rig order gives B, A, C and the other orders A, C, B, so that the current sail is
// drawn last. Without AllSails only the current sail is listed, and without a boat nothing is.
std::vector<VisuSkeletonScene::PreparedSail> VisuSkeletonScene::SailsToDraw(bool p_inRigOrder) const {
    std::vector<PreparedSail> sails;
    if (f_currentBoat == nullptr)
        return sails;
    const auto add = [&](t_VoileSk* p_sail, bool p_current) {
        sails.push_back({p_sail, p_current, SailWork(*p_sail), nullptr});
    };
    if (f_currentSail != nullptr && p_inRigOrder)
        add(f_currentSail, true);
    if (f_toggles.AllSails) {
        const t_liste_voiles& list = f_currentBoat->Getliste_voiles();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            if (t_VoileSk* sail = list.get_voileSk(i); sail != nullptr && sail != f_currentSail)
                add(sail, false);
    }
    if (f_currentSail != nullptr && !p_inRigOrder)
        add(f_currentSail, true);
    return sails;
}

void VisuSkeletonScene::MakeSails(std::vector<PreparedSail>& pv_sails) {
    const auto count = static_cast<int32_t>(pv_sails.size());
    for (int32_t i = 0; i < count; ++i) {
        PreparedSail& sail = pv_sails[static_cast<size_t>(i)];
        // Created outside the guarded step: if making the sail fails halfway, what was added until
        // then is still there for PlaceSail, and the next sails are made as usual.
        sail.pieces = std::make_unique<t_elt3d_complexe>();
        build_step("a sail", [&] {
            const t_plan_de_coupe* cut = sail.sail->GetPlanDeCoupe();
            // The same test as in SailWork, so the text speaks of meshing exactly when the share
            // of the bar was sized for it.
            const bool meshing = f_toggles.Panels && cut != nullptr && !cut->GetPanelDisplayReady();
            const std::string label = (meshing ? "Meshing the panels of " : "Drawing ") +
                                      sail.sail->Getidentificateur() + ", " + std::to_string(i + 1) + " of " +
                                      std::to_string(count) + (count == 1 ? " sail" : " sails");
            const ScopedProgressPart part = ShareOfTheBar(label, sail.work);
            // Told at the sail's start, when nothing of it may report: the bar moves and a Cancel
            // is heard between the sails.
            if (!progress_cancelled())
                report_progress(label, 0);
            // Called after a Cancel as well, so that the remaining sails are still added with what
            // exists of them.
            AddSail(*sail.sail, sail.current, *sail.pieces);
        });
    }
}

void VisuSkeletonScene::PlaceSail(PreparedSail& p_sail, bool p_inRigOrder) {
    t_elt3d_complexe& scene = f_viewer.GetScene();
    if (p_sail.pieces == nullptr)
        return;
    t_elt3d_complexe* holder = nullptr;
    if (p_inRigOrder) {
        // The boat cannot be null here: SailsToDraw lists no sail without one, so there would be
        // nothing to place.
        const t_liste_voiles& sails = f_currentBoat->Getliste_voiles();
        const int32_t index = sails.getIndiceVoile(p_sail.sail);
        if (index >= 0) {
            const int32_t positioning = sails.get_indiceTriBateau(index);
            t_liste_triangu& positionings = f_currentBoat->Getliste_triangu();
            if (positioning >= 0 && positioning < positionings.GetCount() &&
                positionings.get_element(positioning) != nullptr) {
                const std::string name = positionings.get_element(positioning)->Getidentificateur();
                // The boat's list holds the positionings of the model, while the scene holds the
                // rig's copy. The copied positioning is therefore searched by name, and its parent
                // takes the sail. If it is not found, holder stays null and the sail goes straight
                // under the scene.
                if (t_element3D* found = scene.trouve_element(name, true))
                    holder = scene.parent_element(found);
            }
        }
    }
    std::vector<std::unique_ptr<t_element3D>> elements;
    // Taking the first element until none is left keeps the order of the pieces: the sail comes
    // first, then its rule points, which are drawn over it.
    while (p_sail.pieces->Getelements().GetCount() > 0)
        elements.push_back(p_sail.pieces->retirer_element_at_indice(0));
    if (holder != nullptr) {
        // Drawn right after its positioning, in the rig's own order, in the scene's coordinates.
        auto placed = std::make_unique<t_elt3d_complexe>();
        placed->SetpositionnementGlobal(true);
        for (auto& element : elements)
            placed->ajouter_element(std::move(element));
        holder->ajouter_element(std::move(placed));
    } else {
        for (auto& element : elements)
            scene.ajouter_element(std::move(element));
    }
}

void VisuSkeletonScene::AddReferenceScaleAndPlane() {
    if (f_toggles.RefScale && f_refScaleModel) {
        f_refScaleModel->Setensemble_a_dessiner(t_ensemble_a_dessiner::All());
        // The scene gets a copy because it is emptied at each build, while the model is read from
        // its file only when the view settings are applied.
        f_viewer.GetScene().ajouter_element(f_refScaleModel->get_copy());
    }
    if (f_toggles.RefPlan)
        AddReferencePlane();
}

namespace {

// The colour with the given alpha as ambient and diffuse light, no specular light of its own.
void set_plane_material(t_element3D& p_element, t_coulRGB p_colour, float p_alpha) {
    const t_coul4 colour{static_cast<float>(p_colour.R) / 255.0f, static_cast<float>(p_colour.G) / 255.0f,
                         static_cast<float>(p_colour.B) / 255.0f, p_alpha};
    p_element.SetMatiere(colour, colour, t_coul4{0, 0, 0, p_alpha}, t_coul4{0, 0, 0, 0});
}

// A part of the reference plane: nothing to pick, drawn with the given parts.
std::unique_ptr<t_element3D> plane_part(std::unique_ptr<t_3dFilaire> p_element, t_coulRGB p_colour,
                                        float p_alpha, t_ensemble_a_dessiner p_parts) {
    p_element->Setgenre("");
    p_element->SetestSelectionnable(false);
    set_plane_material(*p_element, p_colour, p_alpha);
    p_element->Setensemble_a_dessiner(p_parts);
    return p_element;
}

} // namespace

void VisuSkeletonScene::AddReferencePlane() {
    const ConfigView3DGroup& s = view_settings();
    const auto c = static_cast<uint32_t>(s.ReferencePlanColor);
    const t_coulRGB colour{static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
                           static_cast<uint8_t>((c >> 16) & 0xFF)};
    const float h = s.ReferencePlanHeight;
    const ReferencePlaneCells cells = reference_plane_cells(s.ReferencePlanGridSize, s.ReferencePlanShowGrid);
    t_elt3d_complexe& scene = f_viewer.GetScene();

    // Holds what the squares have in common. Each square takes its own copy and changes only the
    // number of cells and whether just the grid is drawn.
    t_pCarre plane;
    plane.nom = "RefPlan";
    plane.teinte = colour;
    plane.posi = {0, h, 0};
    plane.angles = {0, 0, 0};
    plane.largeur = cells.W;
    plane.nbCases = 1;
    const auto square = [&](int32_t p_cells, bool p_gridOnly, float p_alpha) {
        auto params = std::make_unique<t_pCarre>(plane);
        params->nbCases = p_cells;
        params->GrilleSeule = p_gridOnly;
        scene.ajouter_element(plane_part(std::make_unique<t_Carre>(std::move(params)), colour, p_alpha,
                                         t_ensemble_a_dessiner::All()));
    };
    square(1, false, 0.1f);

    if (s.ReferencePlanShowHorizonCircles) {
        t_ensemble_a_dessiner lines;
        lines.Include(DrawPart::DMAILLAGE);
        for (int32_t i = 0; i <= 40; ++i) {
            // Runs from 1 to 21 in steps of a half, giving 41 rings. The colour is divided by it,
            // so the rings darken outwards: a component of 210 becomes 140 on the second ring, 105
            // on the third and 10 on the last.
            const double f = i / 2.0 + 1;
            const t_coulRGB ring{static_cast<uint8_t>(Round(colour.R / f)),
                                 static_cast<uint8_t>(Round(colour.G / f)),
                                 static_cast<uint8_t>(Round(colour.B / f))};
            // At f = 1 this is half the diagonal of the square, so the first ring passes through
            // its corners. A width of 60 gives a radius of 42.4, and the last ring then has 891.
            const auto R = static_cast<float>(std::numbers::sqrt2 * (cells.W / 2.0) * f);
            auto cone = std::make_unique<t_pCone>();
            cone->posi = {0, h, 0};
            cone->angles = {std::numbers::pi_v<float> / 2, 0, 0};
            cone->Npoints = 180;
            // With equal sections at both ends and almost no length, the cone is in effect a flat
            // circle of 180 points.
            cone->Longueur = 0.001f;
            cone->SectionBase = {R, R};
            cone->SectionSommet = {R, R};
            // The ring's own colour, so that re-applying its parameters keeps it.
            cone->teinte = ring;
            scene.ajouter_element(plane_part(std::make_unique<t_Cone>(std::move(cone)), ring, 0.1f, lines));
        }
    }

    if (s.ReferencePlanShowGrid) {
        square(cells.n, true, 0.2f);
        // The finer grid splits each cell in five along both sides and is fainter. With 9 cells
        // over a width of 63 it has 45 cells of 1.4. It is drawn only when the main grid is.
        if (s.ReferencePlanShowSubGrid)
            square(5 * cells.n, true, 0.1f);
    }
}

void VisuSkeletonScene::AddMeasurementElements() {
    add_measurement_elements(f_viewer.GetScene(), f_measurePoints, f_measureSubPoints, f_measureKind,
                             f_measurePointSize, view_settings().PointSize);
}

void VisuSkeletonScene::ApplyDrawingOptions() {
    const VisuSkeletonToggles& t = f_toggles;
    f_viewer.SetDessinFilaire(t.Net);
    f_viewer.SetDessinVolume(t.Volume);
    f_viewer.SetDoubleDessin(t.DrawTwice);
    f_viewer.SetDessinIndiceNoeuds(t.NodesIDs);
    f_viewer.SetDessinIndiceFacettes(t.FacesIDs);
    f_viewer.SetDessinMailles(t.Mailles);
    f_viewer.SetDepthTest(t.DepthTest);
    f_viewer.SetDepthTestMode(t.AdaptativeDT ? 1 : 0);
    f_viewer.GetScene().SetUseTransparency(t.Transparency);
    f_viewer.GetScene().SetDraw3dOutline(t.Outline3D);
    f_viewer.SetTriedreVisible(t.Trihedron);
    f_viewer.SetColorMaterial(t.ColorMaterial);
    f_viewer.SetModeProjection(t.Perspective ? t_modeProjection::MPPerspective : t_modeProjection::MPOrtho);
}

void VisuSkeletonScene::SetOrthoWidthFor(double p_b, double p_c) {
    // A view that has no size yet counts as 1 by 1, which keeps the divisions below valid.
    const double h = std::max(f_host.GetViewHeight(), 1), w = std::max(f_host.GetViewWidth(), 1);
    // Picks the width that shows both p_b across and p_c upwards, with a margin of a fifth. In a
    // view of 800 by 400, 10 by 8 is limited by its height: 8 / 400 * 800 * 1.2 = 19.2. With 10 by
    // 4 the width decides and gives 12.
    f_viewer.SetLargeurChampOrtho(p_c >= h * p_b / w ? p_c / h * w * 1.2 : p_b * 1.2);
}

// Aims the camera along z at the current sail, or at the rig when it is preferred and has a usable
// size, or when there is no sail with a skeleton. p_oppositeSide puts the eye on the negative z
// side.
void VisuSkeletonScene::ReframeOnSailOrRig(bool p_oppositeSide, bool p_preferRig) {
    // These sizes and a box holding just the origin serve when there is neither a boat nor a sail
    // to measure, so the camera still gets a sensible distance.
    double b = 30, c = 30;
    Box box;
    box.Add({0, 0, 0});
    bool usable = false;
    if (f_currentBoat != nullptr) {
        t_elt3d_complexe& rig = f_currentBoat->Getrig();
        auto take = [&](const auto& p_points) {
            Box found;
            for (const t_vect3& p : p_points)
                found.Add(p);
            box = found;
            b = box.max[0] - box.min[0];
            c = box.max[1] - box.min[1];
            // A rig that is nearly flat in x or y is not taken as a measure. After the polygons
            // this leads to a second try with the rig's points; after both it lets the sail be
            // framed even when the rig was preferred.
            usable = b > 0.1 && c > 0.1;
        };
        t_liste_polygone_3d polys;
        rig.FillListePoly(polys, nullptr, mat44_identity(), false);
        std::vector<t_vect3> points;
        for (int32_t i = 0; i < polys.GetCount(); ++i) {
            const t_polygone_3d& poly = *polys.get_element(i);
            for (int32_t k = 0; k < poly.GetCount(); ++k)
                points.push_back(poly.get_element(k));
        }
        if (polys.GetCount() > 0 && !points.empty())
            take(points);
        if (!usable) {
            t_liste_vect3 rigPoints;
            rig.FillListePoints(rigPoints, mat44_identity(), true);
            std::vector<t_vect3> list;
            for (int32_t k = 0; k < rigPoints.GetCount(); ++k)
                list.push_back(rigPoints.get_element(k));
            if (!list.empty())
                take(list);
        }
    }
    t_vect3 target{0, 0, 0};
    double d = 0;
    if ((p_preferRig && usable) || f_currentSail == nullptr || f_currentSail->Getskeleton() == nullptr) {
        target = box.Centre();
        // The diagonal of the extents, so that the eye's distance suits both directions: 30 by 30
        // gives 42.4, and the eye then stands 63.6 from the target.
        d = std::sqrt(b * b + c * c);
    } else {
        const t_triangle corners = f_currentSail->Getskeleton()->Gettriangle();
        // The width is the longer of the edges amure to ecoute and drisse to corne, and the height
        // on the next line the longer of the other two. These lengths serve the orthographic
        // width, while d sets the eye's distance.
        b = std::max(distance(corners.amure, corners.ecoute), distance(corners.drisse, corners.corne));
        c = std::max(distance(corners.amure, corners.drisse), distance(corners.ecoute, corners.corne));
        const t_mat44 m = f_currentSail->GetPositionMaillage3dSansReCalcul();
        // In this mode the corners are moved to their place on the boat before they are measured.
        // Otherwise they are measured in the sail's own axes and only the target is moved, at the
        // end; moving it in both cases would apply the matrix twice.
        const bool placed = view_settings().PredefinedViewMode == 1;
        std::array<t_vect3, 4> outline{corners.amure, corners.drisse, corners.corne, corners.ecoute};
        if (placed)
            for (t_vect3& p : outline)
                p = mat44_transform_point(m, p);
        t_vect3 p0{0, 0, 0};
        for (const t_vect3& p : outline)
            p0 = vect3_add(p0, scaled(p, 0.25));
        PlaneBox plane;
        for (const t_vect3& p : outline)
            plane.Add(p, p0, {1, 0, 0}, {0, 1, 0});
        const double u = (plane.umin + plane.umax) / 2, v = (plane.vmin + plane.vmax) / 2;
        target = vect3_add(p0, {static_cast<float>(u), static_cast<float>(v), 0});
        d = std::max(plane.umax - plane.umin, plane.vmax - plane.vmin);
        if (!placed)
            target = mat44_transform_point(m, target);
    }
    f_viewer.GetPositionVisee().Setxyz(target);
    const double side = p_oppositeSide ? -1.5 * d : 1.5 * d;
    f_viewer.GetPositionOeil().Setxyz(vect3_add(target, {0, 0, static_cast<float>(side)}));
    f_viewer.GetPositionHaut().Setxyz(normalised({0, 5, 5}));
    // Set along with the eye, because in an orthographic projection the distance of the eye does
    // not change the size on the screen.
    SetOrthoWidthFor(b, c);
    Invalidate();
}

void VisuSkeletonScene::FrameEmptyScene() {
    // The viewer's own first camera is set for a world whose vertical is Z: in this scene, whose
    // vertical is Y, it looks up at the plane from under it. Standing 44 m off and 9 m above a
    // point 3 m over the plane's centre, the eye looks about 12 degrees down: the plane's far edge
    // stays under the horizon, with sky above it.
    const float h = view_settings().ReferencePlanHeight;
    f_viewer.GetPositionVisee().Setxyz({0, h + 3, 0});
    f_viewer.GetPositionOeil().Setxyz({18, h + 12, 40});
    f_viewer.GetPositionHaut().Setxyz({0, 1, 0});
    Invalidate();
}

// Looks at the current sail square to its own surface, wherever it stands on the boat, unlike
// ReframeOnSailOrRig, which looks along z. Does nothing without a sail that has a skeleton.
void VisuSkeletonScene::CenterViewOnCurrentSail() {
    if (f_currentSail == nullptr || f_currentSail->Getskeleton() == nullptr)
        return;
    const t_triangle corners = f_currentSail->Getskeleton()->Gettriangle();
    const double b =
        std::max(distance(corners.amure, corners.ecoute), distance(corners.drisse, corners.corne));
    const double e =
        std::max(distance(corners.amure, corners.drisse), distance(corners.ecoute, corners.corne));
    const t_mat44 m = f_currentSail->GetPositionMaillage3dSansReCalcul();
    const t_vect3 tack = mat44_transform_point(m, corners.amure),
                  head = mat44_transform_point(m, corners.drisse),
                  peak = mat44_transform_point(m, corners.corne),
                  clew = mat44_transform_point(m, corners.ecoute);
    t_vect3 p0{0, 0, 0};
    for (const t_vect3& p : {tack, head, peak, clew})
        p0 = vect3_add(p0, scaled(p, 0.25));
    // The contour of the whole cutting plan follows the real edges, so it frames curved sides
    // better than the four corners. Its points are in the sail's coordinates and are moved like
    // the corners.
    std::vector<t_vect3> outline;
    if (t_plan_de_coupe* plan = f_currentSail->GetPlanDeCoupe())
        if (t_arbre_zones* tree = plan->Getarbre_zones())
            if (t_contour_zone* contour = tree->Getcontour())
                if (const t_polygone_3d* polygon = contour->Getpolygone())
                    for (int32_t i = 0; i < polygon->GetCount(); ++i)
                        outline.push_back(mat44_transform_point(m, polygon->get_element(i)));
    // Without a cutting plan the corners stand for the outline.
    if (outline.empty())
        outline = {tack, head, peak, clew};

    t_vect3 u = point3d_sub(tack, clew);
    t_vect3 q =
        normalised(point3d_sub(scaled(vect3_add(head, peak), 0.5), scaled(vect3_add(tack, clew), 0.5)));
    // Perpendicular to both the foot and the line from the middle of the foot to the middle of the
    // top, so it stands square to the sail; the eye is placed along it.
    const t_vect3 n = normalised(vect3_cross(u, q));
    if (f_currentSail->Getskeleton()->GetSymetrique()) {
        // For a symmetric sail q, its own middle line, stays the upward direction. This cross
        // product gives back the foot's direction without its part along q, so that the two axes
        // are at right angles.
        u = normalised(vect3_cross(q, n));
    } else {
        // For other sails the view is kept level: u is perpendicular to the vertical Y and
        // therefore horizontal, and q is the upward direction within the sail's plane. A normal of
        // (0, 0, 1) gives u = (1, 0, 0) and q = (0, 1, 0).
        u = normalised(vect3_cross({0, 1, 0}, n));
        q = vect3_cross(n, u);
    }
    PlaneBox plane;
    for (const t_vect3& p : outline)
        plane.Add(p, p0, u, q);
    const double cu = (plane.umin + plane.umax) / 2, cv = (plane.vmin + plane.vmax) / 2;
    // The middle of the outline's box, not the mean of the corners, becomes the target: extents of
    // -2 to 6 along u move it 2 units along u from p0, so that the margins are equal on both
    // sides.
    const t_vect3 target = vect3_add(vect3_add(p0, scaled(u, cu)), scaled(q, cv));
    const double l = std::max(plane.umax - plane.umin, plane.vmax - plane.vmin);
    f_viewer.GetPositionVisee().Setxyz(target);
    f_viewer.GetPositionOeil().Setxyz(vect3_add(target, scaled(n, 1.5 * l)));
    f_viewer.GetPositionHaut().Setxyz(q);
    SetOrthoWidthFor(b, e);
    Invalidate();
}

void VisuSkeletonScene::CenterViewOnCurrentSailAndRefresh() {
    CenterViewOnCurrentSail();
    f_host.Refresh();
}

// Reads the reference model again and passes the settings to the viewer. The scene is not rebuilt
// here, so a changed reference model shows only after the next build.
void VisuSkeletonScene::ApplyViewSettings(bool p_refresh, bool p_reloadBackground) {
    LoadReferenceScaleModel();
    const ConfigView3DGroup& settings = view_settings();
    f_viewer.SetCouleurFond(colour_from_setting(settings.BackGroundColor));
    f_viewer.SetCouleurFondDegrade(colour_from_setting(settings.BackGroundColorShadingOff));
    f_viewer.SetLineWidth(settings.LineWidth);
    f_viewer.SetSelection3DActive(settings.Selection3DActive);
    f_viewer.SetSelection3DOpenGL(settings.Selection3DOpenGL);
    f_viewer.SetSelectionContinue(settings.Hint3DActive);
    f_viewer.SetNearClipPlanDist(settings.NearClipPlanDist);
    f_viewer.SetFarClipPlanDist(settings.FarClipPlanDist);
    f_viewer.SetHideMouseOn3DViewRotation(settings.HideMouseOn3DViewRotation);
    f_viewer.SetFactRotation(settings.FactRotation);
    // The gradient is touched only when there is no picture file to show; an existing picture is
    // left to LoadBackgroundPicture. The context has to be current around both texture calls.
    if (p_reloadBackground && !file_exists(settings.BackgroundPicture)) {
        f_host.MakeCurrent(true);
        if (settings.BackGroundShadingOff)
            f_viewer.LoadTextureDegrade();
        else
            f_viewer.RemoveTextureFond();
        f_host.MakeCurrent(false);
    }
    if (p_refresh)
        f_host.Refresh();
}

void VisuSkeletonScene::LoadBackgroundPicture() {
    const ConfigView3DGroup& settings = view_settings();
    if (!file_exists(settings.BackgroundPicture)) {
        ReloadBackgroundGradient();
        return;
    }
    f_host.MakeCurrent(true);
    // Gives the context back on leaving the function, also when the loading throws. Unlike in
    // LoadProjectionTexture, the exception is not caught here and goes on to the caller.
    struct Release {
        VisuSkeletonHost& host;
        ~Release() { host.MakeCurrent(false); }
    } release{f_host};
    f_viewer.LoadTextureFromBitmap(settings.BackgroundPicture, nullptr, true, true,
                                   settings.BackgroundPictureFlipVertAxis);
    f_host.Refresh();
}

// Does nothing when the settings have no gradient: it neither removes a background that is already
// loaded nor refreshes the view.
void VisuSkeletonScene::ReloadBackgroundGradient() {
    if (!view_settings().BackGroundShadingOff)
        return;
    f_host.MakeCurrent(true);
    f_viewer.LoadTextureDegrade();
    f_host.MakeCurrent(false);
    f_host.Refresh();
}

void VisuSkeletonScene::LoadReferenceScaleModel() {
    // Dropped first, so that an empty or missing file name leaves no model and
    // AddReferenceScaleAndPlane then adds none. The new model is stored on the last line, so a
    // reading that throws leaves none either.
    f_refScaleModel.reset();
    const ConfigView3DGroup& s = view_settings();
    const std::string path = trim_text(s.RefScaleModelFilename);
    if (!file_exists(path))
        return;
    TStringList lines;
    lines.LoadFromFile(path);
    auto model = std::make_unique<t_elt3d_complexe>();
    ReadDesScene("", &lines, *model, nullptr, nullptr, nullptr, path);
    bool scaled = true;
    // The size is changed in the model's own points, before the rotation and the translation are
    // set as its position, so the multipliers apply along the model's own axes and do not change
    // the offsets.
    model->ScaleElemVect3({s.RefScaleMultX, s.RefScaleMultY, s.RefScaleMultZ}, true, true, scaled);
    constexpr double kRad = std::numbers::pi / 180;
    // The settings hold degrees and the matrix takes radians: 90 becomes 1.5708.
    const t_mat44 rotation = mat44_from_angles({static_cast<float>(s.RefScaleRotX * kRad),
                                                static_cast<float>(s.RefScaleRotY * kRad),
                                                static_cast<float>(s.RefScaleRotZ * kRad)},
                                               true);
    const t_mat44 translation = mat44_translation({s.RefScalePosX, s.RefScalePosY, s.RefScalePosZ});
    // The rotation is applied first and the translation after it, so the model turns about its own
    // origin and is then moved by the offsets as they are set. In the other order the offsets
    // would be turned as well.
    model->Setposition(mat44_multiply(translation, mat44_multiply(rotation, mat44_identity())));
    // Nothing of the model can be picked by name.
    model->ResetIdentificateurRecurse();
    f_refScaleModel = std::move(model);
}

} // namespace tv
