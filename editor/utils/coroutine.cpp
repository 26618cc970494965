#include "utils/coroutine.h"

#include "Debug/SwitchableProfiler.h"
#include "utils/log_process.h"

namespace utils {

Coroutine::Coroutine(QObject* parent) : timer(new QTimer(parent))
{
    QObject::connect(timer, &QTimer::timeout, [this] { Pump(); });
    timer->start(0);
}

Coroutine::~Coroutine()
{
    delete timer.data();
}

void Coroutine::Pump()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::scope, "Editor.Coroutine");
    try {
        Update(true);
    } catch (...) {
        LogProcessError("coroutine task finished without throwing", __LINE__, __PRETTY_FUNCTION__, __FILE__);
    }
}

} // namespace utils
