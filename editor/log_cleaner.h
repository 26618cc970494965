#pragma once

// Removes old log files at start, below the program folder's "document/Log" and "logs" folders.

#include <QObject>
#include <QString>

class LogCleaner : public QObject
{
    Q_OBJECT

public:
    explicit LogCleaner(int keepDays = 7, QString root = QString());

    // Removes every file whose last change plus the kept days is not after today; folders stay.
    void Clean();

private:
    int keep_days_;
    QString root_;
};
