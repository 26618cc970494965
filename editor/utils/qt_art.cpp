#include "utils/qt_art.h"

#include "Debug/SwitchableProfiler.h"
#include "utils/log_process.h"

#include <QTimer>

namespace utils {

UniTimer::UniTimer(QObject* parent) : QObject(parent), timer(new QTimer(this))
{
    connect(timer, &QTimer::timeout, this, &UniTimer::Tick);
}

UniTimer::~UniTimer() = default;

bool* UniTimer::Register(Callback callback, std::int64_t interval)
{
    if (timerEntries.empty()) {
        timer->start(0);
        clock.start();
    }
    timerEntries.push_back(TimerEntry{std::move(callback), interval, 0, true});
    return &timerEntries.back().active;
}

void UniTimer::Tick()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::scope, "Editor.UniTimer");
    const std::int64_t elapsed = clock.isValid() ? clock.elapsed() : 0;
    for (auto it = timerEntries.begin(); it != timerEntries.end();) {
        if (!it->active) {
            it = timerEntries.erase(it);
            continue;
        }
        it->accumulated += elapsed;
        if (it->accumulated >= it->interval) {
            bool done = true;
            // No exception may leave the timer's slot: a callback that throws is dropped.
            try {
                done = it->callback(it->accumulated);
            } catch (...) {
                LogProcessError("callback finished without throwing", __LINE__, __PRETTY_FUNCTION__,
                                __FILE__);
            }
            if (done) {
                it = timerEntries.erase(it);
                continue;
            }
            it->accumulated = 0;
        }
        ++it;
    }
    if (timerEntries.empty()) {
        timer->stop();
        clock.invalidate();
    } else {
        clock.restart();
    }
}

} // namespace utils
