#include "Util/StringUtil.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ZELK {
namespace {

StringVector pieces(std::initializer_list<const char*> list)
{
    StringVector v;
    for (const char* s : list)
        v.emplace_back(s);
    return v;
}

TEST(StringUtil, ComparisonAndCase)
{
    EXPECT_TRUE(StringUtil::StartWith("Hello", "he", true));
    EXPECT_FALSE(StringUtil::StartWith("Hello", "He", true)); // only the text is lower-cased
    EXPECT_TRUE(StringUtil::StartWith("Hello", "He", false));
    EXPECT_FALSE(StringUtil::StartWith("Hello", "", false));
    EXPECT_FALSE(StringUtil::StartWith("He", "Hello", false));
    EXPECT_TRUE(StringUtil::EndWith("file.TXT", ".TXT"));
    EXPECT_FALSE(StringUtil::EndWith("file.TXT", ".txt"));
    EXPECT_FALSE(StringUtil::EndWith("x", ""));
    EXPECT_TRUE(StringUtil::Equal("AbC", "aBc", false));
    EXPECT_FALSE(StringUtil::Equal("AbC", "aBc", true));
    EXPECT_TRUE(StringUtil::Contains("abc", ""));
    String s = "MiXeD 1";
    StringUtil::ToUpperCase(s);
    EXPECT_EQ(s, "MIXED 1");
    StringUtil::ToLowerCase(s);
    EXPECT_EQ(s, "mixed 1");
}

TEST(StringUtil, Editing)
{
    EXPECT_EQ(StringUtil::Replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(StringUtil::Replace("abc", "", "x"), "abc");
    EXPECT_EQ(StringUtil::Replace("a.b.c", ".", "/"), "a/b/c");

    String t = "abcabc";
    EXPECT_TRUE(StringUtil::ReplaceFirst(t, "b", "X"));
    EXPECT_EQ(t, "aXcabc");
    EXPECT_FALSE(StringUtil::ReplaceFirst(t, "q", "X"));
    EXPECT_FALSE(StringUtil::ReplaceFirst(t, "a", "a"));
    EXPECT_TRUE(StringUtil::ReplaceFirst(t, "", ">"));
    EXPECT_EQ(t, ">aXcabc");

    const String withZero("a.b\0.c", 6);
    EXPECT_EQ(StringUtil::ReplaceChar(withZero, '.', '/'), String("a/b\0.c", 6));
    EXPECT_EQ(StringUtil::RemoveChar(withZero, '.'), "ab");

    struct TrimCase
    {
        const char* text;
        bool left, right;
        const char* delimiters;
        const char* expected;
    } trims[] = {{"  x \r\n", true, true, " \t\r\n", "x"},
                 {"abc123", false, true, "0123456789", "abc"},
                 {"  x  ", true, false, " ", "x  "},
                 {" \t ", true, true, " \t", ""}};
    for (const TrimCase& c : trims) {
        String text = c.text;
        StringUtil::Trim(text, c.left, c.right, c.delimiters);
        EXPECT_EQ(text, c.expected) << c.text;
    }

    String bom = "\xEF\xBB\xBF";
    EXPECT_TRUE(StringUtil::StripUTF8BOM(bom));
    EXPECT_EQ(bom, "");
    EXPECT_FALSE(StringUtil::StripUTF8BOM(bom));
    EXPECT_EQ(StringUtil::RemoveUTF8BOM("\xEF\xBB\xBFtext"), "text");

    String base, ext;
    StringUtil::SplitFileExtension("a.tar.gz", base, ext);
    EXPECT_EQ(base, "a.tar");
    EXPECT_EQ(ext, "gz");
    StringUtil::SplitFileExtension("noext", base, ext);
    EXPECT_EQ(base, "noext");
    EXPECT_EQ(ext, "");

    EXPECT_EQ(StringUtil::RemoveMarkup("Hello &$[FF0000]$red$& world"), "Hello red world");
    EXPECT_EQ(StringUtil::RemoveMarkup("plain & text"), "plain & text");
    EXPECT_EQ(StringUtil::RemoveMarkup("&$[FF]"), ""); // nothing after the "]"
}

TEST(StringUtil, Split)
{
    struct Case
    {
        const char* text;
        const char* delimiters;
        unsigned maxSplits;
        bool keepEmpty;
        StringVector expected;
    } cases[] = {
        {"1, 2,,3", ", ", 0, false, pieces({"1", "2", "3"})},
        {",a,,b,", ",", 0, false, pieces({"a", "b"})},
        {",a,,b,", ",", 0, true, pieces({"", "a", "", "b", ""})},
        {"a/b/c/d", "/", 2, false, pieces({"a", "b", "c/d"})},
        {"", ",", 0, true, pieces({})},
        {",,,", ",", 0, false, pieces({})},
        {"single", ",", 0, false, pieces({"single"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::Split(c.text, c.delimiters, c.maxSplits, c.keepEmpty), c.expected) << c.text;
}

TEST(StringUtil, FormatCutsLongTexts)
{
    EXPECT_EQ(StringUtil::Format("%d-%s", 7, "x"), "7-x");
    const String longText(5000, 'a');
    const String cut = StringUtil::Format("%s", longText.c_str());
    EXPECT_EQ(cut.size(), 4095u);
    EXPECT_EQ(cut.substr(4092), "...");
    EXPECT_EQ(StringUtil::Format("%s", String(4092, 'b').c_str()).size(), 4092u);
}

TEST(StringUtil, ParsingNumbersAndBooleans)
{
    EXPECT_TRUE(StringUtil::ParseBool("YES", false));
    EXPECT_TRUE(StringUtil::ParseBool("on", true)); // not recognised: the default
    EXPECT_FALSE(StringUtil::ParseBool("0", true));
    EXPECT_FALSE(StringUtil::ParseBool("truex", false));
    EXPECT_EQ(StringUtil::ParseInt("12abc", 7), 12);
    EXPECT_EQ(StringUtil::ParseInt("abc", 7), 7);
    EXPECT_EQ(StringUtil::ParseInt("  -4", 7), -4);
    EXPECT_EQ(StringUtil::ParseShort("40000", 3), 3);
    EXPECT_EQ(StringUtil::ParseUnsignedShort("65535", 3), 65535);
    EXPECT_EQ(StringUtil::ParseUnsignedInt("4000000000", 3), 4000000000u);
    EXPECT_FLOAT_EQ(StringUtil::ParseFloat(" 1.5e2x", 0), 150.0f);
    EXPECT_FLOAT_EQ(StringUtil::ParseFloat("x", 2.5f), 2.5f);
}

TEST(StringUtil, ParsingVectorsAndBracedForms)
{
    EXPECT_EQ(StringUtil::ParseVec3("1, 2,,3"), Vector3(1, 2, 3));
    EXPECT_EQ(StringUtil::ParseVec3("1,2"), Vector3(0, 0, 0));
    EXPECT_EQ(StringUtil::ParseVec2("4 5"), Vector2(4, 5));
    EXPECT_EQ(StringUtil::ParseVec4("1 2 3"), Vector4());
    EXPECT_EQ(StringUtil::ParseColor("bad"), Color(0, 0, 0, 1));
    EXPECT_EQ(StringUtil::ParseQuaternion("1 2"), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(StringUtil::ParseQuaternion("0.5 1 2 3"), Quaternion(0.5f, 1, 2, 3));

    EXPECT_EQ(StringUtil::ParseVec2Braced("{1,2}"), Vector2(1, 2));
    EXPECT_EQ(StringUtil::ParseVec2Braced("{ 1, 2 }"), Vector2(1, 2));
    EXPECT_EQ(StringUtil::ParseVec2Braced("{ 1 , 2 }"), Vector2(1, 0));
    const StringUtil::Quad quad = StringUtil::ParseQuad("{ {1 , 2} , {3,4},{5 ,6} , {7,8}}");
    EXPECT_EQ(quad[0], Vector2(1, 2));
    EXPECT_EQ(quad[3], Vector2(7, 8));
    EXPECT_EQ(StringUtil::ParseIntPair("{3,-4}"), Vector2i(3, -4));
    EXPECT_EQ(StringUtil::ParseIntPair("{3, 4}"), Vector2i(3, 4));
    EXPECT_EQ(StringUtil::ParseIntPair("{3 ,4}"), Vector2i(3, 0));

    Vector2i pos(9, 9), size(9, 9);
    EXPECT_TRUE(StringUtil::ParseIntRect("{{1,2},{30,40}}", pos, size));
    EXPECT_EQ(pos, Vector2i(1, 2));
    EXPECT_EQ(size, Vector2i(30, 40));
    EXPECT_FALSE(StringUtil::ParseIntRect("{{1,2},{30}}", pos, size));
}

TEST(StringUtil, PrintingAndReadingBack)
{
    EXPECT_EQ(StringUtil::ToString(1.5f), "1.5");
    EXPECT_EQ(StringUtil::ToString(3.14159265f, 3), "3.14");
    EXPECT_EQ(StringUtil::ToString(2.0f, 2, 6, '*', true), "**2.00");
    EXPECT_EQ(StringUtil::ToString(int32_t(-42)), "-42");
    EXPECT_EQ(StringUtil::ToString(uint32_t(7), 3, '0'), "007");
    EXPECT_EQ(StringUtil::ToString(int64_t(-5000000000)), "-5000000000");
    EXPECT_EQ(StringUtil::ToString(uint64_t(18446744073709551615u)), "18446744073709551615");
    EXPECT_EQ(StringUtil::ToString(Vector2(1.5f, 2)), "1.5 2");
    EXPECT_EQ(StringUtil::ToStringBraced(Vector2(1.5f, -2)), "{1.5,-2}");
    EXPECT_EQ(StringUtil::ToStringBraced(
                  StringUtil::Quad{Vector2(1, 2), Vector2(3, 4), Vector2(5, 6), Vector2(7, 8)}),
              "{{1,2},{3,4},{5,6},{7,8}}");
    EXPECT_EQ(StringUtil::ToHexString(255), "000000ff");
    EXPECT_EQ(StringUtil::ToHexString(0xDEADBEEF), "deadbeef");
    EXPECT_EQ(StringUtil::BoolToString(false, true), "no");
    EXPECT_EQ(StringUtil::BoolToString(true), "true");

    const Vector3 v(1.25f, -3.5f, 1e-3f);
    EXPECT_EQ(StringUtil::ParseVec3(StringUtil::ToString(v)), v);
    const Vector4 v4(1, 2, 3, 4.5f);
    EXPECT_EQ(StringUtil::ParseVec4(StringUtil::ToString(v4)), v4);
    const Color c(0.25f, 0.5f, 0.75f, 1);
    EXPECT_EQ(StringUtil::ParseColor(StringUtil::ToString(c)), c);
    const Quaternion q(0.5f, 0.5f, -0.5f, 0.5f);
    EXPECT_EQ(StringUtil::ToString(q), "0.5 0.5 -0.5 0.5");
    EXPECT_EQ(StringUtil::ParseQuaternion(StringUtil::ToString(q)), q);
    EXPECT_EQ(StringUtil::ParseVec2(StringUtil::ToString(Vector2(0.1f, 7))), Vector2(0.1f, 7));
    const Vector3 precise(1.23456789f, 0, 0);
    EXPECT_NEAR(StringUtil::ParseVec3(StringUtil::ToString(precise)).x, precise.x, 1e-5);
}

TEST(StringUtil, CodePagesKeepUtf8Text)
{
    const String text = "caf\xC3\xA9 \xE4\xB8\xAD";
    EXPECT_EQ(StringUtil::Utf8ToLocal(text), text);
    EXPECT_EQ(StringUtil::LocalToUtf8(text.c_str(), text.size()), text);
    EXPECT_EQ(StringUtil::Utf8ToLocal(nullptr, 0), "");
}

} // namespace
} // namespace ZELK
