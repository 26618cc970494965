#include "Math/BoundingRectTree.h"

#include <algorithm>

namespace ZELK {

namespace {

using Rect = BoundingRectTree::Rect;

Rect unite(const Rect& a, const Rect& b)
{
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
            std::max(a.maxY, b.maxY)};
}

float perimeter(const Rect& r)
{
    return 2.0f * ((r.maxX - r.minX) + (r.maxY - r.minY));
}

void chainFree(std::vector<BoundingRectTree::Node>& nodes, size_t from)
{
    for (size_t i = from; i < nodes.size(); ++i) {
        nodes[i].parentOrNext = i + 1 < nodes.size() ? int32_t(i + 1) : -1;
        nodes[i].height = -1;
    }
}

} // namespace

BoundingRectTree::BoundingRectTree() : mNodes(16)
{
    chainFree(mNodes, 0);
}

int32_t BoundingRectTree::allocateNode()
{
    if (mFreeList == -1) {
        mNodes.resize(mNodes.size() * 2);
        chainFree(mNodes, size_t(mNodeCount));
        mFreeList = mNodeCount;
    }
    const int32_t index = mFreeList;
    Node& node = mNodes[size_t(index)];
    mFreeList = node.parentOrNext;
    node = Node();
    node.height = 0;
    ++mNodeCount;
    return index;
}

int32_t BoundingRectTree::insertRectangle(const Rect& rect, void* user)
{
    const int32_t leaf = allocateNode();
    Node& node = mNodes[size_t(leaf)];
    node.rect = rect;
    node.user = user;
    node.moved = true;
    insertLeaf(leaf);
    return leaf;
}

void BoundingRectTree::replaceChild(int32_t parent, int32_t from, int32_t to)
{
    if (parent == -1) {
        mRoot = to;
        return;
    }
    Node& p = mNodes[size_t(parent)];
    (p.child1 == from ? p.child1 : p.child2) = to;
}

void BoundingRectTree::insertLeaf(int32_t leaf)
{
    ++mInsertions;
    if (mRoot == -1) {
        mRoot = leaf;
        mNodes[size_t(leaf)].parentOrNext = -1;
        return;
    }
    const Rect r = mNodes[size_t(leaf)].rect;
    int32_t index = mRoot;
    while (!mNodes[size_t(index)].isLeaf()) {
        const Node& n = mNodes[size_t(index)];
        const float unionPerimeter = perimeter(unite(n.rect, r));
        const float cost = 2.0f * unionPerimeter;
        const float inheritance = 2.0f * (unionPerimeter - perimeter(n.rect));
        auto childCost = [&](int32_t c) {
            const Node& child = mNodes[size_t(c)];
            const float grown = perimeter(unite(r, child.rect));
            return (child.isLeaf() ? grown : grown - perimeter(child.rect)) + inheritance;
        };
        const float cost1 = childCost(n.child1), cost2 = childCost(n.child2);
        if (cost < cost1 && cost < cost2)
            break;
        index = cost1 < cost2 ? n.child1 : n.child2;
    }

    const int32_t sibling = index;
    const int32_t oldParent = mNodes[size_t(sibling)].parentOrNext;
    const int32_t parent = allocateNode();
    Node& p = mNodes[size_t(parent)];
    p.parentOrNext = oldParent;
    p.rect = unite(r, mNodes[size_t(sibling)].rect);
    p.height = mNodes[size_t(sibling)].height + 1;
    p.child1 = sibling;
    p.child2 = leaf;
    mNodes[size_t(sibling)].parentOrNext = parent;
    mNodes[size_t(leaf)].parentOrNext = parent;
    replaceChild(oldParent, sibling, parent);

    for (int32_t at = mNodes[size_t(leaf)].parentOrNext; at != -1;) {
        at = balance(at);
        Node& n = mNodes[size_t(at)];
        const Node &c1 = mNodes[size_t(n.child1)], &c2 = mNodes[size_t(n.child2)];
        n.height = 1 + std::max(c1.height, c2.height);
        n.rect = unite(c1.rect, c2.rect);
        at = n.parentOrNext;
    }
}

int32_t BoundingRectTree::balance(int32_t a)
{
    const Node& node = mNodes[size_t(a)];
    if (node.isLeaf() || node.height < 2)
        return a;
    const int32_t b = node.child1, c = node.child2;
    const int32_t diff = mNodes[size_t(c)].height - mNodes[size_t(b)].height;
    if (diff > 1)
        return rotateUp(a, c, b, true);
    if (diff < -1)
        return rotateUp(a, b, c, false);
    return a;
}

// Lifts `up` (a child of a) into a's place; `other` is a's other child.
int32_t BoundingRectTree::rotateUp(int32_t a, int32_t up, int32_t other, bool upIsChild2)
{
    Node& A = mNodes[size_t(a)];
    Node& U = mNodes[size_t(up)];
    const int32_t f = U.child1, g = U.child2;
    U.child1 = a;
    U.parentOrNext = A.parentOrNext;
    A.parentOrNext = up;
    replaceChild(U.parentOrNext, a, up);

    const bool fTaller = mNodes[size_t(f)].height > mNodes[size_t(g)].height;
    const int32_t keep = fTaller ? f : g, give = fTaller ? g : f;
    U.child2 = keep;
    (upIsChild2 ? A.child2 : A.child1) = give;
    mNodes[size_t(give)].parentOrNext = a;
    const Node& O = mNodes[size_t(other)];
    const Node& G = mNodes[size_t(give)];
    const Node& K = mNodes[size_t(keep)];
    A.rect = unite(O.rect, G.rect);
    A.height = 1 + std::max(O.height, G.height);
    U.rect = unite(A.rect, K.rect);
    U.height = 1 + std::max(A.height, K.height);
    return up;
}

} // namespace ZELK
