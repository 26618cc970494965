// The auto-saver saves a burst of changes once, after the quiet time or at the maximum wait.

#include "kernel/auto_saver.h"

#include "log_capture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Saved : public QObject
{
    Q_OBJECT
public slots:
    void save() { ++saves; }

public:
    int saves = 0;
};

} // namespace

TEST(AutoSaver, SavesOnceAfterTheLastChangeOfABurst)
{
    Saved parent;
    AutoSaver* saver = new AutoSaver(&parent);
    saver->SetAutosaveInTime(150);
    saver->ChangeOccurred();
    for (int i = 0; i < 4; ++i) {
        QTest::qWait(50);
        saver->ChangeOccurred();
    }
    EXPECT_EQ(parent.saves, 0);
    QTest::qWait(100);
    EXPECT_EQ(parent.saves, 0); // the last change pushed the save back
    EXPECT_TRUE(QTest::qWaitFor([&] { return parent.saves == 1; }, 2000));
    QTest::qWait(200);
    EXPECT_EQ(parent.saves, 1);
    saver->SavePending(); // idle: nothing to save
    EXPECT_EQ(parent.saves, 1);
}

TEST(AutoSaver, ALongSeriesSavesAtItsFirstChangeAfterTheMaximumWait)
{
    Saved parent;
    AutoSaver saver(&parent);
    saver.SetAutosaveInTime(10000);
    saver.SetMaximumWaitTime(100);
    saver.ChangeOccurred();
    QTest::qWait(150);
    EXPECT_EQ(parent.saves, 0);
    saver.ChangeOccurred(); // past the maximum wait: saved at once
    EXPECT_EQ(parent.saves, 1);
    saver.ChangeOccurred(); // a new series
    EXPECT_EQ(parent.saves, 1);
    saver.SavePending();
    EXPECT_EQ(parent.saves, 2);
}

TEST(AutoSaver, SettersSignalChangesOnly)
{
    QObject parent;
    AutoSaver saver(&parent);
    QSignalSpy quiet(&saver, &AutoSaver::AutosaveInTimeChanged);
    QSignalSpy wait(&saver, &AutoSaver::MaximumWaitTimeChanged);
    saver.SetAutosaveInTime(3000);
    saver.SetMaximumWaitTime(300000);
    EXPECT_EQ(quiet.count() + wait.count(), 0);
    saver.SetAutosaveInTime(10);
    saver.SetMaximumWaitTime(20);
    EXPECT_EQ(quiet.count(), 1);
    EXPECT_EQ(wait.count(), 1);
}

TEST(AutoSaver, FailuresAndDroppedSavesAreLogged)
{
    LogCapture log;
    QObject parent; // no slot "save"
    {
        AutoSaver saver(&parent);
        saver.ChangeOccurred();
        saver.SavePending();
        EXPECT_TRUE(log.Contains("AutoSaver: error invoking slot save() on parent"));
        EXPECT_FALSE(log.Contains("still active"));
        saver.ChangeOccurred();
    }
    EXPECT_TRUE(log.Contains("AutoSaver: still active when destroyed, changes not saved."));
}

#include "auto_saver_test.moc"
