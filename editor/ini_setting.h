#pragma once

// An INI file held in memory. Values are kept by their lower-cased path (group + "/" + key); a
// change rewrites its one line of the file at once and keeps every other line, comments included.
// The file is read and written as UTF-8, so what is written reads back the same.

#include <QMap>
#include <QString>
#include <QVariant>

class IniSetting
{
public:
    // Stores the path and reads the file, or creates it empty. False only when the file can be
    // neither read nor created.
    bool open(const QString& path);

    QVariant value(const QString& path, const QVariant& def = QVariant()) const;
    QString stringValue(const QString& group, const QString& key, const QString& def = QString()) const;

    // Stores the value (and its comment) in memory and rewrites the key's line of the file. Always
    // true: a file that cannot be written leaves the value in memory for the run.
    bool setValue(const QString& group, const QString& key, const QString& value,
                  const QString& comment = QString());

    QString path() const { return path_; }

private:
    void rewriteLine(const QString& group, const QString& key, const QString& line) const;

    QString path_;
    QMap<QString, QString> values_;   // lower-cased path -> value
    QMap<QString, QString> comments_; // lower-cased path -> comment, with its "/*" and "*/"
};
