#pragma once

// Watches the mouse over one widget (installed by the caller as its event filter) and turns a
// horizontal drag while pressed into steps: one increase or decrease per move of more than 1.2
// pixels from the last remembered position. It never consumes an event.

#include <QObject>
#include <QPointF>

class MouseFilter : public QObject
{
    Q_OBJECT

public:
    explicit MouseFilter(QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void MouseEntryed();
    void MouseLeft();
    void MouseMoveIncreased();
    void MouseMoveDecreased();
    void MousePressed();
    void MouseReleased();

private:
    QPointF lastPosition;
    bool pressed = false;
};
