#include "widgets/dialogs/action_type_dialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace ActionTypeDialogNamespase;

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(ActionTypeDialog, ActorWalkIsDepthFirstCaseBlindAndSurvivesLinkCycles)
{
    QTemporaryDir dir;
    QDir root(dir.path());
    root.mkpath("b_folder/inner");
    Touch(dir.path() + "/a.actor");
    Touch(dir.path() + "/b_folder/inner/Deep.ACTOR");
    Touch(dir.path() + "/c.actor");
    Touch(dir.path() + "/notes.txt");
    // A link back to the top would walk for ever.
    ASSERT_TRUE(QFile::link(dir.path(), dir.path() + "/b_folder/inner/loop"));
    QList<ListViewItem*> found = FindActors(dir.path());
    QStringList names;
    for (ListViewItem* item : found)
        names.append(item->text);
    qDeleteAll(found);
    EXPECT_EQ(names, (QStringList{"a.actor", "Deep.ACTOR", "c.actor"}));
    EXPECT_TRUE(FindActors(dir.path() + "/missing").isEmpty());
}

TEST(ActionTypeDialog, ListModelKeepsThePlayerIconOnTheFirstRow)
{
    ListViewItemModel model(nullptr, 0);
    model.SetItems({new ListViewItem{"Player", "/p"}, new ListViewItem{"a.actor", "/a"}});
    EXPECT_EQ(model.data(model.index(0), Qt::UserRole).toString(), "/p");
    EXPECT_EQ(model.data(model.index(1), Qt::ToolTipRole).toString(), "/a");
    EXPECT_FALSE(model.index(2).isValid());
    EXPECT_EQ(model.rowCount(model.index(0)), 0);
    EXPECT_EQ(model.data(model.index(1), Qt::EditRole), QVariant());
    model.SetStringList({"idle", "run"});
    EXPECT_EQ(model.rowCount(), 2);
}

TEST(ActionTypeDialog, ChoosingAnActorAndAnActionWithoutSceneAnswers)
{
    ActionTypeDialog dialog;
    dialog.show();
    auto* ok = dialog.findChild<QPushButton*>("ok_button");
    ASSERT_TRUE(ok);
    EXPECT_FALSE(ok->isEnabled());
    const QList<QListView*> lists = dialog.findChildren<QListView*>();
    ASSERT_EQ(lists.size(), 2);
    QListView* actors = lists[0];
    EXPECT_EQ(actors->model()->index(0, 0).data().toString(), "Player");

    // The player's file is missing here: no actions, no kernel request, and the label resets.
    actors->setCurrentIndex(actors->model()->index(0, 0));
    QListView* actions = lists[1];
    EXPECT_TRUE(actions->isVisible());
    EXPECT_EQ(actions->model()->rowCount(), 0);
    auto* time = dialog.findChildren<QLabel*>().last();
    EXPECT_EQ(time->text(), "0.000/0.000");
    EXPECT_FALSE(ok->isEnabled());
    auto* play = dialog.findChild<QToolButton*>("play_btn_");
    EXPECT_TRUE(play->isChecked());
    EXPECT_FALSE(play->isEnabled());

    // Without a scene every answer is empty: it reads as 0, playback ends at once, OK is allowed.
    auto* proxy = static_cast<QSortFilterProxyModel*>(actions->model());
    static_cast<ListViewItemModel*>(proxy->sourceModel())->SetStringList({"idle", "run"});
    actions->setCurrentIndex(actions->model()->index(1, 0));
    EXPECT_EQ(dialog.GetAction(), "run");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(play->isChecked()) << "playing";
    QTRY_VERIFY(play->isChecked()); // the position stood still: the action ended
    EXPECT_EQ(time->text(), "0.000/0.000");
}

} // namespace
