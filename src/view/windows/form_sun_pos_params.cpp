/*
 * Turns an observer's place, local date and time, and time zone into a sun direction for the 3D
 * viewer. Apply is where the paths meet: it reads the controls, converts local to universal time,
 * computes azimuth and height, then updates the status, the viewer, the scene and the open map.
 * The time has two controls, picker and slider, kept in step, and the picker is the one read.
 * f_interfaceConnected is lowered while code fills the controls, so their change signals do not
 * start Apply midway. The time zone look-up works in the background and ends in TimeZoneLookupDone
 * unless cancelled.
 */
#include "view/windows/form_sun_pos_params.h"

#include "foundation/date_text.h"
#include "foundation/sun_position.h"
#include "platform/notifier.h"
#include "platform/text_utils.h"
#include "settings/tarvano_software.h"
#include "view/render/guarded.h"
#include "view/render/viewer_renderer.h"
#include "view/window_placement.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tv {

namespace {

constexpr const char* kSunPosRecordName = "confFormSunPosParams";
constexpr int kSunPosWidth = 430;
constexpr int kSunPosHeight = 300;
// A day whose status is as wide as any: two-digit day and month.
constexpr double kWidestStatusDay = 45657.99999;
// Converts between milliseconds since midnight and a fraction of a day: 43200000 ms is 0.5, noon.
constexpr double kSunMsPerDay = 86400000.0;

ConfigSunPosParamsGroup& sun_settings() {
    return tarvano_software().GetSettings().f_config.SunPosParams;
}

const QDate& sun_date_origin() {
    // Day 0 of the date-time values; 1 January 1900 is therefore day 2.
    static const QDate origin(1899, 12, 30);
    return origin;
}

// The current local date and time as a date-time value.
double sun_now() {
    const QDateTime now = QDateTime::currentDateTime();
    return static_cast<double>(sun_date_origin().daysTo(now.date())) +
           static_cast<double>(now.time().msecsSinceStartOfDay()) / kSunMsPerDay;
}

QPushButton* sun_button(QWidget* p_parent, const char* p_name, const char* p_caption, const char* p_hint) {
    auto* button = new QPushButton(p_caption, p_parent);
    button->setObjectName(p_name);
    if (p_hint != nullptr)
        button->setToolTip(p_hint);
    return button;
}

// The angle text as the window writes it, or the text itself when it is no angle.
std::string normalised_angle_text(bool p_latitude, const std::string& p_text) {
    const std::optional<float> degrees = geo_text_to_degrees(p_latitude, p_text);
    return degrees ? degrees_to_dms_text(p_latitude, *degrees) : p_text;
}

} // namespace

// The sample angles agree with each other: 47 degrees 30 minutes is 47.5, and 3 degrees 12 minutes
// west is -3.2, so west is negative. The escape for the degree sign takes exactly four hex digits,
// so the 30 after it stays text.
std::string place_refusal(bool p_latitude, const std::string& p_text) {
    return std::string(p_latitude ? "The latitude" : "The longitude") + " \"" + p_text +
           "\" is no angle: type decimal degrees (" + (p_latitude ? "47.5" : "-3.2") +
           ") or degrees, minutes and seconds (" +
           (p_latitude ? "47\u00B030'0.000''N" : "3\u00B012'0.000''W") + ").";
}

