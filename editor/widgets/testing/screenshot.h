#pragma once

// Screenshots of shown widgets: grabbed, written as PNG into the build folder for a reviewer, and
// checked at a few pixels against the palette.

#include <QColor>
#include <QImage>
#include <QString>

class QWidget;

namespace screenshot {

// Shows the widget, waits until it is exposed and painted, grabs it and writes
// <build>/screenshots/<name>.png.
QImage Take(QWidget* widget, const QString& name);

// The colour at a point as "#rrggbb".
QString ColourAt(const QImage& image, int x, int y);

// The palette colour of the running theme as "#rrggbb".
QString Palette(int role);

} // namespace screenshot
