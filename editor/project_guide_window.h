#pragma once

// The window that opens a project when the editor starts without a game. For now it lists the
// projects of the projects folder and opens the chosen one; templates and new projects come with
// the project guide itself.

#include <QString>
#include <QWidget>

class QListWidget;
class QPushButton;

class ProjectGuideWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectGuideWindow(QWidget* parent = nullptr);

    void SetTemplateDirectory(const QString& dir) { template_dir_ = dir; }
    void SetProjectDirectory(const QString& dir) { project_dir_ = dir; }
    // Lists the projects again.
    void Reload();
    // 0 templates, 1 projects; only the projects page exists so far.
    void SetCurrentPage(int page) { page_ = page; }
    int ProjectCount() const;
    QListWidget* ProjectList() const { return list_; }

signals:
    void ProjectCreateRequested();
    void ProjectOpenRequested();

private:
    void OpenSelected();

    QString template_dir_;
    QString project_dir_;
    int page_ = 1;
    QListWidget* list_ = nullptr;
    QPushButton* open_ = nullptr;
};
