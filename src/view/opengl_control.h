// A window with one OpenGL context that turns Qt's initialise, paint and resize calls into the
// four events init, paint, free and size, with nested make-current requests for drawing outside
// the paint. It knows nothing of scenes or cameras.
#pragma once

#include "view/render/gl_control_setup.h"

#include <QMetaObject>
#include <QOpenGLWidget>

#include <cstdint>
#include <functional>

namespace tv {

class TOpenGLControl : public QOpenGLWidget {
public:
    using GlEvent = std::function<void(TOpenGLControl&)>;
    using GlSizeEvent = std::function<void(TOpenGLControl&, int32_t p_width, int32_t p_height)>;

    explicit TOpenGLControl(QWidget* p_parent = nullptr);
    // Runs the free step while the context is still there.
    ~TOpenGLControl() override;

    GlEvent onOpenGLPaint;
    GlEvent onOpenGLInit;
    GlEvent onOpenGLFree;
    GlSizeEvent onOpenGLSize;

    // Nested requests: the outermost true makes the context current, the matching false releases
    // it. Qt's own initialise, paint and resize periods count as one level, which is never
    // released here. A false without a true before it is ignored.
    using QOpenGLWidget::makeCurrent;
    void makeCurrent(bool p_current);
    bool GetisCurrent() const { return f_current > 0; }
    bool Getinitialise() const { return f_initialise; }
    // False when the context has no fixed-function pipeline: the control then stays blank.
    bool GetUsable() const { return f_usable; }

    // Kept and applied at the next set-up; applied at once (with a repaint) when initialised.
    TSmoothDefinition GetSmooth() const { return f_smooth; }
    void SetSmooth(TSmoothDefinition p_value);
    bool GetSmoothOn() const { return f_SmoothOn; }
    void SetSmoothOn(bool p_value);
    bool GetLightOn() const { return f_LightOn; }
    void SetLightOn(bool p_value);
    // Wanted before the set-up; afterwards what the context really has. Changing it rebuilds nothing.
    bool Getdouble_buffer() const { return f_double_buffer; }
    void Setdouble_buffer(bool p_value) { f_double_buffer = p_value; }

    // The drawing size in device pixels, at least 1 x 1.
    int32_t GetPixelWidth() const;
    int32_t GetPixelHeight() const;

    // Keeps a make-current request for its lifetime.
    class CurrentGuard {
    public:
        explicit CurrentGuard(TOpenGLControl& p_control) : f_control(p_control) {
            f_control.makeCurrent(true);
        }
        CurrentGuard(const CurrentGuard&) = delete;
        CurrentGuard& operator=(const CurrentGuard&) = delete;
        ~CurrentGuard() { f_control.makeCurrent(false); }

    private:
        TOpenGLControl& f_control;
    };

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int p_width, int p_height) override;
    // What a descendant does when the context becomes current or stops being current.
    virtual void ContextCurrentChanged(bool) {}
    // The steps of the init, paint and free events. They fire onOpenGLInit, onOpenGLPaint and
    // onOpenGLFree; a descendant that handles an event itself overrides the step and fires the
    // event where its own handling puts it.
    virtual void OpenGLInit() {
        if (onOpenGLInit)
            onOpenGLInit(*this);
    }
    virtual void OpenGLPaint() {
        if (onOpenGLPaint)
            onOpenGLPaint(*this);
    }
    virtual void OpenGLFree() {
        if (onOpenGLFree)
            onOpenGLFree(*this);
    }
    // The free step while the context still exists; a descendant whose free handler uses its own
    // members calls it from its destructor. Nothing more happens once it has run.
    void ShutDown();

private:
    class QtPeriod;
    void FreeStep();
    void ApplySmooth();

    bool f_initialise = false;
    bool f_usable = true;
    bool f_usabilityReported = false;
    int32_t f_current = 0;
    TSmoothDefinition f_smooth;
    bool f_double_buffer = false;
    bool f_SmoothOn = false;
    bool f_LightOn = false;
    QMetaObject::Connection f_contextDestroyed;
};

} // namespace tv
