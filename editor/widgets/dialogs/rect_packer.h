#pragma once

// Places rectangles into one fixed-size bin with the MaxRects method: a list of maximal free
// rectangles, split around each placed rectangle and pruned of contained entries. Used to lay
// images out on an atlas.

#include <cstddef>
#include <vector>

struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline bool operator==(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

struct RectSize
{
    int width = 0;
    int height = 0;
};

class RectPacker
{
public:
    enum Heuristic
    {
        BestShortSideFit = 0,
        BestLongSideFit = 1,
        BestAreaFit = 2,
        BottomLeft = 3,
        ContactPoint = 4,
    };

    RectPacker(int width, int height, bool allowRotations);

    void init(int width, int height, bool allowRotations);
    // The placed rectangle, or all zero when it fits nowhere (the packer is then unchanged).
    Rect insert(int width, int height, int heuristic);
    // Places the best-scoring size first, again and again; sizes that fit nowhere stay in sizes.
    void insertAll(std::vector<RectSize>& sizes, std::vector<Rect>& result, int heuristic);
    double occupancy() const;

    const std::vector<Rect>& usedRectangles() const { return usedRects; }
    const std::vector<Rect>& freeRectangles() const { return freeRects; }

private:
    Rect find(int width, int height, int heuristic, int& score1, int& score2) const;
    int contactScore(int x, int y, int width, int height) const;
    void placeRect(const Rect& rect);
    bool splitFreeNode(const Rect& free, const Rect& used);
    void insertNewFreeRectangle(const Rect& rect);
    void pruneFreeList();

    int binWidth = 0;
    int binHeight = 0;
    bool allowRotations = false;
    std::size_t newFreeLastSize = 0;
    std::vector<Rect> newFreeRects;
    std::vector<Rect> usedRects;
    std::vector<Rect> freeRects;
};
