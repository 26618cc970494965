#pragma once

// Reads a text file of tab-separated rows (the language table "conf/lang/custom_lang.csv" among
// them): one row per non-empty line, fields split at every tab, empty fields kept.

#include <QList>
#include <QString>
#include <QStringList>

// The first maxRows rows (every row for 0, none for a negative count); empty when the file cannot
// be read.
QList<QStringList> ReadTabSeparatedFile(const QString& path, int maxRows);
