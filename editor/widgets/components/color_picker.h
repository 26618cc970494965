#pragma once

// The eyedropper button beside colour fields: after a click the mouse and keyboard are captured
// and, while the cursor moves, the colour of the screen pixel under it is reported through
// ColorUpdate, at most about fifty times a second. A mouse release, Return or Enter ends the run;
// the last reported colour is the picked one.

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QToolButton>

// One picking run: it captures the grabbing widget's input until finish() and reports the pixel
// under the cursor through the target's ColorUpdate whenever the cursor moved.
template <typename Target> class UpdateColorEntrust : public QObject
{
public:
    UpdateColorEntrust(Target* target, QWidget* grabbing)
        : QObject(grabbing), grabbing(grabbing), target(target)
    {
        grabbing->installEventFilter(this);
        grabbing->grabMouse(Qt::CrossCursor);
        grabbing->setMouseTracking(true);
        grabbing->grabKeyboard();
        timerId = startTimer(20, Qt::CoarseTimer);
    }

    void finish()
    {
        if (timerId == 0)
            return;
        killTimer(timerId);
        timerId = 0;
        grabbing->removeEventFilter(this);
        grabbing->releaseMouse();
        grabbing->releaseKeyboard();
        grabbing->setMouseTracking(false);
    }

    bool isPicking() const { return timerId != 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            finish();
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                finish();
            event->accept();
            return true; // no key reaches the button during a run
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

    void timerEvent(QTimerEvent*) override
    {
        const QPoint position = QCursor::pos();
        if (position == lastPosition)
            return;
        lastPosition = position;
        QScreen* screen = QGuiApplication::primaryScreen();
        const QImage pixel =
            screen ? screen->grabWindow(0, position.x(), position.y(), 1, 1).toImage() : QImage();
        // A platform without screen grabs has nothing to report.
        if (!pixel.isNull())
            emit target->ColorUpdate(QColor(pixel.pixel(0, 0)));
    }

private:
    int timerId = 0;
    QPoint lastPosition{0, 0};
    QWidget* grabbing;
    Target* target;
};

class ColorPicker : public QToolButton
{
    Q_OBJECT

public:
    explicit ColorPicker(QWidget* parent = nullptr);

    // The current run (idle once finished), null before the first click.
    UpdateColorEntrust<ColorPicker>* picking() const { return entrust; }

public slots:
    void startPicking();

signals:
    void ColorUpdate(QColor color);

private:
    void setup();

    UpdateColorEntrust<ColorPicker>* entrust = nullptr;
};
