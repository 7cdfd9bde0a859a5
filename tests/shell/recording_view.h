// A 3D view for the main window's tests: it records what the window asks of it.
#pragma once

#include "settings/config_record.h"
#include "shell/view3d_window.h"
#include "view/window3d/form_visu_skeleton.h"

#include <QImage>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tv::test {

// Stands in for the 3D view so that a test of the main window can read back what the window asked
// for. Nothing is rendered: a setter keeps its last argument in a public field, some repeated
// requests raise a counter or extend a list, and many others append a text to the shared list
// calls, which shows their order. The getters answer with constants or from public fields that a
// test can fill beforehand to steer the window. Hooks handed over by the window are stored, and a
// test invokes them itself to play the view's part.
class RecordingView : public View3DWindow {
public:
    void DockInto(QWidget&) override { docked = true; }
    // The caller gets null here, so window code that runs against this view has to cope with
    // having no menu.
    QMenu* GetConfigurationsMenu() override { return nullptr; }
    void SetCurrentBoat(t_bateau* p_boat) override { boat = p_boat; }
    // Only the last call is kept. keptCamera also starts as false, so check sail as well to know
    // that a call was made.
    void SetCurrentSail(t_VoileSk* p_sail, bool p_keepCamera) override {
        sail = p_sail;
        keptCamera = p_keepCamera;
    }
    void RefreshViews() override { ++refreshes; }
    void ApplyViewSettings() override { ++viewSettingsApplied; }
    void ShowBackgroundPicture(const RgbaPicture&) override { calls.emplace_back("background picture"); }
    // The file is not opened, so the name need not exist: "sea.png" is recorded as "background
    // file sea.png".
    void LoadBackgroundPictureFile(const std::string& p_fileName) override {
        calls.push_back("background file " + p_fileName);
    }
    void RemoveBackgroundTexture() override { calls.emplace_back("remove background"); }
    void ReloadBackgroundGradient() override { calls.emplace_back("gradient"); }
    // The picture is only tested for null and the pointer is not kept; null records that the logo
    // was taken away.
    void ShowLogo(const RgbaPicture* p_picture) override { logoShown = p_picture != nullptr; }
    void SetViewPoint(const t_viewPoint&) override { calls.emplace_back("viewpoint"); }
    void SetMeasurementRulesShown(bool p_shown) override { rulesShown = p_shown; }
    void RefreshMeasurementRulesList() override { ++rulesListRefreshes; }
    void SetPanRotateBarVisible(bool p_visible) override { panRotate = p_visible; }
    bool IsPanRotateBarVisible() const override { return panRotate; }
    void SetContinuousSelection(bool p_on) override { continuousSelection = p_on; }
    // The caption is not faked: it comes from pick_caption, so a test sees the text that function
    // makes.
    std::string PickCaption(const t_element3D& p_element) override { return pick_caption(p_element); }
    void SleepModeStep() override { ++sleepSteps; }
    // A copy is added for each call, so a test can check every configuration applied and their
    // order, even if the caller changes its record later.
    void ApplyViewConfig(const t_configVisu& p_config) override { appliedConfigs.push_back(p_config); }
    void Wheel(QWheelEvent&) override {}
    int GetViewWidth() const override { return 800; }
    int GetViewHeight() const override { return 480; }
    void SetViewMargins(int p_left, int p_top, int p_right, int p_bottom) override {
        viewMargins = {p_left, p_top, p_right, p_bottom};
    }
    int GetOptionsBarHeight() const override { return 26; }
    // The hook is empty until the window sets it, and calling an empty std::function throws, so a
    // test must let the window install it first.
    void SetAspectRatioHook(std::function<void(float p_widthOverHeight)> p_hook) override {
        aspectRatioHook = std::move(p_hook);
    }
    int GetMeasurementRulesListBottom() const override { return rulesListBottom; }
    // Answers with what the test put in viewConfig. ApplyViewConfig does not change it, so an
    // applied configuration is not read back here.
    void GetViewConfig(t_configVisu& pv_config) const override { pv_config = viewConfig; }
    t_viewPoint GetViewPoint() const override { return viewPoint; }
    bool IsMeasurementRulesListVisible() const override { return rulesListVisible; }
    void PrepareScreenshot(bool p_keepRulesList) override {
        calls.push_back(p_keepRulesList ? "screenshot with rules" : "screenshot without rules");
    }
    void RestoreAfterScreenshot() override { calls.emplace_back("after screenshot"); }
    void RepaintView() override { calls.emplace_back("repaint"); }
    QImage GrabViewFrame(bool p_withRulesList) override {
        calls.push_back(p_withRulesList ? "frame with rules" : "frame");
        // The frame takes its size from the two getters, so it is 800 by 480 and agrees with what
        // the window is told about the view.
        QImage frame(GetViewWidth(), GetViewHeight(), QImage::Format_RGB32);
        // The colour tells the two kinds of frame apart: one green pixel in a saved picture proves
        // that the rules list was asked for.
        frame.fill(p_withRulesList ? Qt::green : Qt::blue);
        return frame;
    }
    void ShowWebPresentation() override { calls.emplace_back("web presentation"); }
    void ShowSunPosition(const std::string& p_latitude, const std::string& p_longitude,
                         const std::string& p_utcOffset, const std::string& p_dateTime,
                         bool p_takeValues) override {
        // The four texts are joined unchanged, so "1", "2", "3", "4" give "sun 1|2|3|4", with "
        // (kept)" added when p_takeValues is false.
        calls.push_back("sun " + p_latitude + "|" + p_longitude + "|" + p_utcOffset + "|" + p_dateTime +
                        (p_takeValues ? "" : " (kept)"));
    }
    void CloseSunPosition() override { calls.emplace_back("sun closed"); }
    void ReloadViewConfigurations() override { calls.emplace_back("reload configurations"); }
    void ClearMeasurePoints() override {
        measurePoints[0].clear();
        measurePoints[1].clear();
    }
    void AddMeasurePoint(int p_list, const t_vect3& p_point) override {
        // Index 0 is the first list and any other value the second, so 1, 2 or -1 all land in
        // measurePoints[1] and the array is not overrun. GetMeasurePoints maps its index the same
        // way.
        measurePoints[p_list == 0 ? 0 : 1].push_back(p_point);
    }
    std::vector<t_vect3> GetMeasurePoints(int p_list) const override {
        return measurePoints[p_list == 0 ? 0 : 1];
    }
    void SetStandardView(int p_direction) override { standardViews.push_back(p_direction); }
    t_modeProjection GetProjectionMode() const override { return projection; }
    void SetProjectionMode(t_modeProjection p_mode) override { projection = p_mode; }
    void SetMeasuring2D(bool p_on) override { measuring2D = p_on; }
    int GetPanRotateBarBottom() const override { return panRotateBottom; }
    void SetMeasureMouseHooks(std::function<void(Qt::MouseButton, const MouseRay&)> p_up,
                              std::function<void(bool p_buttonHeld, const MouseRay&)> p_move) override {
        mouseUp = std::move(p_up);
        mouseMove = std::move(p_move);
    }

