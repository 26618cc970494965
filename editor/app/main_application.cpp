#include "main_application.h"

#include "app/main_window.h"
#include "app/usage_report.h"
#include "login/global_value.h"
#include "mapwright.h"
#include "project_guide_window.h"

#include "engine/Debug/SwitchableProfiler.h"
#include "platform/MiniDumpCreator.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QFont>
#include <QJsonObject>
#include <QLabel>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTimer>

MainApplication::MainApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    QFont font = QApplication::font("QMenu");
    font.setPointSizeF(9.0);
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    QApplication::setFont(font);
}

MainApplication::~MainApplication() = default;

bool MainApplication::notify(QObject* receiver, QEvent* event)
{
    ZELK::SwitchableProfiler frame(__FILE__, __LINE__, ZELK::SwitchableProfiler::frame, "Editor.EventLoop");
    return QApplication::notify(receiver, event);
}

bool MainApplication::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip && main_window_) {
        // A short confirmation, shown for five seconds in the main window's lower right corner.
        auto* toast = new QLabel(static_cast<QStatusTipEvent*>(event)->tip(), main_window_);
        toast->setObjectName("toast");
        toast->setWordWrap(false);
        toast->setMinimumSize(240, 72);
        toast->setMaximumSize(400, 72);
        toast->setAlignment(Qt::AlignCenter);
        toast->adjustSize();
        const QRect area = main_window_->rect();
        toast->move(area.right() - toast->width() - 40, area.bottom() - 132);
        toast->show();
        toast->raise();
        QTimer::singleShot(5000, toast, &QObject::deleteLater);
        event->accept();
        return true;
    }
    if (event->type() == QEvent::FileOpen) {
        emit fileOpenRequested(static_cast<QFileOpenEvent*>(event)->file());
        return true;
    }
    return QApplication::event(event);
}

void MainApplication::StartGame(QString gameName)
{
    const QString name = gameName.trimmed();
    if (name.isEmpty()) {
        auto* guide = static_cast<ProjectGuideWindow*>(GetProjectGuideWindow());
        guide->show();
        guide->raise();
        guide->SetCurrentPage(guide->ProjectCount() > 0 ? 1 : 0);
        return;
    }
    Mapwright::GetInst().OpenGame(name.toStdString(), {});
}

QWidget* MainApplication::GetProjectGuideWindow()
{
    if (project_guide_)
        return project_guide_;
    project_guide_ = new ProjectGuideWindow;
    if (QScreen* s = project_guide_->screen()) {
        const int w = int(s->availableSize().width() / 1.78);
        project_guide_->resize(w, int(w * 0.64));
    } else {
        project_guide_->resize(1080, 690);
    }
    project_guide_->SetTemplateDirectory(ProgramDir() + "/conf/template");
    project_guide_->SetProjectDirectory(ProgramDir() + "/editor");
    connect(project_guide_, &ProjectGuideWindow::ProjectCreateRequested, this, [this] {
        project_guide_->close();
        if (main_window_)
            main_window_->close();
    });
    connect(project_guide_, &ProjectGuideWindow::ProjectOpenRequested, this,
            [this] { project_guide_->close(); });
    project_guide_->Reload();
    return project_guide_;
}

void MainApplication::SetMainWindow(MainWindow* window)
{
    if (main_window_ && main_window_ != window)
        main_window_->hide();
    main_window_ = window;
}

void MainApplication::SetCurrentPage(QWidget* page)
{
    current_page_ = page;
    if (!page)
        return;
    page->setWindowState(page->windowState() & ~Qt::WindowMinimized);
    page->raise();
    page->activateWindow();
}

int RunWithCrashReport()
{
    const QString folder =
        QDir::toNativeSeparators(QDir::tempPath() + QDir::separator() + "__mapwright_dump");
    QVariant value;
    GetGlobalValue(kLoginResponseKey, value);
    const QJsonObject login = value.toJsonObject();
    ConfigureMonitorLibrary(login["nick_name"].toString());
    QString args = "--from crash";
    args += QString(" --start %1 ").arg(QDateTime::currentSecsSinceEpoch());
    args += " --uid " + QString::number(qint64(login["uid"].toDouble()));
    if (!login["region"].toString().isEmpty())
        args += " --region " + login["region"].toString();
    if (!login["country"].toString().isEmpty())
        args += " --country " + login["country"].toString();
    // The crash reporter is a sibling program; without it the dump is still written.
    const QString reporter = ProgramDir() + "/BugReport";
    const QByteArray reporterPath = reporter.toLocal8Bit();
    const QByteArray folderPath = folder.toLocal8Bit();
    const QByteArray argText = args.toUtf8();
    MiniDumpCreator::Install("mapwright", folderPath.constData(),
                             QFileInfo(reporter).isExecutable() ? reporterPath.constData() : nullptr,
                             argText.constData(), nullptr, 0, -1);
    return QApplication::exec();
}
