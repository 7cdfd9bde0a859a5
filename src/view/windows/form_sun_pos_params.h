// The sun position window: the observer's place (latitude, longitude), local date and time and
// time zone. "Apply" computes the sun's azimuth and height and gives the 3D viewer the direction
// towards the sun for its shadows, which are drawn while the window is visible. The place can be
// picked on a world map, and the time zone asked of a geographic web service in the background.
#pragma once

#include "foundation/ui/network_exchange.h"
#include "platform/http_client.h"
#include "view/windows/form_world_position.h"
#include "view/windows/sun_position_params.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimeEdit;

namespace tv {

class ViewerRenderer;

// The message for a latitude or longitude text that is no angle.
std::string place_refusal(bool p_latitude, const std::string& p_text);

class TFormSunPosParams : public QWidget {
public:
    explicit TFormSunPosParams(QWidget* p_parent = nullptr);
    ~TFormSunPosParams() override;
    TFormSunPosParams(const TFormSunPosParams&) = delete;
    TFormSunPosParams& operator=(const TFormSunPosParams&) = delete;

    // Set by the creator: the 3D viewer that draws the shadows, and the 3D view window's scene
    // rebuild (marked for its next show, rebuilt when visible). Without them nothing is sent.
    ViewerRenderer* f_viewer = nullptr;
    std::function<void()> f_OnRebuildScene;
    // The time-zone look-up's requests (tests shorten the time-outs).
    HttpOptions f_timeZoneHttpOptions;

    // The project's observer values: latitude and longitude texts, zone name, date-time text.
    void SetParams(const std::string& p_ObsLatitude, const std::string& p_ObsLongitude,
                   const std::string& p_ObsUTCOffset, const std::string& p_ObsDateTime);
    // The local observation date-time: the date picker's days and the time picker's fraction.
    double ReadObservationDateTime() const;
    void WriteObservationDateTime(double p_dateTime);
    // Steps 1 to 7: universal time, the sun, the status text, the viewer's direction, the scene.
    // A latitude or longitude that is no angle is refused (the status and a message say so) and
    // nothing is applied.
    void Apply();
    // The edited place as (longitude, latitude) in degrees, an empty edit giving 0; nothing, with
    // the refusal's text, when either edit holds text that is no angle.
    std::optional<t_vect2> ReadPlace(std::string& pv_refusal) const;
    // The world map's callback: the picked place into the edits, then apply.
    void UpdatePositionFromMap(TFormWorldPosition& p_sender);
    void ButtonSelectPosClick();
    // Starts the look-up in the background (a progress dialog that can cancel it shows when it
    // takes more than a moment; closing the window cancels it too); a click while one runs is
    // ignored.
    void ButtonGetTimeZoneClick();
    // The look-up's end, on the user-interface thread: the answer's zone selected and applied, or
    // the message, with the failure's reason when the service could not be asked (empty when it
    // answered).
    void TimeZoneLookupDone(const std::string& p_failure, const std::string& p_answer);
    bool IsLookupRunning() const { return f_lookupRunning; }
    NetworkExchange& GetLookupExchange() { return f_lookup; }

    const std::vector<std::string>& GetListTimeZonesUpperCase() const { return f_ListTimeZonesUpperCase; }
    TFormWorldPosition* GetFormWorldPosition() const { return f_FormWorldPosition.get(); }
    QLineEdit* GetEditLatitude() const { return f_editLatitude; }
    QLineEdit* GetEditLongitude() const { return f_editLongitude; }
    QDateEdit* GetDateTimePickerDate() const { return f_pickerDate; }
    QTimeEdit* GetDateTimePickerTime() const { return f_pickerTime; }
    QSlider* GetTrackBarTime() const { return f_trackBarTime; }
    QComboBox* GetComboBoxTimeZone() const { return f_comboTimeZone; }
    QLabel* GetStatusBar() const { return f_status; }

protected:
    void showEvent(QShowEvent* p_event) override;
    void hideEvent(QHideEvent* p_event) override;

private:
    void BuildControls();
    void TimePickerChanged();
    void TrackBarChanged();
    // ReadPlace, telling a refusal in the status and, once for each text, in a message.
    bool ReadPlaceOrSay(t_vect2& pv_place);
    void ShowStatus(const std::string& p_text);

    std::vector<std::string> f_ListTimeZonesUpperCase;
    std::unique_ptr<TFormWorldPosition> f_FormWorldPosition;
    bool f_interfaceConnected = false;
    bool f_lookupRunning = false;
    std::string f_refusalTold;
    // The window's height before a longer status made it grow, and the height it grew to.
    std::optional<int> f_heightBeforeStatus;
    int f_heightForStatus = 0;

    QLineEdit* f_editLatitude = nullptr;
    QLineEdit* f_editLongitude = nullptr;
    QDateEdit* f_pickerDate = nullptr;
    QTimeEdit* f_pickerTime = nullptr;
    QSlider* f_trackBarTime = nullptr;
    QComboBox* f_comboTimeZone = nullptr;
    QPushButton* f_buttonApply = nullptr;
    QPushButton* f_buttonSelectPos = nullptr;
    QPushButton* f_buttonGetTimeZone = nullptr;
    QLabel* f_status = nullptr;

    // Last, so that it ends (cancelling a look-up) before anything it uses.
    NetworkExchange f_lookup{this};
};

} // namespace tv
