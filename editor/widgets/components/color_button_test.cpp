#include "widgets/components/color_button.h"

#include "user_settings.h"
#include "widgets/dialogs/color_dialog.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The dialog stores its custom colours in the user's settings.
class ColorButtonTest : public UserSettingsTest
{
protected:
    // Clicks the button and drives the dialog it opens with act once it is shown.
    void PickWith(ColorButton& button, std::function<void(ColorDialog&)> act)
    {
        bool driven = false;
        QTimer::singleShot(0, &button, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<ColorDialog*>(top); dialog && dialog->isVisible()) {
                    driven = true;
                    act(*dialog);
                }
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_TRUE(driven);
    }
};

TEST_F(ColorButtonTest, DialogPicksApplyAtOnceAndCancelRestores)
{
    ColorButton button;
    button.show();
    button.setColor(QColor(10, 20, 30));
    QSignalSpy changed(&button, &ColorButton::ColorChanged);
    button.setColor(QColor());
    button.setColor(QColor(10, 20, 30));
    EXPECT_EQ(changed.count(), 0) << "invalid or unchanged colours do nothing";

    PickWith(button, [](ColorDialog& dialog) {
        for (const QColor& c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
            dialog.setCurrentColor(c);
        dialog.reject();
    });
    ASSERT_EQ(changed.count(), 4);
    EXPECT_EQ(changed.at(2).at(0).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(button.color(), QColor(10, 20, 30));

    PickWith(button, [](ColorDialog& dialog) { dialog.accept(); });
    EXPECT_EQ(changed.count(), 4) << "OK without a pick changes nothing";

    button.setColor(QColor(10, 20, 30, 100));
    changed.clear();
    PickWith(button, [](ColorDialog& dialog) { dialog.accept(); });
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QColor>(), QColor(10, 20, 30)) << "the dialog has no alpha";
}

TEST_F(ColorButtonTest, WithoutFillingTheColourIsTheIcon)
{
    ColorButton button;
    QSignalSpy filling(&button, &ColorButton::FillingChanged);
    button.setFilling(false);
    ASSERT_EQ(filling.count(), 1);
    EXPECT_FALSE(filling.at(0).at(0).toBool());
    const int m = button.style()->pixelMetric(QStyle::PM_ButtonIconSize);
    EXPECT_EQ(button.iconSize(), QSize(2 * m, m));
    const QImage icon = button.icon().pixmap(2 * m - 2, m - 2).toImage();
    EXPECT_EQ(icon.size(), QSize(2 * m - 2, m - 2));
    EXPECT_EQ(icon.pixelColor(0, 0), QColor(Qt::white));

    button.setColor(Qt::red);
    EXPECT_EQ(button.icon().pixmap(2 * m - 2, m - 2).toImage().pixelColor(1, 1), QColor(Qt::red));

    button.setFilling(true);
    button.setMixed(true);
    button.resize(60, 22);
    const QImage painted = button.grab().toImage();
    const QPoint middle(30, 11);
    EXPECT_EQ(painted.pixelColor(middle), QGuiApplication::palette().color(QPalette::BrightText))
        << "the mixed look shows a bar, not the stored colour";
}

} // namespace
