#include "widgets/grid_view_item_delegate.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A grid of 128 x 128 template cards.
struct Templates
{
    explicit Templates(bool showText = true)
    {
        view.setViewMode(QListView::IconMode);
        view.setIconSize(QSize(128, 128));
        view.setMovement(QListView::Static);
        delegate = new GridViewItemDelegate(&view, showText);
        view.setItemDelegate(delegate);
        view.resize(480, 320);
    }
    QListWidgetItem* add(int state, int progress, bool hasState = true)
    {
        auto* item = new QListWidgetItem("Template", &view);
        QPixmap cover(128, 128);
        cover.fill(QColor("#4060a0"));
        item->setData(Qt::DecorationRole, cover);
        item->setData(GridViewItemDelegate::HasStateRole, hasState);
        item->setData(GridViewItemDelegate::TemplateStateRole, state);
        item->setData(GridViewItemDelegate::ProgressRole, progress);
        return item;
    }
    QListWidget view;
    GridViewItemDelegate* delegate;
};

TEST(GridViewItemDelegate, ProgressFillsItsShareOfTheTrack)
{
    Templates t;
    QListWidgetItem* half = t.add(3, 50);
    QListWidgetItem* full = t.add(3, 100);
    t.view.show();
    QTest::qWaitForWindowExposed(&t.view);
    const QImage image = t.view.viewport()->grab().toImage();
    // The fill colour, also under the current item's highlight.
    const auto isFill = [&image](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.green() > 150 && c.red() < 90 && qAbs(c.blue() - 0x79) < 50;
    };
    const auto greenRun = [&](QListWidgetItem* item, const QListWidget& view) {
        // The track runs 8 pixels in from the thumbnail's left, 14 to 18 pixels above its bottom.
        const QRect card = view.visualItemRect(item);
        int y = -1;
        for (int row = card.top(); row <= card.bottom() && y < 0; ++row)
            for (int x = card.left(); x < card.right(); ++x)
                if (isFill(x, row)) {
                    y = row;
                    break;
                }
        int run = 0;
        for (int x = card.left(); y >= 0 && x < card.right(); ++x)
            run += isFill(x, y);
        return run;
    };
    EXPECT_EQ(greenRun(half, t.view), 55);
    EXPECT_EQ(greenRun(full, t.view), 110);
}

TEST(GridViewItemDelegate, StateButtonsAnswerClicksWhereTheStateSays)
{
    Templates t;
    QListWidgetItem* paused = t.add(3, 20); // only the icon answers
    QListWidgetItem* queued = t.add(0, 0);  // the whole lower half answers
    QListWidgetItem* plain = t.add(0, 0, false);
    t.view.show();
    QTest::qWaitForWindowExposed(&t.view);
    QSignalSpy state(t.delegate, &GridViewItemDelegate::TemplateStateButtonTriggered);
    const auto lowerMiddle = [&t](QListWidgetItem* item) {
        const QRect card = t.view.visualItemRect(item);
        return QPoint(card.left() + 40, card.top() + 110);
    };
    QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {}, lowerMiddle(paused));
    EXPECT_EQ(state.count(), 0);
    QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {}, lowerMiddle(queued));
    EXPECT_EQ(state.count(), 1);
    QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {}, lowerMiddle(plain));
    EXPECT_EQ(state.count(), 1) << "no badge, no state button";
}

TEST(GridViewItemDelegate, WithoutCaptionsTheCardIsTheIconAndTwoMargins)
{
    Templates t(false);
    QListWidgetItem* item = t.add(6, 0, false);
    QStyleOptionViewItem option;
    option.decorationPosition = QStyleOptionViewItem::Top;
    EXPECT_EQ(t.delegate->sizeHint(option, t.view.model()->index(t.view.row(item), 0)).width(), 128 + 4);
}

} // namespace
