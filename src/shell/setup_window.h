// The settings window: a working copy of the settings record edited page by page and handed back
// to the application by Apply, through the application object's settings-changed hook.
#pragma once

#include "settings/config_record.h"

#include <QDialog>
#include <QFrame>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTabBar;

namespace tv {

// The pages in their stacking order; the first five have a tab, the last two are reached only
// through ShowOnPage.
enum SetupPage : int {
    kSetupPageMisc = 0,
    kSetupPage3DView = 1,
    kSetupPageUnits = 2,
    kSetupPageEmail = 3,
    kSetupPageFSI = 4,
    kSetupPagePersonal = 5,
    kSetupPageConnection = 6,
};

// A colour swatch holding a colour value of the settings (0x00BBGGRR); releasing the mouse on it
// runs the handler.
class SetupColourSwatch : public QFrame {
public:
    explicit SetupColourSwatch(QWidget* p_parent = nullptr);
    int32_t GetColour() const { return f_colour; }
    void SetColour(int32_t p_colour);
    std::function<void()> OnMouseUp;

protected:
    void mouseReleaseEvent(QMouseEvent* p_event) override;

private:
    int32_t f_colour = 0;
};

// The commands of the window's bar, each made once at creation; their object names stay the
// commands' names.
struct SetupWindowCommands {
    QAction* cancel = nullptr;
    QAction* apply = nullptr;
    QAction* ok = nullptr;
};

class TFormSetupTarvano : public QDialog {
public:
    // The window's creation (FormCreate): every page and control, "3D View" active.
    explicit TFormSetupTarvano(QWidget* p_parent = nullptr);
    ~TFormSetupTarvano() override;
    TFormSetupTarvano(const TFormSetupTarvano&) = delete;
    TFormSetupTarvano& operator=(const TFormSetupTarvano&) = delete;

    // Takes a copy of the record and fills every control from it; the active page stays.
    void Initialise(const t_configRecord& p_config);
    void FillInterfaceFromConfig();
    // Every control into the working copy, with the conversions of the display forms.
    void FillConfigFromInterface();
    // Shows the window modally on the page; returns the dialog's result.
    int ShowOnPage(SetupPage p_page);
    void SetActivePage(SetupPage p_page);
    SetupPage GetActivePage() const;
    const SetupWindowCommands& GetCommands() const { return f_commands; }

    // Apply: controls into the working copy, marked valid, the application told, controls
    // filled again in their display form.
    void TBXItemApplyClick();
    // Apply, then close.
    void TBXItemOKClick();
    // Closes with the mark cleared; what was applied before stays applied.
    void TBXItemCancelClick();
    void RadioButtonUseMAPIClick();
    void ComboBoxFSIMChange();
    // Asks whether the 3D mouse service answers; the link stays disabled until the next fill.
    void TBXLinkRegister3DConnexionLibraryClick();
    void ShapeBgColorMouseUp();
    void ShapeBgColorShadingOffMouseUp();
    void ShapeRefPlanColorMouseUp();

    t_configRecord f_config;
    bool f_valide = false;
    std::string f_PathAppli;

    // Replaceable so that tests meet no dialog and no device service: the colour chosen from
    // the given one (none when cancelled), and whether the 3D mouse service answers.
    std::function<std::optional<QColor>(const QColor& p_initial)> f_colourChooser;
    std::function<bool()> f_mouseServiceProbe;

protected:
    void showEvent(QShowEvent* p_event) override;

private:
    QWidget* BuildMiscPage();
    QWidget* Build3DViewPage();
    QWidget* BuildUnitsPage();
    QWidget* BuildEmailPage();
    QWidget* BuildFSIPage();
    QWidget* BuildPersonalPage();
    QWidget* BuildConnectionPage();
    // The size the largest page needs to show whole, without scrolling.
    QSize PagesSizeHint() const;
    void ChooseColour(SetupColourSwatch& p_swatch);
    // As large as its pages need to show whole, within the screen of the window that opens it.
    void FitToPages(const QWidget& p_owner);

    SetupWindowCommands f_commands;
    bool f_fitted = false;
    QTabBar* f_tabs = nullptr;
    QStackedWidget* f_pages = nullptr;

    // Misc.
    QCheckBox* f_activateExceptions = nullptr;
    QCheckBox* f_disableLightOnDestroy = nullptr;
    QCheckBox* f_showFontSizeWarning = nullptr;
    QCheckBox* f_saveErrorLog = nullptr;
    QCheckBox* f_reportMemoryLeaks = nullptr;
    QCheckBox* f_useOldStyleDialogs = nullptr;
    QCheckBox* f_addProjectFolder = nullptr;
    QCheckBox* f_invertMouseWheelZoom = nullptr;
    QLineEdit* f_timeZoneService = nullptr;
    QLineEdit* f_timeZoneServiceUser = nullptr;
    QCheckBox* f_timeZoneServiceUseSSL = nullptr;

