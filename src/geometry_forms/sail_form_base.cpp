/*
 * Builds the window that the sail entry forms share: a tab page with a scrolling column of panels
 * and a column of pictures, plus the loading and reading of the sail specifications. The
 * constructor makes the containers, the Add methods create panels, and FinishColumn places them
 * and closes both columns. A method that uses a panel's controls needs the matching Add method to
 * have run. f_interfaceConnected tells user input from loading: while it is false, the click
 * handlers here do nothing.
 */
#include "geometry_forms/sail_form_base.h"

#include "platform/notifier.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tv {

SailFormBase::SailFormBase(const QString& p_caption, const std::string& p_identifier,
                           const QString& p_pageCaption, QWidget* p_parent)
    : TFormGeometry(p_parent) {
    setWindowTitle(p_caption);
    f_identificateurGeo = p_identifier;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(this);
    layout->addWidget(PageControl);
    auto* page = new QWidget;
    PageControl->addTab(page, p_pageCaption);
    ScrollBoxMeasurements = new_form_column(page, f_column, f_pictures);
    // The column's parent exists only once new_form_column has filled f_column, so this order
    // matters. The spacer gets its parent here but enters the layout in FinishColumn.
    PanelColumn = f_column->parentWidget();
    PanelSpacer = new QWidget(PanelColumn);
    UseScrollBoxWheel(ScrollBoxMeasurements);
    ScrollBoxMeasurements->widget()->installEventFilter(this);
}

void SailFormBase::FillInterfaceWithGeometry(std::string& p_errors) {
    if (EditsKindOf(f_geometry)) {
        // The old flag is put back instead of simply set to true, so a load started while the form
        // is disconnected leaves it disconnected. The sheet is dereferenced only when EditsKindOf
        // accepts it; the specifications and the layout are refreshed in both cases.
        const bool connected = f_interfaceConnected;
        f_interfaceConnected = false;
        ShowControls(*f_geometry);
        f_interfaceConnected = connected;
    }
    CreateAndFillSailSpecInterface(PageControl, 0, p_errors, nullptr, false, 8);
    UpdateLayout();
}

void SailFormBase::ReadOrderForm(t_PriseCotesOD& p_sheet) const {
    FillSailSpecValues(p_sheet.f_SailSpecValues, &p_sheet.f_SailSpecParamsVisible);
}

void SailFormBase::AddIdentifierAndMethodPanels() {
    QGridLayout* grid = nullptr;
    PanelIdentifier = new_form_panel(PanelColumn, QString(), grid);
    LabeledEditMeasurementID = new TLabeledEdit(QStringLiteral("Sail ID"), QString(), PanelIdentifier);
    LabeledEditMeasurementID->setMaximumWidth(200);
    LabeledEditMeasurementID->AddToGrid(grid, 1);

    // The second call points grid at the method panel, so the identifier edit has to be added
    // before it.
    PanelMethod = new_form_panel(PanelColumn, QStringLiteral("Measurement method:"), grid);
    RadioButtonBoatMeasurements = new QRadioButton(QStringLiteral("Rig measurements"), PanelMethod);
    RadioButtonSailMeasurements = new QRadioButton(QStringLiteral("Sail measurements"), PanelMethod);
    auto* method_group = new QButtonGroup(PanelMethod);
    method_group->addButton(RadioButtonBoatMeasurements);
    method_group->addButton(RadioButtonSailMeasurements);
    grid->addWidget(RadioButtonBoatMeasurements, 1, 0, 1, 2);
    grid->addWidget(RadioButtonSailMeasurements, 1, 2, 1, 2);
    RadioButtonBoatMeasurements->setChecked(true);
    // The signal clicked comes from the user and not from setChecked, so the default choice above
    // triggers no layout update.
    for (QRadioButton* radio : {RadioButtonBoatMeasurements, RadioButtonSailMeasurements})
        connect(radio, &QRadioButton::clicked, this, [this] {
            if (f_interfaceConnected)
                UpdateLayout();
        });
}

