// What the sail forms share above the entry-form base: their own page with a scroll box holding a
// column of panels and the measuring pictures beside it, the boat sheet handed over for the
// estimates, the unit captions rewritten on show, the layout for the page's height on a click in
// the scroll box, and the sample values of a Shift + Ctrl click.
#pragma once

#include "geometry_forms/form_controls.h"
#include "geometry_forms/form_geometry.h"
#include "measurement/prise_cotes.h"

#include <initializer_list>
#include <string>

class QCheckBox;
class QGridLayout;
class QPlainTextEdit;
class QRadioButton;
class QVBoxLayout;

namespace tv {

class SailFormBase : public TFormGeometry {
    Q_OBJECT
public:
    // The window's caption, the form's identifier and the caption of its own page.
    SailFormBase(const QString& p_caption, const std::string& p_identifier, const QString& p_pageCaption,
                 QWidget* p_parent);

    // Keeps the boat sheet (not owned) for the estimate buttons.
    void InitValuesFromBoatPC(const t_BoatGenOD* p_BoatPC) override { f_PCBoat = p_BoatPC; }
    // The bottom spacer fills the page down to its bottom.
    void initSize(int32_t p_height) override;

    // Shows the sheet (one of the form's kind) in the paired controls, then builds the order-form
    // pages and lays the form out.
    void FillInterfaceWithGeometry(std::string& p_errors) override;

    virtual void UpdateUnitCaptions() = 0;
    // The sample values of a Shift + Ctrl click on a watched control.
    virtual void FillSampleValues(QWidget* p_control) = 0;
    // The panels for the method and the controls shown; the layout for the page's height.
    virtual void UpdateLayout() { FitToPage(); }
    // A warning when the estimate mode is left.
    void MeasurementModeClick();
    // A custom leech roach switched on starts at 0; switched off, its position leaves the roach
    // undefined.
    void CustomLeechRoachClick();

    // Fields the sail forms add to the base: the handlers of the method radios and check boxes
    // act (false while the form is being filled), and the boat sheet.
    bool f_interfaceConnected = true;
    const t_BoatGenOD* f_PCBoat = nullptr;

    QTabWidget* PageControl = nullptr;
    QScrollArea* ScrollBoxMeasurements = nullptr;
    QWidget* PanelColumn = nullptr;
    QWidget* PanelSpacer = nullptr;
    // The controls the sail forms share; those a form does not have stay null.
    QWidget* PanelIdentifier = nullptr;
    QWidget* PanelMethod = nullptr;
    QWidget* PanelComments = nullptr;
    TLabeledEdit* LabeledEditMeasurementID = nullptr;
    QRadioButton* RadioButtonBoatMeasurements = nullptr;
    QRadioButton* RadioButtonSailMeasurements = nullptr;
    QRadioButton* RadioButtonModeIJPE = nullptr;
    QRadioButton* RadioButtonMeasurementMode = nullptr;
    QCheckBox* CheckBoxCustomLeechRoach = nullptr;
    TLabeledEdit* LabeledEditLeechRoachMaxCamberValue = nullptr;
    TLabeledEdit* LabeledEditLeechRoachMaxCamberPosition = nullptr;
    QPlainTextEdit* MemoComment = nullptr;

protected:
    // The sail identifier's panel and the measurement method's (rig or sail measurements, the
    // rig's chosen; a click lays the form out), paired with the sheet's identifier and flag.
    template <class Sheet> void AddIdentifierAndMethod(SheetBinder<Sheet, TFormGeometry>& p_bind) {
        AddIdentifierAndMethodPanels();
        p_bind.Trimmed(LabeledEditMeasurementID, &Sheet::f_identificateur);
        p_bind.Choice(&Sheet::f_ISBOATMEASUREMENT, 0, RadioButtonSailMeasurements,
                      RadioButtonBoatMeasurements);
    }
    // The estimate mode's radios on row p_row of the grid (measurement mode chosen), paired with
    // the sheet's mode.
    template <class Sheet>
    void AddModeRadios(SheetBinder<Sheet, TFormGeometry>& p_bind, QWidget* p_panel, QGridLayout* p_grid,
                       int p_row) {
        AddModeRadioButtons(p_panel, p_grid, p_row);
        p_bind.Choice(&Sheet::f_ModeIJPE, 0, RadioButtonMeasurementMode, RadioButtonModeIJPE);
    }
    // The comments panel, paired with the sheet's comment.
    template <class Sheet> void AddComments(SheetBinder<Sheet, TFormGeometry>& p_bind) {
        AddCommentsPanel();
        p_bind(MemoComment, &Sheet::f_COMMENT);
    }
    // The order-form pages' values and which of them show.
    void ReadOrderForm(t_PriseCotesOD& p_sheet) const override;
    // Pictures beside the column, from the top.
    void AddPicture(QWidget* p_picture);
    // The panels of the column from the top, then the spacer; the pictures keep to the top.
    void FinishColumn(std::initializer_list<QWidget*> p_panels);
    // Controls whose Shift + Ctrl click fills the sample values.
    void WatchSampleClicks(std::initializer_list<QWidget*> p_controls);
    // The layout for the height the page shows.
    void FitToPage();

    void showEvent(QShowEvent* p_event) override;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    void AddIdentifierAndMethodPanels();
    void AddModeRadioButtons(QWidget* p_panel, QGridLayout* p_grid, int p_row);
    void AddCommentsPanel();

    QVBoxLayout* f_column = nullptr;
    QVBoxLayout* f_pictures = nullptr;
};

} // namespace tv
