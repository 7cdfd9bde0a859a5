// What the 3D view window shows, without the window: the boat and the current sail it is bound
// to, the display toggles of its menu, the scene built from them into a viewer, the camera framed
// on a sail or on the rig, and the view settings, background and reference model applied to the
// viewer. The window owns one and keeps its menu's check marks equal to the toggles; batch
// pictures and tests drive one over an offscreen context.
#pragma once

#include "curves/polygone_3d.h"
#include "foundation/types.h"
#include "platform/notifier.h"
#include "view/render/viewer_renderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tv {

class IGaugeDisplay;
class t_bateau;
class t_Camera;
class t_VoileSk;
class t_element3D;
class t_elt3d_complexe;
class TStream;
struct t_projectionTexture;

// One field per check mark of the window's menu, with the menu's design state.
struct VisuSkeletonToggles {
    // "Projection": "Perspective", else "Orthographic".
    bool Perspective = true;
    // "View mode": "Move eye around target", else "Rotate view (fixed eye position)".
    bool MoveEyeAroundTarget = true;
    // "Drawing options"
    bool Volume = true;
    bool Outline3D = true;
    bool Mailles = true;
    bool Net = true;
    bool Transparency = true;
    bool DepthTest = false;
    bool AdaptativeDT = false;
    bool DrawTwice = false;
    bool RigOrder = false;
    bool NodesIDs = false;
    bool FacesIDs = false;
    bool ColorMaterial = false;
    // "Controls"
    bool Trihedron = false;
    bool Axis = false;
    bool RefPlan = false;
    bool RefScale = false;
    bool ZoomPanel = false;
    // "Sails elements"
    bool Triangle = false;
    bool Skeleton = true;
    bool Outline = false;
    bool Mould = false;
    bool MouldPanels = false;
    bool Battens = false;
    bool Seams = true;
    bool PanelsHiddenItem = false; // the hidden "Panels" item; the submenu's check mark is Panels
    bool Panels = false;
    bool WithOutlines = false;
    bool Patches = false;
    bool Yarns = false;
    bool DisplayYarnPasses = true; // else "Display yarns"
    bool DrawAllBlack = false;
    bool TapeLayersSpreading = false;
    bool YarnsHiddenItem = false; // the hidden "Yarns" item; the submenu's check mark is Yarns
    bool Details = false;
    bool Mast = false;
    bool Socket = false;
    bool CamLine = false;
    bool MiscControls = false;
    // "Mould control"
    bool Verticals = false;
    bool Sections = false;
    bool Curvatures = false;
    bool LmvCurv = false;
    // "Panel control"
    bool PanelCheck = false;
    bool AllSails = true;
    bool BoatMast = true;
    bool QuickConfigMenu = true;
    bool MRules = false;

    friend bool operator==(const VisuSkeletonToggles&, const VisuSkeletonToggles&) = default;
};

// What the scene needs of the window that shows the viewer. The defaults fit a viewer drawn into
// an offscreen context that is always current.
class VisuSkeletonHost {
public:
    virtual ~VisuSkeletonHost() = default;
    // Nested: the outermost true makes the viewer's context current, its false releases it.
    virtual void MakeCurrent(bool /*p_current*/) {}
    // Draws the viewer now.
    virtual void Refresh() {}
    virtual bool IsVisible() const { return true; }
    // Whether textures can be made now (the viewer's context exists).
    virtual bool CanLoadTextures() const { return true; }
    // The viewer's size in pixels.
    virtual int32_t GetViewWidth() const = 0;
    virtual int32_t GetViewHeight() const = 0;
};

// The cells n and the width W of the reference plane: with the grid shown, n = round(60 / s) and
// W = n s with s the grid size taken as at least 1; otherwise one cell 60 wide.
struct ReferencePlaneCells {
    int32_t n = 1;
    float W = 60;
};
ReferencePlaneCells reference_plane_cells(float p_gridSize, bool p_showGrid);

// An integer colour of the settings (red in the low byte) as the viewer's components in 0..1.
TCouleurVisu colour_from_setting(int32_t p_colour);

class VisuSkeletonScene {
public:
    VisuSkeletonScene(ViewerRenderer& p_viewer, VisuSkeletonHost& p_host);
    ~VisuSkeletonScene();
    VisuSkeletonScene(const VisuSkeletonScene&) = delete;
    VisuSkeletonScene& operator=(const VisuSkeletonScene&) = delete;

    ViewerRenderer& GetViewer() { return f_viewer; }
    VisuSkeletonToggles& GetToggles() { return f_toggles; }
    const VisuSkeletonToggles& GetToggles() const { return f_toggles; }

    // ---- the boat and the current sail ----
    // Nothing is redrawn; the caller rebuilds the scene.
    void SetCurrentBoat(t_bateau* p_boat) { f_currentBoat = p_boat; }
    t_bateau* GetCurrentBoat() const { return f_currentBoat; }
    // Frames the camera on a new sail unless f_noReframe, when AutoScaleOnSailInDesign is set or
    // the boat has no positioning, at most one sail, and the sail changed.
    void SetCurrentSail(t_VoileSk* p_sail);
    t_VoileSk* GetCurrentSail() const { return f_currentSail; }
    // Fired at the end of SetCurrentSail (the window updates its rules panel).
    std::function<void()> OnCurrentSailChanged;

