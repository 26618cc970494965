#include "widgets/dialogs/creation_dialog.h"

#include "widgets/components/line_edit.h"

#include <QLabel>
#include <QRegExpValidator>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString LabelOfRow(const CreationDialog& dialog, int row)
{
    QLayoutItem* item = dialog.itemAt(row, QFormLayout::LabelRole);
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

TEST(CreationDialog, BuildsTheRequestedRowsInOrder)
{
    CreationDialog dialog(CreationDialog::kName | CreationDialog::kPassword);
    EXPECT_EQ(dialog.rowCount(), 2);
    EXPECT_EQ(LabelOfRow(dialog, 0), "&Name:");
    EXPECT_EQ(LabelOfRow(dialog, 1), "&Password:");
    EXPECT_EQ(dialog.edit(CreationDialog::kId), nullptr);
    EXPECT_EQ(dialog.edit(CreationDialog::kPassword)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.editText(CreationDialog::kId), "");

    dialog.setLabelText(CreationDialog::kName, "Map name");
    EXPECT_EQ(dialog.labelText(CreationDialog::kName), "Map name");
    dialog.setEditText(CreationDialog::kName, "Meadow");
    EXPECT_EQ(dialog.editText(CreationDialog::kName), "Meadow");

    QTest::ignoreMessage(QtWarningMsg, "CreationDialog::createEdit: Invalid EditRole, edit widget not added");
    EXPECT_EQ(dialog.createEdit(CreationDialog::StandardEdit(3)), nullptr);
    QTest::ignoreMessage(QtWarningMsg, "CreationDialog::createEdit: Invalid EditRole, edit widget not added");
    EXPECT_EQ(dialog.createEdit(CreationDialog::StandardEdit(8)), nullptr);
    QTest::ignoreMessage(QtWarningMsg, "CreationDialog::addEdit: Invalid EditRole, edit not added");
    EXPECT_EQ(dialog.addEdit(3), nullptr);

    dialog.createEdit(CreationDialog::kId);
    EXPECT_EQ(LabelOfRow(dialog, 2), "&Id:") << "rows follow the calls";
}

TEST(CreationDialog, OnlyTheNameEditSkipsTheInputCheckAndTypingReachesTheHandler)
{
    CreationDialog dialog(CreationDialog::kId | CreationDialog::kName);
    dialog.show();
    auto* id = static_cast<LineEdit*>(dialog.edit(CreationDialog::kId));
    auto* name = static_cast<LineEdit*>(dialog.edit(CreationDialog::kName));
    QRegExpValidator letters(QRegExp("[a-z]+"));
    id->setInputValidator(&letters);
    name->setInputValidator(&letters);
    QTest::keyClicks(name, "a:b");
    EXPECT_EQ(name->text(), "a:b") << "the name edit takes any text";
    QTest::keyClicks(id, "a:");
    EXPECT_EQ(id->text(), "") << "the id edit refuses what its check refuses";

    QStringList seen;
    dialog.setTextChangedHandler([&seen](const QString& text) { seen.append(text); });
    QTest::keyClicks(name, "c");
    EXPECT_EQ(seen, QStringList{"a:bc"});

    // A removed edit belongs to the caller and no longer reports.
    dialog.removeEdit(name);
    EXPECT_EQ(dialog.edit(CreationDialog::kName), nullptr);
    name->setText("gone");
    EXPECT_EQ(seen.size(), 1);
    delete name;
}

} // namespace
