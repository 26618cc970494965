#pragma once

// The editor's application object: it starts a named game or the project list, shows status tips
// as toasts on the main window, and holds the windows that live outside any game.

#include <QApplication>
#include <QPointer>

class MainWindow;
class ProjectGuideWindow;

class MainApplication : public QApplication
{
    Q_OBJECT

public:
    MainApplication(int& argc, char** argv);
    ~MainApplication() override;

    QWidget* GetProjectGuideWindow();
    void SetMainWindow(MainWindow* window);
    MainWindow* GetMainWindow() const { return main_window_; }
    void SetCurrentPage(QWidget* page);
    QWidget* GetCurrentPage() const { return current_page_; }

    bool notify(QObject* receiver, QEvent* event) override;

signals:
    void fileOpenRequested(QString file);

public slots:
    void StartGame(QString gameName = QString());
    void StopGame(QString gameName = QString()) {}
    void AboutApplication() {}

protected:
    bool event(QEvent* event) override;

private:
    QPointer<ProjectGuideWindow> project_guide_;
    MainWindow* main_window_ = nullptr;
    QWidget* current_page_ = nullptr;
};

// Arms the crash dumps and runs the event loop; returns its result.
int RunWithCrashReport();