TFormSunPosParams::TFormSunPosParams(QWidget* p_parent)
    : QWidget(p_parent, Qt::Tool), f_FormWorldPosition(std::make_unique<TFormWorldPosition>()) {
    setObjectName("FormSunPosParams");
    setWindowTitle("Sun position parameters");
    // The signal handlers are connected inside BuildControls, and the filling below fires them, so
    // the flag stays down until the constructor's last line.
    f_interfaceConnected = false;
    BuildControls();
    close_on_escape(*this);
    f_timeZoneHttpOptions.headers = {{"User-Agent", "JEDI-VCL"}};
    f_timeZoneHttpOptions.max_answer_bytes = kTimeZoneAnswerCap;

    const WindowBounds bounds =
        window_bounds_from_record(tarvano_software().GetSettings().f_config.confWindows.confFormSunPosParams,
                                  {300, 100, kSunPosWidth, kSunPosHeight});
    // The size is fixed at the constants; the stored record supplies just the position.
    resize(kSunPosWidth, kSunPosHeight);
    move(bounds.left, bounds.top);

    const ConfigSunPosParamsGroup& settings = sun_settings();
    f_editLatitude->setText(QString::fromStdString(settings.ObsLatitude));
    f_editLongitude->setText(QString::fromStdString(settings.ObsLongitude));
    int32_t error = 0;
    const double stored =
        settings.ObsDateTime.empty() ? 0 : text_to_datetime_checked(settings.ObsDateTime, error);
    // An empty or unreadable stored date falls back to the present moment.
    WriteObservationDateTime(settings.ObsDateTime.empty() || error != 0 ? sun_now() : stored);
    for (const std::string& name : time_zone_names()) {
        f_comboTimeZone->addItem(QString::fromStdString(name));
        // Filled in step with the combo box, so an index found by find_time_zone in this list is
        // also the combo box index.
        f_ListTimeZonesUpperCase.push_back(ascii_upper(trim_text(name)));
    }
    const int32_t index = settings.ObsUTCOffsetIndex;
    // Adding the first item makes Qt select it, so the index is set even when nothing valid is
    // stored: -1 clears the selection.
    f_comboTimeZone->setCurrentIndex(index >= 0 && index < f_comboTimeZone->count() ? index : -1);
    f_trackBarTime->setValue(time_slider_position(ReadObservationDateTime()));
    f_interfaceConnected = true;
}

TFormSunPosParams::~TFormSunPosParams() {
    run_guarded("sun position: ", "storing the settings", [this] {
        tarvano_software().GetSettings().SetConfigWindow(kSunPosRecordName, width(), height(), y(), x(),
                                                         isVisible());
        ConfigSunPosParamsGroup& settings = sun_settings();
        // A place that does not read is kept as typed rather than stored as 0.
        settings.ObsLatitude = normalised_angle_text(true, f_editLatitude->text().toStdString());
        settings.ObsLongitude = normalised_angle_text(false, f_editLongitude->text().toStdString());
        settings.ObsDateTime = datetime_to_text(true, ReadObservationDateTime());
        // Index -1, no zone selected, is stored as it is, and the constructor reads it back as no
        // selection.
        settings.ObsUTCOffsetIndex = f_comboTimeZone->currentIndex();
    });
}

