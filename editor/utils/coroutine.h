#pragma once

// Pumps the engine's coroutine tasks on the GUI thread, once per pass of the event loop.

#include "Util/Coroutine.h"
#include "utils/singleton.h"

#include <QPointer>
#include <QTimer>

namespace utils {

class Coroutine : public ZELK::Coroutine::TaskManager, public Singleton<Coroutine>
{
public:
    // The pump's timer is a child of parent (the application object) and is never stopped.
    explicit Coroutine(QObject* parent);
    ~Coroutine() override;

    // One pass over the tasks, ended ones unlinked. An exception from a task is logged here and
    // goes no further: it must not leave the timer's slot.
    void Pump();

private:
    // Deleted with the pump, so a running event loop never calls into a destroyed pump.
    QPointer<QTimer> timer;
};

} // namespace utils
