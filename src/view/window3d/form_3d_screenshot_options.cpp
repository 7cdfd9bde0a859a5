/*
 * Lets the user choose how screenshots of the 3D view are taken, and keeps a list of named view
 * points. The controls are built once in code; InitFromTNSettings fills them from the settings,
 * and OK writes them back and then calls the save handler. The view points live in
 * f_listeViewPoints, with the grid as a mere picture of it: list changes redraw the grid, and
 * f_interfaceConnected keeps that redraw from being taken for user edits. Grid row r stands for
 * list index r - 1, as row 0 is the heading.
 */
#include "view/window3d/form_3d_screenshot_options.h"

#include "foundation/ui/dialogs.h"
#include "foundation/units.h"
#include "settings/tarvano_software.h"
#include "view/render/guarded.h"
#include "view/window3d/form_visu_skeleton.h"
#include "view/windows/sortable_string_grid.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tv {

namespace {

constexpr int kOptionsWidth = 380;
constexpr int kOptionsHeight = 760;
constexpr int kPanelGap = 10;
constexpr int kBottomBarHeight = 44;
constexpr int kPanelMargin = 8;

// Gives a reference, so an assignment through it changes the application's settings.
// TBXItemOKClick therefore works on a copy and assigns once.
ConfigParam3DScreenShotOptionsGroup& screenshot_settings() {
    return tarvano_software().GetSettings().f_config.Param3DScreenShotOptions;
}

// The rounded colour swatch: a press opens the colour dialog.
class ScreenshotColourShape : public QFrame {
public:
    explicit ScreenshotColourShape(QWidget* p_parent, std::function<void()> p_onPress)
        : QFrame(p_parent), f_onPress(std::move(p_onPress)) {}

protected:
    void mousePressEvent(QMouseEvent* p_event) override {
        if (p_event->button() == Qt::LeftButton && f_onPress)
            f_onPress();
    }

private:
    std::function<void()> f_onPress;
};

// Makes a panel with a bold title and hands its layout back through pv_layout for the caller's
// rows. The height is fixed because StackPanels places the panels by their height, with no outer
// layout to size them.
QFrame* screenshot_panel(QWidget* p_parent, const char* p_name, const char* p_title, int p_height,
                         QVBoxLayout*& pv_layout) {
    auto* panel = new QFrame(p_parent);
    panel->setObjectName(p_name);
    panel->setFixedHeight(p_height);
    pv_layout = new QVBoxLayout(panel);
    pv_layout->setContentsMargins(0, 0, 0, 0);
    pv_layout->setSpacing(4);
    auto* title = new QLabel(p_title, panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    pv_layout->addWidget(title);
    return panel;
}

QLineEdit* screenshot_edit(QWidget* p_parent, const char* p_name) {
    auto* edit = new QLineEdit(p_parent);
    edit->setObjectName(p_name);
    edit->setFixedWidth(70);
    return edit;
}

// A caption with its edit on one line.
QHBoxLayout* labelled_row(QWidget* p_parent, const char* p_caption, QWidget* p_control) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(p_caption, p_parent));
    row->addWidget(p_control);
    row->addStretch(1);
    return row;
}

// An integer from a control's text, or nothing when the text is not one.
bool read_int_text(const QLineEdit& p_edit, int32_t& pv_value) {
    // Parses into a local so that pv_value is written only on success. Callers put the fallback in
    // pv_value first: with 150 there, the text "abc" leaves 150 and " 42 " gives 42.
    int32_t value = 0;
    int32_t error = 0;
    text_to_int_checked(p_edit.text().trimmed().toStdString(), value, error);
    if (error != 0)
        return false;
    pv_value = value;
    return true;
}

} // namespace

// Ends with a dialog showing built-in defaults, such as 150 by 200 pixels and quality 75. The
// stored settings appear only after InitFromTNSettings, which is not called here, and the save
// handler starts empty, so it has to be set after construction.
TForm3DScreenshotOptions::TForm3DScreenshotOptions(TFormVisuSkeleton* p_visuSkeleton, QWidget* p_parent)
    : QDialog(p_parent), f_visuSkeleton(p_visuSkeleton) {
    setObjectName("Form3DScreenshotOptions");
    setWindowTitle("3D View screenshot options");
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setFixedSize(kOptionsWidth, kOptionsHeight);
    BuildControls();
    // FormCreate
    f_OnSave3DViewScreenshots = nullptr;
    f_interfaceConnected = true;
    StackPanels();
    RefreshViewPointGrid();
}