    // ---- the scene ----
    // The scene is rebuilt when the window is next shown; at once when it is visible.
    void RequestRebuildScene();
    // Empties the viewer's scene, builds it again from the boat, the sails and the toggles,
    // applies the scene camera and redraws. Each step that raises is logged and the build goes on.
    // Never re-entered: asked for while a build runs (by what the build's progress lets run), it
    // is queued, and one more build follows the running one, however often it was asked.
    void RebuildScene();
    // A build runs.
    bool IsBuilding() const { return f_building; }
    // Fired after the scene is built and its camera applied, before the redraw.
    std::function<void()> OnSceneBuilt;
    // Fired first in every build: the window shows its panel-check legend and sets the threshold.
    std::function<void()> OnBuildStarting;
    // Fired in every build with whether some yarn script of the current sail is hidden while the
    // string-script window exists (the window shows its warning then).
    std::function<void(bool p_show)> OnYarnScriptWarning;
    // Whether the string-script window exists; nil (or unset): it does not, as without windows.
    std::function<bool()> OnStringScriptWindowExists;
    // The measurement-rule engine, for the points of the rules overlay; nil (or unset): no point.
    std::function<IGaugeDisplay*()> OnGetGaugeDisplay;

    // ---- the camera ----
    // In front of the current sail, or of the whole rig when p_preferRig finds a usable rig frame
    // or there is no current sail; from behind with p_oppositeSide.
    void ReframeOnSailOrRig(bool p_oppositeSide, bool p_preferRig);
    // For a view with nothing to show yet: above the reference plane, looking a little down over
    // it as at a boat standing on it, so that the plane lies below a visible horizon.
    void FrameEmptyScene();
    // Square to the current sail's plane; nothing without a current sail.
    void CenterViewOnCurrentSail();
    void CenterViewOnCurrentSailAndRefresh();
    // The standard view by direction code (0 side, 2 leech, 3 luff, 4 bottom, 5 top) on the
    // current sail, else on the whole scene, at the viewer's current distance, projection, width
    // and angle; p_mode 0 takes the world axes, 1 the sail's own, below 0 the setting
    // PredefinedViewMode. False, nothing computed, for any other code.
    bool StandardViewPoint(int32_t p_direction, int32_t p_mode, t_viewPoint& pv_viewPoint);
    // The viewer's camera turned about the vertical through its target, then redrawn.
    void RotateViewAboutVertical(double p_angle);

    // ---- the scene cameras (elements "CAMERA" of the shown scene) ----
    // In the scene's order.
    std::vector<t_Camera*> SceneCameras();
    // The camera's view: its eye, target and up vector, its angle in degrees, the viewer's
    // projection, and the viewer's width or, with p_ownWidth, the camera's.
    t_viewPoint SceneCameraViewPoint(t_Camera& p_camera, bool p_ownWidth);
    // The selected camera (f_cameraName) applied without animation; nothing when it is not in
    // the scene.
    void ApplySceneCamera();
    // The viewer's camera written back into the selected camera of the boat's rig, when that
    // camera follows the view and its eye reference resolves; its parameters are applied again
    // only when something changed. True when they were.
    bool UpdateCameraFromView();

    // ---- view settings, background and reference model ----
    void ApplyViewSettings(bool p_refresh, bool p_reloadBackground);
    // The settings' background picture, else the gradient when shading is off. A picture that does
    // not read raises EInvalidGraphic naming it.
    void LoadBackgroundPicture();
    void ReloadBackgroundGradient();
    // The model of RefScaleModelFilename scaled, turned and moved by the settings, names cleared;
    // none when the file does not exist.
    void LoadReferenceScaleModel();
    t_elt3d_complexe* GetRefScaleModel() const { return f_refScaleModel.get(); }

    // ---- the measurement points (the main window's measuring tools fill them) ----
    t_polygone_3d& GetMeasurePoints() { return f_measurePoints; }
    t_polygone_3d& GetMeasureSubPoints() { return f_measureSubPoints; }
    int32_t GetMeasureKind() const { return f_measureKind; }
    void SetMeasureKind(int32_t p_value) { f_measureKind = p_value; }
    // Their point size; below 0 the setting PointSize applies.
    float f_measurePointSize = -1;

    t_elt3d_complexe* GetRigCopy() const { return f_rigCopy; }

    // A sail whose drawing the scene shows: its name, and the words that tell it from the boat's
    // other sails (its name, with its sub-project or its place in the Sails menu where another
    // sail bears that name).
    struct SailShown {
        std::string name;
        std::string label;
        // Its place in the boat's sails when the scene was built.
        int32_t index = -1;
    };
    // For each element, the sail whose drawing the scene shows it in; empty names for an element
    // that no sail draws (the rig, the plane, the measurements) or not in the scene.
    std::vector<SailShown> SailsShowing(const std::vector<const t_element3D*>& p_elements);

