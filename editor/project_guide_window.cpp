#include "project_guide_window.h"

#include "mapwright.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ProjectGuideWindow::ProjectGuideWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(tr("Projects"));
    list_ = new QListWidget(this);
    open_ = new QPushButton(tr("Open"), this);
    open_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(open_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Local projects"), this));
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { open_->setEnabled(row >= 0); });
    connect(list_, &QListWidget::itemActivated, this, [this] { OpenSelected(); });
    connect(open_, &QPushButton::clicked, this, [this] { OpenSelected(); });
}

void ProjectGuideWindow::Reload()
{
    list_->clear();
    for (const QString& name : QDir(project_dir_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (IsValidGameName(name.toStdString()))
            list_->addItem(name);
    if (list_->count() > 0)
        list_->setCurrentRow(0);
}

int ProjectGuideWindow::ProjectCount() const
{
    return list_->count();
}

void ProjectGuideWindow::OpenSelected()
{
    QListWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    if (Mapwright::GetInst().OpenGame(item->text().toStdString(), {}))
        emit ProjectOpenRequested();
}
