// The 3D view as the main window drives it: the operations of the 3D view window that the main
// window calls. The program hands it the real window (VisuSkeletonView over TFormVisuSkeleton);
// tests hand it one that records the calls, so that no OpenGL widget is ever made there.
#pragma once

#include "foundation/types.h"

#include <qnamespace.h>

#include <functional>
#include <string>
#include <vector>

class QImage;
class QMenu;
class QWidget;
class QWheelEvent;

namespace tv {

struct t_configVisu;
class t_VoileSk;
class t_bateau;
class t_element3D;
struct RgbaPicture;

class View3DWindow {
public:
    virtual ~View3DWindow() = default;

    // Takes the view into the main window's content panel: frameless, filling it, status bar
    // hidden, quick bar shown, then shows it.
    virtual void DockInto(QWidget& p_container) = 0;
    // The view's "Configurations" submenu, which the main window's "3D view settings" opens;
    // null when the view has none.
    virtual QMenu* GetConfigurationsMenu() = 0;

    // The boat shown, or none. Nothing is redrawn.
    virtual void SetCurrentBoat(t_bateau* p_boat) = 0;
    // The current sail, or none; the camera stays where it is with p_keepCamera.
    virtual void SetCurrentSail(t_VoileSk* p_sail, bool p_keepCamera) = 0;
    // The section window refreshed, then the scene marked for rebuilding and rebuilt when the
    // view is visible.
    virtual void RefreshViews() = 0;
    // The settings' view values applied to the viewer.
    virtual void ApplyViewSettings() = 0;

    // ---- background and logo ----
    virtual void ShowBackgroundPicture(const RgbaPicture& p_picture) = 0;
    // The settings' background picture file.
    virtual void LoadBackgroundPictureFile(const std::string& p_fileName) = 0;
    virtual void RemoveBackgroundTexture() = 0;
    virtual void ReloadBackgroundGradient() = 0;
    // The logo panel with the picture; hidden with none.
    virtual void ShowLogo(const RgbaPicture* p_picture) = 0;

    // ---- the camera and the controls ----
    virtual void SetViewPoint(const t_viewPoint& p_viewPoint) = 0;
    // The "M.Rules" item shown or hidden with its list switched on or off.
    virtual void SetMeasurementRulesShown(bool p_shown) = 0;
    // The rule list filled again from the measurement-rule engine for the current sail.
    virtual void RefreshMeasurementRulesList() = 0;
    virtual void SetPanRotateBarVisible(bool p_visible) = 0;
    virtual bool IsPanRotateBarVisible() const = 0;
    virtual void SetContinuousSelection(bool p_on) = 0;
    // A picked element of the view's scene as the user is shown it: a part of a sail's drawing
    // named by its sail (and panel), anything else by its identifier and kind.
    virtual std::string PickCaption(const t_element3D& p_element) = 0;
    // One step of the sleep-mode animation: a small turn of the camera about the vertical.
    virtual void SleepModeStep() = 0;
    // A named set of the view's display switches, then the scene rebuilt.
    virtual void ApplyViewConfig(const t_configVisu& p_config) = 0;
    // A wheel event of the main window, handed to the view.
    virtual void Wheel(QWheelEvent& p_event) = 0;
    // The size of the view's drawing in pixels, without its bars (0, 0 before it is shown).
    virtual int GetViewWidth() const = 0;
    virtual int GetViewHeight() const = 0;
    // Room left free around the view's drawing and the panels over it, within the view's bars:
    // the bands that hold the drawing at a ratio inside a window of a size the window manager
    // decided. The drawing takes its new size at once.
    virtual void SetViewMargins(int p_left, int p_top, int p_right, int p_bottom) = 0;
    // The height of the view's options bar along its top.
    virtual int GetOptionsBarHeight() const = 0;
    // Told the width over height that the view's window-ratio commands ("4/3", "Custom",
    // "Background bitmap ratio", "Set width && height") give it, before the view takes that
    // shape; empty: nobody is told.
    virtual void SetAspectRatioHook(std::function<void(float p_widthOverHeight)> p_hook) = 0;
    // Where a panel placed below the measurement-rule list begins, in the view's coordinates: the
    // list's top, plus its height and 4 pixels when it is shown.
    virtual int GetMeasurementRulesListBottom() const = 0;

