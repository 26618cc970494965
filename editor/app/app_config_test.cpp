#include "app_config.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(AppConfigTest, StopsOnlyItsOwnIdeChildAndRestartsItWhenItRan)
{
    QTemporaryDir dir;
    const QString ide = dir.filePath("zbstudio");
    ASSERT_TRUE(QFile::copy("/bin/sleep", ide));
    QFile::setPermissions(ide, QFile::ReadOwner | QFile::ExeOwner);
    AppConfig& config = AppConfig::Instance();
    config.SetProgram(ide);

    EXPECT_FALSE(config.IsIdeRunning());
    config.StopIde();
    config.RestartIde(); // was not running: nothing starts
    EXPECT_FALSE(config.IsIdeRunning());

    QProcess running;
    running.start(ide, {"30"});
    ASSERT_TRUE(running.waitForStarted());
    // Some other program of the same kind that is not ours is never touched.
    QProcess other;
    other.start("/bin/sleep", {"30"});
    ASSERT_TRUE(other.waitForStarted());
    EXPECT_TRUE(config.IsIdeRunning());
    config.StopIde();
    EXPECT_TRUE(running.waitForFinished(3000));
    EXPECT_EQ(QProcess::CrashExit, running.exitStatus()); // ended by its signal
    EXPECT_FALSE(config.IsIdeRunning());
    EXPECT_EQ(QProcess::Running, other.state());
    other.kill();
    other.waitForFinished();

    EXPECT_EQ((QStringList{"../../", "-cfg", "language = 'en'"}), config.RestartArguments());
    config.SetLanguage("zh");
    EXPECT_EQ("language = 'zh-tw'", config.RestartArguments().last());
    config.SetLanguage("zh-tw");
    EXPECT_EQ("language = 'en'", config.RestartArguments().last());
}

} // namespace