void TFormSunPosParams::BuildControls() {
    auto* layout = new QGridLayout(this);
    int row = 0;
    const auto label = [this, layout, &row](const char* p_caption) {
        layout->addWidget(new QLabel(p_caption, this), row, 0);
    };
    label("Latitude");
    f_editLatitude = new QLineEdit(this);
    f_editLatitude->setObjectName("EditLatitude");
    layout->addWidget(f_editLatitude, row, 1);
    f_buttonSelectPos = sun_button(this, "ButtonSelectPos", "Map...", "Select position on world map");
    layout->addWidget(f_buttonSelectPos, row++, 2);
    label("Longitude");
    f_editLongitude = new QLineEdit(this);
    f_editLongitude->setObjectName("EditLongitude");
    layout->addWidget(f_editLongitude, row++, 1);
    label("Local date");
    f_pickerDate = new QDateEdit(this);
    f_pickerDate->setObjectName("DateTimePickerDate");
    f_pickerDate->setDisplayFormat("dd/MM/yyyy");
    f_pickerDate->setCalendarPopup(true);
    layout->addWidget(f_pickerDate, row++, 1);
    label("Local time");
    f_pickerTime = new QTimeEdit(this);
    f_pickerTime->setObjectName("DateTimePickerTime");
    f_pickerTime->setDisplayFormat("HH:mm:ss");
    layout->addWidget(f_pickerTime, row++, 1);
    f_trackBarTime = new QSlider(Qt::Horizontal, this);
    f_trackBarTime->setObjectName("TrackBarTime");
    f_trackBarTime->setRange(kTimeSliderMin, kTimeSliderMax);
    f_trackBarTime->setTickInterval(kTimeSliderTick);
    f_trackBarTime->setTickPosition(QSlider::TicksBelow);
    layout->addWidget(f_trackBarTime, row++, 0, 1, 3);
    label("Time zone");
    f_comboTimeZone = new QComboBox(this);
    f_comboTimeZone->setObjectName("ComboBoxTimeZone");
    layout->addWidget(f_comboTimeZone, row, 1);
    f_buttonGetTimeZone = sun_button(this, "ButtonGetTimeZone", "Get...", "Get time zone from geolocation");
    layout->addWidget(f_buttonGetTimeZone, row++, 2);
    auto* south = new QLabel("The global Z axis is directed southwards.", this);
    south->setObjectName("LabelOrientationZ");
    layout->addWidget(south, row++, 0, 1, 3);
    auto* east = new QLabel("The global X axis is directed eastward.", this);
    east->setObjectName("LabelOrientationX");
    layout->addWidget(east, row++, 0, 1, 3);
    f_buttonApply = sun_button(this, "ButtonApply", "Apply", nullptr);
    layout->addWidget(f_buttonApply, row++, 2);
    f_status = new QLabel(this);
    f_status->setObjectName("StatusBar");
    f_status->setFrameShape(QFrame::StyledPanel);
    // A refusal repeats the typed text, which may be long: it wraps rather than widen the window,
    // which stays as wide as the sun's position needs on one line.
    f_status->setWordWrap(true);
    const QString widest = QString::fromStdString(sun_status_text(kWidestStatusDay, 359, -89));
    // Room for the widest status on one line, plus the frame on both sides and one average
    // character of slack.
    f_status->setMinimumWidth(f_status->fontMetrics().horizontalAdvance(widest) + 2 * f_status->frameWidth() +
                              f_status->fontMetrics().averageCharWidth());
    layout->addWidget(f_status, row++, 0, 1, 3);
    layout->setColumnStretch(1, 1);

    // The slot holds its own copy of the work but only the pointer p_what, so the descriptions
    // must outlive the connections; the string literals passed here do.
    const auto guarded = [](const char* p_what, std::function<void()> p_work) {
        return [p_what, work = std::move(p_work)] { run_guarded("sun position: ", p_what, work); };
    };
    // The two edits have no connection of their own: typed text takes effect at the Apply button
    // or at the next change of another control.
    connect(f_buttonApply, &QPushButton::clicked, this, guarded("applying", [this] { Apply(); }));
    connect(f_buttonSelectPos, &QPushButton::clicked, this,
            guarded("showing the map", [this] { ButtonSelectPosClick(); }));
    connect(f_buttonGetTimeZone, &QPushButton::clicked, this,
            guarded("asking the time zone", [this] { ButtonGetTimeZoneClick(); }));
    // dateChanged also fires when code sets the date, so the flag is tested; the time picker and
    // slider handlers test it themselves.
    connect(f_pickerDate, &QDateEdit::dateChanged, this, guarded("applying", [this] {
                if (f_interfaceConnected)
                    Apply();
            }));
    connect(f_pickerTime, &QTimeEdit::timeChanged, this,
            guarded("applying", [this] { TimePickerChanged(); }));
    connect(f_trackBarTime, &QSlider::valueChanged, this, guarded("applying", [this] { TrackBarChanged(); }));
    connect(f_comboTimeZone, &QComboBox::currentIndexChanged, this, guarded("applying", [this] {
                if (f_interfaceConnected)
                    Apply();
            }));
}

