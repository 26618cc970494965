#include "ui/widget/gamewidget/game_widget.h"

#include "ui/widget/gamewidget/game_view.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <cstdlib>

GameWidget::GameWidget(QWidget* parent) : QAbstractScrollArea(parent)
{
    view_ = new GameGraphicsView(this);
    connect(view_, &GameGraphicsView::GeometryChange, this, &GameWidget::UpdateScrollBars);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
}

void GameWidget::AddOverlay(QWidget* widget, int alignment)
{
    if (widget->parent() != this)
        widget->setParent(this);
    // The game picture is a native window, which covers every widget that is not one itself.
    widget->setAttribute(Qt::WA_NativeWindow);
    widget->raise();
    overlays_[alignment].append(widget);
    LayoutOverlays();
}

void GameWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QColor border(QStringLiteral("#252529"));
    painter.setBrush(border);
    painter.setPen(border);
    painter.drawRect(viewport()->rect());
}

void GameWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    LayoutOverlays();
    if (zoomMode_) {
        emit OnZoomResize();
        UpdateScrollBars();
    } else {
        view_->setGeometry(rect());
    }
}

void GameWidget::UpdateScrollBars()
{
    if (!zoomMode_) {
        horizontalScrollBar()->hide();
        verticalScrollBar()->hide();
        return;
    }
    const QSize s = size(), v = view_->size();
    const int dw = std::abs(s.width() - v.width()), dh = std::abs(s.height() - v.height());
    horizontalScrollBar()->setPageStep(v.width());
    horizontalScrollBar()->setRange(-(dw / 2), dw / 2);
    verticalScrollBar()->setPageStep(v.height());
    verticalScrollBar()->setRange(-(dh / 2), dh / 2);
    horizontalScrollBar()->setValue((s.width() - v.width()) / 2 - view_->x());
    verticalScrollBar()->setValue((s.height() - v.height()) / 2 - view_->y());
}

void GameWidget::scrollContentsBy(int dx, int dy)
{
    QAbstractScrollArea::scrollContentsBy(dx, dy);
    CenterView();
}

void GameWidget::CenterView()
{
    if (horizontalScrollBar()->isHidden()) {
        horizontalScrollBar()->show();
        verticalScrollBar()->show();
    }
    const QSize s = size(), v = view_->size();
    view_->move((s.width() - v.width()) / 2 - horizontalScrollBar()->value(),
                (s.height() - v.height()) / 2 - verticalScrollBar()->value());
}

void GameWidget::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() <= 0)
            emit view_->OnZoomOut();
        else
            emit view_->OnZoomIn();
    }
    QAbstractScrollArea::wheelEvent(event);
}

void GameWidget::LayoutOverlays()
{
    const Qt::LayoutDirection direction = QApplication::layoutDirection();
    for (auto it = overlays_.cbegin(); it != overlays_.cend(); ++it) {
        const Qt::Alignment alignment = QStyle::visualAlignment(direction, Qt::Alignment(it.key()));
        for (QWidget* widget : it.value()) {
            const QRect r = QStyle::alignedRect(direction, alignment, widget->sizeHint(), viewport()->rect());
            widget->move(r.topLeft());
        }
    }
}
