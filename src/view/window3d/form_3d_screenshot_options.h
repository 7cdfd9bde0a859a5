// The options of the 3D view's screenshots: single picture, a turn of the boat in steps, or a tour
// of named viewpoints; the picture size, background colour and JPEG quality. "Ok" stores them in
// the screenshot settings and tells the owner, which then takes the pictures.
#pragma once

#include "view/render/visu_lists.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolBar;
class QAction;

namespace tv {

class TFormVisuSkeleton;
class TSortableStringGrid;

class TForm3DScreenshotOptions : public QDialog {
public:
    using TNotifyEvent = std::function<void(TForm3DScreenshotOptions& Sender)>;

    // p_visuSkeleton: the 3D view window whose size "Set" changes and whose camera "+" stores
    // (neither acts without one).
    explicit TForm3DScreenshotOptions(TFormVisuSkeleton* p_visuSkeleton, QWidget* p_parent = nullptr);
    ~TForm3DScreenshotOptions() override;
    TForm3DScreenshotOptions(const TForm3DScreenshotOptions&) = delete;
    TForm3DScreenshotOptions& operator=(const TForm3DScreenshotOptions&) = delete;

    // True once the window was closed with "Ok" (cleared when it is shown).
    bool GetSortieOk() const { return f_SortieOk; }
    TNotifyEvent GetOnSave3DViewScreenshots() const { return f_OnSave3DViewScreenshots; }
    void SetOnSave3DViewScreenshots(TNotifyEvent p_event) { f_OnSave3DViewScreenshots = std::move(p_event); }
    t_listeVisuViewPoint& GetListeViewPoints() { return f_listeViewPoints; }

    // The controls from the screenshot settings, the panels stacked up from the bottom bar.
    void InitFromTNSettings();

    // ---- handlers ----
    void TBXItemOKClick();
    void TBXItemCancelClick();
    void ButtonSet3DViewFormSizeClick();
    void ShapeBackGroundColorMouseDown();
    void TrackBarJpegQualityChange();
    void TBXItemAddViewPointClick();
    void TBXItemDeleteViewPointClick();
    void SortableStringGridViewPointsSetEditText(int32_t p_col, int32_t p_row, const std::string& p_value);
    // The grid from the viewpoint list.
    void RefreshViewPointGrid();

    // ---- controls, by their names ----
    QRadioButton* GetRadioButtonSingle() const { return f_radioSingle; }
    QRadioButton* GetRadioButtonRotating() const { return f_radioRotating; }
    QRadioButton* GetRadioButtonCustom() const { return f_radioCustom; }
    QLineEdit* GetEditRotationStep() const { return f_editRotationStep; }
    QLineEdit* GetEditNbFramesPerViewPointSwitch() const { return f_editNbFrames; }
    TSortableStringGrid* GetSortableStringGridViewPoints() const { return f_grid; }
    QFrame* GetTBXAlignmentPanelAnimationParameters() const { return f_panelAnimation; }
    QLineEdit* GetEditAnimationDuration() const { return f_editAnimationDuration; }
    QFrame* GetTBXAlignmentPanelBackgroundColor() const { return f_panelBackground; }
    QFrame* GetShapeBackGroundColor() const { return f_shape; }
    QColor GetShapeColor() const { return f_shapeColor; }
    void SetShapeColor(const QColor& p_color);
    QFrame* GetTBXAlignmentPanelSize() const { return f_panelSize; }
    QLineEdit* GetEditWidth() const { return f_editWidth; }
    QLineEdit* GetEditHeight() const { return f_editHeight; }
    QPushButton* GetButtonSet3DViewFormSize() const { return f_buttonSet; }
    QFrame* GetTBXAlignmentPanelFileFormat() const { return f_panelFileFormat; }
    QCheckBox* GetCheckBoxJPG() const { return f_checkJPG; }
    QCheckBox* GetCheckBoxGIF() const { return f_checkGIF; }
    QCheckBox* GetCheckBoxAnimatedGIF() const { return f_checkAnimatedGIF; }
    QFrame* GetTBXAlignmentPanelJpegOptions() const { return f_panelJpeg; }
    QSlider* GetTrackBarJpegQuality() const { return f_trackBar; }
    QLabel* GetLabelJpegQuality() const { return f_labelQuality; }
    QAction* GetTBXItemAddViewPoint() const { return f_itemAdd; }
    QAction* GetTBXItemDeleteViewPoint() const { return f_itemDelete; }
    QPushButton* GetTBXItemOK() const { return f_buttonOk; }
    QPushButton* GetTBXItemCancel() const { return f_buttonCancel; }

protected:
    void showEvent(QShowEvent* p_event) override;

private:
    void BuildControls();
    // The panels from the bottom bar upwards, 10 pixels apart, and the grid above them.
    void StackPanels();

    TFormVisuSkeleton* f_visuSkeleton = nullptr;
    bool f_SortieOk = false;
    bool f_interfaceConnected = true;
    TNotifyEvent f_OnSave3DViewScreenshots;
    t_listeVisuViewPoint f_listeViewPoints;
    QColor f_shapeColor;

    QWidget* f_topPart = nullptr;
    QRadioButton* f_radioSingle = nullptr;
    QRadioButton* f_radioRotating = nullptr;
    QRadioButton* f_radioCustom = nullptr;
    QLineEdit* f_editRotationStep = nullptr;
    QLineEdit* f_editNbFrames = nullptr;
    QToolBar* f_gridBar = nullptr;
    QAction* f_itemAdd = nullptr;
    QAction* f_itemDelete = nullptr;
    TSortableStringGrid* f_grid = nullptr;
    QFrame* f_panelAnimation = nullptr;
    QLineEdit* f_editAnimationDuration = nullptr;
    QFrame* f_panelBackground = nullptr;
    QFrame* f_shape = nullptr;
    QFrame* f_panelSize = nullptr;
    QLineEdit* f_editWidth = nullptr;
    QLineEdit* f_editHeight = nullptr;
    QPushButton* f_buttonSet = nullptr;
    QFrame* f_panelFileFormat = nullptr;
    QCheckBox* f_checkJPG = nullptr;
    QCheckBox* f_checkGIF = nullptr;
    QCheckBox* f_checkAnimatedGIF = nullptr;
    QFrame* f_panelJpeg = nullptr;
    QSlider* f_trackBar = nullptr;
    QLabel* f_labelQuality = nullptr;
    QWidget* f_bottomBar = nullptr;
    QPushButton* f_buttonCancel = nullptr;
    QPushButton* f_buttonOk = nullptr;
};

} // namespace tv
