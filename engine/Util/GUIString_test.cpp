#include "Util/GUIString.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace ZELK {
namespace {

TEST(GUIString, InlineUntilThirtyTwoUnits)
{
    const std::string thirtyOne(31, 'x');
    GUIString inlineText(thirtyOne.c_str());
    EXPECT_EQ(inlineText.length(), 31u);
    EXPECT_EQ(inlineText.capacity(), 32u);
    GUIString heap((thirtyOne + "y").c_str());
    EXPECT_EQ(heap.capacity(), 33u);
    EXPECT_EQ(heap.c_str(), thirtyOne + "y");
}

TEST(GUIString, Utf8Conversion)
{
    struct Case
    {
        const char* utf8;
        std::u16string units;
        const char* back;
    } cases[] = {
        {"a\xC3\xA9", u"a\u00E9", "a\xC3\xA9"},
        {"\xE2\x82\xAC", u"\u20AC", "\xE2\x82\xAC"},
        {"x\xF0\x9F\x98\x80y", u"x y", "x y"},   // outside the plane: a blank
        {"\xE4\xB8", u"\u4E00", "\xE4\xB8\x80"}, // cut short: missing bytes are 0
    };
    for (const Case& c : cases) {
        GUIString s(c.utf8);
        ASSERT_EQ(s.length(), c.units.size()) << c.utf8;
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(s.units()), s.length()), c.units);
        EXPECT_STREQ(s.c_str(), c.back);
        EXPECT_STREQ(s.c_str(), c.back); // encoded again, same buffer
    }
}

TEST(GUIString, Comparison)
{
    EXPECT_EQ(GUIString("ab").compare(0, GUIString::npos, GUIString("abc")), -1);
    EXPECT_EQ(GUIString("b").compare(0, GUIString::npos, GUIString("abc")), 1);
    EXPECT_EQ(GUIString("abc").compare(0, GUIString::npos, GUIString("abc")), 0);
    EXPECT_EQ(GUIString("xabc").compare(1, 2, GUIString("ab")), 0);
    EXPECT_TRUE(GUIString("x y") == "x\xF0\x9F\x98\x80y");
    EXPECT_TRUE(GUIString("abc") != "abd");
    EXPECT_TRUE(GUIString("abc") < GUIString("abd"));
    EXPECT_EQ(GUIString("abc").compare(0, 3, "abzzz", 2), 1); // only 2 units of the text count
    EXPECT_EQ(GUIString("ab").compare(0, 2, "ab", 99), 0);    // a count past the text is clamped

    EXPECT_THROW(GUIString("ab").compare(3, 1, GUIString("a")), std::out_of_range);
    EXPECT_THROW(GUIString("ab").compare(0, 1, GUIString("a"), 2), std::out_of_range);
    EXPECT_THROW(GUIString("ab").compare(0, 1, "a", GUIString::npos), std::length_error);
}

TEST(GUIString, AppendingAndConcatenation)
{
    GUIString s("ab");
    s.append(GUIString("xyz"), 1, 1);
    EXPECT_STREQ(s.c_str(), "aby");
    s.append(GUIString("xyz"), 3);
    EXPECT_STREQ(s.c_str(), "aby");
    try {
        s.append(GUIString("xyz"), 4);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Index is out of range for CEGUI::GUIString");
    }
    s.append(s);
    EXPECT_STREQ(s.c_str(), "abyaby");

    const GUIString a("a");
    EXPECT_STREQ((a + GUIString("b")).c_str(), "ab");
    EXPECT_STREQ((a + GUIString::utf16(0xE9)).c_str(), "a\xC3\xA9");
    EXPECT_STREQ((a + "c").c_str(), "ac");
    EXPECT_STREQ((GUIString::utf16('z') + a).c_str(), "za");
    EXPECT_STREQ(("q" + a).c_str(), "qa");

    GUIString copy;
    copy = s;
    EXPECT_TRUE(copy == s);
}

TEST(GUIString, GrowAndTrim)
{
    GUIString s("0123456789");
    s.grow(99);
    EXPECT_EQ(s.capacity(), 100u);
    s.trim();
    EXPECT_EQ(s.capacity(), 32u); // back inline
    EXPECT_STREQ(s.c_str(), "0123456789");

    GUIString forty(std::string(40, 'k').c_str());
    forty.grow(99);
    forty.trim();
    EXPECT_EQ(forty.capacity(), 41u);
    EXPECT_EQ(forty.c_str(), std::string(40, 'k'));

    try {
        s.grow(GUIString::size_type(1) << 63);
        FAIL();
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "Resulting CEGUI::GUIString would be too big");
    }
}

} // namespace
} // namespace ZELK
