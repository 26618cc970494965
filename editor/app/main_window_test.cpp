// The main window's frame and commands without a game: its menus and assets buttons, importing
// files into the asset folder, and the tutorial video's lookup and address check.

#include "app/main_window.h"
#include "mapwright.h"
#include "signal_hub.h"
#include "ui/main_menu_bar.h"
#include "widgets/auth_widget.h"
#include "widgets/window_tab_bar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

QStringList Texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (QAction* a : actions)
        texts << (a->isSeparator() ? "-" : a->menu() ? a->menu()->title() : a->text());
    return texts;
}

void Touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A window on a game folder of its own; prompts and opened addresses are recorded.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.isValid());
        g_game_name = "Commands";
        g_game_root = game.path().toStdString();
        MainWindow::s_tell = [this](QWidget*, const QString&, const QString& text) { told << text; };
        MainWindow::s_open_url = [this](const QUrl& url) { opened << url.toString(); };
        window = std::make_unique<MainWindow>();
    }
    void TearDown() override
    {
        window.reset();
        g_game_name.clear();
        g_game_root.clear();
    }

    QTemporaryDir game;
    QStringList told;
    QStringList opened;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, MenusAndAssetsButtons)
{
    EXPECT_TRUE(window->GetMainMenu()->isHidden());
    EXPECT_EQ(QStringList({"FILE", "HELP"}), Texts(window->GetPopupMenu()->actions()));

    // The tool bar of the assets starts with Create, Import and Store.
    QStringList names;
    for (QAction* a : window->GetAssetsToolBar()->actions())
        names << qobject_cast<QWidgetAction*>(a)->defaultWidget()->objectName();
    EXPECT_EQ(QStringList({"asset_creation_button", "asset_import_button", "asset_shop_button"}), names);
    auto* create = window->findChild<QToolButton*>("asset_creation_button");
    EXPECT_EQ(QStringList({"-", "New Folder", "", "New UI", "New Actor", "New Effect", "New Imageset"}),
              Texts(create->menu()->actions()).replaceInStrings("Create Assets", ""));
    auto* import = window->findChild<QToolButton*>("asset_import_button");
    EXPECT_EQ(QStringList({"Import Asset", "Import FBX"}), Texts(import->menu()->actions()));
    auto* store = window->findChild<QToolButton*>("asset_shop_button");
    EXPECT_EQ(QKeySequence("Ctrl+4"), store->shortcut());
    EXPECT_EQ("Store(Ctrl+4)", store->toolTip());
    EXPECT_EQ(nullptr, store->menu());

    // Plug-in entries share one "plugin" menu, listed in the pop-up after HELP; it stays when empty.
    QAction first("first"), second("second");
    window->AddMenuAction(&first);
    window->AddMenuAction(&second);
    EXPECT_EQ(QStringList({"FILE", "HELP", "plugin"}), Texts(window->GetPopupMenu()->actions()));
    QMenu* plugins = window->GetPopupMenu()->actions().last()->menu();
    EXPECT_EQ(QStringList({"first", "second"}), Texts(plugins->actions()));
    window->RemoveMenuAction(&first);
    window->RemoveMenuAction(&second);
    EXPECT_TRUE(plugins->actions().isEmpty());
    EXPECT_EQ(3, window->GetPopupMenu()->actions().size());
}