void TFormSunPosParams::SetParams(const std::string& p_ObsLatitude, const std::string& p_ObsLongitude,
                                  const std::string& p_ObsUTCOffset, const std::string& p_ObsDateTime) {
    // With the flag down, setting the controls one after another leads to at most one Apply, at
    // the end.
    f_interfaceConnected = false;
    f_editLatitude->setText(QString::fromStdString(p_ObsLatitude));
    f_editLongitude->setText(QString::fromStdString(p_ObsLongitude));
    int32_t error = 0;
    const double value = text_to_datetime_checked(p_ObsDateTime, error);
    if (error == 0)
        WriteObservationDateTime(value);
    f_trackBarTime->setValue(time_slider_position(ReadObservationDateTime()));
    // An unknown zone gives a negative index, which clears the selection, and Apply then takes
    // local time as universal.
    f_comboTimeZone->setCurrentIndex(
        find_time_zone(f_ListTimeZonesUpperCase, ascii_upper(trim_text(p_ObsUTCOffset))));
    f_interfaceConnected = true;
    // A hidden window needs no Apply here, since showEvent runs it.
    if (isVisible())
        Apply();
}

double TFormSunPosParams::ReadObservationDateTime() const {
    const auto days = static_cast<double>(sun_date_origin().daysTo(f_pickerDate->date()));
    const double fraction = static_cast<double>(f_pickerTime->time().msecsSinceStartOfDay()) / kSunMsPerDay;
    // Before day 0 the fraction is counted away from zero: day -1 at 06:00 is -1.25, not -0.75.
    // WriteObservationDateTime undoes this by truncating towards zero.
    return days >= 0 ? days + fraction : days - fraction;
}

void TFormSunPosParams::WriteObservationDateTime(double p_dateTime) {
    // Saves the flag instead of raising it at the end, because the constructor and SetParams call
    // this while it is already down and must stay down.
    const bool connected = f_interfaceConnected;
    f_interfaceConnected = false;
    const double whole = std::trunc(p_dateTime);
    // For -1.25 the whole part is -1 and the remainder 0.25, giving 21600000 ms, or 06:00.
    const auto ms = static_cast<int>(std::llround(std::fabs(p_dateTime - whole) * kSunMsPerDay));
    f_pickerDate->setDate(sun_date_origin().addDays(static_cast<qint64>(whole)));
    // Rounding can reach 86400000, which is no valid time of day: a fraction of 0.9999999999 does
    // so and is capped at 23:59:59.999.
    f_pickerTime->setTime(QTime::fromMSecsSinceStartOfDay(std::min(ms, 86399999)));
    f_interfaceConnected = connected;
}

void TFormSunPosParams::TimePickerChanged() {
    if (!f_interfaceConnected)
        return;
    // Without this the moved slider would call TrackBarChanged, which would replace the picked
    // time with that of the slider position.
    f_interfaceConnected = false;
    f_trackBarTime->setValue(time_slider_position(ReadObservationDateTime()));
    f_interfaceConnected = true;
    Apply();
}

void TFormSunPosParams::TrackBarChanged() {
    if (!f_interfaceConnected)
        return;
    f_interfaceConnected = false;
    f_pickerTime->setTime(QTime::fromMSecsSinceStartOfDay(
        static_cast<int>(std::llround(time_of_slider_position(f_trackBarTime->value()) * kSunMsPerDay))));
    // Draws the new time at once, ahead of the work in Apply, so the picker follows the drag.
    f_pickerTime->repaint();
    f_interfaceConnected = true;
    Apply();
}

std::optional<t_vect2> TFormSunPosParams::ReadPlace(std::string& pv_refusal) const {
    const std::string latitudeText = trim_text(f_editLatitude->text().toStdString());
    const std::string longitudeText = trim_text(f_editLongitude->text().toStdString());
    // An empty text is no place given, as in every project whose shadows were never placed: the
    // angle is 0, which the user did not get wrong and is not told about.
    const auto read = [](bool p_latitude, const std::string& p_text) {
        return p_text.empty() ? std::optional<float>(0.0f) : geo_text_to_degrees(p_latitude, p_text);
    };
    const std::optional<float> latitude = read(true, latitudeText);
    const std::optional<float> longitude = read(false, longitudeText);
    if (!latitude)
        pv_refusal = place_refusal(true, latitudeText);
    else if (!longitude)
        pv_refusal = place_refusal(false, longitudeText);
    if (!latitude || !longitude)
        return std::nullopt;
    // Longitude comes first: 47.5 and -3.2 typed as latitude and longitude give (-3.2, 47.5), so
    // callers read the latitude from index 1.
    return t_vect2{*longitude, *latitude};
}

