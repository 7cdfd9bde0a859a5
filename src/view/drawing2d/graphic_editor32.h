// The 2D chart control as a widget: the chart model shown through a 32-bit ARGB bitmap of the
// widget's size. It has no mouse handling of its own: mouse and wheel events go to the hooks its
// host sets, and the host calls the model's operations (Retracer, ZoomIn, DeplacerVue, PointEn...).
#pragma once

#include "view/drawing2d/graphic_editor_model.h"

#include <QPoint>
#include <QWidget>

#include <functional>

namespace tv {

class TGraphicEditor32 : public QWidget, public GraphicEditorModel {
public:
    using TNotifyEvent = std::function<void(TGraphicEditor32& Sender)>;
    // A button pressed or released, or the buttons held while the mouse moves; the keyboard
    // modifiers; the position in the widget's pixels.
    using TMouseEvent = std::function<void(TGraphicEditor32& Sender, Qt::MouseButtons Button,
                                           Qt::KeyboardModifiers Shift, int X, int Y)>;
    // The wheel's turn (eighths of a degree, positive away from the user), the modifiers and the
    // position in the widget's pixels; returns whether the host handled it.
    using TMouseWheelEvent = std::function<bool(TGraphicEditor32& Sender, Qt::KeyboardModifiers Shift,
                                                int WheelDelta, QPoint MousePos)>;

    explicit TGraphicEditor32(QWidget* AOwner = nullptr);
    ~TGraphicEditor32() override;
    TGraphicEditor32(const TGraphicEditor32&) = delete;
    TGraphicEditor32& operator=(const TGraphicEditor32&) = delete;

    int32_t ControlWidth() const override { return width(); }
    int32_t ControlHeight() const override { return height(); }

    // The bitmap takes the widget's size (what it shows kept where both sizes overlap), the
    // framing is invalidated, the chart redrawn, then OnResize is called when set.
    void EditorResize();

    TNotifyEvent GetOnResize() const { return FOnResize; }
    void SetOnResize(TNotifyEvent Value) { FOnResize = std::move(Value); }
    TMouseEvent GetOnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent Value) { FOnMouseDown = std::move(Value); }
    TMouseEvent GetOnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseEvent Value) { FOnMouseMove = std::move(Value); }
    TMouseEvent GetOnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent Value) { FOnMouseUp = std::move(Value); }
    TMouseWheelEvent GetOnMouseWheel() const { return FOnMouseWheel; }
    void SetOnMouseWheel(TMouseWheelEvent Value) { FOnMouseWheel = std::move(Value); }

protected:
    void RequestRepaint(bool p_now) override;
    void paintEvent(QPaintEvent* p_event) override;
    void resizeEvent(QResizeEvent* p_event) override;
    void mousePressEvent(QMouseEvent* p_event) override;
    void mouseMoveEvent(QMouseEvent* p_event) override;
    void mouseReleaseEvent(QMouseEvent* p_event) override;
    void wheelEvent(QWheelEvent* p_event) override;

private:
    void SendMouse(const TMouseEvent& p_hook, Qt::MouseButtons p_buttons, QMouseEvent* p_event);

    TNotifyEvent FOnResize;
    TMouseEvent FOnMouseDown;
    TMouseEvent FOnMouseMove;
    TMouseEvent FOnMouseUp;
    TMouseWheelEvent FOnMouseWheel;
};

} // namespace tv
