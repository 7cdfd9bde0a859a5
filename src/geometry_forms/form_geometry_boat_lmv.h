// The boat measurement form: the project's boat sheet on four pages (administrative information,
// boat information, rig and hull measurements) with one sail form embedded on a fifth page, under a
// single tab bar that lists the boat pages and the sail form's pages. It validates through the
// sail form, refuses sheet identifiers the project already uses, and offers the boat library, a
// web search, estimates from I, J, P and E and the mast rake evaluation.
//
// The measurement-taking agent creates it once, embeds a new sail form for each edit and shows it
// modally (OK and Cancel) or modeless (Close).
#pragma once

#include "geometry_forms/form_controls.h"
#include "geometry_forms/form_geometry.h"
#include "platform/notifier.h"
#include "platform/string_list.h"

#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QEventLoop;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabBar;
class QToolBar;
class QToolButton;

namespace tv {

class TFormBaseBateau;

// The address a boat type is searched at: the engine's query path followed by "SailBoatData "
// and the type, in UTF-8, percent-encoded (letters, digits and ! ' ( ) * - . _ ~ kept, a blank as
// "+", every other byte as "%" and two upper-case hex digits).
inline constexpr const char* kBoatSearchAddress = "https://www.google.com/search?q=";
std::string boat_search_url(const std::string& p_boatType);

class TFormGeometryBoatLmv : public TFormGeometry {
    Q_OBJECT
public:
    // Placed from the settings entry "confFormMorvelForm".
    explicit TFormGeometryBoatLmv(QWidget* p_parent = nullptr);
    // Stores the placement under "confFormMorvelForm".
    ~TFormGeometryBoatLmv() override;

    // ---- overrides ----------------------------------------------------------------------------
    void ApplyHints() override;
    void FillInterfaceWithGeometry(std::string& p_errors) override;
    // The boat form takes nothing from a boat sheet: it edits one.
    void GetDefaultValuesFromBoatPC(const t_BoatGenOD* /*p_BoatPC*/) override {}
    void InitValuesFromBoatPC(const t_BoatGenOD* /*p_BoatPC*/) override {}
    // The sail form's check and identifier; true and an empty identifier without a sail form.
    bool CheckInputValues(std::string& p_errors, std::string& p_PCIdent) override;
    void LaunchActionsModeAuto(int32_t p_param) override;
    void initSize(int32_t p_height) override;

    // ---- own operations -----------------------------------------------------------------------
    // Writes every control into the sheet (nothing for nil) and marks it a boat measurement.
    void FillGeometryObjWithInterface(t_BoatGenOD* p_geometry) const;
    // Shows the sheet (nothing for nil); with p_onlySpreaderData only the spreader level edits.
    void FillInterfaceWithGeometryObj(const t_BoatGenOD* p_geometry, std::string& p_errors,
                                      bool p_onlySpreaderData);
    void SaveGeometryInitiale();
    // Frees the embedded form and embeds the new one (nil embeds none); the form takes ownership.
    void associateFormGeometryVoile(TFormGeometry* p_form);
    // The controls into the boat sheet, then the sail form's defaults from it.
    void GetBoatGeometryDataFromInterfaceAndInitSailGeometryInterface();
    // OK and Cancel (true) or Close (false).
    void SetEditMode(bool p_editMode);
    void SelectPageCotesVoile();
    // The first page control among the embedded form's direct children, or nil.
    QTabWidget* FindPageControlFormGeometry() const;
    // The edited sheet when it is a boat sheet, else nil.
    t_BoatGenOD* GetBoatLmvGeometry() const;

    // ---- showing ------------------------------------------------------------------------------
    // Shows the form modally until OK, Cancel or Close; returns the modal result.
    int exec();
    TModalResult GetModalResult() const { return f_modalResult; }
    // Ends a modal show with the result.
    void SetModalResult(TModalResult p_result);
    // What a show does before the window appears (also run alone by automatic mode).
    void FormShow();

    // ---- commands -----------------------------------------------------------------------------
    void TabControlTopChange();
    void ActionOKExecute();
    void ActionCancelExecute();
    void ButtonCloseClick();
    void MastRakeEvaluateClick();
    void UpdateBASWarning();
    void UpdateUnitCaptions();
    void SpreaderNbChange();
    void EstimateMeasurementsClick();
    void LoadFromBoatLibraryClick();
    void AddToBoatLibraryClick();
    void SearchOnInternetClick();
    void FillSampleValues();
    void UpdateOrderRefMark();

    // The sheets of a modeless edit that were new: kept while the form may still show them, freed
    // by the next edit or with the form.
    void KeepSheetsWhileShown(std::unique_ptr<t_PriseCotesOD> p_sailSheet,
                              std::unique_ptr<t_PriseCotesOD> p_boatSheet);
    void ReleaseKeptSheets();
    // The library dialog the form created itself, handed over to the caller (nil when it created
    // none or gave it away already).
    std::unique_ptr<TFormBaseBateau> TakeCreatedFormBaseBateau();

