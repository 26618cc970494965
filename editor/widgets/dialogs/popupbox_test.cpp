#include "widgets/dialogs/popupbox.h"

#include <QCheckBox>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QRect kArea(100, 100, 800, 600);

TEST(PopupBox, ToastSlidesIntoItsRectangleAndVanishes)
{
    ToastBox toast(nullptr, 0);
    EXPECT_EQ(toast.property("Edge").toString(), "green");
    toast.SetAutoVanish(300);
    toast.resize(240, 72);
    toast.SetDirection(1);
    toast.SetTargetRect(kArea);
    toast.Popup();
    EXPECT_TRUE(toast.isVisible());
    EXPECT_EQ(toast.PosAnimation()->endValue().toPoint(), kArea.topLeft());
    EXPECT_EQ(toast.PosAnimation()->startValue().toPoint(), QPoint(kArea.right() - 240 + 40, kArea.top()));
    EXPECT_DOUBLE_EQ(toast.ShowOpacityAnimation()->endValue().toDouble(), 0.3);
    QTRY_VERIFY_WITH_TIMEOUT(!toast.isVisible(), 3000);
}

TEST(PopupBox, AlignmentsPlaceTheBoxAndUnknownOnesGoToTheOrigin)
{
    struct Case
    {
        int alignment;
        QPoint end;
    };
    const Case cases[] = {
        {Qt::AlignLeft | Qt::AlignTop, kArea.topLeft()},
        {Qt::AlignRight | Qt::AlignBottom, QPoint(kArea.right() - 100, kArea.bottom() - 50)},
        {Qt::AlignCenter, QPoint(kArea.center().x() - 50, kArea.center().y() - 25)},
        {Qt::AlignLeft, kArea.topLeft() + QPoint(10, 10)},
        {Qt::AlignJustify, QPoint(0, 0)},
    };
    for (const Case& c : cases) {
        PopupBox* box = PopupBox::CreatePopupBox(c.alignment, 4, nullptr);
        box->resize(100, 50);
        box->SetTargetRect(kArea);
        box->PreparationBeforeShowing();
        EXPECT_EQ(box->PosAnimation()->endValue().toPoint(), c.end) << c.alignment;
        delete box;
    }
}

TEST(PopupBox, CloseButtonVanishesAndDontPromptKeepsTheBox)
{
    PopupBox box;
    box.DisableAutoVanish();
    box.SetVanishDuration(10);
    box.SetTargetRect(kArea);
    box.Popup();
    QTest::mousePress(box.CloseButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!box.isVisible(), 2000);

    box.CheckBox()->setChecked(true);
    EXPECT_TRUE(box.IsDontPromptAgain());
    box.Popup();
    EXPECT_TRUE(box.isVisible());
}

TEST(PopupBoxGroup, AFourthBoxPushesTheOldestOutAndShiftsTheOthers)
{
    PopupBoxGroup group(kArea, 3);
    group.SetDirection(3);
    std::vector<std::unique_ptr<ToastBox>> boxes;
    for (int i = 0; i < 4; ++i) {
        boxes.push_back(std::make_unique<ToastBox>(nullptr, i % 3));
        boxes.back()->resize(240, 72);
        boxes.back()->DisableAutoVanish();
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(group.AddPopupBox(boxes[i].get()));
        boxes[i]->Popup();
        QTest::qWait(600);
    }
    EXPECT_FALSE(group.AddPopupBox(boxes[0].get())) << "a registered box is not added twice";
    EXPECT_FALSE(group.AddPopupBox(nullptr));
    const QPoint second = boxes[1]->pos();
    EXPECT_TRUE(group.AddPopupBox(boxes[3].get()));
    boxes[3]->Popup();
    QTest::qWait(700);
    EXPECT_FALSE(boxes[0]->isVisible()) << "the oldest box slipped away";
    EXPECT_EQ(boxes[1]->pos(), second - QPoint(0, 72 + 20))
        << "older boxes moved by the new box's height + 20";
    EXPECT_TRUE(boxes[3]->isVisible());
    EXPECT_TRUE(group.IsEmpty()) << "the pending boxes were released when the animations ended";
}

} // namespace
