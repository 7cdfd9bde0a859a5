// The base of the measurement-entry forms: the protocol through which the measurement-taking agent
// and the boat form drive a sail form, the pages generated from the sheet's sail order form (a row
// per parameter with its list, edit or memo, conditions that show and hide rows and options), the
// hint window of an open option list, and the hint texts of the hints file.
//
// These forms belong to agent mode, which the viewer edition never reaches.
#pragma once

#include "foundation/listes.h"
#include "foundation/units.h"
#include "geometry_forms/field_binding.h"
#include "platform/rgba_picture.h"
#include "platform/string_list.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;
class QTimer;

namespace tv {

class t_BoatGenOD;
class t_ListeSailSpec;
class t_PriseCotesOD;
class t_SailSpec;
class t_SailSpecParam;

// The hint window shown beside the item under the mouse of an open option list: the item's text
// (or its option's comment) with the option's picture below it.
class TComboItemHint : public QWidget {
    Q_OBJECT
public:
    explicit TComboItemHint(QWidget* p_parent = nullptr);

    // Shows the text and picture with the top-left corner at the global position.
    void ShowHint(QPoint p_globalPos, const QString& p_text, const QImage& p_picture);
    const QString& GetText() const { return f_text; }
    const QImage& GetPicture() const { return f_picture; }

    // The next show request is honoured.
    bool DoHint = false;
    // The key of the item last shown.
    std::string FControlName;
    bool FActivating = false;
    uint32_t FLastActive = 0;

protected:
    void paintEvent(QPaintEvent* p_event) override;

private:
    QString f_text;
    QImage f_picture;
};

// The pixel steps of the scroll that brings a changed row to the middle of its page: ten equal
// steps of one tenth of the way (reduced by one towards zero when ten would overshoot), none when
// that tenth rounds to 0. The last position is always the target.
std::vector<int> centring_scroll_positions(int p_current, int p_target);
// The pauses after the first nine steps, in milliseconds.
const std::vector<int>& centring_scroll_pauses();

// A picture of the sail order form as Qt shows it.
QImage picture_to_qimage(const RgbaPicture& p_picture);

// The four names a partner order may give a measurement under, and those the forms look for.
using OrderNames = const char* const[4];
inline constexpr OrderNames kOrderLuff = {"Guindant", "guindant", "Luff", "luff"};
inline constexpr OrderNames kOrderLeech = {"Chute", "chute", "Leech", "leech"};
inline constexpr OrderNames kOrderFoot = {"Bordure", "bordure", "Foot", "foot"};
inline constexpr OrderNames kOrderArea = {"Surface", "surface", "Area", "area"};
inline constexpr OrderNames kOrderLP = {"LP", "lp", "Lp", "Lp"};
inline constexpr OrderNames kOrderAngle = {"Angle", "angle", "Angle", "angle"};

// The parameters of a partner order (parallel lists of names, value texts, units and measure
// types), looked up by any of four names.
class OrderParameters {
public:
    OrderParameters(const TStringList& p_names, const TStringList& p_values,
                    const t_listeUniteMesure& p_units, const t_listeTypeMesure& p_types);
    // The value under the first of the names present, converted (lengths and areas into metres);
    // nothing when none is, its text is empty or it does not convert.
    std::optional<float> Find(const OrderNames& p_names) const;

private:
    const TStringList& f_names;
    const TStringList& f_values;
    const t_listeUniteMesure& f_units;
    const t_listeTypeMesure& f_types;
};

class TFormGeometry : public QWidget {
    Q_OBJECT
public:
    explicit TFormGeometry(QWidget* p_parent = nullptr);
    ~TFormGeometry() override;

