// The paging widget: which page numbers and gaps it shows for a count and a current page, and the
// clicks and goto entries that move it.

#include "ui/widget/paging_widget.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The shown page numbers and gaps between "Prev" and "Next", e.g. "1 2 3 .. 5 6 7 .. 10 11 12".
QString Shown(PagingWidget& w)
{
    QStringList texts;
    std::function<void(QLayout*)> walk = [&](QLayout* layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* child = layout->itemAt(i)->widget();
            if (!child || !child->isVisibleTo(&w))
                continue;
            if (QLabel* label = qobject_cast<QLabel*>(child)) {
                if (label->property("page").toString() == "true" &&
                    (label->text() == "Prev" || label->text() == "Next"))
                    continue;
                if (label->text() == "Goto")
                    return;
                texts.append(label->text());
            } else if (child->layout()) {
                walk(child->layout());
            }
        }
    };
    walk(w.layout());
    return texts.join(' ');
}

QLabel* Label(PagingWidget& w, const QString& text)
{
    for (QLabel* label : w.findChildren<QLabel*>())
        if (label->text() == text && label->isVisibleTo(&w))
            return label;
    return nullptr;
}

QString Current(PagingWidget& w)
{
    for (QLabel* label : w.findChildren<QLabel*>())
        if (label->property("currentPage").toString() == "true" && label->isVisibleTo(&w))
            return label->text();
    return {};
}

TEST(PagingWidget, ShowsGroupsAndGapsAroundTheCurrentPage)
{
    struct Case
    {
        int block, pages, current;
        const char* shown;
    };
    const Case cases[] = {
        {3, 9, 9, "1 2 3 4 5 6 7 8 9"},
        {3, 2, 1, "1 2"},
        {3, 12, 5, "1 2 3 4 5 6 .. 10 11 12"},
        {3, 12, 6, "1 2 3 .. 5 6 7 .. 10 11 12"},
        {3, 12, 8, "1 2 3 .. 7 8 9 10 11 12"},
        {3, 10, 5, "1 2 3 4 5 6 .. 8 9 10"},
        {3, 10, 6, "1 2 3 .. 5 6 7 8 9 10"},
        {5, 20, 3, "1 2 3 4 5 6 7 8 9 10 .. 16 17 18 19 20"},
        {5, 20, 10, "1 2 3 4 5 .. 8 9 10 11 12 .. 16 17 18 19 20"},
        {5, 20, 18, "1 2 3 4 5 .. 11 12 13 14 15 16 17 18 19 20"},
        {4, 20, 10, "1 2 3 4 5 .. 8 9 10 11 12 .. 16 17 18 19 20"},
    };
    for (const Case& c : cases) {
        PagingWidget w(c.block);
        w.setMaxPage(c.pages);
        w.setCurrentPage(c.current);
        EXPECT_EQ(Shown(w), QString(c.shown)) << c.block << " " << c.pages << " " << c.current;
        EXPECT_EQ(Current(w), QString::number(c.current));
    }
    EXPECT_EQ(PagingWidget(1).getBlockSize(), 3);
    EXPECT_EQ(PagingWidget(4).getBlockSize(), 5);
}

TEST(PagingWidget, ClicksAndGotoMoveThePage)
{
    PagingWidget w(3);
    w.show();
    w.setMaxPage(12);
    QSignalSpy changed(&w, &PagingWidget::signalCurrentPageChanged);

    QTest::mouseClick(Label(w, "Prev"), Qt::LeftButton);
    EXPECT_EQ(changed.count(), 0);
    QTest::mouseClick(Label(w, "Next"), Qt::LeftButton);
    QTest::mouseClick(Label(w, "12"), Qt::RightButton);
    QTest::mouseClick(Label(w, "Next"), Qt::LeftButton);
    QTest::mouseClick(Label(w, ".."), Qt::LeftButton);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 12);

    QLineEdit* edit = w.findChild<QLineEdit*>();
    for (const char* text : {"40", "abc", "0", ""}) {
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), QString(text));
    }
    EXPECT_EQ(w.getCurrentPage(), 1);
    ASSERT_EQ(changed.count(), 3); // "40" is page 12 already; "abc" goes to 1; then nothing changes
    EXPECT_EQ(changed.at(2).at(0).toInt(), 1);

    w.setCurrentPage(7);
    w.setMaxPage(12);
    EXPECT_EQ(w.getCurrentPage(), 7);
    w.setMaxPage(0);
    EXPECT_EQ(w.getMaxPage(), 1);
    EXPECT_EQ(w.getCurrentPage(), 1);
    EXPECT_EQ(changed.count(), 3);
}

} // namespace
