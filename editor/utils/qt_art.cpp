#include "utils/qt_art.h"

#include "Debug/SwitchableProfiler.h"
#include "utils/log_process.h"

#include <QApplication>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTimer>
#include <QUuid>

#include <mutex>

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

QObjectAdapter::QObjectAdapter() = default;

QObjectAdapter::~QObjectAdapter()
{
    for (auto& entry : handlers)
        disconnect(entry.first, &QObject::destroyed, this, nullptr);
    handlers.clear();
}

void QObjectAdapter::SetEventHandler(QObject* watched, bool (*handler)(QEvent*))
{
    Store(watched, std::make_unique<_StaticEventHandler<bool, QEvent*>>(handler));
}

void QObjectAdapter::Store(QObject* watched, std::unique_ptr<Handler> handler)
{
    RemoveEventHandler(watched);
    handlers.emplace(watched, std::move(handler));
    connect(watched, &QObject::destroyed, this, [this, watched] { RemoveEventHandler(watched); });
}

void QObjectAdapter::RemoveEventHandler(QObject* watched)
{
    auto it = handlers.find(watched);
    if (it == handlers.end())
        return;
    disconnect(watched, &QObject::destroyed, this, nullptr);
    handlers.erase(it);
}

bool QObjectAdapter::eventFilter(QObject* watched, QEvent* event)
{
    auto it = handlers.find(watched);
    if (it == handlers.end())
        return false;
    // No exception may leave Qt's event dispatch: a throwing handler lets the event go on.
    try {
        return it->second->Invoke(event);
    } catch (...) {
        LogProcessError("event handler finished without throwing", __LINE__, __PRETTY_FUNCTION__, __FILE__);
        return false;
    }
}

void SoftAssert(const char* message)
{
    static std::once_flag once;
    static bool fatal = false;
    std::call_once(once, [] { fatal = qEnvironmentVariableIsSet("QTC_FATAL_ASSERTS"); });
    if (fatal)
        qFatal("SOFT ASSERT made fatal: %s", message);
}

QMainWindow* FindMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QMainWindow"))
            return static_cast<QMainWindow*>(widget);
    }
    return nullptr;
}

QString CreateUuidString()
{
    return QUuid::createUuid().toString().remove(QLatin1Char('{')).remove(QLatin1Char('}'));
}

QString ToIdentifierString(QString text)
{
    if (text.size() > 2 && text.at(0).isLetter() && text.at(1) == QLatin1Char('.'))
        text.remove(0, 2);
    for (QChar& c : text) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    return text;
}

int CommonPrefixLength(const QString& a, const QString& b)
{
    const int n = qMin(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        if (a.at(i) != b.at(i))
            return i;
    }
    return n;
}

QString CommonPrefix(const QStringList& list)
{
    if (list.isEmpty())
        return QString();
    int n = list.first().size();
    for (int i = 1; i < list.size(); ++i)
        n = qMin(n, CommonPrefixLength(list.at(i - 1), list.at(i)));
    return list.first().left(n);
}

QString CommonPath(const QStringList& list)
{
    QStringList folders = list;
    for (QString& path : folders) {
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
    }
    const QString prefix = CommonPrefix(folders);
    int cut = prefix.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        cut = prefix.lastIndexOf(QLatin1Char('\\'));
    return cut < 0 ? QString() : prefix.left(cut);
}

QString StripAmpersands(QString text)
{
    for (int at = text.indexOf(QLatin1Char('&')); at >= 0; at = text.indexOf(QLatin1Char('&'), at + 1))
        text.remove(at, 1);
    return text;
}

QString EscapeAmpersands(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

int CompareIgnoringCaseFirst(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded : a.compare(b, Qt::CaseSensitive);
}

QString ToTitleCase(const QString& text)
{
    QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (QString& word : words) {
        word = word.toLower();
        word[0] = word.at(0).toUpper();
    }
    return words.join(QLatin1Char(' '));
}

} // namespace utils