    // ---- virtual operations, in order --------------------------------------------------------
    // Gives the form's own controls the hint texts of their keys (SetControlHint).
    virtual void ApplyHints() {}
    // Shows the edited sheet and builds the order-form pages; a line per stored value missing from
    // its options is appended to p_errors.
    virtual void FillInterfaceWithGeometry(std::string& p_errors) = 0;
    // Writes the controls into the edited sheet: the sheet the last check accepted when it was
    // made from this sheet, else the controls read now.
    virtual void FillGeometryWithInterface();
    // Fills still-empty fields from the boat sheet.
    virtual void GetDefaultValuesFromBoatPC(const t_BoatGenOD* p_BoatPC) = 0;
    // Keeps the boat sheet for the estimate buttons.
    virtual void InitValuesFromBoatPC(const t_BoatGenOD* p_BoatPC) = 0;
    // Validates the entries through a copy of the edited sheet with the controls written into it
    // (SheetFromInterface), kept for FillGeometryWithInterface; returns the identifier entered in
    // p_PCIdent.
    virtual bool CheckInputValues(std::string& p_errors, std::string& p_PCIdent);
    // Runs the form's automatic estimates.
    virtual void LaunchActionsModeAuto(int32_t p_param) = 0;
    // Presets fields from partner-order parameters (parallel lists of names, value texts, units and
    // measure types) through PresetFromOrder; nothing when a list is missing.
    virtual void InitFromInfosTNParamValues(const TStringList* p_infosTNListeParamName,
                                            const TStringList* p_infosTNListeParamValue,
                                            const t_listeUniteMesure* p_infosTNListeParamValueUniteMesure,
                                            const t_listeTypeMesure* p_infosTNListeParamValueTypeMesure);
    // Lays the form out for the client height.
    virtual void initSize(int32_t /*p_height*/) {}

    // ---- other operations --------------------------------------------------------------------
    // Writes the controls into the sheet when it is of the form's kind (another is left alone).
    void FillGeometryObjWithInterface(t_PriseCotesOD& p_sheet) const;
    // A copy of the edited sheet (a new sheet of the form's kind when it edits none) with the
    // controls written into it.
    std::unique_ptr<t_PriseCotesOD> SheetFromInterface() const;
    // Keeps both lists when both are given with the same count, else clears the hints; then
    // ApplyHints.
    void set_Hints(const TStringList* p_HintsFields, const TStringList* p_HintsValues);
    // The hint text of the key as the control's tool-tip; a key that is not listed, or an empty
    // text, leaves the control as it was. Every kind of control goes through this one overload.
    void SetControlHint(QWidget* p_control, const std::string& p_key) const;
    // Builds (p_refresh false) or refreshes the order-form pages behind the form's first page.
    void CreateAndFillSailSpecInterface(QTabWidget* p_parent, int32_t p_OriginTop, std::string& p_errors,
                                        const TStringList* p_TempValues, bool p_refresh,
                                        int32_t p_OriginLeft);
    // The text of every generated editor in parameter order (empty for none) and, when the list
    // is given, its visibility (false for none).
    void FillSailSpecValues(TStringList& p_listeValues, t_liste_Boolean* p_listeParamsVisible) const;
    // 0 when a value was found under the first of the four names present and converted (lengths
    // and areas into metres from the entry's unit); 1 when none or an empty text; else the
    // conversion's error code. p_value changes only on success.
    static int32_t GetInfosParamValue(float& p_value, const std::string& p_name1, const std::string& p_name2,
                                      const std::string& p_name3, const std::string& p_name4,
                                      const t_listeUniteMesure& p_unites, const t_listeTypeMesure& p_types,
                                      const TStringList& p_values, const TStringList& p_names);

    // ---- handlers of the generated controls --------------------------------------------------
    void ProcOnComboChange(QComboBox* p_combo);
    void OnComboDropDown(QComboBox* p_combo);
    void OnComboCloseUp(QComboBox* p_combo);
    // The hint of an open list: the item at p_item of the list of p_combo is under the mouse at
    // the global position.
    void ComboListItemHovered(QComboBox* p_combo, int p_item, QPoint p_globalPos);
    void ProcOnMouseEnter(QWidget* p_control);
    void ProcOnMouseLeave(QWidget* /*p_control*/) {}
    void ProcOnMouseUpLabel(QLabel* p_label, Qt::KeyboardModifiers p_modifiers);
    void ProcOnClickSetFocusToParentScrollBox(QWidget* p_control);
    // The wheel over a scroll box: handled (true) only while the box has the focus.
    bool JvScrollBoxMouseWheel(QScrollArea* p_box, int p_delta, Qt::KeyboardModifiers p_modifiers);
    // Scrolls the box so that the row comes to its middle, in the timed steps.
    void CentreRowInScrollBox(QScrollArea* p_box, QWidget* p_row);
    // True while a centring scroll is under way.
    bool IsScrolling() const;

