#include "kernel/game/process_project_data.h"

#include "json_text.h"
#include "log_capture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SaveOriginalData : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return tmp_.filePath(name); }

    void Write(const QString& name, const QByteArray& content) const
    {
        QDir().mkpath(QFileInfo(Path(name)).absolutePath());
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    std::string Add(const QString& src, const QString& dest) const
    {
        return JsonText(process_save_original_data({{"isAdd", true}, {"srcPath", src}, {"destPath", dest}}));
    }

    std::string Delete(const QString& dest) const
    {
        return JsonText(process_save_original_data({{"isAdd", false}, {"destPath", dest}}));
    }

    QTemporaryDir tmp_;
};

TEST_F(SaveOriginalData, AddCopiesIntoFoldersItCreates)
{
    Write("work/data/a.json", "new");
    EXPECT_EQ(Add(Path("work/data/a.json"), Path("project/x/y/a.json")), R"({"ok":true})");
    EXPECT_EQ(Read("project/x/y/a.json"), "new");
}

TEST_F(SaveOriginalData, AddReplacesAFileOrAFolder)
{
    Write("src.json", "new");
    Write("project/file.json", "old");
    Write("project/folder/inner.json", "old");
    EXPECT_EQ(Add(Path("src.json"), Path("project\\file.json")), R"({"ok":true})");
    EXPECT_EQ(Add(Path("src.json"), Path("project/folder")), R"({"ok":true})");
    EXPECT_EQ(Read("project/file.json"), "new");
    EXPECT_EQ(Read("project/folder"), "new");
}

// The old entry goes only once its replacement is written.
TEST_F(SaveOriginalData, AddWithoutASourceKeepsTheOldEntry)
{
    Write("project/a.json", "old");
    Write("project/folder/inner.json", "old");
    EXPECT_EQ(Add(Path("missing.json"), Path("project/a.json")), R"({"ok":true})");
    EXPECT_EQ(Add(Path("project/folder"), Path("project/a.json")), R"({"ok":true})");
    EXPECT_EQ(Add(Path("missing.json"), Path("project/folder")), R"({"ok":true})");
    EXPECT_EQ(Read("project/a.json"), "old");
    EXPECT_EQ(Read("project/folder/inner.json"), "old");
}

TEST_F(SaveOriginalData, AddOfAFileOntoItselfKeepsIt)
{
    Write("project/a.json", "same");
    EXPECT_EQ(Add(Path("project/a.json"), Path("project/a.json")), R"({"ok":true})");
    EXPECT_EQ(Read("project/a.json"), "same");
}

TEST_F(SaveOriginalData, DeleteRemovesAFileOrAFolderWhateverItsSeparator)
{
    for (const char* dest : {"folder", "folder/", "folder\\", "file.json"}) {
        Write("folder/sub/a.json", "x");
        Write("file.json", "x");
        EXPECT_EQ(Delete(Path(dest)), R"({"ok":true})") << dest;
        EXPECT_FALSE(QFileInfo::exists(Path(QString(dest).remove('/').remove('\\')))) << dest;
    }
}

TEST_F(SaveOriginalData, DeleteOfALinkLeavesItsTargetAlone)
{
    Write("target/keep.json", "x");
    ASSERT_TRUE(QFile::link(Path("target"), Path("link")));
    EXPECT_EQ(Delete(Path("link")), R"({"ok":true})");
    EXPECT_FALSE(QFileInfo(Path("link")).isSymLink());
    EXPECT_EQ(Read("target/keep.json"), "x");
}

TEST_F(SaveOriginalData, RejectsParamsOfTheWrongKindAndTouchesNothing)
{
    Write("project/a.json", "old");
    const struct
    {
        QJsonObject req;
        const char* log;
    } cases[] = {
        {{}, "LOG_PROCESS_ERROR(req[\"isAdd\"].isBool())"},
        {{{"isAdd", 1}, {"destPath", Path("project/a.json")}}, "LOG_PROCESS_ERROR(req[\"isAdd\"].isBool())"},
        {{{"isAdd", true}, {"destPath", Path("project/a.json")}},
         "LOG_PROCESS_ERROR(req[\"srcPath\"].isString())"},
        {{{"isAdd", true}, {"srcPath", Path("project/a.json")}},
         "LOG_PROCESS_ERROR(req[\"destPath\"].isString())"},
        {{{"isAdd", false}}, "LOG_PROCESS_ERROR(req[\"destPath\"].isString())"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(JsonText(process_save_original_data(c.req)), R"({"ok":false})") << c.log;
        EXPECT_TRUE(log.Contains(c.log)) << c.log;
        EXPECT_TRUE(log.Contains("in process_save_original_data")) << c.log;
    }
    EXPECT_EQ(Read("project/a.json"), "old");
}

TEST(ShowPropertyTfBtn, NeedsTheShowKeyWhateverItsValue)
{
    EXPECT_EQ(JsonText(show_property_TF_btn({{"show", false}})), R"({"ok":true})");
    EXPECT_EQ(JsonText(show_property_TF_btn({{"show", QJsonValue()}})), R"({"ok":true})");
    LogCapture log;
    EXPECT_EQ(JsonText(show_property_TF_btn({})), R"({"ok":false})");
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(req.contains(\"show\"))"));
}

} // namespace
