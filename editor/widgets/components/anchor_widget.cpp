#include "widgets/components/anchor_widget.h"

#include <QMouseEvent>
#include <QPainter>

AnchorWidget::AnchorWidget(QWidget* parent) : QFrame(parent)
{
    setFixedSize(60, 72);
}

AnchorWidget::~AnchorWidget() = default;

void AnchorWidget::setHorizontal(const QString& name)
{
    setSelection(row, horizontalNames.value(name, 0));
}

void AnchorWidget::setVertical(const QString& name)
{
    setSelection(verticalNames.value(name, 0), column);
}

void AnchorWidget::setAnchor(const QString& horizontal, const QString& vertical)
{
    setSelection(verticalNames.value(vertical, 0), horizontalNames.value(horizontal, 0));
}

void AnchorWidget::setSelection(int newRow, int newColumn)
{
    row = newRow;
    column = newColumn;
    update();
}

QRect AnchorWidget::cellRect(int cellRow, int cellColumn) const
{
    return QRect(cellColumn * 2 * cellSize + offsetX, cellRow * 2 * cellSize + offsetY, cellSize, cellSize);
}

void AnchorWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->pos();
    const int step = 2 * cellSize;
    // Truncating division: a click just above or left of the first cell still counts as in it.
    const int newRow = (p.y() - offsetY) / step;
    const int newColumn = (p.x() - offsetX) / step;
    if ((p.y() - offsetY) % step >= cellSize || (p.x() - offsetX) % step >= cellSize)
        return;
    const QRect old = cellRect(row, column);
    row = newRow;
    column = newColumn;
    update(cellRect(row, column).adjusted(-1, -1, 1, 1));
    update(old.adjusted(-1, -1, 1, 1));
    emit SelectChanged(row, column);
}

void AnchorWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const int half = cellSize / 2;
    painter.setPen(QPen(palette().window(), 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(rect().adjusted(half + offsetX, half + offsetY, -(half + offsetX), -(half + offsetY)));
    for (int c = 0; c < columnCount; ++c) {
        for (int r = 0; r < rowCount; ++r) {
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(r == row && c == column ? palette().text() : palette().button());
            painter.drawRect(cellRect(r, c));
            painter.restore();
        }
    }
}
