#include "view/window3d/sm_thread.h"

#include "view/render/guarded.h"

namespace tv {

t_SMThread::t_SMThread(QObject* p_parent) : QObject(p_parent) {
    // A zero interval fires whenever the event queue is empty: the idle pace of the animation.
    f_timer.setInterval(0);
    QObject::connect(&f_timer, &QTimer::timeout, this, [this] { Pass(); });
}

t_SMThread::~t_SMThread() {
    Arrete();
}

void t_SMThread::Demarre() {
    f_SMOn = true;
    if (!f_timer.isActive())
        f_timer.start();
}

void t_SMThread::Arrete() {
    f_SMOn = false;
    f_timer.stop();
}

void t_SMThread::Pass() {
    if (!f_SMOn || !OnGoNextStep)
        return;
    // The step may be replaced or the animation stopped while it runs.
    const t_ProcGoNextStep step = OnGoNextStep;
    run_guarded("", "a sleep-mode step", step);
}

} // namespace tv