    // ---- fields, in declaration order ---------------------------------------------------------
    // The edited sheet, not owned.
    t_PriseCotesOD* f_geometry = nullptr;
    // The project's order forms (their shared option lists), not owned.
    const t_ListeSailSpec* f_listeSailSpec = nullptr;
    std::string f_identificateurGeo;
    // One entry per parameter of the sheet's order form: its editor or null.
    std::vector<QWidget*> f_ListeSailSpecComponents;
    // Headers and rows in creation order.
    std::vector<QWidget*> f_ListeSailSpecPanels;
    std::vector<QScrollArea*> f_listeScrollBoxes;
    QTabWidget* f_CurrentParentControl = nullptr;
    int32_t f_CurrentOriginTop = 0;
    int32_t f_CurrentOriginLeft = 0;
    bool f_NewPC = true;
    float f_scale = 1;
    TComboItemHint* hw = nullptr;
    TStringList f_comboItemsComments;
    std::vector<QImage> f_comboItemsBitmapList;
    TStringList f_HintsFields;
    TStringList f_HintsValues;

    // ---- own controls ------------------------------------------------------------------------
    QLabel* LabelComment = nullptr;
    QLabel* Image32ParameterHintImage = nullptr;

    // The parameter of a generated row, label or editor; null for other widgets.
    const t_SailSpecParam* ParamOfControl(const QWidget* p_control) const;

protected:
    template <class Sheet, class Form> friend class SheetBinder;
    // Pairs the form's controls with the fields of Sheet; the form edits sheets of that kind.
    template <class Sheet> SheetBinder<Sheet, TFormGeometry> BindSheet() {
        return SheetBinder<Sheet, TFormGeometry>(*this);
    }
    bool EditsKindOf(const t_PriseCotesOD* p_sheet) const { return f_kind.edits && f_kind.edits(p_sheet); }
    // The paired controls show the sheet, then ShowOwnControls; the sheet reads them back, then
    // ReadOwnControls and ReadOrderForm.
    void ShowControls(const t_PriseCotesOD& p_sheet);
    void ReadControls(t_PriseCotesOD& p_sheet) const;
    // What no pairing says: controls that show a value worked out from the sheet's, or whose value
    // depends on another control.
    virtual void ShowOwnControls(const t_PriseCotesOD& /*p_sheet*/) {}
    virtual void ReadOwnControls(t_PriseCotesOD& /*p_sheet*/) const {}
    // The values of the order-form pages: none unless the form builds them.
    virtual void ReadOrderForm(t_PriseCotesOD& /*p_sheet*/) const {}
    // The order's values for the form's fields.
    virtual void PresetFromOrder(const OrderParameters& /*p_order*/) {}
    // The length under one of the names, when above 0.001 (any found with p_anyValue), into the
    // edit; true when it was.
    static bool PresetLength(const OrderParameters& p_order, const OrderNames& p_names, QLineEdit* p_edit,
                             bool p_anyValue = false);

    bool eventFilter(QObject* p_watched, QEvent* p_event) override;
    // A scroll box of the form's own page: the wheel goes through JvScrollBoxMouseWheel.
    void UseScrollBoxWheel(QScrollArea* p_box);
    // Pixels scaled by f_scale and rounded.
    int32_t Scaled(double p_pixels) const;

private:
    struct BuildState;
    const t_SailSpec* EditedSpec() const;
    void BuildPage(BuildState& p_state, const std::string& p_caption);
    void EndPage(BuildState& p_state);
    void BuildSpecParamRow(BuildState& p_state, int32_t p_paramIndex);
    void FillSpecCombo(BuildState& p_state, QComboBox* p_combo, int32_t p_paramIndex, int32_t p_valuePos);
    void FreeGeneratedPages(QTabWidget* p_parent);
    void StepScroll();

    void EditKind(EditedKind p_kind) { f_kind = std::move(p_kind); }
    void AddFieldBinding(FieldBinding p_binding) { f_fieldBindings.push_back(std::move(p_binding)); }

    EditedKind f_kind;
    std::vector<FieldBinding> f_fieldBindings;
    // The sheet the last check accepted or refused, and the edited sheet it was copied from.
    std::unique_ptr<t_PriseCotesOD> f_checkedSheet;
    const t_PriseCotesOD* f_checkedFrom = nullptr;
    QTimer* f_scrollTimer = nullptr;
    QScrollArea* f_scrollBox = nullptr;
    std::vector<int> f_scrollPositions;
    size_t f_scrollStep = 0;
    QComboBox* f_droppedCombo = nullptr;
    std::vector<QScrollArea*> f_ownScrollBoxes;
};

} // namespace tv
