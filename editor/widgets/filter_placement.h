#pragma once

// Trees with a search field above their items make room for it in their viewport margins and
// stack, from the top: the header, the search field, an 8 pixel gap, the items.

#include <QMargins>
#include <QRect>

class QHeaderView;
class QWidget;

namespace filter_placement {

struct Heights
{
    int filter = 0;
    int header = 0;
    int total() const { return header + filter + 8; }
};

// The filter's size-hint height within its bounds; the header's (plus its 1 pixel line) when shown.
Heights Measure(const QWidget* filter, const QHeaderView* header);

// Grows the top margin by the stack's height and every side by extra, once: false when the
// margins already make room.
bool Grow(QMargins& margins, const Heights& heights, const QMargins& extra);

// Places the header and the filter above the viewport's rectangle.
void Place(QWidget* filter, QHeaderView* header, const QRect& viewport, const Heights& heights);

} // namespace filter_placement
