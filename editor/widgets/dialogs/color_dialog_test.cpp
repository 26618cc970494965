#include "widgets/components/color_picker.h"
#include "widgets/dialogs/color_dialog.h"

#include "user_settings.h"

#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ColorDialogTest : public UserSettingsTest
{
protected:
    QRgb Stored(int slot) const
    {
        return QSettings(QSettings::UserScope, "QtProject", QString())
            .value("Qt/customColors/" + QString::number(slot))
            .toUInt();
    }
};

TEST_F(ColorDialogTest, CancelGoesBackToTheStartColour)
{
    ColorDialog dialog(QColor(10, 20, 30, 128));
    EXPECT_EQ(dialog.currentColor(), QColor(10, 20, 30)) << "shown opaque";
    QSignalSpy changed(&dialog, &ColorDialog::CurrentColorChanged);
    dialog.setCurrentColor(QColor("#ff8800"));
    dialog.reject();
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().at(0).value<QColor>(), QColor(10, 20, 30));

    ColorDialog plain;
    plain.setCurrentColor(Qt::red);
    plain.reject();
    EXPECT_EQ(plain.currentColor(), QColor(Qt::white))
        << "without an initial colour Cancel goes back to white";
}

TEST_F(ColorDialogTest, TwoDialogsKeepEachOthersCustomColours)
{
    auto first = std::make_unique<ColorDialog>(QColor(Qt::red));
    auto second = std::make_unique<ColorDialog>(QColor(Qt::blue));
    first->addCustomColor();  // slot 0 red
    second->addCustomColor(); // slot 0 blue (its own next slot)
    second->addCustomColor(); // slot 1 blue
    first->addCustomColor();  // slot 1 red
    second.reset();
    first.reset();
    EXPECT_EQ(Stored(0), QColor(Qt::blue).rgb()) << "the last addition to a slot holds";
    EXPECT_EQ(Stored(1), QColor(Qt::red).rgb());
    EXPECT_FALSE(QSettings(QSettings::UserScope, "QtProject", QString()).contains("Qt/customColors/2"))
        << "untouched slots are not rewritten";
}

TEST(ColorShower, APickedScreenColourFillsEveryFieldAndIsReportedOnce)
{
    ColorShower shower;
    QSignalSpy changed(&shower, &ColorShower::ColorChanged);
    auto* picker = shower.findChild<ColorPicker*>();
    ASSERT_TRUE(picker);
    emit picker->ColorUpdate(QColor(255, 0, 0));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(shower.currentColor().name(), "#ff0000");
    EXPECT_EQ(shower.findChild<QLineEdit*>()->text(), "#ff0000");
}

TEST(ColorShower, PadsHexTextAndReportsEachEdit)
{
    ColorShower shower;
    QSignalSpy changed(&shower, &ColorShower::ColorChanged);
    auto* edit = shower.findChild<QLineEdit*>();
    struct Case
    {
        const char* typed;
        const char* colour;
    };
    for (const Case& c : {Case{"#f", "#f00000"}, Case{"#12", "#120000"}, Case{"#fff", "#fff000"}}) {
        edit->setText(c.typed);
        emit edit->textEdited(edit->text());
        EXPECT_EQ(shower.currentColor().name(), c.colour) << c.typed;
        EXPECT_EQ(edit->text(), c.typed);
    }
    EXPECT_EQ(changed.count(), 3);
    shower.setHsv(-1, 0, 128);
    EXPECT_EQ(shower.currentColor().name(), "#808080");
    shower.setHsv(-2, 0, 0);
    EXPECT_EQ(shower.currentColor().name(), "#808080");
    EXPECT_EQ(changed.count(), 3) << "values set from outside are not reported";
}

} // namespace
