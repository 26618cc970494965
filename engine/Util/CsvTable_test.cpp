#include "Util/CsvTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Resource/DataStream.h"
#include "ResourceFixtures.h"

namespace ZELK {
namespace {

struct TextStream
{
    explicit TextStream(std::string t) : text(std::move(t)), stream(text.data(), text.size()) {}
    std::string text;
    MemoryDataStream stream;
};

TEST(CsvReader, RowsAreReadByColumnNameWithTheirEdgeCases)
{
    TextStream t("\nName\tValue\tFlag\r\n\na\t1\nonly\nx\t\t3\r\n\tb\t2\t1\nq\t12abc\ttrue\n");
    CsvReader csv;
    EXPECT_FALSE(csv.ReadLine(&t.stream));
    ASSERT_TRUE(csv.Open(&t.stream));
    int32_t v = -1;
    bool flag = true;
    std::string s;
    // A row shorter than the header is skipped.
    ASSERT_TRUE(csv.ReadLine(&t.stream));
    EXPECT_TRUE(csv.GetString("Name", s));
    EXPECT_EQ(s, "x");
    EXPECT_TRUE(csv.GetInt("Value", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(csv.GetBool("Flag", flag));
    EXPECT_TRUE(flag);
    // The leading tab is trimmed away: the fields are b, 2, 1.
    ASSERT_TRUE(csv.ReadLine(&t.stream));
    EXPECT_TRUE(csv.GetString("Name", s));
    EXPECT_EQ(s, "b");
    ASSERT_TRUE(csv.ReadLine(&t.stream));
    EXPECT_TRUE(csv.GetInt("Value", v));
    EXPECT_EQ(v, 12);
    EXPECT_TRUE(csv.GetBool("Flag", flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(csv.GetInt("Missing", v));
    EXPECT_EQ(csv.GetColumnIndex("Flag"), 2);
    EXPECT_FALSE(csv.ReadLine(&t.stream));
}

TEST(CsvWriter, RowsReadBackAndValuesThatWouldBreakTheTableAreRefused)
{
    testing::TempDir dir;
    const std::string path = dir / "UrlConfig.csv";
    {
        CsvWriter w(path, {"ImageUrl", "ImageName"});
        ASSERT_TRUE(w.writeHeader());
        EXPECT_TRUE(w.writeRow({{"ImageUrl", "https://x/a.png"}, {"ImageName", "a"}, {"Extra", "no"}}));
        EXPECT_FALSE(w.writeRow({{"ImageUrl", "bad\tvalue"}, {"ImageName", "b"}}));
        EXPECT_FALSE(w.writeRow({{"ImageUrl", "two\nlines"}, {"ImageName", "c"}}));
        EXPECT_FALSE(w.writeRow({{"ImageUrl", "cr\r"}, {"ImageName", "d"}}));
        EXPECT_TRUE(w.writeRow({{"ImageName", "e"}}));
        EXPECT_TRUE(w.close());
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "ImageUrl\tImageName\nhttps://x/a.png\ta\n\te\n");
    TextStream t(text);
    CsvReader csv;
    ASSERT_TRUE(csv.Open(&t.stream));
    ASSERT_TRUE(csv.ReadLine(&t.stream));
    std::string s;
    csv.GetString("ImageName", s);
    EXPECT_EQ(s, "a");

    CsvWriter nowhere(dir / "no/such/folder/t.csv", {"A"});
    EXPECT_FALSE(nowhere.writeHeader());
    EXPECT_FALSE(nowhere.writeRow({{"A", "1"}}));
}

} // namespace
} // namespace ZELK
