#include "widgets/loading_splash_screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMovie>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionProgressBar>

class LoadingSplashScreenPrivate
{
public:
    QPointer<QMovie> movie;
    bool scaled = false;
    int movieBottom = 0;
    int percent = 0;
};

LoadingSplashScreen::LoadingSplashScreen(QWidget* parent)
    : QSplashScreen(parent, QPixmap()), d(std::make_unique<LoadingSplashScreenPrivate>())
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

LoadingSplashScreen::~LoadingSplashScreen() = default;

void LoadingSplashScreen::setMovie(const QString& fileName)
{
    auto* movie = new QMovie(this);
    movie->setFileName(fileName);
    setMovie(movie);
}

void LoadingSplashScreen::setMovie(QMovie* movie)
{
    if (!movie || movie == d->movie)
        return;
    if (d->movie) {
        d->movie->stop();
        disconnect(d->movie, &QMovie::frameChanged, this, nullptr);
    }
    if (movie->parent() != this)
        movie->setParent(this);
    movie->jumpToFrame(0);
    d->movie = movie;
    connect(movie, &QMovie::frameChanged, this, [this] { repaint(); });
    emit movieChanged();
}

QMovie* LoadingSplashScreen::movie() const
{
    return d->movie;
}

int LoadingSplashScreen::progress() const
{
    return d->percent;
}

void LoadingSplashScreen::updateProgress(int percent)
{
    d->percent = qBound(0, percent, 100);
    repaint();
}

void LoadingSplashScreen::updateProgress(int done, int total)
{
    if (total <= 0)
        return;
    updateProgress(int(qint64(done) * 100 / total));
}

void LoadingSplashScreen::mousePressEvent(QMouseEvent*) {}

void LoadingSplashScreen::drawContents(QPainter* painter)
{
    QSplashScreen::drawContents(painter);
    QStyleOptionProgressBar bar;
    bar.initFrom(this);
    bar.state = QStyle::State_Enabled;
    bar.minimum = 0;
    bar.maximum = 100;
    bar.progress = d->percent;
    bar.textVisible = false;
    bar.invertedAppearance = false;
    QRect rect(0, 0, width() / 2, 12);
    rect.moveCenter(this->rect().center());
    rect.moveBottom(d->movieBottom + 24);
    bar.rect = rect;
    style()->drawControl(QStyle::CE_ProgressBar, &bar, painter, this);
}

void LoadingSplashScreen::paintEvent(QPaintEvent* event)
{
    QSplashScreen::paintEvent(event);
    if (!d->movie)
        return;
    QRect rect;
    if (!d->scaled) {
        d->movie->setScaledSize(
            QSize(width(), width()).scaled(width() / 3, width() / 3, Qt::KeepAspectRatio));
        rect = d->movie->frameRect();
        d->scaled = true;
    }
    const QPixmap frame = d->movie->currentPixmap();
    if (!rect.isValid())
        rect = frame.rect();
    rect.moveCenter(QPoint(width() / 2, rect.height() / 2));
    d->movieBottom = rect.bottom();
    if (rect.intersects(event->rect())) {
        QPainter painter(this);
        painter.drawPixmap(rect.topLeft(), frame);
    }
}

void LoadingSplashScreen::showEvent(QShowEvent* event)
{
    if (d->movie)
        d->movie->start();
    // Off every screen (or with none under the cursor) the splash opens on the primary screen.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->geometry()));
    QWidget::showEvent(event);
}

void LoadingSplashScreen::hideEvent(QHideEvent* event)
{
    if (d->movie)
        d->movie->stop();
    QWidget::hideEvent(event);
}
