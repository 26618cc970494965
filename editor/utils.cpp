#include "utils.h"

#include <QRegularExpression>
#include <QUuid>

QString JoinPath(const QStringList& parts)
{
    static const QRegularExpression slashes(QStringLiteral("/+"));
    QString path = parts.join(QLatin1Char('/'));
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    path.replace(slashes, QStringLiteral("/"));
    return path;
}

QString CreateUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
