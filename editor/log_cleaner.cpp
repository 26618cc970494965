#include "log_cleaner.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

LogCleaner::LogCleaner(int keepDays, QString root)
    : QObject(nullptr), keep_days_(keepDays),
      root_(root.isEmpty() ? QCoreApplication::applicationDirPath() : std::move(root))
{
}

void LogCleaner::Clean()
{
    const QDate today = QDate::currentDate();
    for (const QString& folder : {root_ + "/document/Log/", root_ + "/logs/"}) {
        if (!QDir(folder).exists())
            continue;
        QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            if (!info.isSymLink() && info.lastModified().date().addDays(keep_days_) <= today)
                QFile::remove(info.filePath());
        }
    }
}
