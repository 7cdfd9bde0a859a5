// The world position window: a world map (longitude -180 at the left edge to 180 at the right,
// latitude -90 to 90 over the height) in the 2D drawing control, with a red marker at the current
// position. A press or a left drag on the map picks a new position and tells the owner; the wheel
// zooms about the pointer.
#pragma once

#include "foundation/types.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace tv {

class TGraphicEditor32;
class t_polygone_2d;

// Escape closes the tool window wherever its focus is, as it closes every dialog.
void close_on_escape(QWidget& p_window);

class TFormWorldPosition : public QWidget {
public:
    using TNotifyEvent = std::function<void(TFormWorldPosition& Sender)>;

    explicit TFormWorldPosition(QWidget* p_parent = nullptr);
    ~TFormWorldPosition() override;
    TFormWorldPosition(const TFormWorldPosition&) = delete;
    TFormWorldPosition& operator=(const TFormWorldPosition&) = delete;

    // The position in degrees: x longitude (east positive), y latitude (north positive). Written
    // by the owner before it shows the window.
    t_vect2 f_GPSPosition{0.0f, 0.0f};
    // Called when the user picks a position; may be unset.
    TNotifyEvent f_OnUpdatePosition;

    // Redraws: the map as background picture, with p_recadre the range ends (0, 0) and the map's
    // size (at least 300 each), the map's outline and the marker; framing recomputed.
    void MAJ(bool p_recadre);
    void TriggerUpdateGPSPosition();

    // A position in degrees and the map's drawing coordinates, both ways.
    t_vect2 PositionToDrawing(t_vect2 p_position) const;
    t_vect2 DrawingToPosition(t_vect2 p_drawing) const;

    const QImage& GetBitmap() const { return f_Bitmap; }
    TGraphicEditor32* GetGraphicEditor() const { return f_graphicEditor; }

protected:
    void showEvent(QShowEvent* p_event) override;

private:
    // The pointer at widget pixel (p_x, p_y) becomes the position; owner told; redrawn.
    void PickAt(int p_x, int p_y);
    bool MouseWheel(int p_wheelDelta, QPoint p_mousePos);

    QImage f_Bitmap;
    std::unique_ptr<t_polygone_2d> f_cadre;
    TGraphicEditor32* f_graphicEditor = nullptr;
};

} // namespace tv
