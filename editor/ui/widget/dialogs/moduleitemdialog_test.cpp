// The module item dialog's id checks against the module registry, the item creation dialog that
// asks the kernel for the item, and the kernel's request for a new region answered through the
// dialog.

#include "ui/widget/dialogs/moduleitemdialog.h"

#include "json_text.h"
#include "kernel/game/process_dialog.h"
#include "log_capture.h"
#include "module_auxiliary.h"
#include "module_fixture.h"
#include "widgets/dialogs/creation_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

using ModuleItemDialogTest = ModuleFixture;

// Runs answer on the modal dialog that the next exec() shows.
void AnswerNextDialog(std::function<void(QDialog*)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

TEST_F(ModuleItemDialogTest, IdsAreCheckedForFormLengthAndUseAsTheyAreTyped)
{
    ModuleItemDialog dialog(QStringLiteral("block"), QStringLiteral("Create"));
    auto* ok = dialog.findChild<QPushButton*>("ok_button");
    ASSERT_NE(ok, nullptr);
    QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    auto label = [&](const QString& start) -> QString {
        for (QLabel* l : labels)
            if (l->text().contains(start))
                return l->text();
        return QString();
    };
    EXPECT_EQ(dialog.itemId().size(), 36) << "a fresh uuid to start with";
    EXPECT_TRUE(ok->isEnabled());

    const struct
    {
        QString id;
        bool accepted;
        const char* counter;
        const char* error;
    } cases[] = {
        {QString(40, 'x'), true, "40/40", ""},
        {QString(41, 'x'), false, "<font color='red'>41/40</font>", ""},
        {"", false, "<font color='red'>0/40</font>", "ID cannot be empty, please re-enter."},
        {"a/b", false, "<font color='red'>3/40</font>", "The name cannot contain the following characters: "},
        {"[id]", false, "<font color='red'>4/40</font>",
         "The name cannot contain the following characters: "},
        {"COM1", false, "<font color='red'>4/40</font>", "Due to system limitation, ID cannot be COM1."},
        {"b1", false, "2/40", "The ID already exists, please re-enter."},
        {"B1x", true, "3/40", ""},
        {"with space", true, "10/40", ""},
    };
    for (const auto& c : cases) {
        dialog.findChildren<QLineEdit*>().last()->setText(c.id);
        EXPECT_EQ(ok->isEnabled(), c.accepted) << c.id.toStdString();
        EXPECT_EQ(label("/40"), QString::fromLatin1(c.counter)) << c.id.toStdString();
        if (*c.error) {
            EXPECT_TRUE(label(QString::fromLatin1(c.error)).startsWith("<font color='red'>"))
                << c.id.toStdString();
        }
    }
}

TEST_F(ModuleItemDialogTest, SettersIgnoreLetterCaseAndTheNameRowCanGo)
{
    ModuleItemDialog dialog(QStringLiteral("block"), QStringLiteral("Create"));
    int ids = 0, names = 0;
    QObject::connect(&dialog, &ModuleItemDialog::itemIdChanged, [&] { ++ids; });
    QObject::connect(&dialog, &ModuleItemDialog::itemNameChanged, [&] { ++names; });
    dialog.setItemId("Stone");
    dialog.setItemId("stone");
    dialog.setItemName("Rock");
    dialog.setItemName("ROCK");
    EXPECT_EQ(dialog.itemId(), "Stone");
    EXPECT_EQ(dialog.itemName(), "Rock");
    EXPECT_EQ(ids, 1);
    EXPECT_EQ(names, 1);
    dialog.hideName();
    EXPECT_EQ(dialog.itemName(), QString());
    dialog.setItemName("other");
    EXPECT_EQ(names, 1);
}

TEST_F(ModuleItemDialogTest, AnUnknownModuleIsLoggedAndLeavesAcceptingAsItWas)
{
    LogCapture log;
    ModuleItemDialog dialog(QStringLiteral("tile"), QStringLiteral("Create"));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(module)"));
    EXPECT_TRUE(dialog.findChild<QPushButton*>("ok_button")->isEnabled());
}

TEST_F(ModuleItemDialogTest, CreatingAnItemStoresItsNameAndAsksTheKernelWithTheTrimmedId)
{
    kernel.On("ITEM_NEW", R"({"ok":true,"data":"stone"})");
    kernel.ClearRequests();
    AnswerNextDialog([](QDialog* shown) {
        auto* dialog = qobject_cast<CreationDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Create block Component");
        dialog->edit(CreationDialog::kId)->setText("  stone ");
        dialog->accept();
    });
    EXPECT_EQ(ModuleAuxiliary::CreateItem("block"), "stone");
    EXPECT_EQ(
        kernel.RequestsOf("SET_TEXT"),
        std::vector<std::string>{R"({"params":["block_stone","stone"],"proto":"LANG","type":"SET_TEXT"})"});
    EXPECT_EQ(
        kernel.RequestsOf("ITEM_NEW"),
        std::vector<std::string>{
            R"({"params":["block","stone",{"name":{"value":"block_stone"}}],"proto":"MODULE","type":"ITEM_NEW"})"});

    AnswerNextDialog([](QDialog* shown) { shown->reject(); });
    EXPECT_EQ(ModuleAuxiliary::CreateItem("block"), "");
    EXPECT_EQ(kernel.RequestsOf("ITEM_NEW").size(), 1u);
}

TEST_F(ModuleItemDialogTest, ANewRegionIsNamedThroughTheDialogOrRefused)
{
    kernel.ClearRequests();
    AnswerNextDialog([](QDialog* shown) { shown->reject(); });
    EXPECT_EQ(JsonText(process_request_new_region({})), R"({"ok":false})");
    EXPECT_TRUE(kernel.RequestsOf("SET_TEXT").empty()) << "nothing is stored for a closed dialog";

    AnswerNextDialog([](QDialog* shown) {
        auto* dialog = qobject_cast<ModuleItemDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->setItemId("r1");
        dialog->accept();
    });
    EXPECT_EQ(JsonText(process_request_new_region({})), R"({"ok":true,"params":["r1"]})");
    EXPECT_EQ(kernel.RequestsOf("SET_TEXT"),
              std::vector<std::string>{R"({"params":["region_r1","r1"],"proto":"LANG","type":"SET_TEXT"})"});
}

} // namespace