    // The viewer's context was lost: the texture names kept by the rig's elements and the sails
    // are no longer valid; they are loaded again at the next scene build.
    void ForgetTextures();

    // State the window and the main window set directly.
    bool f_rebuildOnShow = true;
    bool f_noReframe = false;
    bool f_mRulesHidden = true;
    float f_tapeSpreadingFactor = 1.0f;
    bool f_tapeSpreadingOn = false;
    // The largest mould-to-panel distance of the panel check, in metres.
    float f_panelCheckThreshold = 0.015f;
    std::string f_cameraName;

private:
    // One build: the scene emptied and made again.
    void BuildOnce();
    // The steps of the scene build. The rig's links to the scene pointed at the rig itself, when it is drawn.
    void LinkRig();
    // The rig built part by part when the boat asks for it; a Cancel stops it, and the boat then
    // still asks for it.
    void BuildRig();
    // The copy of the rig the view draws, its textures loaded first; none when it is not drawn.
    std::unique_ptr<t_elt3d_complexe> CopyRig();
    void AddRigCopy(std::unique_ptr<t_elt3d_complexe> p_copy);
    void AddReferenceScaleAndPlane();
    // The square "RefPlan" at the settings' height, its horizon rings and its grids.
    void AddReferencePlane();
    void AddMeasurementElements();
    // The current sail's panel-check threshold and tape spreading, and the yarn-script warning.
    void PrepareCurrentSail();
    // The points that the measurement rules use, green under white, on the current sail.
    void AddMeasurementRulePoints(t_VoileSk& p_sail, t_elt3d_complexe& p_target);
    // Adds the sail's copy into p_target; true when it counts as hidden.
    bool AddSail(t_VoileSk& p_sail, bool p_isCurrent, t_elt3d_complexe& p_target);
    // A sail the build draws, with the work its part of the build holds (in the shares of the
    // build's bar, see SailWork) and what it adds to the scene: made before the rig is built and copied, and
    // placed once the rig's copy is in the scene.
    struct PreparedSail {
        t_VoileSk* sail = nullptr;
        bool current = false;
        int32_t work = 0;
        std::unique_ptr<t_elt3d_complexe> pieces;
    };
    // The sails drawn, in the order the scene holds them: the current one first in rig order,
    // last otherwise.
    std::vector<PreparedSail> SailsToDraw(bool p_inRigOrder) const;
    // Each sail's pieces made, in its share of the progress, named by the sail.
    void MakeSails(std::vector<PreparedSail>& pv_sails);
    // Moves the sail's pieces into the scene: right after its positioning with p_inRigOrder when
    // the scene holds that positioning, else at the end.
    void PlaceSail(PreparedSail& p_sail, bool p_inRigOrder);
    // The work of the sail's part of the build: the shares of the bar for its panels to mesh, or
    // for its seam lines to place, each share about the time of one panel's lines.
    int32_t SailWork(t_VoileSk& p_sail) const;
    // The next p_work shares of the build's bar, told as p_text while the part it returns lives.
    ScopedProgressPart ShareOfTheBar(const std::string& p_text, int32_t p_work);
    void ApplyDrawingOptions();
    // Loads a texture stream into the viewer for a projection that has none yet; a picture that
    // does not read leaves it untextured (told once per owner).
    void LoadProjectionTexture(const void* p_owner, TStream& p_stream, t_projectionTexture& pv_projection);
    // The viewer's orthographic width that shows b across and c up.
    void SetOrthoWidthFor(double p_b, double p_c);
    void Invalidate();

    ViewerRenderer& f_viewer;
    VisuSkeletonHost& f_host;
    VisuSkeletonToggles f_toggles;
    t_bateau* f_currentBoat = nullptr;
    t_VoileSk* f_currentSail = nullptr;
    t_elt3d_complexe* f_rigCopy = nullptr;
    // The sails' drawings that the last build put into the scene, with their sails. Only compared
    // with the scene's elements: the scene may have been emptied since.
    std::vector<std::pair<const t_element3D*, SailShown>> f_sailDrawings;
    std::unique_ptr<t_elt3d_complexe> f_refScaleModel;
    t_polygone_3d f_measurePoints;
    t_polygone_3d f_measureSubPoints;
    int32_t f_measureKind = 0;
    std::set<const void*> f_textureFailuresTold;
    bool f_building = false;
    bool f_rebuildQueued = false;
    // The parts of the rig taken one at a time, and the work of the build and how much of it is
    // done, in the shares of its bar, in the order it is done: the sails, then the rig's build and
    // its copy.
    int32_t f_rigParts = 0;
    int32_t f_workPlanned = 0;
    int32_t f_workDone = 0;
    // The rig's build was stopped by a Cancel: the view shows its parts built before.
    bool f_rigBuildCut = false;
};

} // namespace tv