bool TFormSunPosParams::ReadPlaceOrSay(t_vect2& pv_place) {
    std::string refusal;
    const std::optional<t_vect2> place = ReadPlace(refusal);
    if (place) {
        // Forgetting the last refusal on success means the same wrong text, typed again later,
        // brings its message again.
        f_refusalTold.clear();
        pv_place = *place;
        return true;
    }
    // The status keeps saying it; the message comes once for each text, not at every step of the
    // time slider.
    ShowStatus(refusal);
    if (refusal != f_refusalTold) {
        f_refusalTold = refusal;
        ShowMessage(refusal);
    }
    return false;
}

void TFormSunPosParams::ShowStatus(const std::string& p_text) {
    f_status->setText(QString::fromStdString(p_text));
    // The window grows to show every line of a longer text, and goes back once they are fewer,
    // unless the user has resized it since.
    layout()->activate();
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > height()) {
        // Example: from 300, a text needing 340 records 300 and grows the window to 340. A shorter
        // one needing 320 shrinks it to 320 and keeps the 300; one needing 290 returns it to 300
        // and clears the record. Recording just the first growth is what lets a run of long texts
        // end at the starting height.
        if (!f_heightBeforeStatus)
            f_heightBeforeStatus = height();
        resize(width(), needed);
        f_heightForStatus = height();
    } else if (f_heightBeforeStatus && height() == f_heightForStatus) {
        resize(width(), std::max(needed, *f_heightBeforeStatus));
        f_heightForStatus = height();
        if (height() == *f_heightBeforeStatus)
            f_heightBeforeStatus.reset();
    }
}

void TFormSunPosParams::Apply() {
    t_vect2 place{};
    if (!ReadPlaceOrSay(place))
        return;
    const float latitude = place[1];
    const float longitude = place[0];
    const double local = ReadObservationDateTime();
    // Stays equal to the local time when no zone is selected.
    double universal = local;
    const int index = f_comboTimeZone->currentIndex();
    if (index >= 0) {
        try {
            universal = local_to_universal_time(f_comboTimeZone->itemText(index).toStdString(), local);
        } catch (const std::exception& e) {
            // A local time the zone skips: told, nothing applied.
            ShowMessage(e.what());
            return;
        }
    }
    float azimuth = 0;
    float height = 0;
    sun_position(azimuth, height, latitude, longitude, universal);
    ShowStatus(sun_status_text(universal, azimuth, height));
    // The direction is set before the rebuild is asked for, so the rebuilt scene can use it.
    if (f_viewer != nullptr)
        f_viewer->SetVecteurShadows(sun_direction(azimuth, height));
    if (f_OnRebuildScene)
        f_OnRebuildScene();
    if (f_FormWorldPosition->isVisible()) {
        f_FormWorldPosition->f_GPSPosition = {longitude, latitude};
        f_FormWorldPosition->MAJ(false);
    }
}

void TFormSunPosParams::UpdatePositionFromMap(TFormWorldPosition& p_sender) {
    f_editLatitude->setText(QString::fromStdString(degrees_to_dms_text(true, p_sender.f_GPSPosition[1])));
    f_editLongitude->setText(QString::fromStdString(degrees_to_dms_text(false, p_sender.f_GPSPosition[0])));
    // Setting the edits starts nothing by itself, so Apply is called here and reads the place back
    // from the texts just written.
    Apply();
}

void TFormSunPosParams::ButtonSelectPosClick() {
    TFormWorldPosition& map = *f_FormWorldPosition;
    // A place that does not read leaves the marker where it was.
    std::string refusal;
    // The refusal is not shown here; the map opens all the same.
    if (const std::optional<t_vect2> place = ReadPlace(refusal))
        map.f_GPSPosition = *place;
    map.f_OnUpdatePosition = [this](TFormWorldPosition& p_sender) {
        run_guarded("sun position: ", "taking the picked place", [&] { UpdatePositionFromMap(p_sender); });
    };
    map.show();
    map.raise();
}