    // ---- what publishing and the screenshot take ----
    // The display switches as they stand, and the viewer's camera.
    virtual void GetViewConfig(t_configVisu& pv_config) const = 0;
    virtual t_viewPoint GetViewPoint() const = 0;
    // Whether the measurement-rule list shows over the view.
    virtual bool IsMeasurementRulesListVisible() const = 0;
    // For a screenshot: the quick bar and the options bar hidden, and the rule list too unless
    // p_keepRulesList; RestoreAfterScreenshot shows again what was shown.
    virtual void PrepareScreenshot(bool p_keepRulesList) = 0;
    virtual void RestoreAfterScreenshot() = 0;
    // Draws the view now.
    virtual void RepaintView() = 0;
    // The viewer's current frame at the viewer's size; with p_withRulesList the rule list's area is
    // taken from the window's own picture at the same place.
    virtual QImage GrabViewFrame(bool p_withRulesList) = 0;
    // The web presentation window, made on first use, shown in front.
    virtual void ShowWebPresentation() = 0;
    // The sun-position window, made on first use, shown; it takes the project's observer values when
    // it is made and with p_takeValues, and otherwise keeps what the user applied in it.
    // CloseSunPosition hides it when it exists.
    virtual void ShowSunPosition(const std::string& p_latitude, const std::string& p_longitude,
                                 const std::string& p_utcOffset, const std::string& p_dateTime,
                                 bool p_takeValues) = 0;
    virtual void CloseSunPosition() = 0;
    // The view configurations read again from the settings, and the configuration and viewpoint
    // menus rebuilt from them.
    virtual void ReloadViewConfigurations() = 0;

    // ---- the main window's measuring tools ----
    // A mouse ray of the view: the point under the cursor on the near plane and the viewing
    // direction.
    struct MouseRay {
        t_vect3 origin{};
        t_vect3 direction{};
    };
    // Empties both measurement point lists; what is added next is drawn as plain lines and points.
    virtual void ClearMeasurePoints() = 0;
    // A point added to the first list (p_list 0: a distance, or the first line of an angle) or to
    // the second (1: the second line). The scene shows them once it is rebuilt (RefreshViews).
    virtual void AddMeasurePoint(int p_list, const t_vect3& p_point) = 0;
    virtual std::vector<t_vect3> GetMeasurePoints(int p_list) const = 0;
    // The camera along a standard direction (0 side, 2 leech, 3 luff, 4 bottom, 5 top), framed as
    // the view's own menu items frame it.
    virtual void SetStandardView(int p_direction) = 0;
    virtual t_modeProjection GetProjectionMode() const = 0;
    // The viewer's projection, with the view's "Perspective" and "Orthographic" items checked to
    // match.
    virtual void SetProjectionMode(t_modeProjection p_mode) = 0;
    // Whether 2D measuring is on: the viewer does not rotate while it is.
    virtual void SetMeasuring2D(bool p_on) = 0;
    // Where a panel placed below the pan and rotate panel begins, in the view's coordinates: the
    // panel's bottom, or its top while it is hidden.
    virtual int GetPanRotateBarBottom() const = 0;
    // Called after the view's own handling of the mouse: at a button release with the button and
    // the ray of the release; at a move with whether a button is held and the ray under the cursor.
    virtual void SetMeasureMouseHooks(std::function<void(Qt::MouseButton, const MouseRay&)> p_up,
                                      std::function<void(bool p_buttonHeld, const MouseRay&)> p_move) = 0;
};

} // namespace tv