TForm3DScreenshotOptions::~TForm3DScreenshotOptions() = default;

void TForm3DScreenshotOptions::BuildControls() {
    f_topPart = new QWidget(this);
    f_topPart->setObjectName("PanelTop");
    auto* top = new QVBoxLayout(f_topPart);
    top->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, 0);
    top->setSpacing(4);
    top->addWidget(new QLabel("Screenshot mode:", f_topPart));
    // The three radio buttons share one parent, which makes Qt treat them as one exclusive group.
    // Moving one to another parent would let two modes be checked at once.
    f_radioSingle = new QRadioButton("Single screenshot", f_topPart);
    f_radioSingle->setObjectName("RadioButtonSingleScreenshot");
    f_radioSingle->setChecked(true);
    f_radioRotating = new QRadioButton("Rotating 3D view screenshots", f_topPart);
    f_radioRotating->setObjectName("RadioButtonRotatingScreenshots");
    f_radioCustom = new QRadioButton("Custom view points screenshots", f_topPart);
    f_radioCustom->setObjectName("RadioButtonCustomViewPoints");
    top->addWidget(f_radioSingle);
    top->addWidget(f_radioRotating);
    top->addWidget(f_radioCustom);
    f_editRotationStep = screenshot_edit(f_topPart, "EditRotationStep");
    top->addLayout(labelled_row(f_topPart, "Rotation step (°):", f_editRotationStep));
    f_editNbFrames = screenshot_edit(f_topPart, "EditNbFramesPerViewPointSwitch");
    top->addLayout(labelled_row(f_topPart, "Nb. frames per view point transition", f_editNbFrames));
    top->addWidget(new QLabel("View points:", f_topPart));
    f_gridBar = new QToolBar(f_topPart);
    f_gridBar->setObjectName("TBXToolbarViewPoints");
    f_itemAdd = f_gridBar->addAction("+");
    f_itemAdd->setObjectName("TBXItemAddViewPoint");
    f_itemAdd->setToolTip("Add a view point");
    f_itemDelete = f_gridBar->addAction("--");
    f_itemDelete->setObjectName("TBXItemDeleteViewPoint");
    f_itemDelete->setToolTip("Delete selected view point");
    top->addWidget(f_gridBar);
    f_grid = new TSortableStringGrid(f_topPart);
    f_grid->setObjectName("SortableStringGridViewPoints");
    f_grid->SetColCount(2);
    f_grid->SetFixedCols(0);
    // A heading and one data row are the smallest grid used, the same minimum that
    // RefreshViewPointGrid keeps for an empty list.
    f_grid->SetRowCount(2);
    f_grid->SetFixedRows(1);
    f_grid->SetEditing(true);
    f_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    f_grid->setColumnWidth(0, 40);
    f_grid->setColumnWidth(1, 260);
    // The stretch gives the grid whatever height the top part has left, so it grows when
    // StackPanels finds a panel hidden.
    top->addWidget(f_grid, 1);

    // One variable serves all the panels. Each screenshot_panel call overwrites it, so a panel's
    // rows must be added before the next panel is made.
    QVBoxLayout* layout = nullptr;
    f_panelAnimation =
        screenshot_panel(this, "TBXAlignmentPanelAnimationParameters", "Animation parameters:", 52, layout);
    f_editAnimationDuration = screenshot_edit(f_panelAnimation, "EditAnimationDuration");
    layout->addLayout(labelled_row(f_panelAnimation, "Animation duration (ms):", f_editAnimationDuration));

    f_panelBackground =
        screenshot_panel(this, "TBXAlignmentPanelBackgroundColor", "Background color:", 70, layout);
    auto* colourRow = new QHBoxLayout;
    f_shape = new ScreenshotColourShape(f_panelBackground, [this] {
        run_guarded("", "choosing the background colour", [this] { ShapeBackGroundColorMouseDown(); });
    });
    f_shape->setObjectName("ShapeBackGroundColor");
    f_shape->setFixedSize(40, 40);
    f_shape->setCursor(Qt::PointingHandCursor);
    colourRow->addWidget(f_shape);
    auto* colourText =
        new QLabel("Select a background color that will be used as the transparent color for the GIF files",
                   f_panelBackground);
    colourText->setWordWrap(true);
    colourRow->addWidget(colourText, 1);
    layout->addLayout(colourRow);

    f_panelSize = screenshot_panel(this, "TBXAlignmentPanelSize", "Screenshot size:", 52, layout);
    auto* sizeRow = new QHBoxLayout;
    f_editWidth = screenshot_edit(f_panelSize, "EditWidth");
    f_editWidth->setText("150");
    f_editHeight = screenshot_edit(f_panelSize, "EditHeight");
    f_editHeight->setText("200");
    f_buttonSet = new QPushButton("Set", f_panelSize);
    f_buttonSet->setObjectName("ButtonSet3DViewFormSize");
    f_buttonSet->setToolTip("Adjust the 3D view window size to the specified values");
    // Push buttons in a dialog are auto-default unless told otherwise and would take the Enter key
    // when focused. With this off here and on Cancel, Enter goes to Ok.
    f_buttonSet->setAutoDefault(false);
    sizeRow->addWidget(new QLabel("Width (px)", f_panelSize));
    sizeRow->addWidget(f_editWidth);
    sizeRow->addWidget(new QLabel("Height (px)", f_panelSize));
    sizeRow->addWidget(f_editHeight);
    sizeRow->addWidget(f_buttonSet);
    sizeRow->addStretch(1);
    layout->addLayout(sizeRow);

    f_panelFileFormat = screenshot_panel(this, "TBXAlignmentPanelFileFormat", "File format:", 46, layout);
    auto* formatRow = new QHBoxLayout;
    f_checkJPG = new QCheckBox("JPG(s)", f_panelFileFormat);
    f_checkJPG->setObjectName("CheckBoxJPG");
    f_checkGIF = new QCheckBox("GIF(s)", f_panelFileFormat);
    f_checkGIF->setObjectName("CheckBoxGIF");
    f_checkAnimatedGIF = new QCheckBox("Animated GIF", f_panelFileFormat);
    f_checkAnimatedGIF->setObjectName("CheckBoxAnimatedGIF");
    // Only JPEG pictures are written: the GIF choices would promise files that never come. Their
    // settings keep their values.
    f_checkGIF->hide();
    f_checkAnimatedGIF->hide();
    formatRow->addWidget(f_checkJPG);
    formatRow->addWidget(f_checkGIF);
    formatRow->addWidget(f_checkAnimatedGIF);
    formatRow->addStretch(1);
    layout->addLayout(formatRow);

    f_panelJpeg = screenshot_panel(this, "TBXAlignmentPanelJpegOptions", "Jpeg options:", 76, layout);
    layout->addWidget(new QLabel("Image quality:", f_panelJpeg));
    auto* qualityRow = new QHBoxLayout;
    f_trackBar = new QSlider(Qt::Horizontal, f_panelJpeg);
    f_trackBar->setObjectName("TrackBarJpegQuality");
    f_trackBar->setRange(0, 100);
    f_trackBar->setValue(75);
    f_trackBar->setTickInterval(5);
    f_trackBar->setTickPosition(QSlider::TicksBelow);
    // The label gets its text by hand because the slider's value is set before valueChanged is
    // connected further down.
    f_labelQuality = new QLabel("75", f_panelJpeg);
    f_labelQuality->setObjectName("LabelJpegQuality");
    f_labelQuality->setMinimumWidth(28);
    qualityRow->addWidget(new QLabel("Low", f_panelJpeg));
    qualityRow->addWidget(f_trackBar, 1);
    qualityRow->addWidget(new QLabel("High", f_panelJpeg));
    qualityRow->addWidget(f_labelQuality);
    layout->addLayout(qualityRow);

    f_bottomBar = new QWidget(this);
    f_bottomBar->setObjectName("PanelBottom");
    auto* bottom = new QHBoxLayout(f_bottomBar);
    bottom->setContentsMargins(kPanelMargin, 6, kPanelMargin, 6);
    bottom->addStretch(1);
    f_buttonCancel = new QPushButton("Cancel", f_bottomBar);
    f_buttonCancel->setObjectName("TBXItemCancel");
    f_buttonCancel->setAutoDefault(false);
    f_buttonOk = new QPushButton("Ok", f_bottomBar);
    f_buttonOk->setObjectName("TBXItemOK");
    f_buttonOk->setDefault(true);
    bottom->addWidget(f_buttonCancel);
    bottom->addWidget(f_buttonOk);

    // Wraps a handler so that it runs through run_guarded with a description of the action. The
    // closure keeps just the pointer p_what, so the text must outlive the connection, as the
    // string literals below do.
    const auto guarded = [](const char* p_what, std::function<void()> p_work) {
        return [p_what, work = std::move(p_work)] { run_guarded("", p_what, work); };
    };
    QObject::connect(f_buttonOk, &QPushButton::clicked, this,
                     guarded("storing the screenshot options", [this] { TBXItemOKClick(); }));
    QObject::connect(f_buttonCancel, &QPushButton::clicked, this, [this] { TBXItemCancelClick(); });
    QObject::connect(f_buttonSet, &QPushButton::clicked, this,
                     guarded("sizing the 3D view", [this] { ButtonSet3DViewFormSizeClick(); }));
    QObject::connect(f_trackBar, &QSlider::valueChanged, this, [this] { TrackBarJpegQualityChange(); });
    QObject::connect(f_itemAdd, &QAction::triggered, this,
                     guarded("adding a viewpoint", [this] { TBXItemAddViewPointClick(); }));
    QObject::connect(f_itemDelete, &QAction::triggered, this,
                     guarded("deleting a viewpoint", [this] { TBXItemDeleteViewPointClick(); }));
    // Edits typed in the grid come back here with the cell's column and row; the handler decides
    // whether they concern a view point.
    f_grid->SetOnUserChangedCell(
        [this](TSortableStringGrid&, int32_t p_col, int32_t p_row, const std::string& p_value) {
            run_guarded("", "renaming a viewpoint",
                        [&] { SortableStringGridViewPointsSetEditText(p_col, p_row, p_value); });
        });
}

