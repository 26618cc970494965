#pragma once

#include <QString>
#include <QStringList>

// Small helpers shared by the editor's windows and the kernel notification handlers.

// The parts joined with "/", every backslash turned into "/" and runs of "/" collapsed into one.
QString JoinPath(const QStringList& parts);

// A new random UUID as text without braces: 36 characters, lower-case hexadecimal digits in groups
// of 8, 4, 4, 4 and 12 joined by "-".
QString CreateUuid();
