// Tab-separated rows: empty lines skipped, empty fields kept, the row limit obeyed.

#include "kernel/game/tab_separated_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TabSeparatedFile, ReadsRowsOfFieldsUpToTheLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("custom_lang.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\ncode\ten\tzh_CN\r\nname\tEnglish\t\xe4\xb8\xad\xe6\x96\x87\n\na\t\tb\nlast\t\n");
    file.close();

    const QList<QStringList> two = ReadTabSeparatedFile(path, 2);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], QStringList({"code", "en", "zh_CN"}));
    EXPECT_EQ(two[1], QStringList({"name", "English", QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87")}));

    const QList<QStringList> all = ReadTabSeparatedFile(path, 0);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[2], QStringList({"a", "", "b"}));
    EXPECT_EQ(all[3], QStringList({"last", ""}));
    EXPECT_EQ(ReadTabSeparatedFile(path, 10).size(), 4);
    EXPECT_TRUE(ReadTabSeparatedFile(path, -1).isEmpty());
    EXPECT_TRUE(ReadTabSeparatedFile(dir.filePath("missing.csv"), 2).isEmpty());
}