TEST_F(MainWindowTest, ImportingCopiesTheFilesThatAreNoModelsIntoTheAssetFolderAndNeverOverwrites)
{
    QTemporaryDir source;
    for (const char* name : {"a.fbx", "B.FBX", "c.png"})
        Touch(source.filePath(name), "new");
    QStringList toasts;
    struct Filter : QObject
    {
        QStringList* toasts;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::StatusTip)
                *toasts << static_cast<QStatusTipEvent*>(e)->tip();
            return false;
        }
    } filter;
    filter.toasts = &toasts;
    qApp->installEventFilter(&filter);

    const QStringList files = {source.filePath("a.fbx"), source.filePath("B.FBX"), source.filePath("c.png")};
    window->ImportAsset(MainWindow::kAnyAsset, files);
    EXPECT_EQ(1, told.size()); // the two models go to the model import together
    EXPECT_EQ(QStringList({"1 file(s) were imported successfully."}), toasts);
    EXPECT_TRUE(QFile::exists(window->GetAssetRoot() + "/c.png"));
    EXPECT_FALSE(QFile::exists(window->GetAssetRoot() + "/a.fbx"));

    // A second import of the same name keeps the file that is there and says nothing.
    Touch(window->GetAssetRoot() + "/c.png", "edited");
    window->ImportAsset(MainWindow::kAnyAsset, {source.filePath("c.png")});
    EXPECT_EQ(1, toasts.size());
    QFile kept(window->GetAssetRoot() + "/c.png");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ("edited", kept.readAll());
    qApp->removeEventFilter(&filter);
}

TEST_F(MainWindowTest, TheTutorialVideoOpensOnlyTheWebAddressOfTheGamesTemplate)
{
    // Without a template id the user is told at once.
    window->GetMainMenu()->VideoAction()->trigger();
    EXPECT_EQ(QStringList({"Sorry, can not find."}), told);

    QDir(game.path()).mkpath(".meta");
    Touch(game.filePath(".meta/config.json"), R"({"template_id":"t1"})");
    const QString url = "https://api.example/editor-api/v1/editor_templates";
    auto list = [](const char* video) {
        return QString(
                   R"({"data":{"list":[{},{"id":"t0","video_url":"https://x/0"},{"id":"t1","video_url":"%1"}]}})")
            .arg(video);
    };
    const struct
    {
        QString url;
        int status;
        QString response;
        const char* told;
        const char* opened;
    } cases[] = {
        {"https://api.example/other", 200, list("https://video.example/t1"), nullptr, nullptr},
        {url, 500, list("https://video.example/t1"), "network error. Please check your network.", nullptr},
        {url, 200, "[]", "network error. Please check your network.", nullptr},
        {url, 200, R"({"data":{"list":[{"id":"t0","video_url":"https://x/0"}]}})",
         "Sorry for no tutorial yet.", nullptr},
        {url, 200, list("file:///etc/passwd"), nullptr, nullptr},
        {url, 200, list("javascript:alert(1)"), nullptr, nullptr},
        {url, 200, list("https://video.example/t1"), nullptr, "https://video.example/t1"},
    };
    for (const auto& c : cases) {
        told.clear();
        opened.clear();
        window->GetMainMenu()->VideoAction()->trigger();
        window->onRequestResult(c.url, QString(), c.status, c.response);
        EXPECT_EQ(c.told ? QStringList({c.told}) : QStringList(), told) << c.response.toStdString();
        EXPECT_EQ(c.opened ? QStringList({c.opened}) : QStringList(), opened) << c.response.toStdString();
    }
    // An answer that nobody asked for is ignored.
    told.clear();
    window->onRequestResult(url, QString(), 500, QString());
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(MainWindowTest, TheCornerShowsTheLoginStateTheHubReports)
{
    QWidget* corner = window->GetTabBar()->cornerWidget();
    ASSERT_TRUE(corner);
    EXPECT_TRUE(corner->findChild<QPushButton*>("user_guide_button"));
    EXPECT_EQ(window->GetAuthWidget()->parentWidget(), corner);

    emit Signal::GetInst()->loggingStatus(true, "Ann");
    EXPECT_EQ("Ann", window->GetAuthWidget()->userName());
    EXPECT_TRUE(window->GetMainMenu()->VideoAction()->isVisible());
    emit Signal::GetInst()->loggingStatus(false, QString());
    EXPECT_FALSE(window->GetMainMenu()->VideoAction()->isVisible());

    // No personal-centre link: the user is told, nothing is opened.
    QMetaObject::invokeMethod(window->GetAuthWidget(), "GotoPersonalCenter");
    EXPECT_EQ(QStringList({"Cannot open web page."}), told);
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
