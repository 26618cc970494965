#include "UI/GUIWindowManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "GUITestFixture.h"
#include "LogCaptureSink.h"
#include "ResourceFixtures.h"
#include "UI/GUIWindowFactory.h"

namespace ZELK {
namespace {

using testing::GUITest;

const std::string kData = MW_SOURCE_DIR "/engine/UI/testdata/";

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LayoutTest : public GUITest
{
protected:
    GUIWindowManager& manager() { return *GUIWindowManager::Instance(); }
};

TEST_F(LayoutTest, ALayoutFileBuildsTheTreeInFileOrderWithItsProperties)
{
    GUIWindow* panel = manager().LoadWindowFromFile(kData + "shop.json");
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(panel->GetType(), "StaticImage");
    EXPECT_TRUE(panel->IsDialog());
    EXPECT_EQ(panel->GetPixelSize(), Vector2(300, 200));
    ASSERT_EQ(panel->GetChildCount(), 2u);
    GUIWindow* ok = panel->GetChildByIndex(0);
    EXPECT_STREQ(ok->GetType(), "Button");
    EXPECT_STREQ(ok->GetText().c_str(), "OK");
    EXPECT_FALSE(ok->IsDialog());
    GUIWindow* odd = panel->GetChildByIndex(1);
    EXPECT_STREQ(odd->GetType(), "DefaultWindow"); // unknown kinds become plain windows
    EXPECT_STREQ(odd->GetPropertyString("Custom").c_str(), "kept");
    EXPECT_NE(panel->child("deep"), nullptr);
    root()->AddChildWindow(panel);
    EXPECT_EQ(ok->GetUnclippedOuterRect(), GUIRect(20, 30, 120, 60));
}

TEST_F(LayoutTest, AWrittenLayoutIsTheSameTextAsTheFileItWasReadFrom)
{
    const std::string original = readText(kData + "roundtrip.json");
    GUIWindow* w = manager().LoadWindowFromJSON(kData + "roundtrip.json");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(manager().ExportJSON(w), original);
    testing::TempDir dir;
    const std::string out = (dir / "out.json");
    ASSERT_TRUE(manager().WriteJSON(w, out));
    EXPECT_EQ(readText(out), original);
    GUIWindow* again = manager().LoadWindowFromJSON(out);
    EXPECT_EQ(manager().ExportJSON(again), original);
}

TEST_F(LayoutTest, TemplatesPrefixEveryNameAtEveryDepth)
{
    GUIWindow* w = manager().CreateWindowFromTemplate("shop", kData + "shop.json");
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->GetName().c_str(), "shop_panel");
    EXPECT_NE(w->child("shop_ok"), nullptr);
    EXPECT_NE(w->child("shop_deep"), nullptr);
}

TEST_F(LayoutTest, MissingAndBrokenFilesAreReportedAndGiveNothing)
{
    testing::ScopedLogRecorder log;
    EXPECT_EQ(manager().LoadWindowFromJSON(kData + "absent.json"), nullptr);
    EXPECT_EQ(manager().LoadWindowFromText("{\"Dialog\": {\"Window\": ", "broken.json", nullptr), nullptr);
    EXPECT_EQ(manager().LoadWindowFromText("[1, 2]", "array.json", nullptr), nullptr);
    EXPECT_EQ(manager().LoadWindowFromFile(kData + "shop.xml"), nullptr);
    EXPECT_TRUE(log.contains("absent.json not exist!"));
    EXPECT_TRUE(log.contains("[broken.json] parse error"));
    EXPECT_TRUE(log.contains("[array.json] parse error"));
    // A byte-order mark is skipped.
    EXPECT_NE(
        manager().LoadWindowFromText("\xEF\xBB\xBF{\"D\": {\"W\": {\"Type\": \"Button\"}}}", "bom", nullptr),
        nullptr);
}

TEST_F(LayoutTest, ScriptWritesStayInsideTheWriteRoot)
{
    GUIWindow* w = make("Button", "b");
    testing::TempDir dir;
    EXPECT_FALSE(manager().WriteJSONConfined(w, dir.path(), "ui/../b.json"));
    EXPECT_FALSE(manager().WriteJSONConfined(w, dir.path(), "/tmp/b.json"));
    EXPECT_FALSE(manager().WriteJSONConfined(w, dir.path(), "..\\b.json"));
    EXPECT_TRUE(manager().WriteJSONConfined(w, dir.path(), "b.json"));
    EXPECT_FALSE(readText(dir / "b.json").empty());
}

TEST_F(LayoutTest, TheRegistryKnowsKindsIdsAndPropertiesOnce)
{
    GUIWindowFactory& f = GUIWindowFactory::Instance();
    EXPECT_EQ(f.getPropertyEnum("Hight"), 11);
    EXPECT_EQ(f.getPropertyEnum("enableSilpOutOfBounds"), 123);
    EXPECT_EQ(f.getPropertyEnum("Height"), -1);
    EXPECT_EQ(f.typeOfId(10), nullptr);
    EXPECT_STREQ(f.typeOfId(4), "Button");
    EXPECT_THROW(f.registerWindowType("Button", GUIWindowFactory::creatorOf<GUIWindow>()),
                 duplicate_gui_window_creator);
    EXPECT_THROW(f.create("Nope", "x"), std::out_of_range);
}

} // namespace
} // namespace ZELK
