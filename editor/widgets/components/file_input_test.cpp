#include "widgets/components/file_input.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(FileInput, ClearsFromItsIconAndChoosesElsewhere)
{
    FileInput input("-unselected-", false);
    input.resize(200, 22);
    input.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&input));
    QSignalSpy choose(&input, &FileInput::FileSelectionClicked);
    QSignalSpy clear(&input, &FileInput::FileClearClicked);
    const QPoint icon(192, 11);
    const QPoint text(40, 11);

    QTest::mouseClick(&input, Qt::LeftButton, {}, icon);
    EXPECT_EQ(choose.count(), 1) << "without a value the icon chooses too";
    input.setText("grass.png");
    input.setHasValue(true);
    QTest::mouseClick(&input, Qt::LeftButton, {}, text);
    EXPECT_EQ(choose.count(), 2);
    QTest::mouseClick(&input, Qt::LeftButton, {}, icon);
    EXPECT_EQ(clear.count(), 1);
    EXPECT_FALSE(input.hasValue());

    input.setHasValue(true);
    input.setChooseOnly(true);
    QTest::mouseClick(&input, Qt::LeftButton, {}, icon);
    EXPECT_EQ(clear.count(), 1);
    EXPECT_EQ(choose.count(), 3);

    input.setEnabled(false);
    QTest::mouseClick(&input, Qt::LeftButton, {}, text);
    EXPECT_EQ(choose.count(), 3) << "a disabled field ignores presses";
    EXPECT_EQ(input.toolTip(), "grass.png");
}

} // namespace