void TFormSunPosParams::ButtonGetTimeZoneClick() {
    if (f_lookupRunning)
        return;
    const ConfigSunPosParamsGroup& settings = sun_settings();
    // Trimming makes a host of blanks count as none, which the next test refuses.
    const TimeZoneService service{trim_text(settings.TimeZoneService), settings.TimeZoneServiceUser,
                                  settings.TimeZoneServiceUseSSL};
    if (service.host.empty()) {
        ShowMessage(time_zone_lookup_failure(kTimeZoneNoService));
        return;
    }
    t_vect2 place{};
    if (!ReadPlaceOrSay(place))
        return;
    std::string url;
    try {
        url = time_zone_lookup_url(service, place[1], place[0]);
    } catch (const std::exception& e) {
        // A service that makes no web address.
        ShowMessage(time_zone_lookup_failure(e.what()));
        return;
    }
    // Raised after the last early return, so a refused click cannot leave the look-up marked as
    // running.
    f_lookupRunning = true;
    // The answer comes back to the user-interface thread; the window's end cancels the look-up.
    auto answer = std::make_shared<HttpAnswer>();
    f_lookup.SetTexts("Sun position parameters", "Getting the time zone from geolocation...");
    f_lookup.Start(
        [url, options = f_timeZoneHttpOptions, answer](const ExchangeContext& p_context) {
            // The work uses copies captured by value and touches no member of the window; the
            // answer is shared so that it is still there for the completion callback.
            HttpOptions withCancel = options;
            withCancel.cancelled = p_context.GetCancelCheck();
            *answer = http_get(url, withCancel);
        },
        [this, answer, host = service.host](std::exception_ptr p_outcome) {
            if (!p_outcome) {
                // An empty failure text means success: a good status passes it with the body,
                // another status passes its description.
                TimeZoneLookupDone(http_status_ok(answer->status)
                                       ? std::string()
                                       : time_zone_status_failure(host, answer->status),
                                   answer->body);
                return;
            }
            // Rethrowing sorts the outcome by type: a cancellation just lowers the flag, without a
            // message, while another standard exception is reported as an unreachable service.
            try {
                std::rethrow_exception(p_outcome);
            } catch (const EExchangeCancelled&) {
                f_lookupRunning = false;
            } catch (const std::exception& e) {
                TimeZoneLookupDone(time_zone_unreachable(host, e.what()), {});
            }
        });
}

void TFormSunPosParams::TimeZoneLookupDone(const std::string& p_failure, const std::string& p_answer) {
    // Lowered before the checks, so each early return below leaves the button ready for another
    // try.
    f_lookupRunning = false;
    if (!p_failure.empty()) {
        ShowMessage(time_zone_lookup_failure(p_failure));
        return;
    }
    std::string name;
    try {
        name = time_zone_id_of_answer(p_answer);
    } catch (const std::exception& e) {
        ShowMessage(e.what());
        return;
    }
    const int32_t index = find_time_zone(f_ListTimeZonesUpperCase, name);
    if (index < 0) {
        ShowMessage(kTimeZoneLookupError);
        return;
    }
    // Selecting the index already selected emits no signal, so Apply is called directly below;
    // with the flag down, a real change does not add a second Apply.
    f_interfaceConnected = false;
    f_comboTimeZone->setCurrentIndex(index);
    f_interfaceConnected = true;
    Apply();
}

void TFormSunPosParams::showEvent(QShowEvent* p_event) {
    QWidget::showEvent(p_event);
    run_guarded("sun position: ", "showing the shadows", [this] {
        // Shadows are on before Apply asks for the scene rebuild. Values given by SetParams to a
        // hidden window take effect through this Apply.
        if (f_viewer != nullptr)
            f_viewer->SetDrawShadows(true);
        Apply();
    });
}

void TFormSunPosParams::hideEvent(QHideEvent* p_event) {
    // Undoes what showEvent switched on; the observer values stay in the controls for the next
    // show.
    if (f_viewer != nullptr)
        f_viewer->SetDrawShadows(false);
    // The map serves this window only.
    f_FormWorldPosition->hide();
    QWidget::hideEvent(p_event);
}

} // namespace tv
