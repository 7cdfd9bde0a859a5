/*
 * Shows a world map in a 2D drawing control and turns pointer positions on it into longitude and
 * latitude. A press or left drag goes to PickAt, which converts the pixel to drawing coordinates
 * and then to degrees, stores them in f_GPSPosition, calls the owner back and redraws. MAJ
 * rebuilds the whole drawing from f_GPSPosition and f_Bitmap, so the position has to be set before
 * the window is shown. The window's placement is read from the settings on construction and
 * written back on destruction.
 */
#include "view/windows/form_world_position.h"

#include "curves/polygone_2d.h"
#include "platform/notifier.h"
#include "settings/tarvano_software.h"
#include "view/drawing2d/graphic_editor32.h"
#include "view/render/guarded.h"
#include "view/window_placement.h"

#include <QFile>
#include <QKeySequence>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

// The map is compiled into this static library: registered before its first use.
static void register_world_map_resource() {
    // The macro declares a function of the global namespace, so this helper has to stay outside
    // namespace tv.
    Q_INIT_RESOURCE(world_map);
}

namespace tv {

namespace {

constexpr const char* kWorldPositionRecordName = "confFormWorldPosition";
constexpr int kWorldPositionWidth = 720;
constexpr int kWorldPositionHeight = 400;
// The least range the drawing shows, as for any picture in the drawing control.
constexpr int kWorldMapMinRange = 300;
// Red, the red in the low byte as the drawing control's colours have it.
constexpr TColor kWorldMarkerColour = 0x0000FF;
// Dark grey around the map.
constexpr uint32_t kWorldBackground = 0xFF404040u;

// A map that does not decode gives a null image of size 0 x 0, which the size limits in
// DrawingToPosition and MAJ allow for.
QImage decode_world_map() {
    register_world_map_resource();
    QImage picture(":/jpg_worldmap", "JPG");
    return picture.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TFormWorldPosition::TFormWorldPosition(QWidget* p_parent)
    : QWidget(p_parent, Qt::Tool), f_cadre(std::make_unique<t_polygone_2d>()) {
    setObjectName("FormWorldPosition");
    setWindowTitle("Click on the map to define your position...");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    f_graphicEditor = new TGraphicEditor32(this);
    f_graphicEditor->setObjectName("GraphicEditor32WorldMap");
    TGraphicEditor32& editor = *f_graphicEditor;
    editor.SetOrthonorme(true);
    editor.SetDessinerLaGrille(false);
    editor.SetDessinerLesAxes(false);
    editor.SetDessinerLesAbscisses(false);
    editor.SetDessinerLesOrdonnees(false);
    editor.SetDessinerUnCadre(false);
    editor.SetMarge(0);
    editor.SetCouleurFond(kWorldBackground);
    editor.SetCadrageHistorique(false);
    layout->addWidget(f_graphicEditor, 1);
    close_on_escape(*this);

    // A plain press picks with whichever button; while moving, the left button must be held.
    editor.SetOnMouseDown(
        [this](TGraphicEditor32&, Qt::MouseButtons, Qt::KeyboardModifiers, int p_x, int p_y) {
            run_guarded("world position: ", "picking a position", [&] { PickAt(p_x, p_y); });
        });
    editor.SetOnMouseMove(
        [this](TGraphicEditor32&, Qt::MouseButtons p_buttons, Qt::KeyboardModifiers, int p_x, int p_y) {
            if (p_buttons.testFlag(Qt::LeftButton))
                run_guarded("world position: ", "picking a position", [&] { PickAt(p_x, p_y); });
        });
    editor.SetOnMouseWheel([this](TGraphicEditor32&, Qt::KeyboardModifiers, int p_delta, QPoint p_pos) {
        // Starts false, so the wheel counts as handled only when MouseWheel has returned true.
        bool handled = false;
        run_guarded("world position: ", "zooming", [&] { handled = MouseWheel(p_delta, p_pos); });
        return handled;
    });

    const WindowBounds bounds =
        window_bounds_from_record(tarvano_software().GetSettings().f_config.confWindows.confFormWorldPosition,
                                  {350, 150, kWorldPositionWidth, kWorldPositionHeight});
    setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    f_Bitmap = decode_world_map();
}

TFormWorldPosition::~TFormWorldPosition() {
    // An exception leaving a destructor would end the program, so the settings are written under
    // the guard.
    run_guarded("world position: ", "storing the window placement", [this] {
        // The size goes first and then y before x, unlike the left, top, width, height order of
        // setGeometry.
        tarvano_software().GetSettings().SetConfigWindow(kWorldPositionRecordName, width(), height(), y(),
                                                         x(), isVisible());
    });
}

// Linear in both axes, with latitude -90 at y 0. On a 720 x 360 map, longitude 90 gives 270 / 360
// * 720 = 540 and latitude 45 gives 135 / 180 * 360 = 270.
t_vect2 TFormWorldPosition::PositionToDrawing(t_vect2 p_position) const {
    return {(p_position[0] + 180.0f) / 360.0f * static_cast<float>(f_Bitmap.width()),
            (p_position[1] + 90.0f) / 180.0f * static_cast<float>(f_Bitmap.height())};
}

// The inverse of PositionToDrawing, without clamping: on a map 720 wide, x 540 gives 90 and x 756
// gives 198. A size of at least 1 avoids dividing by zero when there is no map.
t_vect2 TFormWorldPosition::DrawingToPosition(t_vect2 p_drawing) const {
    const float width = static_cast<float>(std::max(f_Bitmap.width(), 1));
    const float height = static_cast<float>(std::max(f_Bitmap.height(), 1));
    return {p_drawing[0] / width * 360.0f - 180.0f, p_drawing[1] / height * 180.0f - 90.0f};
}

void TFormWorldPosition::MAJ(bool p_recadre) {
    TGraphicEditor32& editor = *f_graphicEditor;
    // The outline and the marker are added anew on each call, so without emptying the list the
    // earlier markers would stay on the map.
    editor.GetListeElements().vider();
    editor.GetBitmapFond() = f_Bitmap;
    editor.SetUseBitmapFond(true);
    if (p_recadre) {
        // Done on request only, so that a redraw after a pick keeps the user's zoom. A 1024 x 512
        // map gives the range 1024 x 512, a 250 x 100 one 300 x 300.
        editor.SetminXminY({0.0f, 0.0f});
        editor.SetmaxXmaxY({static_cast<float>(std::max(f_Bitmap.width(), kWorldMapMinRange)),
                            static_cast<float>(std::max(f_Bitmap.height(), kWorldMapMinRange))});
    }
    const auto w = static_cast<float>(f_Bitmap.width());
    const auto h = static_cast<float>(f_Bitmap.height());
    f_cadre->vider();
    // The first corner is repeated at the end to close the outline.
    for (const t_vect2& corner : {t_vect2{0, 0}, t_vect2{w, 0}, t_vect2{w, h}, t_vect2{0, h}, t_vect2{0, 0}})
        f_cadre->Ajouter(corner);
    t_GraphicElement outline = GraphicElementParDefaut;
    // A plain pointer: f_cadre keeps ownership, and its polygon must live as long as the drawing
    // list refers to it.
    outline.ListePoints = f_cadre.get();
    outline.DessinerPointControle = false;
    editor.GetListeElements().ajouter(outline);

    t_GraphicElement marker = GraphicElementParDefaut;
    marker.DessinerCourbe = false;
    marker.DessinerPointControle = false;
    marker.DessinerCentre = true;
    marker.Centre = PositionToDrawing(f_GPSPosition);
    marker.TaillePoint = 3.0f;
    marker.CouleurPoints = kWorldMarkerColour;
    marker.CouleurCourbe = kWorldMarkerColour;
    editor.GetListeElements().ajouter(marker);
    editor.Retracer(true);
}

void TFormWorldPosition::TriggerUpdateGPSPosition() {
    if (f_OnUpdatePosition)
        f_OnUpdatePosition(*this);
}

// The window is both the shortcut's parent and the connection's context, so the captured reference
// is not used after the window is gone.
void close_on_escape(QWidget& p_window) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &p_window);
    shortcut->setObjectName("ShortcutClose");
    QObject::connect(shortcut, &QShortcut::activated, &p_window, [&p_window] { p_window.close(); });
}

void TFormWorldPosition::showEvent(QShowEvent* p_event) {
    QWidget::showEvent(p_event);
    // Picks up the position the owner has written, and resets the range, so a zoom from an earlier
    // showing is dropped.
    MAJ(true);
    // Opened to be clicked on: its keys are its own, and Escape closes it alone, not the window
    // that opened it.
    activateWindow();
    f_graphicEditor->setFocus(Qt::ActiveWindowFocusReason);
}

// The position is stored before the owner is told, so the callback reads the new one. The redraw
// comes last, so the marker also follows a change the callback makes to f_GPSPosition.
void TFormWorldPosition::PickAt(int p_x, int p_y) {
    const t_vect2 drawing = f_graphicEditor->CanvasToReel({static_cast<float>(p_x), static_cast<float>(p_y)});
    // Beyond the map the position is kept as computed, past +-180 or +-90.
    f_GPSPosition = DrawingToPosition(drawing);
    TriggerUpdateGPSPosition();
    MAJ(false);
}

// Only the sign of the delta counts: 120 and 240 both make one zoom step. A zero delta or a
// pointer outside the control is left unhandled.
bool TFormWorldPosition::MouseWheel(int p_wheelDelta, QPoint p_mousePos) {
    TGraphicEditor32& editor = *f_graphicEditor;
    if (!editor.rect().contains(p_mousePos) || p_wheelDelta == 0)
        return false;
    bool zoomIn = p_wheelDelta > 0;
    if (tarvano_software().GetSettings().f_config.Misc.InvertMouseWheelZoom)
        zoomIn = !zoomIn;
    if (zoomIn)
        editor.ZoomIn(p_mousePos.x(), p_mousePos.y(), true, 0.001f);
    else
        editor.ZoomOut(p_mousePos.x(), p_mousePos.y(), true, 0.001f);
    return true;
}

} // namespace tv
