// Screenshots of the widget kit's main windows pieces in the dark theme.

#include "screenshot.h"
#include "widgets/components/spin_box.h"
#include "widgets/dialogs/alert_dialog.h"
#include "widgets/dialogs/color_dialog.h"
#include "widgets/dialogs/color_widgets.h"
#include "widgets/dialogs/form_dialog.h"
#include "widgets/dialogs/frameless_dialog.h"
#include "widgets/dialogs/popupbox.h"
#include "widgets/dialogs/progress_dialog.h"
#include "widgets/window_tab_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using screenshot::ColourAt;
using screenshot::Palette;

TEST(KitScreens, FramelessDialogPaintsTitleBarBodyAndShadow)
{
    FramelessDialog dialog;
    dialog.setWindowTitle("Frameless");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("Content"));
    dialog.resize(320, 200);
    const QImage image = screenshot::Take(&dialog, "frameless_dialog");
    ASSERT_EQ(image.size(), QSize(320, 200) * image.devicePixelRatio());
    // Title bar (window colour) below the 8 px shadow, body (base colour) below the title bar.
    EXPECT_EQ(ColourAt(image, 200, 14), Palette(QPalette::Window));
    EXPECT_EQ(ColourAt(image, 160, 170), Palette(QPalette::Base));
    // The shadow fades out towards the edge: the outermost pixel is almost transparent.
    EXPECT_LT(qAlpha(image.pixel(160, 0)), 8);
    EXPECT_GT(qAlpha(image.pixel(160, 7)), 40);
}

TEST(KitScreens, AlertsWithEachButtonSet)
{
    struct Case
    {
        const char* name;
        int kind;
        int buttons;
        int defaultButton;
        const char* icon; // the sign's colour
    };
    const Case cases[] = {
        {"alert_ok", AlertDialog::SuccessKind, AlertDialog::Ok, 0, "#05b579"},
        {"alert_yes_no", AlertDialog::WarningKind, AlertDialog::Yes | AlertDialog::No, AlertDialog::Yes,
         "#f5ad32"},
        {"alert_ok_cancel", AlertDialog::ErrorKind, AlertDialog::Ok | AlertDialog::Cancel, 0, "#ff454e"},
        {"alert_yes_no_cancel", AlertDialog::AskKind,
         AlertDialog::Yes | AlertDialog::No | AlertDialog::Cancel, 0, "#2490f5"},
    };
    for (const Case& c : cases) {
        QImage image;
        QPoint icon;
        QPoint defaultButton;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            image = screenshot::Take(dialog, c.name);
            const QLabel* iconLabel = dialog->findChildren<QLabel*>().first();
            icon = iconLabel->mapTo(dialog, QPoint(6, 20));
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->objectName() == "defaultButton")
                    defaultButton = button->mapTo(dialog, QPoint(5, button->height() / 2));
            }
            dialog->close();
        });
        AlertDialog::Show(c.kind, nullptr, "Alert", "Something happened to the project file.", c.buttons, {},
                          c.defaultButton);
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(ColourAt(image, icon.x(), icon.y()), c.icon) << c.name;
        if (c.defaultButton)
            EXPECT_EQ(ColourAt(image, defaultButton.x(), defaultButton.y()), "#05b579") << c.name;
    }
}

TEST(KitScreens, TabBarWithClosableTabsAndDrawer)
{
    WindowTabBar tabs;
    QMenu menu;
    menu.addAction("New");
    tabs.setDrawerMenu(&menu);
    tabs.setDrawerIcon(QIcon(":/common/drawer"), QSize(16, 16));
    tabs.setTabText(0, "Scene Editor");
    tabs.addTab(QIcon(":/message/sign-prompt"), "actor.actor");
    tabs.addTab(QIcon(":/message/sign-ask"), "a very long effect file name that needs eliding.effect");
    tabs.setCurrentTabIndex(1);
    tabs.resize(900, 40);
    const QImage image = screenshot::Take(&tabs, "window_tab_bar");

    QTabBar* bar = tabs.findChild<QTabBar*>("windowMain_TabBar");
    const QPoint offset = bar->mapTo(&tabs, QPoint(0, 0));
    const QRect current = bar->tabRect(1).translated(offset);
    // The current tab's flared shape is drawn in the window colour.
    EXPECT_EQ(ColourAt(image, current.center().x(), current.bottom() - 2), Palette(QPalette::Window));
    // The right-hand covered zone and the tab widget's background are in the dark colour.
    EXPECT_EQ(ColourAt(image, tabs.width() - 5, current.center().y()), Palette(QPalette::Dark));
    // The drawer button shows its icon.
    const QPushButton* drawer = tabs.drawerButton();
    EXPECT_TRUE(drawer->isVisible());
    const QRect drawerRect(drawer->mapTo(&tabs, QPoint(0, 0)), drawer->size());
    bool drawn = false;
    for (int x = drawerRect.left(); x <= drawerRect.right() && !drawn; ++x) {
        for (int y = drawerRect.top(); y <= drawerRect.bottom() && !drawn; ++y)
            drawn = QColor(image.pixel(x, y)).lightness() > 150;
    }
    EXPECT_TRUE(drawn) << "drawer icon";
}

