#include "utils.h"

#include "mapwright.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

std::string GetEditorDir()
{
    return g_editor_dir;
}

std::string GetEditorDirName()
{
    return g_editor_dir_name;
}

std::string GetEditorGameDir()
{
    return g_editor_dir + "/" + g_game_name;
}

QString CopyTriggerScript(const QString& script)
{
    // The kernel names the script: a name that reaches into another folder is refused.
    if (script.isEmpty() || script.contains('/') || script.contains('\\') || script == "." || script == "..")
        return {};
    const QString folder =
        QString("%1/%2/trigger_script/")
            .arg(QString::fromStdString(g_editor_dir), QString::fromStdString(g_game_name));
    QStringList names;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        names << f.fileName().section('.', 0, 0);
    const QString name = MakeUniqueName("ScriptableNode", names);
    // QFile::copy never overwrites an existing file.
    return QFile::copy(folder + script + ".lua", folder + name + ".lua") ? name : QString();
}

QString MakeUniqueName(const QString& name, const QStringList& names)
{
    if (!names.contains(name))
        return name;
    const int at = name.lastIndexOf('_');
    if (at < 0)
        return MakeUniqueName(name + "_2", names);
    bool ok = false;
    const int n = name.mid(at + 1).toInt(&ok, 10);
    if (!ok)
        return MakeUniqueName(name + "_2", names);
    return MakeUniqueName(name.left(at) + "_" + QString::number(n + 1), names);
}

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

QString ReadImagesetFile(const QString& path, QMap<QString, QRectF>& images)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QDomDocument doc;
    if (!doc.setContent(&file))
        return QString();
    file.close();
    const QDomElement root = doc.documentElement();
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement e = n.toElement();
        if (e.isNull())
            continue;
        images[e.attribute("name")] = QRectF(e.attribute("xPos").toInt(), e.attribute("yPos").toInt(),
                                             e.attribute("width").toInt(), e.attribute("height").toInt());
    }
    return root.hasAttribute("imagefile") ? root.attribute("imagefile") : QString();
}

int IsValidFileName(const QString& name)
{
    static const QRegularExpression allowed(QStringLiteral("^[^\\]\\[{}<>:?*|/\\\\\"]+$"));
    static const QRegularExpression reserved(QStringLiteral("^(?:CON|PRN|AUX|NUL|LPT[1-9]|COM[1-9])+$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (!allowed.match(name).hasMatch())
        return 0;
    return reserved.match(name).hasMatch() ? 1 : 2;
}

bool IsFileInGame(const QString& path)
{
    const QFileInfo info(JoinPath({QString::fromStdString(g_game_root), path}));
    return info.isFile();
}