// Places the panels upwards from the bottom bar and gives the rest to the top part. With all shown
// in a height of 760, the bar starts at 716, the JPEG panel at 716 - 76 - 10 = 630, then 574, 512,
// 432 and 370, which leaves the top part 360 high. It must run again after a panel is shown or
// hidden.
void TForm3DScreenshotOptions::StackPanels() {
    f_bottomBar->setGeometry(0, height() - kBottomBarHeight, width(), kBottomBarHeight);
    int top = f_bottomBar->y();
    // Bottom first; a hidden panel leaves no hole.
    for (QFrame* panel : {f_panelJpeg, f_panelFileFormat, f_panelSize, f_panelBackground, f_panelAnimation}) {
        // isHidden is true only for panels hidden themselves. isVisible would be false for all of
        // them while the dialog is not yet on screen, and the constructor's call would place none.
        if (panel->isHidden())
            continue;
        top = top - panel->height() - kPanelGap;
        panel->setGeometry(kPanelMargin, top, width() - 2 * kPanelMargin, panel->height());
    }
    f_topPart->setGeometry(0, 0, width(), std::max(top - kPanelGap, 0));
}

// Each showing starts as not confirmed, so a flag left by an earlier OK does not survive. The
// dialog is also centred again on the primary screen's available area, using the frame's size so
// that the title bar counts.
void TForm3DScreenshotOptions::showEvent(QShowEvent* p_event) {
    // FormShow
    f_SortieOk = false;
    StackPanels();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    QDialog::showEvent(p_event);
}

