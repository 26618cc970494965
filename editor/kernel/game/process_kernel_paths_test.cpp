// Every path a kernel notification names stays inside the open game's folder or its link folder:
// a table of hostile paths, each refused with {"ok":false}, with the tree on disk unchanged.

#include "notify_answer.h"
#include "project_folder.h"

#include <QJsonArray>

#include <functional>

namespace {

class KernelPaths : public ProjectFolderTest
{
protected:
    void SetUp() override
    {
        ProjectFolderTest::SetUp();
        Write("editor/g1/asset/a.png", "png");
        Write("editor/g1/folder/inner.txt", "inner");
        Write("editor/other/x.txt", "another game");
        // A link inside the game folder that leads out of it.
        ASSERT_TRUE(QFile::link(Absolute("victim"), "editor/g1/escape"));
    }

    // Paths that must never be touched or read, relative to the working folder.
    QList<QJsonValue> Hostile() const
    {
        return {QJsonValue(""),
                QJsonValue(Absolute("victim/keep.txt")),
                QJsonValue("/tmp"),
                QJsonValue("../victim/keep.txt"),
                QJsonValue("editor/g1/../../victim/keep.txt"),
                QJsonValue("editor\\g1\\..\\..\\victim\\keep.txt"),
                QJsonValue("editor/g1/asset/../../../victim"),
                QJsonValue("victim/keep.txt"),
                QJsonValue("editor/g1"),
                QJsonValue("editor/other/x.txt"),
                QJsonValue("editor/g1/escape/keep.txt"),
                QJsonValue("editor/g1/escape"),
                QJsonValue(5),
                QJsonValue()};
    }
};

TEST_F(KernelPaths, EveryHostilePathIsRefusedAndNothingChanges)
{
    using Notification = std::function<QJsonObject(const QJsonValue&)>;
    const struct
    {
        const char* type;
        Notification params;
    } notifications[] = {
        {"SAVE_ORIGINAL_DATA",
         [](const QJsonValue& p) {
             return QJsonObject{{"isAdd", false}, {"destPath", p}};
         }},
        {"SAVE_ORIGINAL_DATA",
         [](const QJsonValue& p) {
             return QJsonObject{{"isAdd", true}, {"srcPath", "editor/g1/asset/a.png"}, {"destPath", p}};
         }},
        {"SAVE_ORIGINAL_DATA",
         [](const QJsonValue& p) {
             return QJsonObject{{"isAdd", true}, {"srcPath", p}, {"destPath", "editor/g1/stolen.txt"}};
         }},
        {"COPY_DIR",
         [](const QJsonValue& p) {
             return QJsonObject{{"srcFilePath", p}, {"tgtFilePath", "editor/g1/c"}};
         }},
        {"COPY_DIR",
         [](const QJsonValue& p) {
             return QJsonObject{{"srcFilePath", "editor/g1/folder"}, {"tgtFilePath", p}};
         }},
        {"EXPORT_BLOCK_LIST",
         [](const QJsonValue& p) {
             return QJsonObject{{"dir", p}, {"item_json", QJsonObject{{"a", 1}}}};
         }},
        {"PICKGING_IMAGE",
         [](const QJsonValue& p) {
             return QJsonObject{{"paths", QJsonArray{"editor/g1/asset/a.png"}}, {"out_path", p}};
         }},
        {"PICKGING_IMAGE",
         [](const QJsonValue& p) {
             return QJsonObject{{"paths", QJsonArray{p}}, {"out_path", "editor/g1/atlas"}};
         }},
    };
    const auto before = Tree();
    for (const auto& n : notifications) {
        for (const QJsonValue& path : Hostile()) {
            const QJsonObject params = n.params(path);
            EXPECT_EQ(Answer(n.type, params), R"({"ok":false})") << n.type << " " << JsonText(params);
            EXPECT_EQ(Tree(), before) << n.type << " " << JsonText(params);
        }
    }
    // Left out entirely: no folder to write into.
    EXPECT_EQ(Answer("EXPORT_BLOCK_LIST", {{"item_json", QJsonObject{{"a", 1}}}}), R"({"ok":false})");
    EXPECT_EQ(Tree(), before);
}

TEST_F(KernelPaths, ImageSizesAreReadOnlyBelowTheGameFolder)
{
    for (const char* path :
         {"../../victim/keep.txt", "/tmp/x.png", "asset/../../../victim/keep.txt", "escape/keep.txt"})
        EXPECT_EQ(Answer("GET_IMAGE_SIZE", {{"path", path}}), R"({"ok":false})") << path;
    EXPECT_EQ(Answer("GET_IMAGE_SIZE", {{"path", "asset\\missing.png"}}), R"({"h":-1,"w":-1})");
}

TEST_F(KernelPaths, PathsInsideEitherFolderAreServed)
{
    EXPECT_EQ(
        Answer("COPY_DIR", {{"srcFilePath", "editor/g1/folder"}, {"tgtFilePath", "editor_link/g1/folder"}}),
        R"({"ok":true})");
    EXPECT_EQ(Read("editor_link/g1/folder/inner.txt"), "inner");
    // A copy never overwrites: the second one fails.
    EXPECT_EQ(
        Answer("COPY_DIR", {{"srcFilePath", "editor/g1/folder"}, {"tgtFilePath", "editor_link/g1/folder"}}),
        R"({"ok":false})");
    EXPECT_EQ(
        Answer("EXPORT_BLOCK_LIST", {{"dir", "editor/g1/blocks"}, {"item_json", QJsonObject{{"a", 1}}}}),
        R"({"ok":true})");
    EXPECT_EQ(Read("editor/g1/blocks/setting.json"), "{\n    \"a\": 1\n}\n");
}

} // namespace
