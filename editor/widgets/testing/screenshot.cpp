#include "screenshot.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QTest>
#include <QWidget>

namespace screenshot {

QImage Take(QWidget* widget, const QString& name)
{
    widget->show();
    QTest::qWaitForWindowExposed(widget);
    QTest::qWait(50);
    QApplication::processEvents();
    const QImage image = widget->grab().toImage();
    QDir().mkpath(MW_SCREENSHOT_DIR);
    image.save(QStringLiteral(MW_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
    return image;
}

QString ColourAt(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y)).name();
}

QString Palette(int role)
{
    return QApplication::palette().color(QPalette::Active, QPalette::ColorRole(role)).name();
}

} // namespace screenshot
