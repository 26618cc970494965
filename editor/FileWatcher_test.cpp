// Changes of the open game's files reach the kernel and the editor at the next frame.

#include "FileWatcher.h"

#include "log_capture.h"

#include "game_entry.h"
#include "recording_transport.h"
#include "signal_hub.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FileWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game_ = tmp_.path() + "/g1";
        QDir().mkpath(game_ + "/asset/ui");
        QDir().mkpath(game_ + "/lua");
        Write("asset/ui/x.layout");
        Write("asset/b.png");
        Write("asset/a.mesh");
        Write("lua/main.lua");
        auto* watcher = new FileWatcher();
        FileWatcher::Install(std::unique_ptr<FileWatcher>(watcher));
        ASSERT_TRUE(watcher->watchForSyncIndex(game_.toStdString(), (game_ + "/asset").toStdString()));
        watcher->StartWatching();
    }

    void TearDown() override { FileWatcher::Install(nullptr); }

    void Write(const QString& rel)
    {
        QFile file(game_ + "/" + rel);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    // Runs frames until the kernel heard of type (or five seconds passed).
    bool FramesUntil(const char* type)
    {
        QElapsedTimer timer;
        timer.start();
        while (kernel_.RequestsOf(type).empty() && timer.elapsed() < 5000) {
            QTest::qWait(20);
            game_loop();
        }
        return !kernel_.RequestsOf(type).empty();
    }

    // Runs frames for a while: the watcher thread's reports come in their own time.
    void Frames()
    {
        for (int i = 0; i < 25; ++i) {
            QTest::qWait(20);
            game_loop();
        }
    }

    QTemporaryDir tmp_;
    QString game_;
    RecordingTransport kernel_;
};

TEST_F(FileWatcherTest, AddedChangedRenamedAndDeletedFilesReachTheKernelAndTheEditorAtTheNextFrame)
{
    QSignalSpy deleted(Signal::GetInst(), &Signal::onFileDeleted);
    QSignalSpy renamed(Signal::GetInst(), &Signal::onFileRenamed);
    QSignalSpy layouts(Signal::GetInst(), &Signal::layoutPathChanged);

    // A new actor file and a change to it.
    Write("asset/hero.actor");
    ASSERT_TRUE(FramesUntil("on_actor_modify"));
    const std::string full = (game_ + "/asset/hero.actor").toStdString();
    EXPECT_NE(kernel_.RequestsOf("MODIFY_ACTOR")[0].find(full), std::string::npos);

    // A renamed layout tells the kernel both names, relative to the game folder.
    QFile::rename(game_ + "/asset/ui/x.layout", game_ + "/asset/ui/y.layout");
    ASSERT_TRUE(FramesUntil("UPDATE_LAYOUT_PATH"));
    EXPECT_EQ(
        kernel_.RequestsOf("UPDATE_LAYOUT_PATH")[0],
        R"({"params":["asset/ui/x.layout","asset/ui/y.layout"],"proto":"UI","type":"UPDATE_LAYOUT_PATH"})");
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_EQ(renamed.count(), 0);

    // A renamed mesh: both names reloaded, the editor told with absolute paths.
    QFile::rename(game_ + "/asset/a.mesh", game_ + "/asset/c.mesh");
    QFile::remove(game_ + "/asset/b.png");
    QFile::remove(game_ + "/asset/hero.actor");
    ASSERT_TRUE(FramesUntil("DEL_ACTOR"));
    Frames();
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed[0][0].toString(), QDir::cleanPath(game_ + "/asset/a.mesh"));
    EXPECT_EQ(renamed[0][1].toString(), QDir::cleanPath(game_ + "/asset/c.mesh"));
    QStringList gone;
    for (const auto& args : deleted)
        gone << args[0].toString();
    EXPECT_TRUE(gone.contains("asset/b.png")) << gone.join(",").toStdString();
    EXPECT_TRUE(gone.contains("asset/hero.actor"));

    // Scripts lie outside the watched folders.
    kernel_.ClearRequests();
    Write("lua/main.lua");
    Frames();
    EXPECT_TRUE(kernel_.Requests().empty());
}

// What a frame sets off may not start another frame inside it (a modal dialog's repaint would), and
// an exception inside a frame is logged and reported as a failed frame, never thrown on.
TEST_F(FileWatcherTest, NoFrameStartsInsideAFrameAndAFailedFrameIsReportedAsFalse)
{
    std::vector<bool> nested;
    bool throwNext = false;
    QObject context;
    QObject::connect(Signal::GetInst(), &Signal::onFileDeleted, &context, [&](const QString&) {
        nested.push_back(game_loop());
        if (throwNext) {
            throwNext = false;
            throw std::runtime_error("a listener failed");
        }
    });
    QFile::remove(game_ + "/asset/b.png");
    QElapsedTimer timer;
    timer.start();
    while (nested.empty() && timer.elapsed() < 5000) {
        QTest::qWait(20);
        EXPECT_TRUE(game_loop());
    }
    ASSERT_FALSE(nested.empty());
    EXPECT_FALSE(nested[0]);

    LogCapture log;
    throwNext = true;
    Write("asset/d.png");
    Frames();
    QFile::remove(game_ + "/asset/d.png");
    bool failed = false;
    timer.restart();
    while (throwNext && timer.elapsed() < 5000) {
        QTest::qWait(20);
        failed = !game_loop();
    }
    EXPECT_TRUE(failed);
    EXPECT_TRUE(log.Contains("the game frame failed: a listener failed"));
    EXPECT_TRUE(game_loop()); // the next frame runs again
}

} // namespace
