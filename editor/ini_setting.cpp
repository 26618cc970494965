#include "ini_setting.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

QString LowerPath(const QString& group, const QString& key)
{
    return QString("%1/%2").arg(group, key).toLower();
}

// A line compared without blanks and tabs and without regard to case.
QString Squeezed(const QString& line)
{
    QString s = line;
    s.remove(' ').remove('\t');
    return s.toLower();
}

QStringList ReadLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.replace("\r\n", "\n");
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

bool IniSetting::open(const QString& path)
{
    path_ = path;
    values_.clear();
    comments_.clear();
    if (!QFile::exists(path)) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    }
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        return false;
    probe.close();

    QString group;
    for (const QString& raw : ReadLines(path)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            group = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1);
        const int comment = value.indexOf("/*");
        QString commentText;
        if (comment >= 0) {
            commentText = value.mid(comment);
            value = value.left(comment);
        }
        value = value.trimmed();
        if (value.isEmpty())
            continue;
        const QString lower = LowerPath(group.isEmpty() ? QString("General") : group, key);
        values_[lower] = value;
        if (!commentText.isEmpty())
            comments_[lower] = commentText.trimmed();
    }
    return true;
}

QVariant IniSetting::value(const QString& path, const QVariant& def) const
{
    auto it = values_.constFind(path.toLower());
    return it == values_.constEnd() ? def : QVariant(*it);
}

QString IniSetting::stringValue(const QString& group, const QString& key, const QString& def) const
{
    return values_.value(LowerPath(group, key), def);
}

bool IniSetting::setValue(const QString& group, const QString& key, const QString& value,
                          const QString& comment)
{
    const QString lower = LowerPath(group, key);
    values_[lower] = value;
    if (!comment.isEmpty())
        comments_[lower] = "/*" + comment + "*/";
    if (group.isEmpty() || key.isEmpty() || !QFile::exists(path_))
        return true;
    QString line = key + "=" + value;
    if (!comment.isEmpty())
        line += "    /*" + comment + "*/";
    rewriteLine(group, key, line);
    return true;
}

void IniSetting::rewriteLine(const QString& group, const QString& key, const QString& line) const
{
    QStringList lines = ReadLines(path_);
    const QString header = Squeezed("[" + group + "]");
    const QString keyStart = Squeezed(key + "=");
    int headerAt = -1;
    int keyAt = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString s = Squeezed(lines[i]);
        if (headerAt < 0) {
            if (s.startsWith(header))
                headerAt = i;
            continue;
        }
        if (s.startsWith('['))
            break;
        if (s.startsWith(keyStart)) {
            keyAt = i;
            break;
        }
    }
    if (keyAt >= 0) {
        lines[keyAt] = line;
    } else if (headerAt >= 0) {
        lines.insert(headerAt + 1, line);
    } else {
        lines << QString() << "[" + group + "]" << line;
    }

    // Written beside the file and renamed over it, so a failed write leaves the old file whole.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write((lines.join("\r\n") + "\r\n").toUtf8());
    f.commit();
}
