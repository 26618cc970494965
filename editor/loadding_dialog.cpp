#include "loadding_dialog.h"

#include "ini_manager.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

LoaddingDialog::LoaddingDialog() : QWidget(nullptr)
{
    setFixedSize(600, 360);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(":/image/game-loading-new"));
    picture->setScaledContents(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->setContentsMargins(0, 0, 0, 0);

    const QString version = IniManager::GetInst()
                                ? IniManager::GetInst()->GetString("mapwright", "version", "1.0.0", true)
                                : "1.0.0";
    auto* versionLabel = new QLabel(this);
    versionLabel->setObjectName("loading_version");
    versionLabel->setText("Version " + version);
    auto* notice = new QLabel(this);
    notice->setObjectName("loading_version");
    notice->setText(tr("Copyright %1 Veltranet. All rights reserved.")
                        .arg(QDate::currentDate().year(), 0, 10, QChar(' ')));

    auto* column = new QVBoxLayout;
    column->addStretch(5);
    column->addWidget(versionLabel);
    column->addWidget(notice);
    column->addStretch(1);
    auto* row = new QHBoxLayout(picture);
    row->addStretch(1);
    row->addLayout(column);
    row->addStretch(12);
}
