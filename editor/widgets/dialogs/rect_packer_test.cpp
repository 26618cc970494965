#include "widgets/dialogs/rect_packer.h"

#include <gtest/gtest.h>

#include <random>

namespace {

bool NoFreeRectContainsAnother(const RectPacker& packer)
{
    const auto& free = packer.freeRectangles();
    for (std::size_t i = 0; i < free.size(); ++i) {
        for (std::size_t j = 0; j < free.size(); ++j) {
            const Rect& a = free[i];
            const Rect& b = free[j];
            if (i != j && a.x <= b.x && a.y <= b.y && b.x + b.width <= a.x + a.width &&
                b.y + b.height <= a.y + a.height)
                return false;
        }
    }
    return true;
}

TEST(RectPacker, FillsABinExactlyBottomLeft)
{
    RectPacker packer(64, 64, false);
    EXPECT_DOUBLE_EQ(packer.occupancy(), 0.0);
    const Rect expected[] = {{0, 0, 32, 32}, {32, 0, 32, 32}, {0, 32, 32, 32}, {32, 32, 32, 32}};
    for (const Rect& rect : expected)
        EXPECT_EQ(packer.insert(32, 32, RectPacker::BottomLeft), rect);
    EXPECT_EQ(packer.insert(32, 32, RectPacker::BottomLeft), Rect{});
    EXPECT_TRUE(packer.freeRectangles().empty());
    EXPECT_DOUBLE_EQ(packer.occupancy(), 1.0);
    EXPECT_EQ(packer.insert(1, 1, 7), Rect{}) << "an unknown heuristic places nothing";
}

TEST(RectPacker, RotatesOnlyWhenAllowedAndNeeded)
{
    RectPacker square(64, 64, true);
    EXPECT_EQ(square.insert(10, 70, RectPacker::BestShortSideFit), Rect{});
    RectPacker wide(100, 20, false);
    EXPECT_EQ(wide.insert(70, 10, RectPacker::BestShortSideFit), (Rect{0, 0, 70, 10}));
    RectPacker tall(10, 20, true);
    EXPECT_EQ(tall.insert(20, 10, RectPacker::BestAreaFit), (Rect{0, 0, 10, 20}));
}

TEST(RectPacker, EveryHeuristicKeepsTheFreeListMaximalAndPlacementsApart)
{
    for (int heuristic = 0; heuristic <= 4; ++heuristic) {
        std::mt19937 random(heuristic);
        std::uniform_int_distribution<int> side(4, 40);
        std::vector<RectSize> sizes(60);
        for (RectSize& size : sizes)
            size = RectSize{side(random), side(random)};
        RectPacker packer(256, 256, heuristic % 2 == 0);
        std::vector<Rect> placed;
        packer.insertAll(sizes, placed, heuristic);
        EXPECT_FALSE(placed.empty());
        EXPECT_TRUE(NoFreeRectContainsAnother(packer)) << heuristic;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const Rect& a = placed[i];
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= 256 && a.y + a.height <= 256);
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                const Rect& b = placed[j];
                const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                                     b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << heuristic;
            }
        }
        EXPECT_LE(packer.occupancy(), 1.0);
    }
}

} // namespace
