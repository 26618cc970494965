#include "kernel/game/process_project_data.h"

#include "json_text.h"
#include "log_capture.h"
#include "project_folder.h"

#include <gtest/gtest.h>

namespace {

class SaveOriginalData : public ProjectFolderTest
{
protected:
    std::string Add(const QString& src, const QString& dest) const
    {
        return JsonText(process_save_original_data({{"isAdd", true}, {"srcPath", src}, {"destPath", dest}}));
    }

    std::string Delete(const QString& dest) const
    {
        return JsonText(process_save_original_data({{"isAdd", false}, {"destPath", dest}}));
    }
};

TEST_F(SaveOriginalData, AddCopiesIntoFoldersItCreates)
{
    Write("editor_link/g1/data/a.json", "new");
    EXPECT_EQ(Add("editor_link/g1/data/a.json", "./editor/g1/x/y/a.json"), R"({"ok":true})");
    EXPECT_EQ(Read("editor/g1/x/y/a.json"), "new");
}

TEST_F(SaveOriginalData, AddReplacesAFileOrAFolder)
{
    Write("editor_link/g1/src.json", "new");
    Write("editor/g1/file.json", "old");
    Write("editor/g1/folder/inner.json", "old");
    EXPECT_EQ(Add("editor_link/g1/src.json", "editor\\g1\\file.json"), R"({"ok":true})");
    EXPECT_EQ(Add("editor_link/g1/src.json", "editor/g1/folder"), R"({"ok":true})");
    EXPECT_EQ(Read("editor/g1/file.json"), "new");
    EXPECT_EQ(Read("editor/g1/folder"), "new");
}

// The old entry goes only once its replacement is written; the kernel hears of the failure.
TEST_F(SaveOriginalData, AFailedAddKeepsTheOldEntry)
{
    Write("editor/g1/a.json", "old");
    Write("editor/g1/folder/inner.json", "old");
    EXPECT_EQ(Add("editor/g1/missing.json", "editor/g1/a.json"), R"({"ok":false})");
    EXPECT_EQ(Add("editor/g1/folder", "editor/g1/a.json"), R"({"ok":false})");
    EXPECT_EQ(Add("editor/g1/missing.json", "editor/g1/folder"), R"({"ok":false})");
    EXPECT_EQ(Read("editor/g1/a.json"), "old");
    EXPECT_EQ(Read("editor/g1/folder/inner.json"), "old");
}

TEST_F(SaveOriginalData, AddOfAFileOntoItselfKeepsIt)
{
    Write("editor/g1/a.json", "same");
    EXPECT_EQ(Add("editor/g1/a.json", "editor/g1/a.json"), R"({"ok":true})");
    EXPECT_EQ(Read("editor/g1/a.json"), "same");
}

TEST_F(SaveOriginalData, DeleteRemovesAFileOrAFolderWhateverItsSeparator)
{
    for (const char* dest : {"folder", "folder/", "folder\\", "file.json"}) {
        Write("editor/g1/folder/sub/a.json", "x");
        Write("editor/g1/file.json", "x");
        EXPECT_EQ(Delete(QStringLiteral("editor/g1/") + dest), R"({"ok":true})") << dest;
        EXPECT_FALSE(QFileInfo::exists("editor/g1/" + QString(dest).remove('/').remove('\\'))) << dest;
    }
}

TEST_F(SaveOriginalData, DeleteOfALinkLeavesItsTargetAlone)
{
    Write("editor/g1/target/keep.json", "x");
    ASSERT_TRUE(QFile::link(Absolute("editor/g1/target"), "editor/g1/link"));
    EXPECT_EQ(Delete("editor/g1/link"), R"({"ok":true})");
    EXPECT_FALSE(QFileInfo("editor/g1/link").isSymLink());
    EXPECT_EQ(Read("editor/g1/target/keep.json"), "x");
}

TEST_F(SaveOriginalData, RejectsParamsOfTheWrongKindAndTouchesNothing)
{
    Write("editor/g1/a.json", "old");
    const struct
    {
        QJsonObject req;
        const char* log;
    } cases[] = {
        {{}, "LOG_PROCESS_ERROR(req[\"isAdd\"].isBool())"},
        {{{"isAdd", 1}, {"destPath", "editor/g1/a.json"}}, "LOG_PROCESS_ERROR(req[\"isAdd\"].isBool())"},
        {{{"isAdd", true}, {"destPath", "editor/g1/a.json"}},
         "LOG_PROCESS_ERROR(req[\"srcPath\"].isString())"},
        {{{"isAdd", true}, {"srcPath", "editor/g1/a.json"}},
         "LOG_PROCESS_ERROR(req[\"destPath\"].isString())"},
        {{{"isAdd", false}}, "LOG_PROCESS_ERROR(req[\"destPath\"].isString())"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(JsonText(process_save_original_data(c.req)), R"({"ok":false})") << c.log;
        EXPECT_TRUE(log.Contains(c.log)) << c.log;
        EXPECT_TRUE(log.Contains("in process_save_original_data")) << c.log;
    }
    EXPECT_EQ(Read("editor/g1/a.json"), "old");
}

class SaveOriginalMapData : public ProjectFolderTest
{
};

TEST_F(SaveOriginalMapData, CopiesTheLinkFoldersMapOverTheProjectsAndKeepsFilesOnlyThere)
{
    Write("editor_link/g1/map/chunks/0.db", "played");
    Write("editor/g1/map/chunks/0.db", "saved");
    Write("editor/g1/map/only_here.db", "kept");
    EXPECT_EQ(JsonText(process_save_original_map_data({})), R"({"ok":true})");
    EXPECT_EQ(Read("editor/g1/map/chunks/0.db"), "played");
    EXPECT_EQ(Read("editor/g1/map/only_here.db"), "kept");
    EXPECT_EQ(QDir("editor/g1/map/chunks").entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no part file is left behind";
}

TEST_F(SaveOriginalMapData, OneFolderForGameAndProjectCopiesNothing)
{
    Write("editor/g1/map/chunks/0.db", "saved");
    const auto before = Tree();
    SetKernelPathRoots("editor/g1", "editor/./g1");
    EXPECT_EQ(JsonText(process_save_original_map_data({})), R"({"ok":true})");
    SetKernelPathRoots("editor/g1", QString());
    EXPECT_EQ(JsonText(process_save_original_map_data({})), R"({"ok":true})");
    EXPECT_EQ(Tree(), before);
}

TEST_F(SaveOriginalMapData, AFailedCopyIsReported)
{
    Write("editor_link/g1/map/a.db", "played");
    Write("editor/g1/map", "a file where the map folder goes");
    EXPECT_EQ(JsonText(process_save_original_map_data({})), R"({"ok":false})");
    EXPECT_EQ(Read("editor/g1/map"), "a file where the map folder goes");
}

class OriginalDataPreprocess : public ProjectFolderTest
{
};

TEST_F(OriginalDataPreprocess, LinksNewFilesOfTheLinkFolderBackButNotDotEntries)
{
    Write("editor_link/g1/asset/new.png", "n");
    Write("editor_link/g1/.meta/config.json", "m");
    Write("editor_link/g1/.git/HEAD", "g");
    Write("editor_link/g1/same.txt", "link");
    Write("editor/g1/same.txt", "project");
    EXPECT_EQ(JsonText(process_original_data_preprocess({})), R"({"ok":true})");
    EXPECT_EQ(Read("editor/g1/asset/new.png"), "n");
    EXPECT_EQ(Read("editor/g1/.meta/config.json"), "m");
    EXPECT_FALSE(QFileInfo::exists("editor/g1/.git"));
    EXPECT_EQ(Read("editor/g1/same.txt"), "project");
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
