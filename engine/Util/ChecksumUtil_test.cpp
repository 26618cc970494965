#include "Util/ChecksumUtil.h"

#include "LogCaptureSink.h"
#include "ResourceFixtures.h"
#include "Util/MD5.h"

#include <gtest/gtest.h>

namespace ZELK {
namespace {

using testing::TempDir;

const std::string EmptyMd5 = "d41d8cd98f00b204e9800998ecf8427e";

std::string md5Of(const std::string& text)
{
    return MD5(text.data(), text.size()).toString().c_str();
}

TEST(ChecksumUtilTest, ParsesEntriesAndSkipsMalformedLines)
{
    TempDir dir;
    const std::string list = dir.write(
        "checksums.md5", EmptyMd5 + " *empty.txt\r\n" + "\n" + EmptyMd5 + "  two spaces.txt\n" + EmptyMd5 +
                             " one.txt\n" + EmptyMd5.substr(1) + " *short\n" + EmptyMd5 + "0 *long\n" + "zz" +
                             EmptyMd5.substr(2) + " *nothex\n" + EmptyMd5 + " *" + std::string(255, 'n') +
                             "\n" + "onlyonefield\n" + EmptyMd5 + " *empty.txt\n");
    testing::ScopedLogRecorder log;
    bool malformed = false;
    const ChecksumUtil::List parsed = ChecksumUtil::parseChecksumFile(String(list.c_str()), &malformed);
    EXPECT_TRUE(malformed);
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed.count("empty.txt"), 1u);
    EXPECT_EQ(parsed.count("two spaces.txt"), 1u);
    EXPECT_EQ(parsed.count("ne.txt"), 1u); // a single space costs the name its first character
    int skipped = 0, duplicates = 0;
    for (const auto& m : log.messages()) {
        skipped += m.message.find("skip this entry") != std::string::npos;
        duplicates += m.message.find("multiple entries") != std::string::npos;
    }
    EXPECT_EQ(skipped, 5);
    EXPECT_EQ(duplicates, 1);
}

TEST(ChecksumUtilTest, VerificationPassesOnlyForACleanCompleteList)
{
    struct Case
    {
        const char* why;
        std::string list;
        bool ok;
    } cases[] = {
        {"all files match", md5Of("aaa") + " *a.txt\n" + md5Of("bbb") + " *sub\\b.txt\n", true},
        {"a file differs", md5Of("other") + " *a.txt\n", false},
        {"a file is missing", md5Of("aaa") + " *absent.txt\n", false},
        {"a malformed line", md5Of("aaa") + " *a.txt\nbroken\n", false},
        {"an empty list", "", false},
        {"a name climbing out", md5Of("aaa") + " *../a.txt\n", false},
        {"an absolute name", md5Of("aaa") + " */etc/passwd\n", false},
        {"a drive letter", md5Of("aaa") + " *C:/a.txt\n", false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("a.txt", "aaa");
        dir.write("sub/b.txt", "bbb");
        const std::string list = dir.write("checksums.md5", c.list);
        EXPECT_EQ(ChecksumUtil::verify(String(list.c_str())), c.ok) << c.why;
    }
    TempDir dir;
    EXPECT_FALSE(ChecksumUtil::verify(String(dir.write("checksums.sha1", "").c_str())));
}

} // namespace
} // namespace ZELK
