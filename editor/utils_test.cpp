#include "utils.h"

#include <gtest/gtest.h>

namespace {

TEST(JoinPath, JoinsWithOneSlashWhateverTheSeparators)
{
    const struct
    {
        QStringList parts;
        const char* expected;
    } cases[] = {
        {{"a\\b/", "/c"}, "a/b/c"},
        {{"/games/g1", "textures\\a.png"}, "/games/g1/textures/a.png"},
        {{"a//b", "", "c"}, "a/b/c"},
        {{"x"}, "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinPath(c.parts).toStdString(), c.expected) << c.parts.join('|').toStdString();
}

} // namespace

#include "mapwright.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(Utils, MakeUniqueName)
{
    EXPECT_EQ("Node_11", MakeUniqueName("Node_9", {"Node_9", "Node_10"}).toStdString());
    EXPECT_EQ("Node_2", MakeUniqueName("Node_2", {"Node"}).toStdString());
    EXPECT_EQ("Node_3", MakeUniqueName("Node", {"Node", "Node_2"}).toStdString());
    EXPECT_EQ("Node_x_2", MakeUniqueName("Node_x", {"Node_x"}).toStdString());
    EXPECT_EQ("Node__2", MakeUniqueName("Node_", {"Node_"}).toStdString());
}

TEST(Utils, IsValidFileName)
{
    const struct
    {
        const char* name;
        int expected;
    } cases[] = {{"", 0},     {"a/b", 0},    {"a\"b", 0}, {"x[1]", 0},
                 {"com1", 1}, {"CONAUX", 1}, {"CON1", 2}, {"level 1", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, IsValidFileName(c.name)) << c.name;
    EXPECT_FALSE(CreateUuid().contains('{'));
    EXPECT_EQ(36, CreateUuid().size());
}

TEST(Utils, ReadImagesetFile)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("a.imageset"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        R"(<Imageset imagefile="ui.png"><Image name="a" xPos="1" yPos="2" width="3" height="4"/>)"
        R"(<Other name="b" xPos="x"/><Image name="a" xPos="5" yPos="6" width="7" height="8"/></Imageset>)");
    f.close();
    QMap<QString, QRectF> images{{"keep", QRectF(1, 1, 1, 1)}};
    EXPECT_EQ("ui.png", ReadImagesetFile(f.fileName(), images));
    EXPECT_EQ(QRectF(5, 6, 7, 8), images["a"]);
    EXPECT_EQ(QRectF(0, 0, 0, 0), images["b"]);
    QFile bad(dir.filePath("bad"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not xml <");
    bad.close();
    QMap<QString, QRectF> untouched;
    EXPECT_TRUE(ReadImagesetFile(bad.fileName(), untouched).isNull());
    EXPECT_TRUE(untouched.isEmpty());
}

TEST(Utils, CopyTriggerScriptStaysInTheGamesScriptFolder)
{
    QTemporaryDir dir;
    const std::string savedDir = g_editor_dir, savedName = g_game_name;
    g_editor_dir = dir.path().toStdString();
    g_game_name = "g";
    const QString folder = dir.filePath("g/trigger_script/");
    QDir().mkpath(folder);
    for (const char* name : {"ScriptableNode.lua", "ScriptableNode_2.lua", "mine.lua"}) {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    QFile outside(dir.filePath("g/secret.lua"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();

    EXPECT_EQ("ScriptableNode_3", CopyTriggerScript("mine").toStdString());
    EXPECT_TRUE(QFile::exists(folder + "ScriptableNode_3.lua"));
    EXPECT_EQ("", CopyTriggerScript("missing").toStdString());
    EXPECT_EQ("", CopyTriggerScript("../secret").toStdString());
    EXPECT_EQ("", CopyTriggerScript("..\\secret").toStdString());
    EXPECT_EQ(4, QDir(folder).entryList(QDir::Files).size());
    g_editor_dir = savedDir;
    g_game_name = savedName;
}

} // namespace
