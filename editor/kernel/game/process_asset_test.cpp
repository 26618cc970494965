#include "kernel/game/process_asset.h"

#include "json_text.h"
#include "login/global_value.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ExportBlockList, CreatesTheFolderAndReplacesTheFile)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("exports/blocks");
    const QString file = dir + "/setting.json";

    EXPECT_EQ(JsonText(process_export_block_list({{"dir", dir}, {"item_json", QJsonObject{{"stone", 1}}}})),
              R"({"ok":true})");
    EXPECT_EQ(ReadFile(file).toStdString(), "{\n    \"stone\": 1\n}\n");

    EXPECT_EQ(JsonText(process_export_block_list({{"dir", dir}, {"item_json", QJsonObject{{"dirt", 2}}}})),
              R"({"ok":true})");
    EXPECT_EQ(ReadFile(file).toStdString(), "{\n    \"dirt\": 2\n}\n");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no save file is left behind";
}

// Without a folder the file goes to the working folder, never to the file system's root.
TEST(ExportBlockList, WithoutAFolderWritesIntoTheWorkingFolder)
{
    QTemporaryDir tmp;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    EXPECT_EQ(JsonText(process_export_block_list({{"item_json", QJsonObject{{"a", 1}}}})), R"({"ok":true})");
    QDir::setCurrent(previous);
    EXPECT_EQ(ReadFile(tmp.filePath("setting.json")).toStdString(), "{\n    \"a\": 1\n}\n");
}

TEST(GetUuid, AnswersAFreshUuidWithoutOk)
{
    const QRegularExpression form("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    const QJsonObject first = process_get_uuid({});
    const QJsonObject second = process_get_uuid({});
    EXPECT_FALSE(first.contains("ok"));
    EXPECT_EQ(first.keys(), QStringList{"id"});
    EXPECT_TRUE(form.match(first["id"].toString()).hasMatch()) << first["id"].toString().toStdString();
    EXPECT_NE(first["id"], second["id"]);
}

TEST(GetLoginServerType, FollowsTheRegionOfTheStoredLogin)
{
    const struct
    {
        QVariant response;
        const char* answer;
    } cases[] = {
        {QVariant(), R"({"ok":false,"serverType":"v"})"},
        {QVariant(QJsonObject()), R"({"ok":false,"serverType":"v"})"},
        {QVariant(QJsonObject{{"region", "veltra"}}), R"({"ok":true,"serverType":"v"})"},
        {QVariant(QJsonObject{{"region", "VELTRA"}}), R"({"ok":true,"serverType":"v"})"},
        {QVariant(QJsonObject{{"region", "eu"}}), R"({"ok":true,"serverType":"m"})"},
    };
    for (const auto& c : cases) {
        SetGlobalValue(kLoginResponseKey, c.response);
        EXPECT_EQ(JsonText(process_get_login_server_type({})), c.answer);
    }
    SetGlobalValue(kLoginResponseKey, QVariant());
}

TEST(PickgingImage, ReportsEveryReadableImageAsLeftOut)
{
    QTemporaryDir tmp;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(tmp.filePath("grass.png")));
    ASSERT_TRUE(image.save(tmp.filePath("sand.png")));
    const QJsonArray paths{tmp.filePath("grass.png"), tmp.filePath("missing.png"), 7,
                           tmp.filePath("sand.png")};

    const QJsonObject answer = process_pickging_image({{"paths", paths}, {"out_path", tmp.path()}});
    EXPECT_EQ(JsonText(answer), R"({"ok":true,"ret":["grass","sand"]})");
}

TEST(Plugins, AFreshIdNamesNoInstance)
{
    const QJsonObject inserted =
        process_plugin_insert({{"type", "Action"}, {"params", QJsonObject{{"text", "Run"}}}});
    EXPECT_FALSE(inserted["ok"].toBool(true));
    EXPECT_EQ(inserted["id"].toString().size(), 36);
    EXPECT_EQ(JsonText(process_plugin_remove({{"id", inserted["id"]}})), R"({"ok":false})");
}

} // namespace