    // The window's answer to the view's window-ratio commands.
    std::function<void(float p_widthOverHeight)> aspectRatioHook;
    bool docked = false;
    t_bateau* boat = nullptr;
    t_VoileSk* sail = nullptr;
    bool keptCamera = false;
    int refreshes = 0;
    int viewSettingsApplied = 0;
    bool logoShown = false;
    bool rulesShown = false;
    int rulesListRefreshes = 0;
    bool panRotate = false;
    std::vector<std::string> calls;
    // Starts as true, unlike the other flags, so that a call switching it off leaves a visible
    // trace.
    bool continuousSelection = true;
    int sleepSteps = 0;
    int rulesListBottom = 30;
    std::vector<t_configVisu> appliedConfigs;
    t_configVisu viewConfig;
    t_viewPoint viewPoint;
    bool rulesListVisible = false;
    std::vector<t_vect3> measurePoints[2];
    std::vector<int> standardViews;
    t_modeProjection projection = t_modeProjection::MPPerspective;
    bool measuring2D = false;
    int panRotateBottom = 40;
    // Left, top, right, bottom.
    std::array<int, 4> viewMargins{};
    std::function<void(Qt::MouseButton, const MouseRay&)> mouseUp;
    std::function<void(bool, const MouseRay&)> mouseMove;
};

} // namespace tv::test
