// Screenshots of the kit's page switchers, category box, card grids and pickers in the dark theme.

#include "screenshot.h"
#include "widgets/auth_widget.h"
#include "widgets/components/anchor_widget.h"
#include "widgets/components/category_box/category_box.h"
#include "widgets/dialogs/action_type_dialog.h"
#include "widgets/game_list_view.h"
#include "widgets/navigation_widget.h"
#include "widgets/side_bar_widget.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using screenshot::ColourAt;
using screenshot::Palette;

TEST(PanelScreens, SideBarWithItsSelectedPage)
{
    SideBarWidget bar;
    bar.addPage(new QLabel("Templates"), QIcon(":/common/drawer"), "Templates");
    bar.addPage(new QLabel("My Games"), QIcon(":/common/drawer"), "My Games");
    bar.setLoadingState(SideBarWidget::Pages);
    bar.setCurrentPage(1);
    bar.resize(420, 300);
    const QImage image = screenshot::Take(&bar, "side_bar");
    auto* toolBar = bar.findChild<QToolBar*>("sidebar");
    const QRect selected = toolBar->widgetForAction(bar.pageAction(1))->geometry();
    // The selected button: base background and the green left border.
    EXPECT_EQ(ColourAt(image, selected.right() - 3, selected.center().y()), Palette(QPalette::Base));
    EXPECT_EQ(ColourAt(image, selected.left() + 4 + 1, selected.center().y()), "#0cc787")
        << "after the 4 px margin";
}

TEST(PanelScreens, SideBarLoadFailureNotice)
{
    SideBarWidget bar;
    bar.setLoadingState(SideBarWidget::LoadFailed);
    bar.resize(420, 300);
    screenshot::Take(&bar, "side_bar_load_failed");
    EXPECT_TRUE(bar.failureNotice()->isVisible());
}

TEST(PanelScreens, CategoryBoxWithHeadersAndSearch)
{
    CategoryBox box;
    const int blocks = box.addCategory("Blocks", 0);
    for (const char* name : {"Grass", "Stone", "Sand"}) {
        QPixmap tile(32, 32);
        tile.fill(QColor("#6a9a3a"));
        box.addEntry(blocks, new CategoryBoxInterface::Entry(QIcon(tile), name, 0));
    }
    box.addCategory("Items", 0);
    box.resize(300, 360);
    const QImage image = screenshot::Take(&box, "category_box");
    // The header rows are drawn on the alternate base colour.
    QTreeWidget* tree = box.findChild<QTreeWidget*>();
    const QRect header = tree->visualItemRect(tree->topLevelItem(0));
    const QPoint inHeader = tree->viewport()->mapTo(&box, QPoint(header.right() - 4, header.center().y()));
    EXPECT_EQ(ColourAt(image, inHeader.x(), inHeader.y()), Palette(QPalette::AlternateBase));
}

TEST(PanelScreens, NavigationWidgetAnchorAndLogin)
{
    QWidget panel;
    panel.resize(360, 240);
    auto* navigation = new NavigationWidget(&panel);
    navigation->setGeometry(0, 0, 240, 240);
    navigation->addPage(QIcon(":/common/drawer"), "Blocks", new NavigationPage);
    navigation->addPage(QIcon(":/common/drawer"), "Items", new NavigationPage);
    auto* anchor = new AnchorWidget(&panel);
    anchor->move(260, 10);
    anchor->setAnchor("Centre", "Bottom");
    auto* auth = new AuthWidget(&panel);
    auth->move(250, 180);
    auth->SetLogged(true);
    auth->setUserName("Builder");
    const QImage image = screenshot::Take(&panel, "navigation_anchor_login");
    const QRect cell = anchor->cellRect(2, 1).translated(anchor->pos());
    EXPECT_EQ(ColourAt(image, cell.center().x(), cell.center().y()), Palette(QPalette::Text));
    const QRect pressed = navigation->buttonAt(0)->geometry().translated(navigation->pos());
    EXPECT_EQ(ColourAt(image, pressed.left() + 3, pressed.bottom() - 3), Palette(QPalette::Base));
}

TEST(PanelScreens, GameListCards)
{
    GameListView view;
    view.setViewMode(QListView::IconMode);
    view.setIconSize(QSize(96, 96));
    view.setSpacing(12);
    auto* delegate = new GamelistItemDelegate(&view, true, "");
    delegate->setStatusVisible(true);
    view.setItemDelegate(delegate);
    const QJsonObject records[] = {{{"status", 3}, {"game_id", "a"}},
                                   {{"status", 1}, {"game_id", "b"}},
                                   {{"status", 4}, {"game_id", "c"}}};
    for (const QJsonObject& record : records) {
        auto* item = new QListWidgetItem("Meadow", &view);
        QPixmap cover(96, 96);
        cover.fill(QColor("#4060a0"));
        item->setData(Qt::DecorationRole, cover);
        item->setData(Qt::UserRole, record);
    }
    view.resize(420, 200);
    const QImage image = screenshot::Take(&view, "game_list");
    const QRect card = view.visualItemRect(view.item(0)).translated(view.viewport()->pos());
    EXPECT_EQ(ColourAt(image, card.center().x(), card.top() + 30), "#4060a0");
}

TEST(PanelScreens, ActionTypeDialog)
{
    ActionTypeDialog dialog;
    dialog.resize(880, 520);
    const QImage image = screenshot::Take(&dialog, "action_type_dialog");
    auto* frame = dialog.findChild<QFrame*>("ActionTypeDialogResourceFrame");
    const QPoint inFrame = frame->mapTo(&dialog, QPoint(2, frame->height() / 2));
    EXPECT_EQ(ColourAt(image, inFrame.x(), inFrame.y()), Palette(QPalette::Base));
}

} // namespace