// f_shapeColor is the value that OK stores; the swatch just displays it. The style rule selects by
// object name, so it must match the name given in BuildControls, or the swatch loses its colour.
void TForm3DScreenshotOptions::SetShapeColor(const QColor& p_color) {
    f_shapeColor = p_color;
    f_shape->setStyleSheet(
        QString("QFrame#ShapeBackGroundColor { background-color: %1; border: 1px solid black; "
                "border-radius: 10px; }")
            .arg(p_color.name()));
}

void TForm3DScreenshotOptions::InitFromTNSettings() {
    const ConfigParam3DScreenShotOptionsGroup& options = screenshot_settings();
    // Qt ignores unchecking the checked button of an exclusive group, so it is the call with true
    // that moves the choice. A stored mode outside 0 to 2 leaves the previous button checked.
    f_radioSingle->setChecked(options.ScreenShotMode == 0);
    f_radioRotating->setChecked(options.ScreenShotMode == 1);
    f_radioCustom->setChecked(options.ScreenShotMode == 2);
    f_editAnimationDuration->setText(QString::number(options.AnimationDuration));
    f_editRotationStep->setText(
        QString::fromStdString(format_measure(TU_DEGRE, TU_DEGRE, TM_ANGLE, options.RotationStepDegree,
                                              tarvano_software().GetDigitsAngle(), false)));
    f_editNbFrames->setText(QString::number(options.NbFramesPerViewPointSwitch));
    f_checkJPG->setChecked(options.ExportJPG);
    f_checkGIF->setChecked(options.ExportGIF);
    f_checkAnimatedGIF->setChecked(options.ExportAnimatedGIF);
    SetShapeColor(QColor(options.BackgroundColorR, options.BackgroundColorG, options.BackgroundColorB));
    f_editWidth->setText(QString::number(options.ImageWidth));
    f_editHeight->setText(QString::number(options.ImageHeight));
    StackPanels();
    f_trackBar->setValue(options.JpegQuality);
    // Called directly because setValue emits nothing when the value is unchanged, for instance a
    // stored 75 on a new dialog.
    TrackBarJpegQualityChange();
}

