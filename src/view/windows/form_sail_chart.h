// The sail chart window: one sail crossover chart (zones and curves over true wind angle and true
// wind speed) drawn in the 2D chart control, in Cartesian or polar coordinates, edited with the
// mouse and a tool panel, opened, imported and saved as .sc or XML files. The same window shows a
// project's chart read-only once SetModeLectureSeule has been called.
//
// Chart coordinates are (TWA in degrees, TWS in knots) in both modes: in polar mode the chart
// control turns them into its plane, and the pointer is turned back with CanvasToReel then
// ReelToPolaire.
#pragma once

#include "boat/project/sail_chart.h"
#include "curves/listes_polygones.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "view/drawing2d/graphic_editor32.h"

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;
class QToolBar;
class QToolButton;

namespace tv {

// The window's commands, each made once by BuildToolPanel; their object names stay the commands'
// names. "Select" and "Group filter" are menus rebuilt as they open.
struct SailChartCommands {
    QAction* openChart = nullptr;
    QAction* saveChart = nullptr;
    QAction* importChart = nullptr;
    QAction* newSailZone = nullptr;
    QAction* newCurve = nullptr;
    QAction* deleteSailZone = nullptr;
    QAction* lock = nullptr;
    QAction* copyToClipboard = nullptr;
    QAction* clipboardInfoForAdmin = nullptr;
    QMenu* selectZone = nullptr;
    QMenu* groupFilter = nullptr;
    QAction* groupFilterSelectAll = nullptr;
    QAction* groupFilterSelectNone = nullptr;
    QAction* help = nullptr;
};

class TFormSailChart : public QWidget {
public:
    explicit TFormSailChart(QWidget* p_parent = nullptr);
    ~TFormSailChart() override;
    TFormSailChart(const TFormSailChart&) = delete;
    TFormSailChart& operator=(const TFormSailChart&) = delete;

    // ---- what other windows call ----
    // Read-only presentation, for good: locked, zones not selectable, tool panel hidden, no
    // frame, close button and left sizing strip shown; the selection and the coordinate tab are
    // taken from the chart held now.
    void SetModeLectureSeule();
    // Shows or hides the line telling the user to close the window to keep the chart.
    void ShowCloseMessage(bool p_show);
    // Rebuilds every element of the chart control from the chart and refreshes the tool panel.
    void Dessiner();
    // The chart drawn at the control's size on opaque white with a framing of its own: mode 0
    // writes it as a JPEG file (quality 90), mode 1 puts it on the clipboard, others do nothing.
    // Always 1; a file that cannot be written is told to the user.
    int32_t SaveSailChartPicture(int32_t p_mode, const std::string& destFilename);

    // Reads a .sc or .xml file into a new chart; then its zones are appended (import) or replace
    // the chart's (selection and coordinate tab from the file). A file that cannot be read leaves
    // everything as it was and is told to the user. No redraw.
    void LoadChartFromFile(const std::string& p_fileName, bool p_import);
    // Writes the chart: XML for a ".xml" name (any case), else the binary stream with that
    // stamp, through a temporary file; the folder is created when missing. False, with the
    // reason told to the user, when nothing could be written.
    bool SaveChartToFile(const std::string& p_fileName, const std::string& p_stamp);
    // Dropped files: one is opened or imported as the user answers, several are all imported.
    void DropFiles(const std::vector<std::string>& p_files);

    // Visible, and the group filter empty or holding the zone's group (any case).
    bool IsZoneShown(const t_ZoneSailChart& p_zone) const;
    // Where a zone's or curve's label goes, in chart coordinates: p_outline is the item's
    // oriented outline copy, p_obstacles the copies of the shown zones (by identity).
    static t_vect2 ComputeZoneLabelPosition(int32_t p_typeZone, const t_polygone_2d& p_outline,
                                            const std::vector<const t_polygone_2d*>& p_obstacles);
    // Alt toggles a point's kind, Ctrl deletes it, no modifier moves it to p_pos, Shift with no
    // point inserts p_pos into the nearest control-polygon segment. Nothing when locked.
    void EditControlPoint(int32_t p_zone, int32_t p_point, Qt::KeyboardModifiers p_shift, t_vect2 p_pos);
    // Polar and orthonormal on tab 1, Cartesian on tab 0; then the view is framed afresh.
    void ApplyCoordinateMode();

    // ---- the chart control's pointer hooks ----
    void GraphicEditorMouseDown(Qt::MouseButtons p_button, Qt::KeyboardModifiers p_shift, int p_x, int p_y);
    void GraphicEditorMouseMove(Qt::MouseButtons p_buttons, Qt::KeyboardModifiers p_shift, int p_x, int p_y);
    void GraphicEditorMouseUp(Qt::MouseButtons p_button, Qt::KeyboardModifiers p_shift, int p_x, int p_y);
    bool GraphicEditorMouseWheel(Qt::KeyboardModifiers p_shift, int p_wheelDelta, QPoint p_mousePos);

