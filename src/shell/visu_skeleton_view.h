// The 3D view window of the program as the main window drives it.
#pragma once

#include "shell/view3d_window.h"

#include <memory>

namespace tv {

// Names alone are enough for these three classes: the header holds them only by reference, pointer
// or shared_ptr. Code that calls into them needs their full definitions.
class TFormSunPosParams;

class TFormVisuSkeleton;
class TMemoryStream;

// Callers that know only View3DWindow reach the form through these overrides. The object keeps
// little itself: a reference to the form, the sun window and what a screenshot has to bring back.
class VisuSkeletonView : public View3DWindow {
public:
    // Binds the form without copying it or taking ownership, so the form must outlive this object.
    // Being explicit, it keeps a form from turning into a view unasked.
    explicit VisuSkeletonView(TFormVisuSkeleton& p_window) : f_window(p_window) {}

    // For code that needs the form itself, beyond what View3DWindow offers; not callable on a
    // const view.
    TFormVisuSkeleton& GetWindow() { return f_window; }

    void DockInto(QWidget& p_container) override;
    QMenu* GetConfigurationsMenu() override;
    void SetCurrentBoat(t_bateau* p_boat) override;
    void SetCurrentSail(t_VoileSk* p_sail, bool p_keepCamera) override;
    void RefreshViews() override;
    void ApplyViewSettings() override;
    void ShowBackgroundPicture(const RgbaPicture& p_picture) override;
    void LoadBackgroundPictureFile(const std::string& p_fileName) override;
    void RemoveBackgroundTexture() override;
    void ReloadBackgroundGradient() override;
    // Takes a pointer where ShowBackgroundPicture takes a reference, so a call can also say that
    // there is no picture.
    void ShowLogo(const RgbaPicture* p_picture) override;
    void SetViewPoint(const t_viewPoint& p_viewPoint) override;
    void SetMeasurementRulesShown(bool p_shown) override;
    void RefreshMeasurementRulesList() override;
    void SetPanRotateBarVisible(bool p_visible) override;
    bool IsPanRotateBarVisible() const override;
    void SetContinuousSelection(bool p_on) override;
    std::string PickCaption(const t_element3D& p_element) override;
    void SleepModeStep() override;
    void ApplyViewConfig(const t_configVisu& p_config) override;
    void Wheel(QWheelEvent& p_event) override;
    int GetViewWidth() const override;
    int GetViewHeight() const override;
    void SetViewMargins(int p_left, int p_top, int p_right, int p_bottom) override;
    int GetOptionsBarHeight() const override;
    // The hook's number is width over height, the inverse of the ratio in window_sizing.h: a 1600
    // x 900 picture is about 1.78 here and 0.5625 there, so a hook that feeds the sizing functions
    // has to invert it.
    void SetAspectRatioHook(std::function<void(float p_widthOverHeight)> p_hook) override;
    int GetMeasurementRulesListBottom() const override;
    void GetViewConfig(t_configVisu& pv_config) const override;
    t_viewPoint GetViewPoint() const override;
    bool IsMeasurementRulesListVisible() const override;
    // Goes in a pair with RestoreAfterScreenshot. There is one set of flags for what was visible,
    // so a second call before the restore has no place of its own to keep its state.
    void PrepareScreenshot(bool p_keepRulesList) override;
    void RestoreAfterScreenshot() override;
    void RepaintView() override;
    QImage GrabViewFrame(bool p_withRulesList) override;
    void ShowWebPresentation() override;
    void ShowSunPosition(const std::string& p_latitude, const std::string& p_longitude,
                         const std::string& p_utcOffset, const std::string& p_dateTime,
                         bool p_takeValues) override;
    void CloseSunPosition() override;
    void ReloadViewConfigurations() override;
    void ClearMeasurePoints() override;
    void AddMeasurePoint(int p_list, const t_vect3& p_point) override;
    // The points come back by value: changing the returned vector leaves the measured list as it
    // was.
    std::vector<t_vect3> GetMeasurePoints(int p_list) const override;
    void SetStandardView(int p_direction) override;
    t_modeProjection GetProjectionMode() const override;
    void SetProjectionMode(t_modeProjection p_mode) override;
    void SetMeasuring2D(bool p_on) override;
    int GetPanRotateBarBottom() const override;
    // The two hooks differ in their first argument: p_up is given which button, p_move only
    // whether one is held.
    void SetMeasureMouseHooks(std::function<void(Qt::MouseButton, const MouseRay&)> p_up,
                              std::function<void(bool p_buttonHeld, const MouseRay&)> p_move) override;

private:
    // Loads a background texture from the picture bytes, or from the file without them, once the
    // viewer's context exists; a picture that does not read is told to the user.
    void LoadBackground(const std::string& p_fileName, std::shared_ptr<TMemoryStream> p_bytes,
                        int p_attempts);

    // A reference cannot be pointed at another form later, and it leaves the class without copy
    // assignment.
    TFormVisuSkeleton& f_window;
    // Kept with the 3D view's secondary windows, which go before the viewer does.
    TFormSunPosParams* f_sunWindow = nullptr;
    // What a screenshot hid, shown again after it.
    bool f_quickBarWasVisible = false;
    // One flag for each part, since any of them may already be hidden before the shot; a single
    // flag could not tell which to show again.
    bool f_optionsBarWasVisible = false;
    bool f_rulesListWasVisible = false;
};

} // namespace tv
