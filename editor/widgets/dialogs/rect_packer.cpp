#include "widgets/dialogs/rect_packer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

bool Contains(const Rect& a, const Rect& b)
{
    return a.x <= b.x && a.y <= b.y && b.x + b.width <= a.x + a.width && b.y + b.height <= a.y + a.height;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

int CommonLength(int a1, int a2, int b1, int b2)
{
    if (a2 < b1 || b2 < a1)
        return 0;
    return std::min(a2, b2) - std::max(a1, b1);
}

} // namespace

RectPacker::RectPacker(int width, int height, bool allowRotations)
{
    init(width, height, allowRotations);
}

void RectPacker::init(int width, int height, bool rotations)
{
    binWidth = width;
    binHeight = height;
    allowRotations = rotations;
    usedRects.clear();
    freeRects.clear();
    newFreeRects.clear();
    newFreeLastSize = 0;
    freeRects.push_back(Rect{0, 0, width, height});
}

int RectPacker::contactScore(int x, int y, int width, int height) const
{
    int score = 0;
    if (x == 0 || x + width == binWidth)
        score += height;
    if (y == 0 || y + height == binHeight)
        score += width;
    for (const Rect& u : usedRects) {
        if (u.x == x + width || u.x + u.width == x)
            score += CommonLength(u.y, u.y + u.height, y, y + height);
        if (u.y == y + height || u.y + u.height == y)
            score += CommonLength(u.x, u.x + u.width, x, x + width);
    }
    return score;
}

Rect RectPacker::find(int width, int height, int heuristic, int& score1, int& score2) const
{
    Rect best;
    score1 = INT_MAX;
    score2 = INT_MAX;
    int bestContact = -1;
    // Scores a candidate at a free rectangle's corner; strictly better candidates replace the best.
    const auto consider = [&](const Rect& free, int w, int h) {
        const int across = std::abs(free.width - w);
        const int down = std::abs(free.height - h);
        const int shortSide = std::min(across, down);
        const int longSide = std::max(across, down);
        int first = 0;
        int second = 0;
        switch (heuristic) {
        case BestShortSideFit:
            first = shortSide;
            second = longSide;
            break;
        case BestLongSideFit:
            first = longSide;
            second = shortSide;
            break;
        case BestAreaFit:
            first = free.width * free.height - w * h;
            second = shortSide;
            break;
        case BottomLeft:
            first = free.y + h;
            second = free.x;
            break;
        case ContactPoint: {
            const int contact = contactScore(free.x, free.y, w, h);
            if (contact > bestContact) {
                bestContact = contact;
                best = Rect{free.x, free.y, w, h};
                score1 = -contact;
                score2 = INT_MAX;
            }
            return;
        }
        default:
            return;
        }
        if (first < score1 || (first == score1 && second < score2)) {
            best = Rect{free.x, free.y, w, h};
            score1 = first;
            score2 = second;
        }
    };
    for (const Rect& free : freeRects) {
        if (free.width >= width && free.height >= height)
            consider(free, width, height);
        if (allowRotations && free.width >= height && free.height >= width)
            consider(free, height, width);
    }
    return best;
}

Rect RectPacker::insert(int width, int height, int heuristic)
{
    int score1 = 0;
    int score2 = 0;
    const Rect rect = find(width, height, heuristic, score1, score2);
    if (rect.height != 0)
        placeRect(rect);
    return rect;
}

void RectPacker::insertAll(std::vector<RectSize>& sizes, std::vector<Rect>& result, int heuristic)
{
    result.clear();
    while (!sizes.empty()) {
        int bestScore1 = INT_MAX;
        int bestScore2 = INT_MAX;
        std::size_t bestIndex = sizes.size();
        Rect bestRect;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            int score1 = 0;
            int score2 = 0;
            const Rect rect = find(sizes[i].width, sizes[i].height, heuristic, score1, score2);
            if (rect.height == 0)
                continue;
            if (score1 < bestScore1 || (score1 == bestScore1 && score2 < bestScore2)) {
                bestScore1 = score1;
                bestScore2 = score2;
                bestRect = rect;
                bestIndex = i;
            }
        }
        if (bestIndex == sizes.size())
            return;
        placeRect(bestRect);
        result.push_back(bestRect);
        sizes[bestIndex] = sizes.back();
        sizes.pop_back();
    }
}

void RectPacker::placeRect(const Rect& rect)
{
    for (std::size_t i = 0; i < freeRects.size();) {
        if (splitFreeNode(freeRects[i], rect)) {
            freeRects[i] = freeRects.back();
            freeRects.pop_back();
        } else {
            ++i;
        }
    }
    pruneFreeList();
    usedRects.push_back(rect);
}

bool RectPacker::splitFreeNode(const Rect& free, const Rect& used)
{
    if (!Overlap(free, used))
        return false;
    newFreeLastSize = newFreeRects.size();
    if (used.x < free.x + free.width && used.x + used.width > free.x) {
        if (used.y > free.y && used.y < free.y + free.height)
            insertNewFreeRectangle(Rect{free.x, free.y, free.width, used.y - free.y});
        if (used.y + used.height < free.y + free.height)
            insertNewFreeRectangle(Rect{free.x, used.y + used.height, free.width,
                                        free.y + free.height - (used.y + used.height)});
    }
    if (used.y < free.y + free.height && used.y + used.height > free.y) {
        if (used.x > free.x && used.x < free.x + free.width)
            insertNewFreeRectangle(Rect{free.x, free.y, used.x - free.x, free.height});
        if (used.x + used.width < free.x + free.width)
            insertNewFreeRectangle(
                Rect{used.x + used.width, free.y, free.x + free.width - (used.x + used.width), free.height});
    }
    return true;
}

void RectPacker::insertNewFreeRectangle(const Rect& rect)
{
    for (std::size_t i = 0; i < newFreeLastSize;) {
        if (Contains(newFreeRects[i], rect))
            return;
        if (Contains(rect, newFreeRects[i])) {
            newFreeRects[i] = newFreeRects[--newFreeLastSize];
            newFreeRects[newFreeLastSize] = newFreeRects.back();
            newFreeRects.pop_back();
        } else {
            ++i;
        }
    }
    newFreeRects.push_back(rect);
}

void RectPacker::pruneFreeList()
{
    for (const Rect& free : freeRects) {
        for (std::size_t j = 0; j < newFreeRects.size();) {
            if (Contains(free, newFreeRects[j])) {
                newFreeRects[j] = newFreeRects.back();
                newFreeRects.pop_back();
            } else {
                ++j;
            }
        }
    }
    freeRects.insert(freeRects.end(), newFreeRects.begin(), newFreeRects.end());
    newFreeRects.clear();
}

double RectPacker::occupancy() const
{
    double used = 0;
    for (const Rect& rect : usedRects)
        used += double(rect.width) * rect.height;
    return used / (double(binWidth) * binHeight);
}
