#include "Util/StringName.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace ZELK {
namespace {

TEST(StringName, EmptyNames)
{
    for (const StringName& name :
         {StringName(nullptr, 3), StringName("", 0), StringName("\0x", 2), StringName()}) {
        EXPECT_TRUE(name.empty());
        EXPECT_STREQ(name.c_str(), "");
        EXPECT_TRUE(name == String());
        EXPECT_FALSE(name == String("x"));
    }
}

TEST(StringName, EqualTextsShareOneEntry)
{
    StringName a("shared-name", 11);
    StringName b(String("shared-name"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(a.useCount(), 2);

    StringName c = a;
    EXPECT_EQ(a.useCount(), 3);
    StringName moved = std::move(c);
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(a.useCount(), 3);
    moved = moved; // self-assignment keeps the entry
    EXPECT_EQ(moved.useCount(), 3);

    StringName other("abcdef", 3);
    EXPECT_TRUE(other == String("abc"));
    EXPECT_NE(other, a);
    other = a;
    EXPECT_EQ(a.useCount(), 4);
}

TEST(StringName, HashIsFnv1aOfTheText)
{
    EXPECT_EQ(StringName("a", 1).getHash(), 0xe40c292cu);
    EXPECT_EQ(StringName("foobar", 6).getHash(), 0xbf9cf968u);
}

TEST(StringName, ReleasedTextGetsAFreshEntry)
{
    {
        StringName first("transient", 9);
        EXPECT_EQ(first.useCount(), 1);
    }
    StringName again("transient", 9);
    EXPECT_EQ(again.useCount(), 1);
    EXPECT_TRUE(again == String("transient"));
}

TEST(StringName, ConcurrentMakeAndReleaseOfOneText)
{
    // One thread keeps releasing its last handle while others make the same text.
    auto churn = [] {
        for (int i = 0; i < 20000; ++i) {
            StringName name("contended", 9);
            StringName copy = name;
            ASSERT_TRUE(copy == String("contended"));
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(churn);
    for (auto& t : threads)
        t.join();
    StringName after("contended", 9);
    EXPECT_EQ(after.useCount(), 1);
    EXPECT_EQ(StringName("contended", 9).c_str(), after.c_str());
}

} // namespace
} // namespace ZELK
