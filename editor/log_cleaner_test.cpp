#include "log_cleaner.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LogCleanerTest, RemovesOldFilesBelowTheProgramsLogFoldersOnly)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("logs/editor"));
    QDir().mkpath(dir.filePath("document/Log"));
    const QDateTime old = QDateTime::currentDateTime().addDays(-8);
    for (const char* name :
         {"logs/editor/old.txt", "logs/editor/new.txt", "document/Log/old.txt", "keep_old.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (QString(name).contains("old"))
            f.setFileTime(old, QFileDevice::FileModificationTime);
    }
    LogCleaner(7, dir.path()).Clean();
    EXPECT_FALSE(QFile::exists(dir.filePath("logs/editor/old.txt")));
    EXPECT_FALSE(QFile::exists(dir.filePath("document/Log/old.txt")));
    EXPECT_TRUE(QFile::exists(dir.filePath("logs/editor/new.txt")));
    EXPECT_TRUE(QFile::exists(dir.filePath("keep_old.txt")));
    EXPECT_TRUE(QDir(dir.filePath("logs/editor")).exists());
}

} // namespace