    // 3D View: reference plane.
    QLabel* f_refPlanHeightLabel = nullptr;
    QLineEdit* f_refPlanHeight = nullptr;
    SetupColourSwatch* f_refPlanColour = nullptr;
    QCheckBox* f_refPlanShowGrid = nullptr;
    QLabel* f_refPlanGridSizeLabel = nullptr;
    QLineEdit* f_refPlanGridSize = nullptr;
    QCheckBox* f_refPlanShowSubGrid = nullptr;
    QCheckBox* f_refPlanShowHorizonCircles = nullptr;
    // 3D View: misc.
    SetupColourSwatch* f_bgColour = nullptr;
    QCheckBox* f_bgShadingOff = nullptr;
    SetupColourSwatch* f_bgColourShadingOff = nullptr;
    QLineEdit* f_lineWidth = nullptr;
    QCheckBox* f_autoScaleOnSail = nullptr;
    QCheckBox* f_shortcutUseTransp = nullptr;
    QCheckBox* f_softViewpoint = nullptr;
    QSlider* f_softViewpointSpeed = nullptr;
    QCheckBox* f_selection3DActive = nullptr;
    QCheckBox* f_hint3DActive = nullptr;
    QCheckBox* f_boatReference = nullptr;
    QSlider* f_sleepingModeSpeed = nullptr;
    QSlider* f_pointSize = nullptr;
    QCheckBox* f_drawMrulesPointsTwice = nullptr;
    QLineEdit* f_nearClip = nullptr;
    QLineEdit* f_farClip = nullptr;
    QCheckBox* f_hideMouseOnRotation = nullptr;
    QSlider* f_rotationSpeed = nullptr;
    QCheckBox* f_autoScaleOnRig = nullptr;
    QCheckBox* f_selection3DOpenGL = nullptr;
    // 3D View: sail rendering.
    QCheckBox* f_camberMaxPosOnProfiles = nullptr;
    QCheckBox* f_camberMaxPosCurve = nullptr;
    QCheckBox* f_hideSailsOfHiddenGeometries = nullptr;
    QCheckBox* f_frontBackPosCurve = nullptr;
    QCheckBox* f_intermediateProfiles = nullptr;
    // 3D View: 3D mouse.
    QLabel* f_mouseStatus = nullptr;
    QLabel* f_mouseRegisterLink = nullptr;
    QRadioButton* f_mouseObjectControl = nullptr;
    QRadioButton* f_mouseCameraControl = nullptr;
    QCheckBox* f_useMouseDevice = nullptr;

    // Units.
    QComboBox* f_unitSmall = nullptr;
    QComboBox* f_unitLarge = nullptr;
    QComboBox* f_unitAngle = nullptr;
    QComboBox* f_unitMassSmall = nullptr;
    QComboBox* f_unitMassLarge = nullptr;
    QSpinBox* f_digitsSmall = nullptr;
    QSpinBox* f_digitsLarge = nullptr;
    QSpinBox* f_digitsAngle = nullptr;
    QSpinBox* f_digitsMassSmall = nullptr;
    QSpinBox* f_digitsMassLarge = nullptr;

    // Email.
    QButtonGroup* f_emailModes = nullptr;
    QRadioButton* f_useMapi = nullptr;
    QRadioButton* f_useSmtp = nullptr;
    QWidget* f_smtpPanel = nullptr;
    QLineEdit* f_smtpHost = nullptr;
    QLineEdit* f_smtpPort = nullptr;
    QLineEdit* f_smtpUsername = nullptr;
    QLineEdit* f_smtpPassword = nullptr;
    QLineEdit* f_senderEmail = nullptr;
    QLineEdit* f_senderName = nullptr;

    // FSI (admin).
    QComboBox* f_fsiMethod = nullptr;
    QComboBox* f_fsiVersion = nullptr;

    // Personal information and connection.
    QLineEdit* f_agentName = nullptr;
    QLineEdit* f_agentEmail = nullptr;
    QLineEdit* f_sailLoftEmail = nullptr;
    QLineEdit* f_company = nullptr;
    QLineEdit* f_serverUrl = nullptr;
    QCheckBox* f_defaultModeIsOnline = nullptr;
};

} // namespace tv
