#include "kernel/game/tab_separated_file.h"

#include <QFile>
#include <QTextStream>

QList<QStringList> ReadTabSeparatedFile(const QString& path, int maxRows)
{
    QList<QStringList> rows;
    if (maxRows < 0)
        return rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream stream(&file);
    // The program runs in UTF-8 whatever the locale of the process says.
    stream.setCodec("UTF-8");
    while (!stream.atEnd() && (maxRows == 0 || rows.size() < maxRows)) {
        const QString line = stream.readLine();
        if (!line.isEmpty())
            rows.append(line.split('\t', Qt::KeepEmptyParts));
    }
    return rows;
}
