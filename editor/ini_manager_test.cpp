#include "ini_manager.h"
#include "ini_setting.h"
#include "weblink_manager.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString ReadText(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

void WriteText(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

class IniManagerTest : public ::testing::Test
{
protected:
    QString Path() const { return dir_.filePath("mapwright.ini"); }
    QTemporaryDir dir_;
};

TEST_F(IniManagerTest, FreshStartWritesEveryDefaultAndReadsItBack)
{
    {
        IniManager ini;
        ini.Load(Path());
        EXPECT_EQ(&ini, IniManager::GetInst());
    }
    EXPECT_EQ(nullptr, IniManager::GetInst());
    const QString text = ReadText(Path());
    EXPECT_TRUE(text.startsWith("\r\n[mapwright]\r\n")) << text.toStdString();
    for (const char* key : {"version=1.0.0", "maxFps=60", "tabTimeDelay=10", "tabSwitchEnableProperty=1",
                            "reportApi=http://", "editorApi2=https://", "redirectUri=https://"})
        EXPECT_TRUE(text.contains(key)) << key;
    EXPECT_EQ(15, text.count("\r\n")); // a blank line, the group and 13 keys

    IniManager again;
    again.Load(Path());
    EXPECT_EQ(ReadText(Path()), text); // nothing left to complete
    EXPECT_EQ("1.0.0", again.GetString("mapwright", "version", "x", false));
    EXPECT_EQ(60, again.GetInt("mapwright", "maxFps", 0, false));
}

TEST_F(IniManagerTest, LoadRepairsWhatIsMissingAndKeepsWhatIsThere)
{
    WriteText(Path(), "; kept comment\r\n[MAPWRIGHT]\r\nMAXFPS=999\r\nversion=\r\ntabTimeDelay=abc\r\n"
                      "editorApi=http://mine /* my own */\r\n");
    IniManager ini;
    ini.Load(Path());
    EXPECT_EQ(60, ini.GetInt("mapwright", "maxFps", 0, false));
    EXPECT_EQ("1.0.0", ini.GetString("mapwright", "version", "", false));
    EXPECT_EQ(0, ini.GetInt("mapwright", "tabTimeDelay", 5, false)); // present, no number: kept
    EXPECT_EQ("http://mine", ini.GetString("mapwright", "editorApi", "", false));
    const QString text = ReadText(Path());
    EXPECT_TRUE(text.startsWith("; kept comment\r\n[MAPWRIGHT]\r\n"));
    EXPECT_TRUE(text.contains("maxFps=60\r\n"));
    EXPECT_FALSE(text.contains("999"));
    EXPECT_TRUE(text.contains("editorApi=http://mine /* my own */"));
}

TEST_F(IniManagerTest, TypedReadsAndWrites)
{
    IniManager ini;
    ini.Load(Path());
    // Not stored: the default is not even returned.
    EXPECT_EQ("", ini.GetString("mapwright", "testCountry", "DE", false));
    EXPECT_EQ(0, ini.GetInt("mapwright", "skipLogin", 0, false));
    EXPECT_FALSE(ReadText(Path()).contains("skipLogin"));
    EXPECT_EQ(7, ini.GetInt("mapwright", "lucky", 7, true));
    EXPECT_TRUE(ReadText(Path()).contains("lucky=7"));
    EXPECT_FALSE(ini.GetBool("mapwright", "DebugUI", false, false));

    ini.SetValue("", "skipLogin", "1");
    ini.SetValue("mapwright", "", "1");
    EXPECT_EQ(0, ini.GetInt("mapwright", "skipLogin", 0, false));
    ini.SetValue("fbximporter", "skipLogin", "1"); // always the program's group
    EXPECT_EQ(1, ini.GetInt("mapwright", "skipLogin", 0, false));
    ini.SetValue("mapwright", "DebugUI", "TRUE");
    EXPECT_TRUE(ini.GetBool("mapwright", "debugui", false, false));

    // UTF-8 survives a round trip through the file.
    ini.SetValue("mapwright", "name", QString::fromUtf8("Gr\xc3\xbc\xc3\x9f \xe4\xbd\xa0\xe5\xa5\xbd"));
    IniManager again;
    again.Load(Path());
    EXPECT_EQ(QString::fromUtf8("Gr\xc3\xbc\xc3\x9f \xe4\xbd\xa0\xe5\xa5\xbd"),
              again.GetString("mapwright", "name", "", false));
    EXPECT_EQ(1, again.GetInt("mapwright", "skipLogin", 0, false));
}

TEST(IniSettingTest, SetValueInsertsIntoItsSectionOrAppendsOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    WriteText(path, "[one]\na=1\n[two]\nb=2\n");
    IniSetting ini;
    ASSERT_TRUE(ini.open(path));
    ini.setValue("one", "c", "3", "note");
    ini.setValue("two", "B", "4");
    ini.setValue("three", "d", "5");
    EXPECT_EQ("[one]\r\nc=3    /*note*/\r\na=1\r\n[two]\r\nB=4\r\n\r\n[three]\r\nd=5\r\n", ReadText(path));
    IniSetting back;
    ASSERT_TRUE(back.open(path));
    EXPECT_EQ("3", back.stringValue("ONE", "C"));
    EXPECT_EQ("4", back.stringValue("two", "b"));

    IniSetting missing;
    EXPECT_FALSE(missing.open(dir.filePath("no/such/dir/x.ini")));
    missing.setValue("g", "k", "v"); // kept in memory only
    EXPECT_EQ("v", missing.stringValue("g", "k"));
}

TEST(WebLinkManagerTest, CompletesTheFileAndPrefersItsAddresses)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("weblinks.ini");
    WriteText(path, "[UserManual]\nV=https://my.docs/manual\n");
    {
        WebLinkManager links;
        links.Load(path);
        EXPECT_EQ("https://my.docs/manual", links.GetLink("UserManual")); // no login: "V"
        EXPECT_EQ("", links.GetLink("NoSuchLink"));
    }
    int count = 0;
    const WebLink* table = WebLinkManager::Table(count);
    EXPECT_EQ(29, count);
    const QString text = ReadText(path);
    EXPECT_EQ(29, text.count("\r\n[") + 1);
    EXPECT_EQ(58, text.count("V=") + text.count("M="));
    EXPECT_TRUE(text.contains(QString("M=") + table[18].other));
    EXPECT_TRUE(text.contains("V=https://my.docs/manual"));
}

} // namespace
