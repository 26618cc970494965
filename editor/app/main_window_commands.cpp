// The main window's commands: the updater, the project guide, the assets buttons, importing,
// the store, switching tabs, the tutorial video and the close of the window with its save prompt.

#include "app/main_application.h"
#include "app/main_window.h"
#include "app/usage_report.h"
#include "httpclient/template_manager.h"
#include "ini_manager.h"
#include "kernel/game/proto_map.h"
#include "kernel/game/proto_save.h"
#include "login/global_value.h"
#include "login/login_mix_dialog.h"
#include "mapwright.h"
#include "project_guide_window.h"
#include "signal_hub.h"
#include "ui/main_menu_bar.h"
#include "weblink_manager.h"
#include "widgets/auth_widget.h"
#include "widgets/dialogs/alert_dialog.h"

#include "engine/Log/Log.h"
#include "platform/ProcessLaunch.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStatusTipEvent>
#include <QThread>
#include <QUrl>

std::function<int(QWidget* parent)> MainWindow::s_ask_save = [](QWidget* parent) {
    return AlertDialog::Prompt(parent, tr("Application"),
                               tr("Some document has been modified.\nDo you want to save all your changes?"),
                               AlertDialog::Yes | AlertDialog::No | AlertDialog::Cancel);
};

std::function<QStringList(QWidget* parent, const QString& filter)> MainWindow::s_pick_files =
    [](QWidget* parent, const QString& filter) {
        QFileDialog dialog(parent, tr("Select files"), QString(), filter);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setSupportedSchemes({"file"});
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    };

std::function<void(QWidget* parent, const QString& title, const QString& text)> MainWindow::s_tell =
    [](QWidget* parent, const QString& title, const QString& text) {
        AlertDialog::Prompt(parent, title, text, AlertDialog::Ok);
    };

std::function<void(const QUrl& url)> MainWindow::s_open_url = [](const QUrl& url) {
    QDesktopServices::openUrl(url);
};

namespace {

// The name filter of the file dialog for an asset kind.
QString AssetFilter(int kind)
{
    return kind == MainWindow::kFbxModel ? QObject::tr("FBX (*.fbx)") : QObject::tr("All (*)");
}

// The "template_id" of the open game's ".meta/config.json"; empty when there is none.
QString ReadGameTemplateId()
{
    QFile file(QString::fromStdString(g_game_root) + "/.meta/config.json");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QJsonDocument::fromJson(file.readAll()).object()["template_id"].toString();
}

} // namespace

void MainWindow::startUpdateAgent()
{
    // Found beside the program, never through the working folder.
    QString path = IniManager::GetInst()
                       ? IniManager::GetInst()->GetString("mapwright", "updateAgent", QString(), false)
                       : QString();
    if (path.isEmpty())
        path = ProgramDir() + "/UpdateAgent";
    if (!QFileInfo(path).isFile()) {
        ZELK_LOG_WARNING("the updateAgent.exe not exist.");
        return;
    }
    for (int attempt = 1; attempt <= 5; ++attempt) {
        if (platform::StartDetached(path.toStdString(), {"-t mapwright"})) {
            ZELK_LOG_INFO("start the updateAgent.exe success.");
            return;
        }
        QThread::msleep(100);
        ZELK_LOG_WARNING("start the updateAgent.exe failed, retry times: %d.", attempt);
    }
}

void MainWindow::ShowProjectGuide(int page)
{
    auto* app = qobject_cast<MainApplication*>(qApp);
    if (!app)
        return;
    auto* guide = static_cast<ProjectGuideWindow*>(app->GetProjectGuideWindow());
    guide->show();
    guide->raise();
    guide->SetCurrentPage(page);
}

void MainWindow::OpenGameTemplateWindow()
{
    ShowProjectGuide(0);
}

void MainWindow::OpenGameProjectWindow()
{
    ShowProjectGuide(1);
}

void MainWindow::ShutDownGame()
{
    if (shut_down_)
        return;
    shut_down_ = true;
    request_save_map_pos();
    request_close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (saving_) {
        event->ignore();
        return;
    }
    SaveWindowState();
    if (!shut_down_ && Mapwright::GetInst().IsModified()) {
        switch (s_ask_save(this)) {
        case AlertDialog::Yes:
            saving_ = true;
            event->ignore();
            request_async_save(
                [this](bool succ) {
                    saving_ = false;
                    // A failed save keeps the window open: closing now would lose the changes.
                    if (!succ) {
                        AlertDialog::Error(this, tr("Application"), tr("The game could not be saved."),
                                           AlertDialog::Ok);
                        return;
                    }
                    ShutDownGame();
                    close();
                },
                true);
            return;
        case AlertDialog::No:
            break;
        default:
            event->ignore();
            return;
        }
    }
    ShutDownGame();
    event->accept();
}