TEST(KitScreens, PopupBoxStack)
{
    const QRect area(40, 40, 600, 400);
    PopupBoxGroup group(area, 3);
    group.SetDirection(3);
    group.SetAlignment(Qt::AlignRight | Qt::AlignBottom);
    std::vector<std::unique_ptr<ToastBox>> toasts;
    for (int kind = 0; kind < 3; ++kind) {
        toasts.push_back(std::make_unique<ToastBox>(nullptr, kind));
        ToastBox* toast = toasts.back().get();
        toast->SetAutoVanish(60000);
        toast->SetShowOpacity(1.0, 1.0); // fully opaque, so the screenshot shows the look
        toast->setFixedSize(300, 72);
        group.AddPopupBox(toast);
        toast->Popup();
        QTest::qWait(650);
    }
    QTest::qWait(100);
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage();
    image.save(QStringLiteral(MW_SCREENSHOT_DIR "/popup_box_stack.png"));
    const char* edges[] = {"#3bd698", "#f5ad32", "#2490f5"};
    for (int kind = 0; kind < 3; ++kind) {
        const QRect box = toasts[kind]->geometry().translated(-area.topLeft());
        EXPECT_EQ(ColourAt(image, box.left(), box.center().y()), edges[kind]) << "edge of toast " << kind;
        EXPECT_EQ(ColourAt(image, box.left() + 6, box.top() + 6), "#101013")
            << "background of toast " << kind;
    }
    EXPECT_LT(toasts[0]->y(), toasts[1]->y()) << "older toasts were pushed up";
    EXPECT_LT(toasts[1]->y(), toasts[2]->y());
}

TEST(KitScreens, ProgressDialog)
{
    ProgressDialog dialog("Saving terrain");
    dialog.ProgressBar()->setMaximum(100);
    dialog.ProgressBar()->setValue(40);
    const QImage image = screenshot::Take(&dialog, "progress_dialog");
    const QProgressBar* bar = dialog.ProgressBar();
    const QPoint done = bar->mapTo(&dialog, QPoint(bar->width() / 5, bar->height() / 2));
    const QPoint left = bar->mapTo(&dialog, QPoint(bar->width() * 4 / 5, bar->height() / 2));
    EXPECT_EQ(ColourAt(image, done.x(), done.y()), "#05b579");
    EXPECT_EQ(ColourAt(image, left.x(), left.y()), Palette(QPalette::Midlight));
}

TEST(KitScreens, FormDialogButtons)
{
    FormDialog dialog("Create");
    dialog.addRow("Name", new QLineEdit("terrain_01"));
    dialog.addRow("Identifier", new QLineEdit);
    const QImage image = screenshot::Take(&dialog, "form_dialog");
    const QPushButton* ok = dialog.findChild<QPushButton*>("ok_button");
    const QPoint okAt = ok->mapTo(&dialog, QPoint(4, ok->height() / 2));
    EXPECT_EQ(ColourAt(image, okAt.x(), okAt.y()), "#05b579");
    const QLineEdit* name = dialog.findChildren<QLineEdit*>().first();
    const QPoint field = name->mapTo(&dialog, QPoint(name->width() - 4, name->height() / 2));
    EXPECT_EQ(ColourAt(image, field.x(), field.y()), Palette(QPalette::WindowText)) << "line edits are light";
}

TEST(KitScreens, SpinBoxesWithAxes)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    const char* axes[] = {"X", "Y", "Z"};
    std::vector<QAbstractSpinBox*> boxes;
    for (const char* axis : axes) {
        auto* box = new DoubleSpinBox(axis);
        box->setValue(1.25);
        layout->addWidget(box);
        boxes.push_back(box);
    }
    auto* plain = new IntegerSpinBox;
    layout->addWidget(plain);
    QCursor::setPos(0, 0); // away from the fields: hovering hides the axis boxes
    const QImage image = screenshot::Take(&row, "spin_boxes");
    const char* colours[] = {"#d25757", "#38b767", "#5b86db"};
    for (int i = 0; i < 3; ++i) {
        QStyleOptionSpinBox option;
        option.initFrom(boxes[i]);
        option.subControls = QStyle::SC_All;
        const QRect down =
            boxes[i]->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, boxes[i]);
        const QPoint at = boxes[i]->mapTo(&row, down.bottomLeft() + QPoint(1, -1));
        EXPECT_EQ(ColourAt(image, at.x(), at.y()), colours[i]) << axes[i];
    }
}

TEST(KitScreens, ColorDialog)
{
    QTemporaryDir settings; // the custom colours of the test stay out of the user's settings
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ColorDialog dialog(QColor("#3bd698"));
    const QImage image = screenshot::Take(&dialog, "color_dialog");
    const QList<ColorWell*> wells = dialog.findChildren<ColorWell*>();
    ASSERT_EQ(wells.size(), 2);
    ColorWell* basic = wells.at(0)->minimumHeight() == 200 ? wells.at(0) : wells.at(1);
    const QPoint cell = basic->mapTo(&dialog, basic->cellGeometry(0, 1).center());
    EXPECT_EQ(ColourAt(image, cell.x(), cell.y()), "#aa0000");
    ColorShowLabel* swatch = dialog.findChild<ColorShowLabel*>();
    const QPoint shown = swatch->mapTo(&dialog, swatch->rect().center());
    EXPECT_EQ(ColourAt(image, shown.x(), shown.y()), "#3bd698");
}

} // namespace