    // ---- fields, in declaration order ---------------------------------------------------------
    // The embedded sail form, owned.
    TFormGeometry* f_formGeometryVoile = nullptr;
    bool f_firstShow = true;
    bool f_NewPriseCotesMode = false;
    TStringList f_stringListIdentReserves;
    // The boat library dialog, not owned.
    TFormBaseBateau* f_formBaseBateau = nullptr;
    bool f_modeAuto = false;
    std::unique_ptr<t_BoatGenOD> f_geometryIni;
    std::string f_XVKALibraryFolder;
    std::string f_XVKAFileToLoad;

    // ---- controls -----------------------------------------------------------------------------
    QTabBar* TabControlTop = nullptr;
    QTabWidget* PageControlBoatAndSail = nullptr;
    QWidget* TabSheetAdmin = nullptr;
    QWidget* TabSheetBoat = nullptr;
    QWidget* TabSheetRig = nullptr;
    QWidget* TabSheetHull = nullptr;
    QWidget* TabSheetSail = nullptr;
    QScrollArea* ScrollBoxAdmin = nullptr;
    QScrollArea* ScrollBoxBoat = nullptr;
    QScrollArea* ScrollBoxRig = nullptr;
    QScrollArea* ScrollBoxHull = nullptr;
    QWidget* PanelBottom = nullptr;
    // The hint of the control under the mouse, which the main window keeps up to date.
    QLabel* LabelHint = nullptr;
    QWidget* PanelButtons = nullptr;
    QToolBar* ToolBarButtons = nullptr;
    QAction* ActionCancel = nullptr;
    QAction* ActionSeparator = nullptr;
    QAction* ActionOK = nullptr;
    QPushButton* ButtonClose = nullptr;
    QLabel* ImageBoat = nullptr;
    QLabel* ImageRig = nullptr;
    QLabel* ImageHull = nullptr;

    // Administrative information.
    TLabeledEdit* LabeledEditCustomerName = nullptr;
    TLabeledEdit* EditCustomerAddress1 = nullptr;
    TLabeledEdit* EditCustomerAddress2 = nullptr;
    TLabeledEdit* EditCustomerAddress3 = nullptr;
    TLabeledEdit* LabeledEditCustomerCity = nullptr;
    TLabeledEdit* LabeledEditCustomerZipCode = nullptr;
    TLabeledEdit* LabeledEditCustomerState = nullptr;
    TLabeledEdit* LabeledEditCustomerCountry = nullptr;
    TLabeledEdit* LabeledEditCutomerEmail = nullptr;
    TLabeledEdit* LabeledEditCustomerPhone = nullptr;
    TLabeledEdit* LabeledEditAgentName = nullptr;
    TLabeledEdit* LabeledEditOrderRef = nullptr;
    QLabel* LabelOrderRefMark = nullptr;
    QLabel* LabelOrderState = nullptr;
    QComboBox* ComboBoxOrderState = nullptr;
    QPlainTextEdit* MemoOrderComment = nullptr;
    QDateEdit* DateTimePickerDeliveryDate = nullptr;

    // Boat information.
    TLabeledEdit* LabeledEditBoatName = nullptr;
    TLabeledEdit* LabeledEditBoatType = nullptr;
    QComboBox* ComboBoxRigType = nullptr;
    QComboBox* ComboBoxJauge = nullptr;
    TLabeledEdit* LabeledEditBoatNumber = nullptr;
    QPlainTextEdit* MemoComment = nullptr;
    TLabeledEdit* LabeledEditP = nullptr;
    TLabeledEdit* LabeledEditE = nullptr;
    TLabeledEdit* LabeledEditI = nullptr;
    TLabeledEdit* LabeledEditJ = nullptr;
    TLabeledEdit* LabeledEditLP = nullptr;
    TLabeledEdit* LabeledEditI1 = nullptr;
    TLabeledEdit* LabeledEditJ1 = nullptr;
    TLabeledEdit* LabeledEditLP1 = nullptr;
    TLabeledEdit* LabeledEditI2 = nullptr;
    TLabeledEdit* LabeledEditJ2 = nullptr;
    QPushButton* ButtonEstimateMeasurements = nullptr;
    QPushButton* ButtonLoadFromLibrary = nullptr;
    QPushButton* ButtonAddToLibrary = nullptr;
    QPushButton* ButtonSearchOnInternet = nullptr;

