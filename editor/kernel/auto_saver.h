#pragma once

// Batches bursts of changes into one save of the parent object: after a change the parent's slot
// "save" is called once changes have stopped for the quiet time, and a long unbroken series is
// saved at its first change after the maximum wait.

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>

class AutoSaver : public QObject
{
    Q_OBJECT

public:
    explicit AutoSaver(QObject* parent);
    // A pending save is dropped (and said so on the log).
    ~AutoSaver() override;

    int AutosaveInTime() const { return m_autosaveInTime; }
    // Applies from the next change on.
    void SetAutosaveInTime(int ms);
    int MaximumWaitTime() const { return m_maximumWaitTime; }
    void SetMaximumWaitTime(int ms);

    // Saves now when a save is pending.
    void SavePending();

public slots:
    void ChangeOccurred();

signals:
    void AutosaveInTimeChanged();
    void MaximumWaitTimeChanged();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer m_timer;
    QElapsedTimer m_firstChange; // invalid while no save is pending
    int m_autosaveInTime = 3000;
    int m_maximumWaitTime = 300000;
};
