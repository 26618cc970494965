#include "Scene/PvsTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "LogCaptureSink.h"

namespace ZELK {
namespace {

using testing::ScopedLogRecorder;

void put(std::vector<uint8_t>& bytes, size_t at, const void* value)
{
    if (bytes.size() < at + 4)
        bytes.resize(at + 4);
    std::memcpy(bytes.data() + at, value, 4);
}
void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    put(bytes, at, &v);
}
void putF32(std::vector<uint8_t>& bytes, size_t at, float v)
{
    put(bytes, at, &v);
}

// Two cells of a 10-unit grid over (0..20, 0..10, 0..10): cell 0 sees ids 1 and 2 and has cell 1 as
// neighbour, which sees 2 and 3.
std::vector<uint8_t> twoCells()
{
    std::vector<uint8_t> b(49, 0);
    for (int i = 0; i < 3; ++i)
        putF32(b, 5 + 4 * i, 10.0f);
    const float box[6] = {0, 0, 0, 20, 10, 10};
    for (int i = 0; i < 6; ++i)
        putF32(b, 17 + 4 * i, box[i]);
    putU32(b, 41, 49);
    putU32(b, 45, 64);
    const int32_t ranges[2][6] = {{0, 0, 0, 0, 0, 0}, {1, 0, 0, 1, 0, 0}};
    const uint32_t lists = 49 + 64;
    const uint32_t offsets[2][2] = {{lists, lists + 8}, {lists + 20, lists + 24}};
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 6; ++i)
            putU32(b, 49 + 32 * c + 4 * i, uint32_t(ranges[c][i]));
        putU32(b, 49 + 32 * c + 24, offsets[c][0]);
        putU32(b, 49 + 32 * c + 28, offsets[c][1]);
    }
    const uint32_t words[] = {1, 1, /*visible 0*/ 2, 1, 2, /*n1*/ 0, /*visible 1*/ 2, 2, 3};
    for (size_t i = 0; i < sizeof words / 4; ++i)
        putU32(b, lists + 4 * i, words[i]);
    return b;
}

TEST(PvsTable, AQueryMergesTheCellsOwnAndItsNeighboursIds)
{
    PvsTable table;
    ASSERT_TRUE(table.load(twoCells(), "a.lrb"));
    EXPECT_EQ(table.getCellCount(), 2u);
    std::vector<uint32_t> ids = table.query(Vector3(5, 5, 5));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(table.query(Vector3(15, 5, 5)), (std::vector<uint32_t>{2, 3}));
    EXPECT_TRUE(table.query(Vector3(-1, 5, 5)).empty()) << "outside the box";
}

TEST(PvsTable, BrokenFieldsAreRefusedWithTheirPlace)
{
    struct Case
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* logged;
        bool loads;
    };
    const Case cases[] = {
        {"short header", [](auto& b) { b.resize(30); }, "header needs 49 bytes", false},
        {"zero cell size", [](auto& b) { putF32(b, 9, 0.0f); }, "disables the table", false},
        {"table past the end", [](auto& b) { putU32(b, 41, 0xFFFFFFF0u); }, "does not fit", false},
        {"huge table size", [](auto& b) { putU32(b, 45, 0xFFFFFFFFu); }, "does not fit", false},
        {"visible list offset", [](auto& b) { putU32(b, 49 + 28, 0x7FFFFFFFu); }, "visible list at offset",
         true},
        {"visible count", [](auto& b) { putU32(b, 49 + 64 + 8, 0x40000000u); }, "visible list at offset",
         true},
        {"neighbour count", [](auto& b) { putU32(b, 49 + 64, 0xFFFFFFFFu); }, "neighbour list", true},
        {"neighbour index", [](auto& b) { putU32(b, 49 + 64 + 4, 7u); }, "is not a cell", true},
        {"id over the limit", [](auto& b) { putU32(b, 49 + 64 + 12, 1u << 20); }, "skipped", true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = twoCells();
        c.spoil(bytes);
        ScopedLogRecorder log;
        PvsTable table;
        EXPECT_EQ(table.load(bytes, "a.lrb"), c.loads) << c.what;
        for (uint32_t id : table.query(Vector3(5, 5, 5)))
            EXPECT_LT(id, PvsTable::kIdLimit) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
    }
}

TEST(PvsTable, SeededMutationsNeverReadOutsideTheFile)
{
    std::mt19937 random(20261217);
    const std::vector<uint8_t> good = twoCells();
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bytes = good;
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            switch (random() % 3) {
            case 0:
                bytes.resize(random() % (bytes.size() + 1));
                break;
            case 1:
                if (!bytes.empty())
                    bytes[random() % bytes.size()] = uint8_t(random());
                break;
            default:
                if (bytes.size() >= 4)
                    putU32(bytes, (random() % (bytes.size() - 3)) & ~size_t(3), uint32_t(random()));
            }
        }
        ScopedLogRecorder log;
        PvsTable table;
        table.load(bytes, "m.lrb");
        const Vector3 points[] = {{5, 5, 5}, {15, 5, 5}, {0, 0, 0}};
        for (const Vector3& p : points) {
            const std::vector<uint32_t> ids = table.query(p);
            EXPECT_LE(ids.size(), PvsTable::kMaxIds);
        }
        if (bytes.size() < PvsTable::kHeaderSize)
            EXPECT_TRUE(log.contains("header needs")) << round;
    }
}

} // namespace
} // namespace ZELK
