#include "widgets/quarrin_style.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStyleOptionMenuItem>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(QuarrinStyle, LoadsTheThemePalettes)
{
    struct Case
    {
        int theme;
        const char* window;
        const char* highlight;
    };
    for (const Case& c :
         {Case{QuarrinStyle::Dark, "#43434a", "#71717b"}, Case{QuarrinStyle::Light, "#f4f4f7", "#bfe1d5"}}) {
        QuarrinStyle style;
        style.setTheme(c.theme);
        QPalette palette;
        style.polish(palette);
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::Window).name(), c.window) << c.theme;
        EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight).name(), c.highlight) << c.theme;
        EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Window).alpha(), 0);
    }
}

TEST(QuarrinStyle, ThemeAndStyleSheetRegistrySignalOnlyOnChange)
{
    QuarrinStyle style;
    QSignalSpy themeSpy(&style, &QuarrinStyle::themeChanged);
    style.setTheme(QuarrinStyle::Dark);
    style.setTheme(QuarrinStyle::Dark);
    EXPECT_EQ(themeSpy.count(), 1);
    EXPECT_EQ(style.paletteFile(QuarrinStyle::Dark), ":/style/dark.palette");

    QSignalSpy added(&style, &QuarrinStyle::styleSheetAdded);
    QSignalSpy removed(&style, &QuarrinStyle::styleSheetRemoved);
    style.addStyleSheet(QuarrinStyle::Dark, ":/style/style.css");
    EXPECT_EQ(added.count(), 0) << "a path already registered adds nothing";
    EXPECT_FALSE(style.removeStyleSheet(QuarrinStyle::Dark, ":/style/missing.css"));
    EXPECT_EQ(removed.count(), 0);
    EXPECT_TRUE(style.removeStyleSheet(QuarrinStyle::Dark, ":/style/style.css"));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_TRUE(style.styleSheets(QuarrinStyle::Dark).isEmpty());
    EXPECT_EQ(style.styleSheets(QuarrinStyle::Light), QStringList{":/style/style.css"});
}

TEST(QuarrinStyle, AppliesTheStyleSheetToTheApplication)
{
    QuarrinStyle style;
    style.setTheme(QuarrinStyle::Dark);
    style.polish(qApp);
    EXPECT_TRUE(qApp->styleSheet().contains("WindowTabBar QTabWidget"));
    EXPECT_FALSE(qApp->styleSheet().contains("QMenu {")) << "menus are drawn by the style, not the sheet";
    qApp->setStyleSheet(QString());
}

TEST(QuarrinStyle, TitleBarIconsHintsAndMetrics)
{
    QuarrinStyle style;
    EXPECT_FALSE(style.standardIcon(QStyle::SP_TitleBarCloseButton).pixmap(16).isNull())
        << "the SVG icons load from the compiled-in resources";
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay), 50);
    EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup), 0);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap), 1);
    QStyleOptionTitleBar option;
    option.titleBarFlags = Qt::Dialog;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_TitleBarHeight, &option), qMax(32, option.fontMetrics.height()));
    option.titleBarFlags = Qt::Tool;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_TitleBarHeight, &option), qMax(16, option.fontMetrics.height()));
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_TabBarTab, nullptr, QSize(350, 20), nullptr), QSize(200, 20));
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_MenuBarItem, nullptr, QSize(10, 10), nullptr), QSize(56, 24));

    QStyleOption maskOption;
    maskOption.rect = QRect(0, 0, 40, 20);
    QStyleHintReturnMask mask;
    EXPECT_EQ(style.styleHint(QStyle::SH_WindowFrame_Mask, &maskOption, nullptr, &mask), 1);
    EXPECT_FALSE(mask.region.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.region.contains(QPoint(39, 0)));
    EXPECT_FALSE(mask.region.contains(QPoint(0, 4)));
    EXPECT_TRUE(mask.region.contains(QPoint(0, 5)));
    EXPECT_TRUE(mask.region.contains(QPoint(5, 0)));
}

TEST(QuarrinStyle, MakeStateIconUsesTheSuffixedImageWhenActiveAndOn)
{
    const QIcon icon = MakeStateIcon(":/box/box-up", "hover");
    const auto centre = [&](QIcon::Mode mode, QIcon::State state) {
        return QColor(icon.pixmap(32, mode, state).toImage().pixel(16, 15)).name();
    };
    EXPECT_EQ(centre(QIcon::Normal, QIcon::Off), "#71717b");
    EXPECT_EQ(centre(QIcon::Active, QIcon::Off), "#71717b");
    EXPECT_EQ(centre(QIcon::Active, QIcon::On), "#05b579") << "the active, on state shows the suffixed image";
}

TEST(QuarrinTheme, DarkBorderIsRefusedHere)
{
    QWidget child;
    QWidget inner(&child);
    EXPECT_FALSE(QuarrinTheme::SetDarkBorderToWindow(&inner));
    EXPECT_FALSE(QuarrinTheme::SetDarkBorderToWindow(&child));
}

} // namespace
