#include "widgets/filter_placement.h"

#include <QHeaderView>

namespace filter_placement {

Heights Measure(const QWidget* filter, const QHeaderView* header)
{
    Heights heights;
    heights.filter = qBound(filter->minimumHeight(), filter->sizeHint().height(), filter->maximumHeight());
    if (header && !header->isHidden())
        heights.header =
            qMin(qMax(header->minimumHeight(), header->sizeHint().height()) + 1, header->maximumHeight());
    return heights;
}

bool Grow(QMargins& margins, const Heights& heights, const QMargins& extra)
{
    if (margins.top() >= heights.total())
        return false;
    margins.setTop(margins.top() + heights.total());
    margins += extra;
    return true;
}

void Place(QWidget* filter, QHeaderView* header, const QRect& viewport, const Heights& heights)
{
    if (header) {
        header->setGeometry(viewport.left(), viewport.top() - heights.total(), viewport.width(),
                            heights.header);
        QMetaObject::invokeMethod(header, "updateGeometries");
    }
    filter->setGeometry(viewport.left(), viewport.top() - heights.filter - 8, viewport.width(),
                        heights.filter);
}

} // namespace filter_placement
