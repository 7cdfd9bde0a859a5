/*
 * Maps Qt's initialise, paint and resize callbacks onto the control's own steps and counts in
 * f_current the nested periods during which the context is current. Qt's periods and
 * makeCurrent(true) raise the same counter, so ContextCurrentChanged fires only when it leaves or
 * returns to 0. initializeGL sets f_initialise once it has found a usable context; until then
 * painting and resizing return at once and the setters only store their values. FreeStep clears
 * the flag again, which ends drawing until the next initializeGL.
 */
#include "view/opengl_control.h"

#include "platform/notifier.h"
#include "platform/number_text.h"
#include "scene/gl_api.h"
#include "scene/gl_utilities.h"
#include "view/render/guarded.h"

#include <QOpenGLContext>

#include <algorithm>
#include <cmath>
#include <exception>

namespace tv {

// Qt makes the context current around its own calls: one level of the count, released by Qt.
class TOpenGLControl::QtPeriod {
public:
    explicit QtPeriod(TOpenGLControl& p_control) : f_control(p_control) {
        // The old count decides: a period opened inside a makeCurrent(true) goes from 1 to 2 and
        // notifies nobody.
        if (f_control.f_current++ == 0)
            f_control.ContextCurrentChanged(true);
    }
    QtPeriod(const QtPeriod&) = delete;
    QtPeriod& operator=(const QtPeriod&) = delete;
    ~QtPeriod() {
        if (--f_control.f_current == 0)
            f_control.ContextCurrentChanged(false);
    }

private:
    TOpenGLControl& f_control;
};

namespace {

// Nothing may leave a Qt handler by an exception.
void guarded(const char* p_what, const std::function<void()>& p_work) {
    run_guarded("", p_what, p_work);
}

} // namespace

TOpenGLControl::TOpenGLControl(QWidget* p_parent) : QOpenGLWidget(p_parent) {
    resize(100, 100);
    // The whole surface is drawn at every paint: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TOpenGLControl::~TOpenGLControl() {
    // Virtual calls made from here reach this class's steps, no longer a descendant's overrides.
    // If a descendant has already called ShutDown, f_initialise is false and the free step is not
    // repeated.
    ShutDown();
}

void TOpenGLControl::ShutDown() {
    // The connected lambda captures this, so it must not fire once the members of this class are
    // gone.
    QObject::disconnect(f_contextDestroyed);
    if (f_initialise) {
        QOpenGLWidget::makeCurrent();
        {
            // The inner block ends the period before doneCurrent, so ContextCurrentChanged(false)
            // still runs with the context current.
            QtPeriod period(*this);
            FreeStep();
        }
        doneCurrent();
    }
}

int32_t TOpenGLControl::GetPixelWidth() const {
    // A width of 100 at a pixel ratio of 1.25 gives 125; a collapsed widget of width 0 gives 1.
    return std::max(1, static_cast<int32_t>(round_half_away(width() * devicePixelRatioF())));
}

int32_t TOpenGLControl::GetPixelHeight() const {
    return std::max(1, static_cast<int32_t>(round_half_away(height() * devicePixelRatioF())));
}

void TOpenGLControl::makeCurrent(bool p_current) {
    if (p_current) {
        // The context is taken before the notification and, below, released after it, so
        // ContextCurrentChanged can issue OpenGL calls in both directions.
        if (f_current++ == 0) {
            QOpenGLWidget::makeCurrent();
            ContextCurrentChanged(true);
        }
        return;
    }
    // An unpaired release would leave the count negative and the context lost for good.
    if (f_current <= 0)
        return;
    if (--f_current == 0) {
        ContextCurrentChanged(false);
        doneCurrent();
    }
}

void TOpenGLControl::initializeGL() {
    // Holding one level keeps a CurrentGuard used by an init handler from releasing the context in
    // the middle of Qt's call.
    QtPeriod period(*this);
    QOpenGLContext* ctx = context();
    QObject::disconnect(f_contextDestroyed);
    // Reparenting or destruction takes the context away: the free step runs while it still exists,
    // and the set-up runs again at the next initialise.
    f_contextDestroyed = QObject::connect(ctx, &QOpenGLContext::aboutToBeDestroyed, ctx, [this] {
        if (!f_initialise)
            return;
        // The signal can arrive while another context or none is current, and the free step needs
        // this one.
        QOpenGLWidget::makeCurrent();
        QtPeriod inner(*this);
        FreeStep();
    });
    const QSurfaceFormat format = ctx->format();
    // Profiles exist from OpenGL 3.2 on, and the pair compares major before minor: a 2.1 context
    // passes whatever its profile field says, while a 4.0 core context is refused.
    const bool core = format.profile() == QSurfaceFormat::CoreProfile && format.version() >= qMakePair(3, 2);
    f_usable = !ctx->isOpenGLES() && !core;
    if (!f_usable) {
        if (!f_usabilityReported)
            Log(std::string("3D view: the OpenGL context has no fixed-function drawing (") +
                (ctx->isOpenGLES() ? "OpenGL ES" : "core profile") + " " +
                std::to_string(format.majorVersion()) + "." + std::to_string(format.minorVersion()) +
                "); the view stays blank");
        // Stays set for the life of the control, so a context created again later does not repeat
        // the message.
        f_usabilityReported = true;
        return;
    }
    // Anything but an explicit single buffer counts as double, an unspecified swap behaviour
    // included.
    f_double_buffer = format.swapBehavior() != QSurfaceFormat::SingleBuffer;
    guarded("setting up OpenGL", [&] {
        GlControlSettings settings;
        settings.smooth = f_smooth;
        settings.smoothOn = f_SmoothOn;
        settings.lightOn = f_LightOn;
        gl_control_setup(settings, GetPixelWidth(), GetPixelHeight());
        OpenGLInit();
    });
    // Set even when the step above raised, so the free step still runs for whatever a partial
    // set-up created.
    f_initialise = true;
}

void TOpenGLControl::paintGL() {
    if (!f_initialise || !f_usable)
        return;
    QtPeriod period(*this);
    guarded("drawing", [&] {
        // Set again at each frame, so a viewport changed by earlier drawing does not carry over.
        // If OpenGLPaint raises, the flush is skipped and the frame keeps what was drawn so far.
        gl_api().Viewport(0, 0, GetPixelWidth(), GetPixelHeight());
        gl_control_clear();
        OpenGLPaint();
        gl_api().Flush();
    });
}

void TOpenGLControl::resizeGL(int p_width, int p_height) {
    if (!f_initialise || !f_usable)
        return;
    QtPeriod period(*this);
    guarded("resizing", [&] {
        // A zero side becomes 1, so an onOpenGLSize handler can divide by the height.
        const int32_t w = std::max(1, p_width), h = std::max(1, p_height);
        gl_api().Viewport(0, 0, w, h);
        if (onOpenGLSize)
            onOpenGLSize(*this, w, h);
    });
}

void TOpenGLControl::FreeStep() {
    guarded("releasing OpenGL resources", [&] { OpenGLFree(); });
    // Cleared after the handler, whether or not it raised: the handler still sees the control as
    // initialised, and a failed release is not tried twice.
    f_initialise = false;
}

// Needs the context current; both callers hold a CurrentGuard around it.
void TOpenGLControl::ApplySmooth() {
    if (f_smooth.smLine)
        gl_api().Enable(GL_LINE_SMOOTH);
    else
        gl_api().Disable(GL_LINE_SMOOTH);
    if (f_smooth.smPolygon)
        gl_api().Enable(GL_POLYGON_SMOOTH);
    else
        gl_api().Disable(GL_POLYGON_SMOOTH);
}

void TOpenGLControl::SetSmooth(TSmoothDefinition p_value) {
    f_smooth = p_value;
    // With smoothing off the new choice is only stored; SetSmoothOn(true) applies it later.
    if (!f_initialise || !f_SmoothOn)
        return;
    {
        CurrentGuard current(*this);
        ApplySmooth();
    }
    update();
}

void TOpenGLControl::SetSmoothOn(bool p_value) {
    f_SmoothOn = p_value;
    if (!f_initialise)
        return;
    {
        CurrentGuard current(*this);
        ApplySmooth();
        if (p_value)
            gl_api().Enable(GL_BLEND);
        else
            gl_api().Disable(GL_BLEND);
    }
    update();
}

void TOpenGLControl::SetLightOn(bool p_value) {
    if (p_value == f_LightOn)
        return;
    f_LightOn = p_value;
    if (!f_initialise)
        return;
    {
        CurrentGuard current(*this);
        // Depth testing and face culling follow the light here, so drawing that needs either with
        // the light off has to enable it itself.
        if (p_value) {
            gl_api().Enable(GL_LIGHTING);
            gl_api().Enable(GL_DEPTH_TEST);
            gl_api().Enable(GL_CULL_FACE);
        } else {
            gl_api().Disable(GL_CULL_FACE);
            gl_api().Disable(GL_DEPTH_TEST);
            gl_api().Disable(GL_LIGHTING);
        }
    }
    update();
}

} // namespace tv
