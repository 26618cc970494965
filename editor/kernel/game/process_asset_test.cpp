#include "kernel/game/process_asset.h"
#include "log_capture.h"
#include "plugin.h"

#include "json_text.h"
#include "login/global_value.h"
#include "project_folder.h"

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

class ExportBlockList : public ProjectFolderTest
{
};

TEST_F(ExportBlockList, CreatesTheFolderAndReplacesTheFile)
{
    const QString dir = "editor/g1/exports/blocks";
    const QString file = dir + "/setting.json";

    EXPECT_EQ(JsonText(process_export_block_list({{"dir", dir}, {"item_json", QJsonObject{{"stone", 1}}}})),
              R"({"ok":true})");
    EXPECT_EQ(ReadFile(file).toStdString(), "{\n    \"stone\": 1\n}\n");

    EXPECT_EQ(JsonText(process_export_block_list({{"dir", dir}, {"item_json", QJsonObject{{"dirt", 2}}}})),
              R"({"ok":true})");
    EXPECT_EQ(ReadFile(file).toStdString(), "{\n    \"dirt\": 2\n}\n");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no save file is left behind";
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

class PickgingImage : public ProjectFolderTest
{
};

TEST_F(PickgingImage, ReportsEveryReadableImageAsLeftOut)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QDir().mkpath("editor/g1/ui");
    ASSERT_TRUE(image.save("editor/g1/ui/grass.png"));
    ASSERT_TRUE(image.save("editor/g1/ui/sand.png"));
    const QJsonArray paths{"editor/g1/ui/grass.png", "editor/g1/ui/missing.png", "editor/g1/ui/sand.png"};

    const QJsonObject answer = process_pickging_image({{"paths", paths}, {"out_path", "editor/g1/ui"}});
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

// A plug-in type of the test's: instances are plain objects, removed by deleting them.
TEST(Plugins, InstancesLiveFromTheirInsertToTheirRemove)
{
    std::vector<std::string> made;
    insert_processor_list["Test"] = [&made](const QString& id, const QJsonObject& params) -> QObject* {
        made.push_back(id.toStdString() + ":" + params["text"].toString().toStdString());
        return new QObject();
    };
    remove_processor_list["Test"] = [](QObject* instance) {
        delete instance;
        return true;
    };
    const QJsonObject a = process_plugin_insert({{"type", "Test"}, {"params", QJsonObject{{"text", "a"}}}});
    const QJsonObject b = process_plugin_insert({{"type", "Test"}, {"params", QJsonObject{{"text", "a"}}}});
    ASSERT_TRUE(a["ok"].toBool());
    ASSERT_TRUE(b["ok"].toBool());
    EXPECT_NE(a["id"], b["id"]);
    EXPECT_EQ(made, (std::vector<std::string>{a["id"].toString().toStdString() + ":a",
                                              b["id"].toString().toStdString() + ":a"}));

    LogCapture log;
    EXPECT_EQ(JsonText(process_plugin_remove({{"id", a["id"]}})), R"({"ok":true})");
    // Removed once, the id names nothing (its instance is gone).
    EXPECT_EQ(JsonText(process_plugin_remove({{"id", a["id"]}})), R"({"ok":false})");
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(it != plugins_.end())"));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(Plugin::GetInst().RemovePlugin(id))"));
    EXPECT_EQ(JsonText(process_plugin_remove({{"id", b["id"]}})), R"({"ok":true})");

    EXPECT_FALSE(process_plugin_insert({{"type", "Nothing"}, {"params", QJsonObject()}})["ok"].toBool());
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(processor != insert_processor_list.end())"));
    EXPECT_FALSE(
        process_plugin_insert({{"type", "Action"}, {"params", QJsonObject{{"text", 3}}}})["ok"].toBool());
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(param[\"text\"].isString())"));
    EXPECT_TRUE(log.Contains("Plugin::GetInst().InsertPlugin(type, req[\"params\"].toObject(), id)"));
    insert_processor_list.erase("Test");
    remove_processor_list.erase("Test");
}

} // namespace