void SailFormBase::AddModeRadioButtons(QWidget* p_panel, QGridLayout* p_grid, int p_row) {
    RadioButtonModeIJPE = new QRadioButton(QStringLiteral("Quotation mode"), p_panel);
    RadioButtonMeasurementMode = new QRadioButton(QStringLiteral("Measurement mode"), p_panel);
    auto* mode_group = new QButtonGroup(p_panel);
    mode_group->addButton(RadioButtonModeIJPE);
    mode_group->addButton(RadioButtonMeasurementMode);
    RadioButtonMeasurementMode->setChecked(true);
    p_grid->addWidget(RadioButtonModeIJPE, p_row, 0, 1, 2);
    p_grid->addWidget(RadioButtonMeasurementMode, p_row, 2, 1, 2);
    for (QRadioButton* radio : {RadioButtonModeIJPE, RadioButtonMeasurementMode})
        connect(radio, &QRadioButton::clicked, this, [this] { MeasurementModeClick(); });
}

void SailFormBase::AddCommentsPanel() {
    QGridLayout* grid = nullptr;
    PanelComments = new_form_panel(PanelColumn, QStringLiteral("Additional measurements or comments"), grid);
    MemoComment = new QPlainTextEdit(PanelComments);
    MemoComment->setFixedHeight(90);
    grid->addWidget(MemoComment, 1, 0, 1, 4);
}

// Both mode buttons lead here, and the test lets the reminder appear only for measurement mode.
// Clicking that button again while it is checked repeats the message.
void SailFormBase::MeasurementModeClick() {
    if (f_interfaceConnected && !RadioButtonModeIJPE->isChecked())
        ShowMessage("Please check that you don't leave some estimated measurements.");
}

void SailFormBase::CustomLeechRoachClick() {
    if (!f_interfaceConnected)
        return;
    // Both fields are overwritten whichever way the box goes, so typed values are lost: ticking
    // gives 0.000 and 0.000, clearing gives 0.000 and -1.0. The early return above keeps this from
    // wiping values during a load.
    UpdateLayout();
    LabeledEditLeechRoachMaxCamberValue->setText(QStringLiteral("0.000"));
    LabeledEditLeechRoachMaxCamberPosition->setText(
        CheckBoxCustomLeechRoach->isChecked() ? QStringLiteral("0.000") : QStringLiteral("-1.0"));
}

void SailFormBase::initSize(int32_t p_height) {
    fit_column_spacer(PanelColumn, PanelSpacer, p_height);
}

// Panels enter the column in the order given, with the spacer after them. Call this after the
// AddPicture calls, since a picture added later would land behind the stretch.
void SailFormBase::FinishColumn(std::initializer_list<QWidget*> p_panels) {
    for (QWidget* panel : p_panels)
        f_column->addWidget(panel);
    f_column->addWidget(PanelSpacer);
    f_pictures->addStretch(1);
}

void SailFormBase::AddPicture(QWidget* p_picture) {
    f_pictures->addWidget(p_picture);
}

// eventFilter sees only objects it is installed on, so a control not listed here does not react to
// the sample click.
void SailFormBase::WatchSampleClicks(std::initializer_list<QWidget*> p_controls) {
    for (QWidget* control : p_controls)
        control->installEventFilter(this);
}

void SailFormBase::FitToPage() {
    initSize(ScrollBoxMeasurements->viewport()->height());
}

void SailFormBase::showEvent(QShowEvent* p_event) {
    TFormGeometry::showEvent(p_event);
    UpdateUnitCaptions();
}

// A press on the scroll box's content refits the column, and a press with both Shift and Ctrl held
// asks for sample values for the watched widget. The cast to QMouseEvent relies on the type test
// before it. The event is passed on to the base class, so handling it here does not swallow the
// click.
bool SailFormBase::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(p_event);
        if (p_watched == ScrollBoxMeasurements->widget())
            FitToPage();
        if ((mouse->modifiers() & Qt::ShiftModifier) && (mouse->modifiers() & Qt::ControlModifier))
            FillSampleValues(qobject_cast<QWidget*>(p_watched));
    }
    return TFormGeometry::eventFilter(p_watched, p_event);
}

} // namespace tv
