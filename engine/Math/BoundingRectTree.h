#pragma once

// A balanced binary tree of 2D rectangles with a user pointer per leaf: insertion by perimeter
// cost, height-balancing rotations, nodes in one array addressed by index. Rectangles are stored
// exactly as inserted.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZELK {

class BoundingRectTree
{
public:
    struct Rect
    {
        float minX, minY, maxX, maxY;
    };
    struct Node
    {
        Rect rect{0, 0, 0, 0};
        void* user = nullptr;
        int32_t parentOrNext = -1; // the parent, or the next free node while free
        int32_t child1 = -1;
        int32_t child2 = -1;
        int32_t height = -1; // 0 for a leaf, -1 while free
        bool moved = false;
        bool isLeaf() const { return child1 == -1; }
    };

    BoundingRectTree();

    // Returns the new leaf's index.
    int32_t insertRectangle(const Rect& rect, void* user);

    int32_t getRoot() const { return mRoot; }
    const Node& getNode(int32_t index) const { return mNodes[size_t(index)]; }
    int32_t getNodeCount() const { return mNodeCount; }
    int32_t getCapacity() const { return int32_t(mNodes.size()); }
    int32_t getHeight() const { return mRoot == -1 ? 0 : mNodes[size_t(mRoot)].height; }

private:
    int32_t allocateNode();
    void insertLeaf(int32_t leaf);
    int32_t balance(int32_t a);
    int32_t rotateUp(int32_t a, int32_t up, int32_t other, bool upIsChild2);
    void replaceChild(int32_t parent, int32_t from, int32_t to);

    int32_t mRoot = -1;
    std::vector<Node> mNodes;
    int32_t mNodeCount = 0;
    int32_t mFreeList = 0;
    int32_t mInsertions = 0;
};

} // namespace ZELK