// Starts from a copy of the stored settings, so a field whose text does not parse keeps its stored
// value while the others are taken. There is no error message, and the dialog closes either way.
void TForm3DScreenshotOptions::TBXItemOKClick() {
    f_SortieOk = true;
    ConfigParam3DScreenShotOptionsGroup options = screenshot_settings();
    if (f_radioRotating->isChecked())
        options.ScreenShotMode = 1;
    else if (f_radioCustom->isChecked())
        options.ScreenShotMode = 2;
    else
        options.ScreenShotMode = 0;
    read_int_text(*f_editAnimationDuration, options.AnimationDuration);
    read_int_text(*f_editNbFrames, options.NbFramesPerViewPointSwitch);
    read_int_text(*f_editWidth, options.ImageWidth);
    read_int_text(*f_editHeight, options.ImageHeight);
    int32_t error = 0;
    // The step goes through the measure parser in degrees and is taken only when error is 0, the
    // same rule as for the integers above.
    const float step = parse_measure_checked(f_editRotationStep->text().trimmed().toStdString(), TU_DEGRE,
                                             TU_DEGRE, TM_ANGLE, options.RotationStepDegree, error);
    if (error == 0)
        options.RotationStepDegree = step;
    options.ExportJPG = f_checkJPG->isChecked();
    options.ExportGIF = f_checkGIF->isChecked();
    options.ExportAnimatedGIF = f_checkAnimatedGIF->isChecked();
    options.BackgroundColorR = static_cast<uint8_t>(f_shapeColor.red());
    options.BackgroundColorG = static_cast<uint8_t>(f_shapeColor.green());
    options.BackgroundColorB = static_cast<uint8_t>(f_shapeColor.blue());
    // The slider goes down to 0, but the stored quality starts at 1: a slider at 0 is saved as 1.
    options.JpegQuality = std::clamp(f_trackBar->value(), 1, 100);
    // The settings are replaced before the handler runs, so a handler that reads them sees the new
    // choices. The dialog closes only once the handler has returned.
    screenshot_settings() = options;
    if (f_OnSave3DViewScreenshots)
        f_OnSave3DViewScreenshots(*this);
    close();
}

// The settings stay untouched and f_SortieOk keeps the false set by showEvent. View points added,
// renamed or deleted meanwhile are not undone, since they went straight into f_listeViewPoints.
void TForm3DScreenshotOptions::TBXItemCancelClick() {
    close();
}

void TForm3DScreenshotOptions::ButtonSet3DViewFormSizeClick() {
    if (f_visuSkeleton == nullptr)
        return;
    int32_t width = 0, height = 0;
    // The current view size is the fallback for text that is not a number. For a view of 640 by
    // 480, a width of "800" and an empty height give 800 by 480. The settings are not changed
    // here.
    f_visuSkeleton->GetViewClientSize(width, height);
    read_int_text(*f_editWidth, width);
    read_int_text(*f_editHeight, height);
    f_visuSkeleton->SetClientSizeForView(width, height);
}

