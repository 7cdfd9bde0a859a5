// The sail adjustment window: the user builds an ordered list of target rules and the parameter
// each one moves, keeps named configurations of such lists in the configurations file, and runs,
// cancels and undoes an adjustment. The run itself is the Qt-free SailGeometryAdjuster the window
// owns; the window gives it the list, the loop count, the cancel flag and its visibility.
#pragma once

#include "geometry_forms/config_ajustement_list.h"
#include "measurement/sail_geometry_adjuster.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QAction;

namespace tv {

inline constexpr const char* kAdjustWindowCaption = "Sail geometry and outline adjustment";
inline constexpr const char* kAdjustWindowPlacement = "confFormTrianguCorrectionFromMRU";
inline constexpr const char* kAdjustConfigDefault = "Default";
inline constexpr const char* kAdjustAssociationWarning =
    "Warning! The sail is associated to a geometry.\r\nYou may not be able to obtain the correct "
    "measurements as the sail is constrained by the geometry measurements.\r\nTo remove this "
    "constraint, just un-associate the sail and the geometry. (the sail has to use its default "
    "geometry)";

class TFormTrianguCorrectionFromMRU : public QWidget {
    Q_OBJECT

public:
    explicit TFormTrianguCorrectionFromMRU(QWidget* p_parent = nullptr);
    ~TFormTrianguCorrectionFromMRU() override;
    TFormTrianguCorrectionFromMRU(const TFormTrianguCorrectionFromMRU&) = delete;
    TFormTrianguCorrectionFromMRU& operator=(const TFormTrianguCorrectionFromMRU&) = delete;

    // ---- what the adjuster works on and the window's switches ----
    t_gaugeParameters* GetGaugeParameters() { return f_adjuster.GetGaugeParameters(); }
    void SetGaugeParameters(t_gaugeParameters* p_value) { f_adjuster.SetGaugeParameters(p_value); }
    t_bateau* GetBateau() const { return f_adjuster.GetBateau(); }
    void SetBateau(t_bateau* p_value) { f_adjuster.SetBateau(p_value); }
    t_VoileSk* GetvoileSk() const { return f_adjuster.GetvoileSk(); }
    void SetvoileSk(t_VoileSk* p_value) { f_adjuster.SetvoileSk(p_value); }
    bool Getinvalide() const { return f_adjuster.Getinvalide(); }
    void Setinvalide(bool p_value) { f_adjuster.Setinvalide(p_value); }
    bool GetSortieBoucle() const { return f_adjuster.GetSortieBoucle(); }
    void SetSortieBoucle(bool p_value) { f_adjuster.SetSortieBoucle(p_value); }
    t_MRulesAjustementList& GetMRulesAjustementList() { return f_adjuster.GetMRulesAjustementList(); }
    bool GetmodeAuto() const { return f_adjuster.GetmodeAuto(); }
    void SetmodeAuto(bool p_value) { f_adjuster.SetmodeAuto(p_value); }
    bool GetsaveConfigOnExit() const { return f_saveConfigOnExit; }
    void SetsaveConfigOnExit(bool p_value) { f_saveConfigOnExit = p_value; }
    void SetOnAdapteInterfaceSailSelected(t_procOfObject p_value) {
        f_adjuster.SetOnAdapteInterfaceSailSelected(std::move(p_value));
    }
    void SetOnRefreshInterface(t_procOfObject p_value) {
        f_adjuster.SetOnRefreshInterface(std::move(p_value));
    }

    t_configAjustementList& GetconfigAjustementList() { return *f_configAjustementList; }
    const std::string& GetconfigFilename() const { return f_configFilename; }

    // The refresh of the adjuster with the window's part (warning label, lists).
    void MAJ();
    // One run from the window: the controls' adjustment taken in first (added to an empty list,
    // else written into the selected row).
    void GoUpdateSail(bool p_refreshInterface);