    // ---- commands ----
    void TBXItemOpenChartClick();
    void TBXItemSaveChartClick();
    void TBXItemImportChartClick();
    void TBXItemNewSailZoneClick();
    void TBXItemNewCurveClick();
    void TBXItemDeleteSailZoneClick();
    void TBXItemLockClick();
    void TBXItemCopyToClipboardClick();
    void TBXItemGetClipboardInfoForAdminClick();
    void TBXItemGroupFilterSelectAllClick();
    void TBXItemGroupFilterSelectNoneClick();
    void TBXItemHelpClick();
    // The "Select" and "Group filter" menus rebuilt as they open.
    void TBXSubmenuItemSelectZonePopup();
    void TBXSubmenuItemGroupFilterPopup();
    // The group combo's items: the usual groups and every zone's group, sorted.
    void ComboBoxGroupDropDown();
    // The label offset of the primary selection moved one pixel (dx, dy).
    void MoveText(int p_dx, int p_dy);

    TGraphicEditor32& GetGraphicEditor() { return *f_graphicEditor; }
    const SailChartCommands& GetCommands() const { return f_commands; }
    QTabBar* GetTabControlGraphMode() const { return f_tabGraphMode; }

    // ---- window state ----
    std::unique_ptr<t_SailChart> f_SailChart;
    t_liste_indice f_listeZoneSelected;
    std::vector<std::string> f_listeZoneGroupFilter;
    t_liste_polygone_2d f_listePolydessin;
    t_selectionGraphicEditor f_selection;
    int32_t f_idZoneOver = -1;
    int32_t f_idZoneOverOnMouseDown = -1;
    t_vect2 f_oldPos{0.0f, 0.0f};
    int32_t f_oldX = 0;
    int32_t f_oldY = 0;
    int32_t f_oldXMouseDown = 0;
    int32_t f_oldYMouseDown = 0;
    bool f_deplaceZone = false;
    bool f_ZoneAjouteeASelectionLorsMouseDown = false;
    bool f_locked = false;
    bool f_zoneSelectionAllowed = true;
    bool f_interfaceConnected = false;

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;
    void dragEnterEvent(QDragEnterEvent* p_event) override;
    void dropEvent(QDropEvent* p_event) override;

private:
    void BuildControls();
    void BuildToolPanel(QWidget& p_panel);
    void SetUpGraphicEditor();
    void RefreshToolPanel();
    // The primary selection's zone, or null.
    t_ZoneSailChart* SelectedZone() const;
    // The first shown zone (not a curve) whose outline holds the chart point, or -1.
    int32_t ZoneAt(t_vect2 p_pos);
    // A pixel of the chart control in chart coordinates.
    t_vect2 PointerToChart(int p_x, int p_y);
    void SelectOnly(int32_t p_zone);
    bool IsSelected(int32_t p_zone) const { return f_listeZoneSelected.indice(p_zone) >= 0; }
    void ResetSelectionRecord();
    void AddNewItem(bool p_curve);
    void ChooseColour(bool p_textColour);
    void ShowPanelColour(QFrame* p_shape, QColor p_colour);
    // Runs a handler; what it raises is told to the user, never leaves the handler.
    void Guarded(const char* p_what, const std::function<void()>& p_work);

    TGraphicEditor32* f_graphicEditor = nullptr;
    QWidget* f_panelTools = nullptr;
    QToolBar* f_toolbar = nullptr;
    QToolBar* f_toolbarView = nullptr;
    QLabel* f_closeMessage = nullptr;
    SailChartCommands f_commands;
    QLineEdit* f_editSailID = nullptr;
    QComboBox* f_comboGroup = nullptr;
    QFrame* f_shapeZoneColor = nullptr;
    QFrame* f_shapeTextColor = nullptr;
    QLabel* f_labelT1 = nullptr;
    QLabel* f_labelT2 = nullptr;
    QCheckBox* f_checkVisible = nullptr;
    QComboBox* f_comboStyle = nullptr;
    QToolButton* f_moveUp = nullptr;
    QToolButton* f_moveDown = nullptr;
    QToolButton* f_moveLeft = nullptr;
    QToolButton* f_moveRight = nullptr;
    QTabBar* f_tabGraphMode = nullptr;
    QPushButton* f_buttonClose = nullptr;
    QWidget* f_panelLeft = nullptr;
    QColor f_zoneShapeColour{Qt::white};
    QColor f_textShapeColour{Qt::black};
    // A drag on the left strip of a window that is not top-level: the pointer's global x and
    // the width and right edge at the press.
    bool f_sizingLeft = false;
    int f_sizingStartX = 0;
    int f_sizingStartWidth = 0;
};

} // namespace tv