void TForm3DScreenshotOptions::ShapeBackGroundColorMouseDown() {
    const QColor chosen = QColorDialog::getColor(f_shapeColor, this, "Background color");
    // A cancelled colour dialog returns an invalid colour, and the old one then stays.
    if (chosen.isValid())
        SetShapeColor(chosen);
}

void TForm3DScreenshotOptions::TrackBarJpegQualityChange() {
    f_labelQuality->setText(QString::number(f_trackBar->value()));
}

void TForm3DScreenshotOptions::TBXItemAddViewPointClick() {
    if (f_visuSkeleton == nullptr)
        return;
    // The proposed name uses the count before adding, so an empty list proposes "View 0". The
    // camera is read after the name is accepted, and cancelling adds nothing.
    std::string name = "View " + std::to_string(f_listeViewPoints.GetCount());
    if (!input_query_dialog("Viewpoint name", "Enter a name for this viewpoint: ", name, 180))
        return;
    t_visuViewPoint viewPoint;
    viewPoint.viewPoint = f_visuSkeleton->GetViewer().GetViewPoint();
    viewPoint.nom = name;
    f_listeViewPoints.ajouter(viewPoint);
    RefreshViewPointGrid();
}

void TForm3DScreenshotOptions::TBXItemDeleteViewPointClick() {
    // Ends an open cell edit before the rows shift, as its row number could otherwise stand for
    // another view point.
    f_grid->SetEditorMode(false);
    int32_t top = f_grid->GetRow();
    const QList<QTableWidgetSelectionRange> ranges = f_grid->selectedRanges();
    // One view point is deleted per click, the topmost selected. Ranges starting at rows 4 and 2
    // give row 2, hence index 1. Without a selection the current row counts.
    if (!ranges.isEmpty()) {
        top = ranges.first().topRow();
        for (const QTableWidgetSelectionRange& range : ranges)
            top = std::min(top, range.topRow());
    }
    const int32_t index = top - 1;
    // Drops the heading, which gives index -1, and the blank row of an empty list, which gives 0
    // with a count of 0.
    if (index >= 0 && index < f_listeViewPoints.GetCount())
        f_listeViewPoints.supprimer(index);
    RefreshViewPointGrid();
}

void TForm3DScreenshotOptions::RefreshViewPointGrid() {
    // Writing cells could call back into the rename handler, so the flag is down until the grid is
    // filled.
    f_interfaceConnected = false;
    const int32_t count = f_listeViewPoints.GetCount();
    // One row per view point plus the heading, but at least two: 3 view points give 4 rows, none
    // gives 2.
    f_grid->SetRowCount(std::max(2, count + 1));
    f_grid->SetCells(0, 0, "#");
    f_grid->SetCells(1, 0, "Name");
    for (int32_t i = 0; i < count; ++i) {
        f_grid->SetCells(0, i + 1, std::to_string(i + 1));
        f_grid->SetCells(1, i + 1, f_listeViewPoints.get_element(i).nom);
    }
    // The blank row is cleared explicitly, or it would still show the last view point deleted.
    if (count == 0) {
        f_grid->SetCells(0, 1, "");
        f_grid->SetCells(1, 1, "");
    }
    f_interfaceConnected = true;
}

void TForm3DScreenshotOptions::SortableStringGridViewPointsSetEditText(int32_t p_col, int32_t p_row,
                                                                       const std::string& p_value) {
    const int32_t index = p_row - 1;
    // Accepts only the name column of a row backed by a view point. Text typed in the number
    // column or in the blank row of an empty list is not stored.
    if (!f_interfaceConnected || index < 0 || index >= f_listeViewPoints.GetCount() || p_col != 1)
        return;
    // Edits a copy and puts it back with set_element, so the stored camera position is kept and
    // just the name changes.
    t_visuViewPoint viewPoint = f_listeViewPoints.get_element(index);
    viewPoint.nom = p_value;
    f_listeViewPoints.set_element(index, viewPoint);
}

} // namespace tv