    // Rig measurements.
    TLabeledEdit* LabeledEditForstayMaxCamber = nullptr;
    TLabeledEdit* LabeledEditForstayMaxCamberPos = nullptr;
    QPlainTextEdit* MemoForestayDescription = nullptr;
    QComboBox* ComboBoxMastStiffness = nullptr;
    QComboBox* ComboBoxMastBend = nullptr;
    QComboBox* ComboBoxMastStep = nullptr;
    QComboBox* ComboBoxMastMounting = nullptr;
    QWidget* PanelMastBend = nullptr;
    TLabeledEdit* EditMastMaxBendUnloadedMast = nullptr;
    TLabeledEdit* EditMastMaxBendLoadedMast = nullptr;
    TLabeledEdit* EditMastMaxBendPositionUnloadedMast = nullptr;
    TLabeledEdit* EditMastMaxBendPositionLoadedMast = nullptr;
    TLabeledEdit* LabeledEditBASRoof = nullptr;
    QLabel* LabelBASWarning = nullptr;
    TLabeledEdit* LabeledEditMastRake = nullptr;
    QToolButton* ButtonMastRakeEvaluate = nullptr;
    TLabeledEdit* LabeledEditMastWidth = nullptr;
    TLabeledEdit* LabeledEditMastThickness = nullptr;
    TLabeledEdit* LabeledEditChainPlatesDistance = nullptr;
    TLabeledEdit* LabeledEditChainPlatesPosition = nullptr;
    TLabeledEdit* LabeledEditChainPlatesDistanceD1 = nullptr;
    TLabeledEdit* LabeledEditChainPlatesPositionD1 = nullptr;
    QCheckBox* CheckBoxJumperStay = nullptr;
    QCheckBox* CheckBoxRunner = nullptr;
    QWidget* PanelSpreaders = nullptr;
    QComboBox* ComboBoxSpreaderNb2 = nullptr;
    QWidget* PanelSpreaderType = nullptr;
    QComboBox* ComboBoxSpreaderType = nullptr;
    QWidget* PanelLevels = nullptr;
    QLabel* LabelLevelHeight = nullptr;
    QLabel* LabelLevelLength = nullptr;
    QWidget* PanelLevel[6] = {};
    TLabeledEdit* LabeledEditLevelHeight[6] = {};
    TLabeledEdit* LabeledEditLevelLength[6] = {};
    TLabeledEdit* LabeledEditMaxLuffToTopMast = nullptr;
    TLabeledEdit* LabeledEditTackToBackstay = nullptr;
    TLabeledEdit* LabeledEditCraneLength = nullptr;
    TLabeledEdit* LabeledEditMesPtPosOnMast = nullptr;

    // Hull measurements.
    TLabeledEdit* LabeledEditWaterlineToDeckAtMastPos = nullptr;
    TLabeledEdit* LabeledEditWaterlineToDeckAtForestayPos = nullptr;
    TLabeledEdit* LabeledEditWaterlineToDeckAtInnerstayPos = nullptr;
    TLabeledEdit* LabeledEditWaterlineToDeckAtBowspritPos = nullptr;
    TLabeledEdit* LabeledEditWaterlineToDeckAtStern = nullptr;
    TLabeledEdit* LabeledEditHullCataFrontCrossBeamHeight = nullptr;
    TLabeledEdit* LabeledEditHullCataSeagullStrikerHeight = nullptr;
    TLabeledEdit* LabeledEditRoofHeight = nullptr;
    TLabeledEdit* LabeledEditRoofFrontPos = nullptr;
    TLabeledEdit* LabeledEditRoofBackPos = nullptr;
    TLabeledEdit* LabeledEditRoofMaxWidth = nullptr;
    QComboBox* ComboBoxHullType = nullptr;
    TLabeledEdit* LabeledEditHullLOA = nullptr;
    TLabeledEdit* LabeledEditHullMaxBeam = nullptr;
    TLabeledEdit* LabeledEditHullForestayToBow = nullptr;

protected:
    // The order state shown when the sheet has one, the delivery date, the mast rake as the
    // distance at the gooseneck, the spreader count and the hull type; the spreader levels.
    void ShowOwnControls(const t_PriseCotesOD& p_sheet) override;
    void ReadOwnControls(t_PriseCotesOD& p_sheet) const override;
    void showEvent(QShowEvent* p_event) override;
    void resizeEvent(QResizeEvent* p_event) override;
    void closeEvent(QCloseEvent* p_event) override;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    // The reference length of the mast rake: the mainsail reference sheet's max luff, else P.
    static float MastRakeReference(const t_BoatGenOD& p_sheet);
    // A temporary boat sheet: a copy of the edited one with the controls written into it.
    std::unique_ptr<t_BoatGenOD> BoatSheetFromInterface() const;
    // Makes the tab's page current; a page that comes into view (or p_pageShown) runs its update.
    void ShowTab(int p_tab, bool p_pageShown);
    void BuildAdminPage();
    void BuildBoatPage();
    void BuildRigPage();
    void BuildHullPage();
    void BuildBottomBar();
    void PlaceSpreaderLevels(int p_count);

    // Unit captions: the label, its caption up to the unit and whether the unit is the small one.
    struct UnitCaption {
        QLabel* label;
        const char* caption;
        bool small;
    };
    std::vector<UnitCaption> f_unitCaptions;
    // Set while a sheet is being shown: the spreader count's handler waits for the whole sheet.
    bool f_filling = false;
    TModalResult f_modalResult = mrNone;
    QEventLoop* f_modalLoop = nullptr;
    std::unique_ptr<TFormBaseBateau> f_createdFormBaseBateau;
    std::vector<std::unique_ptr<t_PriseCotesOD>> f_keptSheets;
};

} // namespace tv
