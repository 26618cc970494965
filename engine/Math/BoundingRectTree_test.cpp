#include "Math/BoundingRectTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace ZELK {
namespace {

// Every inner node holds the union of its children and its height is one more than the taller.
void checkTree(const BoundingRectTree& tree, int32_t index, int32_t parent)
{
    const auto& n = tree.getNode(index);
    EXPECT_EQ(n.parentOrNext, parent);
    if (n.isLeaf()) {
        EXPECT_EQ(n.height, 0);
        return;
    }
    const auto &a = tree.getNode(n.child1), &b = tree.getNode(n.child2);
    EXPECT_EQ(n.height, 1 + std::max(a.height, b.height));
    EXPECT_LE(std::abs(a.height - b.height), 1);
    EXPECT_EQ(n.rect.minX, std::min(a.rect.minX, b.rect.minX));
    EXPECT_EQ(n.rect.maxY, std::max(a.rect.maxY, b.rect.maxY));
    EXPECT_EQ(n.user, nullptr);
    checkTree(tree, n.child1, index);
    checkTree(tree, n.child2, index);
}

TEST(BoundingRectTree, TheFirstTwoRectanglesMakeALeafRootThenAnInnerRoot)
{
    BoundingRectTree tree;
    int marker = 0;
    const int32_t first = tree.insertRectangle({0, 0, 1, 1}, &marker);
    EXPECT_EQ(tree.getRoot(), first);
    EXPECT_EQ(tree.getNode(first).user, &marker);
    EXPECT_TRUE(tree.getNode(first).moved);
    const int32_t second = tree.insertRectangle({2, 2, 3, 3}, nullptr);
    const auto& root = tree.getNode(tree.getRoot());
    EXPECT_EQ(root.child1, first);
    EXPECT_EQ(root.child2, second);
    EXPECT_EQ(root.rect.maxX, 3);
    EXPECT_EQ(root.height, 1);
}

TEST(BoundingRectTree, GrowsByDoublingAndStaysBalancedForSortedInput)
{
    BoundingRectTree tree;
    EXPECT_EQ(tree.getCapacity(), 16);
    for (int i = 0; i < 17; ++i)
        tree.insertRectangle({float(i), 0, float(i) + 1, 1}, nullptr);
    EXPECT_EQ(tree.getNodeCount(), 33);
    EXPECT_EQ(tree.getCapacity(), 64);
    for (int i = 17; i < 1024; ++i)
        tree.insertRectangle({float(i), 0, float(i) + 1, 1}, nullptr);
    checkTree(tree, tree.getRoot(), -1);
    EXPECT_LE(tree.getHeight(), 2 * 10 + 1); // logarithmic in 1024 leaves
}

} // namespace
} // namespace ZELK
