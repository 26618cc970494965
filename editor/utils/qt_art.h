#pragma once

// Small GUI-thread services of the editor.

#include "utils/singleton.h"

#include <QElapsedTimer>
#include <QObject>

#include <cstdint>
#include <functional>
#include <list>

class QTimer;

namespace utils {

// One shared Qt timer that drives any number of time callbacks. It runs at a 0 ms interval while
// a callback is registered and stops when none is left.
class UniTimer : public QObject, public Singleton<UniTimer>
{
public:
    // Takes the milliseconds gathered since its previous call (or its registration); returns true
    // to be removed, false to stay.
    using Callback = std::function<bool(std::int64_t elapsedMs)>;

    explicit UniTimer(QObject* parent);
    ~UniTimer() override;

    // Appends a callback run once at least interval ms have gathered (0: every tick). Returns its
    // live flag: writing false removes it on the next tick without calling it (never from inside
    // the callback itself). The pointer stays valid until that removal.
    bool* Register(Callback callback, std::int64_t interval);

private:
    struct TimerEntry
    {
        Callback callback;
        std::int64_t interval;
        std::int64_t accumulated;
        bool active;
    };

    void Tick();

    std::list<TimerEntry> timerEntries;
    QTimer* timer;
    QElapsedTimer clock;
};

} // namespace utils
