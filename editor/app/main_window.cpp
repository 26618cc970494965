#include "app/main_window.h"

#include "app/main_application.h"
#include "app/usage_report.h"
#include "httpclient/http_wrapper.h"
#include "login/global_value.h"
#include "mapwright.h"
#include "signal_hub.h"
#include "ui/main_menu_bar.h"
#include "ui/widget/gamewidget/game_view.h"
#include "ui/widget/gamewidget/game_widget.h"
#include "uni_undo_stack.h"
#include "widgets/auth_widget.h"
#include "widgets/components/display_widgets.h"
#include "widgets/window_tab_bar.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWidgetAction>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    if (auto* app = qobject_cast<MainApplication*>(qApp))
        app->SetMainWindow(this);
    undo_stack_ = new UniUndoStack;
    setDockOptions(QMainWindow::AllowTabbedDocks);
    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    setWindowState(Qt::WindowMaximized);
    setContextMenuPolicy(Qt::NoContextMenu);
    InitLayout();

    setWindowTitle(tr("MW") + " - " + QString::fromStdString(g_game_name) + "[*]");
    setWindowModified(false);
    connect(Signal::GetInst(), &Signal::onModifyFlagChanged, this,
            [this](bool modified, std::string) { setWindowModified(modified); });

    QTimer::singleShot(100, this, &MainWindow::startUpdateAgent);

    if (QScreen* s = screen()) {
        const QSize size = s->availableSize();
        resize(size.width() * 2 / 3, size.height() * 2 / 3);
        setMinimumSize(size.width() * 2 / 5, size.height() * 2 / 5);
    }
}

MainWindow::~MainWindow()
{
    delete undo_stack_;
}

void MainWindow::InitLayout()
{
    setContentsMargins(0, 0, 0, 0);
    InitMainMenu();
    InitToolBars();
    InitCornerWidget();
    InitAssetsDock();

    inspector_dock_ = new QDockWidget(tr("Inspector"), this);
    inspector_dock_->setObjectName("DockInspector");
    inspector_dock_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    inspector_dock_->setWidget(new QLabel(tr("Nothing selected"), inspector_dock_));
    addDockWidget(Qt::RightDockWidgetArea, inspector_dock_);

    game_widget_ = new GameWidget(this);
    setCentralWidget(game_widget_);
    connect(Signal::GetInst(), &Signal::ChangeEditorResolution, this, [this] { GetGameView()->FitScene(); });
}

GameGraphicsView* MainWindow::GetGameView() const
{
    return game_widget_->View();
}

void MainWindow::InitMainMenu()
{
    main_menu_ = new MainMenuBar(this);
    main_menu_->hide();
    connect(main_menu_, &MainMenuBar::NewGameTriggered, this, &MainWindow::OpenGameTemplateWindow);
    connect(main_menu_, &MainMenuBar::OpenGameTriggered, this, &MainWindow::OpenGameProjectWindow);
    connect(main_menu_, &MainMenuBar::VideoTriggered, this, &MainWindow::OnTutorialVideoTriggered);
    connect(HttpWrapper::Instance(), &HttpWrapper::signalRequestResultEx, this, &MainWindow::onRequestResult,
            Qt::QueuedConnection);
    connect(this, &MainWindow::toturialUrlChanged, this, &MainWindow::OpenTutorialUrl);
}

void MainWindow::InitToolBars()
{
    tool_bar_lead_ = new QToolBar(this);
    tool_bar_lead_->setObjectName("ToolBarLead");
    tool_bar_lead_->setMovable(false);
    tool_bar_lead_->setFloatable(false);
    tool_bar_lead_->setMinimumWidth(12);
    addToolBar(tool_bar_lead_);
    tool_bar_dock_ = new QToolBar(this);
    tool_bar_dock_->setObjectName("ToolBarDock");
    tool_bar_dock_->setContentsMargins(12, 0, 0, 0);
    addToolBar(tool_bar_dock_);
    tool_bar_end_ = new QToolBar(this);
    tool_bar_end_->setObjectName("ToolBarEnd");
    tool_bar_end_->setMinimumWidth(130);
    tool_bar_end_->setContentsMargins(0, 0, 12, 0);
    addToolBar(tool_bar_end_);

    tab_bar_ = new WindowTabBar(this);
    tab_bar_->setTabText(0, tr("Scene Editor"));
    tab_bar_->setTabIcon(0, QIcon(":/window/window-scene"));
    setMenuWidget(tab_bar_);
    popup_menu_ = new QMenu(this);
    popup_menu_->addActions(main_menu_->actions());
    tab_bar_->setDrawerMenu(popup_menu_);
    tab_bar_->setDrawerIcon(QIcon(":/tool/tool-menu"), QSize(16, 16));
    connect(tab_bar_, &WindowTabBar::currentTabChanged, this, &MainWindow::OnTabChanged);
}

