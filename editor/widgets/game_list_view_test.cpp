#include "widgets/game_list_view.h"

#include <QJsonObject>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

struct Games
{
    Games()
    {
        view.setViewMode(QListView::IconMode);
        view.setResizeMode(QListView::Adjust);
        view.setMovement(QListView::Static);
        view.setIconSize(QSize(145, 145));
        view.setSpacing(12);
        delegate = new GamelistItemDelegate(&view, true, "");
        delegate->setStatusVisible(true);
        view.setItemDelegate(delegate);
        view.resize(400, 260);
    }
    QListWidgetItem* add(const QJsonObject& record)
    {
        auto* item = new QListWidgetItem(record.value("name").toString(), &view);
        item->setData(Qt::UserRole, record);
        QPixmap cover(64, 64);
        cover.fill(QColor("#4060a0"));
        item->setData(Qt::DecorationRole, cover);
        return item;
    }
    QRect rectOf(QListWidgetItem* item) { return view.visualItemRect(item); }
    GameListView view;
    GamelistItemDelegate* delegate;
};

TEST(GameListView, TheHelpIconAndTheButtonAnswerClicks)
{
    Games games;
    QListWidgetItem* unpublished = games.add({{"name", "Draft"}, {"status", -1}, {"game_id", ""}});
    QListWidgetItem* mine =
        games.add({{"name", "Meadow"}, {"status", 3}, {"game_id", "g1"}, {"showCustomButton", true}});
    games.view.show();
    QTest::qWaitForWindowExposed(&games.view);

    QSignalSpy help(games.delegate, &GamelistItemDelegate::signalIconHelpClicked);
    QSignalSpy button(games.delegate, &GamelistItemDelegate::signalButtonClicked);
    QTest::mouseClick(games.view.viewport(), Qt::LeftButton, {},
                      GamelistItemDelegate::helpRect(games.rectOf(unpublished)).center());
    EXPECT_EQ(help.count(), 1);
    QTest::mouseClick(games.view.viewport(), Qt::LeftButton, {},
                      games.delegate->moreButtonRect(games.rectOf(unpublished)).center());
    EXPECT_EQ(button.count(), 0) << "no custom button on this record";
    QTest::mouseClick(games.view.viewport(), Qt::LeftButton, {},
                      games.delegate->moreButtonRect(games.rectOf(mine)).center());
    ASSERT_EQ(button.count(), 1);
    EXPECT_EQ(button.at(0).at(0).value<QModelIndex>().row(), 1);
}

TEST(GameListView, TheStatusIconsFollowTheRecord)
{
    Games games;
    QListWidgetItem* approved = games.add({{"name", "A"}, {"status", 3}, {"game_id", "g"}});
    QListWidgetItem* none = games.add({{"name", "B"}, {"status", 0}, {"game_id", "g"}});
    games.view.show();
    QTest::qWaitForWindowExposed(&games.view);
    const QImage image = games.view.viewport()->grab().toImage();
    // Below the check mark, inside the icon's disc.
    const QPoint approvedAt = GamelistItemDelegate::helpRect(games.rectOf(approved)).center() + QPoint(0, 6);
    const QPoint noneAt = GamelistItemDelegate::helpRect(games.rectOf(none)).center() + QPoint(0, 6);
    const auto green = [&image](QPoint at) {
        const QColor c = image.pixelColor(at);
        return c.green() > 150 && c.red() < 60 && c.blue() < 160;
    };
    EXPECT_TRUE(green(approvedAt)) << "the approved icon "
                                   << image.pixelColor(approvedAt).name().toStdString();
    EXPECT_FALSE(green(noneAt));
}

TEST(GameListView, ToolTipsShowTheRecordsTextAsPlainText)
{
    Games games;
    QListWidgetItem* item = games.add({{"name", "A"}, {"status", 1}, {"toolTip", "<b>Under review</b>"}});
    games.view.show();
    QTest::qWaitForWindowExposed(&games.view);
    const QPoint corner = games.view.visualItemRect(item).bottomRight() - QPoint(5, 5);
    QHelpEvent over(QEvent::ToolTip, corner, games.view.viewport()->mapToGlobal(corner));
    QApplication::sendEvent(games.view.viewport(), &over);
    EXPECT_TRUE(over.isAccepted());
    EXPECT_TRUE(QToolTip::text().contains("&lt;b&gt;Under review&lt;/b&gt;"));
    const QPoint middle = games.view.visualItemRect(item).center();
    QHelpEvent away(QEvent::ToolTip, middle, games.view.viewport()->mapToGlobal(middle));
    QApplication::sendEvent(games.view.viewport(), &away);
    EXPECT_FALSE(away.isAccepted());
}

} // namespace
