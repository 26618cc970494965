#pragma once

#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <string>

// Small helpers shared by the editor's windows and the kernel notification handlers.

// The projects folder, its name, and the open game's folder in it.
std::string GetEditorDir();
std::string GetEditorDirName();
std::string GetEditorGameDir();

// Copies the trigger script named script (a plain name: no folder part) of the open game to a new
// unique "ScriptableNode" name beside it; returns the new name, or empty when nothing was copied.
QString CopyTriggerScript(const QString& script);

// name when it is not in use, else name with "_2", "_3", ... (a trailing "_<n>" counts on).
QString MakeUniqueName(const QString& name, const QStringList& names);

// The parts joined with "/", every backslash turned into "/" and runs of "/" collapsed into one.
QString JoinPath(const QStringList& parts);

// A new random UUID as text without braces: 36 characters, lower-case hexadecimal digits in groups
// of 8, 4, 4, 4 and 12 joined by "-".
QString CreateUuid();

// Reads an imageset file into images (name -> rectangle); returns its "imagefile", or a null
// string when the file cannot be read as XML (images untouched then).
QString ReadImagesetFile(const QString& path, QMap<QString, QRectF>& images);

// 0: empty or a forbidden character; 1: a name the system reserves; 2: valid.
int IsValidFileName(const QString& name);

// True when path, relative to the open game's folder, is a regular file.
bool IsFileInGame(const QString& path);