void MainWindow::InitCornerWidget()
{
    auth_widget_ = new AuthWidget;
    auth_widget_->setContentsMargins(0, 6, 12, 8);
    // The guided tours it offers come with the user guide.
    auto* guide = new QPushButton;
    guide->setContentsMargins(0, 0, 0, 0);
    guide->setObjectName("user_guide_button");
    guide->setIcon(QIcon(":/userguide/teaching"));
    guide->setFixedSize(32, 24);
    guide->setIconSize(QSize(16, 16));
    guide->setToolTip(QObject::tr("User Guide"));
    auto* corner = new QWidget;
    auto* layout = new QHBoxLayout(corner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(guide);
    layout->addWidget(auth_widget_);
    tab_bar_->setCornerWidget(corner);

    connect(auth_widget_, &AuthWidget::SizeChanged, this,
            [this](int w, int) { tab_bar_->setReservedWidth(w); });
    const QJsonObject login = GetLoginResponse();
    if (qint64(login["uid"].toDouble()) > 0) {
        auth_widget_->SetLogged(true);
        auth_widget_->setUserName(login["nick_name"].toString());
        DataReportSetUserInfo(login);
    }
    connect(auth_widget_, &AuthWidget::GotoLogIn, this,
            [] { emit Signal::GetInst()->doLoginBusiness(false); });
    connect(auth_widget_, &AuthWidget::LogOut, this, [] { emit Signal::GetInst()->doLoginBusiness(false); });
    connect(auth_widget_, &AuthWidget::SwitchAccount, this,
            [] { emit Signal::GetInst()->doLoginBusiness(true); });
    connect(auth_widget_, &AuthWidget::GotoPersonalCenter, this, &MainWindow::OpenPersonalCenter);
    connect(Signal::GetInst(), &Signal::loggingStatus, this, &MainWindow::OnLoggingStatus);
}

QToolButton* MainWindow::MakeAssetsButton(const char* objectName, const QString& icon, const QString& text)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setFixedHeight(22);
    button->setIconSize(QSize(16, 16));
    button->setIcon(QIcon(QIcon(icon).pixmap(16, 16)));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(button);
    assets_tool_bar_->addAction(action);
    return button;
}

void MainWindow::InitAssetsDock()
{
    // The assets of the open game, under the Create, Import and Store buttons.
    auto* assets = new QWidget(this);
    auto* layout = new QVBoxLayout(assets);
    layout->setContentsMargins(12, 0, 12, 12);
    assets_tool_bar_ = new QToolBar(assets);
    layout->addWidget(assets_tool_bar_);
    auto* tree = new QTreeView(assets);
    layout->addWidget(tree);
    auto* model = new QFileSystemModel(tree);
    asset_root_ = g_game_name.empty() ? QDir::currentPath() + "/conf/asset"
                                      : QString::fromStdString(g_game_root) + "/asset";
    QDir().mkpath(asset_root_); // never the whole file system when a project has no assets yet
    model->setRootPath(asset_root_);
    tree->setModel(model);
    tree->setRootIndex(model->index(asset_root_));

    assets_dock_ = new QDockWidget(tr("Assets Browser"), this);
    assets_dock_->setObjectName("DockAssetsBrower");
    assets_dock_->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    assets_dock_->setWidget(assets);
    assets_dock_->setWindowTitle(tr("Assets"));
    addDockWidget(Qt::BottomDockWidgetArea, assets_dock_);

    QToolButton* create = MakeAssetsButton("asset_creation_button", ":/tool/tool-new-file", tr("Create"));
    auto* create_menu = new QMenu(create);
    const struct
    {
        int kind;
        const char* icon;
        const char* text;
    } entries[] = {
        {kFolder, ":/action/menu/menu-new-folder", QT_TR_NOOP("New Folder")},
        {kHeading, nullptr, QT_TR_NOOP("Create Assets")},
        {kUILayout, ":/action/menu/menu-new-ui", QT_TR_NOOP("New UI")},
        {kActor, ":/action/menu/menu-new-actor", QT_TR_NOOP("New Actor")},
        {kEffect, ":/action/menu/menu-new-effect", QT_TR_NOOP("New Effect")},
        {kImageSet, ":/action/menu/menu-imageset", QT_TR_NOOP("New Imageset")},
    };
    for (const auto& e : entries) {
        QAction* action = nullptr;
        if (e.kind == kFolder) {
            create_menu->addSeparator();
            action = create_menu->addAction(QIcon(e.icon), tr(e.text));
        } else {
            auto* item = new QWidgetAction(create_menu);
            if (e.kind == kHeading) {
                auto* label = new QLabel(tr(e.text));
                label->setObjectName("AssetBrowser_Menu_Title");
                label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                item->setDefaultWidget(label);
            } else {
                auto* widget = new MenuItem(QIcon(e.icon), tr(e.text), create_menu);
                widget->setIconSize(QSize(32, 32));
                item->setDefaultWidget(widget);
                item->setText(tr(e.text));
            }
            create_menu->addAction(item);
            action = item;
        }
        action->setData(e.kind);
        connect(action, &QAction::triggered, this, &MainWindow::CreateionActionTriggered);
    }
    create->setMenu(create_menu);

    QToolButton* import = MakeAssetsButton("asset_import_button", ":/tool/tool-import", tr("Import"));
    auto* import_menu = new QMenu(import);
    import_menu->addAction(tr("Import Asset"))->setData(int(kAnyAsset));
    import_menu->addAction(tr("Import FBX"))->setData(int(kFbxModel));
    for (QAction* action : import_menu->actions())
        connect(action, &QAction::triggered, this, &MainWindow::ImportActionTriggered);
    import->setMenu(import_menu);

    QToolButton* store = MakeAssetsButton("asset_shop_button", ":/tool/tool-source-material", tr("Store"));
    store->setShortcut(QKeySequence("Ctrl+4"));
    store->setToolTip(store->text() + "(Ctrl+4)");
    connect(store, &QToolButton::clicked, this, &MainWindow::OnStoreClicked);
}

void MainWindow::AddMenuAction(QAction* action)
{
    main_menu_->AddPluginAction(action);
}

void MainWindow::RemoveMenuAction(QAction* action)
{
    main_menu_->RemovePluginAction(action);
}

void MainWindow::AddPopupMenuAction(QAction* action)
{
    popup_menu_->addAction(action);
}

void MainWindow::SaveWindowState()
{
    QSettings settings;
    settings.beginGroup("MainWindow");
    settings.setValue("Geometry", saveGeometry());
    settings.setValue("Layout", saveState(0));
    settings.endGroup();
}