void MainWindow::ImportActionTriggered()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const int kind = action->data().toInt();
    const QStringList files = s_pick_files(this, AssetFilter(kind));
    if (!files.isEmpty())
        ImportAsset(kind, files);
}

void MainWindow::ImportAsset(int assetType, QStringList files)
{
    if (assetType == kFbxModel) {
        // FBX models are turned into the game's own formats by the import wizard, which comes with
        // the asset import; until then the user is told rather than left wondering.
        s_tell(this, tr("Tip"), tr("Importing FBX models is not available yet."));
        return;
    }
    if (assetType != kAnyAsset)
        return;
    const QStringList fbx =
        files.filter(QRegularExpression(".*\\.fbx$", QRegularExpression::CaseInsensitiveOption));
    const QSet<QString> others =
        QSet<QString>(files.begin(), files.end()) - QSet<QString>(fbx.begin(), fbx.end());
    if (!fbx.isEmpty())
        ImportAsset(kFbxModel, fbx);
    // Copied into the asset folder; a file of the same name there is kept, never overwritten.
    int imported = 0;
    for (const QString& file : others) {
        const QFileInfo info(file);
        const QString target = asset_root_ + "/" + info.fileName();
        if (!info.isFile() || QFileInfo::exists(target) || !QFile::copy(file, target)) {
            ZELK_LOG_WARNING("import of %s failed", file.toUtf8().constData());
            continue;
        }
        ++imported;
    }
    if (imported > 0) {
        QStatusTipEvent tip(tr("%1 file(s) were imported successfully.").arg(imported));
        QCoreApplication::sendEvent(qApp, &tip);
    }
}

void MainWindow::CreateionActionTriggered()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    // The documents themselves are made by the actor, effect and UI editors, which open with
    // their own subsystems.
    switch (action->data().toInt()) {
    case kActor:
        DataReportPushEvent("click_createnew_actor");
        break;
    case kEffect:
        DataReportPushEvent("click_createnew_effect");
        break;
    case kUILayout:
        DataReportPushEvent("click_createnew_ui");
        break;
    default:
        break;
    }
}

void MainWindow::OnStoreClicked()
{
    DataReportPushEvent("click_material");
    if (IsLoggedIn())
        return; // the asset store comes with the asset library
    LogInWithDialog();
}

void MainWindow::OnTabChanged(int)
{
    request_save();
}

void MainWindow::OnTutorialVideoTriggered()
{
    const QString id = ReadGameTemplateId();
    if (id.isEmpty()) {
        s_tell(this, tr("Tip"), tr("Sorry, can not find."));
        return;
    }
    tutorial_pending_ = true;
    template_manager::request_template_by_id(id);
}

void MainWindow::onRequestResult(QString url, QString, int statusCode, QString response)
{
    if (!url.contains("/editor-api/v1/editor_templates") || !tutorial_pending_)
        return;
    tutorial_pending_ = false;
    const QString network_error = tr("network error. Please check your network.");
    if (statusCode != 200) {
        s_tell(this, tr("Tip"), network_error);
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(response.toUtf8(), &error);
    const QJsonObject data = doc.object()["data"].toObject();
    const QJsonArray list = data["list"].toArray();
    if (error.error != QJsonParseError::NoError || !doc.isObject() || doc.object().isEmpty() ||
        data.isEmpty() || list.isEmpty()) {
        s_tell(this, tr("Tip"), network_error);
        return;
    }
    const QString id = ReadGameTemplateId();
    QString video;
    for (const QJsonValue& element : list) {
        const QJsonObject item = element.toObject();
        if (!item.isEmpty() && item["id"].toString() == id) {
            video = item["video_url"].toString();
            break;
        }
    }
    if (video.isEmpty()) {
        s_tell(this, tr("Tip"), tr("Sorry for no tutorial yet."));
        return;
    }
    emit toturialUrlChanged(video);
}

// The address comes from the web service: only a web page is opened, never a local file or
// another program's scheme.
void MainWindow::OpenTutorialUrl(const QString& url)
{
    const QUrl address(url, QUrl::TolerantMode);
    if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https")) {
        ZELK_LOG_WARNING("tutorial address refused: %s", url.toUtf8().constData());
        return;
    }
    s_open_url(address);
}

void MainWindow::OnLoggingStatus(bool status, const QString& name)
{
    auth_widget_->SetLogged(status);
    auth_widget_->setUserName(name);
    if (status) {
        DataReportSetUserInfo(GetLoginResponse());
        main_menu_->ShowVideoAction();
    } else {
        main_menu_->HideVideoAction();
    }
}

void MainWindow::OpenPersonalCenter()
{
    const QString link =
        WebLinkManager::GetInst() ? WebLinkManager::GetInst()->GetLink("personalCenter") : QString();
    if (link.isEmpty()) {
        s_tell(nullptr, tr("Personal center"), tr("Cannot open web page."));
        return;
    }
    s_open_url(QUrl(QString::fromLatin1(link.toLatin1()), QUrl::TolerantMode));
}
