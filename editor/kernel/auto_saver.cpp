#include "kernel/auto_saver.h"

#include "Debug/SwitchableProfiler.h"
#include "Log/Log.h"

#include <QTimerEvent>

AutoSaver::AutoSaver(QObject* parent) : QObject(parent) {}

AutoSaver::~AutoSaver()
{
    if (m_timer.isActive())
        ZELK_LOG_WARNING("AutoSaver: still active when destroyed, changes not saved.");
}

void AutoSaver::SetAutosaveInTime(int ms)
{
    if (ms == m_autosaveInTime)
        return;
    m_autosaveInTime = ms;
    emit AutosaveInTimeChanged();
}

void AutoSaver::SetMaximumWaitTime(int ms)
{
    if (ms == m_maximumWaitTime)
        return;
    m_maximumWaitTime = ms;
    emit MaximumWaitTimeChanged();
}

void AutoSaver::ChangeOccurred()
{
    if (!m_firstChange.isValid())
        m_firstChange.start();
    if (m_firstChange.elapsed() > m_maximumWaitTime)
        SavePending();
    else
        m_timer.start(m_autosaveInTime, this);
}

void AutoSaver::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::scope, "Editor.AutoSave");
    SavePending();
}

void AutoSaver::SavePending()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    m_firstChange.invalidate();
    if (!parent() || !QMetaObject::invokeMethod(parent(), "save", Qt::DirectConnection))
        ZELK_LOG_WARNING("AutoSaver: error invoking slot save() on parent");
}
