#include "kernel/game/process_common.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <limits>

QJsonObject AnswerOk(bool ok)
{
    return QJsonObject{{"ok", ok}};
}

int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (t >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(t);
}

namespace {

QString g_game_root;
QString g_link_root;

// The real location of a path that may not exist yet: its deepest existing folder, resolved.
QString RealLocation(const QString& path)
{
    QFileInfo info(path);
    QString rest;
    while (!info.exists() && !info.isSymLink()) {
        const QString parent = info.path();
        if (parent == info.filePath())
            break;
        rest = QLatin1Char('/') + info.fileName() + rest;
        info.setFile(parent);
    }
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? QString() : real + rest;
}

bool Inside(const QString& real, const QString& root)
{
    if (root.isEmpty())
        return false;
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    // Strictly below: the project folder itself is never the kernel's to replace or delete.
    return !realRoot.isEmpty() && real.startsWith(realRoot + QLatin1Char('/'));
}

} // namespace

void SetKernelPathRoots(const QString& gameRoot, const QString& linkRoot)
{
    g_game_root = gameRoot.isEmpty() ? QString() : QDir::cleanPath(gameRoot);
    g_link_root = linkRoot.isEmpty() ? QString() : QDir::cleanPath(linkRoot);
}

QString KernelGameRoot()
{
    return g_game_root;
}

QString KernelLinkRoot()
{
    return g_link_root;
}

bool ConfinedKernelPath(const QJsonValue& value, QString& out)
{
    LOG_PROCESS_ERROR(value.isString());
    // The kernel writes either separator.
    const QString given = value.toString().replace(QLatin1Char('\\'), QLatin1Char('/'));
    LOG_PROCESS_ERROR(!given.isEmpty());
    LOG_PROCESS_ERROR(QDir::isRelativePath(given));
    LOG_PROCESS_ERROR(!given.split(QLatin1Char('/')).contains(QStringLiteral("..")));
    const QString path = QDir::cleanPath(given);
    const QString real = RealLocation(path);
    LOG_PROCESS_ERROR(Inside(real, g_game_root) || Inside(real, g_link_root));
    out = path;
    return true;
}
