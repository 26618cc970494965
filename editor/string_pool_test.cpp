#include "string_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StringPool, EqualTextsShareOnePointer)
{
    InitStringPool();
    std::string a = "pool-equal";
    std::string b = a; // another buffer, same bytes
    const char* first = InternString(a.c_str());
    EXPECT_NE(first, a.c_str());
    EXPECT_STREQ(first, "pool-equal");
    EXPECT_EQ(InternString(b.c_str()), first);
    EXPECT_NE(InternString("pool-equal2"), first);
}

TEST(StringPool, EmptyAndNonAsciiTextsArePooled)
{
    const char* empty = InternString("");
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(InternString(std::string().c_str()), empty);
    const char* utf8 = InternString("\xe5\x9c\xb0\xe5\x9b\xbe \xc3\xa9t\xc3\xa9");
    EXPECT_EQ(InternString(std::string("\xe5\x9c\xb0\xe5\x9b\xbe \xc3\xa9t\xc3\xa9").c_str()), utf8);
}

TEST(StringPool, LongTextsDifferingInAnUnhashedByteStayApart)
{
    // 40 bytes: the hash reads every second byte from the end, so index 0 is never read.
    const std::string a = "A" + std::string(39, 'x');
    const std::string b = "B" + std::string(39, 'x');
    const char* pa = InternString(a.c_str());
    const char* pb = InternString(b.c_str());
    EXPECT_NE(pa, pb);
    EXPECT_EQ(a, pa);
    EXPECT_EQ(b, pb);
    EXPECT_EQ(InternString(a.c_str()), pa);
}

TEST(StringPool, GrowsByDoublingAndKeepsEveryText)
{
    InitStringPool();
    const int before = StringPoolBucketCount();
    ASSERT_GE(before, 512);
    // The pool holds at most as many texts as buckets, so this many new texts must grow it once.
    std::vector<std::string> texts;
    std::vector<const char*> pooled;
    for (int i = 0; StringPoolBucketCount() == before; ++i) {
        texts.push_back("grow-" + std::to_string(i));
        pooled.push_back(InternString(texts.back().c_str()));
        ASSERT_LE(i, before);
    }
    EXPECT_EQ(StringPoolBucketCount(), before * 2);
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(InternString(texts[i].c_str()), pooled[i]) << texts[i];
    EXPECT_EQ(InternString("pool-equal-after-growth"), InternString("pool-equal-after-growth"));
}

} // namespace
