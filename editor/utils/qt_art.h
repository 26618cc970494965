#pragma once

// Small GUI-thread services of the editor.

#include "utils/event_handler.h"
#include "utils/singleton.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <type_traits>
#include <unordered_map>

class QEvent;
class QMainWindow;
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

// One shared event filter that routes the events of chosen objects to per-object handlers. The
// user installs GetInst() as the object's event filter, then sets the handler. A handler sees
// every event of its object and returns true to stop it.
class QObjectAdapter : public QObject, public Singleton<QObjectAdapter>
{
public:
    using Handler = _EvenvHandler<bool, QEvent*>;

    QObjectAdapter();
    ~QObjectAdapter() override;

    // Each replaces any handler already set for the object. The entry goes when the object is
    // destroyed, so a later object at the same address never meets a stale handler.
    // Callables with state; a capture-less lambda goes to the plain-function form.
    template <typename F, typename = std::enable_if_t<!std::is_convertible_v<F, bool (*)(QEvent*)>>>
    void SetEventHandler(QObject* watched, F&& handler)
    {
        Store(watched, std::make_unique<_LambdaEventHandler<bool, QEvent*>>(
                           std::function<bool(QEvent*)>(std::forward<F>(handler))));
    }
    void SetEventHandler(QObject* watched, bool (*handler)(QEvent*));
    template <typename T> void SetEventHandler(QObject* watched, T* receiver, bool (T::*method)(QEvent*))
    {
        Store(watched, std::make_unique<_MemberEventHandler<T, bool, QEvent*>>(receiver, method));
    }
    void RemoveEventHandler(QObject* watched);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Store(QObject* watched, std::unique_ptr<Handler> handler);

    std::unordered_map<QObject*, std::unique_ptr<Handler>> handlers;
};

// With QTC_FATAL_ASSERTS set, ends the program with "SOFT ASSERT made fatal: <message>"; otherwise
// the caller goes on.
void SoftAssert(const char* message);

// The first top-level QMainWindow, or null.
QMainWindow* FindMainWindow();

// A new UUID as 36 lower-case characters without braces.
QString CreateUuidString();
// Drops a leading "x." prefix and turns every character outside [A-Za-z0-9_] into "_".
QString ToIdentifierString(QString text);
int CommonPrefixLength(const QString& a, const QString& b);
QString CommonPrefix(const QStringList& list);
// The deepest folder shared by the paths, without trailing separator; empty when none.
QString CommonPath(const QStringList& list);
// Removes mnemonic ampersands; "&&" becomes "&".
QString StripAmpersands(QString text);
QString EscapeAmpersands(QString text);
int CompareIgnoringCaseFirst(const QString& a, const QString& b);
QString ToTitleCase(const QString& text);

} // namespace utils