    // ---- controls (the tests reach them by these pointers) ----
    QToolBar* ToolBarConfig = nullptr;
    QComboBox* TBXComboBoxItemConfig = nullptr;
    QAction* TBXItemSave = nullptr;
    QAction* TBXItemAdd = nullptr;
    QAction* TBXItemDelete = nullptr;
    QLabel* TBXLabelItem1 = nullptr;
    QAction* TBXItemAddMRulesAjustement = nullptr;
    QAction* TBXItemModifyMRulesAjustement = nullptr;
    QToolButton* TBXSubmenuItemDeleteMRulesAjustement = nullptr;
    QAction* TBXItemDeleteMRulesAjustement = nullptr;
    QAction* TBXItemClearMRulesAjustementList = nullptr;
    QLabel* Label9 = nullptr;
    QSpinBox* JvSpinEditLoops = nullptr;
    QListWidget* ListBoxMRulesAjustement = nullptr;
    QWidget* PanelTop = nullptr;
    QGroupBox* GroupBoxMRuleValue = nullptr;
    QComboBox* ComboBoxMRUCurve = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EditNewMRUValue = nullptr;
    QLabel* LabelUnite = nullptr;
    QPushButton* BitBtnAssignCurrentMRUValue = nullptr;
    QPushButton* BitBtnSaveMRulesAjustement = nullptr;
    QGroupBox* GroupBoxParams = nullptr;
    QPushButton* SpeedButtonMaximize = nullptr;
    QPushButton* SpeedButtonReduce = nullptr;
    QLabel* Label2 = nullptr;
    QRadioButton* RadioButtonAdjustCurveCoef = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* ComboBoxSkeletonCurveName = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* ComboBoxSkeletonCurveCoef = nullptr;
    QCheckBox* CheckBoxSymetricalModification = nullptr;
    QLabel* Label3 = nullptr;
    QRadioButton* RadioButtonResizeOutlineCurve = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* ComboBoxOutlineCurveName = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* ComboBoxMovingPoint = nullptr;
    QLabel* Label8 = nullptr;
    QRadioButton* RadioButtonChangeSupportParam = nullptr;
    QComboBox* ComboBoxSupportParam = nullptr;
    QPushButton* BitBtnSaveAsNewAdjustement = nullptr;
    QLabel* JvBehaviorLabelWarning = nullptr;
    QWidget* PanelButtons = nullptr;
    QPushButton* BitBtnRestore = nullptr;
    QPushButton* BitBtnCancel = nullptr;
    QPushButton* BitBtnGo = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenu* TBXPopupMenuAdjustments = nullptr;
    QTimer* f_blinkTimer = nullptr;

    // ---- handlers ----
    void TBXComboBoxItemConfigChange();
    void TBXItemSaveClick();
    void TBXItemAddClick();
    void TBXItemDeleteClick();
    void AddMRulesAjustementClick();
    void ModifyMRulesAjustementClick();
    void DeleteMRulesAjustementClick();
    void ClearMRulesAjustementListClick();
    void MoveUpClick();
    void MoveDownClick();
    void SetTargetsToCurrentValuesClick();
    void ListBoxMRulesAjustementClick();
    void AssignCurrentMRUValueClick();
    void RadioButtonAdjustCurveCoefClick();
    void RadioButtonResizeOutlineCurveClick();
    void ComboBoxSkeletonCurveNameChange();
    void ComboBoxOutlineCurveNameChange();
    void SetReduced(bool p_reduced);
    bool GetReduced() const { return f_reduced; }
    void JvBehaviorLabelWarningClick();
    void BitBtnRestoreClick();
    // Fills the rows from the working list, keeping the selection when still in range.
    void RefreshListBox();
    // The same with that row selected (-1: none).
    void RefreshListBoxSelecting(int p_row);
    // The window's lists refilled from the engine, keeping each selection by text.
    void RefreshLists();
    // The warning label: blinking when the sail is held by a boat positioning.
    void UpdateWarningLabel();
    // Reads the controls into the adjustment; false when any control was invalid (the valid
    // fields are written all the same).
    bool ReadAjustementFromControls(t_MRulesAjustement& pv_ajustement);

protected:
    void showEvent(QShowEvent* p_event) override;
    void hideEvent(QHideEvent* p_event) override;
    void keyPressEvent(QKeyEvent* p_event) override;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    void BuildControls();
    void FillConfigSelector(int32_t p_index);
    void LoadControlsFromRow(int32_t p_row);
    // The rule's current value in its display unit with its symbol; false when it has none.
    bool CurrentRuleValue(const std::string& p_rule, float& pv_valeur, t_TypeMesure& pv_type);
    void StoreWorkingListInSail();
    void ShowRuleValue(const std::string& p_rule);
    void OpenContextMenu(const QPoint& p_position);
    void EnableModeControls();

    SailGeometryAdjuster f_adjuster;
    std::unique_ptr<t_configAjustementList> f_configAjustementList;
    std::string f_configFilename;
    bool f_saveConfigOnExit = true;
    int32_t f_defaultGroupBoxParamsHeight = 0;
    int32_t f_reducedGroupBoxParamsHeight = 18;
    bool f_reduced = false;
    bool f_filling = false;
};

} // namespace tv
