#include "UI/GUIFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUITestFixture.h"
#include "LogCaptureSink.h"
#include "ResourceFixtures.h"
#include "UI/GUIRenderText.h"

namespace ZELK {
namespace {

using testing::kDejaVuSans;
using testing::kDroidFallback;

class FontTest : public ::testing::Test
{
protected:
    GUIFontManager fonts;
};

std::vector<std::string> lineTexts(GUIFont& font, const char* utf8, float wrap)
{
    const GUIString text(utf8);
    std::vector<std::string> out;
    for (const GUITextLine& l : GUIRenderText::layout(font, text, wrap)) {
        GUIString part;
        part.append(text, l.start, l.count);
        out.push_back(part.c_str());
    }
    return out;
}

TEST_F(FontTest, GlyphAdvancesComeFromTheFaceAtItsPixelSize)
{
    GUIFont* small = fonts.createFreeTypeFont("S", kDejaVuSans, 12.0f);
    GUIFont* big = fonts.createFreeTypeFont("B", kDejaVuSans, 24.0f);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(fonts.getFont("S"), small);
    // 12 points at 96 dpi are 16 pixels; DejaVu's line height is about 1.16 of that.
    EXPECT_NEAR(small->getLineHeight(), 19.0f, 1.0f);
    const GUIGlyph& m = small->getGlyph('M');
    EXPECT_GT(m.advance, 10.0f);
    EXPECT_GT(m.width, 0.0f);
    EXPECT_NEAR(big->getGlyph('M').advance, 2 * m.advance, 1.0f);
    EXPECT_GT(small->getGlyph('W').advance, small->getGlyph('i').advance);
    EXPECT_EQ(small->getTextExtent("iii"), 3 * small->getGlyph('i').advance);
    EXPECT_EQ(small->getGlyph(' ').width, 0.0f); // a blank has an advance and no picture
    EXPECT_GT(small->getGlyph(' ').advance, 0.0f);
}

TEST_F(FontTest, TheFallbackFaceCarriesCjkText)
{
    GUIFont* cjk = fonts.createFreeTypeFont("CJK", kDroidFallback, 12.0f);
    ASSERT_NE(cjk, nullptr);
    const GUIGlyph& g = cjk->getGlyph(0x4E2D); // 中
    EXPECT_GT(g.width, 0.0f);
    EXPECT_GT(g.advance, 12.0f);
}

TEST_F(FontTest, LinesBreakAtLineFeedsAndBeforeTheWordThatCrossesTheWidth)
{
    GUIFont* f = fonts.createFreeTypeFont("S", kDejaVuSans, 12.0f);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(lineTexts(*f, "one\ntwo", 0), (std::vector<std::string>{"one", "two"}));
    const float word = f->getTextExtent("alpha beta");
    EXPECT_EQ(lineTexts(*f, "alpha beta gamma", word + 1), (std::vector<std::string>{"alpha beta", "gamma"}));
    EXPECT_EQ(lineTexts(*f, "alpha beta gamma", 0), (std::vector<std::string>{"alpha beta gamma"}));
    // A word longer than the width is cut between characters.
    const float three = f->getTextExtent("abc");
    EXPECT_EQ(lineTexts(*f, "abcabc", three + 0.5f), (std::vector<std::string>{"abc", "abc"}));
    const auto lines = GUIRenderText::layout(*f, "alpha beta gamma", word + 1);
    EXPECT_EQ(lines[0].width, word);
}

TEST_F(FontTest, AFaceThatDoesNotOpenIsNotRegistered)
{
    testing::TempDir dir;
    const std::string bogus = dir.write("bogus.ttf", "not a font at all");
    testing::ScopedLogRecorder log;
    EXPECT_EQ(fonts.createFreeTypeFont("X", bogus, 12.0f), nullptr);
    EXPECT_EQ(fonts.createFreeTypeFont("Y", dir / "absent.ttf", 12.0f), nullptr);
    EXPECT_EQ(fonts.getFont("X"), nullptr);
    EXPECT_EQ(fonts.getFont("Y"), nullptr);
    EXPECT_TRUE(log.contains("font X: cannot open"));
}

TEST_F(FontTest, TheConfigurationNamesFontsInItsOwnFolder)
{
    testing::TempDir dir;
    const std::string config =
        dir.write("GUIResConfig.json",
                  std::string("{\"Fonts\": [{\"Name\": \"HT16\", \"File\": \"f.ttf\", \"Size\": 12},") +
                      "{\"Name\": \"Up\", \"File\": \"../f.ttf\", \"Size\": 12}," +
                      "{\"Name\": \"Abs\", \"File\": \"" + kDejaVuSans + "\", \"Size\": 12}]}");
    std::filesystem::copy_file(kDejaVuSans, dir / "f.ttf");
    EXPECT_EQ(fonts.loadConfig(config, dir.path()), 1);
    EXPECT_NE(fonts.getFont("HT16"), nullptr);
    EXPECT_EQ(fonts.getFont("Up"), nullptr);
    EXPECT_EQ(fonts.getFont("Abs"), nullptr);
}

} // namespace
} // namespace ZELK
