#include "widgets/components/mouse_filter.h"

#include <QMouseEvent>

#include <cmath>

MouseFilter::MouseFilter(QObject* parent) : QObject(parent) {}

bool MouseFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        lastPosition = static_cast<QMouseEvent*>(event)->localPos();
        pressed = true;
        emit MousePressed();
        break;
    case QEvent::MouseButtonRelease:
        pressed = false;
        lastPosition = QPointF(0, 0);
        emit MouseReleased();
        break;
    case QEvent::MouseMove:
        if (pressed) {
            const QPointF position = static_cast<QMouseEvent*>(event)->localPos();
            const double dx = position.x() - lastPosition.x();
            if (std::abs(dx) > 0.00001) {
                if (dx > 1.2)
                    emit MouseMoveIncreased();
                else if (dx < -1.2)
                    emit MouseMoveDecreased();
                lastPosition = position;
            }
        }
        break;
    case QEvent::Enter:
        emit MouseEntryed();
        break;
    case QEvent::Leave:
        emit MouseLeft();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
