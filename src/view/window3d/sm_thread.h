// The sleep-mode animation: while it is on, it keeps calling its step (the 3D view's turn about the
// vertical) at the pace at which the user-interface thread is free. It runs no thread of its
// own: an idle timer on the user-interface thread calls the step between other events, so the
// 3D view is only ever touched there.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace tv {

using t_ProcGoNextStep = std::function<void()>;

class t_SMThread : public QObject {
public:
    // Off, without a step.
    explicit t_SMThread(QObject* p_parent = nullptr);
    // Stops the animation first.
    ~t_SMThread() override;
    t_SMThread(const t_SMThread&) = delete;
    t_SMThread& operator=(const t_SMThread&) = delete;

    // Switches on; on already, nothing changes.
    void Demarre();
    // Switches off; off already, nothing changes.
    void Arrete();
    bool IsRunning() const { return f_SMOn; }

    // The step; may stay empty (the animation then does nothing). A step that raises is logged and
    // the next one still comes.
    t_ProcGoNextStep OnGoNextStep;

private:
    void Pass();

    bool f_SMOn = false;
    QTimer f_timer;
};

} // namespace tv
